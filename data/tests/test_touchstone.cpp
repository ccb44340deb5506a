#include "touchstone.h"
#include "midlertidig_mappe.h"
#include "navngitt_ror.h"
#include "testnavn.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KJERNFIN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KJERNFIN_ASAN 1
#endif
#if defined(__linux__) && !defined(KJERNFIN_ASAN)
#define KJERNFIN_MINNEGRENSE 1
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path Testdata = fs::path(KJERNFIN_KILDEMAPPE) / "data" / "tests" / "testdata";
const fs::path Feltfiler = fs::path(KJERNFIN_FELTFILER);

TKompleks Polar(double m, double grader)
{
    return std::polar(m, grader * std::numbers::pi / 180.0);
}

std::string LesAlt(const fs::path& sti)
{
    std::ifstream inn(sti, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

// A folder of its own for each test, removed afterwards.
class TouchstoneMappe : public ::testing::Test {
protected:
    fs::path Skriv(const std::string& navn, const std::string& innhold)
    {
        const fs::path sti = Mappe / navn;
        std::ofstream ut(sti, std::ios::binary);
        ut << innhold;
        return sti;
    }
    TMidlertidigMappe Midlertidig;
    const fs::path Mappe = Midlertidig.Sti;
};

// What one read should give. For a successful read: the number of points and
// the first point (and optionally the last); for a failure: the message.
struct TForventet {
    std::string Fil;
    bool Ok;
    std::string Melding;
    double Z0 = 50.0;
    size_t Antall = 0;
    double F0 = 0.0;
    TKompleks S11{0, 0};
    std::optional<TKompleks> S21 = std::nullopt;  // empty: a one-port file
    double FSist = 0.0;             // 0: not checked
};

void PrintTo(const TForventet& f, std::ostream* ut) { *ut << f.Fil; }

// A case by the file it reads: "a.S2P" gives "a_S2P".
std::string FilNavn(const ::testing::TestParamInfo<TForventet>& info)
{
    return TestNavn({info.param.Fil});
}

void SjekkLesing(const fs::path& sti, const TForventet& f)
{
    TPunkter punkter{TPunkt{}};
    double z0 = 0.0;
    std::string melding = "gammel";
    const bool ok = LesTouchstone(sti, punkter, z0, melding);
    ASSERT_EQ(ok, f.Ok) << melding;
    EXPECT_EQ(z0, f.Z0);
    if (!f.Ok) {
        EXPECT_EQ(melding, f.Melding);
        EXPECT_TRUE(punkter.empty());
        return;
    }
    EXPECT_EQ(melding, "");
    ASSERT_EQ(punkter.size(), f.Antall);
    for (size_t i = 1; i < punkter.size(); ++i) {
        ASSERT_LT(punkter[i - 1].Frekvens, punkter[i].Frekvens) << "ved punkt " << i;
    }
    const TPunkt& p = punkter.front();
    EXPECT_NEAR(p.Frekvens, f.F0, f.F0 * 1e-15);
    EXPECT_TRUE(p.HarS11);
    EXPECT_NEAR(p.S11.real(), f.S11.real(), 1e-12);
    EXPECT_NEAR(p.S11.imag(), f.S11.imag(), 1e-12);
    for (const TPunkt& q : punkter) {
        ASSERT_TRUE(q.HarS11);
        ASSERT_EQ(q.HarS21, f.S21.has_value());
        if (!q.HarS21) {
            ASSERT_EQ(q.S21, TKompleks(0.0, 0.0));
        }
    }
    if (f.S21) {
        EXPECT_NEAR(p.S21.real(), f.S21->real(), 1e-12);
        EXPECT_NEAR(p.S21.imag(), f.S21->imag(), 1e-12);
    }
    if (f.FSist != 0.0) {
        EXPECT_NEAR(punkter.back().Frekvens, f.FSist, f.FSist * 1e-15);
    }
}

const std::string Formatfeil = "Ukjent filformat (verken 3 eller 9 tall per linje).";
const std::string IngenData = "Filen inneholder ingen måledata.";

std::string Antallfeil(int tall, int per)
{
    return "Antall tall i filen går ikke opp (" + std::to_string(tall) + " tall, " +
           std::to_string(per) + " per frekvens).";
}

// ---------------------------------------------------------------- own fixtures

class TouchstoneFikstur : public ::testing::TestWithParam<TForventet> {};

TEST_P(TouchstoneFikstur, Lesing)
{
    SjekkLesing(Testdata / GetParam().Fil, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, TouchstoneFikstur,
    ::testing::Values(
        TForventet{"a.S2P", true, "", 50, 2, 1e6, {0.1, 0.2}, TKompleks{0.3, 0.4}, 2e6},
        TForventet{"enport.txt", true, "", 50, 2, 1e5, {0.25, -0.5}, std::nullopt, 2e5},
        TForventet{"fem_tall.txt", false, Formatfeil},
        TForventet{"delte_rader.s2p", true, "", 50, 2, 1000, {0.1, 0.2}, TKompleks{0.3, 0.4}, 2000},
        TForventet{"ti_tall.s1p", false, Antallfeil(10, 3)},
        TForventet{"mhz_ri_r75.s1p", true, "", 75, 1, 1.5e6, {0.1, -0.2}, std::nullopt},
        TForventet{"mhz_ri_r75_smaa.s1p", true, "", 75, 1, 1.5e6, {0.1, -0.2}, std::nullopt},
        TForventet{"r_null.s1p", true, "", 50, 1, 1e9, Polar(1, 90), std::nullopt},
        TForventet{"r_til_slutt.s1p", true, "", 50, 1, 1e9, Polar(1, 90), std::nullopt},
        TForventet{"z_parametre.s1p", false,
                   "Filen inneholder Z-parametre. Bare S-parametre støttes."},
        TForventet{"desimalkomma.s1p", false, "Ugyldig tall på linje 3: «1,5»."},
        TForventet{"to_valglinjer.s1p", true, "", 50, 2, 1e6, {0.1, 0.2}, std::nullopt, 2e6},
        TForventet{"kommentarer.s1p", true, "", 50, 1, 1e9, {0.5, 0.0}, std::nullopt},
        TForventet{"bare_valglinje.s1p", false, IngenData},
        TForventet{"lik_frekvens.s1p", true, "", 50, 2, 500, {0.2, 0.2}, std::nullopt, 1000},
        TForventet{"db.s1p", true, "", 50, 1, 1000, Polar(std::pow(10.0, -6.0206 / 20), 90),
                   std::nullopt},
        TForventet{"cr_linjer.s1p", false, "Ugyldig tall på linje 4: «x»."},
        TForventet{"bilde.png", false, "Filen er ikke en Touchstone-fil (S1P/S2P): den er ikke tekst."},
        TForventet{"les_meg.md", false,
                   "Filen er ikke en Touchstone-fil (S1P/S2P): linje 1 begynner med «# Kjernfin»."},
        TForventet{"tabell.s1p", false,
                   "Filen er ikke en Touchstone-fil (S1P/S2P): linje 2 begynner med «frekvens;S11»."}),
    FilNavn);

// Only a text that could not be read is judged as no Touchstone file, and
// only when it does not start as one: a Touchstone file with a bad row keeps
// the reader's message, a file read keeps its points.
TEST(LesTouchstone, IkkeTouchstoneBareNaarTekstenIkkeBegynnerSomEn)
{
    const std::string ikke = "Filen er ikke en Touchstone-fil (S1P/S2P): ";
    const struct {
        const char* Hva;
        std::string Tekst;
        bool Ok;
        std::string Melding;
    } tilfeller[] = {
        {"overskrift, så tall", "# Kjernfin\n1e6 0.5 0.1\n", true, ""},
        {"valglinje, så ord", "# MHz S RI R 50\nKjernfin 1 2\n", false, "Ugyldig tall på linje 2: «Kjernfin»."},
        {"tomt valg, så ord", "#\nfrekvens 1 2\n", false, "Ugyldig tall på linje 2: «frekvens»."},
        {"tall, så ord", "1 0.5 0.1\nslutt 1 2\n", false, "Ugyldig tall på linje 2: «slutt»."},
        {"kommentarer og tom", "! a\n\n!b\n", false, "Filen inneholder ingen måledata."},
        {"overskrift, så ord", "# Kjernfin\nlinje to\n", false, ikke + "linje 1 begynner med «# Kjernfin»."},
        {"byte-order mark og CR", "\xEF\xBB\xBF! a\rtekst\r", false, ikke + "linje 2 begynner med «tekst»."},
        {"langt ord kuttes mellom tegn", "! x\n" + std::string(39, 'a') + "øøø 1 2\n", false,
         ikke + "linje 2 begynner med «" + std::string(39, 'a') + "…»."},
        {"langt ord av bare fortsettelsesbytes", " " + std::string(104, '\x8F') + "R \n", false,
         ikke + "linje 1 begynner med «" + std::string(40, '\x8F') + "…»."},
        {"NUL etter valglinjen", std::string("# Hz S RI\n1 0 0\nx\0", 18), false, ikke + "den er ikke tekst."},
        {"kontrolltegn langt ute telles ikke", "1 0.5 0.1\n" + std::string(5000, ' ') + "\x01x\n", false,
         "Ugyldig tall på linje 2: «x»."},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Hva);
        TPunkter punkter;
        double z0 = 0;
        std::string melding;
        EXPECT_EQ(LesTouchstoneTekst(t.Tekst, "fil.s1p", punkter, z0, melding), t.Ok);
        EXPECT_EQ(melding, t.Melding);
    }
}

TEST(LesTouchstone, DbGirOmtrentEnHalvJ)
{
    TPunkter punkter;
    double z0 = 0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Testdata / "db.s1p", punkter, z0, melding));
    EXPECT_NEAR(punkter[0].S11.real(), 0.0, 1e-12);
    EXPECT_NEAR(punkter[0].S11.imag(), 0.5, 1e-5);
}

