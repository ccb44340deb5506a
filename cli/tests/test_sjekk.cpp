// kjernfin-cli sjekk: one verdict per file, the delivery with several, the
// exit status of the verdicts, --json, and the usage errors (an unknown
// claim with the close names).
#include "kommandotest.h"
#include "material.h"
#include "impedans.h"
#include "touchstone.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace fs = std::filesystem;

namespace {

const std::string Bibliotek = (fs::path(KJERNFIN_KILDEMAPPE) / "materialer").string();
const std::string Ekte = (fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p").string();
// The real file's core: FT37 (9,55 × 4,75 × 3,2 mm), 2 turns.
const std::vector<std::string> EkteKjerne = {"--od", "9,55", "--id", "4,75", "--h", "3,2", "--n", "2"};

std::vector<std::string> Med(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SjekkKommando : public ::testing::Test {
protected:
    // A core of `materiale` on FT-50 with 5 turns and its µ scaled, as an
    // S21 series-through S2P file.
    std::string Kjerne(const std::string& navn, const std::string& materiale, double skala)
    {
        TMaterialer bib;
        std::string feil;
        LesMaterialer(Bibliotek, bib, feil);
        const TMaterial* m = FinnMaterialNavn(bib, materiale);
        EXPECT_NE(m, nullptr) << materiale;
        const double l0 = BeregnL0({12.7, 7.15, 4.9, 5});
        TPunkter p;
        for (int i = 0; i < 200; ++i) {
            const double f = 1e5 * std::pow(1e3, i / 199.0);
            double mu1 = 0.0, mu2 = 0.0;
            if (!MuVed(*m, f, mu1, mu2)) continue;
            const double w = 2.0 * std::numbers::pi * f;
            const TKompleks zs{w * l0 * mu2 * skala, w * l0 * mu1 * skala};
            const TKompleks z = Kvotient(zs, TKompleks{1.0, 0.0} + TKompleks{0.0, w * 2e-12} * zs);
            TPunkt pk;
            pk.Frekvens = f;
            pk.S21 = Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + z);
            pk.S11 = TKompleks{1.0, 0.0} - pk.S21;
            pk.HarS11 = pk.HarS21 = true;
            p.push_back(pk);
        }
        const fs::path fil = Mappe.Sti / navn;
        std::string melding;
        EXPECT_TRUE(SkrivTouchstone(fil, p, {}, 50.0, melding)) << melding;
        return fil.string();
    }

    const std::vector<std::string> FT50 = {"--od", "12,7", "--id", "7,15", "--h", "4,9", "--n", "5"};
    TMidlertidigMappe Mappe;
};

}  // namespace

TEST_F(SjekkKommando, EkteFilSomOppgittOgSomAnnenBlanding)
{
    const Utfall s43 = KjorKommando(
        "sjekk", Med({"--oppgitt", "43", "--materialer", Bibliotek}, Med(EkteKjerne, {Ekte})));
    EXPECT_EQ(s43.status, 0) << s43.ut << s43.feil;
    EXPECT_EQ(s43.ut.rfind("known-core-t37-43.s1p: Oppgitt Fair-Rite 43: stemmer", 0), 0u) << s43.ut;
    EXPECT_NE(s43.ut.find("\n  \xC2\xB5i "), std::string::npos) << s43.ut;
    EXPECT_NE(s43.ut.find("\n  R = X "), std::string::npos) << s43.ut;

    const Utfall s61 = KjorKommando(
        "sjekk", Med({"--oppgitt", "61", "--materialer", Bibliotek, "--json"}, Med(EkteKjerne, {Ekte})));
    EXPECT_EQ(s61.status, 1) << s61.ut << s61.feil;
    const auto j = nlohmann::json::parse(s61.ut);
    EXPECT_EQ(j["fil"], "known-core-t37-43.s1p");
    EXPECT_EQ(j["oppgitt"], "Fair-Rite 61");
    EXPECT_EQ(j["dom"], "stemmer ikke");
    EXPECT_EQ(j["passerMed"], "Fair-Rite 43");
    ASSERT_TRUE(j["kriterier"].is_array());
    ASSERT_GE(j["kriterier"].size(), 2u);
    bool nivaa = false;
    for (const auto& k : j["kriterier"]) {
        for (const char* felt : {"navn", "maalt", "nominelt", "fra", "til", "innenfor"}) {
            EXPECT_TRUE(k.contains(felt)) << felt;
        }
        if (k["navn"] == "\xC2\xB5i") {
            nivaa = true;
            EXPECT_EQ(k["innenfor"], false);
            EXPECT_GT(k["maalt"].get<double>(), k["til"].get<double>());
        }
    }
    EXPECT_TRUE(nivaa);
}

// A part names its core: FT-37-43 gives the dimensions of FT-37.
TEST_F(SjekkKommando, DelGirKjernensMaal)
{
    const Utfall u = KjorKommando(
        "sjekk", {"--oppgitt", "FT-37-43", "--n", "2", "--materialer", Bibliotek, "--json", Ekte});
    EXPECT_EQ(u.status, 0) << u.ut << u.feil;
    EXPECT_EQ(nlohmann::json::parse(u.ut)["oppgitt"], "FT-37-43 (Fair-Rite 43)");
}

// Several files are a delivery: one verdict each, then the delivery's spread
// and the core that stands out; the status is that of the worst verdict.
TEST_F(SjekkKommando, LeveranseMedEnSomSkillerSegUt)
{
    std::vector<std::string> a = Med({"--oppgitt", "Fair-Rite 43", "--materialer", Bibliotek}, FT50);
    const double skalaer[] = {1.0, 1.01, 0.99, 1.0, 0.8};
    for (int i = 0; i < 5; ++i) {
        a.push_back(Kjerne("k" + std::to_string(i + 1) + ".s2p", "Fair-Rite 43", skalaer[i]));
    }
    const Utfall tekst = KjorKommando("sjekk", a);
    EXPECT_EQ(tekst.status, 0) << tekst.ut << tekst.feil;
    EXPECT_NE(tekst.ut.find("Leveranse: 5 kjerner oppgitt som Fair-Rite 43: 5 stemmer"),
              std::string::npos)
        << tekst.ut;
    EXPECT_NE(tekst.ut.find("k5.s2p skiller seg ut: \xC2\xB5i "), std::string::npos) << tekst.ut;

    a.push_back("--json");
    const Utfall json = KjorKommando("sjekk", a);
    EXPECT_EQ(json.status, 0);
    const auto j = nlohmann::json::parse(json.ut);
    ASSERT_EQ(j["filer"].size(), 5u);
    EXPECT_EQ(j["filer"][0]["fil"], "k1.s2p");
    const auto& l = j["leveranse"];
    EXPECT_EQ(l["antall"], 5);
    EXPECT_GT(l["muI"]["snitt"].get<double>(), 700.0);
    EXPECT_GT(l["muI"]["std"].get<double>(), 0.0);
    EXPECT_EQ(l["skillerSegUt"], nlohmann::json::array({"k5.s2p"}));

    // A core of another mix in the delivery: status 1.
    a.insert(a.end() - 1, Kjerne("k6.s2p", "Fair-Rite 61", 1.0));
    const Utfall feil = KjorKommando("sjekk", a);
    EXPECT_EQ(feil.status, 1);
    EXPECT_EQ(nlohmann::json::parse(feil.ut)["filer"][5]["dom"], "stemmer ikke");
}

// Status 3 when nothing is wrong but not every core could be decided: here
// without the core's dimensions, and a file that cannot be read.
TEST_F(SjekkKommando, UavklartGirStatus3)
{
    const Utfall u = KjorKommando(
        "sjekk", {"--oppgitt", "43", "--ukjente-maal", "--materialer", Bibliotek, Ekte});
    EXPECT_EQ(u.status, 3) << u.ut << u.feil;
    EXPECT_NE(u.ut.find(": uavklart"), std::string::npos) << u.ut;

    const std::string mangler = (Mappe.Sti / "finnes-ikke.s1p").string();
    const Utfall v = KjorKommando(
        "sjekk", Med({"--oppgitt", "43", "--materialer", Bibliotek}, Med(EkteKjerne, {Ekte, mangler})));
    EXPECT_EQ(v.status, 3) << v.ut << v.feil;
    EXPECT_NE(v.feil.find("finnes-ikke.s1p: "), std::string::npos) << v.feil;
    EXPECT_NE(v.ut.find("finnes-ikke.s1p: Oppgitt Fair-Rite 43: uavklart"), std::string::npos) << v.ut;
}

TEST_F(SjekkKommando, Bruksfeil)
{
    struct Tilfelle {
        std::vector<std::string> argumenter;
        const char* iFeilen;
    };
    const Tilfelle tabell[] = {
        {{"--materialer", Bibliotek, Ekte}, "--oppgitt mangler"},
        {{"--oppgitt", "43", "--materialer", Bibliotek}, "ingen filer"},
        {{"--oppgitt", "44x", "--materialer", Bibliotek, Ekte}, "N\xC3\xA6rmeste navn: Fair-Rite 44"},
        {{"--oppgitt", "43", "--temp", "varmt", "--materialer", Bibliotek, Ekte}, "--temp"},
        {{"--oppgitt", "43", "--n", "x", "--materialer", Bibliotek, Ekte}, "--n"},
        {{"--oppgitt", "43", "--ukjent", Ekte}, "ukjent valg"},
        {{"--oppgitt", "43", "--materialer", (fs::path(KJERNFIN_KILDEMAPPE) / "ingen").string(), Ekte},
         "Materialmappen finnes ikke"},
    };
    for (const Tilfelle& t : tabell) {
        const Utfall u = KjorKommando("sjekk", t.argumenter);
        EXPECT_EQ(u.status, 2) << t.iFeilen << "\n" << u.feil;
        EXPECT_NE(u.feil.find(t.iFeilen), std::string::npos) << u.feil;
        EXPECT_EQ(u.ut, "");
    }
}

// With the temperature given, 43's level is corrected (1,5 %/°C).
TEST_F(SjekkKommando, TemperaturRettesIJson)
{
    const Utfall u = KjorKommando(
        "sjekk", Med({"--oppgitt", "43", "--temp", "15", "--json", "--materialer", Bibliotek},
                     Med(EkteKjerne, {Ekte})));
    const auto j = nlohmann::json::parse(u.ut);
    EXPECT_DOUBLE_EQ(j["tempC"].get<double>(), 15.0);
    for (const auto& k : j["kriterier"]) {
        if (k["navn"] != "\xC2\xB5i") continue;
        EXPECT_NEAR(k["nominelt"].get<double>() / 816.04, 0.85, 0.001);
    }
}
