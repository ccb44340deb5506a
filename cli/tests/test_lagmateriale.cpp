// lagmateriale, the user's material folder read after the library, and the
// robust options of analyser.
#include "impedans.h"
#include "kommandotest.h"
#include "material.h"
#include "tilpasning.h"
#include "touchstone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>

namespace fs = std::filesystem;

namespace {

// A relaxation material, with fr2 > 0 bent by a second one, as file text.
std::string Materialfil(const std::string& navn, double mui, double fr, double fr2 = 0.0)
{
    std::string t = "navn = " + navn + "\ntype = NiZn\n";
    for (int i = 0; i <= 40; ++i) {
        const double f = 1e5 * std::pow(1e4, i / 40.0);
        std::complex<double> mu = mui / std::complex<double>(1.0, f / fr);
        if (fr2 > 0.0) mu = 0.7 * mu + 0.3 * mui / std::complex<double>(1.0, f / fr2);
        t += KortesteTekst(f) + ";" + KortesteTekst(mu.real()) + ";" + KortesteTekst(-mu.imag()) +
             "\n";
    }
    return t;
}

// Sets an environment variable for the life of the object.
class TMiljo {
public:
    TMiljo(const char* navn, const std::string& verdi) : navn_(navn)
    {
        if (const char* v = std::getenv(navn)) gammel_ = v, hadde_ = true;
        Sett(verdi);
    }
    ~TMiljo()
    {
        if (hadde_) {
            Sett(gammel_);
        } else {
#ifdef _WIN32
            _putenv_s(navn_, "");
#else
            unsetenv(navn_);
#endif
        }
    }

private:
    void Sett(const std::string& verdi)
    {
#ifdef _WIN32
        _putenv_s(navn_, verdi.c_str());
#else
        setenv(navn_, verdi.c_str(), 1);
#endif
    }
    const char* navn_;
    std::string gammel_;
    bool hadde_ = false;
};

class Lagmateriale : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(M.Sti / "bib");
        std::ofstream(M.Sti / "bib" / "a.txt") << Materialfil("Alfa", 800, 5e6);
        std::ofstream(M.Sti / "bib" / "b.txt") << Materialfil("Beta", 600, 9e6);
        std::ofstream(M.Sti / "bib" / "c.txt") << Materialfil("Gamma", 1500, 2e6);
        // The core: bent away from Alfa, in no library; 5 turns on an FT-50
        // with 3 pF, S21 series-through.
        std::ofstream(M.Sti / "kjerne.txt") << Materialfil("kjerne", 820, 5e6, 30e6);
        std::unique_ptr<TMaterial> kjerne;
        std::string grunn;
        ASSERT_TRUE(LesMaterial(M.Sti / "kjerne.txt", kjerne, grunn));
        const double l0 = BeregnL0({12.7, 7.15, 4.9, 5});
        TPunkter pk;
        for (int i = 0; i <= 300; ++i) {
            TPunkt p;
            p.Frekvens = 1e5 * std::pow(1e3, i / 300.0);
            TKompleks z;
            ASSERT_TRUE(ModellImpedans(*kjerne, p.Frekvens, l0, 1.0, 3.0, z));
            p.S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + z);
            p.S11 = Kvotient(z, TKompleks{100, 0} + z);
            p.HarS11 = p.HarS21 = true;
            pk.push_back(p);
        }
        std::string melding;
        ASSERT_TRUE(SkrivTouchstone(M.Sti / "kjerne.s2p", pk, {"test"}, 50.0, melding));
    }

    std::vector<std::string> Lag(std::vector<std::string> ekstra) const
    {
        std::vector<std::string> a = {"--navn", "Min kjerne", "--od", "12,7", "--id", "7,15",
                                      "--h",    "4,9",        "--n",  "5",    "--materialer",
                                      S("bib")};
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        a.push_back(S("kjerne.s2p"));
        return a;
    }
    std::string S(const std::string& navn) const { return (M.Sti / navn).string(); }

    TMidlertidigMappe M;
};

}  // namespace

