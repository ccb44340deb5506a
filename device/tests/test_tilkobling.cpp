// The system's port list and the connection handshake, through the real
// serial port against litevna-emu.
#include "emulatorprosess.h"
#include "litevna.h"
#include "midlertidig_mappe.h"
#include "seriellport_qt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace {

TLiteVNA NyVna() { return TLiteVNA(LagQtSeriellPort()); }

long long Antall(const std::vector<std::string>& logg, const std::string& linje)
{
    return std::count(logg.begin(), logg.end(), linje);
}

TEST(Portliste, OppfoeringerBegynnerMedPortnavnOgErSortert)
{
    std::vector<std::string> liste = {"gammel oppføring"};
    ListComPorter(liste);
    auto sortert = liste;
    SorterPortliste(sortert);
    EXPECT_EQ(liste, sortert);
    for (const auto& l : liste) {
        EXPECT_NE(l.find(" ("), std::string::npos) << l;
        EXPECT_EQ(l.back(), ')') << l;
    }
}

TEST(Portliste, AntallMedRiktigBoeyning)
{
    EXPECT_EQ(PorterFunnetTekst(0), "0 COM-porter funnet.");
    EXPECT_EQ(PorterFunnetTekst(1), "1 COM-port funnet.");
    EXPECT_EQ(PorterFunnetTekst(2), "2 COM-porter funnet.");
}

TEST(KobleTil, TomtValg)
{
    auto vna = NyVna();
    std::string melding;
    EXPECT_FALSE(vna.KobleTil("   ", melding));
    EXPECT_EQ(melding, "Velg en COM-port.");
    EXPECT_FALSE(vna.Tilkoblet());
}

TEST(KobleTil, PortSomIkkeFinnes)
{
    auto vna = NyVna();
    std::string melding;
    EXPECT_FALSE(vna.KobleTil("/dev/kjernfin-finnes-ikke (borte)", melding));
    EXPECT_EQ(melding,
              "Kunne ikke åpne /dev/kjernfin-finnes-ikke: porten finnes ikke (feil 2). Sjekk at "
              "analysatoren er koblet til og at portnavnet er riktig.");
    EXPECT_FALSE(vna.Tilkoblet());
    EXPECT_EQ(vna.PortNavn, "");

    // A bare name is looked for under /dev.
    EXPECT_FALSE(vna.KobleTil("kjernfin-finnes-ikke", melding));
    EXPECT_EQ(melding.rfind("Kunne ikke åpne kjernfin-finnes-ikke: porten finnes ikke (feil 2). ", 0),
              0u)
        << melding;
}

TEST(KobleTil, LiteVnaIdentifiseres)
{
    TEmulatorProsess emu({"--maskinvare", "4", "--fastvare", "2.13"});
    ASSERT_FALSE(emu.Sti().empty());
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil("  " + emu.Sti() + " (emulator)  ", melding)) << melding;
    EXPECT_EQ(melding, "LiteVNA på " + emu.Sti() + " (variant 2, maskinvare 4, fastvare 2.13)");
    EXPECT_EQ(vna.Info, "variant 2, maskinvare 4, fastvare 2.13");
    EXPECT_EQ(vna.PortNavn, emu.Sti());
    EXPECT_TRUE(vna.Tilkoblet());

    // Eight no-operations, then identify and the four identity registers.
    const auto logg = emu.Logg();
    const std::vector<std::string> ventet = {"00", "00", "00", "00", "00", "00", "00", "00",
                                             "0d", "10 f0", "10 f2", "10 f3", "10 f4"};
    EXPECT_EQ(logg, ventet);
}

// The emulator's symlink works as the port name and goes with the emulator;
// a file that is not a link is never replaced or removed.
TEST(KobleTil, GjennomEmulatorensLenke)
{
    TMidlertidigMappe mappe;
    const auto lenke = mappe.Sti / "litevna";
    {
        TEmulatorProsess emu({"--lenke", lenke.string()});
        ASSERT_FALSE(emu.Sti().empty());
        auto vna = NyVna();
        std::string melding;
        ASSERT_TRUE(vna.KobleTil(lenke.string() + " (emulator)", melding)) << melding;
        EXPECT_EQ(melding.rfind("LiteVNA på " + lenke.string() + " (", 0), 0u) << melding;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(lenke)));

    std::ofstream(lenke) << "brukerens fil\n";
    {
        TEmulatorProsess emu({"--lenke", lenke.string()});
        EXPECT_TRUE(emu.Sti().empty());
    }
    std::ifstream inn(lenke);
    std::string linje;
    std::getline(inn, linje);
    EXPECT_EQ(linje, "brukerens fil");
}

TEST(KobleTil, AnnenVariantBrukesLikevel)
{
    TEmulatorProsess emu({"--variant", "1", "--fastvare", "255.0"});
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_EQ(melding, "Enhet på " + emu.Sti() +
                           " svarer, men er ikke LiteVNA (variant 1, maskinvare 2, fastvare "
                           "255.0). Prøver likevel.");
    EXPECT_TRUE(vna.Tilkoblet());
}

// Without options the emulator reports itself as a LiteVNA does: variant 2,
// protocol version 1, hardware revision 2, firmware 2.2.
TEST(KobleTil, EmulatorenSvarerSomEnLiteVna)
{
    TEmulatorProsess emu;
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_EQ(melding, "LiteVNA på " + emu.Sti() + " (variant 2, maskinvare 2, fastvare 2.2)");
    EXPECT_EQ(vna.Fastvare(), "2.2");
    std::uint8_t protokoll = 0;
    ASSERT_TRUE(vna.LesRegister(0xF1, protokoll));
    EXPECT_EQ(protokoll, 1);
}

