// Several files read as one measurement: merged where they are sweeps of one
// core, refused where their overlap says they are of different cores.
#include "filsett.h"
#include "midlertidig_mappe.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A winding of `n` turns on a lossy core, L = 50 nH·N², tan δ 0,3, through
// a series-through fixture (S21 = 100 / (100 + Z), S11 = Z / (100 + Z)),
// `prDekade` points a decade from `fra` to `til`; `kalibrering` multiplies
// every S (a calibration's error), `stoy` adds the analyser's noise floor.
TPunkter Vikling(double fra, double til, int n, TKompleks kalibrering = {1, 0}, double stoy = 0,
                 bool s21 = true, unsigned fro = 1, int prDekade = 20)
{
    std::mt19937 g(fro);
    std::normal_distribution<double> normal;
    TPunkter punkter;
    const int antall = static_cast<int>(std::lround(prDekade * std::log10(til / fra)));
    for (int i = 0; i <= antall; ++i) {
        TPunkt p;
        p.Frekvens = fra * std::pow(til / fra, double(i) / antall);
        const double x = 2 * std::numbers::pi * p.Frekvens * 50e-9 * n * n;
        const TKompleks z{0.3 * x, x};
        const TKompleks gulv{stoy * normal(g), stoy * normal(g)};
        p.S21 = TKompleks{100, 0} / (TKompleks{100, 0} + z) * kalibrering + gulv;
        p.S11 = z / (TKompleks{100, 0} + z) * kalibrering;
        p.HarS11 = true;
        p.HarS21 = s21;
        if (!s21) p.S21 = {0, 0};
        punkter.push_back(p);
    }
    return punkter;
}

class Filsett : public ::testing::Test {
protected:
    // A two-port file, or a one-port file of points without S21.
    std::filesystem::path Skriv(const std::string& navn, const TPunkter& punkter)
    {
        if (!punkter.front().HarS21) {
            std::string tekst = "# Hz S RI R 50\n";
            for (const TPunkt& p : punkter) {
                tekst += KortesteTekst(p.Frekvens) + " " + KortesteTekst(p.S11.real()) + " " +
                         KortesteTekst(p.S11.imag()) + "\n";
            }
            return Mappe.Skriv(navn.substr(0, navn.size() - 3) + "s1p", tekst);
        }
        std::string melding;
        const fs::path sti = Mappe.Sti / navn;
        EXPECT_TRUE(SkrivTouchstone(sti, punkter, {}, 50.0, melding)) << melding;
        return sti;
    }
    TMidlertidigMappe Mappe;
};

const std::string Ulike =
    " – to sveip av én kjerne avviker under 10 %. De er trolig av ulike kjerner og leses ikke som "
    "én måling.";

}  // namespace

// The measure itself: relative to the mean |S| with the floor, the lower
// median of the points inside the other's range, nothing without overlap.
TEST(OverlappAvvik, MaalOgGulv)
{
    const TPunkter a = Vikling(1e5, 1e7, 2);
    EXPECT_EQ(OverlappAvvik(a, a), 0.0);
    EXPECT_TRUE(std::isnan(OverlappAvvik(a, Vikling(2e7, 1e8, 2))));
    EXPECT_TRUE(std::isnan(OverlappAvvik(a, {})));
    // A gain of 1,08 on every S: |ΔS| = 0,08·|S| at each point, against
    // 1,04·|S| + 0,05.
    const TPunkter b = Vikling(1e6, 1e8, 2, {1.08, 0});
    const double v = OverlappAvvik(a, b);
    EXPECT_GT(v, 0.08 * 0.3 / (1.04 * 0.3 + 0.05));
    EXPECT_LT(v, 0.08 / 1.04);
    EXPECT_EQ(OverlappAvvik(b, a), v);
    // Near |S| = 0 the floor keeps noise of 0,002 far below the limit.
    TPunkter liten = a, stoy = a;
    for (TPunkt& p : liten) p.S21 = p.S11 = {0.001, 0};
    for (TPunkt& p : stoy) p.S21 = p.S11 = {0.003, 0};
    EXPECT_NEAR(OverlappAvvik(liten, stoy), 0.002 / 0.052, 1e-12);
}

