// The NanoVNA text shell's replies as the link reads them, and the cutting
// of a plan into sweeps: no serial port needed.
#include "analysator.h"
#include "maalsveip.h"
#include "nanovna.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// LagSegmenter builds the plan and SegmentFrekvenser expands it to the list of frequencies, so the
// uncut plan gives the reference that each cut is compared with.
TEST(DelISveip, JevneSveipPaaSegmentetsRutenett)
{
    const TSegmenter plan = LagSegmenter(2000, 10e3, 1e6);
    const TDoubleArr alle = SegmentFrekvenser(plan);
    for (int maks : {101, 201, 401, 65535}) {
        const TSegmenter sveip = DelISveip(plan, maks);
        // The doubles are compared exactly, with no tolerance, so a cut that drops a point or lets
        // a start drift off the grid by a rounding error fails here.
        EXPECT_EQ(SegmentFrekvenser(sveip), alle) << maks;
        for (const TSegment& s : sveip) {
            EXPECT_LE(s.Antall, maks);
            // Two is the floor because a sweep needs both a start and a stop. Cutting greedily to
            // the maximum could leave one point over, so the points are spread over the sweeps
            // instead.
            EXPECT_GE(s.Antall, 2);
        }
    }
    // 2001 points in 20 sweeps of 101 or 100; 102 points in two of 51, not
    // 101 and a single point the firmware cannot scan.
    const TSegmenter siste = DelISveip({plan.back()}, 101);
    // The counts below rest on this number. 2001 points at no more than 101 each need 20 sweeps,
    // and 2001 = 20·100 + 1, so the one point left over makes the first sweep 101 long and the
    // last stays at 100.
    ASSERT_EQ(plan.back().Antall, 2001);
    ASSERT_EQ(siste.size(), 20u);
    EXPECT_EQ(siste.front().Antall, 101);
    EXPECT_EQ(siste.back().Antall, 100);
    EXPECT_EQ(DelISveip({{100000, 9000, 102}}, 101).back().Antall, 51);
    // A plan that fits stays as it is.
    EXPECT_EQ(DelISveip(plan, 65535).size(), plan.size());
    // A segment of exactly the most points of the analyser (NanoVNA-H, the
    // H4 of 2020 and of today) is one sweep; one point more makes two.
    for (const int maks : {101, 201, 401}) {
        const TSegmenter ett = DelISveip({{100000, 9000, maks}}, maks);
        ASSERT_EQ(ett.size(), 1u) << maks;
        EXPECT_EQ(ett[0].StartHz, 100000) << maks;
        EXPECT_EQ(ett[0].StegHz, 9000) << maks;
        EXPECT_EQ(ett[0].Antall, maks) << maks;
        const TSegmenter to = DelISveip({{100000, 9000, maks + 1}}, maks);
        ASSERT_EQ(to.size(), 2u) << maks;
        // Just the sum is checked here, so that no point is lost or measured twice at the cut. How
        // evenly the points are shared is covered by the 102-point case above.
        EXPECT_EQ(to[0].Antall + to[1].Antall, maks + 1) << maks;
    }
}

TEST(NanoFrekvens, FastvarensHeltallsrutenett)
{
    // The firmware's grid: start + d·i + ((n−1)/2 + e·i)/(n−1).
    EXPECT_EQ(NanoFrekvens(1000000, 2000000, 4, 1), 1333333u);
    EXPECT_EQ(NanoFrekvens(1000000, 2000000, 4, 2), 1666667u);
    EXPECT_EQ(NanoFrekvens(1000000, 2000000, 4, 3), 2000000u);
    // A stop on the plan's step gives the plan's own frequencies.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(NanoFrekvens(100000, 991000, 100, i), 100000u + 9000u * i);
}

