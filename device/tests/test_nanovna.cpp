// The NanoVNA-H/H4 link and the probing connection, through the real serial
// port against nanovna-emu (and litevna-emu for the probe) on a
// pseudo-terminal.
#include "analysatorvalg.h"
#include "emulatorprosess.h"
#include "emumodell.h"
#include "maalsveip.h"
#include "nanovna.h"
#include "seriellport_qt.h"
#include "testnavn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <tuple>

namespace {

using TValg = std::vector<std::string>;

TEmulatorProsess NanoEmu(TValg valg) { return TEmulatorProsess(std::move(valg), TEmulatorProgram::NanoVna); }

long long Antall(const std::vector<std::string>& logg, const std::string& linje)
{
    return std::count(logg.begin(), logg.end(), linje);
}

long long AntallScan(const std::vector<std::string>& logg)
{
    return std::count_if(logg.begin(), logg.end(),
                         [](const std::string& l) { return l.rfind("scan ", 0) == 0; });
}

// The raw values the emulator's receiver sees for a standard, to the
// float32 precision of its text output.
void SjekkRaa(const TSegment& seg, const TKomplArr& s11, const TKomplArr& s21, TStandard standard)
{
    ASSERT_EQ(s11.size(), std::size_t(seg.Antall));
    ASSERT_EQ(s21.size(), std::size_t(seg.Antall));
    for (int i = 0; i < seg.Antall; ++i) {
        const double f = double(seg.StartHz + std::int64_t(i) * seg.StegHz);
        const TDutS raa = MedFeilmodell(DutStandard(standard), f);
        EXPECT_NEAR(std::abs(s11[std::size_t(i)] - raa.S11), 0.0, 2e-7) << i;
        EXPECT_NEAR(std::abs(s21[std::size_t(i)] - raa.S21), 0.0, 2e-7) << i;
    }
}

struct TTilfelle {
    TValg Valg;
    std::string Art;
    std::string Beskrivelse;
    int Punkter;
    std::string Fastvare;
};

// The test's name in listings: its options.
void PrintTo(const TTilfelle& t, std::ostream* ut)
{
    for (const auto& v : t.Valg) *ut << v << ' ';
}

class Identifisering : public ::testing::TestWithParam<TTilfelle> {};

TEST_P(Identifisering, ModellFastvareOgPunkter)
{
    const TTilfelle& t = GetParam();
    auto emu = NanoEmu(t.Valg);
    ASSERT_FALSE(emu.Sti().empty());
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    ASSERT_TRUE(vna->KobleTil(emu.Sti() + " (emulator)", melding)) << melding;
    EXPECT_EQ(melding, t.Art + " på " + emu.Sti() + " (" + t.Beskrivelse + ")");
    EXPECT_EQ(vna->Art(), t.Art);
    EXPECT_EQ(vna->Port(), emu.Sti());
    EXPECT_EQ(vna->MaksPunkter(), t.Punkter);
    EXPECT_EQ(vna->Fastvare(), t.Fastvare);
    vna->KobleFra();
    EXPECT_FALSE(vna->Tilkoblet());
    EXPECT_EQ(vna->Art(), "");
    EXPECT_EQ(vna->Fastvare(), "");
}

INSTANTIATE_TEST_SUITE_P(
    NanoVna, Identifisering,
    ::testing::Values(
        TTilfelle{{"--modell", "h4"}, "NanoVNA-H4", "fastvare 1.2.52, 401 punkter per sveip", 401, "1.2.52"},
        TTilfelle{{"--modell", "h4", "--punkter", "201"}, "NanoVNA-H4",
                  "fastvare 1.2.52, 201 punkter per sveip", 201, "1.2.52"},
        TTilfelle{{"--modell", "h", "--fastvare", "hg"}, "NanoVNA-H",
                  "fastvare 1.2.43, 101 punkter per sveip", 101, "1.2.43"},
        // NanoVNA-D built for the H calls its board "NanoVNA".
        TTilfelle{{"--modell", "h", "--fastvare", "d"}, "NanoVNA-H",
                  "fastvare 1.2.52, 101 punkter per sveip", 101, "1.2.52"},
        TTilfelle{{"--modell", "h", "--fastvare", "e"}, "NanoVNA-H",
                  "fastvare 0.8.0 (eldre fastvare), 101 punkter per sveip", 101,
                  "0.8.0"}));

TEST(Proeve, LiteVnaSomFoer)
{
    TEmulatorProsess emu({"--maskinvare", "4", "--fastvare", "2.13"});
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    ASSERT_TRUE(vna->KobleTil(emu.Sti(), melding)) << melding;
    EXPECT_EQ(melding, "LiteVNA på " + emu.Sti() + " (variant 2, maskinvare 4, fastvare 2.13)");
    EXPECT_EQ(vna->Art(), "LiteVNA");
    // The probe is the LiteVNA's own handshake: eight no-operations, then
    // identify and the four identity registers.
    const std::vector<std::string> ventet = {"00", "00", "00", "00", "00", "00", "00", "00",
                                             "0d", "10 f0", "10 f2", "10 f3", "10 f4"};
    EXPECT_EQ(emu.Logg(), ventet);
    vna->KobleFra();
    EXPECT_EQ(emu.LoggMed("20 26 02").back(), "20 26 02");
}

// A port that does not identify itself gets nothing but the probe.
TEST(Proeve, StillePortFaarBareProeven)
{
    TEmulatorProsess emu({"--stum"});
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    EXPECT_FALSE(vna->KobleTil(emu.Sti(), melding));
    EXPECT_EQ(melding, emu.Sti() + " svarer ikke (verken som LiteVNA eller som NanoVNA). Er "
                                   "analysatoren slått på og ikke i oppdateringsmodus?");
    EXPECT_FALSE(vna->Tilkoblet());
    const std::vector<std::string> ventet = {"00", "00", "00", "00", "00", "00", "00", "00",
                                             "0d", "0d"};
    EXPECT_EQ(emu.LoggMed("0d 0d"), ventet);
}

TEST(Proeve, FremmedSvarNevnes)
{
    auto emu = NanoEmu({"--fremmed"});
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    EXPECT_FALSE(vna->KobleTil(emu.Sti(), melding));
    EXPECT_EQ(melding, emu.Sti() + " svarer «\\x0D\\x0AERROR\\x0D\\x0A», som verken er en LiteVNA "
                                   "eller en NanoVNA.");
    EXPECT_FALSE(vna->Tilkoblet());
}

TEST(Proeve, TinySaAvvises)
{
    auto emu = NanoEmu({"--tinysa"});
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    EXPECT_FALSE(vna->KobleTil(emu.Sti(), melding));
    EXPECT_EQ(melding, emu.Sti() + " svarer, men er en tinySA, ikke en NanoVNA.");
    EXPECT_FALSE(vna->Tilkoblet());
    // Nothing after `info`.
    const auto logg = emu.Logg();
    ASSERT_FALSE(logg.empty());
    EXPECT_EQ(logg.back(), "info");
}

TEST(Proeve, PorterTekst)
{
    auto nano = NanoEmu({"--modell", "h"});
    TEmulatorProsess lite;
    EXPECT_EQ(ProevAnalysator(LagQtSeriellPort, nano.Sti()),
              "NanoVNA-H (fastvare 1.2.52, 101 punkter per sveip)");
    EXPECT_EQ(ProevAnalysator(LagQtSeriellPort, lite.Sti()),
              "LiteVNA (variant 2, maskinvare 2, fastvare 2.2)");
}

struct TKoblet {
    // `tekst`: the scans are read as text, not binary.
    explicit TKoblet(TValg valg, bool tekst = false)
        : Emu(NanoEmu(std::move(valg))), Vna(LagQtSeriellPort())
    {
        std::string melding;
        Ok = !Emu.Sti().empty() && Vna.KobleTil(Emu.Sti(), melding);
        Melding = melding;
        Vna.BrukTekst(tekst);
    }
    TEmulatorProsess Emu;
    TNanoVNA Vna;
    bool Ok = false;
    std::string Melding;
};

const std::string Som = "ok kjorer, cal on, sweep 50000 900000000 101, bandwidth 3, ";

// A raw scan (device calibration, delay and offset skipped) of both
// channels, averaged over two scans, in binary (the default on the
// NanoVNA-D family) and as text; afterwards the device sweeps its own range
// again with its calibration on.
TEST(NanoVnaSveip, RaaSkannOgEnhetenSomDenVar)
{
    for (const bool tekst : {false, true}) {
        TKoblet k({"--dut", "kort"}, tekst);
        ASSERT_TRUE(k.Ok) << k.Melding;
        EXPECT_EQ(k.Vna.Binaer(), !tekst);
        const TSegment seg{100000, 9000, 100};
        TKomplArr s11, s21;
        std::string melding;
        ASSERT_TRUE(k.Vna.MaalSegment(seg, 2, s11, s21, melding)) << melding;
        SjekkRaa(seg, s11, s21, TStandard::Kort);
        const auto logg = k.Emu.Logg();
        EXPECT_EQ(Antall(logg, tekst ? "scan 100000 991000 100 63" : "scan 100000 991000 100 191"), 2);
        EXPECT_EQ(Antall(logg, "cal off"), 0);
        EXPECT_EQ(logg.back(), "resume");
        EXPECT_EQ(k.Emu.Kommando("status"), Som + "2 scan");
    }
}

TEST(NanoVnaSveip, DesimalkommaLeses)
{
    TKoblet k({"--dut", "aapen", "--komma", "--modell", "h"}, true);
    ASSERT_TRUE(k.Ok) << k.Melding;
    const TSegment seg{1000000, 90000, 100};
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(k.Vna.MaalSegment(seg, 1, s11, s21, melding)) << melding;
    SjekkRaa(seg, s11, s21, TStandard::Aapen);
}

// The original firmware ignores the bits that skip the calibration: the
// device's calibration is switched off for the scan and on again.
TEST(NanoVnaSveip, EldreFastvareSlaarAvKalibreringen)
{
    TKoblet k({"--dut", "last", "--modell", "h", "--fastvare", "e"});
    ASSERT_TRUE(k.Ok) << k.Melding;
    const TSegment seg{100000, 9000, 100};
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(k.Vna.MaalSegment(seg, 1, s11, s21, melding)) << melding;
    SjekkRaa(seg, s11, s21, TStandard::Last);
    const auto logg = k.Emu.Logg();
    const auto scan = std::find(logg.begin(), logg.end(), "scan 100000 991000 100 7");
    ASSERT_NE(scan, logg.end());
    EXPECT_EQ(*(scan - 1), "cal off");
    EXPECT_EQ(*(scan + 1), "cal on");
    EXPECT_EQ(k.Emu.Kommando("status").rfind("ok kjorer, cal on, ", 0), 0u);
}

// Its calibration was off when found: it stays off.
TEST(NanoVnaSveip, EldreFastvareUtenKalibreringRoresIkke)
{
    TKoblet k({"--modell", "h", "--fastvare", "e", "--uten-kalibrering"});
    ASSERT_TRUE(k.Ok) << k.Melding;
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(k.Vna.MaalSegment({100000, 9000, 100}, 1, s11, s21, melding)) << melding;
    const auto logg = k.Emu.Logg();
    EXPECT_EQ(Antall(logg, "cal off") + Antall(logg, "cal on"), 0);
    EXPECT_EQ(k.Emu.Kommando("status").rfind("ok kjorer, cal off, ", 0), 0u);
}

// The maker's 2019–2020 firmware has no output bits for `scan`: its usage
// line turns the link to `scan a b n`, `frequencies`, `data 0` and `data 1`,
// with the device's calibration off for the run; the next segment goes
// there at once.
TEST(NanoVnaSveip, FastvareUtenUtdatabiter)
{
    TKoblet k({"--modell", "h", "--fastvare", "hg-gammel", "--dut", "kort"});
    ASSERT_TRUE(k.Ok) << k.Melding;
    EXPECT_FALSE(k.Vna.Binaer());
    const TSegment seg{100000, 9000, 100};
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(k.Vna.MaalSegment(seg, 1, s11, s21, melding)) << melding;
    SjekkRaa(seg, s11, s21, TStandard::Kort);
    const TSegment kort{2000000, 1000, 21};
    ASSERT_TRUE(k.Vna.MaalSegment(kort, 1, s11, s21, melding)) << melding;
    SjekkRaa(kort, s11, s21, TStandard::Kort);
    const auto logg = k.Emu.Logg();
    const std::vector<std::string> ventet = {"cal off", "scan 100000 991000 100 7", "scan 100000 991000 100",
                                             "frequencies", "data 0", "data 1", "cal on"};
    const auto forste = std::find(logg.begin(), logg.end(), "cal off");
    ASSERT_GE(logg.end() - forste, std::ptrdiff_t(ventet.size()));
    EXPECT_EQ(std::vector<std::string>(forste, forste + std::ptrdiff_t(ventet.size())), ventet);
    EXPECT_EQ(Antall(logg, "scan 2000000 2020000 21"), 1);
    EXPECT_EQ(AntallScan(logg), 3);
    EXPECT_EQ(k.Emu.Kommando("status").rfind("ok kjorer, cal on, sweep 50000 900000000 101", 0), 0u);
}

// A garbled line (binary: a garbled number), a dropped line (binary: a
// dropped point), an unsolicited prompt in the reply, a line of something
// else ahead of the echo and a reply too late, in binary and as text: the
// scan is repeated after resynchronising, and the values are the device's,
// not the faulty reply's.
class Feil : public ::testing::TestWithParam<std::tuple<TValg, bool>> {};

TEST_P(Feil, NyttForsokEtterSynkronisering)
{
    TValg valg = std::get<0>(GetParam());
    valg.insert(valg.end(), {"--dut", "thru", "--modell", "h"});
    TKoblet k(valg, std::get<1>(GetParam()));
    ASSERT_TRUE(k.Ok) << k.Melding;
    const TSegment seg{100000, 9000, 21};
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(k.Vna.MaalSegment(seg, 1, s11, s21, melding)) << melding;
    SjekkRaa(seg, s11, s21, TStandard::Thru);
    EXPECT_EQ(AntallScan(k.Emu.Logg()), 2);
    EXPECT_EQ(k.Emu.Kommando("status").rfind("ok kjorer, cal on, sweep 50000 900000000 101", 0), 0u);
}

// The late reply is held until the link, past its deadline, writes the CR
// that brings back the prompt: late by what the link did, not by a clock.
INSTANTIATE_TEST_SUITE_P(NanoVna, Feil,
                         ::testing::Combine(::testing::Values(TValg{"--forvreng", "1"},
                                                              TValg{"--dropp", "1"},
                                                              TValg{"--ekstra-prompt", "1"},
                                                              TValg{"--fremmed-linje", "1"},
                                                              TValg{"--stans", "1:neste"}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TValg, bool>>& info) {
                             return TestNavn(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_tekst" : "_binaer");
                         });

// A scan of 401 points whose reply comes seconds after its deadline: the
// link waits for the late reply as long as such a scan may take, not a
// second, and then repeats the scan. At IF bandwidth index 0 the deadline
// is 4,3 s, the reply comes after 8,8 s; the wait after the deadline lasts
// 8,6 s (a wait of one second would give up after 6,4 s).
TEST(NanoVnaSveip, SentSvarPaaLangtSkannVentesPaa)
{
    TKoblet k({"--modell", "h4", "--baandbredde", "0", "--stans", "1:8000", "--dut", "thru"});
    ASSERT_TRUE(k.Ok) << k.Melding;
    const TSegment seg{100000, 9000, 401};
    TKomplArr s11, s21;
    std::string melding;
    ASSERT_TRUE(k.Vna.MaalSegment(seg, 1, s11, s21, melding)) << melding;
    SjekkRaa(seg, s11, s21, TStandard::Thru);
    EXPECT_EQ(AntallScan(k.Emu.Logg()), 2);
}

class TreFeil : public ::testing::TestWithParam<bool> {};

TEST_P(TreFeil, GirMeldingOgIngenVerdier)
{
    // Every scan garbled: three attempts, then a message, the outputs as
    // they were and the device as it was found.
    const bool tekst = GetParam();
    TKoblet k({"--forvreng", "1+", "--modell", "h"}, tekst);
    ASSERT_TRUE(k.Ok) << k.Melding;
    TKomplArr s11{{1.0, 0.0}}, s21{{1.0, 0.0}};
    std::string melding;
    EXPECT_FALSE(k.Vna.MaalSegment({100000, 9000, 21}, 1, s11, s21, melding));
    const std::string ventet = tekst ? "NanoVNA-H ga ugyldig svar 3 ganger (linje 3: "
                                     : "NanoVNA-H ga ugyldig svar 3 ganger (punkt 3: ugyldig tall ";
    EXPECT_EQ(melding.rfind(ventet, 0), 0u) << melding;
    EXPECT_EQ(s11, (TKomplArr{{1.0, 0.0}}));
    EXPECT_EQ(s21, (TKomplArr{{1.0, 0.0}}));
    EXPECT_EQ(AntallScan(k.Emu.Logg()), 3);
    EXPECT_EQ(k.Emu.Kommando("status").rfind("ok kjorer, cal on, sweep 50000 900000000 101", 0), 0u);
    // Too few points for a scan are refused before anything is sent.
    EXPECT_FALSE(k.Vna.MaalSegment({100000, 9000, 1}, 1, s11, s21, melding));
    EXPECT_EQ(melding, "Ugyldig antall punkter.");
    EXPECT_EQ(AntallScan(k.Emu.Logg()), 3);
}

INSTANTIATE_TEST_SUITE_P(NanoVna, TreFeil, ::testing::Bool());

TEST(NanoVnaSveip, UtenforOmraadet)
{
    TKoblet k({"--modell", "h4"});
    ASSERT_TRUE(k.Ok) << k.Melding;
    TKomplArr s11, s21;
    std::string melding;
    EXPECT_FALSE(k.Vna.MaalSegment({1000000000, 100000000, 12}, 1, s11, s21, melding));
    EXPECT_EQ(melding, "NanoVNA-H4 måler bare fra 1,6 kHz til 2,000 GHz.");
    EXPECT_FALSE(k.Vna.MaalSegment({100000, 9000, 402}, 1, s11, s21, melding));
    EXPECT_EQ(melding, "Ugyldig antall punkter.");
    EXPECT_EQ(AntallScan(k.Emu.Logg()), 0);
}

// A device that stops answering ends the run with a message; the earlier
// sweeps of the run are thrown away with it.
class Borte : public ::testing::TestWithParam<bool> {};

TEST_P(Borte, EnhetSomIkkeKommerTilbake)
{
    TKoblet k({"--borte", "2", "--modell", "h"}, GetParam());
    ASSERT_TRUE(k.Ok) << k.Melding;
    const TSegmenter plan = LagSegmenter(10, 100e3, 10e6);
    ASSERT_EQ(plan.size(), 2u);
    TKomplArr s11{{1.0, 0.0}}, s21{{1.0, 0.0}};
    std::string melding;
    EXPECT_FALSE(MaalSegmenter(k.Vna, plan, 1, {}, s11, s21, melding));
    EXPECT_EQ(melding, "Målingen feilet: NanoVNA-H på " + k.Emu.Sti() +
                           " svarer ikke lenger. Koble analysatoren fra og til igjen (USB) og "
                           "koble til på nytt.");
    EXPECT_TRUE(s11.empty());
    EXPECT_TRUE(s21.empty());
    // Nothing more is tried on it.
    EXPECT_FALSE(k.Vna.MaalSegment(plan[0], 1, s11, s21, melding));
    EXPECT_EQ(AntallScan(k.Emu.Logg()), 2);
}

INSTANTIATE_TEST_SUITE_P(NanoVna, Borte, ::testing::Bool());

// A segment longer than the NanoVNA-H's 101 points is measured in sweeps on
// the plan's own grid.
TEST(NanoVnaSveip, SegmentDelesISveipPaaPlanensRutenett)
{
    auto emu = NanoEmu({"--dut", "kort", "--modell", "h"});
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    ASSERT_TRUE(vna->KobleTil(emu.Sti(), melding)) << melding;
    const TSegmenter plan = LagSegmenter(250, 100e3, 1e6);
    ASSERT_EQ(plan.size(), 1u);
    ASSERT_EQ(plan[0].Antall, 251);
    std::vector<std::string> status;
    TSveipVarsling varsling;
    varsling.Status = [&](const std::string& t) { status.push_back(t); };
    TKomplArr s11, s21;
    ASSERT_TRUE(MaalSegmenter(*vna, plan, 1, varsling, s11, s21, melding)) << melding;
    SjekkRaa(plan[0], s11, s21, TStandard::Kort);
    const auto logg = emu.Logg();
    EXPECT_EQ(Antall(logg, "scan 100000 398800 84 191"), 1);
    EXPECT_EQ(Antall(logg, "scan 402400 701200 84 191"), 1);
    EXPECT_EQ(Antall(logg, "scan 704800 1000000 83 191"), 1);
    EXPECT_EQ(AntallScan(logg), 3);
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status.back(), "Måling ferdig: 251 punkter.");
}

}  // namespace
