// The analyser page with a NanoVNA-H4 against nanovna-emu on a
// pseudo-terminal: connecting, THRU and S21, open/short/load and S11, and
// the emulated toroid's material named, through the real serial code.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorhjelp.h"
#include "skanneplan.h"

namespace {


// 100 kHz to 20 MHz at 150 points per decade: the full decades take two
// sweeps each on a NanoVNA-H, one on the H4.
QString Punkter()
{
    TDoubleArr f;
    TSegmenter s;
    ::LesScanPlan("100", "20", "150", f, s);
    return QString::number(f.size());
}

void Koble(TMainForm* v, TEmulatorProsess& emu)
{
    QVERIFY(!emu.Sti().empty());
    v->Kildesider->setCurrentIndex(1);
    Skriv(v->PortListe->lineEdit(), QString::fromStdString(emu.Sti()));
    Skriv(v->StoppEdit, QStringLiteral("20"));
    Skriv(v->PrDekadeEdit, QStringLiteral("150"));
    Skriv(v->SnittEdit, QStringLiteral("1"));
    QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
    QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble fra"));
    QVERIFY(v->MaalKnapp->isEnabled());
}



}  // namespace

class NanoVna : public QObject {
    Q_OBJECT

private slots:
    void ThruS21OgAapenKortLastS11()
    {
        TTestMiljo m;
        m.Klokke = QDateTime(QDate(2026, 12, 15), QTime(19, 40));
        TEmulatorProsess emu({"--modell", "h4"}, TEmulatorProgram::NanoVna);
        auto v = m.Start();
        QCOMPARE(v->Kildesider->tabText(1), QStringLiteral("Analysator (USB)"));
        Koble(v.get(), emu);
        const QString sti = QString::fromStdString(emu.Sti());
        QCOMPARE(v->TilkoblingEtikett->text(),
                 QStringLiteral("NanoVNA-H4 på ") + sti + QStringLiteral(" (fastvare 1.2.52, 401 punkter per sveip)"));
        QCOMPARE(v->ScanEtikett->text(),
                 Punkter() + QStringLiteral(" punkter i 3 lineære scan (ett per dekade). 3 sveip på NanoVNA-H4."));

        // THRU and a toroid through S21 series-through.
        Kalibrer(emu, "thru", v->ThruKnapp);
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(Punkter()));
        SettToroid(v.get(), emu);
        const int bokser = int(m.Dialoger->Bokser.size());
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser);
        QCOMPARE(v->Kildetekst, QStringLiteral("NanoVNA-H4 15.12.2026 19:40"));
        QCOMPARE(QString::number(v->Punkter.size()), Punkter());
        QVERIFY(v->Punkter[0].HarS21 && !v->Punkter[0].HarS11);
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));

        // Open, short, load and S11 reflection.
        v->MaateListe->setFocus();
        QTest::keyClick(v->MaateListe, Qt::Key_Down);
        for (const auto& [standard, knapp] :
             {std::pair{"aapen", v->AapenKnapp}, std::pair{"kort", v->KortKnapp}, std::pair{"last", v->LastKnapp}}) {
            Kalibrer(emu, standard, knapp);
        }
        QCOMPARE(v->KalibreringEtikett->text(),
                 QStringLiteral("Kalibrert: THRU, åpen, kort, last (%1 punkter)").arg(Punkter()));
        SettToroid(v.get(), emu);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser);
        QVERIFY(v->Punkter[0].HarS11);
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
        QCOMPARE(QString::fromStdString(emu.Kommando("status")).left(44),
                 QStringLiteral("ok kjorer, cal on, sweep 50000 900000000 101"));

        // The page as the user sees it.
        v->Kildesider->setCurrentIndex(1);
        v->resize(1400, 920);
        QTest::qWait(50);
        SjekkTekster(v.get());
        QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-nanovna.png")));

        QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        QCOMPARE(v->TilkoblingEtikett->text(), QStringLiteral("Ikke tilkoblet."));
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Koblet fra NanoVNA-H4."));
    }

    // A calibration of the NanoVNA-H is not used with an H4: the toroid is
    // not measured, and the next standard starts the calibration anew.
    void KalibreringFraAnnenAnalysator()
    {
        TTestMiljo m;
        auto v = m.Start();
        {
            TEmulatorProsess h({"--modell", "h"}, TEmulatorProgram::NanoVna);
            Koble(v.get(), h);
            Kalibrer(h, "thru", v->ThruKnapp);
            QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        }
        // Disconnected, the page shows the calibration as it is.
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(Punkter()));
        TEmulatorProsess h4({"--modell", "h4"}, TEmulatorProgram::NanoVna);
        Koble(v.get(), h4);
        // The page speaks of the analyser connected now.
        const QString annen =
            QStringLiteral("Kalibreringen er laget med NanoVNA-H, men tilkoblet analysator er NanoVNA-H4. Kalibrer på nytt.");
        QCOMPARE(v->KalibreringEtikett->text(), annen);
        Skriv(v->StoppEdit, QStringLiteral("20"));  // the scan redrawn: still so
        QCOMPARE(v->KalibreringEtikett->text(), annen);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, annen);
        QVERIFY(v->Punkter.empty());
        Kalibrer(h4, "aapen", v->AapenKnapp);
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: åpen (%1 punkter)").arg(Punkter()));
    }

    // "Hent kalibrering …" of a calibration made with a NanoVNA-H4 while a
    // LiteVNA is connected warns and keeps it out of the measurement; the
    // same file with an H4 connected is used without a word.
    void HentetKalibreringFraAnnenAnalysator()
    {
        TTestMiljo m;
        auto v = m.Start();
        const QString fil = m.Fil(QStringLiteral("h4.kal"));
        {
            TEmulatorProsess h4({"--modell", "h4"}, TEmulatorProgram::NanoVna);
            Koble(v.get(), h4);
            Kalibrer(h4, "thru", v->ThruKnapp);
            m.Dialoger->Lagres.push_back(fil);
            QTest::mouseClick(v->LagreKalKnapp, Qt::LeftButton);
            QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        }
        QFile kal(fil);
        QVERIFY(kal.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kal.readLine()).trimmed(),
                 QStringLiteral("# Kjernfin kalibrering (rådata fra NanoVNA-H4)"));
        kal.close();

        TEmulatorProsess lite;
        Koble(v.get(), lite);
        const int bokser = int(m.Dialoger->Bokser.size());
        m.Dialoger->Aapnes.push_back({fil});
        QTest::mouseClick(v->HentKalKnapp, Qt::LeftButton);
        const QString advarsel =
            QStringLiteral("Kalibreringen er laget med NanoVNA-H4, men tilkoblet analysator er LiteVNA. Kalibrer på nytt.");
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser + 1);
        QCOMPARE(m.Dialoger->Bokser.back().Type, TBoksType::Advarsel);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, advarsel);
        // Not applied: measuring says so again and measures nothing.
        SettToroid(v.get(), lite);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser + 2);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, advarsel);
        QVERIFY(v->Punkter.empty());
        QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);

        TEmulatorProsess h4({"--modell", "h4"}, TEmulatorProgram::NanoVna);
        Koble(v.get(), h4);
        m.Dialoger->Aapnes.push_back({fil});
        QTest::mouseClick(v->HentKalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser + 2);
        SettToroid(v.get(), h4);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser + 2);
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
    }
};

#else

class NanoVna : public QObject {
    Q_OBJECT

private slots:
    void UtenEmulator() { QSKIP("nanovna-emu finnes bare på Linux og macOS"); }
};

#endif

KJERNFIN_TESTKLASSE(NanoVna);
#include "test_nanovna.moc"
