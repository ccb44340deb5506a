// Measuring and calibrating in the window against litevna-emu on a
// pseudo-terminal: the real serial code end to end.
#include "testregister.h"
#include "vinduhjelp.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#ifdef KJERNFIN_MED_EMULATOR
#include "arkiv.h"
#include "emulatorhjelp.h"
#include "tekst.h"
#include "skanneplan.h"

namespace {





// The number of frequencies of a plan from 100 kHz.
QString AntallPunkter(const char* stopp, const char* pr)
{
    // Asks the program's own planner, with the same text the window's boxes hold, so the expected
    // counts in the labels follow the plan and are not typed in as fixed numbers. The segments are
    // filled in as well but not used here.
    TDoubleArr f;
    TSegmenter s;
    ::LesScanPlan("100", stopp, pr, f, s);
    return QString::number(f.size());
}

}  // namespace

// Each test builds its own TTestMiljo and window, so no calibration or recorded dialog carries
// over. The steps have a fixed order: connect, calibrate, put the toroid on, then measure. Answers
// to dialogs are queued in m.Dialoger before the click that needs them, because the click does not
// return until the whole action, dialogs included, is over.
class LiteVna : public QObject {
    Q_OBJECT

private slots:
    // The normal path from connecting to disconnecting in the default mode, S21 through a THRU
    // calibration, with the refusal before the calibration and the mismatch after it.
    void ThruOgMaalingMedS21()
    {
        TTestMiljo m;
        // A fixed clock, since the source text of a live measurement carries the date and time: 19
        // July 2025 at 14:32 becomes "LiteVNA 19.07.2025 14:32".
        m.Klokke = QDateTime(QDate(2025, 7, 19), QTime(14, 32));
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleLiteVna(v.get(), emu);
        QVERIFY(v->TilkoblingEtikett->text() != QStringLiteral("Ikke tilkoblet."));
        // From 100 kHz to 20 MHz the plan has three parts: 100 kHz – 1 MHz, 1 – 10 MHz and the
        // started decade 10 – 20 MHz.
        QCOMPARE(v->ScanEtikett->text(), AntallPunkter("20", "20") + QStringLiteral(" punkter i 3 lineære scan (ett per dekade)."));

        // A toroid measurement without THRU is refused.
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst,
                 QStringLiteral("Kalibreringen mangler eller passer ikke til scan-innstillingene. Kalibrer først."));

