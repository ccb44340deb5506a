// kjernfin-cli tilledning: the series inductance of the fixture's leads,
// from the same core wound with two numbers of turns or from a sweep with
// the leads shorted and no core. The value goes to the analysis as --ls-nh.
#include "felles_analyse.h"
#include "filsett.h"
#include "felles_utskrift.h"
#include "felles_valg.h"
#include "kommando.h"
#include "tilledning.h"

#include <nlohmann/json.hpp>

namespace {

const char* const Bruk =
    "kjernfin-cli tilledning [--maate s21|s11|s11last|s21shunt] [--z0 OHM] [--zmin OHM] [--zmax OHM] "
    "[--fmaks-mhz MHZ|auto] [--json] (--n1 N1 --n2 N2 FIL1 FIL2 | --kortsluttet FIL)";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli tilledning: " << tekst << "\nBruk: " << Bruk << "\n";
    return 2;
}

// A whole number of turns from 1 to 999.
bool LesVindinger(const std::string& tekst, int& n)
{
    double v = 0.0;
    if (!LesTall(tekst, v) || v < 1.0 || v > 999.0 || v != static_cast<int>(v)) return false;
    n = static_cast<int>(v);
    return true;
}

int KjorTilledning(const std::vector<std::string>& argumenter, std::ostream& ut,
                   std::ostream& feil)
{
    TKommandolinje k;
    k.Verdier = {{"--maate", ""}, {"--z0", ""},         {"--zmin", ""}, {"--zmax", ""},
                 {"--n1", ""},    {"--fmaks-mhz", "auto"}, {"--n2", ""}};
    k.Flagg = {{"--kortsluttet", false}, {"--json", false}};
    std::string bruksfeil;
    if (!k.Les(argumenter, bruksfeil)) return Bruksfeil(feil, bruksfeil);

    const bool kortsluttet = k.Flagg["--kortsluttet"];
    int n1 = 0, n2 = 0;
    if (kortsluttet) {
        if (k.Filer.size() != 1) return Bruksfeil(feil, "--kortsluttet tar én fil.");
        if (k.ErGitt("--n1") || k.ErGitt("--n2")) {
            return Bruksfeil(feil, "--n1 og --n2 hører til målingen med to viklinger.");
        }
    } else {
        if (k.Filer.size() != 2) return Bruksfeil(feil, "to filer, én for hver vikling.");
        if (!LesVindinger(k.Verdier["--n1"], n1) || !LesVindinger(k.Verdier["--n2"], n2)) {
            return Bruksfeil(feil, "--n1 og --n2 må være hele tall fra 1 til 999.");
        }
        if (n1 == n2) return Bruksfeil(feil, "--n1 og --n2 må være ulike.");
    }
    std::optional<TMaalemaate> valgtMaate;
    if (!LesValgfriMaate(k, valgtMaate)) {
        return Bruksfeil(feil, MaateFeiltekst());
    }

    // Each file is a measurement of its own.
    std::vector<TLesteFiler> lest;
    for (const auto& fil : k.Filer) {
        lest.push_back(LesFiler({fil}));
        SkrivFilmeldinger(lest.back(), feil);
        if (!lest.back().Feil.empty()) return 1;
    }
    const TMaalemaate maate =
        MaateForFiler(valgtMaate, lest.front().ManglerS21 || lest.back().ManglerS21, feil);
    TAnalyseValg valg;
    valg.UkjenteMaal = true;  // the core's dimensions play no part
    if (k.ErGitt("--zmin")) valg.ZMin = k.Verdier["--zmin"];
    if (k.ErGitt("--zmax")) valg.ZMax = k.Verdier["--zmax"];
    valg.FMaksMHz = k.Verdier["--fmaks-mhz"];
    const std::string z0 =
        k.ErGitt("--z0") ? k.Verdier["--z0"] : FormaterTall(lest.front().Z0, 0);
    TAnalyseOppsett oppsett;
    FyllOppsett(valg, maate, z0, oppsett);

    const TLsMaaling r =
        kortsluttet ? LsFraKortslutning(lest.front().Punkter, oppsett)
                    : LsFraToViklinger(lest[0].Punkter, n1, lest[1].Punkter, n2, oppsett);
    if (k.Flagg["--json"]) {
        const nlohmann::ordered_json svar = {
            {"metode", kortsluttet ? "kortsluttet" : "to viklinger"},
            {"ok", r.Ok},
            {"LsNH", JsonTall(r.LsNH)},
            {"punkter", r.AntPunkter},
            {"fFra", JsonTall(r.FFra)},
            {"fTil", JsonTall(r.FTil)},
            {"melding", r.Melding},
            {"tekst", LsTekst(r)}};
        ut << svar.dump(2) << "\n";
    } else if (r.Ok) {
        ut << LsTekst(r) << "\n";
        ut << "Gi den til analysen med --ls-nh " << FormaterTall(r.LsNH, 1) << ".\n";
    } else {
        feil << LsTekst(r) << "\n";
    }
    return r.Ok ? 0 : 1;
}

const RegistrerKommando Registrering(
    "tilledning", Bruk,
    "M\xC3\xA5ler tilledningenes serieinduktans Ls fra samme kjerne viklet med to antall "
    "vindinger, eller fra en m\xC3\xA5ling med kortsluttede tilledninger uten kjerne.",
    KjorTilledning);

}  // namespace
