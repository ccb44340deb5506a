#include "grafdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Punkter = std::vector<std::pair<double, double>>;  // (MHz, value)
constexpr double Hull = -1.0;  // a gap (NaN) in what Innhold gives

Punkter Innhold(const TSerie& s)
{
    EXPECT_EQ(s.X.size(), s.Y.size()) << s.Tittel;
    Punkter p;
    for (size_t i = 0; i < s.X.size() && i < s.Y.size(); ++i) {
        p.emplace_back(s.X[i], std::isnan(s.Y[i]) ? Hull : s.Y[i]);
    }
    return p;
}

TZPunkt ZPunkt(double f, double r, double x, bool gyldig, bool i_analyse, double mu1, double mu2)
{
    TZPunkt p;
    p.Frekvens = f;
    p.Z = {r, x};
    p.Gyldig = gyldig;
    p.IAnalyse = i_analyse;
    p.Mu1 = mu1;
    p.Mu2 = mu2;
    return p;
}

TMaterial Materiale(const std::string& navn, std::vector<double> f, std::vector<double> mu1,
                    std::vector<double> mu2)
{
    TMaterial m;
    m.Navn = navn;
    m.Frekvenser = std::move(f);
    m.Mu1 = std::move(mu1);
    m.Mu2 = std::move(mu2);
    return m;
}

TResultat Resultat(const TMaterial& m, double feil = 0.05)
{
    TResultat r;
    r.Material = &m;
    r.Feil = feil;
    r.MuSkala = 1.2;
    r.CpPF = 3.0;
    return r;
}

void ForventTitlerVedOppretting(const TGrafData& g)
{
    const char* titler[] = {"|Z| målt",    "|X| målt",    "R målt",   "|Z| modell",
                            "|X| modell",  "R modell",    "µ' målt",  "µ'' målt",
                            "µ' katalog",  "µ'' katalog", "R/X målt", "µ''/µ' katalog",
                            "|Z| vikling 1", "|Z| vikling 2"};
    for (int s = 0; s < AntSerier; ++s) EXPECT_EQ(g[s].Tittel, titler[s]) << s;
}

void ForventTomme(const TGrafData& g, std::initializer_list<TSerieNr> serier)
{
    for (const TSerieNr s : serier) EXPECT_TRUE(g[s].X.empty()) << g[s].Tittel;
}

// 1 to 100 MHz; the first point lies outside the valid window.
TZPunkter Maaling()
{
    TZPunkter z;
    for (int i = 0; i <= 20; ++i) {
        const double f = 1e6 * std::pow(100.0, i / 20.0);
        z.push_back(ZPunkt(f, 2.0 * i + 1.0, 30.0 - i, i > 0, i >= 2 && i <= 15, 100.0, 10.0));
    }
    return z;
}

}  // namespace

TEST(FyllGrafer, MaalteKurver)
{
    const TZPunkter z = {
        ZPunkt(1e6, 10, 20, true, true, 5, 2),
        ZPunkt(2e6, 0, -30, true, true, -3, 0),    // no R, |X| of a negative X, no µ
        ZPunkt(3e6, 5, 5, false, false, 5, 5),     // not valid: in no chart
        ZPunkt(4e6, -4, 3, true, false, 1, -1),    // negative R
        ZPunkt(5e6, 7, 0, true, true, NaN, NaN),   // X = 0, µ not computed
        ZPunkt(6e6, 6, -8, true, true, 2, 0.5),    // above resonance: no R/X
    };
    TGrafData g;
    FyllGrafer(z, {}, 0, TAnalyseOppsett{}, g);
    ForventTitlerVedOppretting(g);
    // The point left out at 3 MHz breaks every curve that goes on after it.
    EXPECT_EQ(Innhold(g[snZMaalt]),
              (Punkter{{1, std::hypot(10, 20)}, {2, 30}, {3, Hull}, {4, 5}, {5, 7}, {6, 10}}));
    EXPECT_EQ(Innhold(g[snRMaalt]), (Punkter{{1, 10}, {3, Hull}, {5, 7}, {6, 6}}));
    EXPECT_EQ(Innhold(g[snXMaalt]), (Punkter{{1, 20}, {2, 30}, {3, Hull}, {4, 3}, {6, 8}}));
    EXPECT_EQ(Innhold(g[snMu1Maalt]), (Punkter{{1, 5}, {3, Hull}, {4, 1}, {6, 2}}));
    EXPECT_EQ(Innhold(g[snMu2Maalt]), (Punkter{{1, 2}, {3, Hull}, {6, 0.5}}));
    EXPECT_EQ(Innhold(g[snRXMaalt]), (Punkter{{1, 0.5}}));
    ForventTomme(g, {snZModell, snXModell, snRModell, snMu1Katalog, snMu2Katalog, snRXKatalog});
}

