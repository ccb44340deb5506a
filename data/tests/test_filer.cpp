#include "filer.h"
#include "midlertidig_mappe.h"
#include "navngitt_ror.h"
#include "tekstfil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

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
    const std::string mangler = std::make_error_code(std::errc::no_such_file_or_directory).message();
    const std::string ikke_mappe = std::make_error_code(std::errc::not_a_directory).message();
    const std::string er_mappe = std::make_error_code(std::errc::is_a_directory).message();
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
    EXPECT_EQ(tekst, std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(ErVanligFil(mappe.Sti / "finnes_ikke", tekst));
    EXPECT_EQ(tekst, std::make_error_code(std::errc::no_such_file_or_directory).message());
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
