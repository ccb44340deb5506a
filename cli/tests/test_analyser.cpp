#include "impedans.h"
#include "midlertidig_mappe.h"
#include "kommando.h"
#include "material.h"
#include "tilpasning.h"
#include "touchstone.h"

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

// A relaxation material µ = µi / (1 + j·f/fr), 100 kHz to 1 GHz, as file text.
std::string Materialfil(const std::string& navn, double mui, double fr)
{
    std::string t = "navn = " + navn + "\ntype = testtype\nmerknad = til test\n";
    for (int i = 0; i <= 40; ++i) {
        const double f = 1e5 * std::pow(1e4, i / 40.0);
        const double r = f / fr;
        t += KortesteTekst(f) + ";" + KortesteTekst(mui / (1 + r * r)) + ";" +
             KortesteTekst(mui * r / (1 + r * r)) + "\n";
    }
    return t;
}

class AnalyserKommando : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(Mappe / "bib");
        std::ofstream(Mappe / "bib" / "a.txt") << Materialfil("Alfa 61", 125, 40e6);
        std::ofstream(Mappe / "bib" / "b.txt") << Materialfil("Beta 43", 800, 3e6);
        std::ofstream(Mappe / "bib" / "c.txt") << Materialfil("Gamma 77", 2000, 0.8e6);
        TMaterialer bib;
        std::string feil;
        LesMaterialer(Mappe / "bib", bib, feil);
        for (const auto& m : bib) {
            if (m->Navn == "Alfa 61") SkrivMaaling(*m);
        }
    }

    // The winding on the window's default core (61 × 35,55 × 12,7 mm, 2 turns):
    // S21 series-through as S2P, and S11 of the same winding as S1P.
    void SkrivMaaling(const TMaterial& m)
    {
        TAnalyseOppsett o;
        o.KjerneMaal = {61, 35.55, 12.7, 2};
        const double l0 = L0ForTilpasning(o);
        TPunkter s2p, shunt;
        std::string s1p = "# Hz S RI R 50\n";
        for (int i = 0; i < 201; ++i) {
            TPunkt p;
            p.Frekvens = 1e5 * std::pow(1e3, i / 200.0);
            TKompleks z;
            ASSERT_TRUE(ModellImpedans(m, p.Frekvens, l0, 1.1, 2.0, z));
            p.S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + z);
            p.S11 = Kvotient(z, TKompleks{100, 0} + z);
            p.HarS11 = p.HarS21 = true;
            s2p.push_back(p);
            // The same winding from the through line to ground.
            p.S21 = Kvotient(2.0 * z, 2.0 * z + TKompleks{50, 0});
            p.S11 = p.S21 - TKompleks{1, 0};
            shunt.push_back(p);
            const TKompleks g = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0});
            s1p += KortesteTekst(p.Frekvens) + " " + KortesteTekst(g.real()) + " " +
                   KortesteTekst(g.imag()) + "\n";
        }
        std::string melding;
        ASSERT_TRUE(SkrivTouchstone(Mappe / "maaling.s2p", s2p, {"test"}, 50.0, melding));
        ASSERT_TRUE(SkrivTouchstone(Mappe / "shunt.s2p", shunt, {"test"}, 50.0, melding));
        std::ofstream(Mappe / "refleksjon.s1p") << s1p;
    }

    // The core the measurements are of, given as a user gives it.
    int KjorMedKjerne(std::vector<std::string> argumenter)
    {
        argumenter.insert(argumenter.begin(), {"--kjerne", "FT-240", "--n", "2"});
        return Kjor(argumenter);
    }
    int Kjor(std::vector<std::string> argumenter)
    {
        Ut.str("");
        Feil.str("");
        for (const auto& k : Kommandoer()) {
            if (k.Navn == "analyser") return k.Kjor(argumenter, Ut, Feil);
        }
        ADD_FAILURE() << "kommandoen analyser er ikke registrert";
        return -1;
    }
    std::string Sti(const std::string& navn) const { return (Mappe / navn).string(); }
    std::string Bib() const { return (Mappe / "bib").string(); }

    TMidlertidigMappe Midlertidig;
    const fs::path Mappe = Midlertidig.Sti;
    std::ostringstream Ut;
    std::ostringstream Feil;
};

}  // namespace

