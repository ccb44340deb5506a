// Reading linear sweeps from litevna-emu through the real serial port.
#include "emulatorprosess.h"
#include "emumodell.h"
#include "litevna.h"
#include "seriellport_qt.h"
#include "testnavn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>

namespace {

constexpr double Toleranse = 1e-7;  // the records carry 32-bit integers

struct TKoblet {
    explicit TKoblet(std::vector<std::string> valg) : Emu(std::move(valg)), Vna(LagQtSeriellPort())
    {
        std::string melding;
        Ok = !Emu.Sti().empty() && Vna.KobleTil(Emu.Sti(), melding);
    }
    TEmulatorProsess Emu;
    TLiteVNA Vna;
    bool Ok = false;
};

// The read-FIFO commands sent, as their record counts.
std::vector<int> Blokker(const std::vector<std::string>& logg)
{
    std::vector<int> n;
    for (const auto& l : logg) {
        if (l.rfind("18 30 ", 0) == 0) n.push_back(std::stoi(l.substr(6), nullptr, 16));
    }
    return n;
}

double Frekvens(const TSegment& s, int i) { return double(s.StartHz + std::int64_t(i) * s.StegHz); }

// Every point equals the emulated standard seen through the fixture.
void SjekkVerdier(const TSegment& seg, const TKomplArr& s11, const TKomplArr& s21, TStandard std)
{
    ASSERT_EQ(s11.size(), std::size_t(seg.Antall));
    ASSERT_EQ(s21.size(), std::size_t(seg.Antall));
    for (int i = 0; i < seg.Antall; ++i) {
        const TDutS raa = MedFeilmodell(DutStandard(std), Frekvens(seg, i));
        EXPECT_NEAR(std::abs(s11[i] - raa.S11), 0.0, Toleranse) << "punkt " << i;
        EXPECT_NEAR(std::abs(s21[i] - raa.S21), 0.0, Toleranse) << "punkt " << i;
    }
}

// Measures the segment and checks every point against the standard.
void MaalOgSjekk(TLiteVNA& vna, const TSegment& seg, int snitt, TStandard std)
{
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(vna.MaalSegment(seg, snitt, s11, s21, melding)) << melding;
    EXPECT_EQ(melding, "");
    SjekkVerdier(seg, s11, s21, std);
}

TEST(MaalSegment, IkkeTilkoblet)
{
    TLiteVNA vna(LagQtSeriellPort());
    TKomplArr s11{{1.0, 2.0}}, s21;
    std::string melding;
    EXPECT_FALSE(vna.MaalSegment({1000000, 1000, 11}, 1, s11, s21, melding));
    EXPECT_EQ(melding, "LiteVNA er ikke tilkoblet.");
    EXPECT_EQ(s11.size(), 1u);
}

TEST(MaalSegment, UgyldigAntallSenderIngenting)
{
    TKoblet k({});
    ASSERT_TRUE(k.Ok);
    const auto foer = k.Emu.Logg().size();
    for (int antall : {0, -1, 65536}) {
        TKomplArr s11, s21;
        std::string melding;
        EXPECT_FALSE(k.Vna.MaalSegment({1000000, 1000, antall}, 1, s11, s21, melding));
        EXPECT_EQ(melding, "Ugyldig antall punkter.") << antall;
        EXPECT_TRUE(s11.empty());
    }
    // An answered read afterwards: anything sent before it has arrived too.
    std::uint8_t variant = 0;
    ASSERT_TRUE(k.Vna.LesRegister(0xF0, variant));
    const auto logg = k.Emu.Logg();
    ASSERT_EQ(logg.size(), foer + 1);
    EXPECT_EQ(logg.back(), "10 f0");
}

TEST(MaalSegment, OppsettOgBlokkerAv255Og45)
{
    TKoblet k({"--fifo-omstart", "--rate", "2000"});
    ASSERT_TRUE(k.Ok);
    const auto foer = k.Emu.Logg().size();
    const TSegment seg{100000, 9000, 300};
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Last);

    const auto logg = k.Emu.Logg();
    ASSERT_GE(logg.size(), foer + 6);
    const std::vector<std::string> oppsett(logg.begin() + std::ptrdiff_t(foer),
                                           logg.begin() + std::ptrdiff_t(foer) + 6);
    EXPECT_EQ(oppsett, (std::vector<std::string>{
                           "23 00 a0 86 01 00 00 00 00 00", "23 10 28 23 00 00 00 00 00 00",
                           "21 20 2c 01", "21 22 01 00", "20 44 00", "20 30 00"}));
    EXPECT_EQ(Blokker(logg), (std::vector<int>{255, 45}));
}

