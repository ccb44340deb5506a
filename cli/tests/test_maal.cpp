// kjernfin-cli maal: refusals without a fitting calibration, and the whole
// chain calibrate, measure, correct and save against litevna-emu.
#include "kalibrering.h"
#include "kommandotest.h"
#include "touchstone.h"
#include "touchstoneopplysninger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorprosess.h"
#include "emumateriale.h"
#include "emumodell.h"
#include "felles_program.h"
#include "impedans.h"

#include <nlohmann/json.hpp>

#include <regex>
#endif

namespace {

// The core names of --kjerne come from the core list, as for "kjerner".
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

class Maal : public ::testing::Test {
protected:
    // A calibration on the plan 100 kHz – 10 MHz, 10 per decade, with the
    // given standards (values are irrelevant for the refusals).
    std::string LagKal(bool thru, bool s11)
    {
        TKalibrering kal;
        TDoubleArr f;
        TSegmenter s;
        EXPECT_TRUE(LesScanPlan("100", "10", "10", f, s));
        kal.Nullstill(f);
        kal.HarThru = thru;
        kal.HarAapen = kal.HarKort = kal.HarLast = s11;
        const std::string sti = (Mappe / "kal.kal").string();
        std::string melding;
        EXPECT_TRUE(kal.LagreFil(sti, melding)) << melding;
        return sti;
    }
    TMidlertidigMappe Midlertidig;
    const std::filesystem::path& Mappe = Midlertidig.Sti;
};

TEST_F(Maal, NekterUtenPassendeKalibrering)
{
    struct Tilfelle {
        bool thru, s11;
        std::vector<std::string> ekstra;
        std::string feil;
    };
    const std::string passer =
        "Kalibreringen mangler eller passer ikke til scan-innstillingene. Kalibrer først.\n";
    const std::string s21 = "S21 serie krever THRU-kalibrering (klemmene kortsluttet).\n";
    const std::string s11 = "S11-målemåtene krever kalibrering med åpen, kort og last.\n";
    const std::vector<Tilfelle> tilfeller = {
        {true, true, {"--stopp-mhz", "20"}, passer},
        {false, true, {}, s21},
        {true, false, {"--maate", "s11"}, s11},
        {true, false, {"--maate", "s11last"}, s11},
        {false, true, {"--maate", "s21shunt"},
         "S21 shunt krever THRU-kalibrering (gjennomgangen koblet, klemmene åpne).\n"},
    };
    for (const auto& t : tilfeller) {
        const std::string kal = LagKal(t.thru, t.s11);
        std::vector<std::string> a = {"--port", "/dev/kjernfin-finnes-ikke", "--kal", kal, "-o",
                                      (Mappe / "ut.s2p").string(), "--stopp-mhz", "10",
                                      "--pr-dekade", "10"};
        a.insert(a.end(), t.ekstra.begin(), t.ekstra.end());
        const auto u = KjorKommando("maal", a);
        EXPECT_EQ(u.status, 1);
        EXPECT_EQ(u.feil, t.feil);
        EXPECT_EQ(u.ut, "");
    }
    EXPECT_FALSE(std::filesystem::exists(Mappe / "ut.s2p"));
}

// Checks that need no device come before the port is opened: the port
// named here does not exist, so each message shows that nothing was measured.
TEST_F(Maal, FeilForMaaling)
{
    const std::string kal = LagKal(true, true);
    std::ofstream(Mappe / "fil") << "x";
    auto kjor = [&](std::vector<std::string> ekstra) {
        std::vector<std::string> a = {"--port", "/dev/kjernfin-finnes-ikke", "--kal", kal,
                                      "--stopp-mhz", "10", "--pr-dekade", "10"};
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        if (std::find(a.begin(), a.end(), "-o") == a.end()) {
            a.insert(a.end(), {"-o", (Mappe / "ut.s2p").string()});
        }
        return KjorKommando("maal", a);
    };

    // Scan settings that do not parse are a usage error, not a calibration
    // that does not fit.
    for (const std::vector<std::string>& scan :
         {std::vector<std::string>{"--pr-dekade", "abc"}, {"--start-khz", "5"}}) {
        const auto u = kjor(scan);
        EXPECT_EQ(u.status, 2);
        EXPECT_EQ(u.feil.rfind("Ugyldige scan-innstillinger.\n" + UgyldigScanTekst() +
                                   "\nBruk: kjernfin-cli maal ",
                               0),
                  0u)
            << u.feil;
    }
    auto u = kjor({"--cpmaks", "mye"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil.rfind("kjernfin-cli maal: --cpmaks: «mye» er ikke et tall.\nBruk: ", 0),
              0u)
        << u.feil;

    // The core's kind: a word of its own, and ferrite goes with no colour.
    u = kjor({"--type", "malt"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil.rfind("kjernfin-cli maal: --type: «malt» er verken ukjent, ferritt eller "
                           "jernpulver.\nBruk: ",
                           0),
              0u)
        << u.feil;
    u = kjor({"--type", "ferritt", "--farge", "rød"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil.rfind("kjernfin-cli maal: --type ferritt passer ikke med --farge", 0), 0u) << u.feil;

    u = kjor({"--materialer", (Mappe / "finnes_ikke").string()});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Materialmappen finnes ikke: " + (Mappe / "finnes_ikke").string() + "\n");

    // An output file that cannot be written is refused, naming the path.
    const std::string uten_mappe = (Mappe / "finnes_ikke" / "ut.s2p").string();
    u = kjor({"-o", uten_mappe});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Kan ikke lagre i " + uten_mappe + ": " +
                          "filen eller mappen finnes ikke" + "\n");
    const std::string under_fil = (Mappe / "fil" / "ut.s2p").string();
    u = kjor({"-o", under_fil});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Kan ikke lagre i " + under_fil + ": " +
                          "en del av stien er ikke en mappe" + "\n");
    u = kjor({"-o", Mappe.string()});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Kan ikke lagre i " + Mappe.string() + ": " +
                          "er en mappe" + "\n");

    // With everything in order the port is the first thing that fails.
    u = kjor({});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind("Kunne ikke åpne /dev/kjernfin-finnes-ikke", 0), 0u) << u.feil;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Mappe),
                            std::filesystem::directory_iterator()),
              2);  // kal.kal and fil: no probe file is left behind
}