TEST_F(AnalyserKommando, JsonGirBesteTreffOgSammendrag)
{
    ASSERT_EQ(KjorMedKjerne({"--json", "--materialer", Bib(), Sti("maaling.s2p")}), 0) << Feil.str();
    EXPECT_EQ(Feil.str(), "");
    const auto j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["kilde"], "maaling.s2p");
    EXPECT_EQ(j["kjerneOppgitt"], true);
    EXPECT_EQ(j["punkter"], 201);
    EXPECT_EQ(j["maalemaate"], MaalemaateTekster[0]);
    EXPECT_NEAR(j["L0"].get<double>(), BeregnL0({61, 35.55, 12.7, 2}), 1e-15);
    EXPECT_EQ(j["melding"], "");
    ASSERT_EQ(j["resultater"].size(), 3u);
    const auto& beste = j["resultater"][0];
    EXPECT_EQ(beste["Navn"], "Alfa 61");
    EXPECT_EQ(beste["Type"], "testtype");
    EXPECT_EQ(beste["Merknad"], "til test");
    EXPECT_NEAR(beste["MuSkala"].get<double>(), 1.1, 0.01);
    EXPECT_NEAR(beste["CpPF"].get<double>(), 2.0, 0.1);
    EXPECT_LT(beste["ZAvvik"].get<double>(), 0.01);
    EXPECT_GT(j["sammendrag"]["AntIAnalyse"].get<int>(), 10);
    EXPECT_EQ(j["sammendrag"]["AntNegativR"], 0);
    EXPECT_TRUE(j["tekst"].get<std::string>().rfind("Data: maaling.s2p \xE2\x80\x93 201 punkter, ", 0) == 0)
        << j["tekst"];
    EXPECT_NE(j["tekst"].get<std::string>().find("Beste treff: Alfa 61"), std::string::npos);
    // The best's equivalents, the prediction set and what it was calibrated for.
    EXPECT_TRUE(j["tilsvarende"].is_array());
    ASSERT_TRUE(j["sett"].is_array());
    ASSERT_GE(j["sett"].size(), 1u);
    EXPECT_EQ(j["sett"][0], "Alfa 61");
    EXPECT_EQ(j["settDekning"], 0.95);
    EXPECT_NE(j["tekst"].get<std::string>().find("Med 95 % sikkerhet er kjernen "),
              std::string::npos);
}

TEST_F(AnalyserKommando, RobustSomStandardKlassiskPaaValg)
{
    // The default is the robust fit with its judgement; --klassisk gives the
    // classic fit, whose results --robust (still understood) does not.
    const auto kjor = [&](std::vector<std::string> ekstra) {
        std::vector<std::string> a = {"--json", "--kjerne", "FT-240", "--n", "2", "--materialer", Bib()};
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        a.push_back(Sti("maaling.s2p"));
        EXPECT_EQ(Kjor(a), 0) << Feil.str();
        return nlohmann::json::parse(Ut.str());
    };
    const auto standard = kjor({});
    EXPECT_EQ(standard["robust"], true);
    EXPECT_EQ(standard["sikkerhet"], "god");
    EXPECT_TRUE(standard["foreslaattN"].is_null());
    EXPECT_TRUE(standard["ikkeProvd"].is_array());
    EXPECT_TRUE(standard["fargekode"].is_null());
    EXPECT_EQ(kjor({"--robust"}), standard);
    const auto klassisk = kjor({"--klassisk"});
    EXPECT_EQ(klassisk["robust"], false);
    EXPECT_NE(klassisk["resultater"][0]["Kostnad"], standard["resultater"][0]["Kostnad"]);

    // The core was measured with 2 turns; given 1, the analysis points to 2.
    const auto en = kjor({"--n", "1"});
    EXPECT_EQ(en["foreslaattN"], 2);
    EXPECT_EQ(en["tekst"].get<std::string>().rfind(
                  "Antall vindinger ser feil ut: målingen passer mye bedre med N = 2 enn med N = 1.",
                  0),
              0u)
        << en["tekst"];
    EXPECT_EQ(en["vedForeslaattN"]["N"], 2);
    EXPECT_EQ(en["vedForeslaattN"]["beste"], "Alfa 61");
    EXPECT_EQ(en["vedForeslaattN"]["familie"], "Alfa 61");
    EXPECT_TRUE(en["vedForeslaattN"]["ikkeSkillbare"].is_array());
    EXPECT_TRUE(en["vedForeslaattN"]["sikkerhet"].is_string());
    EXPECT_TRUE(standard["vedForeslaattN"].is_null());
    EXPECT_EQ(standard["familie"], "Alfa 61");

    const auto farget = kjor({"--farge", "Rød"});
    EXPECT_EQ(farget["fargekode"], "rød (-2)");
}

