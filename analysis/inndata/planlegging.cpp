/*
 * Finds the number of turns that keeps a core's |Z| inside the measuring method's window over a
 * band, and words advice before and after a measurement. Planlegg asks PlanForKlasse for each
 * material class present in the library; LagPlanForKlasse samples the materials' curves once,
 * tries each N up to PlanNMaks and scores it by the median share of the band that fits. Finished
 * plans are kept in Planer, shared between threads under PlanLaas. MaaleRaad and VindingRaad set a
 * measurement against such a plan and return an empty text when there is nothing to advise.
 */
#include "planlegging.h"

#include "inndata.h"
#include "tilpasning.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The first BaandPunkter points of a grid are the band itself. LagRutenett and AndelPaaRutenett
// both count on this.
constexpr int BaandPunkter = 60;
// The share of the analysed band (in ln f) outside the window from which
// the advice after a measurement is given.
constexpr double RaadAndel = 0.2;

std::string SmaaBokstaver(std::string s)
{
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes a copy because it sorts. The values must be free of NaN, which has no place in the order;
// an even count gives the mean of the middle two, so 0.2 and 0.6 give 0.4.
double MedianAv(std::vector<double> v)
{
    if (v.empty()) return NaN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void MetodensVindu(TMaalemaate maate, double& zMin, double& zMax)
{
    const TZVindu vindu = StandardZVindu(maate);
    LesTall(vindu.Fra, zMin);
    LesTall(vindu.Til, zMax);
}

// "0,1–100 MHz", "50 kHz–30 MHz".
std::string BaandTekst(double fFra, double fTil)
{
    // From 100 kHz up both ends are given in MHz; below that the lower end gets its own unit, so
    // 50 kHz is not written as 0,05.
    if (fFra >= 1e5) return FormaterKort(fFra / 1e6, 3) + "\xE2\x80\x93" + FormaterKort(fTil / 1e6, 3) + " MHz";
    return FormaterKort(fFra / 1e3, 3) + " kHz\xE2\x80\x93" + FormaterKort(fTil / 1e6, 3) + " MHz";
}

}  // namespace

const char* KlasseNavn(TMaterialklasse klasse)
{
    switch (klasse) {
    case mkNiZn: return "NiZn";
    case mkMnZn: return "MnZn";
    case mkJernpulver: return "jernpulver";
    }
    return "";
}

std::optional<TMaterialklasse> KlasseFor(const TMaterial& material)
{
    const std::string type = SmaaBokstaver(material.Type);
    for (const TMaterialklasse k : Materialklasser) {
        // The names in KlasseNavn are both shown and matched against the library's Type, so
        // changing one there also changes which materials belong to the class. A material that
        // matches none is left out of the plans.
        if (type == SmaaBokstaver(KlasseNavn(k))) return k;
    }
    return std::nullopt;
}

const char* KortMaatenavn(TMaalemaate maate)
{
    switch (maate) {
    case mmS21Serie: return "S21 serie";
    case mmS11Refleksjon: return "S11 refleksjon";
    case mmS11SerieLast: return "S11 serie med last";
    case mmS21Shunt: return "S21 shunt";
    }
    return "";
}

int PlanNMaks(const TKjerneMaal& maal)
{
    // Gives each turn 0.4 mm of the hole's circumference: an ID of 5 mm has 15.7 mm, which makes
    // 39 turns.
    const double n = std::floor(std::numbers::pi * maal.ID / 0.4);
    // Written as a negation so that a NaN also gives 1. The cap of 100 is applied before the
    // conversion to int, which a huge value would overflow.
    if (!(n >= 1.0)) return 1;
    return static_cast<int>(std::min(n, 100.0));
}

namespace {

// A material's µ on the planner's grid: 60 points evenly in ln f over the
// band, continued on the same steps up to fTil / 0.8 for the search of the
// first self-resonance. µ does not depend on the turns, so it is looked up
// once for every N.
struct TMuRutenett {
    // The vectors run in parallel: index i is the same frequency in each of them.
    std::vector<double> F, Mu1, Mu2;
    std::vector<char> Har;  // the material's curve covers the point
};

// Needs 0 < fFra < fTil, which both callers check first. With equal ends the step would be zero
// and the loop would not end.
TMuRutenett LagRutenett(const TMaterial& material, double fFra, double fTil)
{
    TMuRutenett r;
    const double lnFra = std::log(fFra);
    // 60 points have 59 steps between them, so point 59 falls on fTil. For 0.1–100 MHz each step
    // is a factor of about 1.124.
    const double steg = (std::log(fTil) - lnFra) / (BaandPunkter - 1);
    for (int i = 0;; ++i) {
        const double f = std::exp(lnFra + i * steg);
        // The band's own points are kept whatever the rounding does, and the small slack keeps a
        // point that lies on the limit. For 0.1–100 MHz the limit is 125 MHz, so one more point is
        // added, at about 112 MHz.
        if (i >= BaandPunkter && f > fTil / 0.8 * (1.0 + 1e-12)) break;
        double mu1 = 0.0, mu2 = 0.0;
        const bool har = MuVed(material, f, mu1, mu2);
        r.F.push_back(f);
        r.Mu1.push_back(mu1);
        r.Mu2.push_back(mu2);
        r.Har.push_back(har ? 1 : 0);
    }
    return r;
}

// ModellImpedans at grid point i.
bool ZPaaRutenett(const TMuRutenett& r, std::size_t i, double l0, double s, double cpPF,
                  TKompleks& z)
{
    z = {NaN, NaN};
    if (!r.Har[i]) return false;
    const double w = 2.0 * std::numbers::pi * r.F[i];
    // The loss part Mu2 gives the resistance and Mu1 the reactance of the winding. The next line
    // puts the stray capacitance, converted from pF to F, in parallel with it.
    const TKompleks zs{l0 * w * r.Mu2[i] * s, l0 * w * r.Mu1[i] * s};
    z = Kvotient(zs, TKompleks{1.0, 0.0} + TKompleks{0.0, cpPF * 1e-12 * w} * zs);
    return true;
}

double AndelPaaRutenett(const TMuRutenett& r, double l0, double zMin, double zMax, double fTil,
                        double skala, double cpPF)
{
    // The first self-resonance, searched on the same grid up to fTil / 0.8.
    double fResonans = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < r.F.size(); ++i) {
        // Points above 0.8 times the resonance are not counted below, so a resonance beyond fTil /
        // 0.8 cannot touch the band. With fTil at 100 MHz, one at 112 MHz rules out what lies
        // above 90 MHz, and one above 125 MHz nothing.
        if (r.F[i] > fTil / 0.8 * (1.0 + 1e-12)) break;
        TKompleks z;
        // The resonance is taken as the first grid point where the reactance is no longer
        // positive. Points the curve does not cover are passed over.
        if (ZPaaRutenett(r, i, l0, skala, cpPF, z) && z.imag() <= 0.0) {
            fResonans = r.F[i];
            break;
        }
    }
    int dekket = 0, inne = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(BaandPunkter); ++i) {
        TKompleks z;
        if (!ZPaaRutenett(r, i, l0, skala, cpPF, z)) continue;
        ++dekket;
        const double absz = Modulus(z);
        if (absz >= zMin && absz <= zMax && r.F[i] <= 0.8 * fResonans) ++inne;
    }
    // With fewer than 5 covered points the material has no say; a share of 0 would pull the median
    // down instead. Uncovered points count neither for nor against: 45 fitting points of 50
    // covered give 0.9.
    if (dekket < 5) return NaN;
    return static_cast<double>(inne) / dekket;
}

}  // namespace