TEST(TolkInfo, ModellerOgAvvisning)
{
    // The same object is filled by all the calls below, so a successful call has to overwrite what
    // the previous one left, such as the 401 points and the full mask.
    TNanoIdentitet id;
    std::string feil;
    ASSERT_TRUE(TolkInfo({"Board: NanoVNA-H 4", "Version: 1.2.52 [p:401, IF:12k, ADC:384k, Lcd:480x320]",
                          "Platform: STM32F303xC Analog & DSP"},
                         id, feil));
    EXPECT_EQ(id.Modell, "NanoVNA-H4");
    // The version ends before the bracket, while the point count is taken from «p:» inside it.
    EXPECT_EQ(id.Versjon, "1.2.52");
    EXPECT_EQ(id.Punkter, 401);
    EXPECT_TRUE(id.FullMaske);
    // A 2020 H4 build with 201 points still is an H4 by its platform.
    ASSERT_TRUE(TolkInfo({"Board: NanoVNA-H 4", "Version: 1.0.45 [p:201, IF:12k]",
                          "Platform: STM32F303xC Analog & DSP"},
                         id, feil));
    EXPECT_EQ(id.Modell, "NanoVNA-H4");
    EXPECT_EQ(id.Punkter, 201);
    // The original firmware: no board line, no point count.
    ASSERT_TRUE(TolkInfo({"NanoVNA", "2016-2020 Copyright @edy555", "Version: 0.4.5-23-g587ad32ab"}, id,
                         feil));
    EXPECT_EQ(id.Modell, "NanoVNA-H");
    EXPECT_EQ(id.Versjon, "0.4.5-23-g587ad32ab");
    EXPECT_EQ(id.Punkter, 101);
    // FullMaske was true after the first reply, so this also shows that the field is cleared and
    // not merely left alone.
    EXPECT_FALSE(id.FullMaske);

    EXPECT_FALSE(TolkInfo({"tinySA ULTRA", "Version: tinySA4_v1.4"}, id, feil));
    EXPECT_EQ(feil, "svarer, men er en tinySA, ikke en NanoVNA.");
    EXPECT_FALSE(TolkInfo({"Marlin 2.1", "echo: ok"}, id, feil));
    // A shell that is not recognised is named by quoting the first line of its reply.
    EXPECT_EQ(feil, "svarer med et tekstskall, men er ikke en NanoVNA («Marlin 2.1»).");
}

// One row of the table of rejected replies: the lines received and the exact message they must
// give.
struct TLinjeFeil {
    std::vector<std::string> Linjer;
    std::string Feil;
};

