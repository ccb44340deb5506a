// A scratch folder for one test, shared by the tests of every module.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

// A fresh folder under the system's temporary folder, removed with
// everything in it at the end. Its name is "kjernfin-", the running test's
// suite and name, and a random number: the same tests may run at once from
// another build on this machine. Characters other than ASCII letters, digits,
// "-" and "_" in the test's name (parameterised tests have "/" in theirs)
// become "_", so the folder is always one level below the temporary folder.
class TMidlertidigMappe {
public:
    TMidlertidigMappe() : Sti(NyttNavn())
    {
        std::filesystem::create_directories(Sti);
    }
    ~TMidlertidigMappe()
    {
        std::error_code ec;
        if (std::filesystem::remove_all(Sti, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
        // A test may have taken the write permission from a folder inside.
        std::filesystem::permissions(Sti, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (std::filesystem::recursive_directory_iterator it(Sti, ec), slutt;
             !ec && it != slutt; it.increment(ec)) {
            // Windows removes no read-only file either.
            std::error_code ignorert;
            std::filesystem::permissions(it->path(),
                                         it->is_directory(ignorert)
                                             ? std::filesystem::perms::owner_all
                                             : std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignorert);
        }
        std::filesystem::remove_all(Sti, ec);
    }
    TMidlertidigMappe(const TMidlertidigMappe&) = delete;
    TMidlertidigMappe& operator=(const TMidlertidigMappe&) = delete;

    // Writes `innhold` byte for byte as the file `navn` in the folder.
    std::filesystem::path Skriv(const std::string& navn, std::string_view innhold) const
    {
        const std::filesystem::path fil = Sti / navn;
        std::ofstream ut(fil, std::ios::binary);
        ut.write(innhold.data(), static_cast<std::streamsize>(innhold.size()));
        return fil;
    }

    const std::filesystem::path Sti;

private:
    static std::filesystem::path NyttNavn()
    {
        std::string navn = "kjernfin-";
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
            navn += std::string(test->test_suite_name()) + "-" + test->name() + "-";
        }
        for (char& c : navn) {
            const bool tillatt = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                 (c >= '0' && c <= '9') || c == '-' || c == '_';
            if (!tillatt) c = '_';
        }
        std::random_device tilfeldig;
        std::mt19937_64 tall((static_cast<std::uint64_t>(tilfeldig()) << 32) ^ tilfeldig());
        for (;;) {
            const std::filesystem::path sti =
                std::filesystem::temp_directory_path() / (navn + std::to_string(tall()));
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(sti, ec))) return sti;
        }
    }
};
