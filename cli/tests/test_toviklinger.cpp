// Two windings of one core on the command line: analyser --n2 --fil2 as
// text and JSON, the pair that fits, and the usage errors of analyser and
// maal.
#include "impedans.h"
#include "kommandotest.h"
#include "material.h"
#include "tilpasning.h"
#include "touchstone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double Pi = std::numbers::pi;
const std::string Bibliotek = (fs::path(KJERNFIN_KILDEMAPPE) / "materialer").string();

class ToViklingerKommando : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMaterialer bib;
        std::string feiltekst;
        LesMaterialer(Bibliotek, bib, feiltekst);
        for (const auto& m : bib) {
            if (m->Navn != "Fair-Rite 43") continue;
            SkrivS1P(*m, 1, 1.0, 5, "en.s1p");
            SkrivS1P(*m, 3, 2.0, 6, "tre.s1p");
        }
        ASSERT_TRUE(fs::exists(Mappe.Sti / "tre.s1p"));
    }

    // S11 of an FT-37 of the material with n turns, cpPF across them and
    // 29 nH and 0,2 Ω of leads, 0,2 % noise.
    void SkrivS1P(const TMaterial& m, int n, double cpPF, unsigned fro, const std::string& navn)
    {
        const double l0 = BeregnL0({9.5, 4.75, 3.2, n});
        std::mt19937 rng(fro);
        std::normal_distribution<double> normal(0.0, 0.002);
        TPunkter pk;
        for (int i = 0; i < 400; ++i) {
            TPunkt p;
            p.Frekvens = 1e5 * std::pow(1e3, i / 399.0);
            TKompleks z;
            if (!ModellImpedans(m, p.Frekvens, l0, 1.0, cpPF, z)) continue;
            z += TKompleks{0.2, 2 * Pi * p.Frekvens * 29e-9};
            p.S11 = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0}) *
                    TKompleks{1.0 + normal(rng), normal(rng)};
            p.HarS11 = true;
            pk.push_back(p);
        }
        std::string melding;
        ASSERT_TRUE(SkrivTouchstone(Mappe.Sti / navn, pk, {"test"}, 50.0, melding)) << melding;
    }

    std::vector<std::string> Argumenter(const std::string& n2, std::vector<std::string> ekstra = {})
    {
        std::vector<std::string> a = {"--od", "9,5", "--id", "4,75", "--h", "3,2", "--n", "1",
                                      "--zmin", "0,5", "--materialer", Bibliotek,
                                      (Mappe.Sti / "en.s1p").string()};
        if (!n2.empty()) {
            a.insert(a.end(), {"--n2", n2, "--fil2", (Mappe.Sti / "tre.s1p").string()});
        }
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        return a;
    }

    TMidlertidigMappe Mappe;
};

}  // namespace

TEST_F(ToViklingerKommando, TekstenBegynnerMedTilledningene)
{
    const Utfall u = KjorKommando("analyser", Argumenter("3"));
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut.rfind("Tilledninger og fikstur: Ls ≈ ", 0), 0u) << u.ut;
    EXPECT_NE(u.ut.find("\nData: en.s1p (N = 1) + tre.s1p (N = 3) – "), std::string::npos) << u.ut;
    EXPECT_NE(u.ut.find("Fair-Rite 43"), std::string::npos);
}

TEST_F(ToViklingerKommando, JsonGirTilledningeneOgParet)
{
    Utfall u = KjorKommando("analyser", Argumenter("3", {"--json"}));
    ASSERT_EQ(u.status, 0) << u.feil;
    auto j = nlohmann::json::parse(u.ut);
    const auto& t = j["toViklinger"];
    EXPECT_EQ(t["n1"], 1);
    EXPECT_EQ(t["n2"], 3);
    EXPECT_NEAR(t["lsNH"].get<double>(), 29.0, 3.0);
    EXPECT_NEAR(t["rsOhm"].get<double>(), 0.2, 0.05);
    EXPECT_EQ(t["antallPasser"], true);
    EXPECT_TRUE(t["foreslaattPar"].is_null());
    EXPECT_EQ(j["familie"], "Fair-Rite 43");

    // Stated as 1 and 2, the sweeps are 1 and 3.
    u = KjorKommando("analyser", Argumenter("2", {"--json"}));
    ASSERT_EQ(u.status, 0) << u.feil;
    j = nlohmann::json::parse(u.ut);
    EXPECT_EQ(j["toViklinger"]["antallPasser"], false);
    EXPECT_EQ(j["toViklinger"]["foreslaattPar"], nlohmann::json::array({1, 3}));
    EXPECT_EQ(j["tekst"].get<std::string>().rfind(
                  "Vindingstallene passer ikke sammen: målingene passer med N = 1 og 3, ikke 1 og 2.",
                  0),
              0u);

    // One winding: no joint answer.
    u = KjorKommando("analyser", Argumenter("", {"--json"}));
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_TRUE(nlohmann::json::parse(u.ut)["toViklinger"].is_null());
}