TEST(TolkSkann, GodtarBareHeleRiktigeSvar)
{
    // The segment sets what the reply must hold: two lines, at 1000000 and 1001000 Hz, each with
    // the frequency and then the real and imaginary parts of S11 and S21.
    const TSegment seg{1000000, 1000, 2};
    TKomplArr s11, s21;
    std::string feil;
    // The second line has decimal commas and a bare integer, and both lines end in a space; none
    // of this may cause a rejection or an extra field.
    ASSERT_TRUE(TolkSkann({"1000000 0.094755984 0.900234816 0.743795840 -0.389254304 ",
                           "1001000 0,5 -0,25 1,0 0 "},
                          seg, s11, s21, feil))
        << feil;
    ASSERT_EQ(s11.size(), 2u);
    EXPECT_DOUBLE_EQ(s11[0].real(), 0.094755984);
    EXPECT_DOUBLE_EQ(s21[0].imag(), -0.389254304);
    EXPECT_DOUBLE_EQ(s11[1].imag(), -0.25);
    EXPECT_DOUBLE_EQ(s21[1].real(), 1.0);

    const std::string god = "1000000 0.1 0.2 0.3 0.4 ";
    // The rows also fix the order of the checks: line count, then fields per line, then frequency,
    // then values. Three copies of a good line therefore fail on the count and not on the repeated
    // frequency, and a leading «ch>» shows up as a sixth field. «nan» and «1e-3» are refused
    // although strtod would read them.
    const std::vector<TLinjeFeil> tilfeller = {
        {{god}, "fikk 1 av 2 linjer"},
        {{god, god, god}, "fikk 3 av 2 linjer"},
        {{god, "1001000 0.1 0.2 0.3 "}, "linje 2 har 4 felt, ikke 5"},
        {{god, "1001000 0.1 0.2 0.3 0.4 0.5 "}, "linje 2 har 6 felt, ikke 5"},
        {{god, "1002000 0.1 0.2 0.3 0.4 "}, "linje 2: frekvensen «1002000» er ikke 1001000 Hz"},
        {{god, "ch> 1001000 0.1 0.2 0.3 0.4 "}, "linje 2 har 6 felt, ikke 5"},
        {{god, "1001000 2147483647.147483647 0.2 0.3 0.4 "},
         "linje 2: ugyldig tall «2147483647.147483647»"},
        {{god, "1001000 0.1 \x19 0.3 0.4 "}, "linje 2: ugyldig tall «\x19»"},
        {{god, "1001000 0.1 0.2 0.3 0.4x "}, "linje 2: ugyldig tall «0.4x»"},
        {{god, "1001000 0.1 nan 0.3 0.4 "}, "linje 2: ugyldig tall «nan»"},
        {{god, "1001000 0.1 1e-3 0.3 0.4 "}, "linje 2: ugyldig tall «1e-3»"},
    };
    for (const auto& t : tilfeller) {
        // One value is put in beforehand, so that a parser which clears or fills its output before
        // it has accepted the whole reply is caught by the size check.
        TKomplArr a{{9.0, 9.0}}, b;
        EXPECT_FALSE(TolkSkann(t.Linjer, seg, a, b, feil));
        EXPECT_EQ(feil, t.Feil);
        EXPECT_EQ(a.size(), 1u);  // untouched
    }
}

// The binary reply of `scan a b n 0xBF` as the firmware writes it: mask and
// point count, then per point frequency, S11 and S21, little endian.
std::string Binaersvar(int maske, int n, const std::vector<std::uint32_t>& frekvenser,
                       const std::vector<std::array<float, 4>>& verdier)
{
    std::string ut;
    // Appends the lowest byte first by shifting, so the result does not depend on the byte order
    // of the machine: 0xBF in two bytes becomes BF 00.
    const auto le = [&](std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) ut += char((v >> (8 * k)) & 0xFF);
    };
    le(std::uint32_t(maske), 2);
    le(std::uint32_t(n), 2);
    // The loop follows the number of frequencies and not n, so a test can write a header that
    // disagrees with the points after it. `verdier` must have at least as many entries as
    // `frekvenser`.
    for (std::size_t i = 0; i < frekvenser.size(); ++i) {
        le(frekvenser[i], 4);
        // The bit pattern is sent unchanged, which lets NaN and infinity through to the parser.
        for (float x : verdier[i]) le(std::bit_cast<std::uint32_t>(x), 4);
    }
    return ut;
}

