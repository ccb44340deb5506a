// The core archive in the window: store, find, sort, open, store back,
// delete, analyse again and export, through the real widgets.
#include "testregister.h"
#include "vinduhjelp.h"

#include "arkiv.h"
#include "tekst.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

QString Rad(QTableView* t, int rad, int kolonne)
{
    return t->model()->index(rad, kolonne).data().toString();
}

void DobbeltklikkRad(QTableView* t, int rad)
{
    const QRect r = t->visualRect(t->model()->index(rad, TArkivModell::kKjerne));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

void VelgRad(QTableView* t, int rad)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(rad, TArkivModell::kKjerne)).center());
}

std::vector<TArkivrad> Innhold(const QString& fil)
{
    TArkiv a;
    std::string melding;
    std::vector<TArkivrad> rader;
    if (!a.Aapne(Sti(fil), TArkivModus::Lese, melding) || !a.Liste(rader, melding)) {
        qWarning("%s", melding.c_str());
    }
    return rader;
}

}  // namespace

class Arkiv : public QObject {
    Q_OBJECT

private slots:
    void LagreFinneAapneSletteAnalysereOgEksportere()
    {
        TTestMiljo m;
        const QString fil = QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p");
        auto v = m.Start({fil});
        v->resize(1400, 920);
        v->show();
        SkrivFt37Kjernen(v.get());
        VentPaaAnalyse();
        const QString arkivfil = m.AppData() + QStringLiteral("/Kjernfin/kjernearkiv.sqlite");

        // Ctrl+K asks for the label, proposed from the file's name.
        m.Dialoger->Tekster.push_back(QStringLiteral("Skuff 2, grå"));
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(
                     QStringLiteral("Lagret som kjerne 1 «Skuff 2, grå» i arkivet: Fair-Rite 43")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY(QFileInfo::exists(arkivfil));
        // Cancelled: nothing stored.
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        m.Dialoger->Tekster.push_back(QStringLiteral("Pose B"));
        Skriv(v->NEdit, QStringLiteral("3"));
        VentPaaAnalyse();
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        std::vector<TArkivrad> rader = Innhold(arkivfil);
        QCOMPARE(int(rader.size()), 2);
        QCOMPARE(rader[0].Kjerne, std::string("9,55 × 4,75 × 3,2 mm, N = 2"));
        QCOMPARE(rader[1].Kjerne, std::string("9,55 × 4,75 × 3,2 mm, N = 3"));
        QCOMPARE(rader[0].Familie, std::string("Fair-Rite 43"));

        // The archive's window (Ctrl+Shift+A) lists them; the search box
        // filters as one types.
        QTest::keyClick(v.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QTest::qWaitForWindowExposed(v->ArkivSide));
        QTableView* t = v->ArkivTabell;
        QCOMPARE(t->model()->rowCount(), 2);
        QCOMPARE(Rad(t, 0, TArkivModell::kEtikett), QStringLiteral("Skuff 2, grå"));
        QTest::keyClicks(v->ArkivSok, QStringLiteral("POSE"));
        QCOMPARE(t->model()->rowCount(), 1);
        QCOMPARE(Rad(t, 0, TArkivModell::kEtikett), QStringLiteral("Pose B"));
        v->ArkivSok->clear();
        QCOMPARE(t->model()->rowCount(), 2);
        QVERIFY(v->ArkivEtikett->text().startsWith(QStringLiteral("2 av 2 kjerner")));
        // Sorted by label by a click on its header, then back by ID.
        QHeaderView* hode = t->horizontalHeader();
        QTest::mouseClick(hode->viewport(), Qt::LeftButton, {},
                          QPoint(hode->sectionViewportPosition(TArkivModell::kEtikett) + 10, hode->height() / 2));
        QCOMPARE(Rad(t, 0, TArkivModell::kEtikett), QStringLiteral("Pose B"));
        QTest::mouseClick(hode->viewport(), Qt::LeftButton, {},
                          QPoint(hode->sectionViewportPosition(TArkivModell::kId) + 10, hode->height() / 2));
        QCOMPARE(Rad(t, 0, TArkivModell::kId), QStringLiteral("1"));
        QTest::qWait(50);
        SjekkTekster(v->ArkivSide);
        QVERIFY(v->ArkivSide->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-arkiv.png")));

        // A double-click opens the entry: its inputs and its measurement.
        DobbeltklikkRad(t, 0);
        QCOMPARE(v->NEdit->text(), QStringLiteral("2"));
        QVERIFY2(v->Kildetekst.startsWith(QStringLiteral("Arkiv: kjerne 1 «Skuff 2, grå» (known-core-t37-43.s1p)")),
                 qPrintable(v->Kildetekst));
        QVERIFY(v->Sammendrag->toPlainText().contains(QStringLiteral("Data: Arkiv: kjerne 1")));
        // Changed and stored back into the same entry (Ctrl+Shift+K).
        Skriv(v->NEdit, QStringLiteral("4"));
        VentPaaAnalyse();
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        rader = Innhold(arkivfil);
        QCOMPARE(int(rader.size()), 2);
        QCOMPARE(rader[0].Kjerne, std::string("9,55 × 4,75 × 3,2 mm, N = 4"));
        QCOMPARE(Rad(t, 0, TArkivModell::kKjerne), QStringLiteral("9,55 × 4,75 × 3,2 mm, N = 4"));
        // … or as a new one.
        m.Dialoger->Tekster.push_back(QStringLiteral("Skuff 2, kopi"));
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(int(Innhold(arkivfil).size()), 3);

        // Delete asks first.
        VelgRad(t, 1);
        m.Dialoger->Svar.push_back(false);
        QTest::mouseClick(v->ArkivSlettKnapp, Qt::LeftButton);
        QCOMPARE(int(Innhold(arkivfil).size()), 3);
        QVERIFY(m.Dialoger->Bekreftelser.back().startsWith(QStringLiteral("Slette kjerne 2 «Pose B» fra arkivet?")));
        QTest::mouseClick(v->ArkivSlettKnapp, Qt::LeftButton);
        rader = Innhold(arkivfil);
        QCOMPARE(int(rader.size()), 2);
        QCOMPARE(rader[1].Etikett, std::string("Skuff 2, kopi"));
        QCOMPARE(t->model()->rowCount(), 2);

        // Analyse again: "Avbryt" beside the progress in the archive's
        // window, where it was started, stops it with nothing changed …
        bool vist = false;
        QTimer::singleShot(0, v.get(), [&] {
            vist = v->ArkivFremdrift->isVisible() && v->ArkivAvbrytKnapp->isVisible();
            QTest::mouseClick(v->ArkivAvbrytKnapp, Qt::LeftButton);
        });
        QTest::mouseClick(v->ArkivAnalyserKnapp, Qt::LeftButton);
        QVERIFY(vist);
        QVERIFY2(v->statusBar()->currentMessage().contains(QStringLiteral("avbrutt")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY(v->ArkivFremdrift->isHidden());
        QVERIFY(v->ArkivAvbrytKnapp->isHidden());
        QVERIFY(v->ArkivAnalyserKnapp->isEnabled());
        // … and otherwise runs through and tells what changed.
        const int bokser = int(m.Dialoger->Bokser.size());
        QTest::mouseClick(v->ArkivAnalyserKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser + 1);
        QVERIFY2(m.Dialoger->Bokser.back().Tekst.startsWith(
                     QStringLiteral("Analyserte 2 kjerner på nytt med dagens bibliotek. Ingen svar endret seg.")),
                 qPrintable(m.Dialoger->Bokser.back().Tekst));

        // Export: what the search finds, as CSV, PDF or a folder.
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("ut.csv")));
        QTest::mouseClick(v->ArkivEksporterKnapp, Qt::LeftButton);
        QFile csv(m.Fil(QStringLiteral("ut.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().count('\n'), 3);
        QTest::keyClicks(v->ArkivSok, QStringLiteral("kopi"));
        // The folder type chosen, with the name the dialog gives back (the
        // proposal's ".csv" kept): a folder, its measurement as S1P, as it
        // was measured.
        m.Dialoger->LagreFiltre.push_back(2);
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("mappe.csv")));
        QTest::mouseClick(v->ArkivEksporterKnapp, Qt::LeftButton);
        QVERIFY(QFileInfo(m.Fil(QStringLiteral("mappe"))).isDir());
        QVERIFY(!QFileInfo::exists(m.Fil(QStringLiteral("mappe.csv"))));
        QVERIFY(QFileInfo::exists(m.Fil(QStringLiteral("mappe/3-Skuff_2,_kopi.s1p"))));
        QVERIFY(QFileInfo::exists(m.Fil(QStringLiteral("mappe/kjerner.csv"))));
        QVERIFY(!QFileInfo::exists(m.Fil(QStringLiteral("mappe/1-Skuff_2,_grå.s1p"))));
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral("1 kjerne eksportert til ")),
                 qPrintable(v->statusBar()->currentMessage()));
        m.Dialoger->LagreFiltre.push_back(1);
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("katalog.pdf")));
        QTest::mouseClick(v->ArkivEksporterKnapp, Qt::LeftButton);
        QVERIFY(QFileInfo(m.Fil(QStringLiteral("katalog.pdf"))).size() > 1000);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral("1 kjerne eksportert til ")),
                 qPrintable(v->statusBar()->currentMessage()));
