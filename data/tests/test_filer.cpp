#include "filer.h"
#include "midlertidig_mappe.h"
#include "navngitt_ror.h"
#include "tekstfil.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names with letters of the ANSI code page of a Norwegian Windows (å, ø, æ,
// "–") and beyond it (Ω, the Greek μ).
const std::vector<std::string> NavnUtenforAscii = {
    "Målinger/kjerne ø.s2p",
    "Ω – μ æøå ÆØÅ",
    "plain.s1p",
};

TEST(StiFraTekst, Utf8GirSammeNavnTilbake)
{
    for (const std::string& tekst : NavnUtenforAscii) {
        const fs::path sti = StiFraTekst(tekst);
        EXPECT_EQ(sti, fs::path(std::u8string(tekst.begin(), tekst.end()))) << tekst;
        EXPECT_EQ(StiTekst(sti), tekst);
    }
#ifdef _WIN32
    // The system's name is the UTF-16 of the text, not its bytes read in the
    // ANSI code page ("Ã¸").
    EXPECT_EQ(StiFraTekst("ø Ω").native(), L"\u00F8 \u03A9");
#endif
}

TEST(StiFraTekst, UgyldigUtf8GirEnStiSomIkkeFinnes)
{
    // Bytes that are not UTF-8 (a Latin-1 "ø") name no file, and nothing is
    // thrown on the way to the reader's message.
    fs::path sti;
    ASSERT_NO_THROW(sti = StiFraTekst("kjerne \xF8.s2p"));
    ASSERT_NO_THROW(StiTekst(sti));
    TPunkter punkter;
    double z0 = 0.0;
    std::string melding;
    EXPECT_FALSE(LesTouchstone(sti, punkter, z0, melding));
    EXPECT_EQ(melding.rfind("Kunne ikke lese filen: ", 0), 0u) << melding;
}

class FilnavnUtenforAscii : public ::testing::Test {
protected:
    TMidlertidigMappe Tmp;
    const fs::path Mappe = Tmp.Sti;
};

TEST_F(FilnavnUtenforAscii, TouchstoneSkrivesOgLesesUnderSittNavn)
{
    const std::string tekst = StiTekst(Mappe) + "/Målinger Ω/kjerne ø.s2p";
    const fs::path sti = StiFraTekst(tekst);
    fs::create_directories(sti.parent_path());
    TPunkt p;
    p.Frekvens = 1e6;
    p.S11 = {0.5, -0.25};
    p.HarS11 = true;
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(sti, {p}, {"Kilde: kjerne ø.s2p"}, 50.0, melding)) << melding;

    // On disk under exactly that name, beside nothing else.
    const fs::path mappe = Mappe / fs::path(u8"Målinger Ω");
    std::vector<fs::path> navn;
    for (const auto& e : fs::directory_iterator(mappe)) navn.push_back(e.path().filename());
    EXPECT_EQ(navn, std::vector<fs::path>{fs::path(u8"kjerne ø.s2p")});

    // The text went out byte for byte: CR LF stays CR LF, also on Windows.
    std::ifstream inn(mappe / fs::path(u8"kjerne ø.s2p"), std::ios::binary);
    const std::string innhold(std::istreambuf_iterator<char>(inn), {});
    EXPECT_EQ(innhold.substr(0, innhold.find("# ")),
              "! Kjernfin 0.1.8\r\n! Kilde: kjerne ø.s2p\r\n");
    EXPECT_EQ(innhold.find("\r\r"), std::string::npos);

    TPunkter lest;
    double z0 = 0.0;
    ASSERT_TRUE(LesTouchstone(StiFraTekst(tekst), lest, z0, melding)) << melding;
    ASSERT_EQ(lest.size(), 1u);
    EXPECT_EQ(lest[0].S11, p.S11);
}

TEST(MiljoeVariabel, VerdiUtenforAsciiOgManglendeVariabel)
{
    const char* const navn = "KJERNFIN_PROEVE_MILJOE";
#ifdef _WIN32
    ASSERT_EQ(_wputenv_s(L"KJERNFIN_PROEVE_MILJOE", L"C:\\Users\\Bj\u00F8rn \u03A9"), 0);
#else
    ASSERT_EQ(setenv(navn, "C:\\Users\\Bjørn Ω", 1), 0);
#endif
    EXPECT_EQ(MiljoeVariabel(navn), std::optional<std::string>("C:\\Users\\Bjørn Ω"));
#ifdef _WIN32
    ASSERT_EQ(_wputenv_s(L"KJERNFIN_PROEVE_MILJOE", L""), 0);
#else
    ASSERT_EQ(unsetenv(navn), 0);
#endif
    EXPECT_EQ(MiljoeVariabel(navn), std::nullopt);
}

