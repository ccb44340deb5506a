#include "grafdata.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <tuple>

const std::array<const char*, AntSerier> SerieTitler = {
    "|Z| målt",   "|X| målt",    "R målt",      "|Z| modell", "|X| modell",   "R modell",
    "µ' målt",    "µ'' målt",    "µ' katalog",  "µ'' katalog", "R/X målt",    "µ''/µ' katalog",
    "|Z| vikling 1", "|Z| vikling 2",
};

namespace {

constexpr double MHz = 1e6;

// Adds a point; values that a logarithmic axis cannot show are left out.
void Legg(TSerie& serie, double frekvens, double verdi)
{
    if (!std::isfinite(verdi) || !std::isfinite(frekvens)) return;
    serie.X.push_back(frekvens / MHz);
    serie.Y.push_back(verdi);
}

// Points left out of a curve break it: the next value of a series that
// already has one follows a gap (a NaN value at the first left-out
// frequency), so that the chart does not join the two sides with a line.
struct THull {
    std::array<double, AntSerier> Fra;  // NaN: no gap waiting
    THull() { Fra.fill(std::numeric_limits<double>::quiet_NaN()); }
    // A point left out of the series `serier`.
    void Merk(const TGrafData& g, std::initializer_list<TSerieNr> serier, double f)
    {
        for (const TSerieNr nr : serier) {
            if (!g[nr].Y.empty() && std::isnan(Fra[nr])) Fra[nr] = f;
        }
    }
    void Legg(TGrafData& g, TSerieNr nr, double frekvens, double verdi)
    {
        if (!std::isfinite(verdi) || !std::isfinite(frekvens)) return;
        if (!std::isnan(Fra[nr])) {
            g[nr].X.push_back(Fra[nr] / MHz);
            g[nr].Y.push_back(std::numeric_limits<double>::quiet_NaN());
            Fra[nr] = std::numeric_limits<double>::quiet_NaN();
        }
        ::Legg(g[nr], frekvens, verdi);
    }
};

void MaalteKurver(const TZPunkter& zpunkter, TGrafData& g)
{
    THull hull;
    for (const TZPunkt& p : zpunkter) {
        if (!p.Gyldig) {
            hull.Merk(g, {snZMaalt, snRMaalt, snXMaalt, snMu1Maalt, snMu2Maalt, snRXMaalt}, p.Frekvens);
            continue;
        }
        const double r = p.Z.real();
        const double x = p.Z.imag();
        hull.Legg(g, snZMaalt, p.Frekvens, std::hypot(r, x));
        if (r > 0.0) hull.Legg(g, snRMaalt, p.Frekvens, r);
        if (x != 0.0) hull.Legg(g, snXMaalt, p.Frekvens, std::abs(x));
        if (!std::isnan(p.Mu1)) {
            if (p.Mu1 > 0.0) hull.Legg(g, snMu1Maalt, p.Frekvens, p.Mu1);
            if (p.Mu2 > 0.0) hull.Legg(g, snMu2Maalt, p.Frekvens, p.Mu2);
        }
        if (x > 0.0 && r > 0.0) hull.Legg(g, snRXMaalt, p.Frekvens, r / x);
    }
}

void ModellKurver(const TZPunkter& zpunkter, const TResultat& res, const TAnalyseOppsett& oppsett,
                  TGrafData& g)
{
    const double l0 = L0ForTilpasning(oppsett);
    THull hull;
    for (const TZPunkt& p : zpunkter) {
        TKompleks zm;
        if (!p.IAnalyse || !ModellImpedans(*res.Material, p.Frekvens, l0, res.MuSkala, res.CpPF, zm)) {
            hull.Merk(g, {snZModell, snRModell, snXModell}, p.Frekvens);
            continue;
        }
        hull.Legg(g, snZModell, p.Frekvens, std::hypot(zm.real(), zm.imag()));
        if (zm.real() > 0.0) hull.Legg(g, snRModell, p.Frekvens, zm.real());
        if (zm.imag() != 0.0) hull.Legg(g, snXModell, p.Frekvens, std::abs(zm.imag()));
    }
}

// The catalogue within a factor 3 of the measured span.
void KatalogKurver(const TZPunkter& zpunkter, const TMaterial& m, bool ukjente_maal, TGrafData& g)
{
    const std::size_t n = std::min({m.Frekvenser.size(), m.Mu1.size(), m.Mu2.size()});
    for (std::size_t k = 0; k < n; ++k) {
        const double f = m.Frekvenser[k];
        const double mu1 = m.Mu1[k];
        const double mu2 = m.Mu2[k];
        if (!zpunkter.empty() &&
            (f < zpunkter.front().Frekvens / 3.0 || f > zpunkter.back().Frekvens * 3.0)) {
            continue;
        }
        if (!ukjente_maal) {
            if (mu1 > 0.0) Legg(g[snMu1Katalog], f, mu1);
            if (mu2 > 0.0) Legg(g[snMu2Katalog], f, mu2);
        }
        if (mu1 > 0.0 && mu2 > 0.0) Legg(g[snRXKatalog], f, mu2 / mu1);
    }
}

}  // namespace