double AndelIVinduet(const TMaterial& material, const TKjerneMaal& maal, double zMin,
                     double zMax, double fFra, double fTil, double skala, double cpPF)
{
    const double l0 = BeregnL0(maal);
    // The negated comparisons reject NaN limits as well.
    if (!std::isfinite(l0) || !(fFra > 0.0) || !(fTil > fFra)) return NaN;
    return AndelPaaRutenett(LagRutenett(material, fFra, fTil), l0, zMin, zMax, fTil, skala, cpPF);
}

namespace {

// The last plans made, by what they were made from: an analysis asks for
// the plan of its core, method and band each time it runs.
struct TPlanNokkel {
    // The turns are not part of the key, because LagPlanForKlasse sets its own N for every try.
    double OD, ID, H, FFra, FTil;
    int Maate, Klasse;
    std::uint64_t Bibliotek;
    bool operator==(const TPlanNokkel&) const = default;
};

// The library's fingerprint: every material's name and the ends of its curve.
std::uint64_t Fingeravtrykk(const TMaterialer& materialer)
{
    std::uint64_t h = 14695981039346656037ull;
    auto legg = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const auto& m : materialer) {
        legg(m->Navn.data(), m->Navn.size());
        legg(m->Type.data(), m->Type.size());
        const std::size_t n = m->Frekvenser.size();
        // The number of points goes in as well, so curves with equal ends but different lengths
        // give different prints.
        legg(&n, sizeof n);
        for (const std::vector<double>* v : {&m->Frekvenser, &m->Mu1, &m->Mu2}) {
            if (!v->empty()) {
                legg(&v->front(), sizeof(double));
                legg(&v->back(), sizeof(double));
            }
        }
    }
    return h;
}