TEST_F(AnalyserKommando, TekstOgTabell)
{
    ASSERT_EQ(Kjor({"--materialer", Bib(), Sti("maaling.s2p")}), 0) << Feil.str();
    const std::string ut = Ut.str();
    EXPECT_EQ(ut.rfind("Data: maaling.s2p", 0), 0u) << ut;
    EXPECT_NE(ut.find("\nNr. | Materiale | Type | "), std::string::npos) << ut;
    EXPECT_NE(ut.find("\n1 | Alfa 61 | testtype | "), std::string::npos) << ut;
    EXPECT_NE(ut.find(" | Dekning | Kostnad | Merknad\n"), std::string::npos) << ut;
    EXPECT_NE(ut.find("\n3 | "), std::string::npos) << ut;
}

TEST_F(AnalyserKommando, S1PUtenMaateGirS11OgMelding)
{
    ASSERT_EQ(Kjor({"--json", "--materialer", Bib(), Sti("refleksjon.s1p")}), 0);
    EXPECT_NE(Feil.str().find("S1P-fil uten S21: m\xC3\xA5lem\xC3\xA5ten er satt til S11 refleksjon."),
              std::string::npos);
    const auto j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["maalemaate"], MaalemaateTekster[1]);
    EXPECT_EQ(j["resultater"][0]["Navn"], "Alfa 61");

    // With the method given, nothing is switched: S21 is missing, and with
    // nothing to analyse the status is 1.
    ASSERT_EQ(Kjor({"--json", "--maate", "s21", "--materialer", Bib(), Sti("refleksjon.s1p")}), 1);
    EXPECT_EQ(Feil.str(), "");
    const auto k = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(k["melding"], "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-m\xC3\xA5lem\xC3\xA5te.");
    EXPECT_TRUE(k["resultater"].empty());
    EXPECT_TRUE(k["sammendrag"]["FGyldigFra"].is_null());
}

TEST_F(AnalyserKommando, ShuntMedMaatenGittOgAldriAvSegSelv)
{
    ASSERT_EQ(KjorMedKjerne({"--json", "--maate", "s21shunt", "--materialer", Bib(), Sti("shunt.s2p")}), 0)
        << Feil.str();
    const auto j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["maalemaate"], "S21 shunt (toroiden fra gjennomgangen til jord)");
    EXPECT_EQ(j["resultater"][0]["Navn"], "Alfa 61");
    EXPECT_NEAR(j["resultater"][0]["MuSkala"].get<double>(), 1.1, 0.02);
    EXPECT_EQ(j["sammendrag"]["Merknader"].get<std::string>().find("ser ut som en S21 shunt"),
              std::string::npos);
    // The shunt window 0,05–20 Ω: the points from 100 kHz up to about 4 MHz.
    EXPECT_GT(j["sammendrag"]["AntIAnalyse"].get<int>(), 50);
    EXPECT_LT(j["sammendrag"]["FGyldigTil"].get<double>(), 10e6);

    // Without the method the two-port file is analysed as series-through,
    // and the diagnostics say what it looks like.
    Kjor({"--json", "--materialer", Bib(), Sti("shunt.s2p")});
    const auto k = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(k["maalemaate"], MaalemaateTekster[mmS21Serie]);
    EXPECT_EQ(k["sammendrag"]["Merknader"].get<std::string>().rfind(
                  "M\xC3\xA5lingen ser ut som en S21 shunt-m\xC3\xA5ling", 0),
              0u)
        << k["sammendrag"]["Merknader"];
    EXPECT_EQ(Feil.str().find("shunt"), std::string::npos);

    EXPECT_EQ(Kjor({"--maate", "shunt", "--materialer", Bib(), Sti("shunt.s2p")}), 2);
    EXPECT_NE(Feil.str().find("s21, s11, s11last eller s21shunt"), std::string::npos);
}

TEST_F(AnalyserKommando, UkjenteMaalOgUgyldigeMaal)
{
    ASSERT_EQ(Kjor({"--json", "--ukjente-maal", "--materialer", Bib(), Sti("maaling.s2p")}), 0);
    auto j = nlohmann::json::parse(Ut.str());
    EXPECT_TRUE(j["L0"].is_null());
    EXPECT_EQ(j["resultater"][0]["Navn"], "Alfa 61");
    // The whole scale is free: 1.1 × L0 of the core over 1 nH.
    EXPECT_NEAR(j["resultater"][0]["MuSkala"].get<double>(),
                1.1 * BeregnL0({61, 35.55, 12.7, 2}) / 1e-9, 0.02);

    // Invalid dimensions are refused as a usage error with the window's reason.
    ASSERT_EQ(Kjor({"--json", "--od", "30", "--id", "40", "--materialer", Bib(),
                    Sti("maaling.s2p")}),
              2);
    EXPECT_EQ(Feil.str(), "kjernfin-cli analyser: Indre diameter ID: m\xC3\xA5 v\xC3\xA6re mindre enn OD.\n");
    EXPECT_EQ(Ut.str(), "");
}