// The analyser streams new points while a read is pending. An emulator that
// is kept from running for longer than its ring lasts (128 records at 200
// per second: 640 ms) must still deliver the first block whole once it runs
// again, not drop points as if the host had not asked for them.
//
// The stop starts once the emulator has logged the read of the first block,
// which then has 255 records (1,3 s) to go. Dropped points show as a gap in
// the first or the second block as long as more than 83 of the first are
// still to come when the stop starts, that is within 0,86 s of the log line.
TEST(MaalSegment, StansetEmulatorMisterIngenPunkterUnderLesing)
{
    TKoblet k({"--fifo-omstart", "--rate", "200"});
    ASSERT_TRUE(k.Ok);
    const TSegment seg{100000, 9000, 300};
    std::vector<int> blokker_ved_stans;
    std::thread stans([&] {
        blokker_ved_stans = Blokker(k.Emu.LoggMed("18 30 ff", 10000));
        k.Emu.Stans(800);
    });
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Last);
    stans.join();
    EXPECT_EQ(blokker_ved_stans, (std::vector<int>{255}));
    EXPECT_EQ(Blokker(k.Emu.Logg()), (std::vector<int>{255, 45}));
}

// Whatever precedes the first index 0 in the FIFO, and repeated indices, must
// not reach the result: the emulator gives those records wrong values.
class UgyldigePoster : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UgyldigePoster, ForkastesVedSynkronisering)
{
    TKoblet k(GetParam());
    ASSERT_TRUE(k.Ok);
    const TSegment seg{1000000, 90000, 300};
    MaalOgSjekk(k.Vna, seg, 2, TStandard::Last);
}

INSTANTIATE_TEST_SUITE_P(
    Feil, UgyldigePoster,
    ::testing::Values(std::vector<std::string>{"--gammel-fra", "17"},
                      std::vector<std::string>{"--gjenta", "7"},
                      std::vector<std::string>{"--gjenta", "1", "--gammel-fra", "250"},
                      // FIFO starting mid-sweep, as the device does by itself.
                      std::vector<std::string>{"--rate", "50000"}));

TEST(MaalSegment, GamlePosterForIndeksNullFoerTilEkstraBlokk)
{
    TKoblet k({"--gammel-fra", "17", "--fifo-omstart", "--rate", "2000"});
    ASSERT_TRUE(k.Ok);
    const TSegment seg{1000000, 90000, 300};
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Last);
    // 283 stale records, then the sweep from index 0: unsynchronised blocks
    // ask for 255, the last one only for what is missing.
    EXPECT_EQ(Blokker(k.Emu.Logg()), (std::vector<int>{255, 255, 73}));
}

// A record with a zero reference delivers nothing. The point is taken from a
// later record of the same sweep when the analyser comes round again, and
// otherwise averaged over the sweeps that did deliver it.
struct TNullref {
    std::vector<std::string> Valg;
    int Snitt;
    int Tomminger;  // FIFO emptied at the start of each sweep only
};

void PrintTo(const TNullref& t, std::ostream* ut) { SkrivValg(t.Valg, ut); }

class Nullreferanse : public ::testing::TestWithParam<TNullref> {};

TEST_P(Nullreferanse, GirRiktigeVerdier)
{
    TKoblet k(GetParam().Valg);
    ASSERT_TRUE(k.Ok);
    const TSegment seg{10000000, 900000, 20};
    MaalOgSjekk(k.Vna, seg, GetParam().Snitt, TStandard::Kort);
    const auto logg = k.Emu.Logg();
    EXPECT_EQ(std::count(logg.begin(), logg.end(), "20 30 00"), GetParam().Tomminger);
}

INSTANTIATE_TEST_SUITE_P(
    Feil, Nullreferanse,
    ::testing::Values(
        // Only the first record of point 5 in the one sweep: the next pass
        // of the analyser brings it.
        TNullref{{"--dut", "kort", "--nullref", "5:1:1", "--fifo-omstart"}, 1, 1},
        // Every record of point 5 in the third of four sweeps: that sweep
        // ends at its deadline without it, and point 5 is the mean of the
        // other three, not three quarters of it.
        TNullref{{"--dut", "kort", "--nullref", "5:3"}, 4, 4}),
    [](const ::testing::TestParamInfo<TNullref>& info) { return TestNavn(info.param.Valg); });

