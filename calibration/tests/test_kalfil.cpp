#include "kalibrering.h"
#include "midlertidig_mappe.h"
#include "navngitt_ror.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class KalFil : public ::testing::Test {
protected:
    fs::path Skriv(const std::string& navn, const std::string& innhold) const
    {
        return midlertidig.Skriv(navn, innhold);
    }

    static std::string Les(const fs::path& p)
    {
        std::ifstream inn(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>()};
    }

    std::size_t AntallFiler() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(mappe), fs::directory_iterator()));
    }

    TMidlertidigMappe midlertidig;
    const fs::path mappe = midlertidig.Sti;
};

// A calibration whose every field differs from a default one.
TKalibrering Eksempel()
{
    TKalibrering kal;
    kal.Nullstill({100000.0, 1234567.6});
    kal.Thru = {{1.23456789012e-3, -0.5}, {0.0, -0.0}};
    kal.Iso = {{1e-100, -9.87654321049e+120}, {2.5e-7, 3.0}};
    kal.Aapen = {{0.99999999996, -1.0000000005}, {0.1, 0.2}};
    kal.Kort = {{-1.0, 0.0}, {-0.3, 0.4}};
    kal.Last = {{7.5e-3, -1e-5}, {1e-300, 123456789.0}};
    kal.HarThru = true;
    kal.HarAapen = kal.HarKort = kal.HarLast = true;
    return kal;
}

void ForventLik(const TKalibrering& a, const TKalibrering& b)
{
    EXPECT_EQ(a.Frekvenser, b.Frekvenser);
    EXPECT_EQ(a.Thru, b.Thru);
    EXPECT_EQ(a.Iso, b.Iso);
    EXPECT_EQ(a.Aapen, b.Aapen);
    EXPECT_EQ(a.Kort, b.Kort);
    EXPECT_EQ(a.Last, b.Last);
    EXPECT_EQ(a.HarThru, b.HarThru);
    EXPECT_EQ(a.HarIso, b.HarIso);
    EXPECT_EQ(a.HarAapen, b.HarAapen);
    EXPECT_EQ(a.HarKort, b.HarKort);
    EXPECT_EQ(a.HarLast, b.HarLast);
    EXPECT_EQ(a.S21Fikstur, b.S21Fikstur);
}

const char* const Hode1 = "# Kjernfin kalibrering (r\xC3\xA5" "data fra LiteVNA)\r\n";
const char* const Hode3 = "# f_Hz;thru re;im;iso re;im;\xC3\xA5pen re;im;kort re;im;last re;im\r\n";
const char* const Linje1 =
    "100000;1.234567890E-03;-5.000000000E-01;1.000000000E-100;-9.876543210E+120;"
    "1.000000000E+00;-1.000000001E+00;-1.000000000E+00;0.000000000E+00;7.500000000E-03;"
    "-1.000000000E-05\r\n";
const char* const Linje2 =
    "1234568;0.000000000E+00;0.000000000E+00;2.500000000E-07;3.000000000E+00;"
    "1.000000000E-01;2.000000000E-01;-3.000000000E-01;4.000000000E-01;1.000000000E-300;"
    "1.234567890E+08\r\n";

TEST_F(KalFil, SkriverNoyaktigFormatet)
{
    std::string melding = "gammel";
    const fs::path p = mappe / "a.kal";
    ASSERT_TRUE(Eksempel().LagreFil(p, melding)) << melding;
    EXPECT_EQ(melding, "");
    EXPECT_EQ(Les(p), std::string(Hode1) + "Har=10111\r\n" + Hode3 + Linje1 + Linje2);
    EXPECT_EQ(AntallFiler(), 1u);  // no temporary file left behind
}