// A core not given is never assumed: without its dimensions or its turns
// the measurement is analysed with unknown dimensions, exactly as
// --ukjente-maal does, and the line after the data line says what is
// missing and how to give it.
TEST_F(AnalyserKommando, UtenKjerneAnalyseresMedUkjenteMaalOgSierDet)
{
    ASSERT_EQ(Kjor({"--json", "--ukjente-maal", "--materialer", Bib(), Sti("maaling.s2p")}), 0);
    const auto ukjente = nlohmann::json::parse(Ut.str());
    const std::string hvordan =
        "analysert med ukjente mål, bare kurveformen er sammenlignet. Oppgi kjernen med --kjerne "
        "NAVN (eller --od, --id og --h) og --n for et sikrere svar.";
    const std::pair<std::vector<std::string>, std::string> tilfeller[] = {
        {{}, "Kjernen er ikke oppgitt (mangler OD, ID, h og N): " + hvordan},
        {{"--kjerne", "FT-240"}, "Kjernen er ikke oppgitt (mangler N): " + hvordan},
        {{"--n", "2"}, "Kjernen er ikke oppgitt (mangler OD, ID og h): " + hvordan},
        {{"--od", "61", "--id", "35,55", "--n", "2"}, "Kjernen er ikke oppgitt (mangler h): " + hvordan},
    };
    for (const auto& [valg, linje] : tilfeller) {
        std::vector<std::string> a = {"--json", "--materialer", Bib()};
        a.insert(a.end(), valg.begin(), valg.end());
        a.push_back(Sti("maaling.s2p"));
        ASSERT_EQ(Kjor(a), 0) << linje << "\n" << Feil.str();
        EXPECT_EQ(Feil.str(), "");
        const auto j = nlohmann::json::parse(Ut.str());
        EXPECT_TRUE(j["L0"].is_null()) << linje;
        EXPECT_EQ(j["kjerneOppgitt"], false);
        EXPECT_EQ(j["resultater"], ukjente["resultater"]) << linje;
        EXPECT_EQ(j["sikkerhet"], ukjente["sikkerhet"]);
        const std::string tekst = j["tekst"];
        const std::size_t etter = tekst.find("\r\n") + 2;
        EXPECT_EQ(tekst.rfind("Data: maaling.s2p", 0), 0u) << tekst;
        EXPECT_EQ(tekst.substr(etter, linje.size() + 2), linje + "\r\n") << tekst;
    }
    // The text output has the same line second.
    ASSERT_EQ(Kjor({"--materialer", Bib(), Sti("maaling.s2p")}), 0);
    const std::string ut = Ut.str();
    EXPECT_EQ(ut.substr(ut.find('\n') + 1, ut.find('\n', ut.find('\n') + 1) - ut.find('\n') - 1),
              "Kjernen er ikke oppgitt (mangler OD, ID, h og N): " + hvordan);
    EXPECT_NE(ut.find("\n1 | Alfa 61 | testtype | 0,0 % | 0,0° | – | "), std::string::npos) << ut;

    // Given whole: no such line. Unknown dimensions asked for: the line says
    // what is missing all the same, unless the core is whole.
    const struct {
        std::vector<std::string> Valg;
        bool Linje, HarL0;
    } andre[] = {
        {{"--kjerne", "FT-240", "--n", "2"}, false, true},
        {{"--ukjente-maal"}, true, false},
        {{"--ukjente-maal", "--kjerne", "FT-240", "--n", "2"}, false, false},
    };
    for (const auto& t : andre) {
        std::vector<std::string> a = {"--json", "--materialer", Bib()};
        a.insert(a.end(), t.Valg.begin(), t.Valg.end());
        a.push_back(Sti("maaling.s2p"));
        ASSERT_EQ(Kjor(a), 0);
        const auto j = nlohmann::json::parse(Ut.str());
        EXPECT_EQ(j["tekst"].get<std::string>().find("Kjernen er ikke oppgitt") != std::string::npos,
                  t.Linje)
            << t.Valg.size();
        EXPECT_EQ(j["L0"].is_null(), !t.HarL0);
        EXPECT_EQ(j["kjerneOppgitt"], !t.Linje);
    }
    // Dimensions typed beside a core not given whole are still judged.
    EXPECT_EQ(Kjor({"--h", "0,001", "--materialer", Bib(), Sti("maaling.s2p")}), 2);
    EXPECT_EQ(Feil.str(), "kjernfin-cli analyser: Høyde h: under 0,2 mm er ingen toroid.\n");
    EXPECT_EQ(Kjor({"--ukjente-maal", "--h", "0,001", "--materialer", Bib(), Sti("maaling.s2p")}), 0);
}