TEST_F(ToViklingerKommando, GittLsBrukesIkkeMedToViklinger)
{
    const Utfall u = KjorKommando("analyser", Argumenter("3", {"--ls-nh", "10", "--json"}));
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.feil.find("--ls-nh brukes ikke med to viklinger"), std::string::npos) << u.feil;
    EXPECT_NEAR(nlohmann::json::parse(u.ut)["toViklinger"]["lsNH"].get<double>(), 29.0, 3.0);
}

TEST_F(ToViklingerKommando, Bruksfeil)
{
    const std::string en = (Mappe.Sti / "en.s1p").string();
    const std::string tre = (Mappe.Sti / "tre.s1p").string();
    struct TTilfelle {
        std::vector<std::string> Ekstra;
        std::string Tekst;
    };
    for (const TTilfelle& t :
         {TTilfelle{{"--n2", "3"}, "--n2 og --fil2 hører sammen"},
          TTilfelle{{"--fil2", tre}, "--n2 og --fil2 hører sammen"},
          TTilfelle{{"--n2", "0", "--fil2", tre}, "--n2 må være et helt tall fra 1 til 999."},
          TTilfelle{{"--n2", "2,5", "--fil2", tre}, "--n2 må være et helt tall fra 1 til 999."}}) {
        std::vector<std::string> a = {"--materialer", Bibliotek, en};
        a.insert(a.end(), t.Ekstra.begin(), t.Ekstra.end());
        const Utfall u = KjorKommando("analyser", a);
        EXPECT_EQ(u.status, 2) << t.Tekst;
        EXPECT_NE(u.feil.find(t.Tekst), std::string::npos) << u.feil;
    }
    const Utfall u = KjorKommando(
        "analyser", {"--materialer", Bibliotek, en, "--n2", "3", "--fil2",
                     (Mappe.Sti / "borte.s1p").string()});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("borte.s1p: "), std::string::npos) << u.feil;
}

TEST_F(ToViklingerKommando, MaalSjekkerAndreViklingFoerMaalingen)
{
    const auto& k = Kommandoer();
    if (std::none_of(k.begin(), k.end(), [](const auto& x) { return x.Navn == "maal"; })) {
        GTEST_SKIP() << "maal finnes ikke uten Qts serieport";
    }
    const std::string kal = (Mappe.Sti / "ingen.kal").string();
    const std::vector<std::string> grunn = {"--port", "/dev/finnes-ikke", "--kal", kal, "-o",
                                            (Mappe.Sti / "ut.s2p").string()};
    std::vector<std::string> a = grunn;
    a.insert(a.end(), {"--n2", "3"});
    Utfall u = KjorKommando("maal", a);
    EXPECT_EQ(u.status, 2);
    EXPECT_NE(u.feil.find("--n2 og --fil2 hører sammen"), std::string::npos) << u.feil;
    a = grunn;
    a.insert(a.end(), {"--n2", "3", "--fil2", (Mappe.Sti / "borte.s1p").string()});
    u = KjorKommando("maal", a);
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("borte.s1p: "), std::string::npos) << u.feil;
}

TEST_F(ToViklingerKommando, ArkivetHolderBeggeViklingene)
{
    const auto& k = Kommandoer();
    if (std::none_of(k.begin(), k.end(), [](const auto& x) { return x.Navn == "arkiv"; })) {
        GTEST_SKIP() << "arkiv finnes ikke uten SQLite";
    }
    const std::string arkiv = (Mappe.Sti / "arkiv.sqlite").string();
    Utfall u = KjorKommando("arkiv", {"--arkiv", arkiv, "legg-til", "--od", "9,5", "--id", "4,75",
                                      "--h", "3,2", "--n", "1", "--zmin", "0,5", "--materialer",
                                      Bibliotek, "--n2", "3", "--fil2",
                                      (Mappe.Sti / "tre.s1p").string(),
                                      (Mappe.Sti / "en.s1p").string()});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("\nTilledninger og fikstur: Ls ≈ "), std::string::npos) << u.ut;
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "vis", "1"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("Kjerne: 9,5 × 4,75 × 3,2 mm, N = 1 og 3\n"), std::string::npos) << u.ut;
    EXPECT_NE(u.ut.find("Andre vikling: N = 3, S11 refleksjon"), std::string::npos) << u.ut;
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "vis", "1", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    const auto j = nlohmann::json::parse(u.ut);
    EXPECT_EQ(j["andreVikling"]["n"], "3");
    EXPECT_EQ(j["andreVikling"]["punkter"].size(), j["punkter"].size());
    // Analysed again, the pair stays together.
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "analyser-alle", "--materialer", Bibliotek});
    ASSERT_EQ(u.status, 0) << u.feil;
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "vis", "1"});
    EXPECT_NE(u.ut.find("Tilledninger og fikstur: Ls ≈ "), std::string::npos) << u.ut;
    // --n2 without --fil2 is a usage error.
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "legg-til", "--n2", "3",
                               (Mappe.Sti / "en.s1p").string()});
    EXPECT_EQ(u.status, 2);
    EXPECT_NE(u.feil.find("--n2 og --fil2 hører sammen"), std::string::npos) << u.feil;
}