// The fixture of THRU and isolation is kept in a comment line after the
// first and read back; without THRU and isolation, or in a file without the
// line, it is not known.
TEST_F(KalFil, FiksturenTilThruOgIsolasjonLesesTilbake)
{
    const struct {
        TKalFikstur Fikstur;
        bool Thru;
        std::string Linje;
        TKalFikstur Lest;
    } tilfeller[] = {
        {kfSerie, true, "# THRU og isolasjon: seriefiksturen (S21 serie)\r\n", kfSerie},
        {kfShunt, true, "# THRU og isolasjon: shuntfiksturen (S21 shunt)\r\n", kfShunt},
        {kfUkjent, true, "", kfUkjent},
        {kfShunt, false, "", kfUkjent},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Linje);
        TKalibrering kal = Eksempel();
        kal.S21Fikstur = t.Fikstur;
        kal.HarThru = t.Thru;
        EXPECT_EQ(kal.Tekst(), std::string(Hode1) + t.Linje + (t.Thru ? "Har=10111\r\n" : "Har=00111\r\n") +
                                   Hode3 + Linje1 + Linje2);
        TKalibrering lest;
        std::string melding;
        ASSERT_TRUE(lest.LesTekst(kal.Tekst(), melding)) << melding;
        EXPECT_EQ(lest.S21Fikstur, t.Lest);
    }
}

// THRU and isolation of the other fixture are removed and named; the S11
// standards stay, and a fixture not known removes nothing.
TEST(Kalibrering, AnnenFiksturForkastes)
{
    const struct {
        TKalFikstur Fikstur;
        bool Thru, Iso, Shunt;
        std::string Fjernet;
    } tilfeller[] = {
        {kfSerie, false, true, true, "isolasjon fra seriefiksturen"},
        {kfSerie, true, false, true, "THRU fra seriefiksturen"},
        {kfShunt, true, true, false, "THRU og isolasjon fra shuntfiksturen"},
        {kfShunt, true, true, true, ""},
        {kfSerie, true, true, false, ""},
        {kfUkjent, true, true, true, ""},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Fjernet);
        TKalibrering kal = Eksempel();
        kal.HarThru = t.Thru;
        kal.HarIso = t.Iso;
        kal.S21Fikstur = t.Fikstur;
        EXPECT_EQ(kal.ForkastAnnenFikstur(t.Shunt), t.Fjernet);
        const bool fjernet = !t.Fjernet.empty();
        EXPECT_EQ(kal.HarThru, t.Thru && !fjernet);
        EXPECT_EQ(kal.HarIso, t.Iso && !fjernet);
        EXPECT_TRUE(kal.S11Kalibrert());
        EXPECT_EQ(kal.Thru[0], fjernet ? TKompleks(0, 0) : Eksempel().Thru[0]);
    }
    // A standard measured in the other fixture replaces those of the first.
    TKalibrering kal = Eksempel();
    kal.S21Fikstur = kfSerie;
    kal.SettStandard(ksIsolasjon, true, {}, {{0.5, 0.0}, {0.25, 0.0}});
    EXPECT_FALSE(kal.HarThru);
    EXPECT_TRUE(kal.HarIso);
    EXPECT_EQ(kal.S21Fikstur, kfShunt);
    EXPECT_EQ(StandardMaaltTekst(ksIsolasjon, kal),
              "Kalibrering: isolasjon målt. Kalibrert: isolasjon, åpen, kort, last (2 punkter).");
}

// The first line names the analyser; every reader skips it as a comment, and
// this one reads the analyser back from it. A file without it names none.
TEST_F(KalFil, ForsteLinjeNavngirAnalysatoren)
{
    TKalibrering kal = Eksempel();
    kal.Analysator = "NanoVNA-H4";
    const std::string tekst = kal.Tekst();
    EXPECT_EQ(tekst, "# Kjernfin kalibrering (r\xC3\xA5" "data fra NanoVNA-H4)\r\nHar=10111\r\n" +
                         std::string(Hode3) + Linje1 + Linje2);
    TKalibrering lest;
    std::string melding;
    ASSERT_TRUE(lest.LesTekst(tekst, melding)) << melding;
    EXPECT_EQ(lest.Analysator, "NanoVNA-H4");
    ASSERT_TRUE(lest.LesTekst(std::string(Hode1) + "Har=10111\r\n" + Linje1, melding)) << melding;
    EXPECT_EQ(lest.Analysator, "LiteVNA");
    ASSERT_TRUE(lest.LesTekst(std::string("Har=10111\r\n") + Linje1, melding)) << melding;
    EXPECT_EQ(lest.Analysator, "");
}