TEST(KobleTil, RegisterSomIkkeSvarerGirNull)
{
    TEmulatorProsess emu({"--stum-register", "0xF2"});
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_EQ(vna.Info, "variant 2, maskinvare 0, fastvare 2.2");
    EXPECT_TRUE(vna.Tilkoblet());
}

// A port that opens but does not identify itself is closed again (with the
// leave-USB write of KobleFra), and the message names the port.
class IkkeLiteVna : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(IkkeLiteVna, LukkesIgjen)
{
    TEmulatorProsess emu(GetParam());
    auto vna = NyVna();
    std::string melding;
    EXPECT_FALSE(vna.KobleTil(emu.Sti(), melding));
    EXPECT_EQ(melding, emu.Sti() + " svarer ikke som en LiteVNA (ingen «2» på INDICATE).");
    EXPECT_FALSE(vna.Tilkoblet());
    EXPECT_EQ(vna.PortNavn, "");
    const auto logg = emu.LoggMed("20 26 02");
    ASSERT_FALSE(logg.empty());
    EXPECT_EQ(logg.back(), "20 26 02");
    EXPECT_EQ(Antall(logg, "10 f0"), 0);
}

INSTANTIATE_TEST_SUITE_P(Feil, IkkeLiteVna,
                         ::testing::Values(std::vector<std::string>{"--stum"},
                                           std::vector<std::string>{"--indikasjon", "0x31"}));

TEST(KobleTil, PortenBrukesEksklusivt)
{
    TEmulatorProsess emu;
    auto forste = NyVna();
    auto andre = NyVna();
    std::string melding;
    ASSERT_TRUE(forste.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_FALSE(andre.KobleTil(emu.Sti(), melding));
    // Held by another connection: told apart from a port that is not there.
    EXPECT_EQ(melding.rfind("Kunne ikke åpne " + emu.Sti() +
                                ": porten er i bruk av et annet program, eller du har ikke "
                                "tilgang til den (feil ",
                            0),
              0u)
        << melding;
    EXPECT_TRUE(forste.Tilkoblet());
    EXPECT_FALSE(andre.Tilkoblet());
}

TEST(KobleFra, ForlaterUsbModusOgKanKobleTilIgjen)
{
    TEmulatorProsess emu;
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    vna.KobleFra();
    EXPECT_FALSE(vna.Tilkoblet());
    EXPECT_EQ(vna.PortNavn, "");
    EXPECT_EQ(emu.LoggMed("20 26 02").back(), "20 26 02");

    // Not connected: nothing more is sent.
    vna.KobleFra();

    // The port is free again; connecting a second time works. Its answered
    // register reads also show that everything sent before has arrived.
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_TRUE(vna.Tilkoblet());
    EXPECT_EQ(Antall(emu.Logg(), "20 26 02"), 1);
}

TEST(KobleTil, NyTilkoblingLukkerDenGamle)
{
    TEmulatorProsess emu;
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_EQ(Antall(emu.Logg(), "20 26 02"), 1);
    EXPECT_EQ(Antall(emu.Logg(), "0d"), 2);
}

TEST(Register, KommandoerKodesLittleEndian)
{
    TEmulatorProsess emu;
    auto vna = NyVna();
    std::uint8_t verdi = 7;
    EXPECT_FALSE(vna.LesRegister(0xF0, verdi));
    EXPECT_EQ(verdi, 0);
    EXPECT_FALSE(vna.SkrivRegister1(0x44, 1));

    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_TRUE(vna.SkrivRegister1(0x44, 0x5A));
    EXPECT_TRUE(vna.SkrivRegister2(0x20, 0x1234));
    EXPECT_TRUE(vna.SkrivRegister8(0x00, 0x0102030405060708ULL));
    ASSERT_TRUE(vna.LesRegister(0x44, verdi));
    EXPECT_EQ(verdi, 0x5A);
    const auto logg = emu.Logg();
    ASSERT_GE(logg.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(logg.end() - 4, logg.end()),
              (std::vector<std::string>{"20 44 5a", "21 20 34 12",
                                        "23 00 08 07 06 05 04 03 02 01", "10 44"}));
}

// The analyser's own command parser: the 8-byte read gives 8 bytes, and an
// opcode it does not know takes two operand bytes with it and gets no
// answer, so that what follows is read in step.
TEST(Register, ParserSomFastvaren)
{
    TEmulatorProsess emu;
    auto vna = NyVna();
    std::string melding;
    ASSERT_TRUE(vna.KobleTil(emu.Sti(), melding)) << melding;
    ASSERT_TRUE(vna.SkrivRegister8(0x10, 0x8877665544332211ULL));
    ASSERT_TRUE(vna.Skriv({0x13, 0x10}));
    std::array<std::uint8_t, 8> atte{};
    ASSERT_TRUE(vna.Les(atte.data(), atte.size(), Millisekunder() + 1000));
    EXPECT_EQ(atte, (std::array<std::uint8_t, 8>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));

    // 0x0D inside the unknown command would otherwise answer '2'.
    ASSERT_TRUE(vna.Skriv({0x14, 0x0D, 0x0D}));
    std::uint8_t maskinvare = 0;
    ASSERT_TRUE(vna.LesRegister(0xF2, maskinvare));
    EXPECT_EQ(maskinvare, 2);
    std::uint8_t mer = 0;
    EXPECT_FALSE(vna.Les(&mer, 1, Millisekunder() + 300));
    const auto logg = emu.Logg();
    ASSERT_GE(logg.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(logg.end() - 2, logg.end()),
              (std::vector<std::string>{"14 0d 0d", "10 f2"}));
}

}  // namespace