void FyllGrafer(const TZPunkter& zpunkter, const TResultater& resultater, int rad,
                const TAnalyseOppsett& oppsett, TGrafData& g)
{
    for (int s = 0; s < AntSerier; ++s) {
        g[s].Tittel = SerieTitler[s];
        g[s].X.clear();
        g[s].Y.clear();
    }
    MaalteKurver(zpunkter, g);

    if (rad < 1 || static_cast<std::size_t>(rad) > resultater.size()) return;
    const TResultat& res = resultater[static_cast<std::size_t>(rad - 1)];
    if (res.Material == nullptr || std::isnan(res.Feil)) return;

    const std::string& navn = res.Material->Navn;
    g[snZModell].Tittel = "|Z| " + navn;
    g[snRModell].Tittel = "R " + navn;
    g[snXModell].Tittel = "|X| " + navn;
    // The dashed permeability curves are the catalogue's, not the fit's.
    g[snMu1Katalog].Tittel = "µ' katalog " + navn;
    g[snMu2Katalog].Tittel = "µ'' katalog " + navn;
    g[snRXKatalog].Tittel = "µ''/µ' katalog " + navn;

    ModellKurver(zpunkter, res, oppsett, g);
    KatalogKurver(zpunkter, *res.Material, oppsett.UkjenteMaal, g);
}

void FyllViklinger(const TZPunkter& vikling1, int n1, const TZPunkter& vikling2, int n2,
                   int nKjerne, TGrafData& g)
{
    for (const auto& [z, n, nr] : {std::tuple{&vikling1, n1, snZVikling1},
                                   std::tuple{&vikling2, n2, snZVikling2}}) {
        TSerie& s = g[nr];
        s.Tittel = "|Z| N = " + std::to_string(n) + " målt";
        s.X.clear();
        s.Y.clear();
        THull hull;
        for (const TZPunkt& p : *z) {
            if (!p.Gyldig) {
                hull.Merk(g, {nr}, p.Frekvens);
                continue;
            }
            hull.Legg(g, nr, p.Frekvens, std::hypot(p.Z.real(), p.Z.imag()));
        }
    }
    const std::string del = " kjernens del (N = " + std::to_string(nKjerne) + ")";
    g[snZMaalt].Tittel = "|Z|" + del;
    g[snXMaalt].Tittel = "|X|" + del;
    g[snRMaalt].Tittel = "R" + del;
}

std::vector<double> LogMerker(bool en_to_fem)
{
    std::vector<double> merker;
    const double faktorer[] = {1.0, 2.0, 5.0};
    for (int i = -3; i <= 7; ++i) {
        // 10^|i| is exact; dividing by it rounds 2 × 10^-3 to the double
        // nearest 0.002, as the literal would.
        double dekade = 1.0;
        for (int k = 0; k < std::abs(i); ++k) dekade *= 10.0;
        for (const double f : faktorer) {
            merker.push_back(i < 0 ? f / dekade : f * dekade);
            if (!en_to_fem) break;
        }
    }
    return merker;
}

std::string MerkeTekst(double v)
{
    if (v >= 1e6) return FormaterTall(v / 1e6, 0) + " M";
    if (v >= 1e4) return FormaterTall(v / 1e3, 0) + " k";
    if (v >= 1.0) return FormaterTall(v, 0);
    if (v >= 0.1) return FormaterTall(v, 1);
    if (v >= 0.01) return FormaterTall(v, 2);
    return FormaterTall(v, 3);
}