TEST(LesTouchstone, LikFrekvensBeholderDenForste)
{
    TPunkter punkter;
    double z0 = 0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Testdata / "lik_frekvens.s1p", punkter, z0, melding));
    ASSERT_EQ(punkter.size(), 2u);
    EXPECT_EQ(punkter[1].S11, TKompleks(0.1, 0.1));
}

// ---------------------------------------------------------------- generated files

TEST_F(TouchstoneMappe, FilSomIkkeFinnesEllerErEnMappe)
{
    for (const fs::path& sti : {Mappe / "finnes_ikke.s2p", Mappe}) {
        TPunkter punkter{TPunkt{}};
        double z0 = 0;
        std::string melding;
        EXPECT_FALSE(LesTouchstone(sti, punkter, z0, melding));
        EXPECT_EQ(z0, 50.0);
        EXPECT_TRUE(punkter.empty());
        const std::string start = "Kunne ikke lese filen: ";
        ASSERT_GT(melding.size(), start.size()) << melding;
        EXPECT_EQ(melding.substr(0, start.size()), start);
    }
}

// A named pipe or a device is refused before it is opened: opening a pipe
// for reading would wait for a writer that never comes.
TEST_F(TouchstoneMappe, RorOgEnhetAvvisesStraks)
{
#ifdef KJERNFIN_HAR_NAVNGITT_ROR
    const fs::path ror = Mappe / "ror.s2p";
    ASSERT_TRUE(LagNavngittRor(ror));
    fs::create_symlink(ror, Mappe / "lenke.s1p");
    for (const fs::path& sti : {ror, Mappe / "lenke.s1p", fs::path("/dev/null")}) {
        SCOPED_TRACE(sti.string());
        TPunkter punkter{TPunkt{}};
        double z0 = 0;
        std::string melding;
        bool ok = true;
        EXPECT_TRUE(ReturnererUtenAaBlokkere(ror, [&] { ok = LesTouchstone(sti, punkter, z0, melding); }));
        EXPECT_FALSE(ok);
        EXPECT_EQ(melding, "Kunne ikke lese filen: ikke en vanlig fil");
        EXPECT_TRUE(punkter.empty());
        EXPECT_EQ(z0, 50.0);
    }
#else
    GTEST_SKIP() << "navngitte rør prøves bare på POSIX-systemer";
#endif
}