TEST_F(KalFil, HarLinjenFolgerFlaggene)
{
    const std::pair<std::array<bool, 5>, const char*> tilfeller[] = {
        {{true, false, true, true, true}, "Har=10111\r\n"},
        {{false, false, false, false, false}, "Har=00000\r\n"},
        {{true, true, false, false, false}, "Har=11000\r\n"},
        {{false, false, false, false, true}, "Har=00001\r\n"},
    };
    for (const auto& [f, linje] : tilfeller) {
        TKalibrering kal = Eksempel();
        kal.HarThru = f[0];
        kal.HarIso = f[1];
        kal.HarAapen = f[2];
        kal.HarKort = f[3];
        kal.HarLast = f[4];
        std::string melding;
        const fs::path p = mappe / "h.kal";
        ASSERT_TRUE(kal.LagreFil(p, melding)) << melding;
        const std::string tekst = Les(p);
        EXPECT_EQ(tekst.substr(std::string(Hode1).size(), 11), linje);

        TKalibrering lest;
        ASSERT_TRUE(lest.LesFil(p, melding)) << melding;
        EXPECT_EQ(lest.HarThru, f[0]);
        EXPECT_EQ(lest.HarIso, f[1]);
        EXPECT_EQ(lest.HarAapen, f[2]);
        EXPECT_EQ(lest.HarKort, f[3]);
        EXPECT_EQ(lest.HarLast, f[4]);
    }
}

void ForventTiSiffer(const TKomplArr& a, const TKomplArr& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_LE(std::fabs(a[i].real() - b[i].real()), 5e-10 * std::fabs(a[i].real())) << i;
        EXPECT_LE(std::fabs(a[i].imag() - b[i].imag()), 5e-10 * std::fabs(a[i].imag())) << i;
    }
}

TEST_F(KalFil, RundturGirSammeKalibreringTilTiSiffer)
{
    TDoubleArr f;
    TSegmenter s;
    ASSERT_TRUE(LesScanPlan("100", "200", "100", f, s));
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> mantisse(-1.0, 1.0);
    std::uniform_int_distribution<int> eksponent(-12, 3);
    auto tall = [&] { return mantisse(g) * std::pow(10.0, eksponent(g)); };
    TKalibrering kal;
    kal.Nullstill(f);
    for (TKomplArr* a : {&kal.Thru, &kal.Iso, &kal.Aapen, &kal.Kort, &kal.Last}) {
        for (auto& z : *a) z = {tall(), tall()};
    }
    kal.HarThru = kal.HarIso = true;

    std::string melding;
    const fs::path p = mappe / "rundtur.kal";
    ASSERT_TRUE(kal.LagreFil(p, melding)) << melding;
    TKalibrering lest;
    ASSERT_TRUE(lest.LesFil(p, melding)) << melding;
    EXPECT_EQ(melding, "");
    EXPECT_EQ(lest.Frekvenser, kal.Frekvenser);
    EXPECT_TRUE(lest.PasserTil(f));
    ForventTiSiffer(lest.Thru, kal.Thru);
    ForventTiSiffer(lest.Iso, kal.Iso);
    ForventTiSiffer(lest.Aapen, kal.Aapen);
    ForventTiSiffer(lest.Kort, kal.Kort);
    ForventTiSiffer(lest.Last, kal.Last);
    EXPECT_TRUE(lest.HarThru && lest.HarIso);
    EXPECT_FALSE(lest.HarAapen || lest.HarKort || lest.HarLast);
    EXPECT_EQ(lest.StatusTekst(), "Kalibrert: THRU, isolasjon (331 punkter)");

    // Saving the read calibration again gives the same file.
    const fs::path p2 = mappe / "rundtur2.kal";
    ASSERT_TRUE(lest.LagreFil(p2, melding)) << melding;
    EXPECT_EQ(Les(p2), Les(p));
}

TEST_F(KalFil, LagreErstatterEksisterendeFil)
{
    const fs::path p = Skriv("gammel.kal", std::string(100000, 'x'));
    std::string melding;
    ASSERT_TRUE(Eksempel().LagreFil(p, melding)) << melding;
    EXPECT_EQ(Les(p), std::string(Hode1) + "Har=10111\r\n" + Hode3 + Linje1 + Linje2);
    EXPECT_EQ(AntallFiler(), 1u);
}

