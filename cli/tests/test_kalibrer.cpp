// kjernfin-cli porter and kalibrer; the device cases run against litevna-emu.
#include "kalibrering.h"
#include "kommandotest.h"
#include "seriellport_qt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorprosess.h"
#include "emumodell.h"
#endif

namespace {

// Two runs of the same test at once (another build on this machine) must not
// share or remove each other's scratch folder.
TEST(MidlertidigMappe, HverBrukerFaarSinEgen)
{
    TMidlertidigMappe a;
    std::ofstream(a.Sti / "fil") << "a";
    std::filesystem::path b_sti;
    {
        TMidlertidigMappe b;
        b_sti = b.Sti;
        EXPECT_NE(a.Sti, b.Sti);
        EXPECT_TRUE(std::filesystem::is_directory(b.Sti));
    }
    EXPECT_FALSE(std::filesystem::exists(b_sti));
    EXPECT_TRUE(std::filesystem::exists(a.Sti / "fil"));
}

// The ports as the LiteVNA page lists them, one a line, then their number.
TEST(Porter, ListerOgTeller)
{
    std::vector<std::string> porter;
    ListComPorter(porter);
    std::string forventet;
    for (const auto& p : porter) forventet += p + "\n";
    forventet += std::to_string(porter.size()) + (porter.size() == 1 ? " COM-port funnet.\n" : " COM-porter funnet.\n");
    const auto u = KjorKommando("porter", {});
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.ut, forventet);
    EXPECT_EQ(u.feil, "");

    const auto bruk = KjorKommando("porter", {"x"});
    EXPECT_EQ(bruk.status, 2);
    EXPECT_EQ(bruk.ut, "");
    EXPECT_EQ(bruk.feil, "Bruk: kjernfin-cli porter [--proev [PORT ...]]\n");
}

TEST(Kalibrer, BruksfeilGirStatus2)
{
    const std::vector<std::vector<std::string>> tilfeller = {
        {},
        {"--port", "x", "--kal", "a.kal"},
        {"--port", "x", "--standard", "thru"},
        {"--port", "x", "--standard", "kortslutning", "--kal", "a.kal"},
        {"--port", "x", "--standard", "thru", "--kal", "a.kal", "--ukjent", "1"},
        {"--port", "x", "--standard", "thru", "--kal"},
    };
    for (const auto& a : tilfeller) {
        const auto u = KjorKommando("kalibrer", a);
        EXPECT_EQ(u.status, 2) << u.feil;
        EXPECT_TRUE(u.feil.find("Bruk: kjernfin-cli kalibrer") != std::string::npos ||
                    u.feil.find("ukjent standard") != std::string::npos)
            << u.feil;
    }
}

TEST(Kalibrer, FeilForMaaling)
{
    TMidlertidigMappe mappe;
    const std::string kal = (mappe.Sti / "a.kal").string();
    // Invalid scan settings, and a port that does not exist.
    auto u = KjorKommando("kalibrer", {"--port", "/dev/kjernfin-finnes-ikke", "--standard", "thru",
                               "--kal", kal, "--start-khz", "5"});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind("Ugyldige scan-innstillinger.\n", 0), 0u) << u.feil;
    u = KjorKommando("kalibrer", {"--port", "/dev/kjernfin-finnes-ikke", "--standard", "thru", "--kal", kal});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind("Kunne ikke åpne /dev/kjernfin-finnes-ikke: porten finnes ikke (feil 2).", 0), 0u) << u.feil;
    EXPECT_FALSE(std::filesystem::exists(kal));

    // A calibration file that could not be saved is refused before measuring.
    const std::string uten_mappe = (mappe.Sti / "finnes_ikke" / "a.kal").string();
    u = KjorKommando("kalibrer", {"--port", "/dev/kjernfin-finnes-ikke", "--standard", "thru", "--kal",
                                  uten_mappe});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Kan ikke lagre i " + uten_mappe + ": " +
                          "filen eller mappen finnes ikke" + "\n");

    // A file that is not a calibration is neither used nor overwritten.
    std::ofstream(kal) << "tull\n";
    u = KjorKommando("kalibrer", {"--port", "/dev/kjernfin-finnes-ikke", "--standard", "thru", "--kal", kal});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find(kal + ": "), std::string::npos) << u.feil;
    std::ifstream inn(kal);
    std::string linje;
    std::getline(inn, linje);
    EXPECT_EQ(linje, "tull");
}

#ifdef KJERNFIN_MED_EMULATOR