// Guards Planer, which must not be read or changed without it.
std::mutex PlanLaas;
std::vector<std::pair<TPlanNokkel, TPlanKlasse>> Planer;
constexpr std::size_t MaksPlaner = 16;

TPlanKlasse LagPlanForKlasse(const TKjerneMaal& maal, TMaalemaate maate, double fFra,
                             double fTil, const TMaterialer& materialer, TMaterialklasse klasse);

}  // namespace

TPlanKlasse PlanForKlasse(const TKjerneMaal& maal, TMaalemaate maate, double fFra, double fTil,
                          const TMaterialer& materialer, TMaterialklasse klasse)
{
    const TPlanNokkel nokkel{maal.OD, maal.ID, maal.H, fFra, fTil, static_cast<int>(maate),
                             static_cast<int>(klasse), Fingeravtrykk(materialer)};
    {
        // The lock is held for the search and again for the storing, but not while a plan is made,
        // so a slow plan does not hold up other threads. Two threads may then make the same plan,
        // and the second copy just takes up a place. A hit is copied out before the lock is
        // released.
        const std::lock_guard laas(PlanLaas);
        for (const auto& [n, p] : Planer) {
            if (n == nokkel) return p;
        }
    }
    const TPlanKlasse plan = LagPlanForKlasse(maal, maate, fFra, fTil, materialer, klasse);
    const std::lock_guard laas(PlanLaas);
    // The plan stored first goes out first; finding a plan again does not renew its place.
    if (Planer.size() >= MaksPlaner) Planer.erase(Planer.begin());
    Planer.emplace_back(nokkel, plan);
    return plan;
}

namespace {

TPlanKlasse LagPlanForKlasse(const TKjerneMaal& maal, TMaalemaate maate, double fFra,
                             double fTil, const TMaterialer& materialer, TMaterialklasse klasse)
{
    TPlanKlasse svar;
    svar.Klasse = klasse;
    double zMin = 0.0, zMax = 0.0;
    MetodensVindu(maate, zMin, zMax);
    const int nMaks = PlanNMaks(maal);
    TKjerneMaal en = maal;
    // The check uses one turn, so the N that came with maal, which may be unset, does not decide
    // whether a plan can be made.
    en.N = 1;
    if (!std::isfinite(BeregnL0(en)) || !(fFra > 0.0) || !(fTil > fFra)) return svar;
    std::vector<TMuRutenett> rutenett;
    for (const auto& m : materialer) {
        if (KlasseFor(*m) == klasse) rutenett.push_back(LagRutenett(*m, fFra, fTil));
    }
    // Indexed by N itself, so entry 0 stays NaN and is not used.
    std::vector<double> median(static_cast<std::size_t>(nMaks) + 1, NaN);
    for (int n = 1; n <= nMaks; ++n) {
        TKjerneMaal med_n = maal;
        med_n.N = n;
        const double l0 = BeregnL0(med_n);
        std::vector<double> andeler;
        for (const TMuRutenett& r : rutenett) {
            const double a = AndelPaaRutenett(r, l0, zMin, zMax, fTil, 1.0, PlanViklingCpPF);
            if (std::isfinite(a)) andeler.push_back(a);
        }
        // Counting once is enough: whether a curve covers the band depends on the frequencies, not
        // on the turns.
        if (n == 1) svar.AntMaterialer = static_cast<int>(andeler.size());
        median[static_cast<std::size_t>(n)] = MedianAv(andeler);
    }
    for (int n = 1; n <= nMaks; ++n) {
        const double a = median[static_cast<std::size_t>(n)];
        // Strictly greater, so of equally good N the one with the fewest turns is chosen.
        if (std::isfinite(a) && a > svar.Andel) {
            svar.Andel = a;
            svar.NBest = n;
        }
    }
    if (svar.NBest > 0) {
        // The contiguous N around the best whose median is nearly as good.
        const auto naer = [&](int n) {
            const double a = median[static_cast<std::size_t>(n)];
            // The slack is 0.05 in share: with a best of 0.80, an N at 0.76 still belongs and one
            // at 0.74 ends the range, even if a later N is good again.
            return std::isfinite(a) && a >= svar.Andel - 0.05;
        };
        svar.NFra = svar.NTil = svar.NBest;
        while (svar.NFra > 1 && naer(svar.NFra - 1)) --svar.NFra;
        while (svar.NTil < nMaks && naer(svar.NTil + 1)) ++svar.NTil;
    }
    return svar;
}

}  // namespace