TEST_F(KalFil, LagreFeilerMedSystemetsMelding)
{
    std::string melding;
    // Missing folder.
    EXPECT_FALSE(Eksempel().LagreFil(mappe / "finnes_ikke" / "a.kal", melding));
    EXPECT_EQ(melding, "filen eller mappen finnes ikke");

    // The target is a folder: the rename fails, the folder stays and the
    // temporary file is removed.
    const fs::path m = mappe / "mappe.kal";
    fs::create_directory(m);
    Skriv("mappe.kal/inni.txt", "x");
    melding.clear();
    EXPECT_FALSE(Eksempel().LagreFil(m, melding));
    EXPECT_FALSE(melding.empty());
    EXPECT_TRUE(fs::is_directory(m));
    EXPECT_EQ(Les(m / "inni.txt"), "x");
    EXPECT_EQ(AntallFiler(), 1u);  // mappe.kal only, no temporary file
}

struct Feiltilfelle {
    const char* navn;
    std::string innhold;
    std::string melding;
};

void PrintTo(const Feiltilfelle& t, std::ostream* os) { *os << t.navn; }

const std::string Data = "100000;1;0;0;0;1;0;-1;0;0;0\r\n";
const std::string Ikke = "Filen er ikke en kalibreringsfil fra Kjernfin.";

class KalFilFeil : public KalFil, public ::testing::WithParamInterface<Feiltilfelle> {};

// A failed read leaves the calibration exactly as it was.
TEST_P(KalFilFeil, GirMeldingenOgLarKalibreringenVaere)
{
    const Feiltilfelle& t = GetParam();
    const fs::path p = Skriv("feil.kal", t.innhold);
    TKalibrering kal = Eksempel();
    std::string melding;
    EXPECT_FALSE(kal.LesFil(p, melding));
    EXPECT_EQ(melding, t.melding);
    ForventLik(kal, Eksempel());
}

INSTANTIATE_TEST_SUITE_P(
    Filer, KalFilFeil,
    ::testing::Values(
        Feiltilfelle{"TiFelt", std::string(Hode1) + "Har=10111\r\n" + Hode3 +
                                   "100000;1;0;0;0;1;0;-1;0;0\r\n",
                     "Ugyldig linje 4"},
        Feiltilfelle{"TiFeltEtterGodeLinjer",
                     std::string(Hode1) + "Har=10111\r\n" + Hode3 + Data + Data + "\r\n" +
                         "200000;1;0;0;0;1;0;-1;0;0\r\n",
                     "Ugyldig linje 7"},
        Feiltilfelle{"DesimalkommaEtterGodLinje",
                     std::string(Hode1) + "Har=10111\r\n" + Hode3 + Data +
                         "200000;1,5;0;0;0;1;0;-1;0;0;0\r\n",
                     "Ugyldig tall p\xC3\xA5 linje 5"},
        Feiltilfelle{"TomtFelt", "Har=10111\r\n100000;1;0;0;;1;0;-1;0;0;0\r\n",
                     "Ugyldig tall p\xC3\xA5 linje 2"},
        Feiltilfelle{"TomtSisteFelt", "Har=10111\r\n100000;1;0;0;0;1;0;-1;0;0;\r\n",
                     "Ugyldig tall p\xC3\xA5 linje 2"},
        Feiltilfelle{"Tekst", "Har=10111\n\n\n100000;1;0;0;0;1;0;-1;0;null;0\n",
                     "Ugyldig tall p\xC3\xA5 linje 4"},
        Feiltilfelle{"BlankInniTall", "Har=10111\r\n100000;1;0;0;0;1 5;0;-1;0;0;0\r\n",
                     "Ugyldig tall p\xC3\xA5 linje 2"},
        Feiltilfelle{"Uendelig", "Har=10111\r\n100000;inf;0;0;0;1;0;-1;0;0;0\r\n",
                     "Ugyldig tall p\xC3\xA5 linje 2"},
        Feiltilfelle{"ForStortTall", "Har=10111\r\n100000;1e999;0;0;0;1;0;-1;0;0;0\r\n",
                     "Ugyldig tall p\xC3\xA5 linje 2"},
        Feiltilfelle{"BareCRLinjeslutt", "# a\r# b\r\rHar=10111\r100000;1;0;0\r",
                     "Ugyldig linje 5"},
        Feiltilfelle{"IngenHarLinje", std::string(Hode1) + Hode3 + Data, Ikke},
        Feiltilfelle{"TreFlagg", std::string(Hode1) + "Har=101\r\n" + Hode3 + Data, Ikke},
        Feiltilfelle{"IngenDatalinjer", std::string(Hode1) + "Har=10111\r\n" + Hode3, Ikke},
        Feiltilfelle{"SmaaBokstaverErIkkeFlagglinjen", "har=10111\r\n" + Data, "Ugyldig linje 1"},
        Feiltilfelle{"SenereHarLinjeErstatter", "Har=10111\r\n" + Data + "Har=1\r\n", Ikke},
        Feiltilfelle{"TomFil", "", Ikke}),
    [](const ::testing::TestParamInfo<Feiltilfelle>& i) { return std::string(i.param.navn); });

