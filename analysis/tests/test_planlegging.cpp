// The advice on turns and method: the share of a band inside a method's
// window, the planner over the library's classes, and the advice after a
// measurement.
#include "inndata.h"
#include "kjoring.h"
#include "planlegging.h"
#include "tilpasning.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

// A material with flat µ' and no loss from 10 kHz to 1 GHz.
std::unique_ptr<TMaterial> Flat(double mu, const std::string& type = "NiZn")
{
    auto m = std::make_unique<TMaterial>();
    m->Navn = "flat " + std::to_string(mu);
    m->Type = type;
    for (double f = 1e4; f <= 1.0001e9; f *= 10) {
        m->Frekvenser.push_back(f);
        m->Mu1.push_back(mu);
        m->Mu2.push_back(0.0);
    }
    return m;
}

TEST(AndelIVinduet, FlatMaterialGirGrensenAvVinduet)
{
    // |Z| = ωL0µ: inside [zMin, zMax] exactly between the two frequencies
    // where it reaches them; no capacitance, no resonance.
    const auto m = Flat(100);
    const TKjerneMaal maal{12.7, 7.9, 6.35, 3};
    const double l = BeregnL0(maal) * 100;
    const double fNed = 2.0 / (2 * Pi * l), fOpp = 2000.0 / (2 * Pi * l);
    // A band of two decades whose lower half lies below 2 Ω.
    const double fFra = fNed / 10, fTil = fNed * 10;
    ASSERT_LT(fTil, fOpp);
    EXPECT_NEAR(AndelIVinduet(*m, maal, 2, 2000, fFra, fTil, 1.0, 0.0), 30.0 / 60.0, 1.0 / 60.0);
    // The scale moves the boundary as µ does.
    EXPECT_NEAR(AndelIVinduet(*m, maal, 2, 2000, fFra, fTil, 12.0, 0.0), 1.0, 1e-12);
    // A capacitance that resonates in the middle of the band: only the
    // points below 0.8 × the resonance count.
    const double fRes = std::sqrt(fFra * fTil) * 2;
    const double cp = 1.0 / (std::pow(2 * Pi * fRes, 2) * l) * 1e12;
    const double a = AndelIVinduet(*m, maal, 0, 1e12, fFra, fTil, 1.0, cp);
    EXPECT_NEAR(a, std::log(0.8 * fRes / fFra) / std::log(fTil / fFra), 2.0 / 60.0);
    // A curve that covers fewer than five points of the band.
    EXPECT_TRUE(std::isnan(AndelIVinduet(*m, maal, 2, 2000, 2e9, 5e9)));
    EXPECT_TRUE(std::isnan(AndelIVinduet(*m, TKjerneMaal{1, 2, 3, 1}, 2, 2000, 1e5, 1e6)));
}