TEST_F(Filsett, SammeKjerneSlaasSammenUlikeKjernerAvvises)
{
    const struct {
        const char* Hva;
        std::vector<TPunkter> Filer;
        bool Lest;
        std::vector<std::string> Feil;  // "<names>: <the start of why>"
    } tilfeller[] = {
        {"én kjerne, to områder som overlapper litt, to kalibreringer og støy",
         {Vikling(1e5, 1.2e6, 2, {1, 0}, 1e-3, true, 1),
          Vikling(1e6, 1e8, 2, std::polar(1.03, 0.02), 2e-3, true, 2)},
         true, {}},
        {"samme fil to ganger", {Vikling(1e5, 1e7, 2), Vikling(1e5, 1e7, 2)}, true, {}},
        {"S1P og S2P av samme kjerne: S11 sammenlignes",
         {Vikling(1e5, 2e6, 3, {1, 0}, 0, false, 1, 100), Vikling(1e6, 1e8, 3, {0.98, 0})}, true, {}},
        {"to kjerner uten overlapp", {Vikling(1e5, 1e6, 2), Vikling(2e6, 1e8, 3)}, true, {}},
        {"like under grensen: 9 % i S", {Vikling(1e5, 1e7, 2), Vikling(1e6, 1e8, 2, {1.10, 0})},
         true, {}},
        {"like over grensen: 12 % i S", {Vikling(1e5, 1e7, 2), Vikling(1e6, 1e8, 2, {1.12, 0})},
         false,
         {"f0.s2p og f1.s2p: der frekvensene overlapper (1,000 MHz – 10,000 MHz), avviker filene "
          "med 11 %"}},
        {"to kjerner, 2 og 3 vindinger", {Vikling(1e5, 2e6, 2), Vikling(1e6, 1e8, 3)}, false,
         {"f0.s2p og f1.s2p: der frekvensene overlapper (1,000 MHz – 2,000 MHz), avviker filene "
          "med "}},
        {"tre kjerner", {Vikling(1e5, 1e7, 1), Vikling(1e6, 1e8, 2), Vikling(1e5, 1e8, 4)}, false,
         {"f0.s2p og f1.s2p: ", "f0.s2p og f2.s2p: ", "f1.s2p og f2.s2p: "}},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Hva);
        std::vector<fs::path> stier;
        for (std::size_t i = 0; i < t.Filer.size(); ++i) {
            stier.push_back(Skriv("f" + std::to_string(i) + ".s2p", t.Filer[i]));
        }
        const TLesteFiler lest = LesFiler(stier);
        ASSERT_EQ(lest.Feil.size(), t.Feil.size());
        for (std::size_t i = 0; i < t.Feil.size(); ++i) {
            const std::string linje = lest.Feil[i].Filnavn + ": " + lest.Feil[i].Melding;
            EXPECT_EQ(linje.rfind(t.Feil[i], 0), 0u) << linje;
            EXPECT_EQ(linje.substr(linje.size() - Ulike.size()), Ulike) << linje;
        }
        EXPECT_EQ(lest.UlikeKjerner, !t.Lest);
        if (!t.Lest) {
            // Nothing of a refused set is read.
            EXPECT_TRUE(lest.Punkter.empty());
            EXPECT_TRUE(lest.Filnavn.empty());
            EXPECT_TRUE(lest.Fillinjer.empty());
            EXPECT_EQ(lest.Z0, 50.0);
            continue;
        }
        EXPECT_EQ(lest.Filnavn.size(), t.Filer.size());
        TPunkter forventet;
        for (const TPunkter& f : t.Filer) {
            TPunkter lestFil;
            double z0 = 0;
            std::string melding;
            ASSERT_TRUE(LesTouchstone(Skriv("x.s2p", f), lestFil, z0, melding));
            SlaaSammen(forventet, lestFil);
        }
        ASSERT_EQ(lest.Punkter.size(), forventet.size());
        for (std::size_t i = 0; i < forventet.size(); ++i) {
            EXPECT_EQ(lest.Punkter[i].Frekvens, forventet[i].Frekvens);
            EXPECT_EQ(lest.Punkter[i].S21, forventet[i].S21);
        }
    }
}

// A file added to a measurement is judged against it; refused, the
// measurement stays as it was. A file that cannot be read is said beside.
TEST_F(Filsett, TilleggMaaPasseMedMaalingenSomErAapen)
{
    const TPunkter aapen = Vikling(1e5, 2e6, 2);
    const fs::path samme = Skriv("samme.s2p", Vikling(1e6, 1e8, 2, std::polar(1.02, -0.01)));
    const fs::path annen = Skriv("annen.s2p", Vikling(1e6, 1e8, 3));
    const fs::path borte = Mappe.Sti / "borte.s2p";

    TLesteFiler lest = LesFiler({samme}, aapen);
    EXPECT_TRUE(lest.Feil.empty());
    EXPECT_FALSE(lest.UlikeKjerner);
    // A file that cannot be read is no other core.
    EXPECT_FALSE(LesFiler({borte}, aapen).UlikeKjerner);
    EXPECT_GT(lest.Punkter.size(), aapen.size());

    lest = LesFiler({borte, annen}, aapen);
    EXPECT_TRUE(lest.UlikeKjerner);
    ASSERT_EQ(lest.Feil.size(), 2u);
    EXPECT_EQ(lest.Feil[0].Filnavn, "borte.s2p");
    EXPECT_EQ(lest.Feil[1].Filnavn, "annen.s2p");
    EXPECT_EQ(lest.Feil[1].Melding.rfind("der frekvensene overlapper (1,000 MHz – 2,000 MHz), "
                                         "avviker filen fra målingen som er åpen med ",
                                         0),
              0u)
        << lest.Feil[1].Melding;
    EXPECT_NE(lest.Feil[1].Melding.find(" – to sveip av én kjerne avviker under 10 %. Den er trolig "
                                        "av en annen kjerne og legges ikke til."),
              std::string::npos);
    ASSERT_EQ(lest.Punkter.size(), aapen.size());
    for (std::size_t i = 0; i < aapen.size(); ++i) EXPECT_EQ(lest.Punkter[i].S21, aapen[i].S21);
    EXPECT_TRUE(lest.Filnavn.empty());

    // Beside a file of the same core: one refused pair stops them all.
    lest = LesFiler({samme, annen}, aapen);
    ASSERT_EQ(lest.Feil.size(), 2u);
    EXPECT_EQ(lest.Feil[0].Filnavn, "annen.s2p");
    EXPECT_EQ(lest.Feil[1].Filnavn, "samme.s2p og annen.s2p");
    EXPECT_TRUE(lest.Filnavn.empty());
    EXPECT_EQ(lest.Punkter.size(), aapen.size());
}