struct Godtilfelle {
    const char* navn;
    std::string innhold;
    std::array<bool, 5> flagg;
    std::size_t punkter;
};

void PrintTo(const Godtilfelle& t, std::ostream* os) { *os << t.navn; }

class KalFilGod : public KalFil, public ::testing::WithParamInterface<Godtilfelle> {};

TEST_P(KalFilGod, LesesSomDenSkrevneFormen)
{
    const Godtilfelle& t = GetParam();
    const fs::path p = Skriv("god.kal", t.innhold);
    TKalibrering kal = Eksempel();
    std::string melding = "gammel";
    ASSERT_TRUE(kal.LesFil(p, melding)) << melding;
    EXPECT_EQ(melding, "");
    EXPECT_EQ(kal.HarThru, t.flagg[0]);
    EXPECT_EQ(kal.HarIso, t.flagg[1]);
    EXPECT_EQ(kal.HarAapen, t.flagg[2]);
    EXPECT_EQ(kal.HarKort, t.flagg[3]);
    EXPECT_EQ(kal.HarLast, t.flagg[4]);
    ASSERT_EQ(kal.Frekvenser.size(), t.punkter);
    for (const TKomplArr* a : {&kal.Thru, &kal.Iso, &kal.Aapen, &kal.Kort, &kal.Last}) {
        EXPECT_EQ(a->size(), t.punkter);
    }
    EXPECT_EQ(kal.Frekvenser[0], 100000.0);
    EXPECT_EQ(kal.Thru[0], TKompleks(1.5, -2.5e-3));
    EXPECT_EQ(kal.Iso[0], TKompleks(3.0, 4.0));
    EXPECT_EQ(kal.Aapen[0], TKompleks(5.0, 6.0));
    EXPECT_EQ(kal.Kort[0], TKompleks(7.0, 8.0));
    EXPECT_EQ(kal.Last[0], TKompleks(9.0, 1e5));
}

const std::string Dataverdier = "1.5;-2.5E-03;3;4;5;6;7;8;9;1e5";

INSTANTIATE_TEST_SUITE_P(
    Filer, KalFilGod,
    ::testing::Values(
        Godtilfelle{"SkrevetForm",
                    std::string(Hode1) + "Har=10111\r\n" + Hode3 + "100000;" + Dataverdier +
                        "\r\n200000;" + Dataverdier + "\r\n",
                    {true, false, true, true, true}, 2},
        Godtilfelle{"UkjenteFlaggtegn", "Har=1x0y1\r\n100000;" + Dataverdier + "\r\n",
                    {true, false, false, false, true}, 1},
        Godtilfelle{"InnrykkOgBareLF",
                    " \t# kommentar\n\tHar=01000 \n   100000 ; " + std::string("1.5; -2.5E-03 ;3;4;5;6;7;8;9;1e5") +
                        "\t\n\n",
                    {false, true, false, false, false}, 1},
        Godtilfelle{"BareCR", "Har=00100\r100000;" + Dataverdier + "\r200000;" + Dataverdier,
                    {false, false, true, false, false}, 2},
        Godtilfelle{"ByteOrdensmerke",
                    "\xEF\xBB\xBFHar=00010\r\n100000;" + Dataverdier + "\r\n",
                    {false, false, false, true, false}, 1},
        Godtilfelle{"FeltEtterDetEllevteIgnoreres",
                    "Har=11111\r\n100000;" + Dataverdier + ";tekst;;\r\n",
                    {true, true, true, true, true}, 1},
        Godtilfelle{"SenereHarLinjeErstatter",
                    "Har=11111\r\n100000;" + Dataverdier + "\r\nHar=00001\r\n",
                    {false, false, false, false, true}, 1},
        Godtilfelle{"BareFemForsteFlaggtegn", "Har=0000111\r\n100000;" + Dataverdier + "\r\n",
                    {false, false, false, false, true}, 1},
        Godtilfelle{"FlaggtegnUtenforASCII",
                    "Har=1\xC3\xB8\x30\x31\x31\r\n100000;" + Dataverdier + "\r\n",
                    {true, false, false, true, true}, 1}),
    [](const ::testing::TestParamInfo<Godtilfelle>& i) { return std::string(i.param.navn); });