TEST(FyllGrafer, UtelattePunkterGirHull)
{
    // Valid, three left out (above the |Z| window), valid again; the model
    // over an analysis with a hole in it. Gaps only between shown points,
    // one per run of left-out points; none at the ends.
    TZPunkter z;
    const bool gyldig[] = {false, true, true, false, false, false, true, true, false};
    const bool analyse[] = {false, true, false, false, false, false, false, true, false};
    for (int i = 0; i < 9; ++i) {
        z.push_back(ZPunkt(1e6 * (i + 1), 10.0 + i, 20.0, gyldig[i], analyse[i], 5, 1));
    }
    const TMaterial m = Materiale("A", {1e5, 1e9}, {100, 100}, {1, 1});
    TAnalyseOppsett o;
    o.KjerneMaal = {12.7, 7.9, 6.35, 8};
    TGrafData g;
    FyllGrafer(z, {Resultat(m)}, 1, o, g);
    EXPECT_EQ(Innhold(g[snRMaalt]), (Punkter{{2, 11}, {3, 12}, {4, Hull}, {7, 16}, {8, 17}}));
    const Punkter modell = Innhold(g[snZModell]);
    ASSERT_EQ(modell.size(), 3u);
    EXPECT_EQ(modell[1], (std::pair<double, double>{3, Hull}));
    EXPECT_EQ(modell[0].first, 2);
    EXPECT_EQ(modell[2].first, 8);
}

TEST(FyllGrafer, RadVelgerMaterialetOgTitlene)
{
    const TMaterial a = Materiale("Alfa", {1e5, 1e9}, {100, 50}, {1, 80});
    const TMaterial b = Materiale("Beta", {1e5, 1e9}, {200, 20}, {2, 90});
    const TMaterial c = Materiale("Fair-Rite 43", {1e5, 1e9}, {800, 10}, {10, 60});
    const TResultater res = {Resultat(a), Resultat(b), Resultat(c)};
    const TZPunkter z = Maaling();
    TGrafData g;

    FyllGrafer(z, res, 3, TAnalyseOppsett{}, g);
    EXPECT_EQ(g[snZMaalt].Tittel, "|Z| målt");
    EXPECT_EQ(g[snZModell].Tittel, "|Z| Fair-Rite 43");
    EXPECT_EQ(g[snRModell].Tittel, "R Fair-Rite 43");
    EXPECT_EQ(g[snXModell].Tittel, "|X| Fair-Rite 43");
    EXPECT_EQ(g[snMu1Katalog].Tittel, "µ' katalog Fair-Rite 43");
    EXPECT_EQ(g[snMu2Katalog].Tittel, "µ'' katalog Fair-Rite 43");
    EXPECT_EQ(g[snRXKatalog].Tittel, "µ''/µ' katalog Fair-Rite 43");
    EXPECT_EQ(g[snRXMaalt].Tittel, "R/X målt");
    EXPECT_FALSE(g[snZModell].X.empty());

    FyllGrafer(z, res, 1, TAnalyseOppsett{}, g);
    EXPECT_EQ(g[snZModell].Tittel, "|Z| Alfa");

    // No such row, or none: only the measured curves, with the titles at creation.
    for (const int rad : {0, 4, -1}) {
        FyllGrafer(z, res, rad, TAnalyseOppsett{}, g);
        ForventTitlerVedOppretting(g);
        ForventTomme(g, {snZModell, snXModell, snRModell, snMu1Katalog, snMu2Katalog, snRXKatalog});
        EXPECT_EQ(g[snZMaalt].X.size(), 20u);
    }
    FyllGrafer(z, {}, 1, TAnalyseOppsett{}, g);
    ForventTitlerVedOppretting(g);
    ForventTomme(g, {snZModell, snRXKatalog});
}