TEST_F(TouchstoneMappe, FilStorreEnnMinnetGirLesefeil)
{
#ifdef KJERNFIN_MINNEGRENSE
    // A sparse 2 GiB file read under an address-space limit 256 MiB above
    // what the process uses now: the reader cannot hold it.
    const fs::path sti = Skriv("stor.s2p", "");
    std::error_code ec;
    fs::resize_file(sti, std::uintmax_t{2} << 30, ec);
    if (ec) GTEST_SKIP() << ec.message();
    long sider = 0;
    std::ifstream("/proc/self/statm") >> sider;
    if (sider <= 0) GTEST_SKIP() << "ukjent minnebruk";
    rlimit gammel{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &gammel), 0);
    const rlim_t grense = static_cast<rlim_t>(sider) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                          (rlim_t{256} << 20);
    if (gammel.rlim_cur != RLIM_INFINITY && gammel.rlim_cur <= grense) GTEST_SKIP();
    struct TTilbake {
        rlimit R;
        ~TTilbake() { setrlimit(RLIMIT_AS, &R); }
    } tilbake{gammel};
    rlimit ny = gammel;
    ny.rlim_cur = grense;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &ny), 0);

    TPunkter punkter{TPunkt{}};
    double z0 = 0;
    std::string melding;
    EXPECT_FALSE(LesTouchstone(sti, punkter, z0, melding));
    EXPECT_EQ(melding, "Kunne ikke lese filen: ikke nok minne");
    EXPECT_TRUE(punkter.empty());
    EXPECT_EQ(z0, 50.0);
#else
    GTEST_SKIP() << "minnegrensen prøves bare på Linux uten adresse-sanitizer";
#endif
}

TEST_F(TouchstoneMappe, ReferanseimpedansenBeholdesNaarLesingenFeilerSenere)
{
    SjekkLesing(Skriv("r.s1p", "# Hz S RI R 75\n1 2\n"),
                {"", false, Antallfeil(2, 3), 75});
    SjekkLesing(Skriv("z.s1p", "# Hz S RI R 60\n# Y\n1 2 3\n"),
                {"", false, "Filen inneholder Y-parametre. Bare S-parametre støttes.", 60});
    // A later option line overrides, and a value LesTall takes with a comma counts.
    SjekkLesing(Skriv("rr.s1p", "# R 60\n1 0 0\n# r 75,5\n"),
                {"", true, "", 75.5, 1, 1e9, {0, 0}, std::nullopt});
}

TEST_F(TouchstoneMappe, ParametertypeAvvisesStraks)
{
    // The message names the token as the option line has it after upper-casing;
    // the data below would otherwise fail differently.
    for (const char* t : {"y", "Z", "h", "G"}) {
        const std::string token = std::string(1, static_cast<char>(std::toupper(*t)));
        SjekkLesing(Skriv("p.txt", std::string("# MHz ") + t + " RI\n1 2\n"),
                    {"", false, "Filen inneholder " + token + "-parametre. Bare S-parametre støttes."});
    }
}

struct TOrdTilfelle {
    std::string Ord;
    bool Ok;
    double Verdi;
};

TEST_F(TouchstoneMappe, TallIDatarader)
{
    const std::vector<TOrdTilfelle> tilfeller{
        {"nan", false, 0},      {"NaN", false, 0},    {"inf", false, 0},
        {"-inf", false, 0},     {"infinity", false, 0}, {"0x1p3", false, 0},
        {"1e400", false, 0},    {"-1e400", false, 0}, {"1,5", false, 0},
        {"+-1", false, 0},      {"--1", false, 0},    {"1e", false, 0},
        {"1.2.3", false, 0},    {".", false, 0},      {"+", false, 0},
        {"-", false, 0},        {"[Version]", false, 0}, {"1\xE2\x88\x92" "2", false, 0},
        {"+1", true, 1},        {".5", true, 0.5},    {"-.5", true, -0.5},
        {"1.", true, 1},        {"1E-3", true, 1e-3}, {"-2.5e+2", true, -250},
        {"1e-400", true, 0},    {"007", true, 7}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Ord);
        const fs::path sti = Skriv("t.s1p", "# Hz S RI\n! kommentar\n\n5 0 " + t.Ord + "\n");
        TPunkter punkter;
        double z0 = 0;
        std::string melding;
        const bool ok = LesTouchstone(sti, punkter, z0, melding);
        ASSERT_EQ(ok, t.Ok) << melding;
        if (ok) {
            EXPECT_EQ(punkter[0].S11.imag(), t.Verdi);
        } else {
            EXPECT_EQ(melding, "Ugyldig tall på linje 4: «" + t.Ord + "».");
        }
    }
}