TPlan Planlegg(const TKjerneMaal& maal, TMaalemaate maate, double fFra, double fTil,
               const TMaterialer& materialer)
{
    TPlan plan;
    plan.Maate = maate;
    plan.FFra = fFra;
    plan.FTil = fTil;
    MetodensVindu(maate, plan.ZMin, plan.ZMax);
    plan.NMaks = PlanNMaks(maal);
    for (const TMaterialklasse klasse : Materialklasser) {
        bool finnes = false;
        for (const auto& m : materialer) finnes = finnes || KlasseFor(*m) == klasse;
        // A class without materials is left out altogether. One whose materials do not cover the
        // band stays in the plan with AntMaterialer 0, and PlanTekst passes it over.
        if (!finnes) continue;
        plan.Klasser.push_back(PlanForKlasse(maal, maate, fFra, fTil, materialer, klasse));
    }
    return plan;
}

std::string NTekst(const TPlanKlasse& k)
{
    if (k.NBest == 0) return "ingen N passer";
    if (k.NFra == k.NTil) return "N = " + std::to_string(k.NFra);
    return "N = " + std::to_string(k.NFra) + "\xE2\x80\x93" + std::to_string(k.NTil);
}

std::string PlanTekst(const TPlan& plan)
{
    std::string t = std::string("Forslag for ") + KortMaatenavn(plan.Maate) + " " +
                    BaandTekst(plan.FFra, plan.FTil) + ":";
    bool forste = true;
    for (const TPlanKlasse& k : plan.Klasser) {
        if (k.AntMaterialer == 0) continue;
        // The cut of 4 characters below removes the "N = " that NTekst writes, so the two must
        // change together. The result reads like "N = 3–5 for NiZn, 8–10 for MnZn".
        std::string n = NTekst(k);
        // "N =" once, at the first class that has an N.
        if (!forste && k.NBest > 0) n = n.substr(4);
        if (k.NBest > 0) forste = false;
        // The text ends in ":" only until the first class is added, which picks the separator here
        // and tells the line after the loop that no class was added.
        t += std::string(t.back() == ':' ? " " : ", ") + n + " for " + KlasseNavn(k.Klasse);
    }
    if (t.back() == ':') t += " ingen materialer dekker b\xC3\xA5ndet";
    return t;
}

