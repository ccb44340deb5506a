// kjernfin-cli kalibrer and maal with the toroid in shunt (from the through
// line to ground), end to end against litevna-emu and nanovna-emu.
#include "kalibrering.h"
#include "kommandotest.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef KJERNFIN_MED_EMULATOR
#include "emulatorprosess.h"
#include "emumateriale.h"
#include "emumodell.h"
#include "felles_program.h"
#include "impedans.h"

#include <nlohmann/json.hpp>

namespace {

class MaalShunt : public ::testing::TestWithParam<const char*> {
protected:
    TEmulatorProsess Emu()
    {
        if (std::string(GetParam()) == "litevna") {
            return TEmulatorProsess({"--shunt", "--dut", "thru", "--rate", "50000"});
        }
        return TEmulatorProsess({"--shunt", "--dut", "thru", "--modell", "h4", "--tempo", "0"},
                                TEmulatorProgram::NanoVna);
    }
    TMidlertidigMappe Midlertidig;
    const std::filesystem::path& Mappe = Midlertidig.Sti;
};

// THRU with the clamps open and isolation with them shorted, then a one-turn
// FT-240 of Fair-Rite 43 measured in shunt: the corrected S21 is the
// winding's across the line, and the analysis in shunt names the material.
TEST_P(MaalShunt, KalibreringMaalingOgMateriale)
{
    auto emu = Emu();
    ASSERT_FALSE(emu.Sti().empty());
    const std::string kal = (Mappe / "shunt.kal").string();
    const std::vector<std::string> scan = {"--start-khz", "100", "--stopp-mhz", "30",
                                           "--pr-dekade", "40", "--snitt", "1"};
    auto kalibrer = [&](const std::string& standard) {
        EXPECT_EQ(emu.Kommando(standard), "ok " + standard);
        std::vector<std::string> a = {"--port", emu.Sti(), "--standard", standard, "--kal", kal,
                                      "--maate", "s21shunt"};
        a.insert(a.end(), scan.begin(), scan.end());
        return KjorKommando("kalibrer", a);
    };
    auto u = kalibrer("thru");
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut.rfind("THRU for S21 shunt: port 1 og port 2 koblet sammen gjennom fiksturen, "
                         "klemmene åpne (ingenting fra gjennomgangen til jord).\n",
                         0),
              0u)
        << u.ut;
    u = kalibrer("isolasjon");
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut.rfind("Isolasjon for S21 shunt: kortslutt klemmene", 0), 0u) << u.ut;

    const auto materiale = ProgramMappe() / "materialer" / "fair-rite-43.txt";
    ASSERT_EQ(emu.Kommando("toroid " + materiale.string() + " 61 35.55 12.7 1 2"), "ok toroid");
    TToroidModell toroid;
    std::string grunn;
    ASSERT_TRUE(LastMateriale(materiale.string(), toroid.Mu, grunn)) << grunn;
    toroid.L0 = BeregnL0({61, 35.55, 12.7, 1});
    toroid.CpPF = 2;

    const std::string s2p = (Mappe / "shunt.s2p").string();
    std::vector<std::string> a = {"--port", emu.Sti(), "--kal", kal, "-o", s2p, "--maate",
                                  "s21shunt", "--kjerne", "FT-240", "--n", "1", "--json"};
    a.insert(a.end(), scan.begin(), scan.end());
    u = KjorKommando("maal", a);
    ASSERT_EQ(u.status, 0) << u.feil;

    TPunkter punkter;
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(s2p, punkter, z0, melding)) << melding;
    ASSERT_GT(punkter.size(), 90u);
    for (const TPunkt& p : punkter) {
        TKompleks z;
        ASSERT_TRUE(ToroidImpedans(toroid, p.Frekvens, z)) << p.Frekvens;
        EXPECT_NEAR(std::abs(p.S21 - ShuntDutFraImpedans(z).S21), 0.0, 2e-6) << p.Frekvens;
    }
    std::ifstream fil(s2p);
    std::string linje;
    for (int i = 0; i < 4; ++i) std::getline(fil, linje);
    EXPECT_EQ(linje, "! Målemåte: S21 shunt (toroiden fra gjennomgangen til jord)\r");

    const auto svar = nlohmann::json::parse(u.ut, nullptr, false);
    ASSERT_FALSE(svar.is_discarded()) << u.ut;
    EXPECT_EQ(svar["maalemaate"], "S21 shunt (toroiden fra gjennomgangen til jord)");
    ASSERT_FALSE(svar["resultater"].empty());
    EXPECT_EQ(svar["resultater"][0]["Navn"], "Fair-Rite 43");
    EXPECT_NEAR(svar["resultater"][0]["MuSkala"].get<double>(), 1.0, 0.02);
    // One turn of 43 on an FT-240 is 0,4–20 Ω over 100 kHz – 5 MHz: inside
    // the shunt window from the first point.
    EXPECT_NEAR(svar["sammendrag"]["FGyldigFra"].get<double>(), 100e3, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Emulatorer, MaalShunt, ::testing::Values("litevna", "nanovna"));

}  // namespace

#endif