TEST(PostSjekksum, SomFastvarenRegnerDen)
{
    // From 0x46, c = (c XOR ((c << 1) | 1)) XOR b over bytes 0..30.
    std::array<std::uint8_t, 32> null{}, stigende{}, fulle{};
    for (std::size_t i = 0; i < 32; ++i) stigende[i] = std::uint8_t(i);
    fulle.fill(0xFF);
    EXPECT_EQ(PostSjekksum(null.data()), 0x3D);
    EXPECT_EQ(PostSjekksum(stigende.data()), 0xC8);
    EXPECT_EQ(PostSjekksum(fulle.data()), 0x68);

    // Byte 31 itself is not part of the sum. It is accepted as 0 (firmware
    // that leaves it) or as the checksum, and nothing else.
    const std::vector<std::pair<std::uint8_t, bool>> tilfeller = {
        {0x00, true}, {0xC8, true}, {0xC9, false}, {0x1F, false}, {0xFF, false}};
    for (const auto& [b31, godtatt] : tilfeller) {
        stigende[31] = b31;
        EXPECT_EQ(PostSjekksum(stigende.data()), 0xC8) << int(b31);
        EXPECT_EQ(PostSjekksumGodtatt(stigende.data()), godtatt) << int(b31);
    }
}

// A stream shifted by a few bytes is noticed by the checksum: the block is
// thrown away, the FIFO emptied, and collection starts again in step.
class ForskjovetStroem : public ::testing::TestWithParam<int> {};

TEST_P(ForskjovetStroem, TasIgjenOgGirRiktigeVerdier)
{
    TKoblet k({"--forskyv", std::to_string(GetParam()), "--dut", "thru"});
    ASSERT_TRUE(k.Ok);
    const TSegment seg{1000000, 90000, 300};
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Thru);
    const auto logg = k.Emu.Logg();
    EXPECT_GE(std::count(logg.begin(), logg.end(), "20 30 00"), 2);
}

INSTANTIATE_TEST_SUITE_P(Feil, ForskjovetStroem, ::testing::Values(28, 30, 31));

// Firmware that leaves byte 31 at 0 is read as before, without starting
// collection over.
TEST(MaalSegment, PosterUtenSjekksumGodtas)
{
    TKoblet k({"--uten-sjekksum", "--dut", "aapen", "--fifo-omstart", "--rate", "5000"});
    ASSERT_TRUE(k.Ok);
    const auto foer = k.Emu.Logg().size();
    const TSegment seg{1000000, 90000, 300};
    MaalOgSjekk(k.Vna, seg, 2, TStandard::Aapen);
    const auto logg = k.Emu.Logg();
    EXPECT_EQ(std::count(logg.begin() + std::ptrdiff_t(foer), logg.end(), "20 30 00"), 2);
    EXPECT_EQ(Blokker(logg), (std::vector<int>{255, 45, 255, 45}));
}

TEST(MaalSegment, SnittUnderEnGirEttSveip)
{
    TKoblet k({"--dut", "thru"});
    ASSERT_TRUE(k.Ok);
    const TSegment seg{100000, 9000, 11};
    for (int snitt : {0, -4, 1}) {
        const auto foer = k.Emu.Logg();
        MaalOgSjekk(k.Vna, seg, snitt, TStandard::Thru);
        const auto logg = k.Emu.Logg();
        EXPECT_EQ(std::count(logg.begin() + std::ptrdiff_t(foer.size()), logg.end(), "20 30 00"), 1)
            << snitt;
    }
}

TEST(MaalSegment, StandardByttesUnderveis)
{
    TKoblet k({"--dut", "aapen"});
    ASSERT_TRUE(k.Ok);
    const TSegment seg{1000000, 90000, 50};
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Aapen);
    EXPECT_EQ(k.Emu.Kommando("isolasjon"), "ok isolasjon");
    EXPECT_EQ(k.Emu.Kommando("ukjent"), "feil: ukjent kommando ukjent");
    EXPECT_EQ(k.Emu.Kommando("kort"), "ok kort");
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Kort);
}