// Numbers that are finite as written but overflow once scaled, or whose
// angle gives no value, are invalid numbers of their line; the option line
// that scales them may come after them.
TEST_F(TouchstoneMappe, TallSomFlyterOverEtterSkaleringAvvises)
{
    struct TTilfelle {
        std::string Fil, Innhold, Melding;
    };
    const std::vector<TTilfelle> tilfeller{
        {"ghz.s1p", "# GHz S RI\n1 0 0\n1e300 0 0\n", "Ugyldig tall på linje 3: «1e300»."},
        {"db.s1p", "# Hz S DB\n1 1e6 0\n", "Ugyldig tall på linje 2: «1e6»."},
        {"vinkel.s1p", "# Hz S MA\n1 1 1e308\n", "Ugyldig tall på linje 2: «1e308»."},
        {"dbvinkel.s1p", "# Hz S DB\n1 0 -1.5e308\n", "Ugyldig tall på linje 2: «-1.5e308»."},
        {"senere.s1p", "! først dataene\n1 0 0\n2 6200 0\n# Hz S DB\n",
         "Ugyldig tall på linje 3: «6200»."},
        {"s21.s2p", "# Hz S DB\n1 0 0 1e4 0 0 0 0 0\n", "Ugyldig tall på linje 2: «1e4»."},
        {"delt.s2p", "\xEF\xBB\xBF# Hz S DB\r\n1 0 0\r\n\r\n! x\r\n2E4 0 0 0 0 0\r\n",
         "Ugyldig tall på linje 5: «2E4»."},
        {"frekvens_foerst.s1p", "# GHz S DB\n1e300 1e6 1e308\n", "Ugyldig tall på linje 2: «1e300»."},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Fil);
        SjekkLesing(Skriv(t.Fil, t.Innhold), {"", false, t.Melding});
    }
    // Large but finite after scaling, and S12 and S22, which are not used.
    TPunkter punkter;
    double z0 = 0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Skriv("stor.s2p", "# GHz S DB\n1.7e299 6000 1e300 0 0 1e6 0 1e6 1e308\n"),
                              punkter, z0, melding)) << melding;
    EXPECT_DOUBLE_EQ(punkter[0].Frekvens, 1.7e308);
    EXPECT_TRUE(std::isfinite(punkter[0].S11.real()) && std::isfinite(punkter[0].S11.imag()));
    EXPECT_NEAR(std::abs(punkter[0].S11), 1e300, 1e286);
}

TEST_F(TouchstoneMappe, LinjeslutterOgByteOrderMark)
{
    // Line numbers count CR LF, LF and lone CR alike; the BOM is skipped.
    for (const std::string& skille : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
        const std::string tekst = "\xEF\xBB\xBF# Hz S RI" + skille + "1 0.5 0" + skille + skille +
                                  "2 0.5 y" + skille;
        SjekkLesing(Skriv("l.s1p", tekst), {"", false, "Ugyldig tall på linje 4: «y»."});
        SjekkLesing(Skriv("l2.s1p", "\xEF\xBB\xBF" "1 0.5 0" + skille + "2 0.5 0"),
                    {"", true, "", 50, 2, 1e9, {0.5, 0}, std::nullopt, 2e9});
    }
}

TEST_F(TouchstoneMappe, TabulatorerOgKommentarerIDatarader)
{
    SjekkLesing(Skriv("t.s2p", "#\tMHz\tS\tRI\n\t1\t0.1\t0.2 0.3 0.4\t0 0 0 0\t! slutt\n"),
                {"", true, "", 50, 1, 1e6, {0.1, 0.2}, TKompleks{0.3, 0.4}});
}

TEST_F(TouchstoneMappe, AntallPerFrekvensAvgjoresAvForsteDatarad)
{
    // The first row decides before its numbers are converted.
    SjekkLesing(Skriv("a.dat", "1 2 x 4\n"), {"", false, Formatfeil});
    SjekkLesing(Skriv("b.dat", "1 2 x\n"), {"", false, "Ugyldig tall på linje 1: «x»."});
    // Nine numbers on the first row make it a two-port file, later rows may be cut anywhere.
    SjekkLesing(Skriv("c.dat", "1 0 0 0 0 0 0 0 0\n2 0 0\n0 0 0 0 0 0\n"),
                {"", true, "", 50, 2, 1e9, {0, 0}, TKompleks{0.0, 0.0}, 2e9});
    // An extension decides even when the first row disagrees.
    SjekkLesing(Skriv("d.s1p", "1 0 0 2 0 0 3 0 0\n"),
                {"", true, "", 50, 3, 1e9, {0, 0}, std::nullopt, 3e9});
    SjekkLesing(Skriv("e.s2p", "1 0 0\n"), {"", false, Antallfeil(3, 9)});
    SjekkLesing(Skriv("f.txt", "! bare kommentar\n"), {"", false, IngenData});
    SjekkLesing(Skriv("g.s2p", ""), {"", false, IngenData});
}

