// The archive's own window on a 1366 × 768 screen, through the real
// widgets: its columns (label first, the note beside it) fit, they sort, a
// label and a note are edited in their cells and stored at once, the list
// follows an import made by the command line while it is shown, and its µi
// column says what the summary says.
#include "testregister.h"
#include "vinduhjelp.h"

#include "arkiv.h"
#include "arkivanalyse.h"
#include "arkivside.h"
#include "filsett.h"
#include "tekst.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

#include <sqlite3.h>

namespace {

const QString Feltfil = QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p");

QString Arkivfil(const TTestMiljo& m) { return m.AppData() + QStringLiteral("/Kjernfin/kjernearkiv.sqlite"); }

QString Celletekst(QTableView* t, int rad, int kolonne) { return t->model()->index(rad, kolonne).data().toString(); }

// The row of the list that shows core `id`, or -1.
int RadMedId(QTableView* t, std::int64_t id)
{
    for (int r = 0; r < t->model()->rowCount(); ++r) {
        if (Celletekst(t, r, TArkivModell::kId) == QString::number(id)) return r;
    }
    return -1;
}

void KlikkOverskrift(QTableView* t, int kolonne)
{
    QHeaderView* h = t->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(kolonne) + h->sectionSize(kolonne) / 2, h->height() / 2));
}

TArkivpost Hentet(const QString& fil, std::int64_t id)
{
    TArkiv a;
    std::string melding;
    TArkivpost p;
    if (!a.Aapne(Sti(fil), TArkivModus::Lese, melding) || !a.Hent(id, p, melding)) qWarning("%s", melding.c_str());
    return p;
}

// The project's FT37-43 measurement from `fra_hz` up, stored with its answer.
TArkivpost Ft37(const TMainForm& v, const std::string& etikett, const std::string& merknad, double fra_hz,
                const std::string& n, const std::string& zmin = "2")
{
    TArkivpost p;
    p.Punkter = LesFiler({Sti(Feltfil)}).Punkter;
    std::erase_if(p.Punkter, [&](const TPunkt& pk) { return pk.Frekvens < fra_hz; });
    p.Etikett = etikett;
    p.Merknad = merknad;
    p.Inndata.OD = "9,55";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,2";
    p.Inndata.N = n;
    p.Inndata.Maate = mmS11Refleksjon;
    p.Inndata.ZMin = zmin;
    p.Kilde = "known-core-t37-43.s1p";
    p.Filer = {U(Feltfil)};
    AnalyserPost(p, v.Materialer, v.Kjerner);
    return p;
}

// A drawer of `antall` cores with long labels and notes.
void LagArkiv(const TTestMiljo& m, const TMainForm& v, int antall)
{
    std::vector<TArkivpost> poster;
    for (int i = 0; i < antall; ++i) {
        const std::string nr = std::to_string(i + 1);
        poster.push_back(Ft37(v,
                              "Skuff " + nr + ", grå ferritt fra loppemarkedet i Trondheim, pose " + nr,
                              "Kjøpt sammen med " + nr + " andre; litt flisete kant, viklet med 0,3 mm "
                                                          "lakktråd, målt i S11-fiksturen\nandre linje",
                              i % 3 == 2 ? 3e6 : 0.0, std::to_string(2 + i % 2)));
    }
    TArkiv a;
    std::string melding;
    if (!a.Aapne(Sti(Arkivfil(m)), TArkivModus::Skrive, melding) || !a.LeggTilMange(poster, melding)) {
        qWarning("%s", melding.c_str());
    }
}

// The editor of the cell being edited, or none.
QLineEdit* Redigerer(QTableView* t)
{
    for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) return e;
    }
    return nullptr;
}

}  // namespace

