// The file page: opening, adding, clearing, dropping, and saving the
// measurement as S2P.
#include "testregister.h"
#include "vinduhjelp.h"

#include "tekst.h"
#include "touchstone.h"

#include <functional>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

namespace {

TPunkter Les(const QString& sti)
{
    TPunkter p;
    double z0 = 0;
    std::string melding;
    if (!LesTouchstone(Sti(sti), p, z0, melding)) qWarning("%s", melding.c_str());
    return p;
}

void Slipp(TMainForm* v, const QStringList& filer, Qt::KeyboardModifiers taster)
{
    auto* data = new QMimeData;
    QList<QUrl> urler;
    for (const QString& f : filer) urler << QUrl::fromLocalFile(f);
    data->setUrls(urler);
    const QPoint midt(v->width() / 2, v->height() / 2);
    QDragEnterEvent inn(midt, Qt::CopyAction, data, Qt::LeftButton, taster);
    QApplication::sendEvent(v, &inn);
    QVERIFY(inn.isAccepted());
    QDropEvent slipp(QPointF(midt), Qt::CopyAction, data, Qt::LeftButton, taster);
    QApplication::sendEvent(v, &slipp);
    delete data;
}

// Two sweeps of a core, ten points a decade: 100 kHz – 10 MHz, and 1 MHz –
// 100 MHz, the second on the first's frequencies where they overlap.
std::pair<TSyntetiskToroid, TSyntetiskToroid> ToOmraader()
{
    TSyntetiskToroid a;
    a.Fra = 1e5;
    a.Til = 1e7;
    a.Antall = 21;
    TSyntetiskToroid b = a;
    b.Fra = 1e6;
    b.Til = 1e8;
    return {a, b};
}

}  // namespace

class Filer : public QObject {
    Q_OBJECT

private slots:
    void ToOverlappendeFilerSlaasSammen()
    {
        TTestMiljo m;
        // The second sweep with 5 nH more in its leads: within what two
        // sweeps of one core differ.
        auto [a, b] = ToOmraader();
        b.LsNH = 5.0;
        SkrivToroidfil(m.Fil(QStringLiteral("a.s2p")), a);
        SkrivToroidfil(m.Fil(QStringLiteral("b.s2p")), b);
        const TPunkter pa = Les(m.Fil(QStringLiteral("a.s2p")));
        const TPunkter pb = Les(m.Fil(QStringLiteral("b.s2p")));
        QVERIFY(pb.size() > 11);

        auto v = m.Start();
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("a.s2p")), m.Fil(QStringLiteral("b.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QVERIFY(m.Dialoger->Dialoger.back().FlereFiler);
        QVERIFY(m.Dialoger->Dialoger.back().MaaFinnes);
        QCOMPARE(int(v->Punkter.size()), int(pa.size() + pb.size() - 11));
        for (const TPunkt& p : v->Punkter) {
            if (p.Frekvens > 1.01e7) continue;
            const auto i = std::find_if(pa.begin(), pa.end(), [&](const TPunkt& q) {
                return std::abs(q.Frekvens - p.Frekvens) < 1.0;
            });
            QVERIFY(i != pa.end());
            QCOMPARE(p.S21, i->S21);  // the first file's point wins
        }
        QVERIFY(m.Dialoger->Bokser.empty());
        QVERIFY(pa.back().S21 != pb[10].S21);
        QCOMPARE(pa.back().Frekvens, pb[10].Frekvens);
        QCOMPARE(v->Punkter.front().Frekvens, pa.front().Frekvens);
        QCOMPARE(v->Punkter.back().Frekvens, pb.back().Frekvens);
        QCOMPARE(v->Kildetekst, QStringLiteral("2 filer"));
        QCOMPARE(v->Filliste->item(0)->text(), QStringLiteral("a.s2p  (21 punkter, 100,0 kHz – 10,000 MHz)"));
        QCOMPARE(v->MaalingAapneDialog.Mappe, QDir::toNativeSeparators(m.Mappe()) + QDir::separator());
    }

    void KildeteksterForEnTreOgFireFiler()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        t.Antall = 10;
        QStringList navn;
        for (int i = 0; i < 4; ++i) {
            t.Fra = 1e5 * (i + 1);
            navn << m.Fil(QStringLiteral("f%1.s2p").arg(i));
            SkrivToroidfil(navn.back(), t);
        }
        auto v = m.Start();
        m.Dialoger->Aapnes = {{navn[0]}, navn.mid(0, 3), {navn[3]}};
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(v->Kildetekst, QStringLiteral("f0.s2p"));
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(v->Kildetekst, QStringLiteral("3 filer"));
        QTest::mouseClick(v->LeggTilKnapp, Qt::LeftButton);
        QCOMPARE(v->Kildetekst, QStringLiteral("4 filer"));
        QCOMPARE(v->Filliste->count(), 4);
        // Cancelled: nothing changes.
        QTest::mouseClick(v->LeggTilKnapp, Qt::LeftButton);
        QCOMPARE(v->Filliste->count(), 4);
    }