TEST(TolkSkannBinaer, GodtarBareHeleRiktigeSvar)
{
    const TSegment seg{1000000, 1000, 4};
    const std::vector<std::uint32_t> f = {1000000, 1001000, 1002000, 1003000};
    // The last value lies just inside the accepted range: −9.99 passes, while 10.0 is refused in
    // the table below.
    const std::array<float, 4> v{0.094755984f, -0.5f, 0.743795840f, -9.99f};
    const std::vector<std::array<float, 4>> verdier(4, v);
    const int maske = NanoMaskeRaa | NanoMaskeBinaer;
    TKomplArr s11, s21;
    std::string feil;
    const std::string god = Binaersvar(maske, 4, f, verdier);
    // Four bytes of header and 20 per point, a frequency and four floats of four bytes each: 4 +
    // 4·20 = 84, the length quoted in the messages below.
    ASSERT_EQ(god.size(), NanoBinaerLengde(4));
    ASSERT_EQ(NanoBinaerLengde(401), 4u + 401u * 20u);
    ASSERT_TRUE(TolkSkannBinaer(god, seg, maske, s11, s21, feil)) << feil;
    ASSERT_EQ(s11.size(), 4u);
    // The last point starts at byte 64, so an error in the header size or the stride per point
    // would show here. Float to double is exact, hence the plain equality.
    EXPECT_EQ(s11[3], TKompleks(double(v[0]), double(v[1])));
    EXPECT_EQ(s21[3], TKompleks(double(v[2]), double(v[3])));

    // A value at the point `i` replaced.
    const auto med = [&](std::size_t i, std::size_t k, float x) {
        auto w = verdier;
        w[i][k] = x;
        return Binaersvar(maske, 4, f, w);
    };
    // Replaces one frequency. The index counts from 0 but the messages from 1, so index 1 is
    // reported as «punkt 2».
    const auto frekvens = [&](std::size_t i, std::uint32_t hz) {
        auto g = f;
        g[i] = hz;
        return Binaersvar(maske, 4, g, verdier);
    };
    // The length is checked before the header. The row claiming 5 points still holds four, thus 84
    // bytes, and so gets as far as the header check. A frequency 1 Hz off is refused.
    const std::vector<std::pair<std::string, std::string>> tilfeller = {
        {god.substr(0, god.size() - 20), "fikk 64 av 84 byte"},
        {god + "c", "fikk 85 av 84 byte"},
        {god.substr(0, god.size() - 1), "fikk 83 av 84 byte"},
        {"", "fikk 0 av 84 byte"},
        // The header must repeat the mask asked for and the point count.
        {Binaersvar(NanoMaskeData | NanoMaskeBinaer, 4, f, verdier),
         "hodet sier maske 135 og 4 punkter, ikke 191 og 4"},
        {Binaersvar(maske, 5, f, verdier), "hodet sier maske 191 og 5 punkter, ikke 191 og 4"},
        {frekvens(1, 1001001), "punkt 2: frekvensen 1001001 er ikke 1001000 Hz"},
        {frekvens(3, 0), "punkt 4: frekvensen 0 er ikke 1003000 Hz"},
        {med(2, 1, std::numeric_limits<float>::quiet_NaN()), "punkt 3: ugyldig tall nan"},
        {med(0, 3, std::numeric_limits<float>::infinity()), "punkt 1: ugyldig tall inf"},
        {med(1, 0, 10.0f), "punkt 2: ugyldig tall 10.000000"},
        {med(1, 2, -3.0e38f), "punkt 2: ugyldig tall -300000000549775575777803994281145270272.000000"},
    };
    for (const auto& [data, ventet] : tilfeller) {
        TKomplArr a{{9.0, 9.0}}, b;
        EXPECT_FALSE(TolkSkannBinaer(data, seg, maske, a, b, feil)) << ventet;
        EXPECT_EQ(feil, ventet);
        EXPECT_EQ(a.size(), 1u);  // untouched
        EXPECT_TRUE(b.empty());
    }
}

