// kjernfin-cli porter --proev, kalibrer and maal with a NanoVNA-H and a
// NanoVNA-H4, end to end against nanovna-emu.
#include "kalibrering.h"
#include "kommandotest.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorprosess.h"
#include "emumateriale.h"
#include "emumodell.h"
#include "felles_program.h"
#include "impedans.h"

#include <regex>

namespace {

TEmulatorProsess NanoEmu(std::vector<std::string> valg)
{
    return TEmulatorProsess(std::move(valg), TEmulatorProgram::NanoVna);
}

TEST(PorterProev, NavngirHvaSomSvarer)
{
    auto nano = NanoEmu({"--modell", "h4"});
    TEmulatorProsess lite;
    auto stum = NanoEmu({"--stum"});
    const auto u = KjorKommando("porter", {"--proev", nano.Sti(), lite.Sti(), stum.Sti()});
    EXPECT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut, nano.Sti() + ": NanoVNA-H4 (fastvare 1.2.52, 401 punkter per sveip)\n" +
                        lite.Sti() + ": LiteVNA (variant 2, maskinvare 2, fastvare 2.2)\n" +
                        stum.Sti() +
                        ": " + stum.Sti() +
                        " svarer ikke (verken som LiteVNA eller som NanoVNA). Er analysatoren slått "
                        "på og ikke i oppdateringsmodus?\n");
    EXPECT_EQ(KjorKommando("porter", {"--pr0ev"}).status, 2);
}

class MaalNanoVna : public ::testing::TestWithParam<std::string> {
protected:
    TMidlertidigMappe Midlertidig;
    const std::filesystem::path& Mappe = Midlertidig.Sti;
};