    void EnportsfilByttarMaalemaate()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        t.S21 = false;
        SkrivToroidfil(m.Fil(QStringLiteral("en.s1p")), t);
        const QString melding = QStringLiteral(
            "S1P-fil uten S21: målemåten er satt til S11 refleksjon. Endre den hvis toroiden satt i "
            "serie med en 50 Ω-last.");
        {
            auto v = m.Start();
            m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("en.s1p"))});
            QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
            QCOMPARE(v->MaateListe->currentIndex(), 1);
            QCOMPARE(v->ZMinEdit->text(), QStringLiteral("2"));
            // The notice leads; the core the file was analysed as follows.
            QVERIFY2(v->statusBar()->currentMessage().startsWith(melding + QStringLiteral("  Analysert som ")),
                     qPrintable(v->statusBar()->currentMessage()));
            QVERIFY(!v->Resultater.empty());
        }
        {
            auto v = m.Start();
            v->MaateListe->setFocus();
            QTest::keyClick(v->MaateListe, Qt::Key_Down);
            QTest::keyClick(v->MaateListe, Qt::Key_Down);
            QCOMPARE(v->MaateListe->currentIndex(), 2);
            v->statusBar()->clearMessage();
            m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("en.s1p"))});
            QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
            QCOMPARE(v->MaateListe->currentIndex(), 2);
            QVERIFY(v->statusBar()->currentMessage() != melding);
        }
    }

    // A file cut inside its last row is read without that row; the file's
    // line in the list and the status line say so.
    void AvkuttetFilLesesUtenSisteRad()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("hel.s2p")), t);
        QFile hel(m.Fil(QStringLiteral("hel.s2p")));
        QVERIFY(hel.open(QIODevice::ReadOnly));
        QByteArray innhold = hel.readAll();
        hel.close();
        // The last row "… 0 0 0 0\r\n" ends after "… 0 0".
        const int linjer = int(innhold.count('\n'));
        innhold.chop(5);
        SkrivFil(m.Fil(QStringLiteral("kutt.s2p")), innhold);
        const QString advarsel = QStringLiteral("Linje %1 er ufullstendig (filen slutter midt i den): "
                                                "punktet er ikke brukt.").arg(linjer);

        auto v = m.Start();
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("kutt.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QVERIFY(m.Dialoger->Bokser.empty());
        QCOMPARE(int(v->Punkter.size()), t.Antall - 1);
        const TPunkter alle = Les(m.Fil(QStringLiteral("hel.s2p")));
        QCOMPARE(v->Punkter.back().Frekvens, alle[alle.size() - 2].Frekvens);
        QCOMPARE(v->Filliste->count(), 1);
        QVERIFY2(v->Filliste->item(0)->text().endsWith(QStringLiteral(")  – ") + advarsel),
                 qPrintable(v->Filliste->item(0)->text()));
        QCOMPARE(v->Filliste->item(0)->toolTip(), v->Filliste->item(0)->text());
        QCOMPARE(v->Kildetekst, QStringLiteral("kutt.s2p"));
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral("kutt.s2p: ") + advarsel +
                                                              QStringLiteral("  Analysert som ")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY(!v->Resultater.empty());

        // The whole file says nothing.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("hel.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(int(v->Punkter.size()), t.Antall);
        QVERIFY(!v->Filliste->item(0)->text().contains(QStringLiteral("ufullstendig")));
        QVERIFY(v->statusBar()->currentMessage().startsWith(QStringLiteral("Analysert som ")));
    }

    void FeilendeFilMeldesGodFilLastes()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("god.s2p")), t);
        SkrivFil(m.Fil(QStringLiteral("feil.s2p")), "# Hz S RI R 50\r\n1e6 abc\r\n");
        auto v = m.Start();
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("feil.s2p")), m.Fil(QStringLiteral("god.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Feil));
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.startsWith(QStringLiteral("feil.s2p:\r\n")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
        QCOMPARE(v->Filliste->count(), 1);
        QCOMPARE(v->Kildetekst, QStringLiteral("god.s2p"));
    }

    // Files that cannot be read leave the measurement as it was, whether
    // opened, added or dropped: points, file list, source and summary.
    void UleseligeFilerBeholderMaalingen()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("god.s2p")), t);
        SkrivFil(m.Fil(QStringLiteral("feil.s2p")), "# Hz S RI R 50\r\n1e6 abc\r\n");
        SkrivFil(m.Fil(QStringLiteral("notat.txt")), "ikke en måling\r\n");
        auto v = m.Start({m.Fil(QStringLiteral("god.s2p"))});
        const TPunkter foer = v->Punkter;
        const QString sammendrag = v->Sammendrag->toPlainText();
        QCOMPARE(int(foer.size()), t.Antall);
        const auto uendret = [&] {
            QCOMPARE(int(v->Punkter.size()), int(foer.size()));
            for (size_t i = 0; i < foer.size(); ++i) {
                QCOMPARE(v->Punkter[i].Frekvens, foer[i].Frekvens);
                QCOMPARE(v->Punkter[i].S21, foer[i].S21);
            }
            QCOMPARE(v->Filliste->count(), 1);
            QVERIFY(v->Filliste->item(0)->text().startsWith(QStringLiteral("god.s2p  (")));
            QCOMPARE(v->Kildetekst, QStringLiteral("god.s2p"));
            QCOMPARE(v->Sammendrag->toPlainText(), sammendrag);
        };
        struct TTilfelle {
            const char* Hva;
            std::function<void()> Gjor;
        } tilfeller[] = {
            {"åpne", [&] {
                 m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("notat.txt"))});
                 QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
             }},
            {"åpne to", [&] {
                 m.Dialoger->Aapnes.push_back(
                     {m.Fil(QStringLiteral("feil.s2p")), m.Fil(QStringLiteral("notat.txt"))});
                 QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
             }},
            {"legg til", [&] {
                 m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("feil.s2p"))});
                 QTest::mouseClick(v->LeggTilKnapp, Qt::LeftButton);
             }},
            {"slipp", [&] { Slipp(v.get(), {m.Fil(QStringLiteral("notat.txt"))}, Qt::NoModifier); }},
        };
        for (const TTilfelle& t : tilfeller) {
            const size_t bokser = m.Dialoger->Bokser.size();
            t.Gjor();
            QVERIFY2(m.Dialoger->Bokser.size() > bokser, t.Hva);
            QCOMPARE(int(m.Dialoger->Bokser.back().Type), int(TBoksType::Feil));
            uendret();
            QCOMPARE(v->statusBar()->currentMessage(),
                     QStringLiteral("Ingen fil kunne leses; målingen er uendret."));
            VentPaaAnalyse();
            uendret();
        }
        // A measurement from files is saved already: no question.
        QVERIFY(m.Dialoger->Spoersmaal.empty());
        // "Lagre måling" still has the measurement to save.
        const QString ut = m.Fil(QStringLiteral("kopi.s2p"));
        m.Dialoger->Lagres.push_back(ut);
        QTest::mouseClick(v->LagreMaalingKnapp, Qt::LeftButton);
        QVERIFY(QFile::exists(ut));
    }

    // Files of different cores are no measurement together: opened, added
    // or dropped, they are refused with their names, and the measurement
    // stays as it was.
    void FilerAvUlikeKjernerAvvises()
    {
        TTestMiljo m;
        auto [a, b] = ToOmraader();
        b.N = 3;  // another core
        SkrivToroidfil(m.Fil(QStringLiteral("a.s2p")), a);
        SkrivToroidfil(m.Fil(QStringLiteral("b.s2p")), b);
        auto v = m.Start({m.Fil(QStringLiteral("a.s2p"))});
        const TPunkter foer = v->Punkter;
        const QString sammendrag = v->Sammendrag->toPlainText();
        struct TTilfelle {
            const char* Hva;
            QString Navn;
            std::function<void()> Gjor;
        } tilfeller[] = {
            {"åpne begge", QStringLiteral("a.s2p og b.s2p:\r\nder frekvensene overlapper (1,000 MHz – "
                                          "10,000 MHz), avviker filene med "),
             [&] {
                 m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("a.s2p")), m.Fil(QStringLiteral("b.s2p"))});
                 QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
             }},
            {"legg til", QStringLiteral("b.s2p:\r\nder frekvensene overlapper (1,000 MHz – 10,000 MHz), "
                                        "avviker filen fra målingen som er åpen med "),
             [&] {
                 m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("b.s2p"))});
                 QTest::mouseClick(v->LeggTilKnapp, Qt::LeftButton);
             }},
            {"slipp med Shift", QStringLiteral("b.s2p:\r\n"),
             [&] { Slipp(v.get(), {m.Fil(QStringLiteral("b.s2p"))}, Qt::ShiftModifier); }},
            {"slipp begge", QStringLiteral("a.s2p og b.s2p:\r\n"),
             [&] { Slipp(v.get(), {m.Fil(QStringLiteral("a.s2p")), m.Fil(QStringLiteral("b.s2p"))}, Qt::NoModifier); }},
        };
        for (const TTilfelle& t : tilfeller) {
            const size_t bokser = m.Dialoger->Bokser.size();
            t.Gjor();
            QVERIFY2(m.Dialoger->Bokser.size() == bokser + 1, t.Hva);
            QCOMPARE(int(m.Dialoger->Bokser.back().Type), int(TBoksType::Feil));
            QVERIFY2(m.Dialoger->Bokser.back().Tekst.startsWith(t.Navn), qPrintable(m.Dialoger->Bokser.back().Tekst));
            QCOMPARE(v->statusBar()->currentMessage(),
                     QStringLiteral("Filene er ikke én måling av én kjerne; målingen er uendret."));
            VentPaaAnalyse();
            QCOMPARE(int(v->Punkter.size()), int(foer.size()));
            for (size_t i = 0; i < foer.size(); ++i) QCOMPARE(v->Punkter[i].S21, foer[i].S21);
            QCOMPARE(v->Filliste->count(), 1);
            QCOMPARE(v->Kildetekst, QStringLiteral("a.s2p"));
            QCOMPARE(v->Sammendrag->toPlainText(), sammendrag);
        }
        // b alone is a measurement of its own.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("b.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(v->Kildetekst, QStringLiteral("b.s2p"));
    }

    void TomOgLagreEtterTom()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("t.s2p"))});
        QVERIFY(!v->Punkter.empty());
        QTest::mouseClick(v->TomKnapp, Qt::LeftButton);
        QCOMPARE(v->Filliste->count(), 0);
        QVERIFY(v->Punkter.empty());
        QCOMPARE(v->Sammendrag->toPlainText(),
                 QStringLiteral("Ingen måledata ennå. Hent data fra fil, fra LiteVNA eller skriv dem inn."));
        v->LagreMaalingKnapp->setEnabled(true);
        QTest::mouseClick(v->LagreMaalingKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Informasjon));
        QCOMPARE(m.Dialoger->Bokser[0].Tekst, QStringLiteral("Ingen måling å lagre."));
        QVERIFY(m.Dialoger->Dialoger.empty());
    }

    void LagreMaalingenSomS2P()
    {
        TTestMiljo m;
        m.Klokke = QDateTime(QDate(2025, 3, 3), QTime(9, 5));
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("t.s2p")), t);
        auto v = m.Start({m.Fil(QStringLiteral("t.s2p"))});
        Skriv(v->OdEdit, QStringLiteral("12,7"));
        Skriv(v->IdEdit, QStringLiteral("7,9"));
        const QString ut = m.Fil(QStringLiteral("ut/lagret.s2p"));
        QDir().mkpath(m.Fil(QStringLiteral("ut")));
        m.Dialoger->Lagres.push_back(ut);
        QTest::mouseClick(v->LagreMaalingKnapp, Qt::LeftButton);
        const TFildialog& d = m.Dialoger->Dialoger.back();
        QCOMPARE(d.Filnavn, QStringLiteral("toroid_20250303_0905.s2p"));
        QCOMPARE(d.Tittel, QStringLiteral("Lagre målingen som S2P – velg mappe og filnavn"));
        QVERIFY(d.SpoerOmOverskriving);
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Lagret ") + QDir::toNativeSeparators(ut));
        QCOMPARE(v->MaalingLagreDialog.Mappe, QDir::toNativeSeparators(m.Fil(QStringLiteral("ut"))) + QDir::separator());

        QFile f(ut);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString tekst = QString::fromUtf8(f.readAll());
        QVERIFY(tekst.contains(QStringLiteral("! Kilde: t.s2p\r\n")));
        QVERIFY2(tekst.contains(QStringLiteral("! Kjerne: OD 12,7 mm, ID 7,9 mm, h 12,7 mm, N = 2\r\n")), qPrintable(tekst.left(400)));
        QVERIFY(tekst.contains(QStringLiteral("! Målemåte: S21 serie gjennom (Q7ZRV, anbefalt)\r\n")));
        QVERIFY(tekst.contains(QStringLiteral("! Ingen kalibrering. S11 og S21 er målt.\r\n")));
        const TPunkter lest = Les(ut);
        QCOMPARE(lest.size(), v->Punkter.size());
        for (size_t i = 0; i < lest.size(); ++i) {
            QVERIFY(std::abs(lest[i].Frekvens - v->Punkter[i].Frekvens) <= 1e-8 * lest[i].Frekvens);
            QVERIFY(std::abs(lest[i].S21 - v->Punkter[i].S21) < 1e-8);
        }

        // A folder that does not exist: the error box with the system's text.
        m.Dialoger->Lagres.push_back(m.Fil(QStringLiteral("mangler/x.s2p")));
        QTest::mouseClick(v->LagreMaalingKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QVERIFY(m.Dialoger->Bokser[0].Tekst.startsWith(QStringLiteral("Kunne ikke lagre filen: ")));
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Lagret ") + QDir::toNativeSeparators(ut));
    }

    void SlupneFiler()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        t.Antall = 20;
        SkrivToroidfil(m.Fil(QStringLiteral("a.s2p")), t);
        t.Fra = 40e6;
        t.Til = 80e6;
        SkrivToroidfil(m.Fil(QStringLiteral("b.s2p")), t);
        SkrivFil(m.Fil(QStringLiteral("notat.txt")), "ikke en måling\r\n");
        auto v = m.Start();
        Slipp(v.get(), {m.Fil(QStringLiteral("a.s2p"))}, Qt::NoModifier);
        QCOMPARE(v->Kildetekst, QStringLiteral("a.s2p"));
        Slipp(v.get(), {m.Fil(QStringLiteral("b.s2p"))}, Qt::ShiftModifier);
        QCOMPARE(v->Kildetekst, QStringLiteral("2 filer"));
        QCOMPARE(int(v->Punkter.size()), 40);
        // Another kind of file is refused with the reader's message; the rest stays.
        Slipp(v.get(), {m.Fil(QStringLiteral("notat.txt"))}, Qt::ShiftModifier);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QVERIFY(m.Dialoger->Bokser[0].Tekst.startsWith(QStringLiteral("notat.txt:\r\n")));
        QCOMPARE(int(v->Punkter.size()), 40);
    }
};

KJERNFIN_TESTKLASSE(Filer);
#include "test_filer.moc"
