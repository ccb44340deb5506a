// The window's traps: what it says of a file that is no measurement, of
// the system's errors, of the core a new file is given, of inputs it does
// not use, of calibration parts from another fixture, of what finished.
#include "testregister.h"
#include "vinduhjelp.h"

#include "filer.h"
#include "tekst.h"

#include <sqlite3.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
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

    // A file opened over another measurement finds the previous core's
    // boxes: they are marked and the summary starts by saying so, until the
    // boxes are typed in, a standard core is chosen or "Kjernen stemmer" is
    // clicked. The first file, an added file and unknown dimensions do not.
    void NyFilMerkerKjernenSomDenForrige()
    {
        TTestMiljo m;
        TSyntetiskToroid b;
        b.N = 5;
        SkrivToroidfil(m.Fil(QStringLiteral("b.s2p")), b);
        auto v = MedToroid(m);  // the first file: nothing to mark
        const QString linje = QStringLiteral("Kjernen er den forrige: sjekk mål og N");
        const auto forsteLinje = [&] { return v->Sammendrag->toPlainText().section(QLatin1Char('\n'), 0, 0); };
        const auto merket = [&](bool ja) {
            QCOMPARE(v->ForrigeKjerne, ja);
            QCOMPARE(v->BekreftKjerneKnapp->isVisibleTo(v.get()), ja);
            for (QLineEdit* boks : {v->OdEdit, v->IdEdit, v->HEdit, v->NEdit}) {
                QCOMPARE(boks->styleSheet().contains(QStringLiteral("background")), ja);
            }
            QCOMPARE(forsteLinje() == linje, ja);
        };
        merket(false);
        const auto aapne = [&](const char* fil) {
            m.Dialoger->Aapnes.push_back({m.Fil(QString::fromLatin1(fil))});
            QTest::mouseClick(v->AapneKnapp, Qt::LeftButton);
            QCOMPARE(v->Kildetekst, QString::fromLatin1(fil));
        };
        const struct {
            const char* Hva;
            std::function<void()> Svar;
        } svar[] = {
            {"N skrevet", [&] { Skriv(v->NEdit, QStringLiteral("5")); }},
            {"OD skrevet", [&] { Skriv(v->OdEdit, QStringLiteral("12,7")); }},
            {"bekreftet", [&] { QTest::mouseClick(v->BekreftKjerneKnapp, Qt::LeftButton); }},
            {"standard kjerne valgt", [&] {
                 v->KjerneListe->setFocus();
                 QTest::keyClick(v->KjerneListe, Qt::Key_Down);
             }},
        };
        for (const auto& t : svar) {
            aapne("b.s2p");
            VentPaaAnalyse();
            merket(true);
            t.Svar();
            VentPaaAnalyse();
            QVERIFY2(!v->ForrigeKjerne, t.Hva);
            merket(false);
        }
        // A file added to the measurement is the same core: no mark.
        aapne("b.s2p");
        QTest::mouseClick(v->BekreftKjerneKnapp, Qt::LeftButton);
        m.Dialoger->Aapnes.push_back({m.Fil(QStringLiteral("fr43.s2p"))});
        QTest::mouseClick(v->LeggTilKnapp, Qt::LeftButton);
        merket(false);
        // A mark stays through an added file; unknown dimensions use no box.
        aapne("b.s2p");
        merket(true);
        v->UkjenteMaalBoks->setChecked(true);
        VentPaaAnalyse();
        QVERIFY(forsteLinje() != linje);
        v->UkjenteMaalBoks->setChecked(false);
        VentPaaAnalyse();
        QCOMPARE(forsteLinje(), linje);
        // A file that states its own core (an exported measurement's
        // comment lines) is no measurement of the previous core.
        QTest::mouseClick(v->BekreftKjerneKnapp, Qt::LeftButton);
        QFile b2(m.Fil(QStringLiteral("b.s2p")));
        QVERIFY(b2.open(QIODevice::ReadOnly));
        SkrivFil(m.Fil(QStringLiteral("egen.s2p")),
                 "! Kjernfin-od: 12.7\r\n! Kjernfin-id: 7.9\r\n! Kjernfin-h: 6.35\r\n! Kjernfin-n: 5\r\n" + b2.readAll());
        aapne("egen.s2p");
        merket(false);
        QCOMPARE(v->NEdit->text(), QStringLiteral("5"));
        aapne("b.s2p");
        merket(true);
        // Kept in the archive while marked: asked first; no keeps nothing
        // and the mark, yes confirms the core.
        const QString spoersmaal = linje + QStringLiteral(
            ".\r\n\r\nMålene og N er skrevet for målingen før denne. Stemmer de for denne kjernen også?");
        m.Dialoger->Bekreftelser.clear();
        m.Dialoger->Svar.push_back(false);
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m.Dialoger->Bekreftelser, std::vector<QString>{spoersmaal});
        QVERIFY(v->ArkivId == 0);
        merket(true);
        m.Dialoger->Svar.push_back(true);
        m.Dialoger->Tekster.push_back(QStringLiteral("b"));
        QTest::keyClick(v.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m.Dialoger->Bekreftelser, (std::vector<QString>{spoersmaal, spoersmaal}));
        QVERIFY(v->ArkivId > 0);
        merket(false);
        aapne("b.s2p");
        merket(true);
        // The boxes' mark as the user sees it.
        v->resize(1366, 768);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QTest::qWait(300);
        QVERIFY(v->grab().save(QStringLiteral(KJERNFIN_BYGGMAPPE "/vindu-forrige-kjerne.png")));
    }

    // Every key the window has (its actions and its shortcuts, whichever
    // part of the window made them) is in the guide's table of shortcuts, in
    // the window and in docs/brukerveiledning.md; the About box names SQLite
    // with its version and the archive's file.
    void VeiledningenHarHverSnarveiOgOmboksenArkivet()
    {
        TTestMiljo m;
        auto v = m.Start();
        QList<QKeySequence> taster;
        for (const QAction* a : v->findChildren<QAction*>()) {
            for (const QKeySequence& k : a->shortcuts()) taster << k;
        }
        for (const QShortcut* s : v->findChildren<QShortcut*>()) taster << s->key();
        QVERIFY(taster.size() >= 9);
        for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)}) {
            QVERIFY2(taster.contains(k), qPrintable(k.toString()));
        }
        const QString html = v->VeiledningHtml();
        QFile fil(QStringLiteral(KJERNFIN_KILDEMAPPE "/docs/brukerveiledning.md"));
        QVERIFY(fil.open(QIODevice::ReadOnly));
        const QString veiledning = QString::fromUtf8(fil.readAll());
        const qsizetype tabell = veiledning.indexOf(QStringLiteral("## Shortcuts"));
        QVERIFY(tabell > 0);
        const QString snarveier = veiledning.mid(tabell, veiledning.indexOf(QStringLiteral("\n## "), tabell + 1) - tabell);
        for (const QKeySequence& k : taster) {
            const QString tekst = k.toString(QKeySequence::NativeText);
            QVERIFY2(html.contains(QStringLiteral("<b>") + tekst + QStringLiteral("</b>")), qPrintable(tekst));
            QVERIFY2(snarveier.contains(QStringLiteral("| ") + k.toString(QKeySequence::PortableText) + QStringLiteral(" |")),
                     qPrintable(tekst));
        }
        for (const char* rad : {"<b>Ctrl+K</b></td><td>Fil → Lagre i arkivet …</td>",
                                "<b>Ctrl+Shift+K</b></td><td>Fil → Lagre tilbake i arkivet</td>",
                                "<b>F1</b></td><td>Hjelp → Veiledning</td>"}) {
            QVERIFY2(html.contains(QString::fromUtf8(rad)), rad);
        }
        // The guide tells of the archive's window: every button in it.
        QVERIFY(html.contains(QStringLiteral("<h2>Arkivet</h2>")));
        int knapper = 0;
        for (const QPushButton* k : v->ArkivSide->findChildren<QPushButton*>()) {
            if (k->text() == QStringLiteral("Avbryt")) continue;  // the progress bar's
            ++knapper;
            QVERIFY2(html.contains(QStringLiteral("<b>") + k->text() + QStringLiteral("</b>")), qPrintable(k->text()));
        }
        QVERIFY(knapper >= 6);
        const QString om = v->OmHtml();
        QVERIFY2(om.contains(QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion())), qPrintable(om));
        QVERIFY2(om.contains(QStringLiteral("<b>Kjernearkivet:</b> ") +
                             QDir::toNativeSeparators(QString::fromStdString(StiTekst(v->ArkivSti()))).toHtmlEscaped()),
                 qPrintable(om));
    }

    // Within each menu (and the menu bar) every Alt letter leads to one item:
    // two items with the same letter make Alt+letter stop at the first.
    void MenyenesAltBokstaverErEntydige()
    {
        TTestMiljo m;
        auto v = m.Start();
        const auto bokstav = [](const QString& tekst) {
            for (qsizetype i = 0; i + 1 < tekst.size(); ++i) {
                if (tekst[i] != QLatin1Char('&')) continue;
                if (tekst[i + 1] != QLatin1Char('&')) return tekst[i + 1].toLower();
                ++i;
            }
            return QChar();
        };
        const auto sjekk = [&](const QString& hvor, const QList<QAction*>& handlinger) {
            QMap<QChar, QString> brukt;
            for (const QAction* a : handlinger) {
                const QChar b = bokstav(a->text());
                if (a->isSeparator() || b.isNull()) continue;
                QVERIFY2(!brukt.contains(b), qPrintable(hvor + QStringLiteral(": «") + brukt.value(b) +
                                                        QStringLiteral("» og «") + a->text() +
                                                        QStringLiteral("»")));
                brukt.insert(b, a->text());
            }
        };
        sjekk(QStringLiteral("menylinjen"), v->menuBar()->actions());
        int menyer = 0;
        for (const QAction* a : v->menuBar()->actions()) {
            if (!a->menu()) continue;
            ++menyer;
            sjekk(a->text(), a->menu()->actions());
            if (QTest::currentTestFailed()) return;
        }
        QVERIFY(menyer >= 3);
    }

    // A lead inductance or stray capacitance the analysis will not use is
    // said first in the summary, as the command line refuses it; mended,
    // the line goes.
    void UbruktLsOgCpSiesISammendraget()
    {
        TTestMiljo m;
        auto v = MedToroid(m);
        const QString foer = v->Sammendrag->toPlainText();
        const QString cp = v->CpMaksEdit->text();
        const struct {
            QLineEdit* Boks;
            QString Verdi;
            QString Linje;
        } tilfeller[] = {
            {v->LsEdit, QStringLiteral("5000"), QStringLiteral("Tilledning Ls: over 1000 nH – brukes ikke.")},
            {v->LsEdit, QStringLiteral("-3"), QStringLiteral("Tilledning Ls: negativ – brukes ikke.")},
            {v->LsEdit, QStringLiteral("abc"), QStringLiteral("Tilledning Ls: ugyldig tall – brukes ikke.")},
            {v->CpMaksEdit, QStringLiteral("abc"),
             QStringLiteral("Største strøkapasitans: ugyldig tall – bruker 0 pF.")},
            {v->CpMaksEdit, QStringLiteral("5000"),
             QStringLiteral("Største strøkapasitans: over 1000 pF – bruker 0 pF.")},
        };
        for (const auto& t : tilfeller) {
            Skriv(t.Boks, t.Verdi);
            VentPaaAnalyse();
            const QStringList linjer = v->Sammendrag->toPlainText().split(QStringLiteral("\n"));
            QCOMPARE(linjer.first(), t.Linje);
            QVERIFY2(!linjer[1].contains(QStringLiteral("brukes ikke")), qPrintable(linjer[1]));
            QVERIFY(t.Boks->property("ugyldig").toBool());
            Skriv(v->LsEdit, QString());
            Skriv(v->CpMaksEdit, cp);
            VentPaaAnalyse();
            QCOMPARE(v->Sammendrag->toPlainText(), foer);
        }
        // Both at once: both said.
        Skriv(v->LsEdit, QStringLiteral("-3"));
        Skriv(v->CpMaksEdit, QStringLiteral("abc"));
        VentPaaAnalyse();
        QVERIFY(v->Sammendrag->toPlainText().startsWith(
            QStringLiteral("Største strøkapasitans: ugyldig tall – bruker 0 pF.\nTilledning Ls: negativ – brukes ikke.\n")));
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
        // Standards of another scan plan are discarded, and that is said.
        Skriv(v->StoppEdit, QStringLiteral("10"));
        Kalibrer(emu, "last", v->LastKnapp);
        QVERIFY2(v->statusBar()->currentMessage().startsWith(QStringLiteral(
                     "Kalibrering: last målt. Kalibrert: last (")),
                 qPrintable(v->statusBar()->currentMessage()));
        QVERIFY(v->statusBar()->currentMessage().endsWith(QStringLiteral(
            " De tidligere standardene gjaldt andre scan-innstillinger eller en annen analysator og er forkastet.")));
        Skriv(v->StoppEdit, QStringLiteral("20"));
        Kalibrer(emu, "isolasjon", v->IsoKnapp);
        Kalibrer(emu, "kort", v->KortKnapp);
        QCOMPARE(v->statusBar()->currentMessage(),
                 QStringLiteral("Kalibrering: kort målt. Kalibrert: isolasjon, kort (%1 punkter).").arg(n));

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