TEST(Planlegg, KlasserOgTekst)
{
    TMaterialer bib;
    bib.push_back(Flat(800, "NiZn"));
    bib.push_back(Flat(5000, "MnZn"));
    bib.push_back(Flat(10, "jernpulver"));
    bib.push_back(Flat(30, "MgZn"));  // no class
    const TKjerneMaal ft50{12.7, 7.15, 4.83, 0};
    const TPlan plan = Planlegg(ft50, mmS11Refleksjon, 1e5, 1e8, bib);
    ASSERT_EQ(plan.Klasser.size(), 3u);
    EXPECT_EQ(plan.ZMin, 2.0);
    EXPECT_EQ(plan.ZMax, 2000.0);
    EXPECT_EQ(plan.NMaks, 56);  // π·7,15 / 0,4
    EXPECT_EQ(plan.Klasser[0].Klasse, mkNiZn);
    EXPECT_EQ(plan.Klasser[2].Klasse, mkJernpulver);
    for (const TPlanKlasse& k : plan.Klasser) {
        EXPECT_EQ(k.AntMaterialer, 1);
        EXPECT_LE(k.NFra, k.NBest);
        EXPECT_LE(k.NBest, k.NTil);
    }
    // Lower µ asks for more turns.
    EXPECT_LT(plan.Klasser[1].NBest, plan.Klasser[0].NBest);
    EXPECT_LT(plan.Klasser[0].NBest, plan.Klasser[2].NBest);
    const std::string t = PlanTekst(plan);
    EXPECT_EQ(t.rfind("Forslag for S11 refleksjon 0,1–100 MHz: N = ", 0), 0u) << t;
    EXPECT_NE(t.find(" for NiZn, "), std::string::npos) << t;
    EXPECT_NE(t.find(" for jernpulver"), std::string::npos) << t;
    EXPECT_EQ(t.find("MgZn"), std::string::npos) << t;

    // The text of a plan as the window shows it.
    TPlan hand;
    hand.Maate = mmS21Shunt;
    hand.FFra = 50e3;
    hand.FTil = 30e6;
    hand.Klasser = {{mkNiZn, 3, 2, 1, 3, 0.9}, {mkMnZn, 2, 0, 0, 0, 0.0}, {mkJernpulver, 4, 8, 8, 8, 0.7}};
    EXPECT_EQ(PlanTekst(hand),
              "Forslag for S21 shunt 50 kHz–30 MHz: N = 1–3 for NiZn, ingen N passer for MnZn, 8 for "
              "jernpulver");
}

// The median of a class with an even number of materials is the mean of
// the two in the middle.
TEST(Planlegg, MedianenAvToMaterialerErGjennomsnittet)
{
    TMaterialer bib;
    bib.push_back(Flat(100, "NiZn"));
    bib.push_back(Flat(800, "NiZn"));
    const TKjerneMaal ft50{12.7, 7.15, 4.83, 0};
    const TPlan plan = Planlegg(ft50, mmS11Refleksjon, 1e5, 1e8, bib);
    ASSERT_EQ(plan.Klasser.size(), 1u);
    const TPlanKlasse& k = plan.Klasser[0];
    EXPECT_EQ(k.AntMaterialer, 2);
    double best = -1.0;
    int nBest = 0, ulike = 0;
    for (int n = 1; n <= plan.NMaks; ++n) {
        TKjerneMaal m = ft50;
        m.N = n;
        const double a = AndelIVinduet(*bib[0], m, 2, 2000, 1e5, 1e8);
        const double b = AndelIVinduet(*bib[1], m, 2, 2000, 1e5, 1e8);
        if (a != b) ++ulike;
        if (0.5 * (a + b) > best) {
            best = 0.5 * (a + b);
            nBest = n;
        }
    }
    // The two materials' shares differ at most N, so that the mean is
    // neither of them.
    EXPECT_GT(ulike, plan.NMaks / 2);
    EXPECT_EQ(k.NBest, nBest);
    EXPECT_DOUBLE_EQ(k.Andel, best);
}

const fs::path Bibliotek = fs::path(KJERNFIN_KILDEMAPPE) / "materialer";

