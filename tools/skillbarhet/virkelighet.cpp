/*
 * Places single cases among synthetic samples whose true material is known. Virkelighet analyses
 * the samples of each seed, keeps the cost and margin of those answered right, and sorts the two
 * lists. Each case then gets the share of right answers lying below its own cost and margin. The
 * cases are the sweep passed in, if it has points, and every table of a mix that has another
 * table, analysed with that table taken out. VirkelighetRapport prints the percentiles and one
 * line per case.
 */
#include "familie.h"
#include "paalitelighet.h"
#include "punkter.h"
#include "skillbarhet.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties are not counted as below, since lower_bound stops at the first value not less than verdi: 2
// in {1, 2, 2, 4} gives 1/4 = 0.25. The list must be sorted; an empty one gives NaN.
double Andel(const std::vector<double>& sortert, double verdi)
{
    if (sortert.empty()) return std::numeric_limits<double>::quiet_NaN();
    const auto i = std::lower_bound(sortert.begin(), sortert.end(), verdi);
    return static_cast<double>(i - sortert.begin()) / static_cast<double>(sortert.size());
}

double Persentil(const std::vector<double>& sortert, double p)
{
    if (sortert.empty()) return std::numeric_limits<double>::quiet_NaN();
    // Nearest rank without interpolation; adding 0.5 makes the cast round. Ten values and p = 0.25
    // give 2.25 + 0.5, so index 2, the third smallest.
    const auto i = static_cast<std::size_t>(p * static_cast<double>(sortert.size() - 1) + 0.5);
    return sortert[std::min(i, sortert.size() - 1)];
}

// The outcome of one real case analysed as the window does, its truth the
// family `familie` (or an equivalent of `sann`).
TVirkeligTilfelle Tilfelle(const std::string& navn, const TPunkter& punkter,
                           const TAnalyseOppsett& o, const TMaterialer& bibliotek,
                           const TMaterial& sann)
{
    TVirkeligTilfelle t;
    t.Navn = navn;
    TAnalyseKjoring k;
    KjorAnalyse(punkter, o, bibliotek, k);
    // Without an answer only the name is filled in; the case is still listed.
    if (!k.Vurdering.HarSvar) return t;
    const TProeveUtfall u = Utfall(k, sann, bibliotek);
    t.Riktig = u.RiktigSvar;
    t.Kostnad = k.Resultater.front().Kostnad;
    t.Margin = MarginTilNeste(k.Resultater, k.Vurdering.Tilsvarende);
    return t;
}

}  // namespace

TProeve ReferanseProeve(const TMaterial& m)
{
    // Core, turns, fixture and noise level are fixed, so cases differ only by material. The sample
    // points to m, which must outlive it.
    TProeve p;
    p.Material = &m;
    p.Familie = MaterialFamilie(m);
    p.Sann = {12.70, 7.15, 4.90, 8};
    p.Maalt = p.Sann;
    p.LsNH = 10.0;
    p.CpPF = 2.0;
    p.StoyAbs = 5e-4;
    p.Maate = mmS21Serie;
    return p;
}

