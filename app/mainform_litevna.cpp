// The analyser page (a LiteVNA or a NanoVNA-H/H4): ports, connecting, the
// scan description, the state of the buttons, a run over the whole scan
// plan, and measuring the toroid.
#include "mainform.h"

#include "planlegging.h"

#include "maalsveip.h"
#include "opptatt.h"
#include "seriellport_system.h"
#include "skanneplan.h"
#include "tekst.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

void TMainForm::OppdaterVnaPanel()
{
    const bool tilkoblet = Vna->Tilkoblet();
    for (QPushButton* b : {ThruKnapp, IsoKnapp, AapenKnapp, KortKnapp, LastKnapp, MaalKnapp}) {
        b->setEnabled(tilkoblet && !Maaler);
    }
    // A second winding follows a measurement of the first.
    MaalAndreKnapp->setEnabled(tilkoblet && !Maaler && !Punkter.empty());
    KobleKnapp->setEnabled(!Maaler);
    KobleKnapp->setText(tilkoblet ? QStringLiteral("Koble fra") : QStringLiteral("Koble til"));
    OppdaterKnapp->setEnabled(!tilkoblet);
    PortListe->setEnabled(!tilkoblet);
    TDoubleArr frekvenser;
    TSegmenter segmenter;
    LesScanPlan(frekvenser, segmenter);
    KalibreringEtikett->setText(Q(KalibreringTekstFor(*Kalibrering, frekvenser, Vna.get())));
}

int TMainForm::FyllPorter()
{
    std::vector<std::string> porter;
    ListSystemPorter(porter);
    const int antall = static_cast<int>(porter.size());
    // The first listing selects the port of the settings file; one that is
    // not listed (a typed path) is shown as an entry of its own.
    int lagret = -1;
    if (!PorterFylt_) {
        PorterFylt_ = true;
        lagret = LagretPortIListen(porter, LagretPort_);
    }
    PortListe->clear();
    for (const std::string& p : porter) PortListe->addItem(Q(p));
    if (!porter.empty()) PortListe->setCurrentIndex(0);
    if (lagret >= 0) PortListe->setCurrentIndex(lagret);
    return antall;
}

void TMainForm::OppdaterPorter()
{
    const int antall = FyllPorter();
    VisStatus(Q(PorterFunnetTekst(static_cast<std::size_t>(antall))));
}

void TMainForm::KobleKlikk()
{
    if (Vna->Tilkoblet()) {
        const std::string art = Vna->Art();
        Vna->KobleFra();
        TilkoblingEtikett->setText(QStringLiteral("Ikke tilkoblet."));
        VisStatus(QStringLiteral("Koblet fra ") + Q(art) + QStringLiteral("."));
    } else {
        std::string melding;
        bool ok = false;
        {
            TOpptatt mus;
            ok = Vna->KobleTil(U(PortListe->currentText()), melding);
        }
        TilkoblingEtikett->setText(ok ? Q(melding) : QStringLiteral("Ikke tilkoblet."));
        if (!ok) Dialog().Melding(this, TBoksType::Feil, Q(melding));
        VisStatus(Q(melding));
    }
    // While connected the port is looked at once a second: an analyser
    // unplugged while idle shows as gone at once, not at the next sweep.
    if (!PortVakt) {
        PortVakt = new QTimer(this);
        PortVakt->setInterval(PortVaktMs);
        connect(PortVakt, &QTimer::timeout, this, [this] { SjekkPorten(); });
    }
    if (Vna->Tilkoblet()) {
        PortVakt->start();
    } else {
        PortVakt->stop();
    }
    OppdaterVnaPanel();
    // The scan description names the sweeps on the connected analyser.
    ScanEndret();
}

bool TMainForm::LesScanPlan(TDoubleArr& frekvenser, TSegmenter& segmenter) const
{
    return ::LesScanPlan(U(StartEdit->text()), U(StoppEdit->text()), U(PrDekadeEdit->text()),
                         frekvenser, segmenter);
}

void TMainForm::ScanEndret()
{
    if (Laster) return;
    TDoubleArr frekvenser;
    TSegmenter segmenter;
    LesScanPlan(frekvenser, segmenter);
    ScanEtikett->setText(Q(ScanBeskrivelseFor(frekvenser, segmenter, Vna.get())));
    KalibreringEtikett->setText(Q(KalibreringTekstFor(*Kalibrering, frekvenser, Vna.get())));
    OppdaterPlan();
}