TEST_F(TouchstoneMappe, EnhetOgFormatFraSisteValglinjeGjelderAlleRader)
{
    SjekkLesing(Skriv("a.s1p", "# Hz RI\n1 2 90\n# KHz MA\n"),
                {"", true, "", 50, 1, 1e3, Polar(2, 90), std::nullopt});
    SjekkLesing(Skriv("b.s1p", "# GHz S DB\n2 0 180\n"),
                {"", true, "", 50, 1, 2e9, {-1, 0}, std::nullopt});
    SjekkLesing(Skriv("c.s1p", "# ghz s ri\n2 0.25 0.5\n"),
                {"", true, "", 50, 1, 2e9, {0.25, 0.5}, std::nullopt});
}

// ---------------------------------------------------------------- a cut last row

// A file that ends inside its last row: that row is left out with a warning
// naming its line; a whole last row without a line break is read.
TEST(LesTouchstone, AvkuttetSisteRadFikstur)
{
    const struct {
        const char* Fil;
        size_t Antall;
        double FSist;
        std::string Advarsel;
    } tilfeller[] = {
        // Fixed width: S22's last field "1.91064E-00" of a column of "E-004".
        {"avkuttet_felt.s2p", 3, 3e6,
         "Linje 6 er ufullstendig (filen slutter midt i den): punktet er ikke brukt."},
        // Nine decimals on every row, four on the last.
        {"avkuttet_tall.s1p", 3, 247300,
         "Linje 5 er ufullstendig (filen slutter midt i den): punktet er ikke brukt."},
        // The same file whole, its last value negative (the sign is no digit).
        {"hel_siste_rad.s1p", 4, 346000, ""},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Fil);
        TPunkter punkter;
        double z0 = 0;
        std::string melding, advarsel = "gammel";
        ASSERT_TRUE(LesTouchstone(Testdata / t.Fil, punkter, z0, melding, &advarsel)) << melding;
        EXPECT_EQ(melding, "");
        EXPECT_EQ(advarsel, t.Advarsel);
        ASSERT_EQ(punkter.size(), t.Antall);
        EXPECT_EQ(punkter.back().Frekvens, t.FSist);
        // Without a place for the warning the row is left out all the same.
        TPunkter uten;
        ASSERT_TRUE(LesTouchstone(Testdata / t.Fil, uten, z0, melding));
        EXPECT_EQ(uten.size(), t.Antall);
    }
}

TEST_F(TouchstoneMappe, AvkuttetSisteRad)
{
    const std::string hode = "# Hz S RI\n1 0.5 0\n2 0.5 0\n";
    const std::string kuttet = "Linje 4 er ufullstendig (filen slutter midt i den): punktet er ikke brukt.";
    const std::string G9 = "# Hz S RI\n1 0.5 0.209424257\n2 0.5 0.20944713\n3 0.5 0.0209425941\n";
    const struct {
        std::string Navn, Innhold;
        bool Ok;
        size_t Antall;  // or, on failure, nothing
        std::string Tekst;  // the warning, or the failure's message
    } tilfeller[] = {
        {"faa_tall.s1p", hode + "3 0.5", true, 2, kuttet},
        {"bare_frekvens.s1p", hode + "3", true, 2, kuttet},
        {"etter_blank.s1p", hode + "3 0.5 ", true, 2, kuttet},
        {"eksponent.s1p", hode + "3 0.5 1.5e", true, 2, kuttet},
        {"fortegn.s1p", hode + "3 0.5 -", true, 2, kuttet},
        {"crlf.s1p", "# Hz S RI\r\n1 0.5 0\r\n2 0.5 0\r\n3 0.5", true, 2, kuttet},
        {"cr.s1p", "# Hz S RI\r1 0.5 0\r2 0.5 0\r3 0.", true, 2, kuttet},
        {"delt_rad.s2p", "# Hz S RI\n1 0.1 0.2 0.3 0.4\n0 0 0 0\n2 0.5 0.6", true, 1,
         "Linje 4 er ufullstendig (filen slutter midt i den): punktet er ikke brukt."},
        // A whole last row without a line break, also where the rows before
        // write the field in forms of their own.
        {"hel.s1p", hode + "3 0.5 0", true, 3, ""},
        {"varierende.s1p", "# Hz S RI\n1 0.5 0.125\n2 0.5 0.0625\n3 0.5 0.5", true, 3, ""},
        // Nine significant digits, trailing zeros dropped ("%g"): a number
        // of five is cut, one of seven (one fewer than the fewest) is whole.
        {"g_kuttet.s1p", G9 + "4 0.5 0.20942", true, 3,
         "Linje 5 er ufullstendig (filen slutter midt i den): punktet er ikke brukt."},
        {"g_hel.s1p", G9 + "4 0.5 0.2094242", true, 4, ""},
        {"en_rad_foer.s1p", "# Hz S RI\n1 0.5 0.125\n2 0.5 0.5", true, 2, ""},
        {"kommentar_sist.s1p", hode + "! slutt", true, 2, ""},
        // No cut: a line break ends the file, a comment ends the row, the
        // bad number is not the last, the row has more numbers than one
        // frequency, or it is the only row.
        {"linjeskift.s1p", hode + "3 0.5\n", false, 0, Antallfeil(8, 3)},
        {"kommentar.s1p", hode + "3 0.5 ! målt", false, 0, Antallfeil(8, 3)},
        {"ugyldig_foer.s1p", hode + "3 x 0", false, 0, "Ugyldig tall på linje 4: «x»."},
        {"ugyldig_blank.s1p", hode + "3 0.5 1.5e ", false, 0, "Ugyldig tall på linje 4: «1.5e»."},
        {"for_mange.s1p", hode + "3 0.5 0 4", false, 0, Antallfeil(10, 3)},
        {"eneste.s1p", "# Hz S RI\n1 0.5", false, 0, Antallfeil(2, 3)},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Navn);
        TPunkter punkter;
        double z0 = 0;
        std::string melding, advarsel = "gammel";
        const bool ok = LesTouchstone(Skriv(t.Navn, t.Innhold), punkter, z0, melding, &advarsel);
        ASSERT_EQ(ok, t.Ok) << melding;
        EXPECT_EQ(ok ? advarsel : melding, t.Tekst);
        if (!ok) {
            EXPECT_EQ(advarsel, "");
            continue;
        }
        ASSERT_EQ(punkter.size(), t.Antall);
        EXPECT_EQ(punkter.back().Frekvens, static_cast<double>(t.Antall));
        // The reading of the text is the reading of the file.
        TPunkter fraTekst;
        std::string advarselTekst;
        ASSERT_TRUE(LesTouchstoneTekst(t.Innhold, t.Navn, fraTekst, z0, melding, &advarselTekst));
        EXPECT_EQ(fraTekst.size(), punkter.size());
        EXPECT_EQ(advarselTekst, advarsel);
    }
}