TEST_F(Lagmateriale, LagretMaterialeKommerFoerstPaaSinEgenMaaling)
{
    Utfall u = KjorKommando("lagmateriale", Lag({"--brukermaterialer", S("egne"), "--robust"}));
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "");
    EXPECT_EQ(u.ut.rfind("Lagret «Min kjerne» i " + StiTekst(M.Sti / "egne" / "min-kjerne.txt") +
                             ": ",
                         0),
              0u)
        << u.ut;
    EXPECT_NE(u.ut.find(" pF tatt ut (fra beste treff, "), std::string::npos) << u.ut;
    std::unique_ptr<TMaterial> lest;
    std::string grunn;
    ASSERT_TRUE(LesMaterial(M.Sti / "egne" / "min-kjerne.txt", lest, grunn)) << grunn;
    EXPECT_EQ(lest->Type, "egen måling");
    EXPECT_EQ(lest->Kilde.rfind("Egen måling ", 0), 0u);
    EXPECT_NE(lest->Kilde.find(" fra kjerne.s2p: OD 12,70, ID 7,15, h 4,90 mm, N = 5; Cp "),
              std::string::npos)
        << lest->Kilde;

    u = KjorKommando("analyser", {"--json", "--robust", "--od", "12,7", "--id", "7,15", "--h",
                                  "4,9", "--n", "5", "--materialer", S("bib"),
                                  "--brukermaterialer", S("egne"), S("kjerne.s2p")});
    ASSERT_EQ(u.status, 0) << u.feil;
    const auto j = nlohmann::json::parse(u.ut);
    EXPECT_EQ(j["robust"], true);
    ASSERT_EQ(j["resultater"].size(), 4u);
    EXPECT_EQ(j["resultater"][0]["Navn"], "Min kjerne");
    ASSERT_GE(j["ikkeSkillbare"].size(), 1u);
    EXPECT_EQ(j["ikkeSkillbare"][0], "Min kjerne");

    // Without its folder the library given by folder is read alone.
    u = KjorKommando("analyser", {"--json", "--klassisk", "--od", "12,7", "--id", "7,15", "--h",
                                  "4,9", "--n", "5", "--materialer", S("bib"), S("kjerne.s2p")});
    const auto k = nlohmann::json::parse(u.ut);
    EXPECT_EQ(k["resultater"].size(), 3u);
    EXPECT_EQ(k["robust"], false);
    // The classic fit has its own calibrated set, led by its best.
    ASSERT_GE(k["ikkeSkillbare"].size(), 1u);
    EXPECT_EQ(k["ikkeSkillbare"][0], k["resultater"][0]["Navn"]);
}

TEST_F(Lagmateriale, NavnIBiblioteketOgEksisterendeFil)
{
    Utfall u = KjorKommando("lagmateriale", Lag({"--navn", "beta", "--ut", S("egne")}));
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Navnet «beta» finnes allerede i biblioteket (b.txt). Velg et annet navn.\n");
    EXPECT_FALSE(fs::exists(M.Sti / "egne" / "beta.txt"));

    ASSERT_EQ(KjorKommando("lagmateriale", Lag({"--ut", S("egne"), "--cp-pf", "3"})).status, 0);
    u = KjorKommando("lagmateriale", Lag({"--ut", S("egne")}));
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Filen " + StiTekst(M.Sti / "egne" / "min-kjerne.txt") + " finnes allerede.\n");
    u = KjorKommando("lagmateriale", Lag({"--ut", S("egne"), "--erstatt", "--cp-pf", "0"}));
    EXPECT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find(", Cp 0,00 pF tatt ut (oppgitt).\n"), std::string::npos) << u.ut;
}

TEST_F(Lagmateriale, StandardmappenErISettingsmappen)
{
    // APPDATA decides the settings folder on every platform when it is set.
    const TMiljo appdata("APPDATA", S("appdata"));
    const Utfall u = KjorKommando("lagmateriale", Lag({}));
    ASSERT_EQ(u.status, 0) << u.feil;
    const fs::path fil = M.Sti / "appdata" / "Kjernfin" / "Materialer" / "min-kjerne.txt";
    EXPECT_TRUE(fs::is_regular_file(fil));

    // materialer without a folder reads the shipped library and then this one.
    const Utfall liste = KjorKommando("materialer", {"--json"});
    const auto j = nlohmann::json::parse(liste.ut);
    EXPECT_EQ(j["antallEgne"], 1);
    bool funnet = false;
    for (const auto& m : j["materialer"]) funnet = funnet || m["Navn"] == "Min kjerne";
    EXPECT_TRUE(funnet);
}

TEST_F(Lagmateriale, FeilOgBruksfeil)
{
    Utfall u = KjorKommando("lagmateriale", {"--navn", "X", "--od", "12,7", "--id", "7,15",
                                             "--h", "4,9", "--n", "5", S("finnes-ikke.s2p")});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind("finnes-ikke.s2p: ", 0), 0u) << u.feil;

    // Dimensions that cannot hold: a usage error with the reason, nothing written.
    u = KjorKommando("lagmateriale", Lag({"--id", "20", "--ut", S("egne")}));
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil, "kjernfin-cli lagmateriale: Indre diameter ID: må være mindre enn OD.\n");
    EXPECT_FALSE(fs::exists(M.Sti / "egne"));

    const std::vector<std::vector<std::string>> bruksfeil = {
        {},
        {"--navn", "X", "--od", "1", "--id", "0,5", "--h", "1", S("kjerne.s2p")},  // no --n
        {"--navn", "X", "--kjerne", "FT-50", S("kjerne.s2p")},                    // no --n
        {"--navn", "X", "--od", "12,7", "--id", "7,15", "--n", "5", S("kjerne.s2p")},  // no --h
        {"--navn", "X", "--kjerne", "FT-51", "--n", "5", S("kjerne.s2p")},        // no such core
        {"--navn", "X", "--od", "1", "--id", "0,5", "--h", "1", "--n", "2"},       // no file
        Lag({"--cp-pf", "-1"}),
        Lag({"--cp-pf", "2", "--som", "Beta"}),
        Lag({"--maate", "s12"}),
        Lag({"--ukjent"}),
    };
    for (const auto& a : bruksfeil) {
        u = KjorKommando("lagmateriale", a);
        EXPECT_EQ(u.status, 2);
        EXPECT_NE(u.feil.find("Bruk: kjernfin-cli lagmateriale"), std::string::npos);
        EXPECT_EQ(u.ut, "");
    }
}