TEST_F(AnalyserKommando, ValgLesesSomIVinduet)
{
    // Decimal comma, a manual upper frequency and no capacitance allowed.
    ASSERT_EQ(KjorMedKjerne({"--json", "--h", "12,7", "--fmaks-mhz", "5", "--cpmaks", "0",
                    "--materialer", Bib(), Sti("maaling.s2p")}),
              0);
    const auto j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["sammendrag"]["FOvreManuell"], true);
    EXPECT_EQ(j["sammendrag"]["FOvre"], 5e6);
    EXPECT_EQ(j["resultater"][0]["CpPF"], 0.0);
}

// What the inputs did is told as the window's status line tells it: a
// rounded N, and a core no toroid has, which is not analysed.
TEST_F(AnalyserKommando, InndataSierHvaDeGjorde)
{
    ASSERT_EQ(Kjor({"--json", "--kjerne", "FT-240", "--n", "2,5", "--materialer", Bib(), Sti("maaling.s2p")}), 0);
    EXPECT_EQ(Feil.str(), "Vindinger N: 2,5 avrundet til 2.\n");
    EXPECT_EQ(Kjor({"--od", "1e9", "--materialer", Bib(), Sti("maaling.s2p")}), 2);
    EXPECT_EQ(Feil.str(), "kjernfin-cli analyser: Ytre diameter OD: over 500 mm er ingen toroid.\n");
    EXPECT_EQ(Ut.str(), "");
}

TEST_F(AnalyserKommando, UrimeligCpEllerLsGirStatus2MedGrunnen)
{
    const std::pair<std::vector<std::string>, std::string> tilfeller[] = {
        {{"--ls-nh", "1e12"}, "kjernfin-cli analyser: Tilledning Ls: over 1000 nH – brukes ikke.\n"},
        {{"--cpmaks", "1e9"},
         "kjernfin-cli analyser: Største strøkapasitans: over 1000 pF – bruker 0 pF.\n"},
        {{"--ls-nh", "-3"}, "kjernfin-cli analyser: Tilledning Ls: negativ – brukes ikke.\n"},
    };
    for (const auto& [valg, grunn] : tilfeller) {
        Ut.str("");
        Feil.str("");
        std::vector<std::string> a = valg;
        a.insert(a.end(), {"--materialer", Bib(), Sti("maaling.s2p")});
        EXPECT_EQ(Kjor(a), 2) << valg[0];
        EXPECT_EQ(Feil.str(), grunn);
        EXPECT_EQ(Ut.str(), "");
    }
    // Within the bounds it runs.
    Feil.str("");
    EXPECT_EQ(Kjor({"--ls-nh", "20", "--cpmaks", "1000", "--materialer", Bib(), Sti("maaling.s2p")}), 0)
        << Feil.str();
}

TEST_F(AnalyserKommando, FilSomIkkeKanLesesGirStatus1)
{
    std::ofstream(Mappe / "feil.s2p") << "# Hz S RI\n1 2 3\n";
    EXPECT_EQ(Kjor({"--json", "--materialer", Bib(), Sti("feil.s2p"), Sti("maaling.s2p")}), 1);
    EXPECT_EQ(Feil.str().rfind("feil.s2p: ", 0), 0u) << Feil.str();
    const auto j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["kilde"], "maaling.s2p");
    EXPECT_EQ(j["resultater"].size(), 3u);

    EXPECT_EQ(Kjor({"--materialer", Bib(), Sti("finnes_ikke.s2p")}), 1);
    EXPECT_EQ(Ut.str().rfind("Ingen m\xC3\xA5ledata enn\xC3\xA5.", 0), 0u) << Ut.str();
}

TEST_F(AnalyserKommando, Bruksfeil)
{
    const std::vector<std::vector<std::string>> tilfeller = {
        {},
        {"--json"},
        {"--maate", "s12", Sti("maaling.s2p")},
        {"--ukjent", Sti("maaling.s2p")},
        {Sti("maaling.s2p"), "--od"},
    };
    for (const auto& a : tilfeller) {
        EXPECT_EQ(Kjor(a), 2) << (a.empty() ? "" : a[0]);
        EXPECT_NE(Feil.str().find("Bruk: kjernfin-cli analyser"), std::string::npos);
        EXPECT_EQ(Ut.str(), "");
    }
}

