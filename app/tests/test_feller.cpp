// The window's traps: what it says of a file that is no measurement, of
// the system's errors, of the core a new file is given, of inputs it does
// not use, of calibration parts from another fixture, of what finished.
#include "testregister.h"
#include "vinduhjelp.h"

#include "tekst.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorhjelp.h"
#include "skanneplan.h"

namespace {

// The method chosen as the user chooses it: the list's entry by the keys.
void VelgMaate(TMainForm* v, int indeks)
{
    v->MaateListe->setFocus();
    QTest::keyClick(v->MaateListe, Qt::Key_Home);
    for (int i = 0; i < indeks; ++i) QTest::keyClick(v->MaateListe, Qt::Key_Down);
    QCOMPARE(v->MaateListe->currentIndex(), indeks);
}

QString AntallPunkter()
{
    TDoubleArr f;
    TSegmenter s;
    ::LesScanPlan("100", "20", "20", f, s);
    return QString::number(f.size());
}

}  // namespace
#endif

class Feller : public QObject {
    Q_OBJECT

private slots:
    // A picture, a README and a folder opened as a measurement are named
    // for what they are, in Norwegian; the measurement stays.
    void FilSomIkkeErMaalingNavnesSomDet()
    {
        TTestMiljo m;
        const QString kilde = QStringLiteral(KJERNFIN_KILDEMAPPE "/data/tests/testdata/");
        QVERIFY(QFile::copy(kilde + QStringLiteral("bilde.png"), m.Fil(QStringLiteral("bilde.png"))));
        QVERIFY(QFile::copy(kilde + QStringLiteral("les_meg.md"), m.Fil(QStringLiteral("README.md"))));
        QDir().mkpath(m.Fil(QStringLiteral("målinger")));
        auto v = MedToroid(m);
        const QString foer = v->Sammendrag->toPlainText();
        const struct {
            QString Fil;
            QString Melding;
        } tilfeller[] = {
            {QStringLiteral("bilde.png"),
             QStringLiteral("bilde.png:\r\nFilen er ikke en Touchstone-fil (S1P/S2P): den er ikke tekst.")},
            {QStringLiteral("README.md"),
             QStringLiteral("README.md:\r\nFilen er ikke en Touchstone-fil (S1P/S2P): linje 1 begynner med "
                            "«# Kjernfin».")},
            {QStringLiteral("målinger"), QStringLiteral("målinger:\r\nKunne ikke lese filen: er en mappe")},
            {QStringLiteral("borte.s2p"),
             QStringLiteral("borte.s2p:\r\nKunne ikke lese filen: filen eller mappen finnes ikke")},
        };
        for (const auto& t : tilfeller) {
            m.Dialoger->Bokser.clear();
            m.Dialoger->Aapnes.push_back({m.Fil(t.Fil)});
            QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
            QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
            QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Feil));
            QCOMPARE(m.Dialoger->Bokser[0].Tekst, t.Melding);
            QCOMPARE(v->Kildetekst, QStringLiteral("fr43.s2p"));
            QCOMPARE(v->Sammendrag->toPlainText(), foer);
        }
    }

    // A report that cannot be written says why in Norwegian.
    void RapportSomIkkeKanLagresSierHvorforPaaNorsk()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        const struct {
            QString Sti;
            int Type;
            QString Melding;
        } tilfeller[] = {
            {m.Fil(QStringLiteral("mangler/r.pdf")), 1,
             QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(m.Fil(QStringLiteral("mangler/r.csv"))) +
                 QStringLiteral(": filen eller mappen finnes ikke")},
            {m.Fil(QStringLiteral("mangler/r.pdf")), 0,
             QStringLiteral("Kunne ikke lagre ") + QDir::toNativeSeparators(m.Fil(QStringLiteral("mangler/r.pdf"))) +
                 QStringLiteral(": filen eller mappen finnes ikke")},
        };
        for (const auto& t : tilfeller) {
            m.Dialoger->Bokser.clear();
            m.Dialoger->Lagres.push_back(t.Sti);
            m.Dialoger->LagreFiltre.push_back(t.Type);
            v->LagreRapportHandling->trigger();
            QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
            QCOMPARE(m.Dialoger->Bokser[0].Tekst, t.Melding);
        }
    }