        Kalibrer(emu, "thru", v->ThruKnapp);
        QCOMPARE(m.Dialoger->Bekreftelser.back(),
                 QStringLiteral("THRU: kortslutt klemmene med en kort, tykk forbindelse.\r\n\r\nStart kalibreringsmålingen?"));
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(AntallPunkter("20", "20")));
        QCOMPARE(v->statusBar()->currentMessage(),
                 QStringLiteral("Kalibrering: THRU målt. Kalibrert: THRU (%1 punkter).").arg(AntallPunkter("20", "20")));

        // The toroid goes on after the THRU step. The calibration has to be taken with the clamps
        // shorted, and the measurement with the core in place.
        SettToroid(v.get(), emu);
        // The refusal above has already left a box in the list, so success is shown by the count
        // staying the same, not by an empty list.
        const int bokser = int(m.Dialoger->Bokser.size());
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser);
        QCOMPARE(v->Kildetekst, QStringLiteral("LiteVNA 19.07.2025 14:32"));
        QCOMPARE(QString::number(v->Punkter.size()), AntallPunkter("20", "20"));
        // S21 mode fills in only the S21 side of a point. AapenKortLastOgS11 checks the reverse.
        QVERIFY(v->Punkter[0].HarS21 && !v->Punkter[0].HarS11);
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
        // The window has left its measuring state: the button can be used again and the progress
        // bar is gone.
        QVERIFY(v->MaalKnapp->isEnabled());
        QVERIFY(!v->Fremdrift->isVisible());

        // A stop frequency other than the calibration's shows the mismatch; back again restores it.
        Skriv(v->StoppEdit, QStringLiteral("10"));
        // The label follows the text in the box at once, without a new scan. The calibration
        // itself stays in memory, which is why typing 20 again is enough to make it valid.
        QCOMPARE(v->KalibreringEtikett->text(),
                 QStringLiteral("Scan-innstillingene passer ikke til kalibreringen – kalibrer på nytt."));
        Skriv(v->StoppEdit, QStringLiteral("20"));
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(AntallPunkter("20", "20")));

        // The page as the user sees it after a measurement.
        v->Kildesider->setCurrentIndex(1);
        v->resize(1400, 920);
        // Runs the event loop briefly so that the new size is laid out and painted before the
        // texts are checked and the picture is taken.
        QTest::qWait(50);
        SjekkTekster(v.get());
        QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-litevna.png")));

        // The same button connects and disconnects, so this second click closes the link.
        QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        QCOMPARE(v->TilkoblingEtikett->text(), QStringLiteral("Ikke tilkoblet."));
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Koblet fra LiteVNA."));
        QVERIFY(!v->MaalKnapp->isEnabled());
    }

    // An unsaved measurement from the analyser is replaced only by a file
    // that could be read, and only when the user has answered the question.
    void UlagretMaalingErstattesBareEtterSpoersmaal()
    {
        TTestMiljo m;
        m.Klokke = QDateTime(QDate(2025, 7, 19), QTime(14, 32));
        TSyntetiskToroid t;
        // 30 points, so that the file and the live measurement differ in length and the point
        // count tells which of them the window holds. The check on `antall` below guards this:
        // with equal lengths the later comparisons would prove nothing.
        t.Antall = 30;
        SkrivToroidfil(m.Fil(QStringLiteral("fil.s2p")), t);
        SkrivFil(m.Fil(QStringLiteral("notat.txt")), "ikke en måling\r\n");
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleLiteVna(v.get(), emu);
        Kalibrer(emu, "thru", v->ThruKnapp);
        SettToroid(v.get(), emu);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        const QString kilde = QStringLiteral("LiteVNA 19.07.2025 14:32");
        QCOMPARE(v->Kildetekst, kilde);
        const size_t antall = v->Punkter.size();
        QVERIFY(antall > 0 && int(antall) != t.Antall);
        const QString sporsmal = QStringLiteral("Målingen fra analysatoren er ikke lagret. Lagre den først?");
        // Page 0 has the file buttons and page 1 the analyser's. The test switches between them
        // before it clicks on either.
        v->Kildesider->setCurrentIndex(0);

        // A file that is no measurement: the error, no question, nothing lost.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("notat.txt"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(m.Dialoger->Bokser.back().Type, TBoksType::Feil);
        // No question here means that the file is read before the user is asked. Asking first
        // would trouble the user, or even save something, for a file that cannot replace the
        // measurement anyway.
        QVERIFY(m.Dialoger->Spoersmaal.empty());
        QCOMPARE(v->Kildetekst, kilde);
        QCOMPARE(v->Punkter.size(), antall);

        // A good file: the question; "Avbryt" (and closing the box) keeps the measurement.
        for (int svar : {2, -1}) {
            m.Dialoger->Valg.push_back(svar);
            m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fil.s2p"))});
            QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
            QCOMPARE(m.Dialoger->Spoersmaal.back(), sporsmal);
            QCOMPARE(v->Kildetekst, kilde);
            QCOMPARE(v->Punkter.size(), antall);
        }
        // "Lagre" with the save dialog cancelled keeps it too.
        m.Dialoger->Valg.push_back(0);
        // No path is put in Lagres, and that is what makes the save dialog count as cancelled. The
        // question is the third, after the two from the loop.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fil.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Spoersmaal.size()), 3);
        QCOMPARE(v->Kildetekst, kilde);

        // "Lagre" saves it, then the file replaces it.
        const QString lagret = m.Fil(QStringLiteral("live.s2p"));
        // This time all three queues are filled: the choice, the path to save to and the file to
        // open. They are separate lists, so only the order within each one matters.
        m.Dialoger->Valg.push_back(0);
        m.Dialoger->Lagres.push_back(lagret);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fil.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Spoersmaal.size()), 4);
        QVERIFY(QFile::exists(lagret));
        QCOMPARE(v->Kildetekst, QStringLiteral("fil.s2p"));
        QCOMPARE(int(v->Punkter.size()), t.Antall);

        // A saved measurement is not asked about; a new unsaved one is, and
        // "Forkast" lets the file replace it.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fil.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        // Still four: the measurement now in the window came from a file, so there is nothing
        // unsaved to ask about.
        QCOMPARE(int(m.Dialoger->Spoersmaal.size()), 4);
        v->Kildesider->setCurrentIndex(1);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        // The clock stands still, so the second live measurement gets the same source text as the
        // first. The THRU from the start of the test still applies, as the scan settings are
        // unchanged.
        QCOMPARE(v->Kildetekst, kilde);
        v->Kildesider->setCurrentIndex(0);
        m.Dialoger->Valg.push_back(1);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fil.s2p"))});
        QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Spoersmaal.size()), 5);
        QCOMPARE(v->Kildetekst, QStringLiteral("fil.s2p"));
    }

    // The S11 mode needs all three standards. The test adds them one at a time and checks what the
    // window allows at each stage.
    void AapenKortLastOgS11()
    {
        TTestMiljo m;
        TEmulatorProsess emu({"--rate", "50000"});
        auto v = m.Start();
        KobleLiteVna(v.get(), emu);
        v->MaateListe->setFocus();
        // One step down from the default S21 mode selects an S11 mode, by keyboard as a user would
        // do it.
        QTest::keyClick(v->MaateListe, Qt::Key_Down);
        // S11 without any calibration: refused, nothing measured.
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst,
                 QStringLiteral("Kalibreringen mangler eller passer ikke til scan-innstillingene. Kalibrer først."));
        QVERIFY(v->Punkter.empty());
        QVERIFY(v->MaalKnapp->isEnabled());
        Kalibrer(emu, "aapen", v->AapenKnapp);
        // The open standard alone matches the scan settings, so the refusal is now a different
        // one: the set is incomplete, not missing or mismatched.
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst,
                 QStringLiteral("S11-målemåtene krever kalibrering med åpen, kort og last."));
        Kalibrer(emu, "kort", v->KortKnapp);
        // A cancelled confirmation measures nothing.
        m.Dialoger->Svar.push_back(false);
        // Clicked directly and not through Kalibrer, since no measurement is to follow. The label
        // still lists open and short only, so the declined step neither added the load nor removed
        // the other two.
        QTest::mouseClick(v->LastKnapp, Qt::LeftButton);
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: åpen, kort (%1 punkter)").arg(AntallPunkter("20", "20")));
        Kalibrer(emu, "last", v->LastKnapp);
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: åpen, kort, last (%1 punkter)").arg(AntallPunkter("20", "20")));
        SettToroid(v.get(), emu);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(QString::number(v->Punkter.size()), AntallPunkter("20", "20"));
        QVERIFY(v->Punkter[0].HarS11 && !v->Punkter[0].HarS21);
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));

        // Another plan discards the standards at the next step.
        Skriv(v->PrDekadeEdit, QStringLiteral("10"));
        // At 10 points per decade the three standards no longer fit the plan. Had they been kept,
        // the label would list them together with THRU, and points from two different frequency
        // lists would be mixed.
        Kalibrer(emu, "thru", v->ThruKnapp);
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(AntallPunkter("20", "10")));
    }

    // A link that breaks in the middle of a sweep must leave the previous measurement in place,
    // keep no partial calibration, and let the user connect again without restarting the program.
    void FeilITredjeSegmentBeholderMaalingen()
    {
        TTestMiljo m;
        TSyntetiskToroid t;
        SkrivToroidfil(m.Fil(QStringLiteral("forrige.s2p")), t);
        // The emulator stops sending in the third of four segments.
        TEmulatorProsess emu({"--rate", "50000", "--fifo-omstart", "--stopp-etter", "50"});
        auto v = m.Start({m.Fil(QStringLiteral("forrige.s2p"))});
        // A copy taken before the failure, to compare the length with afterwards.
        const TPunkter forrige = v->Punkter;
        // Up to 200 MHz the plan has four segments: 0,1 – 1, 1 – 10, 10 – 100 and 100 – 200 MHz.
        // The sweep therefore has finished segments behind it when the emulator falls silent.
        KobleLiteVna(v.get(), emu, QStringLiteral("200"));
        QTest::mouseClick(v->ThruKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Feil));
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.startsWith(QStringLiteral("Målingen feilet: ")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
        // The status says what happened instead of the last progress text,
        // and the broken link is shown as disconnected with the reason.
        QCOMPARE(v->statusBar()->currentMessage(),
                 m.Dialoger->Bokser[0].Tekst + QStringLiteral(" Forbindelsen er lukket; koble til på nytt."));
        QCOMPARE(v->TilkoblingEtikett->text(),
                 QStringLiteral("Ikke tilkoblet – ") + m.Dialoger->Bokser[0].Tekst);
        QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble til"));
        QVERIFY(v->PortListe->isEnabled());
        // The segments that did arrive are not kept as a THRU: a standard counts only when its
        // whole sweep is done.
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Ingen kalibrering"));
        QCOMPARE(v->Kildetekst, QStringLiteral("forrige.s2p"));
        QCOMPARE(v->Punkter.size(), forrige.size());
        // Without a link the measuring buttons are off, while the connect button stays on as the
        // way back.
        QVERIFY(!v->ThruKnapp->isEnabled());
        QVERIFY(v->KobleKnapp->isEnabled());
        QVERIFY(!v->Maaler);
        QVERIFY(!v->Fremdrift->isVisible());
        // It can be connected again: the analyser plugged in anew (here a
        // fresh emulator, as the first one no longer answers).
        TEmulatorProsess igjen({"--rate", "50000"});
        // The new emulator has its own pseudo-terminal, so the port has to be typed again before
        // connecting.
        Skriv(v->PortListe->lineEdit(), QString::fromStdString(igjen.Sti()));
        QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble fra"));
        QVERIFY(v->ThruKnapp->isEnabled());
    }

    void AvbrytUnderEtTregtSveip()
    {
        TTestMiljo m;
        // A low rate keeps the sweep going long enough for the cancel button to be clicked while
        // it runs.
        TEmulatorProsess emu({"--rate", "400"});
        auto v = m.Start();
        KobleLiteVna(v.get(), emu);
        // The state seen during the sweep is stored in these two and checked afterwards. A QVERIFY
        // inside the lambda would only return from the lambda, and the test would go on.
        bool synlig = false;
        bool deaktivert = false;
        // Clicked while the first segment is being measured.
        QTimer::singleShot(0, v.get(), [&] {
            synlig = v->Fremdrift->isVisible() && v->AvbrytKnapp->isVisible();
            deaktivert = !v->ThruKnapp->isEnabled() && !v->KobleKnapp->isEnabled();
            QTest::mouseClick(v->AvbrytKnapp, Qt::LeftButton);
        });
        QTest::mouseClick(v->ThruKnapp, Qt::LeftButton);
        QVERIFY(synlig);
        QVERIFY(deaktivert);
        // Cancelling is the user's own choice, not an error, so it gives a status text and no box.
        QVERIFY(m.Dialoger->Bokser.empty());
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Målingen ble avbrutt."));
        QCOMPARE(v->KalibreringEtikett->text(), QStringLiteral("Ingen kalibrering"));
        QVERIFY(v->ThruKnapp->isEnabled());
        QVERIFY(!v->Fremdrift->isVisible());
        QVERIFY(!v->AvbrytKnapp->isVisible());
    }

    // Connecting to a port that does not exist. No emulator is needed, as the path points into the
    // test's own folder where nothing has been created.
    void TilkoblingSomFeiler()
    {
        TTestMiljo m;
        auto v = m.Start();
        v->Kildesider->setCurrentIndex(1);
        Skriv(v->PortListe->lineEdit(), m.Fil(QStringLiteral("ingen-port")));
        QTest::mouseClick(v->KobleKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), 1);
        QCOMPARE(int(m.Dialoger->Bokser[0].Type), int(TBoksType::Feil));
        QCOMPARE(v->statusBar()->currentMessage(), m.Dialoger->Bokser[0].Tekst);
        QVERIFY2(m.Dialoger->Bokser[0].Tekst.contains(QStringLiteral(": porten finnes ikke (feil 2).")),
                 qPrintable(m.Dialoger->Bokser[0].Tekst));
        // The plain text without a reason: there never was a link here. A link that breaks during
        // a measurement adds the reason to this label, as FeilITredjeSegmentBeholderMaalingen
        // checks.
        QCOMPARE(v->TilkoblingEtikett->text(), QStringLiteral("Ikke tilkoblet."));
        QCOMPARE(v->KobleKnapp->text(), QStringLiteral("Koble til"));
        QVERIFY(!v->MaalKnapp->isEnabled());
        QVERIFY(v->PortListe->isEnabled());
    }

    // The life of a calibration file: saved from one window, named as the source of an archived
    // measurement, then loaded in another window with other scan settings.
    void LagreOgHenteKalibrering()
    {
        TTestMiljo m;
        m.Klokke = QDateTime(QDate(2025, 7, 19), QTime(9, 30));
        // The firmware version is set here so that it can be recognised in the archive entry
        // further down.
        TEmulatorProsess emu({"--rate", "50000", "--fastvare", "2.3"});
        auto v = m.Start();
        QTest::mouseClick(v->LagreKalKnapp, Qt::LeftButton);
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, QStringLiteral("Ingen kalibrering å lagre."));
        KobleLiteVna(v.get(), emu);
        Kalibrer(emu, "thru", v->ThruKnapp);

        const QString fil = v->Kalibreringsmappe + QStringLiteral("/fikstur.kal");
        m.Dialoger->Lagres.push_back(fil);
        QTest::mouseClick(v->LagreKalKnapp, Qt::LeftButton);
        // The suggested name is built from the clock, 19 July 2025 at 09:30 giving 20250719_0930.
        // The test saves under another name, so the status text shows the path chosen and not the
        // suggestion.
        QCOMPARE(m.Dialoger->Dialoger.back().Filnavn, QStringLiteral("litevna_20250719_0930.kal"));
        QCOMPARE(m.Dialoger->Dialoger.back().Mappe, v->Kalibreringsmappe);
        QCOMPARE(v->statusBar()->currentMessage(), QStringLiteral("Kalibrering lagret i ") + QDir::toNativeSeparators(fil));

        // A measurement with it, kept in the archive, records the analyser,
        // its firmware and the calibration file as its source.
        SettToroid(v.get(), emu);
        QTest::mouseClick(v->MaalKnapp, Qt::LeftButton);
        QCOMPARE(Celle(v->Resultattabell, 0, 1), QStringLiteral("Fair-Rite 43"));
        // Ctrl+K asks for a label for the core, and this is the answer waiting for it.
        m.Dialoger->Tekster.push_back(QStringLiteral("Skuff 1"));
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        {
            TArkiv arkiv;
            TArkivpost post;
            std::string melding;
            // The archive lies in the test's own folder, so the entry just stored is the first one
            // and has number 1. It is opened for reading only, and a failure in either step shows
            // its message.
            QVERIFY2(arkiv.Aapne(Sti(m.AppData() + QStringLiteral("/Kjernfin/kjernearkiv.sqlite")),
                                 TArkivModus::Lese, melding) &&
                         arkiv.Hent(1, post, melding),
                     melding.c_str());
            QCOMPARE(post.Etikett, std::string("Skuff 1"));
            QCOMPARE(post.Analysator, std::string("LiteVNA"));
            QCOMPARE(post.Fastvare, std::string("2.3"));
            QCOMPARE(Q(post.Kalibrering), QDir::toNativeSeparators(fil));
        }

        // Loaded in a fresh window whose plan differs: the calibration's own
        // settings are offered; declined, the mismatch label stays.
        auto w = m.Start();
        Skriv(w->StoppEdit, QStringLiteral("10"));
        Skriv(w->PrDekadeEdit, QStringLiteral("20"));
        m.Dialoger->Aapnes.push_back({fil});
        m.Dialoger->Svar.push_back(false);
        // The offer is a question and is recorded among the confirmations, so the number of boxes
        // must not change.
        const int bokser = int(m.Dialoger->Bokser.size());
        QTest::mouseClick(w->HentKalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.size()), bokser);
        // The count in the question is that of the calibration's own plan, 20 MHz and 20 per
        // decade, not of the 10 MHz plan now in the boxes.
        QCOMPARE(m.Dialoger->Bekreftelser.back(),
                 QStringLiteral("Kalibreringen er hentet, men passer ikke til scan-innstillingene (%1 punkter, "
                                "100,0 kHz – 20,000 MHz).\r\n\r\nBruke kalibreringens scan-innstillinger "
                                "(start 100 kHz, stopp 20 MHz, 20 punkter/dekade)?")
                     .arg(AntallPunkter("20", "20")));
        QCOMPARE(w->StoppEdit->text(), QStringLiteral("10"));
        QCOMPARE(w->KalibreringEtikett->text(),
                 QStringLiteral("Scan-innstillingene passer ikke til kalibreringen – kalibrer på nytt."));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Kalibrering hentet fra ") + QDir::toNativeSeparators(fil));
        // Accepted, the boxes take the calibration's settings.
        Skriv(w->PrDekadeEdit, QStringLiteral("30"));
        m.Dialoger->Aapnes.push_back({fil});
        m.Dialoger->Svar.push_back(true);
        QTest::mouseClick(w->HentKalKnapp, Qt::LeftButton);
        QCOMPARE(w->StoppEdit->text(), QStringLiteral("20"));
        QCOMPARE(w->PrDekadeEdit->text(), QStringLiteral("20"));
        QCOMPARE(w->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(AntallPunkter("20", "20")));

        // A file that is not a calibration, and one that cannot be read: an
        // error box each, the calibration in memory as it was.
        SkrivFil(m.Fil(QStringLiteral("tull.kal")), "hei\r\n");
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("tull.kal"))});
        QTest::mouseClick(w->HentKalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.back().Type), int(TBoksType::Feil));
        QCOMPARE(m.Dialoger->Bokser.back().Tekst, QStringLiteral("Ugyldig linje 1"));
        // This file was never created, so it is the reading that fails and not the content. Only
        // the kind of box is checked.
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("borte.kal"))});
        QTest::mouseClick(w->HentKalKnapp, Qt::LeftButton);
        QCOMPARE(int(m.Dialoger->Bokser.back().Type), int(TBoksType::Feil));
        QCOMPARE(w->KalibreringEtikett->text(), QStringLiteral("Kalibrert: THRU (%1 punkter)").arg(AntallPunkter("20", "20")));
    }
};

#else

// Has the same name as the class above, so that the registration and the moc include at the end
// serve both builds.
class LiteVna : public QObject {
    Q_OBJECT

private slots:
    // Shows up as skipped in the results, so a build without the emulator does not look as if the
    // analyser had been tested.
    void UtenEmulator() { QSKIP("litevna-emu finnes bare på Linux og macOS"); }
};

#endif

KJERNFIN_TESTKLASSE(LiteVna);
#include "test_litevna.moc"