TEST(FyllGrafer, ModellKurverBareOverAnalyseomraadet)
{
    // The material's data end at 20 MHz: held within 1 % above, none beyond.
    const TMaterial m = Materiale("Gamma", {1e5, 1e6, 5e6, 2e7}, {300, 250, 120, 30}, {5, 40, 110, 60});
    const TZPunkter z = Maaling();
    TAnalyseOppsett o;
    o.KjerneMaal = {12.7, 7.15, 4.9, 10};
    TGrafData g;
    FyllGrafer(z, {Resultat(m)}, 1, o, g);

    Punkter zm, rm, xm;
    const double l0 = L0ForTilpasning(o);
    for (const TZPunkt& p : z) {
        TKompleks modell;
        if (!p.IAnalyse || !ModellImpedans(m, p.Frekvens, l0, 1.2, 3.0, modell)) continue;
        zm.emplace_back(p.Frekvens / 1e6, std::abs(modell));
        if (modell.real() > 0) rm.emplace_back(p.Frekvens / 1e6, modell.real());
        if (modell.imag() != 0) xm.emplace_back(p.Frekvens / 1e6, std::abs(modell.imag()));
    }
    // Points 2 … 15 lie in the analysis range; those above 20,2 MHz have no model.
    ASSERT_EQ(zm.size(), 12u);
    EXPECT_NEAR(zm.front().first, std::pow(100.0, 0.1), 1e-12);
    const auto z_modell = Innhold(g[snZModell]);
    ASSERT_EQ(z_modell.size(), zm.size());
    for (size_t i = 0; i < zm.size(); ++i) {
        EXPECT_EQ(z_modell[i].first, zm[i].first);
        EXPECT_NEAR(z_modell[i].second, zm[i].second, 1e-12 * zm[i].second);
    }
    EXPECT_EQ(Innhold(g[snRModell]), rm);
    EXPECT_EQ(Innhold(g[snXModell]), xm);
    EXPECT_FALSE(rm.empty());
}

TEST(FyllGrafer, KatalogInnenforEnFaktorTre)
{
    // 10 kHz … 1 GHz against a measurement from 1 to 100 MHz (the first point
    // not valid, yet it sets the span): catalogue from 333,3 kHz to 300 MHz.
    const TMaterial m = Materiale(
        "Delta", {1e4, 1e5, 3.33e5, 3.334e5, 1e6, 1e7, 5e7, 1e8, 3e8, 3.001e8, 1e9},
        {500, 480, 470, 465, 400, 0, 200, 100, 20, 10, 5},
        {5, 10, 20, 25, 60, 150, 0, 120, 60, 40, 10});
    const TZPunkter z = Maaling();
    ASSERT_FALSE(z.front().Gyldig);
    TAnalyseOppsett o;
    o.KjerneMaal = {12.7, 7.15, 4.9, 10};
    TGrafData g;
    FyllGrafer(z, {Resultat(m)}, 1, o, g);
    EXPECT_EQ(Innhold(g[snMu1Katalog]),
              (Punkter{{0.3334, 465}, {1, 400}, {50, 200}, {100, 100}, {300, 20}}));
    EXPECT_EQ(Innhold(g[snMu2Katalog]),
              (Punkter{{0.3334, 25}, {1, 60}, {10, 150}, {100, 120}, {300, 60}}));
    EXPECT_EQ(Innhold(g[snRXKatalog]),
              (Punkter{{0.3334, 25.0 / 465}, {1, 60.0 / 400}, {100, 1.2}, {300, 3}}));

    // Without measured points the catalogue is drawn whole.
    FyllGrafer({}, {Resultat(m)}, 1, o, g);
    EXPECT_EQ(g[snMu2Katalog].X.size(), 10u);
    EXPECT_EQ(g[snMu2Katalog].X.front(), 0.01);
    EXPECT_EQ(g[snMu2Katalog].X.back(), 1000.0);
    ForventTomme(g, {snZMaalt, snZModell});
}

