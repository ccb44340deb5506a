#include "impedans.h"
#include "kommandotest.h"
#include "tilpasning.h"
#include "touchstone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double Pi = std::numbers::pi;

// S11 of n turns on a µ 800 relaxation core (FT37 size) with `ls` H of
// leads, as an S1P file; n = 0 is the shorted leads alone (with 0.05 Ω).
void SkrivS1P(const fs::path& fil, int n, double ls)
{
    TMaterial m;
    for (int i = 0; i < 40; ++i) {
        const double f = 1e4 * std::pow(1e5, i / 39.0);
        const double r = f / 5e6;
        m.Frekvenser.push_back(f);
        m.Mu1.push_back(800 / (1 + r * r));
        m.Mu2.push_back(800 * r / (1 + r * r));
    }
    const double l0 = n > 0 ? BeregnL0({9.55, 4.75, 3.2, n}) : 0.0;
    TPunkter pk;
    for (int i = 0; i < 301; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * std::pow(1e3, i / 300.0);
        TKompleks z{0.05, 0.0};
        if (n > 0) {
            ASSERT_TRUE(ModellImpedans(m, p.Frekvens, l0, 1.0, 0.0, z));
        }
        z += TKompleks{0.0, 2 * Pi * p.Frekvens * ls};
        p.S11 = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0});
        p.HarS11 = true;
        pk.push_back(p);
    }
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(fil, pk, {"test"}, 50.0, melding)) << melding;
}

}  // namespace

TEST(TilledningKommando, ToViklingerOgKortsluttet)
{
    TMidlertidigMappe mappe;
    SkrivS1P(mappe.Sti / "en.s2p", 1, 30e-9);
    SkrivS1P(mappe.Sti / "to.s2p", 2, 30e-9);
    SkrivS1P(mappe.Sti / "kort.s2p", 0, 22e-9);

    Utfall u = KjorKommando("tilledning", {"--maate", "s11", "--n1", "1", "--n2", "2",
                                           (mappe.Sti / "en.s2p").string(),
                                           (mappe.Sti / "to.s2p").string()});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut.rfind("Tilledning Ls ≈ 30,0 nH (median over ", 0), 0u) << u.ut << u.feil;
    EXPECT_NE(u.ut.find("\nGi den til analysen med --ls-nh 30,0.\n"), std::string::npos) << u.ut;

    u = KjorKommando("tilledning", {"--json", "--maate", "s11", "--kortsluttet",
                                    (mappe.Sti / "kort.s2p").string()});
    ASSERT_EQ(u.status, 0) << u.feil;
    const auto j = nlohmann::json::parse(u.ut);
    EXPECT_EQ(j["metode"], "kortsluttet");
    EXPECT_EQ(j["ok"], true);
    EXPECT_NEAR(j["LsNH"].get<double>(), 22.0, 0.01);
    EXPECT_EQ(j["punkter"], 301);
    EXPECT_EQ(j["fFra"], 1e5);
}

TEST(TilledningKommando, MaalingSomIkkeGaarGirStatus1)
{
    TMidlertidigMappe mappe;
    SkrivS1P(mappe.Sti / "en.s2p", 1, 30e-9);
    SkrivS1P(mappe.Sti / "to.s2p", 2, 30e-9);
    // S21 series: the files' S21 is zero (the leads' S11 only), nothing converts.
    Utfall u = KjorKommando("tilledning", {"--maate", "s21", "--n1", "1", "--n2", "2",
                                           (mappe.Sti / "en.s2p").string(),
                                           (mappe.Sti / "to.s2p").string()});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.ut, "");
    EXPECT_EQ(u.feil, "For få felles punkter i analysen av de to målingene (0) til å bestemme "
                      "tilledningen.\n");
    u = KjorKommando("tilledning", {"--kortsluttet", (mappe.Sti / "finnes-ikke.s1p").string()});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind("finnes-ikke.s1p: ", 0), 0u) << u.feil;
}

TEST(TilledningKommando, Bruksfeil)
{
    const std::vector<std::vector<std::string>> tilfeller = {
        {},
        {"a.s1p", "b.s1p"},
        {"--n1", "1", "--n2", "1", "a.s1p", "b.s1p"},
        {"--n1", "1", "--n2", "2,5", "a.s1p", "b.s1p"},
        {"--n1", "1", "--n2", "2", "a.s1p"},
        {"--kortsluttet", "a.s1p", "b.s1p"},
        {"--kortsluttet", "--n1", "2", "a.s1p"},
        {"--kortsluttet", "--maate", "s12", "a.s1p"},
        {"--kortsluttet", "a.s1p", "--ukjent"},
        {"--kortsluttet", "a.s1p", "--z0"},
    };
    for (const auto& a : tilfeller) {
        const Utfall u = KjorKommando("tilledning", a);
        EXPECT_EQ(u.status, 2) << (a.empty() ? "" : a.back());
        EXPECT_NE(u.feil.find("Bruk: kjernfin-cli tilledning"), std::string::npos);
        EXPECT_EQ(u.ut, "");
    }
}