TEST_F(KalFil, FilSomIkkeKanLesesGirSystemetsMelding)
{
    TKalibrering kal = Eksempel();
    std::string melding;
    EXPECT_FALSE(kal.LesFil(mappe / "finnes_ikke.kal", melding));
    EXPECT_EQ(melding, "filen eller mappen finnes ikke");
    ForventLik(kal, Eksempel());

    melding.clear();
    EXPECT_FALSE(kal.LesFil(mappe, melding));
    EXPECT_FALSE(melding.empty());
    ForventLik(kal, Eksempel());
}

// A named pipe or a device is refused before it is opened, and the
// calibration stays as it was.
TEST_F(KalFil, RorOgEnhetAvvisesStraks)
{
#ifdef KJERNFIN_HAR_NAVNGITT_ROR
    const fs::path ror = mappe / "ror.kal";
    ASSERT_TRUE(LagNavngittRor(ror));
    for (const fs::path& fil : {ror, fs::path("/dev/null")}) {
        TKalibrering kal = Eksempel();
        std::string melding;
        bool ok = true;
        EXPECT_TRUE(ReturnererUtenAaBlokkere(ror, [&] { ok = kal.LesFil(fil, melding); }));
        EXPECT_FALSE(ok) << fil;
        EXPECT_EQ(melding, "ikke en vanlig fil") << fil;
        ForventLik(kal, Eksempel());
    }
#else
    GTEST_SKIP() << "navngitte rør prøves bare på POSIX-systemer";
#endif
}

// The text forms read and write exactly what the file forms do.
TEST_F(KalFil, TekstformeneErFilformene)
{
    const TKalibrering kal = Eksempel();
    std::string melding;
    ASSERT_TRUE(kal.LagreFil(mappe / "a.kal", melding)) << melding;
    EXPECT_EQ(kal.Tekst(), Les(mappe / "a.kal"));

    TKalibrering fra_tekst;
    ASSERT_TRUE(fra_tekst.LesTekst(kal.Tekst(), melding)) << melding;
    TKalibrering fra_fil;
    ASSERT_TRUE(fra_fil.LesFil(mappe / "a.kal", melding)) << melding;
    ForventLik(fra_tekst, fra_fil);

    TKalibrering uendret = Eksempel();
    EXPECT_FALSE(uendret.LesTekst("Har=11111\n1;2;3\n", melding));
    EXPECT_EQ(melding, "Ugyldig linje 2");
    ForventLik(uendret, Eksempel());
}

TEST_F(KalFil, VellykketLesingErstatterAltTidligere)
{
    // The old calibration has more points and other flags than the file.
    TKalibrering kal = Eksempel();
    kal.Nullstill(TDoubleArr(50, 1e6));
    kal.HarIso = true;
    const fs::path p = Skriv("en.kal", "Har=00001\r\n300000;" + Dataverdier + "\r\n");
    std::string melding;
    ASSERT_TRUE(kal.LesFil(p, melding)) << melding;
    EXPECT_EQ(kal.Frekvenser, TDoubleArr{300000.0});
    EXPECT_EQ(kal.Thru.size(), 1u);
    EXPECT_EQ(kal.StatusTekst(), "Kalibrert: last (1 punkter)");
}

}  // namespace
