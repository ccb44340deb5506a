// kjernfin-cli maal: measures the toroid with the analyser, corrects the raw
// values with a calibration file and saves the measurement as S2P.
#include "analysatorvalg.h"
#include "arkivanalyse.h"
#include "felles_analyse.h"
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "felles_litevna.h"
#include "felles_program.h"
#include "felles_utskrift.h"
#include "filer.h"
#include "impedans.h"
#include "kommando.h"
#include "maalsveip.h"
#include "seriellport_system.h"
#include "touchstone.h"
#include "touchstoneopplysninger.h"

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const Bruk =
    "kjernfin-cli maal --port P --kal FIL -o UT.s2p [--maate s21|s11|s11last|s21shunt] [--snitt N] "
    "[--start-khz K] [--stopp-mhz M] [--pr-dekade P] [--kjerne NAVN] [--od MM] [--id MM] [--h MM] [--n N] "
    "[--ukjente-maal] [--z0 OHM] [--zmin OHM] [--zmax OHM] [--cpmaks PF] [--fmaks-mhz MHZ|auto] "
    "[--klassisk] [--farge FARGE] [--type ukjent|ferritt|jernpulver] [--ls-nh NH] [--materialer MAPPE] "
    "[--brukermaterialer MAPPE] [--json] "
    "[--n2 N2 --fil2 FIL2]";

// Options handed on to the analysis as they were typed.
const std::vector<std::string> AnalyseValg = {"--od",     "--id",         "--h",
                                              "--n",      "--z0",         "--zmin",
                                              "--zmax",   "--cpmaks",     "--fmaks-mhz",
                                              "--ls-nh",  "--materialer", "--brukermaterialer",
                                              "--farge",  "--type"};
const std::vector<std::string> AnalyseFlagg = {"--ukjente-maal", "--robust", "--klassisk",
                                               "--json"};

// The analysis options as "analyser" reads them.
TAnalyseValg Analysevalg(std::map<std::string, std::string>& valg,
                         std::map<std::string, bool>& flagg)
{
    TAnalyseValg a;
    a.OD = valg["--od"];
    a.ID = valg["--id"];
    a.H = valg["--h"];
    a.N = valg["--n"];
    a.UkjenteMaal = flagg["--ukjente-maal"];
    // The robust fit is the default; --robust is still understood.
    a.Robust = !flagg["--klassisk"];
    a.LsNH = valg["--ls-nh"];
    a.Farge = valg["--farge"];
    a.Type = valg["--type"];
    if (!valg["--z0"].empty()) a.Z0 = valg["--z0"];
    if (!valg["--zmin"].empty()) a.ZMin = valg["--zmin"];
    if (!valg["--zmax"].empty()) a.ZMax = valg["--zmax"];
    if (!valg["--cpmaks"].empty()) a.CpMaks = valg["--cpmaks"];
    if (!valg["--fmaks-mhz"].empty()) a.FMaksMHz = valg["--fmaks-mhz"];
    a.Materialer = valg["--materialer"];
    a.Brukermaterialer = valg["--brukermaterialer"];
    a.Json = flagg["--json"];
    return a;
}

