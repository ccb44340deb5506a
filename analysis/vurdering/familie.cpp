/*
 * Groups materials into families by name and decides which materials can replace one another.
 * FamilieAvNavn holds the name rule, and the family lookups over ranked results and the
 * equivalence tests all build on it, so renaming a material can move it to another family.
 * Tilsvarende accepts a pair by family first, then by type, tolerance band and curve distance.
 * Nothing is kept between calls, and the results passed in must already be ranked.
 */
#include "familie.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

std::string MaterialFamilie(const TMaterial& m)
{
    return FamilieAvNavn(m.Navn);
}

std::string FamilieAvNavn(const std::string& navn)
{
    if (navn.empty() || navn.back() != ')') return navn;
    // The last " (" is taken, so an earlier parenthesis stays in the family name. A name that
    // starts with " (" is kept whole, as cutting it would leave an empty family.
    const auto start = navn.rfind(" (");
    if (start == std::string::npos || start == 0) return navn;
    if (navn.find("tabell", start) == std::string::npos) return navn;
    return navn.substr(0, start);
}

bool SammeFamilie(const TMaterial& a, const TMaterial& b)
{
    return &a == &b || MaterialFamilie(a) == MaterialFamilie(b);
}

bool TapAnslag(const TMaterial& m)
{
    if (m.Type != "jernpulver" || m.Mu1.size() < 2) return false;
    double forste = 0.0;
    for (std::size_t i = 0; i < m.Mu1.size(); ++i) {
        if (!(m.Mu1[i] > 0.0)) return false;
        const double forhold = m.Mu2[i] / m.Mu1[i];
        if (i == 0) {
            forste = forhold;
            // The first ratio is the divisor for the later rows, so it must be positive; the
            // negated test also turns away NaN.
            if (!(forste > 0.0)) return false;
        } else if (std::fabs(forhold / forste - 1.0) > 0.01) {
            // Each row is held against the first, not its neighbour, so a slow drift cannot pass:
            // 0.0100 followed by 0.0102 is 2 % off and fails.
            return false;
        }
    }
    return true;
}

bool BareNivaa(const TMaterial& a, const TMaterial& b)
{
    if (&a == &b || a.Type != "jernpulver" || b.Type != "jernpulver") return false;
    double forste = 0.0;
    int felles = 0;
    for (std::size_t i = 0; i < a.Frekvenser.size(); ++i) {
        double mu1 = 0.0, mu2 = 0.0;
        // Rows skipped here do not count in `felles`, so the reference ratio comes from the first
        // usable row, not necessarily row 0.
        if (!MuVed(b, a.Frekvenser[i], mu1, mu2) || !(mu1 > 0.0) || !(a.Mu1[i] > 0.0)) continue;
        const double forhold = a.Mu1[i] / mu1;
        if (felles++ == 0) {
            forste = forhold;
        } else if (std::fabs(forhold / forste - 1.0) > 0.01) {
            return false;
        }
    }
    return felles >= 3;
}

std::vector<TFamilie> FamilierISettet(const TResultater& resultater, int antall)
{
    std::vector<TFamilie> familier;
    // A negative `antall` must become 0 before the conversion to an unsigned type; -1 would
    // otherwise turn into a huge count and take in all results. Each result counted must have a
    // Material, since it is dereferenced unchecked.
    const std::size_t n = std::min<std::size_t>(resultater.size(), antall > 0 ? antall : 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string navn = MaterialFamilie(*resultater[i].Material);
        auto f = std::find_if(familier.begin(), familier.end(),
                              [&](const TFamilie& x) { return x.Navn == navn; });
        if (f == familier.end()) {
            familier.push_back({navn, {i}, resultater[i].Material->Navn});
        } else {
            f->Medlemmer.push_back(i);
            // Rebuilt from Navn at every new member, so the suffix is replaced rather than
            // appended: the third member turns "begge" into "alle 3".
            f->Visning = f->Navn + (f->Medlemmer.size() == 2
                                        ? " (begge tabellene passer)"
                                        : " (alle " + std::to_string(f->Medlemmer.size()) +
                                              " tabellene passer)");
        }
    }
    return familier;
}