TEST_F(Maal, BruksfeilOgUleseligKalibrering)
{
    EXPECT_EQ(KjorKommando("maal", {"--port", "x", "--kal", "a.kal"}).status, 2);
    EXPECT_EQ(KjorKommando("maal", {"--port", "x", "--kal", "a.kal", "-o", "u.s2p", "--maate", "s12"}).status,
              2);
    const auto u = KjorKommando("maal", {"--port", "x", "--kal", (Mappe / "mangler.kal").string(), "-o",
                                 (Mappe / "u.s2p").string()});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind((Mappe / "mangler.kal").string() + ": ", 0), 0u) << u.feil;
}

#ifdef KJERNFIN_MED_EMULATOR

// Calibrates all five standards through kjernfin-cli, then measures a 50 ohm
// load and an emulated toroid. The corrected S-parameters in the saved S2P
// must be the emulated device's, and the analysis must find its material.
TEST_F(Maal, KalibrertMaalingGirEnhetensSParametre)
{
    TEmulatorProsess emu({"--rate", "50000"});
    ASSERT_FALSE(emu.Sti().empty());
    const std::string kal = (Mappe / "fikstur.kal").string();
    const std::vector<std::string> scan = {"--start-khz", "100", "--stopp-mhz", "30",
                                           "--pr-dekade", "20", "--snitt", "1"};
    for (const std::string standard : {"thru", "isolasjon", "aapen", "kort", "last"}) {
        ASSERT_EQ(emu.Kommando(standard), "ok " + standard);
        std::vector<std::string> a = {"--port", emu.Sti(), "--standard", standard, "--kal", kal};
        a.insert(a.end(), scan.begin(), scan.end());
        const auto u = KjorKommando("kalibrer", a);
        ASSERT_EQ(u.status, 0) << u.feil;
    }
    auto maal = [&](const std::string& s2p, std::vector<std::string> ekstra) {
        std::vector<std::string> a = {"--port", emu.Sti(), "--kal", kal, "-o", s2p};
        a.insert(a.end(), scan.begin(), scan.end());
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        return KjorKommando("maal", a);
    };
    auto les = [](const std::string& s2p) {
        TPunkter punkter;
        double z0 = 0.0;
        std::string melding;
        EXPECT_TRUE(LesTouchstone(s2p, punkter, z0, melding)) << melding;
        EXPECT_EQ(z0, 50.0);
        EXPECT_EQ(punkter.size(), 52u);
        return punkter;
    };

    // A 50 ohm load, with the analysis as text.
    ASSERT_EQ(emu.Kommando("last"), "ok last");
    const std::string last_s2p = (Mappe / "last.s2p").string();
    auto u = maal(last_s2p, {"--od", "12,7", "--id", "7,9", "--h", "6,35", "--n", "10"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("Måling ferdig: 52 punkter.\nLagret " + last_s2p + "\nData: LiteVNA "),
              std::string::npos)
        << u.ut;
    const TDutS last = DutStandard(TStandard::Last);
    for (const auto& p : les(last_s2p)) {
        EXPECT_NEAR(std::abs(p.S11 - last.S11), 0.0, 1e-6) << p.Frekvens;
        EXPECT_NEAR(std::abs(p.S21 - last.S21), 0.0, 1e-6) << p.Frekvens;
    }

    // The header describes the measurement.
    std::ifstream fil(last_s2p);
    std::vector<std::string> hode;
    for (std::string l; std::getline(fil, l) && l.rfind("!", 0) == 0;) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        hode.push_back(l);
    }
    ASSERT_EQ(hode.size(), 12u);
    EXPECT_EQ(hode[0].rfind("! Kjernfin ", 0), 0u) << hode[0];
    EXPECT_EQ(hode[1].rfind("! Kilde: LiteVNA ", 0), 0u) << hode[1];
    EXPECT_EQ(hode[1].size(), std::string("! Kilde: LiteVNA 01.02.2025 09:05").size());
    EXPECT_EQ(hode[2], "! Kjerne: OD 12,7 mm, ID 7,9 mm, h 6,35 mm, N = 10");
    EXPECT_EQ(hode[3], "! Målemåte: S21 serie gjennom (Q7ZRV, anbefalt)");
    EXPECT_EQ(hode[4], "! Kalibrert: THRU, isolasjon, åpen, kort, last (52 punkter). S11 og S21 er målt.");
    EXPECT_EQ(std::vector<std::string>(hode.begin() + 5, hode.end()),
              (std::vector<std::string>{"! Kjernfin-maate: s21", "! Kjernfin-kjerne: FT-50A", "! Kjernfin-od: 12.7", "! Kjernfin-id: 7.9",
                                        "! Kjernfin-h: 6.35", "! Kjernfin-n: 10",
                                        "! Kjernfin-parametre: s11 s21"}));

    // A standard core by name: its dimensions as the window writes them, h
    // given beside it (a stack of two).
    const std::string kjerne_s2p = (Mappe / "kjerne.s2p").string();
    u = maal(kjerne_s2p, {"--kjerne", "ft-50", "--h", "9,8", "--n", "10"});
    ASSERT_EQ(u.status, 0) << u.feil;
    std::ifstream kjerne_fil(kjerne_s2p);
    std::string linje;
    for (int i = 0; i < 3; ++i) std::getline(kjerne_fil, linje);
    EXPECT_EQ(linje, "! Kjerne: OD 12,70 mm, ID 7,15 mm, h 9,8 mm, N = 10\r");

    // No core given: none is assumed, in the analysis or in the saved file.
    const std::string uten_s2p = (Mappe / "uten.s2p").string();
    u = maal(uten_s2p, {});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("\nKjernen er ikke oppgitt (mangler OD, ID, h og N): analysert med ukjente "
                        "mål, bare kurveformen er sammenlignet. Oppgi kjernen med --kjerne NAVN"),
              std::string::npos)
        << u.ut;
    std::ifstream uten_fil(uten_s2p);
    for (int i = 0; i < 3; ++i) std::getline(uten_fil, linje);
    EXPECT_EQ(linje, "! Kjerne: OD ? mm, ID ? mm, h ? mm, N = ?\r");

    // A toroid of Fair-Rite 43, 10 turns, 1.5 pF stray capacitance; the
    // analysis as JSON, with nothing else on standard output.
    const auto materiale = ProgramMappe() / "materialer" / "fair-rite-43.txt";
    ASSERT_EQ(emu.Kommando("toroid " + materiale.string() + " 12.7 7.9 6.35 10 1.5"), "ok toroid");
    TToroidModell toroid;
    std::string grunn;
    ASSERT_TRUE(LastMateriale(materiale.string(), toroid.Mu, grunn)) << grunn;
    toroid.L0 = BeregnL0({12.7, 7.9, 6.35, 10});
    toroid.CpPF = 1.5;

    const std::string toroid_s2p = (Mappe / "toroid.s2p").string();
    u = maal(toroid_s2p, {"--od", "12.7", "--id", "7.9", "--h", "6.35", "--n", "10", "--maate",
                          "s21", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    for (const auto& p : les(toroid_s2p)) {
        TKompleks z;
        ASSERT_TRUE(ToroidImpedans(toroid, p.Frekvens, z)) << p.Frekvens;
        const TDutS dut = DutFraImpedans(z);
        EXPECT_NEAR(std::abs(p.S11 - dut.S11), 0.0, 1e-6) << p.Frekvens;
        EXPECT_NEAR(std::abs(p.S21 - dut.S21), 0.0, 1e-6) << p.Frekvens;
    }
    // The saved file says how it was measured, so that it opens so again;
    // the file without a core says its dimensions are unknown.
    for (const auto& [fil, maate, n, od, ukjent] :
         {std::tuple{toroid_s2p, "s21", "10", "12.7", false}, std::tuple{uten_s2p, "s21", "", "", true}}) {
        SCOPED_TRACE(fil);
        TPunkter punkter;
        double z0 = 0;
        std::string melding;
        TTouchstoneOpplysninger o;
        ASSERT_TRUE(LesTouchstone(fil, punkter, z0, melding, nullptr, &o)) << melding;
        EXPECT_EQ(o.Maate, maate);
        EXPECT_EQ(o.N, n);
        EXPECT_EQ(o.OD, od);
        EXPECT_EQ(o.UkjenteMaal, ukjent);
        EXPECT_EQ(o.Parametre, "s11 s21");
    }
    const auto svar = nlohmann::json::parse(u.ut, nullptr, false);
    ASSERT_FALSE(svar.is_discarded()) << u.ut;
    ASSERT_FALSE(svar["resultater"].empty());
    EXPECT_EQ(svar["resultater"][0]["Navn"], "Fair-Rite 43");
    EXPECT_NEAR(svar["resultater"][0]["MuSkala"].get<double>(), 1.0, 0.01);
    // Analysed as a new LiteVNA measurement: under its source text "LiteVNA dd.mm.yyyy hh:nn".
    EXPECT_TRUE(std::regex_match(svar["kilde"].get<std::string>(),
                                 std::regex(R"(LiteVNA \d\d\.\d\d\.\d{4} \d\d:\d\d)")))
        << svar["kilde"];
}

#endif

}  // namespace
