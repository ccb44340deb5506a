// kjernfin-cli kjerner: the shipped core list as the program finds it beside
// itself (the build copies it beside the test program).
#include "felles_kjerner.h"
#include "felles_program.h"
#include "kommandotest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Linjer(const std::string& tekst)
{
    std::vector<std::string> linjer;
    std::istringstream inn(tekst);
    for (std::string l; std::getline(inn, l);) linjer.push_back(l);
    return linjer;
}

}  // namespace

TEST(KjernerKommando, ListerKjernelisten)
{
    const auto u = KjorKommando("kjerner", {});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "");
    const std::vector<std::string> linjer = Linjer(u.ut);
    ASSERT_EQ(linjer.size(), 72u);
    EXPECT_EQ(linjer[0], "71 kjerner lest fra " + (ProgramMappe() / "kjerner.txt").string());
    EXPECT_EQ(linjer[1], "FT-16 | OD 3,94 | ID 2,24 | h 1,27 | Ferritt (Fair-Rite/Amidon), vanlige "
                         "blandinger 43, 61, 31, 77");
    EXPECT_NE(u.ut.find("\nFT-240 | OD 61,00 | ID 35,55 | h 12,70 | Ferritt (Fair-Rite), "
                        "blandinger 31, 43, 46, 61, 67, 68, 77, 78\n"),
              std::string::npos);
}

TEST(KjernerKommando, Json)
{
    const auto u = KjorKommando("kjerner", {"--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    const auto j = nlohmann::json::parse(u.ut);
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 71u);
    const auto& ft240 = j[24];
    EXPECT_EQ(ft240["Navn"], "FT-240");
    EXPECT_EQ(ft240["OD"], 61.0);
    EXPECT_EQ(ft240["ID"], 35.55);
    EXPECT_EQ(ft240["H"], 12.7);
    EXPECT_EQ(ft240["Merknad"], "Ferritt (Fair-Rite), blandinger 31, 43, 46, 61, 67, 68, 77, 78");
}

TEST(KjernerKommando, Bruksfeil)
{
    const auto u = KjorKommando("kjerner", {"--materialer"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil, "kjernfin-cli kjerner: ukjent argument «--materialer».\nBruk: kjernfin-cli "
                      "kjerner [--json]\n");
    EXPECT_EQ(u.ut, "");
}

TEST(KjernerKommando, TekstUtenListe)
{
    EXPECT_EQ(IngenKjernelisteTekst(TKjerneliste{}),
              "Fant ingen kjerneliste (kjerner.txt) ved programmet.");
    TKjerneliste uleselig;
    uleselig.Fil = "/et/sted/kjerner.txt";
    EXPECT_EQ(IngenKjernelisteTekst(uleselig), "/et/sted/kjerner.txt: kjernelisten kunne ikke leses.");
}

TEST(KjernerKommando, MaalMedUkjentKjerneErBruksfeil)
{
    const auto u = KjorKommando("maal", {"--port", "x", "--kal", "a.kal", "-o", "u.s2p", "--kjerne",
                                         "FT-241"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil.rfind("kjernfin-cli maal: ukjent kjerne «FT-241». Nærmeste navn: FT-240", 0), 0u)
        << u.feil;
    EXPECT_NE(u.feil.find(" Se kjernfin-cli kjerner.\nBruk: kjernfin-cli maal "), std::string::npos);
    EXPECT_EQ(u.ut, "");
}
