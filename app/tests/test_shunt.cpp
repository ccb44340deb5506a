// The S21 shunt method in the window, end to end against litevna-emu and
// nanovna-emu with their toroid from the through line to ground: the method
// box, the calibration steps for the shunt fixture, the measurement and the
// material named.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorhjelp.h"

namespace {

// One turn of Fair-Rite 43 on an FT-240, measured in shunt over 100 kHz –
// 20 MHz, 20 points per decade.
void MaalIShunt(TTestMiljo& m, TEmulatorProsess& emu)
{
    auto v = m.Start();
    QVERIFY(!emu.Sti().empty());
    // The method box: the fourth entry sets its |Z| window and the
    // calibration buttons for the shunt fixture.
    v->MaateListe->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(v->MaateListe, Qt::Key_Down);
    QCOMPARE(v->MaateListe->currentText(), QStringLiteral("S21 shunt (toroiden fra gjennomgangen til jord)"));
    QCOMPARE(v->ZMinEdit->text(), QStringLiteral("0,05"));
    QCOMPARE(v->ZMaxEdit->text(), QStringLiteral("20"));
    QCOMPARE(v->ThruKnapp->text(), QStringLiteral("THRU – klemmene åpne"));
    QCOMPARE(v->IsoKnapp->text(), QStringLiteral("Isolasjon – klemmene kortsluttet"));

    v->Kildesider->setCurrentIndex(1);
    Skriv(v->PortListe->lineEdit(), QString::fromStdString(emu.Sti()));
    Skriv(v->StoppEdit, QStringLiteral("20"));
    Skriv(v->PrDekadeEdit, QStringLiteral("20"));
    Skriv(v->SnittEdit, QStringLiteral("1"));
    QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
    QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble fra"));

    // Without THRU the shunt measurement is refused with its own reason.
    Kalibrer(emu, "isolasjon", v->IsoKnapp);
    QCOMPARE(m.Dialoger->Bekreftelser.back(),
             QStringLiteral("Isolasjon for S21 shunt: kortslutt klemmene (gjennomgangen til jord) med en "
                            "kort, tykk forbindelse der toroiden skal sitte.\r\n\r\nStart kalibreringsmålingen?"));
    QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
    QCOMPARE(m.Dialoger->Bokser.back().Tekst,
             QStringLiteral("S21 shunt krever THRU-kalibrering (gjennomgangen koblet, klemmene åpne)."));
    Kalibrer(emu, "thru", v->ThruKnapp);
    QCOMPARE(m.Dialoger->Bekreftelser.back(),
             QStringLiteral("THRU for S21 shunt: port 1 og port 2 koblet sammen gjennom fiksturen, klemmene "
                            "åpne (ingenting fra gjennomgangen til jord).\r\n\r\nStart kalibreringsmålingen?"));

    QCOMPARE(QString::fromStdString(
                 emu.Kommando("toroid " + EmulertMateriale.toStdString() + " 61 35.55 12.7 1 2")),
             QStringLiteral("ok toroid"));
    Skriv(v->OdEdit, QStringLiteral("61"));
    Skriv(v->IdEdit, QStringLiteral("35,55"));
    Skriv(v->HEdit, QStringLiteral("12,7"));
    Skriv(v->NEdit, QStringLiteral("1"));
    const int bokser = int(m.Dialoger->Bokser.size());
    QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
    QCOMPARE(int(m.Dialoger->Bokser.size()), bokser);
    QVERIFY(!v->Punkter.empty());
    QVERIFY(v->Punkter[0].HarS21 && !v->Punkter[0].HarS11);
    QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
    QVERIFY2(v->Sammendrag->toPlainText().contains(
                 QStringLiteral("Målemåte: S21 shunt (toroiden fra gjennomgangen til jord).")),
             qPrintable(v->Sammendrag->toPlainText()));
    // The planner's line under N speaks of this method and band.
    QVERIFY2(v->PlanEtikett->text().startsWith(QStringLiteral("Forslag for S21 shunt 0,1–20 MHz: N = ")),
             qPrintable(v->PlanEtikett->text()));
}

}  // namespace

class Shunt : public QObject {
    Q_OBJECT

private slots:
    void LiteVna()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--shunt", "--rate", "50000"});
        MaalIShunt(m, emu);
    }

    void NanoVnaH4()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--shunt", "--modell", "h4", "--tempo", "0"}, TEmulatorProgram::NanoVna);
        MaalIShunt(m, emu);
    }
};

#else

class Shunt : public QObject {
    Q_OBJECT

private slots:
    void UtenEmulator() { QSKIP("emulatorene finnes bare på Linux og macOS"); }
};

#endif

KJERNFIN_TESTKLASSE(Shunt);
#include "test_shunt.moc"