// Values the window would replace by its fallbacks are refused on the
// command line, naming the option.
TEST_F(AnalyserKommando, VerdierSomIkkeErTallErBruksfeil)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> tilfeller = {
        {{"--od", "abc"}, "--od: «" "abc» er ikke et tall."},
        {{"--id", ""}, "--id: «» er ikke et tall."},
        {{"--h", "12.7 mm"}, "--h: «" "12.7 mm» er ikke et tall."},
        {{"--n", "to"}, "--n: «to» er ikke et tall."},
        {{"--z0", "1,2,3"}, "--z0: «" "1,2,3» er ikke et tall."},
        {{"--zmin", "-"}, "--zmin: «-» er ikke et tall."},
        {{"--zmax", "1e999"}, "--zmax: «" "1e999» er ikke et tall."},
        {{"--cpmaks", "x"}, "--cpmaks: «x» er ikke et tall."},
        {{"--fmaks-mhz", "AUTO"}, "--fmaks-mhz: «" "AUTO» er ikke et tall."},
        {{"--farge", "lilla"},
         "--farge: «lilla» er ingen kjent fargekode (blå, rød, grå, gul, hvit, gul/rød, svart, "
         "blå/gul, grønn/rød, gul/hvit, grønn/gul, grønn/blå, eller blandingen: -2, -52 …)."},
    };
    for (const auto& [valg, melding] : tilfeller) {
        std::vector<std::string> a = valg;
        a.insert(a.end(), {"--materialer", Bib(), Sti("maaling.s2p")});
        EXPECT_EQ(Kjor(a), 2) << valg[0];
        EXPECT_EQ(Feil.str().rfind("kjernfin-cli analyser: " + melding + "\nBruk: kjernfin-cli analyser", 0),
                  0u)
            << Feil.str();
        EXPECT_EQ(Ut.str(), "");
    }
    // What parses is taken, and judged as the window judges its box.
    EXPECT_EQ(Kjor({"--fmaks-mhz", "auto", "--n", "−" "2", "--materialer", Bib(),
                    Sti("maaling.s2p")}),
              2);
    EXPECT_EQ(Feil.str(), "kjernfin-cli analyser: Vindinger N: må være fra 1 til 999.\n");
    EXPECT_EQ(Ut.str(), "");
}

TEST_F(AnalyserKommando, IngenGyldigePunkterGirStatus1EtterSammendraget)
{
    EXPECT_EQ(Kjor({"--zmin", "1e9", "--materialer", Bib(), Sti("maaling.s2p")}), 1);
    EXPECT_EQ(Ut.str().rfind("Data: maaling.s2p – 201 punkter, 0 gyldige", 0), 0u) << Ut.str();
    // The upper bound below the lower one is dropped, and said.
    EXPECT_EQ(Feil.str(), "|Z| til: ikke over «fra» – ingen øvre grense.\n");
}

// A method the data contradict, and a sweep with nothing usable: the
// grade is "ingen", no material is named, and the summary says why.
TEST_F(AnalyserKommando, MotsagtMaateOgIngentingBrukbartGirIngen)
{
    ASSERT_EQ(Kjor({"--json", "--maate", "s21shunt", "--materialer", Bib(), Sti("maaling.s2p")}), 0)
        << Feil.str();
    auto j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["maateMotsagt"], true);
    EXPECT_EQ(j["sikkerhet"], "ingen");
    EXPECT_TRUE(j["familie"].is_null());
    EXPECT_TRUE(j["sett"].empty());
    const std::string tekst = j["tekst"];
    EXPECT_NE(tekst.find("De ser ut som «S21 serie gjennom"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("Beste treff"), std::string::npos) << tekst;

    EXPECT_EQ(Kjor({"--json", "--zmin", "1e9", "--materialer", Bib(), Sti("maaling.s2p")}), 1);
    j = nlohmann::json::parse(Ut.str());
    EXPECT_EQ(j["sikkerhet"], "ingen");
    EXPECT_TRUE(j["familie"].is_null());
    EXPECT_NE(j["tekst"].get<std::string>().find("Sikkerhet: ingen – for lite data til å avgjøre: "
                                                  "bare 0 punkter i analysen"),
              std::string::npos)
        << j["tekst"];
}