class Arkivside : public QObject {
    Q_OBJECT

private slots:
    void KolonnerSomPasserOgSorteres()
    {
        TTestMiljo m;
        auto v = m.Start();
        LagArkiv(m, *v, 12);
        // Opened from the button beside the charts: its own window.
        QTest::mouseClick(v->ArkivKnapp, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(v->ArkivSide));
        QVERIFY(v->ArkivSide->isWindow());
        QTableView* t = v->ArkivTabell;
        QTRY_COMPARE(t->model()->rowCount(), 12);
        QVERIFY(v->ArkivEtikett->text().startsWith(QStringLiteral("12 av 12 kjerner")));

        // Label first, the note beside it (in one line; whole in the tooltip).
        QHeaderView* h = t->horizontalHeader();
        const auto tittel = [&](int synlig) {
            return t->model()->headerData(h->logicalIndex(synlig), Qt::Horizontal).toString();
        };
        QCOMPARE(tittel(0), QStringLiteral("Etikett"));
        QCOMPARE(tittel(1), QStringLiteral("Merknad"));
        QVERIFY(Celletekst(t, 0, h->logicalIndex(0)).startsWith(QStringLiteral("Skuff 1, grå")));
        QVERIFY(Celletekst(t, 0, h->logicalIndex(1)).startsWith(QStringLiteral("Kjøpt sammen med 1 ")));
        QCOMPARE(Celletekst(t, 0, TArkivModell::kEtikett),
                 QStringLiteral("Skuff 1, grå ferritt fra loppemarkedet i Trondheim, pose 1"));
        QVERIFY(Celletekst(t, 0, TArkivModell::kMerknad).startsWith(QStringLiteral("Kjøpt sammen med 1 andre;")));
        QVERIFY(Celletekst(t, 0, TArkivModell::kMerknad).endsWith(QStringLiteral("S11-fiksturen andre linje")));
        QVERIFY(t->model()->index(0, TArkivModell::kMerknad).data(Qt::ToolTipRole).toString().contains(
            QStringLiteral("S11-fiksturen\nandre linje")));

        // On the 1366 × 768 screen: the window within it, every column in
        // view without scrolling sideways, each wide enough for its heading,
        // the note with room.
        const QRect fri = v->ArkivSide->screen()->availableGeometry();
        QCOMPARE(fri.size(), QSize(1366, 768));
        QVERIFY(fri.contains(v->ArkivSide->frameGeometry()));
        QVERIFY2(v->ArkivSide->width() >= 1200, qPrintable(QString::number(v->ArkivSide->width())));
        QTest::qWait(50);
        QVERIFY(v->ArkivSide->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-arkivside-1366x768.png")));
        QCOMPARE(t->horizontalScrollBar()->maximum(), 0);
        for (int k = 0; k < TArkivModell::AntKolonner; ++k) {
            const QString navn = t->model()->headerData(k, Qt::Horizontal).toString();
            QVERIFY2(h->sectionViewportPosition(k) >= 0 &&
                         h->sectionViewportPosition(k) + h->sectionSize(k) <= t->viewport()->width(),
                     qPrintable(navn));
            QVERIFY2(h->sectionSize(k) >= h->fontMetrics().horizontalAdvance(navn) + 8, qPrintable(navn));
        }
        // Room for a readable label and note: some 20 characters of the
        // window's font each (its width differs between systems).
        const int tegn = h->fontMetrics().averageCharWidth();
        for (int k : {int(TArkivModell::kEtikett), int(TArkivModell::kMerknad)}) {
            QVERIFY2(h->sectionSize(k) >= 20 * tegn,
                     qPrintable(QStringLiteral("%1: %2 < 20 x %3").arg(k).arg(h->sectionSize(k)).arg(tegn)));
        }
        // The longest core text and answer are not cut.
        for (int r = 0; r < t->model()->rowCount(); ++r) {
            for (int k : {TArkivModell::kKjerne, TArkivModell::kBeste, TArkivModell::kSikkerhet, TArkivModell::kMuI}) {
                QVERIFY2(t->fontMetrics().horizontalAdvance(Celletekst(t, r, k)) + 8 <= h->sectionSize(k),
                         qPrintable(Celletekst(t, r, k)));
            }
        }
        SjekkTekster(v->ArkivSide);

        // Sorted by any column with a click on its heading, the other way
        // with a second click; numbers as numbers, no µi first.
        KlikkOverskrift(t, TArkivModell::kMuI);
        const auto muI = [&](int r) {
            return t->model()->index(r, TArkivModell::kMuI).data(TArkivModell::SorteringsRolle).toDouble();
        };
        for (int gang = 0; gang < 2; ++gang) {
            const bool stigende = h->sortIndicatorOrder() == Qt::AscendingOrder;
            QCOMPARE(stigende, gang == 0);
            for (int r = 1; r < 12; ++r) QVERIFY(stigende ? muI(r - 1) <= muI(r) : muI(r - 1) >= muI(r));
            QVERIFY(muI(0) != muI(11));
            KlikkOverskrift(t, TArkivModell::kMuI);
        }
        KlikkOverskrift(t, TArkivModell::kEtikett);
        QCOMPARE(Celletekst(t, 0, TArkivModell::kEtikett).left(9), QStringLiteral("Skuff 1, "));
        QCOMPARE(Celletekst(t, 1, TArkivModell::kEtikett).left(9), QStringLiteral("Skuff 10,"));
        KlikkOverskrift(t, TArkivModell::kEtikett);
        QCOMPARE(Celletekst(t, 0, TArkivModell::kEtikett).left(9), QStringLiteral("Skuff 9, "));
        // The search box keeps working in the sorted list.
        QTest::keyClicks(v->ArkivSok, QStringLiteral("rite 44"));
        QCOMPARE(t->model()->rowCount(), 6);  // the even ones, N = 3
        QCOMPARE(Celletekst(t, 0, TArkivModell::kEtikett).left(9), QStringLiteral("Skuff 8, "));
        QCOMPARE(Celletekst(t, 5, TArkivModell::kEtikett).left(9), QStringLiteral("Skuff 10,"));
        QVERIFY(v->ArkivEtikett->text().startsWith(QStringLiteral("6 av 12 kjerner")));
    }

    void EtikettOgMerknadEndresICellen()
    {
        TTestMiljo m;
        auto v = m.Start();
        LagArkiv(m, *v, 3);
        const QString fil = Arkivfil(m);
        const TArkivpost foer = Hentet(fil, 2);
        v->VisArkivet();
        QVERIFY(QTest::qWaitForWindowExposed(v->ArkivSide));
        QTableView* t = v->ArkivTabell;
        QTRY_COMPARE(t->model()->rowCount(), 3);

        // A double-click in the label's cell edits it; Enter stores it.
        const QRect celle = t->visualRect(t->model()->index(RadMedId(t, 2), TArkivModell::kEtikett));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, celle.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, celle.center());
        QTRY_VERIFY(Redigerer(t));
        Redigerer(t)->selectAll();
        QTest::keyClicks(Redigerer(t), QStringLiteral("  Pose C, blå  "));
        // (The editor commits from the event loop.)
        QTest::keyClick(Redigerer(t), Qt::Key_Return);
        QTRY_VERIFY(!Redigerer(t));
        QCOMPARE(Hentet(fil, 2).Etikett, std::string("Pose C, blå"));
        QCOMPARE(Celletekst(t, RadMedId(t, 2), TArkivModell::kEtikett), QStringLiteral("Pose C, blå"));
        // Editing is not opening.
        QVERIFY(v->Kildetekst.isEmpty());

        // F2 in the note's cell.
        t->setCurrentIndex(t->model()->index(RadMedId(t, 2), TArkivModell::kMerknad));
        QTest::keyClick(t, Qt::Key_F2);
        QTRY_VERIFY(Redigerer(t));
        Redigerer(t)->selectAll();
        QTest::keyClicks(Redigerer(t), QStringLiteral("Ny merknad; ødelagt lakk"));
        QTest::keyClick(Redigerer(t), Qt::Key_Return);
        QTRY_VERIFY(!Redigerer(t));
        const TArkivpost etter = Hentet(fil, 2);
        QCOMPARE(etter.Merknad, std::string("Ny merknad; ødelagt lakk"));
        QCOMPARE(Celletekst(t, RadMedId(t, 2), TArkivModell::kMerknad), QStringLiteral("Ny merknad; ødelagt lakk"));
        // Only the label and the note changed.
        QCOMPARE(etter.Punkter.size(), foer.Punkter.size());
        QCOMPARE(etter.Svar.Sammendrag, foer.Svar.Sammendrag);
        QCOMPARE(etter.Svar.Analysert, foer.Svar.Analysert);
        QCOMPARE(Hentet(fil, 1).Etikett, std::string("Skuff 1, grå ferritt fra loppemarkedet i Trondheim, pose 1"));

        // An empty label is refused with its reason; the cell keeps the label.
        const int bokser = int(m.Dialoger->Bokser.size());
        t->setCurrentIndex(t->model()->index(RadMedId(t, 2), TArkivModell::kEtikett));
        QTest::keyClick(t, Qt::Key_F2);
        QTRY_VERIFY(Redigerer(t));
        Redigerer(t)->clear();
        QTest::keyClick(Redigerer(t), Qt::Key_Return);
        QTRY_COMPARE(int(m.Dialoger->Bokser.size()), bokser + 1);
        QCOMPARE(m.Dialoger->Bokser.back().Type, TBoksType::Feil);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, QStringLiteral("Etiketten kan ikke være tom."));
        // Over the archive's window, where the edit was made.
        QCOMPARE(m.Dialoger->Bokser.back().Eier, static_cast<QWidget*>(v->ArkivSide));
        QCOMPARE(Celletekst(t, RadMedId(t, 2), TArkivModell::kEtikett), QStringLiteral("Pose C, blå"));

