#include "kommando.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int KjorKommando(const std::string& navn, const std::vector<std::string>& argumenter,
                 std::ostringstream& ut, std::ostringstream& feil)
{
    for (const auto& k : Kommandoer()) {
        if (k.Navn == navn) return k.Kjor(argumenter, ut, feil);
    }
    ADD_FAILURE() << "kommandoen " << navn << " er ikke registrert";
    return -1;
}

// A small library in a folder of its own: four materials, one without a
// name line and without an R = X crossing.
class MaterialerKommando : public ::testing::Test {
protected:
    void SetUp() override
    {
        Skriv("m43.txt", "navn = Test 43\ntype = NiZn\nkilde = laget for testene\n"
                         "merknad = bredb\xC3\xA5nd\ntoleranse = -10/+20\n"
                         "toleransekilde = databladet\naltoleranse = 5\ntempkoeffisient = 1,5\n"
                         "1e6;800;100\n1e7;400;500\n1e8;50;200\n");
        Skriv("m61.txt", "navn = test 61\ntype = NiZn\n1e5;125;1\n1e9;20;40\n");
        Skriv("m77.txt", "navn = Test 77\ntype = MnZn\n1e3;2000;10\n3e7;50;300\n");
        Skriv("smal.txt", "type = smal\n1e6;297;29\n1.7e6;291;50\n3e6;275;82\n");
        Testbibliotek = Mappe;
    }
    void Skriv(const std::string& navn, const std::string& innhold)
    {
        std::ofstream(Mappe / navn, std::ios::binary) << innhold;
    }
    TMidlertidigMappe Midlertidig;
    const fs::path Mappe = Midlertidig.Sti;
    fs::path Testbibliotek;
};

}  // namespace

TEST_F(MaterialerKommando, ListerTestbiblioteket)
{
    std::ostringstream ut, feil;
    EXPECT_EQ(KjorKommando("materialer", {"--materialer", Testbibliotek.string()}, ut, feil), 0);
    EXPECT_EQ(feil.str(), "");
    std::istringstream linjer(ut.str());
    std::string linje;
    std::vector<std::string> alle;
    while (std::getline(linjer, linje)) alle.push_back(linje);
    ASSERT_EQ(alle.size(), 5u);
    EXPECT_EQ(alle[0].rfind("4 materialer lest fra ", 0), 0u) << alle[0];
    EXPECT_EQ(alle[1].rfind("smal | smal |  |  | ", 0), 0u) << alle[1];
    EXPECT_NE(alle[1].find(" | 3 punkter | 1,000 MHz \xE2\x80\x93 3,000 MHz | \xC2\xB5i 297 | R = X \xE2\x80\x93"),
              std::string::npos)
        << alle[1];
    EXPECT_EQ(alle[2].rfind("Test 43 | NiZn | laget for testene | bredb\xC3\xA5nd | ", 0), 0u);
    // µ'' − µ' goes from −700 at 1 MHz to +100 at 10 MHz: crossing at 10^6.875 Hz.
    EXPECT_NE(alle[2].find("| \xC2\xB5i 800 | R = X 7,499 MHz | toleranse \xE2\x88\x92" "10/+20 %, "
                           "AL \xC2\xB1" "5 %, 1,5 %/\xC2\xB0" "C | databladet"),
              std::string::npos)
        << alle[2];
    // A file without a tolerance gets the assumed default, and says so.
    EXPECT_NE(alle[1].find("| toleranse \xC2\xB1" "25 % (antatt) | ingen toleranse i materialfilen"),
              std::string::npos)
        << alle[1];
}

TEST_F(MaterialerKommando, JsonMedNullForManglendeVerdier)
{
    std::ostringstream ut, feil;
    EXPECT_EQ(KjorKommando("materialer", {"--json", "--materialer", Testbibliotek.string()}, ut,
                           feil),
              0);
    const auto j = nlohmann::json::parse(ut.str());
    EXPECT_EQ(j["antall"], 4);
    ASSERT_EQ(j["materialer"].size(), 4u);
    const auto& smal = j["materialer"][0];
    EXPECT_EQ(smal["Navn"], "smal");
    EXPECT_EQ(smal["Punkter"], 3);
    EXPECT_EQ(smal["FFra"], 1e6);
    EXPECT_TRUE(smal["KatalogRlikX"].is_null());
    EXPECT_NEAR(j["materialer"][1]["KatalogRlikX"].get<double>(), std::pow(10.0, 6.875), 1e-3);
    EXPECT_EQ(j["materialer"][3]["Navn"], "Test 77");
    // The tolerance, relative, with its source; unknown figures as null.
    const auto& t43 = j["materialer"][1];
    EXPECT_DOUBLE_EQ(t43["ToleranseUnder"].get<double>(), 0.10);
    EXPECT_DOUBLE_EQ(t43["ToleranseOver"].get<double>(), 0.20);
    EXPECT_EQ(t43["ToleranseAntatt"], false);
    EXPECT_EQ(t43["ToleranseKilde"], "databladet");
    EXPECT_DOUBLE_EQ(t43["AlToleranse"].get<double>(), 0.05);
    EXPECT_DOUBLE_EQ(t43["TempKoeffisient"].get<double>(), 0.015);
    EXPECT_EQ(smal["ToleranseAntatt"], true);
    EXPECT_DOUBLE_EQ(smal["ToleranseUnder"].get<double>(), 0.25);
    EXPECT_TRUE(smal["AlToleranse"].is_null());
    EXPECT_TRUE(smal["TempKoeffisient"].is_null());
}