// The median over the shares of the materials that cover the band; the
// mean of the two in the middle of an even count.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    if (n == 0) return NAN;
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The planner with the shipped library, a small core and a large one, each
// method, 100 kHz – 100 MHz.
TEST(Planlegg, TabellMedBiblioteket)
{
    TMaterialer bib;
    std::string feil;
    LesMaterialer(Bibliotek, bib, feil);
    ASSERT_FALSE(bib.empty());
    struct Kjerne {
        const char* Navn;
        TKjerneMaal Maal;
    };
    const Kjerne kjerner[] = {{"FT-37", {9.5, 4.75, 3.3, 0}}, {"FT-240", {61, 35.55, 12.7, 0}}};
    const TMaalemaate maater[] = {mmS21Shunt, mmS11Refleksjon, mmS11SerieLast, mmS21Serie};
    // N of each class, per core and method.
    int n[2][4][3] = {};
    // The N where a class has an even count of shares with two different
    // ones in the middle: where the median's rule for an even count shows.
    int jevne = 0;
    for (int k = 0; k < 2; ++k) {
        for (int m = 0; m < 4; ++m) {
            const TPlan plan = Planlegg(kjerner[k].Maal, maater[m], 1e5, 1e8, bib);
            ASSERT_EQ(plan.Klasser.size(), 3u);
            std::cout << kjerner[k].Navn << ": " << PlanTekst(plan) << "\n";
            for (int c = 0; c < 3; ++c) {
                SCOPED_TRACE(std::string(kjerner[k].Navn) + " " + KortMaatenavn(maater[m]) + " " +
                             KlasseNavn(Materialklasser[c]));
                const TPlanKlasse& kl = plan.Klasser[static_cast<std::size_t>(c)];
                EXPECT_GT(kl.AntMaterialer, 0);
                ASSERT_GT(kl.NBest, 0);
                EXPECT_GT(kl.Andel, 0.3);
                n[k][m][c] = kl.NBest;
                // The class's median share at each N, from each material's.
                std::vector<double> median(static_cast<std::size_t>(plan.NMaks) + 1, NAN);
                for (int nn = 1; nn <= plan.NMaks; ++nn) {
                    TKjerneMaal maal = kjerner[k].Maal;
                    maal.N = nn;
                    std::vector<double> andeler;
                    for (const auto& mat : bib) {
                        if (KlasseFor(*mat) != Materialklasser[c]) continue;
                        const double a = AndelIVinduet(*mat, maal, plan.ZMin, plan.ZMax, 1e5, 1e8);
                        if (std::isfinite(a)) andeler.push_back(a);
                    }
                    if (nn == 1) {
                        EXPECT_EQ(kl.AntMaterialer, static_cast<int>(andeler.size()));
                    }
                    if (andeler.size() % 2 == 0) {
                        std::sort(andeler.begin(), andeler.end());
                        if (andeler[andeler.size() / 2 - 1] != andeler[andeler.size() / 2]) ++jevne;
                    }
                    median[static_cast<std::size_t>(nn)] = Median(andeler);
                }
                // The best N and its share, then the N nearly as good on
                // either side of it.
                const auto best = std::max_element(median.begin() + 1, median.end());
                EXPECT_EQ(kl.NBest, best - median.begin());
                EXPECT_DOUBLE_EQ(kl.Andel, *best);
                int fra = kl.NBest, til = kl.NBest;
                while (fra > 1 && median[static_cast<std::size_t>(fra) - 1] >= *best - 0.05) --fra;
                while (til < plan.NMaks && median[static_cast<std::size_t>(til) + 1] >= *best - 0.05) ++til;
                EXPECT_EQ(kl.NFra, fra);
                EXPECT_EQ(kl.NTil, til);
            }
        }
    }
    EXPECT_GT(jevne, 10);
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 2; ++k) {
            // A lower window asks for fewer turns: shunt ≤ S11 ≤ S21 series.
            EXPECT_LE(n[k][0][c], n[k][1][c]) << k << " " << c;
            EXPECT_LE(n[k][1][c], n[k][3][c]) << k << " " << c;
        }
        // The large core asks for no more turns than the small one.
        for (int m = 0; m < 4; ++m) EXPECT_LE(n[1][m][c], n[0][m][c]) << m << " " << c;
    }
    // Iron powder (µ 1–100) asks for more turns than NiZn (in shunt on the
    // large core both may need only one).
    for (int k = 0; k < 2; ++k) {
        for (int m = 0; m < 4; ++m) {
            EXPECT_GE(n[k][m][2], n[k][m][0]) << k << " " << m;
            if (m > 0) {
                EXPECT_GT(n[k][m][2], n[k][m][0]) << k << " " << m;
            }
        }
    }
}