// Leaving USB mode makes the analyser forget the sweep the host set; the
// link sets up every segment afresh and measures as before after
// connecting again.
TEST(MaalSegment, SveipetSettesOppIgjenEtterAtUsbModusErForlatt)
{
    TKoblet k({"--dut", "kort"});
    ASSERT_TRUE(k.Ok);
    const TSegment seg{1000000, 90000, 11};
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Kort);
    const std::string satt = "ok kort, 11 punkter fra 1000000 Hz, steg 90000 Hz";
    EXPECT_EQ(k.Emu.Kommando("status").rfind(satt, 0), 0u);

    k.Vna.KobleFra();
    ASSERT_FALSE(k.Emu.LoggMed("20 26 02").empty());
    const std::string egen = "ok kort, 101 punkter fra 200000 Hz, steg 1000000 Hz";
    EXPECT_EQ(k.Emu.Kommando("status").rfind(egen, 0), 0u);

    std::string melding;
    ASSERT_TRUE(k.Vna.KobleTil(k.Emu.Sti(), melding)) << melding;
    MaalOgSjekk(k.Vna, seg, 1, TStandard::Kort);
}

// The two time-outs. A sweep of 11 points has 5 s + 220 ms. Which of the
// two messages comes depends on what the analyser sent, not on where the
// deadline fell: a block still arriving at the deadline is read to its end
// (the emulator keeps sending with --bare-indekser, --soppel and --nullref),
// and only a device gone quiet (--stopp-etter) ends the read itself, after
// a wait of 200 ms that brings nothing. The deadline is taken after the
// call starts, so the call cannot end sooner; the upper bound, under twice
// the time-out, leaves seconds for a busy machine and still fails a
// time-out that is counted twice or not at all.
struct TTidsavbrudd {
    std::vector<std::string> Valg;
    std::string Melding;
};

void PrintTo(const TTidsavbrudd& t, std::ostream* ut) { SkrivValg(t.Valg, ut); }

class Tidsavbrudd : public ::testing::TestWithParam<TTidsavbrudd> {};

TEST_P(Tidsavbrudd, EtterFristen)
{
    TKoblet k(GetParam().Valg);
    ASSERT_TRUE(k.Ok);
    TKomplArr s11{{1.0, 0.0}}, s21;
    std::string melding;
    const auto start = Millisekunder();
    EXPECT_FALSE(k.Vna.MaalSegment({1000000, 90000, 11}, 1, s11, s21, melding));
    const auto brukt = Millisekunder() - start;
    EXPECT_EQ(melding, GetParam().Melding);
    EXPECT_EQ(s11.size(), 1u);
    EXPECT_GE(brukt, 5220);
    EXPECT_LT(brukt, 2 * 5220);
}

INSTANTIATE_TEST_SUITE_P(
    Feil, Tidsavbrudd,
    ::testing::Values(
        // Stops sending in the middle of a block.
        TTidsavbrudd{{"--stopp-etter", "6"}, "Tidsavbrudd ved lesing fra LiteVNA."},
        // Complete blocks that never bring indices 7..10.
        TTidsavbrudd{{"--bare-indekser", "7"}, "Tidsavbrudd: fikk 7 av 11 punkter."},
        // Random bytes: no block passes its checksums, nothing is taken.
        TTidsavbrudd{{"--soppel"}, "Tidsavbrudd: fikk 0 av 11 punkter."},
        // Point 5 never comes with a reference to divide by.
        TTidsavbrudd{{"--nullref", "5"},
                     "Tidsavbrudd: fikk 10 av 11 punkter med gyldig referanse."}),
    [](const ::testing::TestParamInfo<TTidsavbrudd>& info) { return TestNavn(info.param.Valg); });

// A port that closes ends the read at once and is told as the analyser
// gone, not at the sweep's time-out: 1000 points have 25 s, and the call
// must end before them.
TEST(MaalSegment, PortenLukkesUnderSveipet)
{
    TKoblet k({"--lukk-etter", "40"});
    ASSERT_TRUE(k.Ok);
    TKomplArr s11, s21;
    std::string melding;
    const auto start = Millisekunder();
    EXPECT_FALSE(k.Vna.MaalSegment({1000000, 90000, 1000}, 1, s11, s21, melding));
    EXPECT_EQ(melding, "LiteVNA på " + k.Vna.PortNavn + " er borte (kabelen trukket ut eller analysatoren slått av). Koble den til igjen (USB) og koble til på nytt.");
    EXPECT_LT(Millisekunder() - start, 20 * 1000 + 5000);
    EXPECT_TRUE(k.Emu.VentPaaSlutt(10000));
    k.Vna.KobleFra();
    EXPECT_FALSE(k.Vna.Tilkoblet());
}

}  // namespace
