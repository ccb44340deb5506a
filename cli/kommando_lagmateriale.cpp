// kjernfin-cli lagmateriale: turns a measurement of a core of known
// material, dimensions and turns into a material file of the user's own.
#include "brukermaterialer.h"
#include "egetmateriale.h"
#include "felles_analyse.h"
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "filsett.h"
#include "felles_program.h"
#include "felles_utskrift.h"
#include "felles_valg.h"
#include "kjoring.h"
#include "kommando.h"
#include "tekstfil.h"

#include <cmath>

namespace {

const char* const Bruk =
    "kjernfin-cli lagmateriale --navn NAVN (--kjerne NAVN | --od MM --id MM --h MM) --n N [--type TEKST] "
    "[--merknad TEKST] [--maate s21|s11|s11last|s21shunt] [--z0 OHM] [--zmin OHM] [--zmax OHM] "
    "[--cpmaks PF] [--fmaks-mhz MHZ|auto] [--ls-nh NH] [--cp-pf PF | --som MATERIALE] [--klassisk] "
    "[--materialer MAPPE] [--brukermaterialer MAPPE] [--ut MAPPE] [--erstatt] FIL...";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli lagmateriale: " << tekst << "\nBruk: " << Bruk << "\n";
    return 2;
}

int KjorLagmateriale(const std::vector<std::string>& argumenter, std::ostream& ut,
                     std::ostream& feil)
{
    TKommandolinje k;
    for (const char* v : {"--navn", "--kjerne", "--od", "--id", "--h", "--n", "--merknad", "--maate", "--z0",
                          "--zmin", "--zmax", "--ls-nh", "--cp-pf", "--materialer",
                          "--brukermaterialer", "--ut", "--som"}) {
        k.Verdier[v] = "";
    }
    k.Verdier["--type"] = "egen måling";
    k.Verdier["--cpmaks"] = "20";
    k.Verdier["--fmaks-mhz"] = "auto";
    k.Flagg = {{"--robust", false}, {"--klassisk", false}, {"--erstatt", false}};
    std::string bruksfeil;
    if (!k.Les(argumenter, bruksfeil)) return Bruksfeil(feil, bruksfeil);
    if (k.Filer.empty()) return Bruksfeil(feil, "ingen filer.");
    if (k.ErGitt("--kjerne")) {
        const int status = BrukKjerne(k.Verdier["--kjerne"], k.ErGitt("--od") ? nullptr : &k.Verdier["--od"],
                                      k.ErGitt("--id") ? nullptr : &k.Verdier["--id"],
                                      k.ErGitt("--h") ? nullptr : &k.Verdier["--h"], "lagmateriale",
                                      Bruk, feil);
        if (status != 0) return status;
    }
    // A material is made only from a core of known dimensions and turns:
    // here a core not given is a usage error, not unknown dimensions.
    TAnalyseValg valg;
    valg.OD = k.Verdier["--od"];
    valg.ID = k.Verdier["--id"];
    valg.H = k.Verdier["--h"];
    valg.N = k.Verdier["--n"];
    if (UtenBlanke(k.Verdier["--navn"]).empty() ||
        KjerneIkkeOppgitt(InndataFraValg(valg, mmS21Serie, "50"))) {
        return Bruksfeil(feil, "--navn, --n og kjernens m\xC3\xA5l (--kjerne NAVN eller --od, --id og "
                               "--h) m\xC3\xA5 oppgis: et eget materiale lages bare av en kjerne "
                               "med kjente m\xC3\xA5l og vindinger.");
    }
    std::optional<double> cpPF;
    if (k.ErGitt("--cp-pf")) {
        double v = 0.0;
        if (!LesTall(k.Verdier["--cp-pf"], v) || !(v >= 0.0)) {
            return Bruksfeil(feil, "--cp-pf m\xC3\xA5 v\xC3\xA6re et tall (0 eller mer).");
        }
        cpPF = v;
    }
    if (cpPF && k.ErGitt("--som")) {
        return Bruksfeil(feil, "--cp-pf og --som kan ikke brukes sammen.");
    }
    std::optional<TMaalemaate> valgtMaate;
    if (!LesValgfriMaate(k, valgtMaate)) {
        return Bruksfeil(feil, MaateFeiltekst());
    }

    // Every file must be read: a material is not made from part of a measurement.
    const TLesteFiler lest = LesFiler(k.Filer);
    SkrivFilmeldinger(lest, feil);
    if (!lest.Feil.empty()) return 1;
    const TMaalemaate maate = MaateForFiler(valgtMaate, lest.ManglerS21, feil);

    if (k.ErGitt("--zmin")) valg.ZMin = k.Verdier["--zmin"];
    if (k.ErGitt("--zmax")) valg.ZMax = k.Verdier["--zmax"];
    valg.CpMaks = k.Verdier["--cpmaks"];
    valg.FMaksMHz = k.Verdier["--fmaks-mhz"];
    // The robust fit is the default; --robust is still understood.
    valg.Robust = !k.Flagg["--klassisk"];
    valg.LsNH = k.Verdier["--ls-nh"];
    valg.Materialer = k.Verdier["--materialer"];
    valg.Brukermaterialer = k.Verdier["--brukermaterialer"];
    const std::string z0 = k.ErGitt("--z0") ? k.Verdier["--z0"] : FormaterTall(lest.Z0, 0);
    if (AvvisInndata(VurderValg(valg, maate, z0, &lest.Punkter), "lagmateriale",
                     feil)) {
        return 2;
    }
    TAnalyseOppsett oppsett;
    FyllOppsett(valg, maate, z0, oppsett);

    const TLestBibliotek bibliotek = LesBibliotek(valg.Materialer, valg.Brukermaterialer);
    MeldUleseligeMaterialer(bibliotek, feil);

    // The analysis screens the points and fits the library; the stray
    // capacitance of the fit of the material the core is made of (--som,
    // else the best match) is the winding's, unless it is given.
    TAnalyseKjoring kjoring;
    KjorAnalyse(lest.Punkter, oppsett, bibliotek.Materialer, kjoring);
    const TResultat* kilde = nullptr;
    if (k.ErGitt("--som")) {
        const std::string& som = k.Verdier["--som"];
        const TMaterial* m = FinnMaterialNavn(bibliotek.Materialer, som);
        if (m == nullptr) {
            feil << "Biblioteket har ikke materialet \xC2\xAB" << som << "\xC2\xBB.\n";
            return 1;
        }
        for (const TResultat& r : kjoring.Resultater) {
            if (r.Material == m) kilde = &r;
        }
        if (kilde == nullptr || std::isnan(kilde->Feil)) {
            feil << "\xC2\xAB" << m->Navn
                 << "\xC2\xBB kunne ikke tilpasses m\xC3\xA5lingen; oppgi Cp med --cp-pf.\n";
            return 1;
        }
    } else if (!kjoring.Resultater.empty() && !std::isnan(kjoring.Resultater[0].Feil)) {
        kilde = &kjoring.Resultater[0];
    }
    TEgetMaterialValg eget;
    eget.Navn = k.Verdier["--navn"];
    eget.Type = k.Verdier["--type"];
    eget.Merknad = k.Verdier["--merknad"];
    eget.Kildefil = lest.Kildetekst;
    eget.Tidspunkt = TidspunktTekst(LokalTid());
    std::string cpKilde = "oppgitt";
    if (cpPF) {
        eget.CpPF = *cpPF;
    } else if (kilde != nullptr) {
        eget.CpPF = kilde->CpPF;
        cpKilde = (k.ErGitt("--som") ? "fra tilpasningen av " : "fra beste treff, ") +
                  kilde->Material->Navn;
    } else {
        eget.CpPF = 0.0;
        cpKilde = "ingen materialer tilpasset";
    }

    TMaterial material;
    std::string melding;
    if (!LagEgetMateriale(kjoring.ZPunkter, oppsett, eget, material, melding)) {
        feil << melding << "\n";
        return 1;
    }
    const std::filesystem::path mappe =
        k.ErGitt("--ut") ? std::filesystem::path(k.Verdier["--ut"])
                         : (bibliotek.Brukermappe.empty() ? StandardBrukermappe()
                                                          : bibliotek.Brukermappe);
    std::filesystem::path fil;
    if (!LagreBrukermateriale(material, mappe, bibliotek.Materialer, k.Flagg["--erstatt"], fil,
                              melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Lagret \xC2\xAB" << material.Navn << "\xC2\xBB i " << StiTekst(fil) << ": "
       << material.Frekvenser.size() << " punkter, " << FormaterFrekvens(material.Frekvenser.front())
       << " \xE2\x80\x93 " << FormaterFrekvens(material.Frekvenser.back()) << ", Cp "
       << FormaterTall(eget.CpPF, 2) << " pF tatt ut (" << cpKilde << ").\n";
    return 0;
}

const RegistrerKommando Registrering(
    "lagmateriale", Bruk,
    "Lager en materialfil av en m\xC3\xA5ling av en kjerne med kjent materiale, m\xC3\xA5l og "
    "vindinger (\xC2\xB5' og \xC2\xB5'' med Cp og Ls tatt ut), i brukerens materialmappe "
    "eller --ut. --kjerne NAVN gir OD, ID og h til en standardkjerne, som i analyser.",
    KjorLagmateriale);

}  // namespace