// The advice after a measurement on impedances made to lie outside the
// window over a third of the band or more (31 points, 100 kHz – 100 MHz,
// |Z| = ωL): the edge named is the last point below the window's lower bound
// (followed by the first inside) or the last inside before the points above
// its upper bound, and the method proposed is never the one in use.
TEST(MaaleRaad, UnderOgOverVinduetForHverMaate)
{
    struct TTilfelle {
        const char* Navn;
        TMaalemaate Maate;
        double L;  // H
        const char* Raad;
    };
    const TTilfelle tilfeller[] = {
        // |Z| passes 2000 Ω between 10,000 and 12,589 MHz.
        {"S11 over", mmS11Refleksjon, 3e-5, "Over 10,000 MHz var |Z| over 2000 Ω: S21 serie gir sikrere verdier der."},
        {"S11 last over", mmS11SerieLast, 3e-5, "Over 10,000 MHz var |Z| over 2000 Ω: S21 serie gir sikrere verdier der."},
        // 20000 Ω between the same points: no other method measures higher.
        {"S21 serie over", mmS21Serie, 3e-4, ""},
        // |Z| passes 2 Ω between 31,623 and 39,811 MHz.
        {"S11 under", mmS11Refleksjon, 1e-8, "Under 39,811 MHz var |Z| under 2 Ω: S21 shunt gir sikrere verdier der."},
        {"S21 serie under", mmS21Serie, 5e-8, "Under 39,811 MHz var |Z| under 10 Ω: S21 shunt gir sikrere verdier der."},
        // 0,05 Ω between the same points: already in shunt.
        {"S21 shunt under", mmS21Shunt, 2.5e-10, ""},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(t.Navn);
        TAnalyseOppsett o;
        o.Maate = t.Maate;
        const TZVindu vindu = StandardZVindu(t.Maate);
        ASSERT_TRUE(LesTall(vindu.Fra, o.ZMin));
        ASSERT_TRUE(LesTall(vindu.Til, o.ZMax));
        o.KjerneMaal = {9.5, 4.75, 3.3, 2};
        TZPunkter punkter;
        for (int i = 0; i <= 30; ++i) {
            TZPunkt p;
            p.Frekvens = 1e5 * std::pow(10.0, i / 10.0);
            p.Z = {0.0, 2 * Pi * p.Frekvens * t.L};
            punkter.push_back(p);
        }
        EXPECT_EQ(MaaleRaad(punkter, NAN, o, nullptr), t.Raad);
    }
}

// The advice after a measurement, on the project's FT37-43 file (2 turns,
// S11 reflection from 50 kHz): below 346 kHz |Z| lies under the 2 Ω of the
// window, a quarter of the band in ln f; the N it names is the planner's
// for NiZn (the class of the material found) over the band measured, and
// with the turns inside that range only the method is named.
TEST(MaaleRaad, FT37_43)
{
    TMaterialer bib;
    std::string feil;
    LesMaterialer(Bibliotek, bib, feil);
    TPunkter punkter;
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p", punkter, z0,
                              melding))
        << melding;
    TAnalyseOppsett o;
    o.Maate = mmS11Refleksjon;
    o.ZMin = 2.0;
    o.ZMax = 2000.0;
    o.KjerneMaal = {9.55, 4.75, 3.2, 2};
    o.CpMaks = 20.0;
    o.Robust = true;
    TAnalyseKjoring k;
    KjorAnalyse(punkter, o, bib, k);
    ASSERT_EQ(KlasseFor(*k.Resultater[0].Material), mkNiZn);
    const TPlanKlasse plan =
        PlanForKlasse(o.KjerneMaal, o.Maate, punkter.front().Frekvens, punkter.back().Frekvens, bib,
                      mkNiZn);
    ASSERT_GT(plan.NFra, 2);
    const std::string raad = MaaleRaad(k.ZPunkter, k.Sammendrag.FOvre, o, &plan);
    std::cout << raad << "\n" << k.Sammendrag.Merknader << "\n";
    EXPECT_EQ(raad, "Under 346,0 kHz var |Z| under 2 Ω: S21 shunt eller " + NTekst(plan) +
                        " gir sikrere verdier der.");
    EXPECT_NE(k.Sammendrag.Merknader.find(raad + "\r\n"), std::string::npos);
    TAnalyseOppsett inne = o;
    inne.KjerneMaal.N = plan.NFra;
    EXPECT_EQ(MaaleRaad(k.ZPunkter, k.Sammendrag.FOvre, inne, &plan),
              "Under 346,0 kHz var |Z| under 2 Ω: S21 shunt gir sikrere verdier der.");
    EXPECT_EQ(MaaleRaad(k.ZPunkter, k.Sammendrag.FOvre, o, nullptr),
              "Under 346,0 kHz var |Z| under 2 Ω: S21 shunt gir sikrere verdier der.");
}