TEST(Kalibrer, StandarderSamlesIFilenOgNyePlanerStarterPaaNytt)
{
    TEmulatorProsess emu({"--dut", "thru", "--rate", "50000"});
    ASSERT_FALSE(emu.Sti().empty());
    TMidlertidigMappe mappe;
    const std::string kal = (mappe.Sti / "fikstur.kal").string();
    const std::vector<std::string> scan = {"--start-khz", "100", "--stopp-mhz", "10",
                                           "--pr-dekade", "20", "--snitt", "2"};
    auto kjor = [&](const std::string& standard, std::vector<std::string> ekstra = {}) {
        std::vector<std::string> a = {"--port", emu.Sti(), "--standard", standard, "--kal", kal};
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        return KjorKommando("kalibrer", a);
    };

    auto u = kjor("thru", scan);
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "");
    EXPECT_EQ(u.ut,
              "THRU: kortslutt klemmene med en kort, tykk forbindelse.\n"
              "LiteVNA på " + emu.Sti() + " (variant 2, maskinvare 2, fastvare 2.2)\n"
              "Måler 100,0 kHz – 955,0 kHz (1 av 2) …\n"
              "Måler 1,000 MHz – 10,000 MHz (2 av 2) …\n"
              "Måling ferdig: 41 punkter.\n"
              "Kalibrering lagret i " + kal + "\n"
              "Kalibrert: THRU (41 punkter)\n");

    ASSERT_EQ(emu.Kommando("aapen"), "ok aapen");
    u = kjor("aapen", scan);
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("\nKalibrert: THRU, åpen (41 punkter)\n"), std::string::npos) << u.ut;

    // Isolation for the shunt fixture: the THRU of the series fixture goes,
    // and is named; open stays.
    u = kjor("isolasjon", [&] {
        auto a = scan;
        a.insert(a.end(), {"--maate", "s21shunt"});
        return a;
    }());
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "Kalibreringen i filen hadde THRU fra seriefiksturen; den delen er forkastet: for "
                      "S21 shunt kobles THRU og isolasjon annerledes.\n");
    EXPECT_NE(u.ut.find("\nKalibrert: isolasjon, åpen (41 punkter)\n"), std::string::npos) << u.ut;
    ASSERT_EQ(emu.Kommando("thru"), "ok thru");
    u = kjor("thru", scan);
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.feil.find("hadde isolasjon fra shuntfiksturen"), std::string::npos) << u.feil;
    EXPECT_NE(u.ut.find("\nKalibrert: THRU, åpen (41 punkter)\n"), std::string::npos) << u.ut;

    // The stored sweeps are the raw values of the emulated fixture.
    TKalibrering lest;
    std::string melding;
    ASSERT_TRUE(lest.LesFil(kal, melding)) << melding;
    ASSERT_EQ(lest.Frekvenser.size(), 41u);
    for (std::size_t i = 0; i < lest.Frekvenser.size(); ++i) {
        const double f = lest.Frekvenser[i];
        EXPECT_NEAR(std::abs(lest.Thru[i] - MedFeilmodell(DutStandard(TStandard::Thru), f).S21),
                    0.0, 1e-7);
        EXPECT_NEAR(std::abs(lest.Aapen[i] - MedFeilmodell(DutStandard(TStandard::Aapen), f).S11),
                    0.0, 1e-7);
    }

    // Other scan settings: the earlier standards belong to another list.
    ASSERT_EQ(emu.Kommando("kort"), "ok kort");
    u = kjor("kort", {"--start-khz", "100", "--stopp-mhz", "1", "--pr-dekade", "10"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "Kalibreringen i filen gjelder andre scan-innstillinger; de tidligere "
                      "standardene er forkastet: THRU, åpen (41 punkter).\n");
    EXPECT_NE(u.ut.find("\nKalibrert: kort (12 punkter)\n"), std::string::npos) << u.ut;
}

TEST(Kalibrer, MaalingSomFeilerEndrerIkkeFilen)
{
    TEmulatorProsess emu({"--dut", "thru", "--lukk-etter", "15", "--fifo-omstart", "--rate", "5000"});
    ASSERT_FALSE(emu.Sti().empty());
    TMidlertidigMappe mappe;
    const std::string kal = (mappe.Sti / "fikstur.kal").string();
    const auto u = KjorKommando("kalibrer", {"--port", emu.Sti(), "--standard", "thru", "--kal", kal,
                                     "--stopp-mhz", "10", "--pr-dekade", "10", "--snitt", "1"});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil.rfind("Målingen feilet: LiteVNA på ", 0), 0u) << u.feil;
    EXPECT_NE(u.feil.find(" er borte (kabelen trukket ut eller analysatoren slått av). Koble den til igjen (USB) og koble til på nytt.\n"), std::string::npos) << u.feil;
    EXPECT_FALSE(std::filesystem::exists(kal));
}

#endif

}  // namespace