void TMainForm::OppdaterPlan()
{
    TDoubleArr frekvenser;
    TSegmenter segmenter;
    TAnalyseOppsett o;
    const bool brukbare = LesInndata(o) && !o.UkjenteMaal;
    if (!brukbare || !LesScanPlan(frekvenser, segmenter) || frekvenser.empty()) {
        PlanNokkel_.clear();
        PlanEtikett->clear();
        return;
    }
    TKjerneMaal maal = o.KjerneMaal;
    maal.N = 1;
    const std::string nokkel = FormaterTall(maal.OD, 3) + ";" + FormaterTall(maal.ID, 3) + ";" +
                               FormaterTall(maal.H, 3) + ";" + std::to_string(o.Maate) + ";" +
                               FormaterTall(frekvenser.front(), 0) + ";" +
                               FormaterTall(frekvenser.back(), 0);
    if (nokkel == PlanNokkel_) return;
    PlanNokkel_ = nokkel;
    PlanEtikett->setText(
        Q(PlanTekst(Planlegg(maal, o.Maate, frekvenser.front(), frekvenser.back(), Materialer))));
}

bool TMainForm::MaalSveip(TDoubleArr& frekvenser, TKomplArr& s11, TKomplArr& s21)
{
    frekvenser.clear();
    s11.clear();
    s21.clear();
    TSegmenter segmenter;
    if (!LesScanPlan(frekvenser, segmenter)) {
        Dialog().Melding(this, TBoksType::Feil, QStringLiteral("Ugyldige scan-innstillinger."));
        return false;
    }
    const int snitt = SnittFraTekst(U(SnittEdit->text()));

    const TSteg steg(*this);
    Maaler = true;
    AvbrytOnsket_ = false;
    OppdaterVnaPanel();
    Fremdrift->setRange(0, static_cast<int>(frekvenser.size()));
    Fremdrift->setValue(0);
    Fremdrift->show();
    AvbrytKnapp->setEnabled(true);
    AvbrytKnapp->show();

    bool ok = false;
    bool avbrutt = false;
    std::string melding;
    {
        TOpptatt mus;
        TSveipVarsling varsling;
        varsling.Status = [this](const std::string& t) { VisStatus(Q(t)); };
        varsling.Fremdrift = [this](std::size_t ferdig, std::size_t) {
            Fremdrift->setValue(static_cast<int>(ferdig));
        };
        varsling.Avbryt = [this] {
            // A click on "Avbryt" during the segment is waiting to be handled.
            QCoreApplication::processEvents();
            return AvbrytOnsket_;
        };
        ok = MaalSegmenter(*Vna, segmenter, snitt, varsling, s11, s21, melding, &avbrutt);
    }
    Fremdrift->hide();
    AvbrytKnapp->hide();
    Maaler = false;
    OppdaterVnaPanel();
    if (!ok) {
        s11.clear();
        s21.clear();
        // A failed run closes the link: the page says so and why, and the
        // status line no longer shows the last segment's progress.
        if (!Vna->Tilkoblet()) {
            VisForbindelsenLukket(Q(melding));
        } else {
            VisStatus(Q(melding));
        }
        if (!avbrutt) Dialog().Melding(this, TBoksType::Feil, Q(melding));
    }
    return ok;
}

void TMainForm::VisForbindelsenLukket(const QString& melding)
{
    TilkoblingEtikett->setText(QStringLiteral("Ikke tilkoblet – ") + melding);
    VisStatus(melding + QStringLiteral(" Forbindelsen er lukket; koble til på nytt."));
}

void TMainForm::SjekkPorten()
{
    // A sweep notices a lost port itself, and tells it.
    if (Maaler || !Vna->Tilkoblet()) return;
    std::string melding;
    if (!Vna->PortenErBorte(melding)) return;
    PortVakt->stop();
    VisForbindelsenLukket(Q(melding));
    OppdaterVnaPanel();
    ScanEndret();
}

void TMainForm::MaalToroid()
{
    TDoubleArr plan;
    TSegmenter segmenter;
    LesScanPlan(plan, segmenter);
    const TMaalemaate maate = MaateFraIndeks(MaateListe->currentIndex());
    if (const std::string mangler =
            KalibreringMangler(*Kalibrering, plan, BrukerS21(maate), maate == mmS21Shunt);
        !mangler.empty()) {
        Dialog().Melding(this, TBoksType::Advarsel, Q(mangler));
        return;
    }
    if (const std::string annen = AnnenAnalysatorTekst(Kalibrering->Analysator, Vna->Art());
        !annen.empty()) {
        Dialog().Melding(this, TBoksType::Advarsel, Q(annen));
        return;
    }
    TDoubleArr frekvenser;
    TKomplArr s11, s21raa;
    if (!MaalSveip(frekvenser, s11, s21raa)) return;
    const TPunkter punkter = KorrigertMaaling(*Kalibrering, frekvenser, s11, s21raa);
    SettMaaling(punkter, Q(AnalysatorKilde(Vna->Art(), TidFra(Naa()))));
    UlagretMaaling = true;
    LiveAnalysator = Vna->Art();
    LiveFastvare = Vna->Fastvare();
    LiveKalibrering = KalibreringFil.isEmpty() ? std::string() : U(QDir::toNativeSeparators(KalibreringFil));
}