TEST(VindingRaad, PlanleggerensNForLavOgHoyMu)
{
    TPlanKlasse plan;
    plan.Klasse = mkJernpulver;
    plan.NBest = 14;
    plan.NFra = 10;
    plan.NTil = 18;
    EXPECT_EQ(VindingRaad(100, 2, plan, mmS11Refleksjon, 1e5, 1e8),
              "µi er lav (under 150). Vikle gjerne N = 10–18 (forslaget for jernpulver med S11 "
              "refleksjon 0,1–100 MHz) og mål på nytt, så blir lavfrekvensdelen sikrere.");
    EXPECT_EQ(VindingRaad(100, 10, plan, mmS11Refleksjon, 1e5, 1e8), "");
    EXPECT_EQ(VindingRaad(150, 2, plan, mmS11Refleksjon, 1e5, 1e8), "");
    plan.Klasse = mkNiZn;
    plan.NFra = 5;
    plan.NTil = 15;
    plan.NBest = 8;
    // An FT-37 with 11 turns inside the planner's 5–15 gets no advice.
    EXPECT_EQ(VindingRaad(800, 11, plan, mmS21Serie, 1e5, 1e8), "");
    EXPECT_EQ(VindingRaad(800, 16, plan, mmS21Serie, 5e4, 3e7),
              "Høy µ med mange vindinger gir tidlig egenresonans. N = 5–15 anbefales (forslaget "
              "for NiZn med S21 serie 50 kHz–30 MHz).");
    EXPECT_EQ(VindingRaad(NAN, 16, plan, mmS21Serie, 5e4, 3e7), "");
    plan.NBest = 0;
    EXPECT_EQ(VindingRaad(800, 16, plan, mmS21Serie, 5e4, 3e7), "");
}

// The analysis gives the planner's N for the class found, never another:
// an FT-37 of Fair-Rite 43 measured with 11 turns as S21 series lies
// inside the planner's range and is told nothing about turns; with 30 it
// is told the planner's range.
// The library's Fair-Rite 43 (null when missing).
const TMaterial* Fr43(const TMaterialer& bib)
{
    for (const auto& m : bib) {
        if (m->Navn == "Fair-Rite 43") return m.get();
    }
    return nullptr;
}

// The robust analysis of S21 series-through with the window's |Z| limits.
TAnalyseOppsett S21Oppsett(const TKjerneMaal& kjerne)
{
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.ZMin = 10.0;
    o.ZMax = 20000.0;
    o.CpMaks = 20.0;
    o.Robust = true;
    o.KjerneMaal = kjerne;
    return o;
}