TVirkelighet Virkelighet(const TMaterialer& bibliotek, int antall,
                         const std::vector<std::uint32_t>& fro, const TPunkter& fil,
                         const std::string& filnavn, const TKjerneMaal& kjerne, TMaalemaate maate)
{
    TVirkelighet v;
    for (const std::uint32_t f : fro) {
        const std::vector<TProeve> proever = LagProever(bibliotek, antall, f);
        for (std::size_t i = 0; i < proever.size(); ++i) {
            const TProeve& p = proever[i];
            const TPunkter punkter = SyntetiserProeve(p, f + static_cast<std::uint32_t>(i));
            TAnalyseKjoring k;
            KjorAnalyse(punkter, ProeveOppsett(p, pmRobust, p.Sann.N), bibliotek, k);
            // Both lists and the counter grow together, and only for right answers.
            if (!k.Vurdering.HarSvar || k.Vurdering.ForLiteData) continue;
            if (!Utfall(k, *p.Material, bibliotek).RiktigSvar) continue;
            ++v.AntallRiktige;
            v.Kostnader.push_back(k.Resultater.front().Kostnad);
            v.Marginer.push_back(MarginTilNeste(k.Resultater, k.Vurdering.Tilsvarende));
        }
    }
    // Sorted separately, so equal positions no longer belong to the same sample. This must come
    // before legg, whose shares need the order.
    std::sort(v.Kostnader.begin(), v.Kostnader.end());
    std::sort(v.Marginer.begin(), v.Marginer.end());

    const auto legg = [&v](TVirkeligTilfelle t) {
        t.KostnadAndel = Andel(v.Kostnader, t.Kostnad);
        t.MarginAndel = Andel(v.Marginer, t.Margin);
        v.Tilfeller.push_back(t);
    };
    if (!fil.empty()) {
        TProeve p;
        p.Maalt = kjerne;
        p.Maate = maate;
        // The sweep is judged against this material whatever filnavn says, and is left out if the
        // library lacks it.
        const TMaterial* m43 = FinnMaterialNavn(bibliotek, "Fair-Rite 43");
        if (m43 != nullptr) {
            legg(Tilfelle(filnavn, fil, ProeveOppsett(p, pmRobust, kjerne.N), bibliotek, *m43));
        }
    }
    // Each table of a mix with two, analysed without itself.
    for (const auto& a : bibliotek) {
        bool toTabeller = false;
        for (const auto& b : bibliotek) toTabeller = toTabeller || (a != b && SammeFamilie(*a, *b));
        if (!toTabeller) continue;
        TMaterialer uten;
        for (const auto& b : bibliotek) {
            // The library owns its materials through unique pointers, so the reduced one takes
            // copies. With its own table gone, a can only be answered through a relative or an
            // equivalent.
            if (b != a) uten.push_back(std::make_unique<TMaterial>(*b));
        }
        const TProeve p = ReferanseProeve(*a);
        legg(Tilfelle(a->Navn + " som kjerne, uten sin egen tabell",
                      SyntetiserProeve(p, 1), ProeveOppsett(p, pmRobust, p.Sann.N), uten, *a));
    }
    return v;
}

std::vector<std::string> VirkelighetRapport(const TVirkelighet& v)
{
    std::vector<std::string> linjer;
    linjer.push_back("Riktige svar i samlingen (robust, kjente mål): " +
                     std::to_string(v.AntallRiktige) + ".");
    for (const auto& [navn, verdier] : {std::pair{"beste kostnad", &v.Kostnader},
                                        std::pair{"margin", &v.Marginer}}) {
        linjer.push_back(std::string("  ") + navn + ": 5 % " + FormaterTall(Persentil(*verdier, 0.05), 3) +
                         ", 25 % " + FormaterTall(Persentil(*verdier, 0.25), 3) + ", median " +
                         FormaterTall(Persentil(*verdier, 0.5), 3) + ", 75 % " +
                         FormaterTall(Persentil(*verdier, 0.75), 3) + ", 95 % " +
                         FormaterTall(Persentil(*verdier, 0.95), 3) + ".");
    }
    for (const TVirkeligTilfelle& t : v.Tilfeller) {
        // Shares are fractions, so 0.25 prints as 25 %.
        linjer.push_back("  " + t.Navn + ": " + (t.Riktig ? "riktig" : "feil") + ", kostnad " +
                         FormaterTall(t.Kostnad, 3) + " (over " +
                         FormaterTall(100.0 * t.KostnadAndel, 0) + " % av de riktige), margin " +
                         FormaterTall(t.Margin, 2) + " (over " +
                         FormaterTall(100.0 * t.MarginAndel, 0) + " %).");
    }
    return linjer;
}
