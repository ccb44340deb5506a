#include "systemfeil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <future>
#include <system_error>

// The usual codes in Norwegian, whichever way they arrive (an errno value,
// std::errc, the system category, a Windows code); any other with its number.
TEST(Systemtekst, VanligeKoderPaaNorsk)
{
    const struct {
        int Errno;
        unsigned long Windows;  // 0: none
        const char* Tekst;
    } tilfeller[] = {
        {ENOENT, 2, "filen eller mappen finnes ikke"},
        {ENOENT, 3, "filen eller mappen finnes ikke"},
        {EISDIR, 0, "er en mappe"},
        {ENOTDIR, 267, "en del av stien er ikke en mappe"},
        {EACCES, 5, "ingen tilgang"},
        {EPERM, 0, "ingen tilgang"},
        {ENOSPC, 112, "disken er full"},
        {ENOSPC, 39, "disken er full"},
        {EBUSY, 32, "filen er i bruk av et annet program"},
        {EBUSY, 33, "filen er i bruk av et annet program"},
        {EROFS, 19, "disken er skrivebeskyttet"},
        {EEXIST, 183, "finnes fra før"},
        {ENOMEM, 8, "ikke nok minne"},
        {ENAMETOOLONG, 206, "navnet er for langt"},
        {EIO, 1117, "lese- eller skrivefeil på disken"},
        {0, 0, "lese- eller skrivefeil på disken"},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Tekst);
        EXPECT_EQ(Systemtekst(t.Errno), t.Tekst);
        if (t.Errno != 0) {
            EXPECT_EQ(Systemtekst(std::error_code(t.Errno, std::generic_category())), t.Tekst);
        }
        if (t.Windows != 0) {
            EXPECT_EQ(WindowsSystemtekst(t.Windows), t.Tekst);
        }
    }
    EXPECT_EQ(Systemtekst(std::make_error_code(std::errc::is_a_directory)), "er en mappe");
    EXPECT_EQ(Systemtekst(9999), "systemfeil 9999");
    EXPECT_EQ(WindowsSystemtekst(1234), "systemfeil 1234");
    EXPECT_EQ(Systemtekst(std::make_error_code(std::future_errc::no_state)),
              "systemfeil " + std::to_string(static_cast<int>(std::future_errc::no_state)));
}

// What std::filesystem reports (in the system category: errno here, a
// Windows code on Windows) reads in Norwegian too.
TEST(Systemtekst, FilsystemetsFeil)
{
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "finnes_ikke", ec),
              static_cast<std::uintmax_t>(-1));
    ASSERT_TRUE(ec);
    EXPECT_EQ(Systemtekst(ec), "filen eller mappen finnes ikke");
}