// ---------------------------------------------------------------- field files

const std::vector<TForventet>& Feltforventninger()
{
    static const std::vector<TForventet> f{
        {"broken_pair.s2p", false, Antallfeil(35, 9)},
        {"bug_159.s1p", true, "", 50, 1, 28e6, {0, 0}, std::nullopt},
        {"db.s2p", true, "", 50, 10, 1.465003750937734e9,
         Polar(std::pow(10.0, -1.396696934098445e1 / 20), 3.349568174026075),
         Polar(std::pow(10.0, -2.261174260421613 / 20), 1.620714227806657e2)},
        {"double_option_line.s2p", true, "", 50, 2, 1e9, {1, 2}, TKompleks{3, 4}, 1.1e9},
        {"ex_18.s2p", false, Antallfeil(28, 9)},
        {"ex_9.s1p", false, "Filen inneholder Z-parametre. Bare S-parametre støttes."},
        {"hfss_twoport.s2p", true, "", 50, 101, 75e9,
         Polar(0.00704607529970448, -86.1700776742048),
         Polar(0.984080364193039, -108.439410263506)},
        {"known-core-t37-43.s1p", true, "", 50, 1010, 50000, {-1.002254366, 0.003893563},
         std::nullopt, 99999880},
        {"ma.s2p", true, "", 50, 10, 10e6, Polar(0.915, -63.193), Polar(57.033, 142.886), 100e6},
        {"missing_pair.s2p", false, Antallfeil(88, 9)},
        {"scikit_unordered.s2p", true, "", 50, 101, 10000, {0.997945666, -0.000203181},
         TKompleks{-2.0508e-05, -2.8303e-05}},
        {"simple_touchstone.s2p", true, "", 50, 2, 1e9, {1, 2}, TKompleks{3, 4}, 1.1e9},
        {"test_encoding_ISO-8859-1.s2p", true, "", 50, 1, 1e9, {1, -1}, TKompleks{-1, 1}},
        {"test_encoding_UTF-8-SIG.s2p", true, "", 50, 1, 1e9, {1, -1}, TKompleks{-1, 1}},
        {"unordered.s1p", true, "", 50, 7, 140000000, {-0.720544874, -0.074467673},
         std::nullopt, 142150638},
        {"valid.s2p", true, "", 50, 1020, 500000, {-3.33238e-1, 1.80018e-4},
         TKompleks{6.74780e-1, -8.19510e-7}, 900000000},
        {"valid_with_datacomment.s1p", true, "", 50, 11, 140000000, {-0.720544874, -0.074467673},
         std::nullopt, 143072339},
    };
    return f;
}

class Feltfil : public ::testing::TestWithParam<TForventet> {};