std::string MaaleRaad(const TZPunkter& punkter, double fOvre, const TAnalyseOppsett& o,
                      const TPlanKlasse* plan)
{
    // The analysed band: every converted point up to the upper frequency.
    std::vector<const TZPunkt*> baand;
    for (const TZPunkt& p : punkter) {
        if (!(p.Frekvens > 0.0) || !std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        // An upper frequency that is not finite means no upper limit.
        if (std::isfinite(fOvre) && p.Frekvens > fOvre) continue;
        baand.push_back(&p);
    }
    if (baand.size() < 10) return {};
    // Each point stands for its share of the band in ln f (half the way to
    // each neighbour), so that a linear sweep counts its low decades fully.
    double lav = 0.0, hoy = 0.0, alt = 0.0;
    for (std::size_t i = 0; i < baand.size(); ++i) {
        const double ned = std::log(baand[i > 0 ? i - 1 : i]->Frekvens);
        const double opp = std::log(baand[i + 1 < baand.size() ? i + 1 : i]->Frekvens);
        // The end points have a neighbour on one side only and get half a share, so the weights
        // add up to the band's whole width: 1, 10 and 100 MHz weigh 1.15, 2.30 and 1.15, together
        // ln 100. This relies on the points coming in rising frequency.
        const double w = 0.5 * (opp - ned);
        const double absz = Modulus(baand[i]->Z);
        alt += w;
        if (absz < o.ZMin) lav += w;
        if (absz > o.ZMax) hoy += w;
    }
    // The first test also stops a band whose points all share one frequency, where the weights are
    // zero.
    if (!(alt > 0.0) || lav + hoy < RaadAndel * alt) return {};
    const bool under = lav >= hoy;

    std::string linje;
    if (under) {
        // Up to the first point in the window after the last one below it.
        std::size_t siste = 0;
        for (std::size_t i = 0; i < baand.size(); ++i) {
            // There is at least one such point, since under means that lav has weight. If the last
            // point of the band is still below, no point after it can name the limit, and the text
            // says "Opp til" the band's end.
            if (Modulus(baand[i]->Z) < o.ZMin) siste = i;
        }
        linje = siste + 1 < baand.size()
                    ? "Under " + FormaterFrekvens(baand[siste + 1]->Frekvens)
                    : "Opp til " + FormaterFrekvens(baand.back()->Frekvens);
        linje += " var |Z| under " + FormaterKort(o.ZMin, 3) + " \xCE\xA9: ";
    } else {
        std::size_t forste = baand.size() - 1;
        for (std::size_t i = baand.size(); i-- > 0;) {
            // Walking down from the top leaves forste at the lowest point above the window. The
            // text names the point before it, or the band's start when there is none.
            if (Modulus(baand[i]->Z) > o.ZMax) forste = i;
        }
        linje = forste > 0 ? "Over " + FormaterFrekvens(baand[forste - 1]->Frekvens)
                           : "Fra " + FormaterFrekvens(baand.front()->Frekvens);
        linje += " var |Z| over " + FormaterKort(o.ZMax, 0) + " \xCE\xA9: ";
    }

    std::vector<std::string> forslag;
    // Low |Z| points to the shunt method and high |Z| to the series method, and a method already
    // in use is not suggested.
    if (under && o.Maate != mmS21Shunt) forslag.emplace_back(KortMaatenavn(mmS21Shunt));
    if (!under && o.Maate != mmS21Serie) forslag.emplace_back(KortMaatenavn(mmS21Serie));
    // The planner's N for the class found, when the turns wound lie outside it.
    if (plan != nullptr && plan->NBest > 0 && !o.UkjenteMaal &&
        (o.KjerneMaal.N < plan->NFra || o.KjerneMaal.N > plan->NTil)) {
        forslag.push_back(NTekst(*plan));
    }
    // Without a remedy the observation alone is not shown.
    if (forslag.empty()) return {};
    linje += forslag.front();
    // There are at most two suggestions, one method and one N, so a single "eller" is enough.
    if (forslag.size() > 1) linje += " eller " + forslag[1];
    return linje + " gir sikrere verdier der.";
}

std::string VindingRaad(double muI, int n, const TPlanKlasse& plan, TMaalemaate maate,
                        double fFra, double fTil)
{
    if (plan.NBest <= 0 || !std::isfinite(muI)) return {};
    const std::string hvem = " (forslaget for " + std::string(KlasseNavn(plan.Klasse)) + " med " +
                             KortMaatenavn(maate) + " " + BaandTekst(fFra, fTil) + ")";
    // Both the material and the turns must point the same way: µi 120 with 5 turns against a plan
    // of 8–10 gives this advice, while 9 turns give none. Between 150 and 300 nothing is said,
    // whatever the turns.
    if (muI < 150.0 && n < plan.NFra) {
        return "\xC2\xB5i er lav (under 150). Vikle gjerne " + NTekst(plan) + hvem +
               " og m\xC3\xA5l p\xC3\xA5 nytt, s\xC3\xA5 blir lavfrekvensdelen sikrere.";
    }
    if (muI > 300.0 && n > plan.NTil) {
        return "H\xC3\xB8y \xC2\xB5 med mange vindinger gir tidlig egenresonans. " + NTekst(plan) +
               " anbefales" + hvem + ".";
    }
    return {};
}
