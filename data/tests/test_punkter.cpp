#include "punkter.h"
#include "testnavn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- LesTall

struct TLesTallTilfelle {
    std::string Tekst;
    bool Ok;
    double Verdi;  // when Ok
};

void PrintTo(const TLesTallTilfelle& t, std::ostream* ut)
{
    *ut << "'" << AsciiTekst(t.Tekst) << "' ";
    if (t.Ok) {
        *ut << "gir " << TallTekst(t.Verdi);
    } else {
        *ut << "avvises";
    }
}

class LesTallTest : public ::testing::TestWithParam<TLesTallTilfelle> {};

TEST_P(LesTallTest, LeserEllerAvviser)
{
    const auto& t = GetParam();
    double verdi = 12345.0;
    const bool ok = LesTall(t.Tekst, verdi);
    EXPECT_EQ(ok, t.Ok) << "tekst: [" << t.Tekst << "]";
    if (t.Ok) {
        EXPECT_DOUBLE_EQ(verdi, t.Verdi) << "tekst: [" << t.Tekst << "]";
    } else {
        EXPECT_EQ(verdi, 12345.0) << "verdien skal stå urørt ved feil: [" << t.Tekst << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, LesTallTest,
    ::testing::Values(
        TLesTallTilfelle{"1,5", true, 1.5},
        TLesTallTilfelle{"1.5", true, 1.5},
        TLesTallTilfelle{"  \xE2\x88\x92" "2 000,25  ", true, -2000.25},
        TLesTallTilfelle{"\xE2\x88\x92" "1e\xE2\x88\x92" "3", true, -1e-3},
        TLesTallTilfelle{"3e-9", true, 3e-9},
        TLesTallTilfelle{"3E+2", true, 300.0},
        TLesTallTilfelle{"+7", true, 7.0},
        TLesTallTilfelle{".5", true, 0.5},
        TLesTallTilfelle{"5.", true, 5.0},
        TLesTallTilfelle{"1 e 3", true, 1000.0},
        TLesTallTilfelle{"\t\r\n 42 \x01", true, 42.0},
        TLesTallTilfelle{"1e-400", true, 0.0},  // below the smallest double: zero
        TLesTallTilfelle{"1.7976931348623157e308", true, 1.7976931348623157e308},
        TLesTallTilfelle{"", false, 0},
        TLesTallTilfelle{"    ", false, 0},
        TLesTallTilfelle{"-", false, 0},
        TLesTallTilfelle{"\xE2\x88\x92", false, 0},
        TLesTallTilfelle{"e", false, 0},
        TLesTallTilfelle{"1,234.5", false, 0},
        TLesTallTilfelle{"1.234,5", false, 0},
        TLesTallTilfelle{"12 kHz", false, 0},
        TLesTallTilfelle{"nan", false, 0},
        TLesTallTilfelle{"NaN", false, 0},
        TLesTallTilfelle{"inf", false, 0},
        TLesTallTilfelle{"-inf", false, 0},
        TLesTallTilfelle{"infinity", false, 0},
        TLesTallTilfelle{"Infinity", false, 0},
        TLesTallTilfelle{"0x1p3", false, 0},
        TLesTallTilfelle{"0x10", false, 0},
        TLesTallTilfelle{"1e400", false, 0},
        TLesTallTilfelle{"-1e400", false, 0},
        TLesTallTilfelle{"2e308", false, 0},
        TLesTallTilfelle{"1e", false, 0},
        TLesTallTilfelle{"1e+", false, 0},
        TLesTallTilfelle{"--5", false, 0},
        TLesTallTilfelle{"+-5", false, 0},
        TLesTallTilfelle{"5\t0", false, 0},           // only spaces are removed inside
        TLesTallTilfelle{"1\xC2\xA0" "5", false, 0},  // no-break space stays
        TLesTallTilfelle{"1'000", false, 0}),
    [](const auto& info) { return TekstNavn(info.param.Tekst); });

// ---------------------------------------------------------------- FormaterTall

struct TFormatTilfelle {
    double Verdi;
    int Desimaler;
    std::string Tekst;
};

void PrintTo(const TFormatTilfelle& t, std::ostream* ut)
{
    *ut << TallTekst(t.Verdi) << " med " << t.Desimaler << " desimaler gir '"
        << AsciiTekst(t.Tekst) << "'";
}

class FormaterTallTest : public ::testing::TestWithParam<TFormatTilfelle> {};

TEST_P(FormaterTallTest, Tekst)
{
    const auto& t = GetParam();
    EXPECT_EQ(FormaterTall(t.Verdi, t.Desimaler), t.Tekst);
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, FormaterTallTest,
    ::testing::Values(TFormatTilfelle{1.5, 3, "1,500"}, TFormatTilfelle{50.0, 0, "50"},
                      TFormatTilfelle{-0.25, 2, "-0,25"}, TFormatTilfelle{NaN, 0, "\xE2\x80\x93"},
                      TFormatTilfelle{NaN, 4, "\xE2\x80\x93"},
                      TFormatTilfelle{Inf, 2, "\xE2\x80\x93"},
                      TFormatTilfelle{-Inf, 0, "\xE2\x80\x93"},
                      TFormatTilfelle{1234567.891, 2, "1234567,89"},
                      TFormatTilfelle{0.999, 2, "1,00"}, TFormatTilfelle{75.4, 0, "75"},
                      TFormatTilfelle{-0.001, 2, "-0,00"}, TFormatTilfelle{-0.0, 1, "0,0"},
                      TFormatTilfelle{1e-7, 3, "0,000"}),
    [](const auto& info) {
        return TekstNavn(TallTekst(info.param.Verdi)) + "_med_" +
               std::to_string(info.param.Desimaler) + "_desimaler";
    });

// ---------------------------------------------------------------- FormaterFrekvens

struct TFrekvensTilfelle {
    double Frekvens;
    std::string Tekst;
};

void PrintTo(const TFrekvensTilfelle& t, std::ostream* ut)
{
    *ut << TallTekst(t.Frekvens) << " Hz gir '" << AsciiTekst(t.Tekst) << "'";
}

class FormaterFrekvensTest : public ::testing::TestWithParam<TFrekvensTilfelle> {};

TEST_P(FormaterFrekvensTest, Tekst)
{
    EXPECT_EQ(FormaterFrekvens(GetParam().Frekvens), GetParam().Tekst);
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, FormaterFrekvensTest,
    ::testing::Values(TFrekvensTilfelle{2.4e9, "2,400 GHz"}, TFrekvensTilfelle{1e9, "1,000 GHz"},
                      TFrekvensTilfelle{1e6, "1,000 MHz"}, TFrekvensTilfelle{25000.0, "25,0 kHz"},
                      TFrekvensTilfelle{1000.0, "1,0 kHz"}, TFrekvensTilfelle{150.0, "150 Hz"},
                      TFrekvensTilfelle{999.6, "1000 Hz"},
                      TFrekvensTilfelle{999999.9, "1000,0 kHz"},
                      TFrekvensTilfelle{999999999.9, "1000,000 MHz"},
                      TFrekvensTilfelle{0.0, "0 Hz"}, TFrekvensTilfelle{-5.0, "-5 Hz"},
                      TFrekvensTilfelle{NaN, "\xE2\x80\x93 Hz"}),
    [](const auto& info) { return TekstNavn(TallTekst(info.param.Frekvens)) + "_Hz"; });

// ---------------------------------------------------------------- SorterPunkter, SlaaSammen

// A point whose S11 real part tags where it came from.
TPunkt P(double f, double merke = 0.0)
{
    TPunkt p;
    p.Frekvens = f;
    p.S11 = {merke, 0.0};
    p.HarS11 = true;
    return p;
}

std::vector<double> Frekvenser(const TPunkter& punkter)
{
    std::vector<double> f;
    for (const auto& p : punkter) f.push_back(p.Frekvens);
    return f;
}

std::vector<double> Merker(const TPunkter& punkter)
{
    std::vector<double> m;
    for (const auto& p : punkter) m.push_back(p.S11.real());
    return m;
}

TEST(SorterPunkter, StigendeOgStabilForLikeFrekvenser)
{
    TPunkter punkter;
    // Many equal frequencies in a scrambled order; the tag is the position.
    for (int i = 0; i < 200; ++i) punkter.push_back(P((i * 37) % 11, i));
    SorterPunkter(punkter);
    for (size_t i = 1; i < punkter.size(); ++i) {
        ASSERT_LE(punkter[i - 1].Frekvens, punkter[i].Frekvens);
        if (punkter[i - 1].Frekvens == punkter[i].Frekvens) {
            ASSERT_LT(punkter[i - 1].S11.real(), punkter[i].S11.real()) << "ved " << i;
        }
    }
}

TEST(SorterPunkter, NaNFrekvensFlytterIngentingForbi)
{
    // The insertion sort compares with "strictly greater": nothing passes a NaN.
    TPunkter punkter{P(3), P(NaN), P(2), P(1)};
    SorterPunkter(punkter);
    ASSERT_EQ(punkter.size(), 4u);
    EXPECT_EQ(punkter[0].Frekvens, 3.0);
    EXPECT_TRUE(std::isnan(punkter[1].Frekvens));
    EXPECT_EQ(punkter[2].Frekvens, 1.0);
    EXPECT_EQ(punkter[3].Frekvens, 2.0);
}

struct TSammenTilfelle {
    std::string Navn;
    TPunkter Forste;
    TPunkter Andre;
    std::vector<double> Frekvenser;
    std::vector<double> Merker;
};

void PrintTo(const TSammenTilfelle& t, std::ostream* ut) { *ut << t.Navn; }

class SlaaSammenTest : public ::testing::TestWithParam<TSammenTilfelle> {};

TEST_P(SlaaSammenTest, Resultat)
{
    const auto& t = GetParam();
    TPunkter punkter = t.Forste;
    SlaaSammen(punkter, t.Andre);
    EXPECT_EQ(Frekvenser(punkter), t.Frekvenser);
    EXPECT_EQ(Merker(punkter), t.Merker);
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, SlaaSammenTest,
    ::testing::Values(
        TSammenTilfelle{"ToTomme", {}, {}, {}, {}},
        TSammenTilfelle{"InnenforToleransen", {P(1e6, 1)}, {P(1e6 + 0.3, 2)}, {1e6}, {1}},
        TSammenTilfelle{"SynkendeBlirStigende", {P(3, 1), P(2, 2), P(1, 3)}, {}, {1, 2, 3},
                        {3, 2, 1}},
        TSammenTilfelle{"SammeFrekvensForsteListeVinner", {P(100, 1)}, {P(100, 2)}, {100}, {1}},
        TSammenTilfelle{"LikeFrekvenserIEnListeForsteVinner", {P(5, 1), P(5, 2), P(4, 3)}, {},
                        {4, 5}, {3, 1}},
        TSammenTilfelle{"LavesteFrekvensOverlever", {P(1000.3, 1)}, {P(1000, 2)}, {1000}, {2}},
        TSammenTilfelle{"KjedeMotSistBeholdte",
                        {P(1000, 1), P(1000.4, 2), P(1000.8, 3)},
                        {},
                        {1000, 1000.8},
                        {1, 3}},
        TSammenTilfelle{"ToleransenVokserMedFrekvensen",
                        {P(1e9, 1), P(1e9 + 1.4, 2), P(1e9 + 3.0, 3)},
                        {},
                        {1e9, 1e9 + 3.0},
                        {1, 3}},
        TSammenTilfelle{"AkkuratToleransenFaller", {P(0, 1), P(0.5, 2), P(1.2, 3)}, {}, {0, 1.2},
                        {1, 3}},
        TSammenTilfelle{"ToListerFlettes",
                        {P(1000, 1), P(3000, 1), P(5000, 1)},
                        {P(2000, 2), P(4000, 2)},
                        {1000, 2000, 3000, 4000, 5000},
                        {1, 2, 1, 2, 1}}),
    [](const auto& info) { return info.param.Navn; });

}  // namespace