TEST_P(Feltfil, Lesing)
{
    SjekkLesing(Feltfiler / GetParam().Fil, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Felt, Feltfil, ::testing::ValuesIn(Feltforventninger()), FilNavn);

// The folder holds exactly the files with an expected reading, beside their
// README and the licence texts.
TEST(Feltfiler, HverFilErMed)
{
    std::set<std::string> kjente;
    for (const auto& f : Feltforventninger()) kjente.insert(f.Fil);
    std::set<std::string> funnet;
    for (const auto& e : fs::directory_iterator(Feltfiler)) {
        const std::string navn = e.path().filename().string();
        if (navn == "README.md" || navn == "lisenser") continue;
        EXPECT_TRUE(kjente.count(navn)) << "ingen forventning for " << navn;
        funnet.insert(navn);
    }
    EXPECT_EQ(funnet, kjente);
}

// ---------------------------------------------------------------- writer

TEST(EksponentTekst, Form)
{
    const std::vector<std::pair<double, std::string>> tilfeller{
        {0.5, "5.00000000E-01"},      {-0.01, "-1.00000000E-02"},
        {0.0, "0.00000000E+00"},      {-0.0, "0.00000000E+00"},
        {1.0, "1.00000000E+00"},      {123456789.4, "1.23456789E+08"},
        {0.123456789012, "1.23456789E-01"}, {9.999999999, "1.00000000E+01"},
        {1e-100, "1.00000000E-100"},  {-2.5e123, "-2.50000000E+123"}};
    for (const auto& [v, tekst] : tilfeller) EXPECT_EQ(EksponentTekst(v), tekst) << v;
}

TEST_F(TouchstoneMappe, SkriverNoyaktigOppsett)
{
    TPunkt a;
    a.Frekvens = 1e6;
    a.S11 = {0.5, 0.0};
    a.HarS11 = true;
    a.S21 = {7.0, 7.0};  // not measured: written as zero
    TPunkt b;
    b.Frekvens = 2499999.6;
    b.S11 = {1.0, 2.0};
    b.S21 = {3.0, 4.0};       // both flags false
    TPunkt c;
    c.Frekvens = 150.4;
    c.S11 = {-0.01, 1e-100};
    c.S21 = {0.25, -123.456789012};
    c.HarS11 = c.HarS21 = true;

    const fs::path sti = Mappe / "ut.s2p";
    std::string melding = "gammel";
    ASSERT_TRUE(SkrivTouchstone(sti, {a, b, c}, {"Kilde: måling.s1p", "Målemåte: Ω"}, 50.0,
                                melding));
    EXPECT_EQ(melding, "");
    EXPECT_EQ(LesAlt(sti),
              "! Kjernfin 0.1.8\r\n"
              "! Kilde: måling.s1p\r\n"
              "! Målemåte: Ω\r\n"
              "# HZ S RI R 50\r\n"
              "1000000 5.00000000E-01 0.00000000E+00 0.00000000E+00 0.00000000E+00 0 0 0 0\r\n"
              "2500000 0.00000000E+00 0.00000000E+00 0.00000000E+00 0.00000000E+00 0 0 0 0\r\n"
              "150 -1.00000000E-02 1.00000000E-100 2.50000000E-01 -1.23456789E+02 0 0 0 0\r\n");
}

TEST_F(TouchstoneMappe, TomListeOgReferanseimpedans)
{
    const std::vector<std::pair<double, std::string>> tilfeller{
        {50.0, "50"}, {75.4, "75.4"}, {50.1234567, "50.1235"}, {1234567.0, "1.23457e+06"}};
    for (const auto& [z0, tekst] : tilfeller) {
        const fs::path sti = Mappe / "tom.s2p";
        std::string melding;
        ASSERT_TRUE(SkrivTouchstone(sti, {}, {}, z0, melding)) << melding;
        EXPECT_EQ(LesAlt(sti), "! Kjernfin 0.1.8\r\n# HZ S RI R " + tekst + "\r\n");
        // The reader takes back what the option line says.
        TPunkter punkter;
        double lest = 0;
        EXPECT_FALSE(LesTouchstone(sti, punkter, lest, melding));
        EXPECT_EQ(melding, IngenData);
        EXPECT_NEAR(lest, z0, z0 * 1e-5);
    }
}

TEST_F(TouchstoneMappe, LinjeskiftIKommentarBrukerIkkeFilen)
{
    TPunkt p;
    p.Frekvens = 1000;
    p.HarS11 = true;
    const fs::path sti = Mappe / "k.s2p";
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(sti, {p}, {"Kilde: a\nb.s1p\r1 2 3"}, 50, melding));
    EXPECT_NE(LesAlt(sti).find("! Kilde: a b.s1p 1 2 3\r\n"), std::string::npos);
    TPunkter punkter;
    double z0 = 0;
    EXPECT_TRUE(LesTouchstone(sti, punkter, z0, melding)) << melding;
}

TEST_F(TouchstoneMappe, TurRetur)
{
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> s(-1.5, 1.5);
    std::uniform_real_distribution<double> e(-12, 2);
    TPunkter ut;
    double f = 1000.0;
    for (int i = 0; i < 500; ++i) {
        TPunkt p;
        p.Frekvens = f;
        f *= 1.03 + 0.01 * (i % 3);
        p.S11 = {s(gen) * std::pow(10.0, e(gen)), s(gen)};
        p.S21 = {s(gen), s(gen) * std::pow(10.0, e(gen))};
        p.HarS11 = i % 5 != 1;
        p.HarS21 = i % 7 != 2;
        ut.push_back(p);
    }
    const fs::path sti = Mappe / "tur.s2p";
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(sti, ut, {"Kilde: å ø æ"}, 50.0, melding)) << melding;

    TPunkter inn;
    double z0 = 0;
    ASSERT_TRUE(LesTouchstone(sti, inn, z0, melding)) << melding;
    EXPECT_EQ(z0, 50.0);
    ASSERT_EQ(inn.size(), ut.size());
    auto likt9 = [](double a, double b) {
        return std::fabs(a - b) <= 5e-9 * std::fabs(b) || (a == 0.0 && b == 0.0);
    };
    for (size_t i = 0; i < ut.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inn[i].Frekvens, std::round(ut[i].Frekvens));
        EXPECT_TRUE(inn[i].HarS11);
        EXPECT_TRUE(inn[i].HarS21);
        const TKompleks s11 = ut[i].HarS11 ? ut[i].S11 : TKompleks{};
        const TKompleks s21 = ut[i].HarS21 ? ut[i].S21 : TKompleks{};
        EXPECT_TRUE(likt9(inn[i].S11.real(), s11.real())) << inn[i].S11 << " " << s11;
        EXPECT_TRUE(likt9(inn[i].S11.imag(), s11.imag())) << inn[i].S11 << " " << s11;
        EXPECT_TRUE(likt9(inn[i].S21.real(), s21.real())) << inn[i].S21 << " " << s21;
        EXPECT_TRUE(likt9(inn[i].S21.imag(), s21.imag())) << inn[i].S21 << " " << s21;
    }
}