// THRU and isolation and S21, then open, short, load and S11, on the plan 100 kHz –
// 30 MHz at 120 points per decade (the NanoVNA-H needs two sweeps for each
// full decade). The saved S-parameters are the emulated toroid's to the
// emulator's printed precision, and the analysis names its material.
TEST_P(MaalNanoVna, ToroidensSParametreOgMateriale)
{
    const std::string modell = GetParam();
    const std::string art = modell == "h4" ? "NanoVNA-H4" : "NanoVNA-H";
    auto emu = NanoEmu({"--modell", modell, "--dut", "thru"});
    ASSERT_FALSE(emu.Sti().empty());
    const std::vector<std::string> scan = {"--start-khz", "100", "--stopp-mhz", "30",
                                           "--pr-dekade", "120", "--snitt", "2"};
    TDoubleArr plan;
    TSegmenter segmenter;
    ASSERT_TRUE(LesScanPlan("100", "30", "120", plan, segmenter));

    const auto materiale = ProgramMappe() / "materialer" / "fair-rite-43.txt";
    TToroidModell toroid;
    std::string grunn;
    ASSERT_TRUE(LastMateriale(materiale.string(), toroid.Mu, grunn)) << grunn;
    toroid.L0 = BeregnL0({12.7, 7.9, 6.35, 10});
    toroid.CpPF = 1.5;

    auto kalibrer = [&](const std::string& kal, const std::string& standard) {
        EXPECT_EQ(emu.Kommando(standard), "ok " + standard);
        std::vector<std::string> a = {"--port", emu.Sti(), "--standard", standard, "--kal", kal};
        a.insert(a.end(), scan.begin(), scan.end());
        return KjorKommando("kalibrer", a);
    };
    auto maal = [&](const std::string& kal, const std::string& s2p, const std::string& maate) {
        EXPECT_EQ(emu.Kommando("toroid " + materiale.string() + " 12.7 7.9 6.35 10 1.5"),
                  "ok toroid");
        std::vector<std::string> a = {"--port", emu.Sti(), "--kal", kal, "-o", s2p, "--maate", maate,
                                      "--od", "12,7", "--id", "7,9", "--h", "6,35", "--n", "10"};
        a.insert(a.end(), scan.begin(), scan.end());
        return KjorKommando("maal", a);
    };
    auto sjekk = [&](const std::string& s2p, bool s11) {
        TPunkter punkter;
        double z0 = 0.0;
        std::string melding;
        ASSERT_TRUE(LesTouchstone(s2p, punkter, z0, melding)) << melding;
        ASSERT_EQ(punkter.size(), plan.size());
        for (std::size_t i = 0; i < punkter.size(); ++i) {
            const auto& p = punkter[i];
            EXPECT_EQ(p.Frekvens, plan[i]);
            TKompleks z;
            ASSERT_TRUE(ToroidImpedans(toroid, p.Frekvens, z)) << p.Frekvens;
            const TDutS dut = DutFraImpedans(z);
            if (s11) {
                EXPECT_NEAR(std::abs(p.S11 - dut.S11), 0.0, 2e-6) << p.Frekvens;
            } else {
                EXPECT_NEAR(std::abs(p.S21 - dut.S21), 0.0, 2e-6) << p.Frekvens;
            }
        }
    };

    // THRU (and isolation) and S21 series-through.
    const std::string thru = (Mappe / "thru.kal").string();
    auto u = kalibrer(thru, "thru");
    ASSERT_EQ(u.status, 0) << u.feil;
    const std::string sveip = modell == "h4" ? "3" : "5";
    EXPECT_EQ(u.ut.rfind("THRU: kortslutt klemmene med en kort, tykk forbindelse.\n" + art +
                             " på " + emu.Sti() + " (fastvare 1.2.52, " +
                             (modell == "h4" ? "401" : "101") + " punkter per sveip)\n" +
                             std::to_string(plan.size()) + " punkter i 3 lineære scan (ett per "
                             "dekade). " + sveip + " sveip på " + art + ".\n",
                         0),
              0u)
        << u.ut;
    // The emulated fixture leaks from port 1 to port 2 (5e-4); the
    // isolation standard takes it out.
    u = kalibrer(thru, "isolasjon");
    ASSERT_EQ(u.status, 0) << u.feil;
    TKalibrering lest;
    std::string melding;
    ASSERT_TRUE(lest.LesFil(thru, melding)) << melding;
    EXPECT_EQ(lest.Analysator, art);
    EXPECT_EQ(lest.StatusTekst(), "Kalibrert: THRU, isolasjon (" + std::to_string(plan.size()) + " punkter)");

    const std::string s21 = (Mappe / "s21.s2p").string();
    u = maal(thru, s21, "s21");
    ASSERT_EQ(u.status, 0) << u.feil;
    sjekk(s21, false);
    EXPECT_TRUE(std::regex_search(u.ut, std::regex("Data: " + art + R"( \d\d\.\d\d\.\d{4} \d\d:\d\d)")))
        << u.ut;
    EXPECT_NE(u.ut.find("Beste treff: Fair-Rite 43"), std::string::npos) << u.ut;

    // Open, short and load and S11 reflection.
    const std::string osl = (Mappe / "osl.kal").string();
    for (const std::string standard : {"aapen", "kort", "last"}) {
        u = kalibrer(osl, standard);
        ASSERT_EQ(u.status, 0) << u.feil;
    }
    const std::string s11 = (Mappe / "s11.s2p").string();
    u = maal(osl, s11, "s11");
    ASSERT_EQ(u.status, 0) << u.feil;
    sjekk(s11, true);
    EXPECT_NE(u.ut.find("Beste treff: Fair-Rite 43"), std::string::npos) << u.ut;

    // The device sweeps its own range again, its calibration on.
    EXPECT_EQ(emu.Kommando("status").rfind("ok kjorer, cal on, sweep 50000 900000000 101", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modeller, MaalNanoVna, ::testing::Values("h", "h4"));

// A calibration made with another analyser is refused before anything is
// measured, and a new standard starts the calibration anew.
TEST(MaalNanoVnaAnnen, KalibreringFraAnnenAnalysator)
{
    TMidlertidigMappe mappe;
    auto h = NanoEmu({"--modell", "h", "--dut", "thru"});
    auto h4 = NanoEmu({"--modell", "h4", "--dut", "thru"});
    const std::string kal = (mappe.Sti / "h.kal").string();
    const std::vector<std::string> scan = {"--start-khz", "100", "--stopp-mhz", "10",
                                           "--pr-dekade", "10", "--snitt", "1"};
    TDoubleArr plan;
    TSegmenter segmenter;
    ASSERT_TRUE(LesScanPlan("100", "10", "10", plan, segmenter));
    const std::string punkter = std::to_string(plan.size()) + " punkter";
    std::vector<std::string> a = {"--port", h.Sti(), "--standard", "thru", "--kal", kal};
    a.insert(a.end(), scan.begin(), scan.end());
    auto u = KjorKommando("kalibrer", a);
    ASSERT_EQ(u.status, 0) << u.feil;

    std::vector<std::string> m = {"--port", h4.Sti(), "--kal", kal, "-o",
                                  (mappe.Sti / "u.s2p").string()};
    m.insert(m.end(), scan.begin(), scan.end());
    u = KjorKommando("maal", m);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Kalibreringen er laget med NanoVNA-H, men tilkoblet analysator er "
                      "NanoVNA-H4. Kalibrer på nytt.\n");
    EXPECT_FALSE(std::filesystem::exists(mappe.Sti / "u.s2p"));
    const auto logg = h4.Logg();
    EXPECT_EQ(std::count_if(logg.begin(), logg.end(),
                            [](const std::string& l) { return l.rfind("scan", 0) == 0; }),
              0);

    a[1] = h4.Sti();
    a[3] = "aapen";
    u = KjorKommando("kalibrer", a);
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "Kalibreringen i filen er laget med NanoVNA-H; de tidligere standardene er "
                      "forkastet: THRU (" + punkter + ").\n");
    EXPECT_NE(u.ut.find("Kalibrert: åpen (" + punkter + ")"), std::string::npos) << u.ut;
}