#ifndef Q_OS_WIN
        // The catalogue's numbers with a decimal comma, its axes too
        // (pdftotext is a program of the Linux build's machine).
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), m.Fil(QStringLiteral("katalog.pdf")), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString pdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(pdf.contains(QStringLiteral("1 kjerne, eksportert")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("0,1")), qPrintable(pdf));
        QVERIFY2(!pdf.contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))), qPrintable(pdf));
#endif
        // The CSV export: a byte-order mark first, as the report's.
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("bom.csv")));
        QTest::mouseClick(v->ArkivEksporterKnapp, Qt::LeftButton);
        QFile bom(m.Fil(QStringLiteral("bom.csv")));
        QVERIFY(bom.open(QIODevice::ReadOnly));
        QVERIFY(bom.readAll().startsWith("\xEF\xBB\xBF" "etikett;"));
    }

    void EtArkivSomAvvisesSiesFraOmOgBlirIkkeRoert()
    {
        TTestMiljo m;
        const QString arkivfil = m.AppData() + QStringLiteral("/Kjernfin/kjernearkiv.sqlite");
        SkrivFil(arkivfil, QByteArray("ingen database\n"));
        auto v = m.Start({QStringLiteral(KJERNFIN_FELTFILER "/known-core-t37-43.s1p")});
        v->VisArkivet();
        QVERIFY2(v->ArkivEtikett->text().contains(QStringLiteral("er ikke et kjernearkiv")),
                 qPrintable(v->ArkivEtikett->text()));
        m.Dialoger->Tekster.push_back(QStringLiteral("Skuff"));
        v->LagreIArkivet();
        QCOMPARE(m.Dialoger->Bokser.back().Type, TBoksType::Feil);
        QVERIFY(m.Dialoger->Bokser.back().Tekst.contains(QStringLiteral("er ikke et kjernearkiv")));
        QFile f(arkivfil);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ingen database\n"));
    }
};

KJERNFIN_TESTKLASSE(Arkiv);
#include "test_arkiv.moc"
