// A delivery measured live against litevna-emu on a pseudo-terminal: the
// claimed part set, the delivery mode ticked, each core measured and added
// with "Neste kjerne", the table and the spread on the "Leveranse" page, a
// core that stands out and one of another mix, and the delivery stored in
// the archive with the report to the seller.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#ifdef KJERNFIN_MED_EMULATOR
#include "arkiv.h"
#include "emulatorhjelp.h"
#include "tekst.h"

namespace {

// The library's tables beside the program, as the emulator reads them.
QString Materialfil(const char* fil)
{
    return TTestMiljo::Programmappe() + QStringLiteral("/materialer/") + QLatin1String(fil);
}

// Puts a toroid of `fil` with height `h` (mm) on the emulator: 12,7 × 7,9
// mm, 10 turns, 1,5 pF.
void SettKjerne(TEmulatorProsess& emu, const char* fil, const char* h = "6.35")
{
    const std::string kommando = "toroid " + Materialfil(fil).toStdString() + " 12.7 7.9 " + h +
                                 " 10 1.5";
    QCOMPARE(QString::fromStdString(emu.Kommando(kommando)), QStringLiteral("ok toroid"));
}

// Connects the window to the emulator over 100 kHz – `stopp` MHz and
// calibrates THRU.
void KobleOgKalibrer(TMainForm* v, TEmulatorProsess& emu, const QString& stopp, const QString& pr)
{
    v->Kildesider->setCurrentIndex(1);
    Skriv(v->PortListe->lineEdit(), QString::fromStdString(emu.Sti()));
    Skriv(v->StoppEdit, stopp);
    Skriv(v->PrDekadeEdit, pr);
    Skriv(v->SnittEdit, QStringLiteral("1"));
    QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
    QVERIFY(v->MaalKnapp->isEnabled());
    Kalibrer(emu, "thru", v->ThruKnapp);
}

void MaalOgLeggTil(TMainForm* v)
{
    QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
    QTest::mouseClick(v->NesteKjerneKnapp, Qt::LeftButton);
}

}  // namespace