TEST_F(AnalyserKommando, ManglendeMaterialmappeErFeil)
{
    EXPECT_EQ(Kjor({"--materialer", Sti("finnes_ikke"), Sti("maaling.s2p")}), 1);
    EXPECT_EQ(Feil.str(), "Materialmappen finnes ikke: " + Sti("finnes_ikke") + "\n");
    EXPECT_EQ(Ut.str(), "");
    EXPECT_EQ(Kjor({"--materialer", Sti("maaling.s2p"), Sti("maaling.s2p")}), 1);
    EXPECT_EQ(Feil.str(), "Materialmappen finnes ikke: " + Sti("maaling.s2p") + "\n");
}

TEST_F(AnalyserKommando, LikeMaterialnavnMeldes)
{
    std::ofstream(Mappe / "bib" / "d.txt") << Materialfil("Alfa 61", 300, 10e6);
    EXPECT_EQ(Kjor({"--json", "--materialer", Bib(), Sti("maaling.s2p")}), 0);
    EXPECT_EQ(Feil.str(), "Flere materialer har navnet «" "Alfa 61»: a.txt, d.txt\n");
    EXPECT_EQ(nlohmann::json::parse(Ut.str())["resultater"].size(), 4u);
}

TEST_F(AnalyserKommando, BiblioteksfeilSiesPaaStandardFeil)
{
    // One unreadable material file: said, and the others are used.
    std::ofstream(Mappe / "bib" / "tom.txt") << "navn = Tom\n1000;1;1\n";
    EXPECT_EQ(Kjor({"--json", "--materialer", Bib(), Sti("maaling.s2p")}), 0);
    EXPECT_EQ(Feil.str(), "Noen materialfiler kunne ikke leses:\ntom.txt: for f\xC3\xA5 datapunkter\n");
    EXPECT_EQ(nlohmann::json::parse(Ut.str())["resultater"].size(), 3u);

    // An empty library: the analysis runs without results, and the folder is named.
    fs::create_directories(Mappe / "tom");
    EXPECT_EQ(Kjor({"--json", "--materialer", Sti("tom"), Sti("maaling.s2p")}), 0);
    EXPECT_EQ(Feil.str().rfind("Fant ingen materialfiler i ", 0), 0u) << Feil.str();
    EXPECT_TRUE(nlohmann::json::parse(Ut.str())["resultater"].empty());
}

TEST_F(AnalyserKommando, KjerneEtterNavn)
{
    // FT-240 by its name: the core the measurement is of.
    ASSERT_EQ(Kjor({"--json", "--kjerne", "ft240", "--n", "2", "--materialer", Bib(), Sti("maaling.s2p")}), 0)
        << Feil.str();
    EXPECT_EQ(Feil.str(), "");
    auto j = nlohmann::json::parse(Ut.str());
    EXPECT_NEAR(j["L0"].get<double>(), BeregnL0({61, 35.55, 12.7, 2}), 1e-15);
    EXPECT_EQ(j["resultater"][0]["Navn"], "Alfa 61");
    EXPECT_NEAR(j["resultater"][0]["MuSkala"].get<double>(), 1.1, 0.01);

    // A dimension given beside the name wins, before or after it: FT-50
    // (12,70 × 7,15 × 4,90 mm) as a stack of two.
    ASSERT_EQ(Kjor({"--json", "--h", "9,8", "--n", "3", "--kjerne", "FT-50", "--materialer", Bib(),
                    Sti("maaling.s2p")}),
              0)
        << Feil.str();
    j = nlohmann::json::parse(Ut.str());
    EXPECT_NEAR(j["L0"].get<double>(), BeregnL0({12.7, 7.15, 9.8, 3}), 1e-15);

    // OD 1 mm inside an ID of 35,55 mm: refused as a usage error, with why.
    ASSERT_EQ(Kjor({"--json", "--kjerne", "FT-240", "--od", "1", "--materialer", Bib(),
                    Sti("maaling.s2p")}),
              2);
    EXPECT_EQ(Feil.str(), "kjernfin-cli analyser: Indre diameter ID: må være mindre enn OD.\n"
                          "kjernfin-cli analyser: Høyde h: større enn OD.\n");
    EXPECT_EQ(Ut.str(), "");
}

