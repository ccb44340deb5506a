// kjernfin-cli plan: the turns for a core, a method and a band, per
// material class of the library beside the program.
#include "kommandotest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

TEST(PlanKommando, TekstOgJson)
{
    auto u = KjorKommando("plan", {"--kjerne", "FT-37", "--maate", "s11", "--start-khz", "100",
                                   "--stopp-mhz", "100"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut.substr(0, u.ut.find('\n')),
              "Forslag for S11 refleksjon 0,1–100 MHz: N = 3–7 for NiZn, 2–4 for MnZn, 10–18 for "
              "jernpulver");
    EXPECT_NE(u.ut.find("\nNiZn: N = 3–7 (N = "), std::string::npos) << u.ut;
    EXPECT_NE(u.ut.find(" % av båndet innenfor 2–2000 Ω under 0,8 × egenresonansen), "),
              std::string::npos)
        << u.ut;

    // The same core by its dimensions, in shunt, as JSON.
    u = KjorKommando("plan", {"--od", "9,5", "--id", "4,75", "--h", "3,3", "--maate", "s21shunt",
                              "--start-khz", "50", "--stopp-mhz", "30", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    const auto j = nlohmann::json::parse(u.ut);
    EXPECT_EQ(j["maalemaate"], "S21 shunt (toroiden fra gjennomgangen til jord)");
    EXPECT_EQ(j["zMin"], 0.05);
    EXPECT_EQ(j["zMax"], 20.0);
    EXPECT_EQ(j["fraHz"], 50e3);
    EXPECT_EQ(j["nMaks"], 37);
    ASSERT_EQ(j["klasser"].size(), 3u);
    EXPECT_EQ(j["klasser"][0]["klasse"], "NiZn");
    EXPECT_EQ(j["klasser"][2]["klasse"], "jernpulver");
    for (const auto& k : j["klasser"]) {
        ASSERT_TRUE(k["nBest"].is_number()) << k;
        EXPECT_LE(k["nFra"].get<int>(), k["nBest"].get<int>());
        EXPECT_LE(k["nBest"].get<int>(), k["nTil"].get<int>());
        EXPECT_GT(k["materialer"].get<int>(), 0);
    }
    EXPECT_EQ(j["tekst"].get<std::string>().rfind("Forslag for S21 shunt 50 kHz–30 MHz: N = ", 0), 0u);
}

TEST(PlanKommando, Bruksfeil)
{
    const struct {
        std::vector<std::string> Argumenter;
        const char* Tekst;
    } tilfeller[] = {
        {{}, "oppgi kjernen med --kjerne eller gyldige --od, --id og --h"},
        {{"--od", "5", "--id", "9", "--h", "3"}, "kjernfin-cli plan: Indre diameter ID: må være mindre enn OD.\n"},
        {{"--od", "5", "--id", "2"}, "oppgi kjernen med --kjerne"},
        {{"--kjerne", "FT-37", "--maate", "shunt"}, "--maate må være s21, s11, s11last eller s21shunt."},
        {{"--kjerne", "FT-37", "--start-khz", "5000", "--stopp-mhz", "1"}, "start under stopp"},
        {{"--kjerne", "FT-37", "--ukjent", "1"}, "ukjent"},
        {{"--kjerne", "FT-999"}, "ukjent kjerne"},
    };
    for (const auto& t : tilfeller) {
        const auto u = KjorKommando("plan", t.Argumenter);
        EXPECT_EQ(u.status, 2) << t.Tekst;
        EXPECT_NE(u.feil.find(t.Tekst), std::string::npos) << u.feil;
        EXPECT_EQ(u.ut, "");
    }
}

}  // namespace