#ifdef KJERNFIN_MED_EMULATOR
    // An analyser whose port vanishes while the window is idle (the
    // emulator ends, its pseudo-terminal goes) shows as disconnected within
    // the port watch's second or two, with the unplug message; the buttons
    // that need it are off. LiteVNA and NanoVNA alike.
    void AnalysatorSomForsvinnerIHvileVisesFrakoblet()
    {
        const struct {
            TEmulatorProgram Program;
            std::vector<std::string> Valg;
            QString Art;
        } tilfeller[] = {
            {TEmulatorProgram::LiteVna, {"--rate", "50000"}, QStringLiteral("LiteVNA")},
            {TEmulatorProgram::NanoVna, {"--modell", "h4"}, QStringLiteral("NanoVNA-H4")},
        };
        for (const auto& t : tilfeller) {
            TTestMiljo m;
            TEmulatorProsess emu(t.Valg, t.Program);
            auto v = m.Start();
            KobleLiteVna(v.get(), emu);
            const QString sti = QString::fromStdString(emu.Sti());
            // Idle and there: the watch leaves it connected.
            QTest::qWait(2 * TMainForm::PortVaktMs + 200);
            QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble fra"));
            QCOMPARE(QString::fromStdString(emu.Kommando("avslutt")), QStringLiteral("ok avslutt"));
            QVERIFY(emu.VentPaaSlutt(5000));
            const QString melding = t.Art + QStringLiteral(" på ") + sti +
                                    QStringLiteral(" er borte (kabelen trukket ut eller analysatoren slått av). "
                                                   "Koble den til igjen (USB) og koble til på nytt.");
            QTRY_COMPARE_WITH_TIMEOUT(v->TilkoblingEtikett->text(), QStringLiteral("Ikke tilkoblet – ") + melding,
                                      3 * TMainForm::PortVaktMs);
            QCOMPARE(v->statusBar()->currentMessage(),
                     melding + QStringLiteral(" Forbindelsen er lukket; koble til på nytt."));
            QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble til"));
            QVERIFY(!v->MaalKnapp->isEnabled());
            QVERIFY(!v->ThruKnapp->isEnabled());
            QVERIFY(v->PortListe->isEnabled());
            QVERIFY(m.Dialoger->Bokser.empty());
        }
    }

    // A standard measured says so in the status line, not "Måling ferdig";
    // THRU and isolation of the series fixture are removed, and named, when
    // the method turns to shunt (and the other way), the S11 standards and
    // the calibration of the fixture chosen stay.
    void KalibreringSierHvaSomErMaaltOgFjernerAnnenFikstur()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleLiteVna(v.get(), emu);
        const QString n = AntallPunkter();
        Kalibrer(emu, "isolasjon", v->IsoKnapp);
        QCOMPARE(v->statusBar()->currentMessage(),
                 QStringLiteral("Kalibrering: isolasjon målt. Kalibrert: isolasjon (%1 punkter).").arg(n));
        Kalibrer(emu, "kort", v->KortKnapp);
        QCOMPARE(v->statusBar()->currentMessage(),
                 QStringLiteral("Kalibrering: kort målt. Kalibrert: isolasjon, kort (%1 punkter).").arg(n));
        QVERIFY(m.Dialoger->Bokser.empty());

        // S11 uses no S21 standard: nothing is removed.
        VelgMaate(v.get(), mmS11Refleksjon);
        QVERIFY(m.Dialoger->Bokser.empty());
        QVERIFY(v->Kalibrering->HarIso);
        VelgMaate(v.get(), mmS21Shunt);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Advarsel));
        QCOMPARE(m.Dialoger->Bokser[0].Tekst,
                 QStringLiteral("Kalibreringen hadde isolasjon fra seriefiksturen. Den delen er fjernet: for "
                                "S21 shunt kobles THRU og isolasjon annerledes. Mål den på nytt i shuntfiksturen."));
        QVERIFY(!v->Kalibrering->HarIso);
        QVERIFY(v->Kalibrering->HarKort);
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: kort (%1 punkter)").arg(n));

        // Shunt standards, then back to series: both named.
        Kalibrer(emu, "thru", v->ThruKnapp);
        Kalibrer(emu, "isolasjon", v->IsoKnapp);
        QCOMPARE(v->statusBar()->currentMessage(),
                 QStringLiteral("Kalibrering: isolasjon målt. Kalibrert: THRU, isolasjon, kort (%1 punkter).").arg(n));
        // The calibration saved and fetched again keeps its fixture.
        const QString kal = m.Fil(QStringLiteral("shunt.kal"));
        m.Dialoger->Lagres.push_back(kal);
        QTest::mouseClick(v->LagreKalKnapp, Qt::LeftButton);
        QVERIFY(QFile::exists(kal));
        VelgMaate(v.get(), mmS21Serie);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 2);
        QCOMPARE(m.Dialoger->Bokser[1].Tekst,
                 QStringLiteral("Kalibreringen hadde THRU og isolasjon fra shuntfiksturen. Den delen er fjernet: for "
                                "S21 serie kobles THRU og isolasjon annerledes. Mål den på nytt i seriefiksturen."));
        QVERIFY(!v->Kalibrering->HarThru && !v->Kalibrering->HarIso && v->Kalibrering->HarKort);
        m.Dialoger->Aapnes.push_back({kal});
        QTest::mouseClick(v->HentKalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 3);
        QVERIFY(m.Dialoger->Bokser[2].Tekst.startsWith(QStringLiteral("Kalibreringen hadde THRU og isolasjon fra shuntfiksturen.")));
        VelgMaate(v.get(), mmS21Shunt);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 3);
    }
#endif
};

KJERNFIN_TESTKLASSE(Feller);
#include "test_feller.moc"