// The core by its name, as for analyser: the same material as with its
// dimensions typed.
TEST_F(Lagmateriale, KjerneEtterNavn)
{
    Utfall u = KjorKommando("lagmateriale", {"--navn", "Etter navn", "--kjerne", "FT-50", "--n", "5",
                                             "--materialer", S("bib"), "--ut", S("egne"),
                                             S("kjerne.s2p")});
    ASSERT_EQ(u.status, 0) << u.feil;
    std::unique_ptr<TMaterial> lest;
    std::string grunn;
    ASSERT_TRUE(LesMaterial(M.Sti / "egne" / "etter-navn.txt", lest, grunn)) << grunn;
    EXPECT_NE(lest->Kilde.find(" fra kjerne.s2p: OD 12,70, ID 7,15, h 4,90 mm, N = 5; Cp "),
              std::string::npos)
        << lest->Kilde;

    u = KjorKommando("lagmateriale", {"--navn", "X", "--n", "5", S("kjerne.s2p")});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil.rfind("kjernfin-cli lagmateriale: --navn, --n og kjernens mål (--kjerne NAVN "
                           "eller --od, --id og --h) må oppgis: et eget materiale lages bare av en "
                           "kjerne med kjente mål og vindinger.\nBruk: ",
                           0),
              0u)
        << u.feil;
}

TEST_F(Lagmateriale, CpFraTilpasningenAvMaterialetSomOppgis)
{
    // The Cp taken out is that of the fit of the named material, not of the
    // best match, and the command says so.
    const auto cpAv = [&](const std::string& navn) {
        const Utfall u = KjorKommando(
            "analyser", {"--json", "--od", "12,7", "--id", "7,15", "--h", "4,9", "--n", "5",
                         "--materialer", S("bib"), S("kjerne.s2p")});
        const auto j = nlohmann::json::parse(u.ut);
        for (const auto& r : j["resultater"]) {
            if (r["Navn"].get<std::string>() == navn) return r["CpPF"].get<double>();
        }
        ADD_FAILURE() << "ingen " << navn << " i " << u.ut.substr(0, 300) << u.feil;
        return -1.0;
    };
    const auto tekst = [](double cp) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", cp);
        std::string s = t;
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    };
    // The best match (Alfa) has a Cp of its own, so the text shows whose was taken.
    ASSERT_NE(tekst(cpAv("Beta")), tekst(cpAv("Alfa")));
    Utfall u = KjorKommando("lagmateriale", Lag({"--ut", S("egne"), "--som", "beta"}));
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find(", Cp " + tekst(cpAv("Beta")) + " pF tatt ut (fra tilpasningen av Beta)."),
              std::string::npos)
        << u.ut;

    u = KjorKommando("lagmateriale", Lag({"--ut", S("egne2"), "--som", "Delta"}));
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Biblioteket har ikke materialet «Delta».\n");
    EXPECT_FALSE(fs::exists(M.Sti / "egne2"));
}

TEST_F(Lagmateriale, AnalyserMedLsNH)
{
    // Ls given on the command line is taken out: the points' µ' falls.
    const auto mu = [&](std::vector<std::string> ekstra) {
        std::vector<std::string> a = {"--json", "--od", "12,7", "--id", "7,15", "--h", "4,9",
                                      "--n", "5", "--materialer", S("bib")};
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        a.push_back(S("kjerne.s2p"));
        const Utfall u = KjorKommando("analyser", a);
        EXPECT_EQ(u.status, 0) << u.feil;
        return nlohmann::json::parse(u.ut)["sammendrag"]["MaaltMuI"].get<double>();
    };
    const double uten = mu({});
    // A value that is no number is refused, not ignored.
    const Utfall tull = KjorKommando("analyser", {"--ls-nh", "tull", "--materialer", S("bib"), S("kjerne.s2p")});
    EXPECT_EQ(tull.status, 2);
    EXPECT_EQ(tull.feil, "kjernfin-cli analyser: Tilledning Ls: ugyldig tall – brukes ikke.\n");
    const double med = mu({"--ls-nh", "50"});
    // 50 nH against L0 of 12,7 × 7,15 × 4,9 mm with 5 turns (11,25 nH per µ).
    EXPECT_NEAR(uten - med, 50.0 / (BeregnL0({12.7, 7.15, 4.9, 5}) * 1e9), 0.5);
}