// A device that stops answering in the middle of a calibration step ends it
// with a message; the calibration file keeps what it had. A garbled reply
// is retried and the step completes.
TEST(MaalNanoVnaFeil, KalibreringsfilenUrortVedFeil)
{
    TMidlertidigMappe mappe;
    const std::string kal = (mappe.Sti / "h.kal").string();
    const std::vector<std::string> scan = {"--start-khz", "100", "--stopp-mhz", "10",
                                           "--pr-dekade", "10", "--snitt", "1"};
    {
        auto emu = NanoEmu({"--modell", "h", "--dut", "thru", "--forvreng", "1"});
        std::vector<std::string> a = {"--port", emu.Sti(), "--standard", "thru", "--kal", kal};
        a.insert(a.end(), scan.begin(), scan.end());
        const auto u = KjorKommando("kalibrer", a);
        ASSERT_EQ(u.status, 0) << u.feil;
        const auto logg = emu.Logg();
        // Two segments, the first of them twice.
        ASSERT_GE(logg.size(), 2u);
        EXPECT_EQ(std::count_if(logg.begin(), logg.end(),
                                [](const std::string& l) { return l.rfind("scan ", 0) == 0; }),
                  3);
    }
    std::ifstream inn(kal, std::ios::binary);
    const std::string foer((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(foer.empty());

    auto emu = NanoEmu({"--modell", "h", "--dut", "aapen", "--borte", "2"});
    std::vector<std::string> a = {"--port", emu.Sti(), "--standard", "aapen", "--kal", kal};
    a.insert(a.end(), scan.begin(), scan.end());
    const auto u = KjorKommando("kalibrer", a);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Målingen feilet: NanoVNA-H på " + emu.Sti() +
                          " svarer ikke lenger. Koble analysatoren fra og til igjen (USB) og koble "
                          "til på nytt.\n");
    std::ifstream etter_inn(kal, std::ios::binary);
    const std::string etter((std::istreambuf_iterator<char>(etter_inn)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(etter, foer);
}

}  // namespace

#endif
