#include "inndata.h"

#include "fargekode.h"
#include "inndatavurdering.h"
#include "tekstfil.h"
#include "tilledning.h"

#include <cmath>
#include <vector>

namespace {

double TallEller(const std::string& tekst, double standard)
{
    double v = 0.0;
    return LesTall(tekst, v) ? v : standard;
}

// The nearest integer, halves to the even neighbour, whatever rounding mode
// the floating-point unit is in.
double NaermesteJevne(double x)
{
    const double ned = std::floor(x);
    const double rest = x - ned;
    if (rest > 0.5) return ned + 1.0;
    if (rest < 0.5) return ned;
    return std::fmod(ned, 2.0) == 0.0 ? ned : ned + 1.0;
}

}  // namespace

bool LesInndata(const TInndata& inn, TAnalyseOppsett& o)
{
    o = TAnalyseOppsett{};
    o.Maate = MaateFraIndeks(inn.Maate);
    o.Z0 = TallEller(inn.Z0, 50.0);
    if (!(o.Z0 > 0.0)) o.Z0 = 50.0;
    o.ZMin = TallEller(inn.ZMin, 0.0);
    o.ZMax = TallEller(inn.ZMax, 1e12);
    if (!(o.ZMax > o.ZMin)) o.ZMax = 1e12;
    o.KjerneMaal.OD = TallEller(inn.OD, 0.0);
    o.KjerneMaal.ID = TallEller(inn.ID, 0.0);
    o.KjerneMaal.H = TallEller(inn.H, 0.0);
    double n = 0.0;
    o.KjerneMaal.N = (LesTall(inn.N, n) && n >= 1.0 && n < 1000.0)
                         ? static_cast<std::int32_t>(NaermesteJevne(n))
                         : 0;
    o.UkjenteMaal = inn.UkjenteMaal;
    o.CpMaks = TallEller(inn.CpMaks, 0.0);
    if (o.CpMaks < 0.0 || o.CpMaks > MaksCpPF) o.CpMaks = 0.0;
    double fmaks = 0.0;
    o.FMaks = (LesTall(inn.FMaksMHz, fmaks) && fmaks > 0.0) ? fmaks * 1e6 : 0.0;
    o.Robust = inn.Robust;
    o.LsNH = LsFraTekst(inn.LsNH);
    o.Fargekode = (inn.Fargekode > 0 && inn.Fargekode < static_cast<int>(Fargekoder.size()))
                      ? inn.Fargekode
                      : 0;
    // A colour code is an iron powder's.
    o.Kjernetype = o.Fargekode > 0 ? ktJernpulver : KjernetypeFraIndeks(inn.Kjernetype);
    return o.UkjenteMaal || BrukbareMaal(o.KjerneMaal);
}

namespace {

// The boxes a core needs, with the names the summary gives them.
struct TKjerneboks {
    std::string TInndata::*Felt;
    const char* Navn;
};
constexpr TKjerneboks Kjerneboksene[] = {
    {&TInndata::OD, "OD"}, {&TInndata::ID, "ID"}, {&TInndata::H, "h"}, {&TInndata::N, "N"}};

}  // namespace

bool KjerneIkkeOppgitt(const TInndata& inn)
{
    for (const TKjerneboks& b : Kjerneboksene) {
        if (UtenBlanke(inn.*b.Felt).empty()) return true;
    }
    return false;
}

void UkjenteMaalUtenKjerne(TInndata& inn)
{
    if (KjerneIkkeOppgitt(inn)) inn.UkjenteMaal = true;
}

std::string KjerneIkkeOppgittLinje(const TInndata& inn, const std::string& hvordan)
{
    std::vector<const char*> mangler;
    for (const TKjerneboks& b : Kjerneboksene) {
        if (UtenBlanke(inn.*b.Felt).empty()) mangler.push_back(b.Navn);
    }
    if (mangler.empty()) return {};
    std::string linje = "Kjernen er ikke oppgitt (mangler ";
    for (std::size_t i = 0; i < mangler.size(); ++i) {
        linje += std::string(i == 0 ? "" : (i + 1 == mangler.size() ? " og " : ", ")) + mangler[i];
    }
    return linje + "): analysert med ukjente mål, bare kurveformen er sammenlignet. " + hvordan;
}

std::string L0Tekst(const TInndata& inn)
{
    TAnalyseOppsett o;
    const bool gyldig = LesInndata(inn, o);
    if (o.UkjenteMaal) return "Målene brukes ikke. µ-skala og µ vises ikke.";
    if (!GyldigeMaal(o.KjerneMaal)) return "Ugyldige mål (OD > ID > 0, h > 0, N ≥ 1).";
    // Within the rule of the boxes, but no toroid: the first reason.
    if (!gyldig) {
        for (const TInndataFunn& f : VurderInndata(inn)) {
            if (f.Ugyldig) return "Ugyldige mål: " + f.Tekst + ".";
        }
        return "Ugyldige mål.";
    }
    return "L0 = µ0·N²·h·ln(OD/ID)/2π = " +
           FormaterTall(BeregnL0(o.KjerneMaal) * 1e9, 4) + " nH per µ";
}

TZVindu StandardZVindu(TMaalemaate maate)
{
    if (maate == mmS21Serie) return {"10", "20000"};
    if (maate == mmS21Shunt) return {"0,05", "20"};
    return {"2", "2000"};
}