std::size_t NesteFamilie(const TResultater& resultater)
{
    if (resultater.empty() || resultater[0].Material == nullptr) return resultater.size();
    for (std::size_t i = 1; i < resultater.size(); ++i) {
        const TResultat& r = resultater[i];
        // Unfitted results have infinite cost and rank last, so the first one ends the search.
        if (r.Material == nullptr || std::isnan(r.Feil)) break;
        if (!SammeFamilie(*r.Material, *resultater[0].Material)) return i;
    }
    return resultater.size();
}

double KurveAvstand(const TMaterial& a, const TMaterial& b)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    if (a.Frekvenser.empty() || b.Frekvenser.empty()) return Nan;
    const double fra = std::max({a.Frekvenser.front(), b.Frekvenser.front(), TilsvarendeFra});
    const double til = std::min({a.Frekvenser.back(), b.Frekvenser.back(), TilsvarendeTil});
    // Written as a negation so that an empty overlap (til below fra) and NaN fail too. Curves
    // sharing 1 to 1.4 MHz give NaN, 1 to 2 MHz are compared.
    if (!(til >= 1.5 * fra)) return Nan;
    constexpr int Punkter = 60;
    double sum = 0.0;
    int antall = 0;
    for (int i = 0; i < Punkter; ++i) {
        const double f = fra * std::pow(til / fra, static_cast<double>(i) / (Punkter - 1));
        double a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
        if (!MuVed(a, f, a1, a2) || !MuVed(b, f, b1, b2)) continue;
        const std::complex<double> mua{a1, -a2}, mub{b1, -b2};
        // The logarithm of zero is infinite and would spoil the whole sum.
        if (std::abs(mua) == 0.0 || std::abs(mub) == 0.0) continue;
        // The norm is the squared log ratio of the magnitudes plus the squared angle difference.
        // With equal angles and 10 % between the magnitudes it is (ln 1.1)² = 0.0091, which gives
        // a distance of 0.095.
        sum += std::norm(std::log(mua) - std::log(mub));
        ++antall;
    }
    return antall > 0 ? std::sqrt(sum / antall) : Nan;
}

bool InnenforToleransen(const TMaterial& a, const TMaterial& b)
{
    const double mua = KatalogMuI(a), mub = KatalogMuI(b);
    if (!(mua > 0.0) || !(mub > 0.0)) return false;
    auto innenfor = [](const TMaterial& m, double mu, double annen) {
        return annen >= mu * (1.0 - m.ToleranseUnder) && annen <= mu * (1.0 + m.ToleranseOver);
    };
    // Both directions are needed: 800 lies inside 1000 ± 25 % (750 to 1250), but 1000 lies outside
    // 800 ± 20 % (640 to 960), so that pair fails.
    return innenfor(a, mua, mub) && innenfor(b, mub, mua);
}

bool Tilsvarende(const TMaterial& a, const TMaterial& b)
{
    if (SammeFamilie(a, b)) return true;
    if (a.Type != b.Type || !InnenforToleransen(a, b)) return false;
    const double d = KurveAvstand(a, b);
    // A NaN distance compares false, so curves with too little in common are not equivalents.
    return d <= TilsvarendeAvstand;
}

std::vector<std::string> TilsvarendeFamilier(const TMaterial& m,
                                             const std::vector<const TMaterial*>& materialer)
{
    std::vector<std::string> familier;
    for (const TMaterial* annen : materialer) {
        if (annen == nullptr || SammeFamilie(m, *annen) || !Tilsvarende(m, *annen)) continue;
        const std::string f = MaterialFamilie(*annen);
        // Two tables of one family may both qualify; the search keeps the name from being listed
        // twice.
        if (std::find(familier.begin(), familier.end(), f) == familier.end()) familier.push_back(f);
    }
    return familier;
}

std::vector<std::string> TilsvarendeFamilier(const TMaterial& m, const TMaterialer& materialer)
{
    std::vector<const TMaterial*> liste;
    liste.reserve(materialer.size());
    // The pointers are only borrowed for the call; the answer holds strings.
    for (const auto& a : materialer) liste.push_back(a.get());
    return TilsvarendeFamilier(m, liste);
}