// The text forms read and write exactly what the file forms do.
TEST_F(TouchstoneMappe, TekstformeneErFilformene)
{
    for (const auto& navn : {"mhz_ri_r75.s1p", "db.s1p", "delte_rader.s2p", "enport.txt", "a.S2P",
                             "fem_tall.txt"}) {
        SCOPED_TRACE(navn);
        TPunkter fra_fil, fra_tekst;
        double z0_fil = 0, z0_tekst = 0;
        std::string m_fil, m_tekst;
        const bool ok = LesTouchstone(Testdata / navn, fra_fil, z0_fil, m_fil);
        EXPECT_EQ(LesTouchstoneTekst(LesAlt(Testdata / navn), navn, fra_tekst, z0_tekst, m_tekst), ok);
        EXPECT_EQ(m_tekst, m_fil);
        EXPECT_EQ(z0_tekst, z0_fil);
        ASSERT_EQ(fra_tekst.size(), fra_fil.size());
        for (size_t i = 0; i < fra_fil.size(); ++i) {
            EXPECT_EQ(fra_tekst[i].Frekvens, fra_fil[i].Frekvens);
            EXPECT_EQ(fra_tekst[i].S11, fra_fil[i].S11);
            EXPECT_EQ(fra_tekst[i].S21, fra_fil[i].S21);
        }
        if (!ok) continue;
        std::string melding;
        ASSERT_TRUE(SkrivTouchstone(Mappe / "ut.s2p", fra_fil, {"å"}, 50.0, melding)) << melding;
        EXPECT_EQ(TouchstoneTekst(fra_fil, {"å"}, 50.0), LesAlt(Mappe / "ut.s2p"));
    }
}

TEST_F(TouchstoneMappe, ErstatterHeleFilenOgLarIngenMidlertidigeFilerIgjen)
{
    const fs::path sti = Skriv("m.s2p", std::string(100000, 'x'));
    TPunkt p;
    p.Frekvens = 5;
    p.HarS11 = true;
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(sti, {p}, {}, 50, melding)) << melding;
    EXPECT_EQ(LesAlt(sti),
              "! Kjernfin 0.1.8\r\n# HZ S RI R 50\r\n"
              "5 0.00000000E+00 0.00000000E+00 0.00000000E+00 0.00000000E+00 0 0 0 0\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Mappe), fs::directory_iterator{}), 1);
}

TEST_F(TouchstoneMappe, GamleDataSkrivesAldriOverPaaStedet)
{
    // A hard link keeps the old file's data: the new file is written beside
    // it and renamed into place, never truncated and rewritten in place.
    const fs::path sti = Skriv("h.s2p", "gammelt innhold");
    std::error_code ec;
    fs::create_hard_link(sti, Mappe / "kopi", ec);
    if (ec) GTEST_SKIP() << "ingen harde lenker her: " << ec.message();
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(sti, {}, {}, 50, melding)) << melding;
    EXPECT_EQ(LesAlt(Mappe / "kopi"), "gammelt innhold");
    EXPECT_EQ(LesAlt(sti), "! Kjernfin 0.1.8\r\n# HZ S RI R 50\r\n");
}

TEST_F(TouchstoneMappe, SkriverGjennomLenke)
{
    const fs::path maal = Skriv("maal.s2p", "gammel");
    const fs::path lenke = Mappe / "lenke.s2p";
    std::error_code ec;
    fs::create_symlink(maal, lenke, ec);
    if (ec) GTEST_SKIP() << "ingen symbolske lenker her: " << ec.message();
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(lenke, {}, {}, 50, melding)) << melding;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(lenke)));
    EXPECT_EQ(LesAlt(maal), "! Kjernfin 0.1.8\r\n# HZ S RI R 50\r\n");
}

TEST_F(TouchstoneMappe, FeilGisSomVerdiMedSystemetsTekst)
{
    const std::string start = "Kunne ikke lagre filen: ";
    std::vector<fs::path> stier{Mappe / "mangler" / "x.s2p", Mappe};
    for (const fs::path& sti : stier) {
        std::string melding;
        EXPECT_FALSE(SkrivTouchstone(sti, {}, {"k"}, 50, melding)) << sti;
        ASSERT_GT(melding.size(), start.size()) << melding;
        EXPECT_EQ(melding.substr(0, start.size()), start);
    }
}

TEST_F(TouchstoneMappe, SkrivebeskyttetFilErstattesIkke)
{
    const fs::path sti = Skriv("laast.s2p", "gammel");
    fs::permissions(sti, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        std::ofstream proeve(sti, std::ios::app);
        if (proeve) GTEST_SKIP() << "kjører med rettigheter som overstyrer filrettighetene";
    }
    std::string melding;
    EXPECT_FALSE(SkrivTouchstone(sti, {}, {}, 50, melding));
    EXPECT_EQ(melding.rfind("Kunne ikke lagre filen: ", 0), 0u) << melding;
    EXPECT_EQ(LesAlt(sti), "gammel");
}

TEST_F(TouchstoneMappe, SkrivebeskyttetMappeLarFilenStaa)
{
    const fs::path sti = Skriv("f.s2p", "gammel");
    fs::permissions(Mappe, fs::perms::owner_read | fs::perms::owner_exec);
    {
        std::ofstream proeve(Mappe / "proeve");
        if (proeve) GTEST_SKIP() << "kjører med rettigheter som overstyrer mapperettighetene";
    }
    std::string melding;
    EXPECT_FALSE(SkrivTouchstone(sti, {}, {}, 50, melding));
    EXPECT_EQ(melding.rfind("Kunne ikke lagre filen: ", 0), 0u) << melding;
    EXPECT_EQ(LesAlt(sti), "gammel");
}

}  // namespace