TEST(TolkGammelSkann, ForsteNPunkterPaaRutenettet)
{
    // Two points scanned of a sweep of three: the third is at 0 Hz.
    const TSegment seg{1000000, 1000, 2};
    const std::vector<std::string> f = {"1000000", "1001000", "0"};
    // `d0` becomes S11 and `d1` S21, one «real imaginary» pair per line. The third line lies
    // beyond the segment's two points, so its 0 Hz is not held against the grid.
    const std::vector<std::string> d0 = {"0.5 -0.25", "0,125 0.0", "0.0 0.0"};
    const std::vector<std::string> d1 = {"0.75 0.5", "-1.0 2.0", "0.0 0.0"};
    TKomplArr s11, s21;
    std::string feil;
    ASSERT_TRUE(TolkGammelSkann(f, d0, d1, seg, s11, s21, feil)) << feil;
    EXPECT_EQ(s11, (TKomplArr{{0.5, -0.25}, {0.125, 0.0}}));
    EXPECT_EQ(s21, (TKomplArr{{0.75, 0.5}, {-1.0, 2.0}}));

    struct TTilfelle {
        std::vector<std::string> F, D0, D1;
        std::string Feil;
    };
    // More lines than points are accepted, but the three lists must be equally long and cover the
    // segment. A bad value quotes both lists' lines, even if one of them is fine; «12 0» is
    // readable and fails on its size.
    const std::vector<TTilfelle> tilfeller = {
        {{"1000000"}, {"0 0"}, {"0 0"}, "fikk 1 frekvenser og 1 og 1 verdier for 2 punkter"},
        {f, {"0 0", "0 0"}, d1, "fikk 3 frekvenser og 2 og 3 verdier for 2 punkter"},
        {{"1000000", "1001001", "0"}, d0, d1, "linje 2: frekvensen «1001001» er ikke 1001000 Hz"},
        {{"1000000", "1001000 5", "0"}, d0, d1, "linje 2: frekvensen «1001000 5» er ikke 1001000 Hz"},
        {f, {"0.5 -0.25", "nan 0", "0 0"}, d1, "linje 2: ugyldige verdier «nan 0» / «-1.0 2.0»"},
        {f, d0, {"12 0", "0 0", "0 0"}, "linje 1: ugyldige verdier «0.5 -0.25» / «12 0»"},
        {f, d0, {"0.75", "0 0", "0 0"}, "linje 1: ugyldige verdier «0.5 -0.25» / «0.75»"},
    };
    for (const auto& t : tilfeller) {
        TKomplArr a{{9.0, 9.0}}, b;
        EXPECT_FALSE(TolkGammelSkann(t.F, t.D0, t.D1, seg, a, b, feil));
        EXPECT_EQ(feil, t.Feil);
        EXPECT_EQ(a.size(), 1u);
    }
}

TEST(SkannFristMs, FolgerPunkteneOgBaandbredden)
{
    // 1 s plus three times 3.4 ms per point at 1 kHz, plus 2.5 ms of text.
    EXPECT_EQ(SkannFristMs(101, 3), 1000 + 1283);
    EXPECT_GT(SkannFristMs(401, 39), 3 * 401 * 20);
    // 829 ms over 101 points is about 8.2 ms each, against 12.7 at setting 3, so the deadline
    // follows the bandwidth setting as well as the point count.
    EXPECT_EQ(SkannFristMs(101, 0), 1000 + 829);
}

TEST(AnnenAnalysatorTekst, BareNaarBeggeSiderNavngis)
{
    EXPECT_EQ(AnnenAnalysatorTekst("NanoVNA-H4", "LiteVNA"),
              "Kalibreringen er laget med NanoVNA-H4, men tilkoblet analysator er LiteVNA. "
              "Kalibrer på nytt.");
    EXPECT_EQ(AnnenAnalysatorTekst("NanoVNA-H", "NanoVNA-H"), "");
    // An empty name on either side means there is nothing to compare, and the empty text stands
    // for no warning.
    EXPECT_EQ(AnnenAnalysatorTekst("", "LiteVNA"), "");
    EXPECT_EQ(AnnenAnalysatorTekst("LiteVNA", ""), "");
}

TEST(AnalysatorKilde, ArtDatoOgTid)
{
    std::tm tid{};
    // std::tm counts years from 1900 and months from 0, so 11 is December and must be printed as
    // 12.
    tid.tm_year = 2026 - 1900;
    tid.tm_mon = 11;
    tid.tm_mday = 15;
    tid.tm_hour = 19;
    // A one-digit minute shows the zero padding: 7 must become «07».
    tid.tm_min = 7;
    EXPECT_EQ(AnalysatorKilde("NanoVNA-H4", tid), "NanoVNA-H4 15.12.2026 19:07");
}

}  // namespace