int Maal(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    std::map<std::string, std::string> valg{{"--port", ""}, {"--kal", ""}, {"-o", ""},
                                            {"--maate", "s21"}};
    // The core is not assumed: without it the analysis has unknown dimensions.
    for (const auto& navn : AnalyseValg) valg.emplace(navn, "");
    LeggTilScanValg(valg);
    std::map<std::string, bool> flagg;
    for (const auto& navn : AnalyseFlagg) flagg.emplace(navn, false);
    valg["--kjerne"] = "";
    valg["--n2"] = "";
    valg["--fil2"] = "";
    std::set<std::string> gitt;
    if (!LesValgpar(argumenter, valg, flagg, "maal", Bruk, feil, &gitt)) return 2;
    if (std::string bruksfeil; !SjekkAndreVikling(gitt, valg["--n2"], bruksfeil)) {
        feil << "kjernfin-cli maal: " << bruksfeil << "\nBruk: " << Bruk << "\n";
        return 2;
    }
    if (valg["--port"].empty() || valg["--kal"].empty() || valg["-o"].empty()) {
        feil << "Bruk: " << Bruk << "\n";
        return 2;
    }
    TMaalemaate maate = mmS21Serie;
    if (!LesMaalemaate(valg["--maate"], maate)) {
        feil << "kjernfin-cli maal: ukjent m\xC3\xA5lem\xC3\xA5te \xC2\xAB" << valg["--maate"]
             << "\xC2\xBB (" << MaalemaateNavnListe() << ").\n";
        return 2;
    }
    if (gitt.count("--kjerne")) {
        const int status =
            BrukKjerne(valg["--kjerne"], gitt.count("--od") ? nullptr : &valg["--od"],
                       gitt.count("--id") ? nullptr : &valg["--id"],
                       gitt.count("--h") ? nullptr : &valg["--h"], "maal", Bruk, feil);
        if (status != 0) return status;
    }

    std::string melding;
    for (const auto& navn : AnalyseValg) {
        if (valg[navn].empty() || GyldigAnalyseVerdi(navn, valg[navn], melding)) continue;
        feil << "kjernfin-cli maal: " << melding << "\nBruk: " << Bruk << "\n";
        return 2;
    }
    if (!KjernetypeMedFarge(valg["--type"], valg["--farge"], melding)) {
        feil << "kjernfin-cli maal: " << melding << "\nBruk: " << Bruk << "\n";
        return 2;
    }
    // A core no toroid can be is refused before anything is measured.
    const TAnalyseValg analysevalg = Analysevalg(valg, flagg);
    if (AvvisInndata(VurderValg(analysevalg, maate, analysevalg.Z0.value_or("50")),
                     "maal", feil)) {
        return 2;
    }
    TDoubleArr plan_frekvenser;
    TSegmenter segmenter;
    if (!LesScanPlan(valg["--start-khz"], valg["--stopp-mhz"], valg["--pr-dekade"],
                     plan_frekvenser, segmenter)) {
        feil << "Ugyldige scan-innstillinger.\n" << UgyldigScanTekst() << "\nBruk: " << Bruk << "\n";
        return 2;
    }
    if (!SjekkMaterialmappe(valg["--materialer"], feil)) return 1;
    // The second winding is read before anything is measured.
    TAndreVikling andre;
    const bool medAndre = gitt.count("--fil2") > 0;
    if (medAndre) {
        const std::optional<std::string> z0 =
            valg["--z0"].empty() ? std::nullopt : std::optional<std::string>(valg["--z0"]);
        if (!LesAndreVikling(StiFraTekst(valg["--fil2"]), valg["--n2"], maate, z0, andre, feil)) {
            return 1;
        }
    }

    TKalibrering kal;
    if (!kal.LesFil(StiFraTekst(valg["--kal"]), melding)) {
        feil << valg["--kal"] << ": " << melding << "\n";
        return 1;
    }

    // The calibration must fit the scan and hold the method's standards.
    if (const std::string mangler = KalibreringMangler(kal, plan_frekvenser, BrukerS21(maate), maate == mmS21Shunt);
        !mangler.empty()) {
        feil << mangler << "\n";
        return 1;
    }

    // The measurement must not be lost for want of a place to save it.
    const std::filesystem::path utfil = StiFraTekst(valg["-o"]);
    if (!KanSkrives(utfil, melding)) {
        feil << "Kan ikke lagre i " << StiTekst(utfil) << ": " << melding << "\n";
        return 1;
    }

    const auto vna = LagAnalysatorKobling(LagSystemSeriellPort);
    TDoubleArr frekvenser;
    TKomplArr s11, s21;
    std::string art;
    // With --json only the analysis goes to standard output.
    std::ostringstream logg;
    std::ostream& fremdrift = flagg["--json"] ? static_cast<std::ostream&>(logg) : ut;
    if (!MaalFraValg(valg, *vna, kal.Analysator, frekvenser, s11, s21, art, fremdrift, feil)) {
        return 1;
    }

    const TPunkter punkter = KorrigertMaaling(kal, frekvenser, s11, s21);
    const std::string kilde = AnalysatorKilde(art, LokalTid());
    std::vector<std::string> kommentarer =
        MaalingKommentarer(kilde, valg["--od"], valg["--id"], valg["--h"], valg["--n"],
                           MaalemaateTekster[maate], kal, punkter);
    // The file says how it was measured, as the window's and the archive's
    // do, so that it is analysed so when it is opened again.
    {
        TArkivpost post;
        post.Inndata = InndataFraValg(analysevalg, maate, analysevalg.Z0.value_or("50"));
        post.Kjerne = StandardKjerneNavn(LesKjernelisten().Kjerner, post.Inndata);
        post.Punkter = punkter;
        for (std::string& l : OpplysningsKommentarer(EksportOpplysninger(post))) kommentarer.push_back(std::move(l));
    }
    if (!SkrivTouchstone(utfil, punkter, kommentarer, 50.0, melding)) {
        feil << melding << "\n";
        return 1;
    }
    std::error_code fs_feil;
    fremdrift << "Lagret " << StiTekst(std::filesystem::absolute(utfil, fs_feil)) << "\n";
    // The measurement is analysed as the window analyses a new measurement
    // from the analyser: the points as corrected, under its source text.
    SkrivAnalyse(punkter, kilde, maate, analysevalg.Z0.value_or("50"), analysevalg, ut, feil,
                 medAndre ? &andre : nullptr);
    return 0;
}

const RegistrerKommando registrert(
    "maal", Bruk,
    "M\xC3\xA5ler toroiden med analysatoren (LiteVNA, NanoVNA-H eller NanoVNA-H4) over hele scan-planen, korrigerer med kalibreringsfilen, "
    "lagrer m\xC3\xA5lingen som S2P og viser analysen. --kjerne NAVN gir OD, ID og h til en "
    "standardkjerne, som i analyser.",
    Maal);

}  // namespace
