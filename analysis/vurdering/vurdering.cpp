#include "vurdering.h"

#include "familie.h"
#include "fargekode.h"
#include "kjerner.h"
#include "kjernetype.h"
#include "kjoring.h"
#include "punkter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

namespace {

TSikkerhet Senket(TSikkerhet s)
{
    return s > skSvak ? static_cast<TSikkerhet>(s - 1) : s;
}

bool Tilpasset(const TResultat& r)
{
    return r.Material != nullptr && !std::isnan(r.Feil) && std::isfinite(r.Kostnad);
}

// The best of another family close to number 1 by the classic near-tie rule.
bool NesteNesten(const TResultater& resultater)
{
    const std::size_t i = NesteFamilie(resultater);
    if (i >= resultater.size()) return false;
    const TResultat& b = resultater[0];
    const TResultat& nr2 = resultater[i];
    return !std::isnan(nr2.Feil) && nr2.Kostnad < b.Kostnad * 1.25 + 0.01;
}

// Too little data for an answer: the reason, or empty.
std::string ForLiteData(const TZPunkter& punkter, const TSammendrag& s)
{
    // A sweep whose R is negative nearly everywhere is wrong as a whole,
    // whatever few points the |Z| window and the tolerance let through.
    int konvertert = 0, negative = 0;
    for (const TZPunkt& p : punkter) {
        if (!std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        ++konvertert;
        if (p.Z.real() < 0.0) ++negative;
    }
    if (konvertert >= MinPunkterForSvar &&
        static_cast<double>(negative) >= MaksAndelNegativR * static_cast<double>(konvertert)) {
        return "R er negativ i " + std::to_string(negative) + " av " +
               std::to_string(konvertert) +
               " punkter, så målingen er feil (kalibreringen eller målemåten)";
    }
    const int n = s.AntIAnalyse;
    if (n < MinPunkterForSvar) {
        return "bare " + std::to_string(n) + " punkter i analysen (minst " +
               std::to_string(MinPunkterForSvar) + " trengs)";
    }
    double fra = 0.0, til = 0.0;
    std::size_t iBaandet = 0;
    for (const TZPunkt& p : punkter) {
        if (p.IAnalyse) {
            if (fra == 0.0) fra = p.Frekvens;
            til = p.Frekvens;
        }
        if (std::isnan(s.FOvre) || p.Frekvens <= s.FOvre) ++iBaandet;
    }
    const double dekader = std::log10(til / fra);
    if (dekader < MinDekaderForSvar) {
        return "punktene i analysen spenner bare over " + FormaterTall(dekader, 2) +
               " dekade (minst " + FormaterTall(MinDekaderForSvar, 2) + " trengs)";
    }
    if (static_cast<double>(n) < MinAndelBrukbare * static_cast<double>(iBaandet)) {
        return "bare " + std::to_string(n) + " av " + std::to_string(iBaandet) +
               " punkter kunne brukes";
    }
    return {};
}

// The score of a fit for the turn check: its best cost, and how far the
// best material's own scale lies from 1 (right turns and dimensions give
// a scale near 1, whichever catalogue table fits best).
double VindingPoeng(const TResultat& b)
{
    const double s = std::isfinite(b.FriMuSkala) && b.FriMuSkala > 0.0 ? b.FriMuSkala : 1.0;
    return b.Kostnad +
           VindingSkalaVekt * std::max(0.0, std::fabs(std::log(s)) - std::log(VindingSkalaToleranse));
}

// The free fit's cost: its error, and the cost rule's penalty for coverage.
double FriKostnad(const TResultat& r)
{
    return r.FriFeil + (r.Dekning < 0.5 ? 0.5 - r.Dekning : 0.0);
}

// The result whose curve shape fits best with the level left free (its
// free fit's cost), among those covering at least half of the points; null
// without free fits (the classic fit, unknown dimensions).
const TResultat* BesteForm(const TResultater& resultater)
{
    const TResultat* form = nullptr;
    for (const TResultat& r : resultater) {
        if (!Tilpasset(r) || r.Dekning < 0.5 || !std::isfinite(r.FriFeil) ||
            !std::isfinite(r.FriMuSkala) || !(r.FriMuSkala > 0.0)) {
            continue;
        }
        if (form == nullptr || FriKostnad(r) < FriKostnad(*form)) form = &r;
    }
    return form;
}

// The best score of a fit of `utvalg` with `n` turns, its best material
// and cost.
struct TPoeng {
    double P = std::numeric_limits<double>::infinity();
    const TMaterial* Beste = nullptr;
    double Kostnad = std::numeric_limits<double>::quiet_NaN();
};

TPoeng PoengFor(const TZPunkter& punkter, const std::vector<const TMaterial*>& utvalg,
                const TAnalyseOppsett& o, int n)
{
    TAnalyseOppsett annet = o;
    annet.KjerneMaal.N = n;
    TResultater andre;
    TilpassMaterialer(punkter, utvalg, annet, andre);
    TPoeng p;
    if (andre.empty() || !Tilpasset(andre[0])) return p;
    p.P = VindingPoeng(andre[0]);
    p.Beste = andre[0].Material;
    p.Kostnad = andre[0].Kostnad;
    return p;
}

// The scores of every candidate, fitted side by side on the machine's
// cores (each fit depends on its own candidate alone).
std::vector<TPoeng> PoengForAlle(const TZPunkter& punkter,
                                 const std::vector<std::vector<const TMaterial*>>& utvalg,
                                 const TAnalyseOppsett& o, const std::vector<int>& forslag)
{
    std::vector<TPoeng> poeng(forslag.size());
    std::atomic<std::size_t> neste{0};
    auto arbeid = [&] {
        for (std::size_t i = neste++; i < forslag.size(); i = neste++) {
            poeng[i] = PoengFor(punkter, utvalg[i], o, forslag[i]);
        }
    };
    std::size_t tilpasninger = 0;
    for (const auto& u : utvalg) tilpasninger += u.size();
    const unsigned traader = std::min<unsigned>(static_cast<unsigned>(forslag.size()),
                                                TilpasningsTraader(tilpasninger));
    {
        std::vector<std::jthread> andre;
        for (unsigned t = 1; t < traader; ++t) andre.emplace_back(arbeid);
        arbeid();
    }
    return poeng;
}

// A score that is clearly better than `poeng`.
bool KlartBedre(double p, double poeng)
{
    return p <= BedreNAndel * poeng && poeng - p >= BedreNMargin;
}

// Another number of turns that explains the measurement clearly better.
// The scales the best-shaped materials ask for point to the candidates;
// the best-shaped materials are fitted anew with each candidate, which
// must win clearly.
void SjekkVindinger(const TZPunkter& punkter, const TSammendrag& s,
                    const TResultater& resultater, const TAnalyseOppsett& o, TVurdering& v)
{
    const int n = o.KjerneMaal.N;
    if (o.UkjenteMaal || n < 1 || resultater.empty() || !Tilpasset(resultater[0])) return;

    std::vector<const TResultat*> fri;
    for (const TResultat& r : resultater) {
        if (Tilpasset(r) && std::isfinite(r.FriMuSkala) && r.FriMuSkala > 0.0 &&
            std::isfinite(r.FriFeil)) {
            fri.push_back(&r);
        }
    }
    std::stable_sort(fri.begin(), fri.end(), [](const TResultat* a, const TResultat* b) {
        return FriKostnad(*a) < FriKostnad(*b);
    });

    // The counts users get wrong: one turn off either way, or a count of
    // passes through the hole twice or half the turns.
    std::vector<int> vanlige = {n + 1, 2 * n};
    if (n > 1) vanlige.push_back(n - 1);
    if (n % 2 == 0) vanlige.push_back(n / 2);
    auto erVanlig = [&vanlige](int nn) {
        return std::find(vanlige.begin(), vanlige.end(), nn) != vanlige.end();
    };
    // How far (in ln) a scale s found with N lies from the level (N'/N)²
    // that N' would ask for; s points to N' within a factor VindingToleranse.
    auto nivaaAvvik = [n](double skala, int nn) {
        return std::fabs(std::log(skala) - 2.0 * std::log(static_cast<double>(nn) / n));
    };
    auto peker = [&nivaaAvvik](double skala, int nn) {
        return nivaaAvvik(skala, nn) <= std::log(VindingToleranse);
    };
    std::vector<int> forslag;
    auto foreslaa = [&forslag](int nn) {
        if (std::find(forslag.begin(), forslag.end(), nn) == forslag.end()) forslag.push_back(nn);
    };
    std::size_t kilder = 0;
    for (const TResultat* r : fri) {
        if (kilder == VindingKilder) break;
        // A curve that covers little of the measurement says little of its level.
        if (r->Dekning < 0.5) continue;
        ++kilder;
        const long nn = std::lround(n * std::sqrt(r->FriMuSkala));
        if (nn < 1 || nn > 2L * n || nn == n) continue;
        if (peker(r->FriMuSkala, static_cast<int>(nn))) foreslaa(static_cast<int>(nn));
    }
    // A usual miscount is tried whenever one of the best-shaped materials
    // points to it: the maker's tolerance on µ moves the nearest whole
    // number one turn away from it on larger counts.
    for (std::size_t i = 0; i < fri.size() && i < VindingUtvalg; ++i) {
        if (fri[i]->Dekning < 0.5) continue;
        for (int nn : vanlige) {
            if (peker(fri[i]->FriMuSkala, nn)) foreslaa(nn);
        }
    }
    if (forslag.empty()) return;

    // A material whose own shape fits badly cannot win with other turns
    // either: only the best-shaped are fitted anew.
    std::vector<const TMaterial*> utvalg;
    for (std::size_t i = 0; i < fri.size() && i < VindingUtvalg; ++i) {
        utvalg.push_back(fri[i]->Material);
    }
    const double poeng = VindingPoeng(resultater[0]);
    // Each candidate is fitted with the materials whose scale points to it:
    // the others would fit it only with their level far off.
    std::vector<std::vector<const TMaterial*>> utvalgFor(forslag.size());
    for (std::size_t k = 0; k < forslag.size(); ++k) {
        for (std::size_t i = 0; i < fri.size() && i < VindingUtvalg; ++i) {
            if (peker(fri[i]->FriMuSkala, forslag[k])) utvalgFor[k].push_back(fri[i]->Material);
        }
    }
    const std::vector<TPoeng> alle = PoengForAlle(punkter, utvalgFor, o, forslag);
    std::size_t besteI = forslag.size();
    for (std::size_t i = 0; i < forslag.size(); ++i) {
        if (KlartBedre(alle[i].P, poeng) && (besteI == forslag.size() || alle[i].P < alle[besteI].P)) {
            besteI = i;
        }
    }
    // With the core's kind given, where the answer with the turns given is
    // of the other kind, a count whose answer is of the kind given and
    // scores better by KjernetypeBedreNAndel explains the measurement with
    // the user's own evidence: the level is what the turns move, the kind
    // is not.
    if (besteI == forslag.size() && o.Kjernetype != ktUkjent && resultater[0].AnnenKjernetype) {
        for (std::size_t i = 0; i < forslag.size(); ++i) {
            if (alle[i].Beste == nullptr || AnnenKjernetype(*alle[i].Beste, o.Kjernetype) ||
                !(alle[i].P <= KjernetypeBedreNAndel * poeng && poeng - alle[i].P >= BedreNMargin)) {
                continue;
            }
            if (besteI == forslag.size() || alle[i].P < alle[besteI].P) besteI = i;
        }
    }
    if (besteI == forslag.size()) return;
    // Of the counts, a usual miscount is taken before the best when it is
    // within BedreNMargin of it, or when it explains the measurement
    // clearly better and the best count's material would have with it a
    // level inside the makers' tolerance: the shape is the same, and counts
    // one turn apart differ in level by less than the tolerance.
    double besteSkala = std::numeric_limits<double>::quiet_NaN();
    for (const TResultat* r : fri) {
        if (r->Material == alle[besteI].Beste) besteSkala = r->FriMuSkala;
    }
    auto likeGod = [&](std::size_t i) {
        if (alle[i].P <= alle[besteI].P + BedreNMargin) return true;
        return KlartBedre(alle[i].P, poeng) && std::isfinite(besteSkala) &&
               nivaaAvvik(besteSkala, forslag[i]) <= std::log(VindingSkalaToleranse);
    };
    std::size_t valgtI = besteI;
    for (std::size_t i = 0; i < forslag.size(); ++i) {
        if (!erVanlig(forslag[i]) || !likeGod(i)) continue;
        if (!erVanlig(forslag[valgtI]) || alle[i].P < alle[valgtI].P) valgtI = i;
    }
    const int valgt = forslag[valgtI];
    const TMaterial* vinner = alle[valgtI].Beste;
    const double beste = alle[valgtI].P;
    v.ForeslaattKostnad = alle[valgtI].Kostnad;

    // A winner whose curve differs from another's in level only rests on
    // the level alone, which the turns are in doubt about.
    for (const TResultat& r : resultater) {
        if (r.Material != nullptr && BareNivaa(*vinner, *r.Material)) return;
    }

    // Near the winding's self-resonance the level is the winding's, not
    // the core's: N' must win on the points well below it too.
    if (std::isfinite(s.FResonans)) {
        TZPunkter under = punkter;
        int antall = 0;
        for (TZPunkt& p : under) {
            p.IAnalyse = p.IAnalyse && p.Frekvens <= VindingResonansAndel * s.FResonans;
            antall += p.IAnalyse ? 1 : 0;
        }
        if (antall < MinPunkterForSvar) return;
        const TPoeng med = PoengFor(under, utvalg, o, n);
        const TPoeng uten = PoengFor(under, utvalg, o, valgt);
        if (!KlartBedre(uten.P, med.P)) return;
    }

    // Leads of 0–50 nH that explain the level as well as N' does: measure
    // them before changing the turns.
    if (!LsOppgitt(o) && !TilledningsMerknad(punkter, o).empty()) {
        for (double ls = VindingLsSteg; ls <= VindingLsMaksNH + 1e-9; ls += VindingLsSteg) {
            TZPunkter uten = punkter;
            for (TZPunkt& p : uten) p.Z -= TKompleks{0.0, 2.0 * std::numbers::pi * p.Frekvens * ls * 1e-9};
            const TPoeng p = PoengFor(uten, utvalg, o, n);
            if (p.P <= beste + BedreNMargin) {
                v.MaalLsFoerst = true;
                v.ForeslaattKostnad = TVurdering::Ukjent;
                return;
            }
        }
    }
    v.ForeslaattN = valgt;
}

// The materials the measurement could not try although their catalogue
// level lies near the measured µ.
void FinnIkkeProvd(const TResultater& resultater, const TSammendrag& s, TVurdering& v)
{
    if (std::isnan(s.MaaltMuI) || !(s.MaaltMuI > 0.0)) return;
    struct TKandidat {
        TIkkeProvd Ikke;
        double Avstand;
    };
    std::vector<TKandidat> liste;
    for (const TResultat& r : resultater) {
        const TMaterial* m = r.Material;
        // Tried is fitted: a curve that covers too few points for a fit.
        if (m == nullptr || m->Frekvenser.empty() || Tilpasset(r)) continue;
        const double mu = KatalogMuI(*m);
        if (!(mu > 0.0)) continue;
        const double avstand = std::fabs(std::log(mu / s.MaaltMuI));
        if (avstand > std::log(IkkeProvdFaktor)) continue;
        liste.push_back({{m, m->Frekvenser.front(), m->Frekvenser.back()}, avstand});
    }
    std::stable_sort(liste.begin(), liste.end(), [](const TKandidat& a, const TKandidat& b) {
        return a.Avstand < b.Avstand;
    });
    for (std::size_t i = 0; i < liste.size() && i < MaksIkkeProvd; ++i) {
        v.IkkeProvd.push_back(liste[i].Ikke);
    }
}

void VurderFarge(const TResultater& resultater, int antIkkeSkillbare, const TSammendrag& s,
                 const TAnalyseOppsett& o, TVurdering& v)
{
    v.Fargekode = o.Fargekode;
    if (o.Fargekode <= 0 || o.Fargekode >= static_cast<int>(Fargekoder.size())) {
        v.Fargekode = 0;
        return;
    }
    const int blanding = Fargekoder[static_cast<std::size_t>(o.Fargekode)].Blanding;
    for (std::size_t i = 0; i < resultater.size(); ++i) {
        const TResultat& r = resultater[i];
        if (r.Material == nullptr || JernpulverBlanding(*r.Material) != blanding) continue;
        v.FargeIBiblioteket = true;
        if (!Tilpasset(r)) {
            v.FargeMotsies = true;
        } else if (!std::isnan(s.MaaltMuI) && s.MaaltMuI > 0.0 &&
                   std::fabs(std::log(KatalogMuI(*r.Material) / s.MaaltMuI)) >
                       std::log(IkkeProvdFaktor)) {
            v.FargeMotsies = true;
        } else if (i > 0) {
            const TResultat& b = resultater[0];
            const bool naer = o.Robust ? static_cast<int>(i) < antIkkeSkillbare
                                       : r.Kostnad < b.Kostnad * 1.25 + 0.01;
            v.FargeMotsies = !naer;
        }
        return;
    }
}

}  // namespace

const char* SikkerhetOrd(TSikkerhet s)
{
    switch (s) {
    case skGod: return "god";
    case skMiddels: return "middels";
    case skSvak: return "svak";
    default: return "ingen";
    }
}

std::size_t NesteAndre(const TResultater& resultater, const std::vector<std::string>& tilsvarende)
{
    if (resultater.empty() || resultater[0].Material == nullptr) return resultater.size();
    const std::string beste = MaterialFamilie(*resultater[0].Material);
    for (std::size_t i = 1; i < resultater.size(); ++i) {
        const TResultat& r = resultater[i];
        if (r.Material == nullptr || std::isnan(r.Feil)) break;
        const std::string f = MaterialFamilie(*r.Material);
        if (f != beste && std::find(tilsvarende.begin(), tilsvarende.end(), f) == tilsvarende.end()) {
            return i;
        }
    }
    return resultater.size();
}

double MarginTilNeste(const TResultater& resultater, const std::vector<std::string>& tilsvarende)
{
    if (resultater.empty() || !Tilpasset(resultater[0])) return std::numeric_limits<double>::quiet_NaN();
    const TResultat& b = resultater[0];
    const std::size_t j = NesteAndre(resultater, tilsvarende);
    return j < resultater.size() && Tilpasset(resultater[j]) && b.Kostnad > 0.0
               ? resultater[j].Kostnad / b.Kostnad
               : std::numeric_limits<double>::infinity();
}

namespace {

// The equivalents of the best among the materials of the results.
std::vector<std::string> TilsvarendeForBeste(const TResultater& resultater)
{
    if (resultater.empty() || resultater[0].Material == nullptr) return {};
    std::vector<const TMaterial*> materialer;
    materialer.reserve(resultater.size());
    for (const TResultat& r : resultater) materialer.push_back(r.Material);
    return TilsvarendeFamilier(*resultater[0].Material, materialer);
}

bool LavtNivaaFor(const TMaterial& m)
{
    const double mu = KatalogMuI(m);
    return mu > 0.0 && mu <= LavtNivaaMuI;
}

TSikkerhet SikkerhetForMargin(const TResultater& resultater, bool ukjenteMaal,
                              const std::vector<std::string>& tilsvarende)
{
    if (resultater.empty() || !Tilpasset(resultater[0])) return skIngen;
    const TResultat& b = resultater[0];
    const double margin = MarginTilNeste(resultater, tilsvarende);
    const bool lavt = LavtNivaaFor(*b.Material);
    if (ukjenteMaal) {
        if (lavt) return skSvak;
        if (margin >= GodMarginUkjente) return skGod;
        if (margin >= MiddelsMarginUkjente && b.Feil <= MiddelsFeil) return skMiddels;
        return skSvak;
    }
    if (!lavt && margin >= GodMargin) return skGod;
    if (margin >= (lavt ? MiddelsMarginLavtNivaa : MiddelsMargin) && b.Feil <= MiddelsFeil) {
        return skMiddels;
    }
    return skSvak;
}

// The leads may be a large part of the reactance and no Ls is given.
bool TilledningUkjentFor(const TZPunkter& punkter, const TAnalyseOppsett& o)
{
    return !LsOppgitt(o) && !TilledningsMerknad(punkter, o).empty();
}

}  // namespace

TSikkerhet SikkerhetForMargin(const TResultater& resultater, bool ukjenteMaal)
{
    return SikkerhetForMargin(resultater, ukjenteMaal, TilsvarendeForBeste(resultater));
}

double SettTerskel(const TAnalyseOppsett& o, bool tilledningUkjent)
{
    if (!o.Robust) return tilledningUkjent ? SettQKlassiskTilledning : SettQKlassisk;
    if (o.UkjenteMaal) return tilledningUkjent ? SettQUkjenteTilledning : SettQUkjente;
    return tilledningUkjent ? SettQRobustTilledning : SettQRobust;
}

bool PasserIkkeGodt(const TResultat& b)
{
    if (!Tilpasset(b)) return false;
    const double z = b.ZAvvik, f = b.Fasefeil;
    return (z > PasserIkkeZAvvik && f > PasserIkkeFasefeil) || z > PasserIkkeZAvvikAlene ||
           f > PasserIkkeFasefeilAlene;
}

std::vector<std::size_t> FinnNivaaSosken(const TResultater& resultater)
{
    std::vector<std::size_t> sosken;
    if (resultater.empty() || !Tilpasset(resultater[0])) return sosken;
    const TMaterial& b = *resultater[0].Material;
    const double mu = KatalogMuI(b);
    if (!(mu > 0.0)) return sosken;
    for (std::size_t i = 1; i < resultater.size(); ++i) {
        const TResultat& r = resultater[i];
        // An equivalent at its own level is the same answer.
        if (!Tilpasset(r) || !BareNivaa(b, *r.Material) || Tilsvarende(b, *r.Material)) continue;
        const double annen = KatalogMuI(*r.Material);
        if (annen > 0.0 && std::fabs(std::log(annen / mu)) <= std::log(NivaaFaktor)) {
            sosken.push_back(i);
        }
    }
    return sosken;
}

TSikkerhet SikkerhetForFeil(double feil)
{
    if (feil < 0.06) return skGod;
    if (feil < 0.15) return skMiddels;
    return skSvak;
}

namespace {

// The grade of a fitted answer before the turn check: from the margin (the
// robust fit) or the best result's error (classic), lowered for another
// family in the set and for Cp on its limit, "ingen" with too little data.
// Fills the family, its equivalents and the prediction set too.
void Bedoem(const TZPunkter& punkter, const TSammendrag& s, const TResultater& resultater,
            const TAnalyseOppsett& o, TVurdering& v)
{
    const TResultat& b = resultater[0];
    v.HarSvar = true;
    v.Tilsvarende = TilsvarendeForBeste(resultater);
    v.TilledningUkjent = TilledningUkjentFor(punkter, o);
    v.AntISettet = std::max(1, AntallISettet(resultater, SettTerskel(o, v.TilledningUkjent)));
    const std::vector<TFamilie> settet = FamilierISettet(resultater, v.AntISettet);
    for (const TFamilie& f : settet) v.Sett.push_back(f.Navn);
    v.Grunnlag = v.Sikkerhet = o.Robust ? SikkerhetForMargin(resultater, o.UkjenteMaal, v.Tilsvarende)
                                        : SikkerhetForFeil(b.Feil);
    const std::vector<TFamilie> familier = FamilierISettet(resultater, o.Robust ? v.AntISettet : 1);
    v.Familie = familier.front().Navn;
    v.FamilieVisning = familier.front().Visning;
    // Another family than the best's and its equivalents in the set (the
    // robust fit), or number 2 of another family nearly as good (classic).
    v.MarginForLiten = false;
    if (o.Robust) {
        for (const std::string& f : v.Sett) {
            if (f != v.Familie &&
                std::find(v.Tilsvarende.begin(), v.Tilsvarende.end(), f) == v.Tilsvarende.end()) {
                v.MarginForLiten = true;
            }
        }
    } else {
        v.MarginForLiten = NesteNesten(resultater);
    }
    if (v.MarginForLiten && v.Sikkerhet == skGod) v.Sikkerhet = skMiddels;
    v.NivaaSosken = FinnNivaaSosken(resultater);
    const bool fargeBekrefter = v.Fargekode > 0 && v.FargeIBiblioteket && !v.FargeMotsies;
    if (!v.NivaaSosken.empty() && !fargeBekrefter && v.Sikkerhet == skGod) v.Sikkerhet = skMiddels;
    v.LavtNivaa = LavtNivaaFor(*b.Material);
    if (v.TilledningUkjent && !o.UkjenteMaal) {
        // With the leads unknown the robust fit named the right material in
        // fewer than half of such calibration cases, whatever the margin.
        if (o.Robust && v.Sikkerhet > skSvak) v.Sikkerhet = skSvak;
        if (!o.Robust && v.Sikkerhet == skGod) v.Sikkerhet = skMiddels;
    }
    if (!o.Robust) return;

    if (!o.UkjenteMaal) {
        v.FriMuSkala = b.FriMuSkala;
        v.SkalaLangtFra1 = std::isfinite(b.FriMuSkala) && (b.FriMuSkala < SkalaLangtFraUnder ||
                                                           b.FriMuSkala > SkalaLangtFraOver);
        if (v.SkalaLangtFra1) v.Sikkerhet = Senket(v.Sikkerhet);
    }
    if (o.CpMaks >= 0.05 && b.CpPF >= 0.99 * o.CpMaks) {
        v.CpPaaGrensen = true;
        v.Sikkerhet = Senket(v.Sikkerhet);
    }
    v.PasserIkke = PasserIkkeGodt(b);
    if (v.PasserIkke) {
        if (v.Sikkerhet > skSvak) v.Sikkerhet = skSvak;
        if (!o.UkjenteMaal) {
            if (const TResultat* form = BesteForm(resultater)) {
                v.FormBeste = form->Material;
                v.FormNivaa = form->FriMuSkala;
            }
        }
    }
    v.ForLiteDataGrunn = ForLiteData(punkter, s);
    v.ForLiteData = !v.ForLiteDataGrunn.empty();
    if (v.ForLiteData) v.Sikkerhet = skIngen;
}

// Where the level does not fit the core given, the standard cores of the
// likeliest material's kind whose L0 with the given turns explains it.
void SjekkKjerne(const TZPunkter& punkter, const TResultater& resultater,
                 const TAnalyseOppsett& o, TVurdering& v)
{
    if (o.UkjenteMaal || o.Kjerner == nullptr || o.KjerneMaal.N < 1 || resultater.empty()) return;
    // Only where the level does not fit: another N suggested, the best's
    // own scale far from 1, or nothing fitting well. The level is the one
    // the best-shaped material asks for.
    if (v.ForeslaattN <= 0 && !v.SkalaLangtFra1 && !v.PasserIkke) return;
    // Leads that may be a large part of the measurement move the level as
    // much: they are measured first (the lead line says how). So may leads
    // of the most the turn check allows for (VindingLsMaksNH) when none is
    // given: a tenth of |Z| or more at the lowest frequency of the analysis.
    if (v.TilledningUkjent) return;
    if (!LsOppgitt(o)) {
        for (const TZPunkt& p : punkter) {
            if (!p.IAnalyse) continue;
            const double omega = 2.0 * std::numbers::pi * p.Frekvens;
            if (omega * VindingLsMaksNH * 1e-9 > 0.1 * Modulus(p.Z)) return;
            break;
        }
    }
    const TResultat* form = BesteForm(resultater);
    const TMaterial* ref = form != nullptr ? form->Material : nullptr;
    const double skala = form != nullptr ? form->FriMuSkala : std::numeric_limits<double>::quiet_NaN();
    if (ref == nullptr || !(skala > 0.0) || !std::isfinite(skala) ||
        std::fabs(std::log(skala)) <= std::log(VindingToleranse)) {
        return;
    }
    v.KjerneNivaa = skala;
    const double l0 = BeregnL0(o.KjerneMaal);
    if (!(l0 > 0.0)) return;
    const bool jernpulver = ref->Type == "jernpulver";
    struct TKandidat {
        double Avstand;
        const TKjerne* Kjerne;
    };
    std::vector<TKandidat> kandidater;
    for (const TKjerne& k : *o.Kjerner) {
        if (std::fabs(k.OD - o.KjerneMaal.OD) < 0.05 && std::fabs(k.ID - o.KjerneMaal.ID) < 0.05 &&
            std::fabs(k.H - o.KjerneMaal.H) < 0.05) {
            continue;  // the core given
        }
        if ((k.Merknad.rfind("Jernpulver", 0) == 0) != jernpulver) continue;
        const double annen = BeregnL0({k.OD, k.ID, k.H, o.KjerneMaal.N});
        if (!(annen > 0.0)) continue;
        const double avstand = std::fabs(std::log(annen / l0) - std::log(skala));
        if (avstand <= std::log(AndreKjernerFaktor)) kandidater.push_back({avstand, &k});
    }
    std::stable_sort(kandidater.begin(), kandidater.end(),
                     [](const TKandidat& a, const TKandidat& b) { return a.Avstand < b.Avstand; });
    for (std::size_t i = 0; i < kandidater.size() && i < MaksAndreKjerner; ++i) {
        v.AndreKjerner.push_back(kandidater[i].Kjerne->Navn);
    }
}

// The whole library fitted anew with `n` turns and judged.
TSvarVedN SvarVedN(const TZPunkter& punkter, const TSammendrag& s,
                   const TResultater& resultater, const TAnalyseOppsett& o, int n)
{
    TSvarVedN svar;
    std::vector<const TMaterial*> alle;
    alle.reserve(resultater.size());
    for (const TResultat& r : resultater) alle.push_back(r.Material);
    TAnalyseOppsett annet = o;
    annet.KjerneMaal.N = n;
    TResultater andre;
    TilpassMaterialer(punkter, alle, annet, andre);
    if (andre.empty() || !Tilpasset(andre[0])) return svar;
    TVurdering v;
    const int ant = AntallISettet(andre, SettTerskel(annet, TilledningUkjentFor(punkter, annet)));
    VurderFarge(andre, ant, s, annet, v);
    Bedoem(punkter, s, andre, annet, v);
    svar.N = n;
    svar.Beste = andre[0].Material;
    svar.Familie = v.Familie;
    svar.FamilieVisning = v.FamilieVisning;
    svar.Tilsvarende = v.Tilsvarende;
    const std::vector<TFamilie> familier = FamilierISettet(andre, v.AntISettet);
    for (std::size_t i = 1; i < familier.size(); ++i) {
        svar.IkkeSkillbare.push_back(familier[i].Visning);
    }
    svar.Sikkerhet = v.Sikkerhet;
    svar.Kostnad = andre[0].Kostnad;
    return svar;
}

}  // namespace

void Vurder(const TZPunkter& punkter, const TSammendrag& s, const TResultater& resultater,
            const TAnalyseOppsett& o, TVurdering& v)
{
    v = TVurdering{};
    const int ant = AntallISettet(resultater, SettTerskel(o, TilledningUkjentFor(punkter, o)));
    VurderFarge(resultater, ant, s, o, v);
    if (o.Robust && !o.UkjenteMaal) FinnIkkeProvd(resultater, s, v);
    if (resultater.empty() || !Tilpasset(resultater[0])) {
        // Points were measured, but nothing could be fitted: no answer, and why.
        if (!punkter.empty()) {
            v.ForLiteDataGrunn = ForLiteData(punkter, s);
            v.ForLiteData = !v.ForLiteDataGrunn.empty();
        }
        return;
    }

    Bedoem(punkter, s, resultater, o, v);
    if (!o.Robust) return;

    if (v.CpPaaGrensen) {
        v.Merknader.push_back(
            "Beste treff trenger Cp på øvre grense (" + FormaterTall(o.CpMaks, 1) +
            " pF): modellen forklarer ikke målingen helt. Sjekk antall vindinger, målemåten og "
            "tilledningene.");
    }

    if (o.Vindingssjekk) SjekkVindinger(punkter, s, resultater, o, v);
    // Too little data for an answer is too little for another number of
    // turns (or other dimensions, below); the advice to measure the leads
    // first stands.
    if (v.ForLiteData && v.ForeslaattN > 0) {
        v.ForeslaattN = 0;
        v.ForeslaattKostnad = TVurdering::Ukjent;
    }
    if (v.ForeslaattN > 0) {
        if (v.Sikkerhet > skSvak) v.Sikkerhet = skSvak;
        v.VedForeslaattN = SvarVedN(punkter, s, resultater, o, v.ForeslaattN);
    }
    if (v.MaalLsFoerst) {
        v.Merknader.push_back(
            "Nivået passer med et annet antall vindinger, men tilledninger på opptil " +
            FormaterTall(VindingLsMaksNH, 0) +
            " nH forklarer det like godt. Mål tilledningene (Verktøy → Mål Ls fra to viklinger, "
            "kjernfin-cli tilledning) og oppgi Ls før du endrer antall vindinger.");
    }
    if (!v.ForLiteData) SjekkKjerne(punkter, resultater, o, v);
}