TEST(FyllGrafer, UkjenteMaalOgIkkeTilpasset)
{
    const TMaterial m = Materiale("Eps", {1e5, 1e7, 1e9}, {100, 80, 10}, {1, 40, 30});
    TZPunkter z = Maaling();
    for (TZPunkt& p : z) p.Mu1 = p.Mu2 = NaN;  // as converted with unknown dimensions
    TAnalyseOppsett o;
    o.UkjenteMaal = true;
    TGrafData g;
    FyllGrafer(z, {Resultat(m)}, 1, o, g);
    ForventTomme(g, {snMu1Maalt, snMu2Maalt, snMu1Katalog, snMu2Katalog});
    EXPECT_EQ(g[snMu1Katalog].Tittel, "µ' katalog Eps");
    EXPECT_EQ(Innhold(g[snRXKatalog]), (Punkter{{10, 0.5}}));
    EXPECT_FALSE(g[snRXMaalt].X.empty());
    EXPECT_FALSE(g[snZModell].X.empty());

    // A material with too few points covered (Feil not a number): measured only.
    o.UkjenteMaal = false;
    FyllGrafer(Maaling(), {Resultat(m, NaN)}, 1, o, g);
    ForventTitlerVedOppretting(g);
    ForventTomme(g, {snZModell, snXModell, snRModell, snMu1Katalog, snMu2Katalog, snRXKatalog});
    EXPECT_EQ(g[snMu1Maalt].X.size(), 20u);
}

TEST(LogMerker, DekaderOgEnToFem)
{
    const std::vector<double> dekader = LogMerker(false);
    ASSERT_EQ(dekader.size(), 11u);
    EXPECT_EQ(dekader.front(), 0.001);
    EXPECT_EQ(dekader[2], 0.1);
    EXPECT_EQ(dekader[3], 1.0);
    EXPECT_EQ(dekader.back(), 1e7);

    const std::vector<double> m = LogMerker(true);
    ASSERT_EQ(m.size(), 33u);
    EXPECT_EQ((std::vector<double>(m.begin(), m.begin() + 4)),
              (std::vector<double>{0.001, 0.002, 0.005, 0.01}));
    EXPECT_EQ(m[9], 1.0);
    EXPECT_EQ(m[10], 2.0);
    EXPECT_EQ(m[11], 5.0);
    EXPECT_EQ(m.back(), 5e7);
    for (size_t i = 1; i < m.size(); ++i) EXPECT_LT(m[i - 1], m[i]);
}

TEST(MerkeTekst, Etiketter)
{
    const std::pair<double, const char*> tilfeller[] = {
        {0.001, "0,001"}, {0.002, "0,002"}, {0.005, "0,005"}, {0.01, "0,01"},
        {0.05, "0,05"},   {0.1, "0,1"},     {0.5, "0,5"},     {1, "1"},
        {5, "5"},         {2000, "2000"},   {5000, "5000"},   {10000, "10 k"},
        {20000, "20 k"},  {500000, "500 k"}, {1e6, "1 M"},   {5e6, "5 M"},
        {1e7, "10 M"},    {5e7, "50 M"},
    };
    for (const auto& [v, tekst] : tilfeller) EXPECT_EQ(MerkeTekst(v), tekst) << v;
}

// With two windings each winding's valid |Z| is a curve of its own, named
// by its turns, with a gap where its points were left out; the measured
// curves are the core part's.
TEST(FyllViklinger, HverViklingSinKurve)
{
    TZPunkter en, to;
    for (int i = 1; i <= 5; ++i) {
        TZPunkt p;
        p.Frekvens = i * 1e6;
        p.Z = {3.0, 4.0 * i};
        p.Gyldig = i != 3;
        en.push_back(p);
        p.Z *= 4.0;
        p.Gyldig = true;
        to.push_back(p);
    }
    TGrafData g;
    FyllGrafer(en, {}, 0, TAnalyseOppsett{}, g);
    FyllViklinger(en, 1, to, 2, 1, g);
    EXPECT_EQ(g[snZVikling1].Tittel, "|Z| N = 1 målt");
    EXPECT_EQ(g[snZVikling2].Tittel, "|Z| N = 2 målt");
    EXPECT_EQ(g[snZMaalt].Tittel, "|Z| kjernens del (N = 1)");
    EXPECT_EQ(g[snRMaalt].Tittel, "R kjernens del (N = 1)");
    EXPECT_EQ(Innhold(g[snZVikling1]),
              (Punkter{{1, 5}, {2, std::hypot(3.0, 8.0)}, {3, Hull}, {4, std::hypot(3.0, 16.0)},
                       {5, std::hypot(3.0, 20.0)}}));
    ASSERT_EQ(g[snZVikling2].Y.size(), 5u);
    EXPECT_DOUBLE_EQ(g[snZVikling2].Y[0], 20.0);
}