// On Windows the arguments come from the wide command line; kjernfin-cli's
// own test with file names outside the ANSI code page covers that.
#ifndef _WIN32
TEST(ProgramArgumenter, UtenProgramnavnet)
{
    char program[] = "kjernfin-cli";
    char les[] = "les";
    char fil[] = "Målinger/kjerne ø.s2p";
    char* argv[] = {program, les, fil, nullptr};
    EXPECT_EQ(ProgramArgumenter(3, argv), (std::vector<std::string>{"les", fil}));
    EXPECT_TRUE(ProgramArgumenter(1, argv).empty());
    EXPECT_TRUE(ProgramArgumenter(0, argv).empty());
}
#endif

size_t AntallFiler(const fs::path& mappe)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(mappe), fs::directory_iterator()));
}

// KanSkrives answers before anything is made for the file, with the text
// SkrivHeleFilen would fail with, and leaves nothing behind.
TEST(KanSkrives, SvarerSomSkrivingenVille)
{
    TMidlertidigMappe mappe;
    mappe.Skriv("fil", "gammelt");
    fs::create_directories(mappe.Sti / "mappe");
    const std::string mangler = "filen eller mappen finnes ikke";
    const std::string ikke_mappe = "en del av stien er ikke en mappe";
    const std::string er_mappe = "er en mappe";
    const struct {
        fs::path Sti;
        bool Ok;
        std::string Tekst;
    } tilfeller[] = {
        {mappe.Sti / "ny.s2p", true, ""},
        {mappe.Sti / "fil", true, ""},
        {mappe.Sti / "finnes_ikke" / "ny.s2p", false, mangler},
        {mappe.Sti / "fil" / "ny.s2p", false, ikke_mappe},
        {mappe.Sti / "mappe", false, er_mappe},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Sti.string());
        std::string tekst = "x";
        EXPECT_EQ(KanSkrives(t.Sti, tekst), t.Ok);
        EXPECT_EQ(tekst, t.Tekst);
        std::string skrivetekst;
        EXPECT_EQ(SkrivHeleFilen(t.Sti, "nytt", skrivetekst), t.Ok);
        EXPECT_EQ(skrivetekst, t.Tekst);
    }
    EXPECT_EQ(AntallFiler(mappe.Sti), 3u);  // fil, mappe and ny.s2p
}

// A named pipe, a device and a folder are not regular files; a link to a
// regular file is.
TEST(ErVanligFil, BareVanligeFiler)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Skriv("fil", "x");
    std::string tekst;
    EXPECT_TRUE(ErVanligFil(fil, tekst));
    EXPECT_EQ(tekst, "");
    std::error_code ec;
    fs::create_symlink(fil, mappe.Sti / "lenke", ec);
    if (!ec) {
        EXPECT_TRUE(ErVanligFil(mappe.Sti / "lenke", tekst));
    }
    EXPECT_FALSE(ErVanligFil(mappe.Sti, tekst));
    EXPECT_EQ(tekst, "er en mappe");
    EXPECT_FALSE(ErVanligFil(mappe.Sti / "finnes_ikke", tekst));
    EXPECT_EQ(tekst, "filen eller mappen finnes ikke");
#if defined(__unix__) || defined(__APPLE__)
    EXPECT_FALSE(ErVanligFil("/dev/null", tekst));
    EXPECT_EQ(tekst, "ikke en vanlig fil");
#endif
}

// The shared reader of the small text files (materials, standard cores,
// settings) refuses a named pipe at once.
TEST(LesTekstfil, RorAvvisesStraks)
{
#ifdef KJERNFIN_HAR_NAVNGITT_ROR
    TMidlertidigMappe mappe;
    const fs::path ror = mappe.Sti / "kjerner.txt";
    ASSERT_TRUE(LagNavngittRor(ror));
    std::string innhold = "uendret", tekst;
    bool ok = true;
    EXPECT_TRUE(ReturnererUtenAaBlokkere(ror, [&] { ok = LesTekstfil(ror, innhold, tekst); }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(tekst, "ikke en vanlig fil");
    EXPECT_EQ(innhold, "uendret");
#else
    GTEST_SKIP() << "navngitte rør prøves bare på POSIX-systemer";
#endif
}

}  // namespace