class Leveranse : public QObject {
    Q_OBJECT

private slots:
    void KjerneEtterKjerneMedNesteKjerne()
    {
        TTestMiljo m;
        m.Klokke = QDateTime(QDate(2027, 1, 2), QTime(10, 15));
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleOgKalibrer(v.get(), emu, QStringLiteral("30"), QStringLiteral("25"));
        SettToroid(v.get(), emu);  // Fair-Rite 43 on 12,7 × 7,9 × 6,35 mm, 10 turns
        Skriv(v->OppgittListe->lineEdit(), QStringLiteral("43"));
        QTest::keyClick(v->OppgittListe->lineEdit(), Qt::Key_Return);

        // Without the mode the buttons do nothing.
        QVERIFY(!v->NesteKjerneKnapp->isEnabled());
        QTest::mouseClick(v->LeveranseBoks, Qt::LeftButton);
        QVERIFY(v->LeveranseBoks->isChecked());
        QVERIFY(v->NesteKjerneKnapp->isEnabled());
        QVERIFY(!v->LagreLeveranseKnapp->isEnabled());
        QCOMPARE(v->Grafsider->currentWidget(), v->LeveranseSide);

        // "Neste kjerne" before a measurement, and twice for one measurement.
        QTest::mouseClick(v->NesteKjerneKnapp, Qt::LeftButton);
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Mål kjernen først."));
        MaalOgLeggTil(v.get());
        QTest::mouseClick(v->NesteKjerneKnapp, Qt::LeftButton);
        QVERIFY(v->statusBar()->currentMessage().startsWith(QStringLiteral("Denne målingen er alt lagt til")));
        QCOMPARE(v->LeveranseTabell->rowCount(), 1);
        for (int i = 0; i < 3; ++i) MaalOgLeggTil(v.get());
        // A core 15 % lower (a thinner one), inside the maker's band, and one
        // of another mix.
        SettKjerne(emu, "fair-rite-43.txt", "5.4");
        MaalOgLeggTil(v.get());
        SettKjerne(emu, "fair-rite-61.txt");
        MaalOgLeggTil(v.get());
        QVERIFY2(v->statusBar()->currentMessage().startsWith(
                     QStringLiteral("Kjerne 6 er lagt til leveransen (stemmer ikke).")),
                 qPrintable(v->statusBar()->currentMessage()));

        QCOMPARE(v->LeveranseTabell->rowCount(), 6);
        for (int r = 0; r < 5; ++r) QCOMPARE(Celle(v->LeveranseTabell, r, 2), QStringLiteral("stemmer"));
        QCOMPARE(Celle(v->LeveranseTabell, 5, 2), QStringLiteral("stemmer ikke"));
        QCOMPARE(Celle(v->LeveranseTabell, 0, 1), QStringLiteral("Kjerne 1"));
        QVERIFY2(Celle(v->LeveranseTabell, 4, 5).startsWith(QStringLiteral("Kjerne 5 skiller seg ut: \u00b5i ")),
                 qPrintable(Celle(v->LeveranseTabell, 4, 5)));
        const QString oversikt = v->LeveranseSammendrag->text();
        QVERIFY2(oversikt.startsWith(QStringLiteral(
                     "Leveranse: 6 kjerner oppgitt som Fair-Rite 43: 5 stemmer, 1 stemmer ikke, 0 uavklart.")),
                 qPrintable(oversikt));
        QVERIFY(oversikt.contains(QStringLiteral("(snitt \u00b1 standardavvik, 6 kjerner)")));
        QCOMPARE(v->LeveranseEtikett->text(),
                 QStringLiteral("6 kjerner i leveransen: 5 stemmer, 1 stemmer ikke, 0 uavklart."));

        // The page as the user sees it.
        v->resize(1400, 920);
        QTest::qWait(50);
        SjekkTekster(v.get());
        QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-leveranse.png")));

        // Stored in the archive as one delivery, with the report to the seller.
        m.Dialoger->Tekster.push_back(QStringLiteral("Nettbutikk X, ordre 17"));
        const QString rapport = m.Fil(QStringLiteral("rapport.pdf"));
        m.Dialoger->Lagres.push_back(rapport);
        QTest::mouseClick(v->LagreLeveranseKnapp, Qt::LeftButton);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(
                     QStringLiteral("Leveransen er lagret i arkivet som leveranse 1 med 6 kjerner.")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY(!v->LeveranseBoks->isChecked());
        QCOMPARE(v->LeveranseTabell->rowCount(), 0);
        QFile pdf(rapport);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-1.4"));

        TArkiv a;
        std::string melding;
        QVERIFY(a.Aapne(v->ArkivSti(), TArkivModus::Lese, melding));
        std::vector<TArkivLeveranse> lev;
        QVERIFY(a.Leveranser(lev, melding));
        QCOMPARE(int(lev.size()), 1);
        QCOMPARE(Q(lev[0].Oppgitt), QStringLiteral("Fair-Rite 43"));
        QCOMPARE(Q(lev[0].Selger), QStringLiteral("Nettbutikk X, ordre 17"));
        QCOMPARE(Q(lev[0].Dato), QStringLiteral("2027-01-02"));
        QCOMPARE(lev[0].AntKjerner, 6);
        std::vector<TArkivrad> rader;
        QVERIFY(a.Liste(rader, melding));
        QCOMPARE(int(rader.size()), 6);
        QCOMPARE(Q(rader[5].Dom), QStringLiteral("stemmer ikke"));
        QCOMPARE(rader[0].LeveranseId, lev[0].Id);
    }

    // Leaving the mode with cores not stored asks first; "no" keeps them.
    void AvsluttUtenLagringSpoerFoerst()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleOgKalibrer(v.get(), emu, QStringLiteral("20"), QStringLiteral("20"));
        SettToroid(v.get(), emu);
        Skriv(v->OppgittListe->lineEdit(), QStringLiteral("FT-50A-43"));
        QTest::keyClick(v->OppgittListe->lineEdit(), Qt::Key_Return);
        QTest::mouseClick(v->LeveranseBoks, Qt::LeftButton);
        // Without a claim the library reads, "Neste kjerne" says so.
        Skriv(v->OppgittListe->lineEdit(), QStringLiteral("44x"));
        QTest::keyClick(v->OppgittListe->lineEdit(), Qt::Key_Return);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QTest::mouseClick(v->NesteKjerneKnapp, Qt::LeftButton);
        QVERIFY(v->statusBar()->currentMessage().startsWith(QStringLiteral("Oppgitt materiale: \u00ab" "44x\u00bb")));
        QCOMPARE(v->LeveranseTabell->rowCount(), 0);
        Skriv(v->OppgittListe->lineEdit(), QStringLiteral("43"));
        QTest::keyClick(v->OppgittListe->lineEdit(), Qt::Key_Return);
        VentPaaAnalyse();
        QTest::mouseClick(v->NesteKjerneKnapp, Qt::LeftButton);
        QCOMPARE(v->LeveranseTabell->rowCount(), 1);
        m.Dialoger->Svar.push_back(false);
        QTest::mouseClick(v->LeveranseBoks, Qt::LeftButton);
        QVERIFY(m.Dialoger->Bekreftelser.back().startsWith(QStringLiteral("Avslutte leveransen med 1 kjerner")));
        QVERIFY(v->LeveranseBoks->isChecked());
        QCOMPARE(v->LeveranseTabell->rowCount(), 1);
        m.Dialoger->Svar.push_back(true);
        QTest::mouseClick(v->LeveranseBoks, Qt::LeftButton);
        QVERIFY(!v->LeveranseBoks->isChecked());
        QCOMPARE(v->LeveranseTabell->rowCount(), 0);
    }
};

#else

class Leveranse : public QObject {
    Q_OBJECT

private slots:
    void UtenEmulator() { QSKIP("litevna-emu finnes bare på Linux og macOS"); }
};

#endif

KJERNFIN_TESTKLASSE(Leveranse);
#include "test_leveranse.moc"