        // The archive in use by another program: said so, nothing stored.
        sqlite3* annen = nullptr;
        QCOMPARE(sqlite3_open(fil.toUtf8().constData(), &annen), SQLITE_OK);
        QCOMPARE(sqlite3_exec(annen, "BEGIN IMMEDIATE; UPDATE kjerner SET kilde = kilde", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        t->setCurrentIndex(t->model()->index(RadMedId(t, 3), TArkivModell::kMerknad));
        QTest::keyClick(t, Qt::Key_F2);
        QTRY_VERIFY(Redigerer(t));
        Redigerer(t)->selectAll();
        QTest::keyClicks(Redigerer(t), QStringLiteral("tapt"));
        QTest::keyClick(Redigerer(t), Qt::Key_Return);
        QTRY_COMPARE(int(m.Dialoger->Bokser.size()), bokser + 2);
        QVERIFY2(m.Dialoger->Bokser.back().Tekst.contains(QStringLiteral("er i bruk av et annet program")),
                 qPrintable(m.Dialoger->Bokser.back().Tekst));
        sqlite3_exec(annen, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(annen);
        QVERIFY(Celletekst(t, RadMedId(t, 3), TArkivModell::kMerknad)
                    .startsWith(QStringLiteral("Kjøpt sammen med 3")));
        QVERIFY(Hentet(fil, 3).Merknad.starts_with("Kjøpt sammen med 3"));

        // A double-click outside the label and the note opens the entry.
        const QRect kjerne = t->visualRect(t->model()->index(RadMedId(t, 2), TArkivModell::kKjerne));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, kjerne.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, kjerne.center());
        QVERIFY2(v->Kildetekst.startsWith(QStringLiteral("Arkiv: kjerne 2 «Pose C, blå»")),
                 qPrintable(v->Kildetekst));
    }

    void ListenFolgerEnImportFraKommandolinjen()
    {
        TTestMiljo m;
        auto v = m.Start();
        LagArkiv(m, *v, 1);
        const QString fil = Arkivfil(m);
        v->VisArkivet();
        QVERIFY(QTest::qWaitForWindowExposed(v->ArkivSide));
        QTableView* t = v->ArkivTabell;
        QTRY_COMPARE(t->model()->rowCount(), 1);
        QVERIFY(v->ArkivEtikett->text().startsWith(QStringLiteral("1 av 1 kjerner")));
        // Sorted by label, the other way, with core 1 selected.
        KlikkOverskrift(t, TArkivModell::kEtikett);
        KlikkOverskrift(t, TArkivModell::kEtikett);
        QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(0, TArkivModell::kKjerne)).center());
        QCOMPARE(v->ValgtArkivId(), std::int64_t(1));