// Each material's equivalents by the library's rule: a second material of
// the same class, level and curve is one, the others are not.
TEST_F(MaterialerKommando, TilsvarendeEtterRegelen)
{
    Skriv("m43b.txt", "navn = Test 43 B\ntype = NiZn\n1e6;800;100\n1e7;400;500\n1e8;50;200\n");
    std::ostringstream ut, feil;
    ASSERT_EQ(KjorKommando("materialer", {"--json", "--materialer", Testbibliotek.string()}, ut,
                           feil),
              0)
        << feil.str();
    const auto j = nlohmann::json::parse(ut.str());
    for (const auto& m : j["materialer"]) {
        const std::string navn = m["Navn"];
        ASSERT_TRUE(m["Tilsvarende"].is_array()) << navn;
        if (navn == "Test 43") {
            EXPECT_EQ(m["Tilsvarende"], nlohmann::json::array({"Test 43 B"}));
        } else if (navn == "Test 43 B") {
            EXPECT_EQ(m["Tilsvarende"], nlohmann::json::array({"Test 43"}));
        } else {
            EXPECT_TRUE(m["Tilsvarende"].empty()) << navn;
        }
    }
    std::ostringstream tekst, feil2;
    ASSERT_EQ(KjorKommando("materialer", {"--materialer", Testbibliotek.string()}, tekst, feil2), 0);
    EXPECT_NE(tekst.str().find(" | tilsvarende: Test 43 B\n"), std::string::npos) << tekst.str();
    EXPECT_NE(tekst.str().find(" | tilsvarende: –\n"), std::string::npos) << tekst.str();
}

TEST_F(MaterialerKommando, UleseligFilGirStatus1OgFeiltekst)
{
    const fs::path mappe = Mappe / "b";
    fs::create_directories(mappe);
    std::ofstream(mappe / "god.txt") << "navn = God\n1e6;10;1\n2e6;10;2\n";
    std::ofstream(mappe / "en.txt") << "1e6;10;1\n";
    std::ostringstream ut, feil;
    EXPECT_EQ(KjorKommando("materialer", {"--materialer", mappe.string()}, ut, feil), 1);
    EXPECT_NE(feil.str().find("en.txt: for f\xC3\xA5 datapunkter"), std::string::npos) << feil.str();
    EXPECT_NE(ut.str().find("God | "), std::string::npos);

    fs::create_directories(mappe / "tom");
    std::ostringstream ut2, feil2;
    EXPECT_EQ(KjorKommando("materialer", {"--materialer", (mappe / "tom").string()}, ut2, feil2), 0);
    EXPECT_EQ(ut2.str(), "Fant ingen materialfiler i " + (mappe / "tom").string() + "\n");
}

TEST_F(MaterialerKommando, ManglendeMappeErFeil)
{
    const std::string mappe = (Mappe / "finnes_ikke").string();
    std::ostringstream ut, feil;
    EXPECT_EQ(KjorKommando("materialer", {"--materialer", mappe}, ut, feil), 1);
    EXPECT_EQ(feil.str(), "Materialmappen finnes ikke: " + mappe + "\n");
    EXPECT_EQ(ut.str(), "");
}

TEST_F(MaterialerKommando, LikeNavnGirStatus1OgMelding)
{
    Skriv("kopi.txt", "navn = TEST 43\n1e6;1;1\n2e6;2;2\n");
    std::ostringstream ut, feil;
    EXPECT_EQ(KjorKommando("materialer", {"--materialer", Testbibliotek.string()}, ut, feil), 1);
    EXPECT_EQ(feil.str(), "Flere materialer har navnet \xC2\xABTEST 43\xC2\xBB: kopi.txt, m43.txt\n");
    EXPECT_EQ(ut.str().rfind("5 materialer lest fra ", 0), 0u) << ut.str();
}

TEST_F(MaterialerKommando, Bruksfeil)
{
    for (const std::vector<std::string>& a :
         {std::vector<std::string>{"--materialer"}, std::vector<std::string>{"--ukjent"}}) {
        std::ostringstream ut, feil;
        EXPECT_EQ(KjorKommando("materialer", a, ut, feil), 2);
        EXPECT_NE(feil.str().find("Bruk: "), std::string::npos);
    }
}
