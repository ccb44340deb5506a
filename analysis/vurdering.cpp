#include "vurdering.h"

#include "familie.h"
#include "fargekode.h"
#include "punkter.h"

#include <algorithm>
#include <cmath>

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
    return b.Kostnad + VindingSkalaVekt * std::fabs(std::log(s));
}

// The free fit's cost: its error, and the cost rule's penalty for coverage.
double FriKostnad(const TResultat& r)
{
    return r.FriFeil + (r.Dekning < 0.5 ? 0.5 - r.Dekning : 0.0);
}

// Another number of turns that explains the measurement clearly better.
// The scales the best-shaped materials ask for point to the candidates;
// the best-shaped materials are fitted anew with each candidate, which
// must win clearly.
void SjekkVindinger(const TZPunkter& punkter, const TResultater& resultater,
                    const TAnalyseOppsett& o, TVurdering& v)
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

    std::vector<int> forslag;
    std::size_t kilder = 0;
    for (const TResultat* r : fri) {
        if (kilder == VindingKilder) break;
        // A curve that covers little of the measurement says little of its level.
        if (r->Dekning < 0.5) continue;
        ++kilder;
        const long nn = std::lround(n * std::sqrt(r->FriMuSkala));
        if (nn < 1 || nn > 2L * n || nn == n) continue;
        // The scale must sit near (N'/N)², within what catalogue tables of
        // one material family differ by.
        const double rest = std::log(r->FriMuSkala) - 2.0 * std::log(static_cast<double>(nn) / n);
        if (std::fabs(rest) > std::log(VindingToleranse)) continue;
        if (std::find(forslag.begin(), forslag.end(), static_cast<int>(nn)) == forslag.end()) {
            forslag.push_back(static_cast<int>(nn));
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
    double beste = poeng;
    for (const int nn : forslag) {
        TAnalyseOppsett annet = o;
        annet.KjerneMaal.N = nn;
        TResultater andre;
        TilpassMaterialer(punkter, utvalg, annet, andre);
        if (andre.empty() || !Tilpasset(andre[0])) continue;
        const double p = VindingPoeng(andre[0]);
        if (p <= BedreNAndel * poeng && poeng - p >= BedreNMargin && p < beste) {
            beste = p;
            v.ForeslaattN = nn;
            v.ForeslaattKostnad = andre[0].Kostnad;
        }
    }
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

TSikkerhet SikkerhetForFeil(double feil)
{
    if (feil < 0.06) return skGod;
    if (feil < 0.15) return skMiddels;
    return skSvak;
}

void Vurder(const TZPunkter& punkter, const TSammendrag& s, const TResultater& resultater,
            int antIkkeSkillbare, const TAnalyseOppsett& o, TVurdering& v)
{
    v = TVurdering{};
    VurderFarge(resultater, antIkkeSkillbare, s, o, v);
    if (o.Robust && !o.UkjenteMaal) FinnIkkeProvd(resultater, s, v);
    if (resultater.empty() || !Tilpasset(resultater[0])) return;

    const TResultat& b = resultater[0];
    v.HarSvar = true;
    v.Grunnlag = v.Sikkerhet = SikkerhetForFeil(b.Feil);
    const std::vector<TFamilie> familier =
        FamilierISettet(resultater, o.Robust ? std::max(antIkkeSkillbare, 1) : 1);
    v.Familie = familier.front().Navn;
    v.FamilieVisning = familier.front().Visning;
    v.MarginForLiten = o.Robust ? familier.size() >= 2 : NesteNesten(resultater);
    if (v.MarginForLiten && v.Sikkerhet == skGod) v.Sikkerhet = skMiddels;
    if (!o.Robust) return;

    if (!o.UkjenteMaal) v.FriMuSkala = b.FriMuSkala;

    if (o.CpMaks >= 0.05 && b.CpPF >= 0.99 * o.CpMaks) {
        v.CpPaaGrensen = true;
        v.Sikkerhet = Senket(v.Sikkerhet);
        v.Merknader.push_back(
            "Beste treff trenger Cp på øvre grense (" + FormaterTall(o.CpMaks, 1) +
            " pF): modellen forklarer ikke målingen helt. Sjekk antall vindinger, målemåten og "
            "tilledningene.");
    }

    SjekkVindinger(punkter, resultater, o, v);
    if (v.ForeslaattN > 0) {
        v.Sikkerhet = std::min(v.Sikkerhet, skSvak);
        v.Merknader.push_back("Målingen passer mye bedre med N = " + std::to_string(v.ForeslaattN) +
                              " enn med N = " + std::to_string(o.KjerneMaal.N) +
                              " vindinger: sjekk antall vindinger og målene.");
    }

    v.ForLiteDataGrunn = ForLiteData(punkter, s);
    v.ForLiteData = !v.ForLiteDataGrunn.empty();
    if (v.ForLiteData) v.Sikkerhet = skIngen;
}