        // Nine cores imported by the command line into the same file.
        QFile::copy(Feltfil, m.Fil(QStringLiteral("t37.s1p")));
        QByteArray tabell("fil;etikett;kjerne;od;id;h;n;maate\n");
        for (int i = 1; i <= 9; ++i) tabell += "t37.s1p;Pose " + QByteArray::number(i) + ";FT-37;;;;2;s11\n";
        SkrivFil(m.Fil(QStringLiteral("kjerner.csv")), tabell);
#ifdef KJERNFIN_CLI
        QProcess cli;
        cli.start(QStringLiteral(KJERNFIN_CLI),
                  {QStringLiteral("arkiv"), QStringLiteral("--arkiv"), fil, QStringLiteral("importer"),
                   m.Fil(QStringLiteral("kjerner.csv"))});
        QVERIFY(cli.waitForFinished(60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
#else
        {
            std::vector<TArkivpost> ni;
            for (int i = 1; i <= 9; ++i) ni.push_back(Ft37(*v, "Pose " + std::to_string(i), "", 0.0, "2"));
            TArkiv a;
            std::string melding;
            QVERIFY(a.Aapne(Sti(fil), TArkivModus::Skrive, melding));
            QVERIFY2(a.LeggTilMange(ni, melding), melding.c_str());
        }
#endif
        // Shown without a click, within a few of the window's looks.
        QTRY_COMPARE_WITH_TIMEOUT(t->model()->rowCount(), 10, 5 * TArkivside::IntervallMs);
        QVERIFY2(v->ArkivEtikett->text().startsWith(QStringLiteral("10 av 10 kjerner")),
                 qPrintable(v->ArkivEtikett->text()));
        // Sort and selection as they were.
        QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), int(TArkivModell::kEtikett));
        QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QVERIFY(Celletekst(t, 0, TArkivModell::kEtikett).startsWith(QStringLiteral("Skuff 1")));
        QCOMPARE(Celletekst(t, 1, TArkivModell::kEtikett), QStringLiteral("Pose 9"));
        QCOMPARE(v->ValgtArkivId(), std::int64_t(1));