TEST_F(AnalyserKommando, UkjentKjerneErBruksfeilMedNaereNavn)
{
    EXPECT_EQ(Kjor({"--kjerne", "FT-241", "--materialer", Bib(), Sti("maaling.s2p")}), 2);
    EXPECT_EQ(Feil.str().rfind("kjernfin-cli analyser: ukjent kjerne \xC2\xAB" "FT-241\xC2\xBB. "
                               "N\xC3\xA6rmeste navn: FT-240, ",
                               0),
              0u)
        << Feil.str();
    EXPECT_NE(Feil.str().find(". Se kjernfin-cli kjerner.\nBruk: kjernfin-cli analyser "),
              std::string::npos)
        << Feil.str();
    EXPECT_EQ(Ut.str(), "");

    EXPECT_EQ(Kjor({"--kjerne", "kvadratisk spole", Sti("maaling.s2p")}), 2);
    EXPECT_EQ(Feil.str().rfind("kjernfin-cli analyser: ukjent kjerne \xC2\xAB" "kvadratisk spole\xC2\xBB. "
                               "Se kjernfin-cli kjerner.\nBruk: ",
                               0),
              0u)
        << Feil.str();

    EXPECT_EQ(Kjor({Sti("maaling.s2p"), "--kjerne"}), 2);
    EXPECT_NE(Feil.str().find("--kjerne mangler verdi."), std::string::npos) << Feil.str();
    EXPECT_EQ(Ut.str(), "");
}

// A file that says how it was measured (its Kjernfin comment lines, as an
// exported measurement has them) is analysed so without options; each
// option given wins over the file.
TEST_F(AnalyserKommando, FilensKommentarlinjerBrukesNaarValgeneIkkeErGitt)
{
    TPunkter shunt;
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Mappe / "shunt.s2p", shunt, z0, melding)) << melding;
    TTouchstoneOpplysninger o;
    o.Maate = "s21shunt";
    o.Kjerne = "FT-240";
    o.OD = "61";
    o.ID = "35.55";
    o.H = "12.7";
    o.N = "2";
    ASSERT_TRUE(SkrivTouchstone(Mappe / "eksport.s2p", shunt, OpplysningsKommentarer(o), 50.0, melding));
    o.Kjerne.clear();
    o.N = "abc";  // a value the analysis cannot use is left out
    ASSERT_TRUE(SkrivTouchstone(Mappe / "uten-navn.s2p", shunt, OpplysningsKommentarer(o), 50.0, melding));
    struct TTilfelle {
        std::vector<std::string> Valg;
        const char* Fil;
        TMaalemaate Maate;
        int N;              // 0: the core is not whole (no usable N)
        std::string Linje;  // on standard error; empty: none
    };
    const std::vector<TTilfelle> tilfeller = {
        {{}, "eksport.s2p", mmS21Shunt, 2,
         "Fra filens kommentarlinjer: målemåte s21shunt, kjerne FT-240, N = 2.\n"},
        {{"--maate", "s21", "--n", "4"}, "eksport.s2p", mmS21Serie, 4,
         "Fra filens kommentarlinjer: kjerne FT-240.\n"},
        {{"--kjerne", "FT-240", "--maate", "s21shunt", "--n", "3"}, "eksport.s2p", mmS21Shunt, 3, ""},
        {{}, "uten-navn.s2p", mmS21Shunt, 0,
         "Fra filens kommentarlinjer: målemåte s21shunt, kjerne 61 × 35,55 × 12,7 mm.\n"},
        {{"--n", "2"}, "uten-navn.s2p", mmS21Shunt, 2,
         "Fra filens kommentarlinjer: målemåte s21shunt, kjerne 61 × 35,55 × 12,7 mm.\n"},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(std::string(t.Fil) + " " + std::to_string(t.Valg.size()));
        std::vector<std::string> a = t.Valg;
        a.insert(a.end(), {"--json", "--materialer", Bib(), Sti(t.Fil)});
        ASSERT_EQ(Kjor(a), 0) << Feil.str();
        const auto j = nlohmann::json::parse(Ut.str());
        EXPECT_EQ(j["maalemaate"], MaalemaateTekster[t.Maate]);
        EXPECT_EQ(j["kjerneOppgitt"], t.N > 0);
        if (t.N > 0) {
            EXPECT_NEAR(j["L0"].get<double>(), BeregnL0({61, 35.55, 12.7, t.N}), 1e-15);
        }
        if (t.Linje.empty()) {
            EXPECT_EQ(Feil.str().find("kommentarlinjer"), std::string::npos) << Feil.str();
        } else {
            EXPECT_NE(Feil.str().find(t.Linje), std::string::npos) << Feil.str();
        }
    }
    // The file as the export wrote it, analysed as the shunt it is.
    ASSERT_EQ(Kjor({"--json", "--materialer", Bib(), Sti("eksport.s2p")}), 0);
    EXPECT_EQ(nlohmann::json::parse(Ut.str())["resultater"][0]["Navn"], "Alfa 61");
}