// S21 series-through of `m` wound on `kjerne` (its N turns, 2 pF across
// them), 100 kHz – 100 MHz, without noise.
TPunkter S21Vikling(const TMaterial& m, const TKjerneMaal& kjerne)
{
    const double l0 = BeregnL0(kjerne);
    TPunkter pk;
    for (int i = 0; i < 300; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * std::pow(1e3, i / 299.0);
        TKompleks z;
        if (!ModellImpedans(m, p.Frekvens, l0, 1.0, 2.0, z)) continue;
        p.S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + z);
        p.S11 = TKompleks{1, 0} - p.S21;
        p.HarS21 = p.HarS11 = true;
        pk.push_back(p);
    }
    return pk;
}

TEST(LeggTilMaaleRaad, SammeNSomPlanleggeren)
{
    TMaterialer bib;
    std::string feil;
    LesMaterialer(Bibliotek, bib, feil);
    const TMaterial* f43 = Fr43(bib);
    ASSERT_NE(f43, nullptr);
    for (const int n : {11, 30}) {
        const TAnalyseOppsett o = S21Oppsett({9.5, 4.75, 3.2, n});
        const TPunkter pk = S21Vikling(*f43, o.KjerneMaal);
        TAnalyseKjoring k;
        KjorAnalyse(pk, o, bib, k);
        ASSERT_EQ(KlasseFor(*k.Resultater[0].Material), mkNiZn) << k.Resultater[0].Material->Navn;
        const TPlanKlasse plan =
            PlanForKlasse(o.KjerneMaal, o.Maate, pk.front().Frekvens, pk.back().Frekvens, bib, mkNiZn);
        SCOPED_TRACE(n);
        SCOPED_TRACE(k.Sammendrag.Merknader);
        EXPECT_EQ(k.Sammendrag.Merknader.find("2–3 vindinger"), std::string::npos);
        if (n >= plan.NFra && n <= plan.NTil) {
            EXPECT_EQ(k.Sammendrag.Merknader.find("anbefales"), std::string::npos);
            EXPECT_EQ(k.Sammendrag.Merknader.find("Vikle gjerne"), std::string::npos);
        } else {
            ASSERT_GT(n, plan.NTil);
            EXPECT_NE(k.Sammendrag.Merknader.find("Høy µ med mange vindinger gir tidlig "
                                                  "egenresonans. " + NTekst(plan) + " anbefales"),
                      std::string::npos);
        }
    }
}

// Where the turn check suggests another N, the advice is for the answer
// with it: a ferrite of one turn given three is not told to wind as for
// the iron powder its level at three turns resembles.
TEST(LeggTilMaaleRaad, ForSvaretVedForeslaattN)
{
    TMaterialer bib;
    std::string feil;
    LesMaterialer(Bibliotek, bib, feil);
    const TMaterial* f43 = Fr43(bib);
    ASSERT_NE(f43, nullptr);
    TAnalyseOppsett o = S21Oppsett({12.7, 7.9, 6.35, 1});
    const TPunkter pk = S21Vikling(*f43, o.KjerneMaal);
    o.KjerneMaal.N = 3;
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, bib, k);
    ASSERT_EQ(k.Vurdering.ForeslaattN, 1);
    ASSERT_NE(k.Vurdering.VedForeslaattN.Beste, nullptr);
    ASSERT_EQ(KlasseFor(*k.Vurdering.VedForeslaattN.Beste), mkNiZn);
    ASSERT_EQ(KlasseFor(*k.Resultater[0].Material), mkJernpulver) << k.Resultater[0].Material->Navn;
    SCOPED_TRACE(k.Sammendrag.Merknader);
    EXPECT_EQ(k.Sammendrag.Merknader.find("jernpulver"), std::string::npos);
    EXPECT_EQ(k.Sammendrag.Merknader.find("µi er lav"), std::string::npos);
    const TPlanKlasse plan =
        PlanForKlasse(o.KjerneMaal, o.Maate, pk.front().Frekvens, pk.back().Frekvens, bib, mkNiZn);
    EXPECT_NE(k.Sammendrag.Merknader.find(NTekst(plan)), std::string::npos) << NTekst(plan);
}

}  // namespace