        // Another's label edit and deletion, too.
        {
            TArkiv a;
            std::string melding;
            QVERIFY(a.Aapne(Sti(fil), TArkivModus::Skrive, melding));
            std::string etikett = "Pose 99";
            QVERIFY(a.OppdaterEtikett(5, etikett, melding));
            QVERIFY(a.Slett(2, melding));
        }
        QTRY_COMPARE_WITH_TIMEOUT(t->model()->rowCount(), 9, 5 * TArkivside::IntervallMs);
        QTRY_COMPARE(Celletekst(t, 1, TArkivModell::kEtikett), QStringLiteral("Pose 99"));
        QCOMPARE(v->ValgtArkivId(), std::int64_t(1));

        // A cell being edited is left alone: the list is read when the edit ends.
        t->setCurrentIndex(t->model()->index(RadMedId(t, 3), TArkivModell::kMerknad));
        QTest::keyClick(t, Qt::Key_F2);
        QTRY_VERIFY(Redigerer(t));
        QTest::keyClicks(Redigerer(t), QStringLiteral(" (sjekket)"));
        {
            std::vector<TArkivpost> en = {Ft37(*v, "Pose 10", "", 0.0, "2")};
            TArkiv a;
            std::string melding;
            QVERIFY(a.Aapne(Sti(fil), TArkivModus::Skrive, melding));
            QVERIFY2(a.LeggTilMange(en, melding), melding.c_str());
        }
        QTest::qWait(3 * TArkivside::IntervallMs);
        QVERIFY(Redigerer(t));
        QCOMPARE(t->model()->rowCount(), 9);
        QTest::keyClick(Redigerer(t), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(t->model()->rowCount(), 10, 5 * TArkivside::IntervallMs);
        QVERIFY(Hentet(fil, 3).Merknad.ends_with(" (sjekket)"));
    }

    void MuIKolonnenSomSammendraget()
    {
        TTestMiljo m;
        auto v = m.Start();
        {
            // µi measured; the same file with the window's own valid |Z| from
            // 10 Ω, where the lowest usable frequency is above 1 MHz; from 3 MHz.
            std::vector<TArkivpost> poster = {Ft37(*v, "Hele", "", 0.0, "2"),
                                              Ft37(*v, "Fra 10 Ω", "", 0.0, "2", TInndata{}.ZMin),
                                              Ft37(*v, "Fra 3 MHz", "", 3e6, "2")};
            TArkiv a;
            std::string melding;
            QVERIFY(a.Aapne(Sti(Arkivfil(m)), TArkivModus::Skrive, melding));
            QVERIFY2(a.LeggTilMange(poster, melding), melding.c_str());
        }
        v->VisArkivet();
        QTableView* t = v->ArkivTabell;
        QTRY_COMPARE(t->model()->rowCount(), 3);
        for (const auto& [id, maalt] : {std::pair{1, true}, std::pair{2, false}, std::pair{3, false}}) {
            const int rad = RadMedId(t, id);
            const QString mu = Celletekst(t, rad, TArkivModell::kMuI);
            // Opened in the window, analysed anew: its summary.
            const QRect celle = t->visualRect(t->model()->index(rad, TArkivModell::kKjerne));
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, celle.center());
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, celle.center());
            VentPaaAnalyse();
            const QString sammendrag = v->Sammendrag->toPlainText();
            QVERIFY2(sammendrag.contains(QStringLiteral("Data: Arkiv: kjerne %1").arg(id)), qPrintable(sammendrag));
            if (maalt) {
                QVERIFY2(sammendrag.contains(QStringLiteral("Målt µi ≈ %1 ").arg(mu)),
                         qPrintable(mu + "\n" + sammendrag));
            } else {
                QVERIFY(sammendrag.contains(QStringLiteral("µi er ikke målt")));
                QCOMPARE(mu, QStringLiteral("–"));
            }
        }
    }
};

KJERNFIN_TESTKLASSE(Arkivside);
#include "test_arkivside.moc"
