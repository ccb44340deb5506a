#include "filer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

// The system's converters put U+FFFD for what cannot be converted instead
// of failing.
std::string Utf8Tekst(std::wstring_view bred)
{
    if (bred.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, bred.data(), static_cast<int>(bred.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string tekst(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, bred.data(), static_cast<int>(bred.size()), tekst.data(),
                            n, nullptr, nullptr);
    }
    return tekst;
}

std::wstring Utf16Tekst(std::string_view tekst)
{
    if (tekst.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()),
                                      nullptr, 0);
    std::wstring bred(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), bred.data(),
                            n);
    }
    return bred;
}
#endif

std::string StiTekst(const std::filesystem::path& sti)
{
#ifdef _WIN32
    return Utf8Tekst(sti.native());
#else
    return sti.native();
#endif
}

std::filesystem::path StiFraTekst(std::string_view tekst)
{
#ifdef _WIN32
    return std::filesystem::path(Utf16Tekst(tekst));
#else
    return std::filesystem::path(std::string(tekst));
#endif
}

std::vector<std::string> ProgramArgumenter(int argc, char** argv)
{
#ifdef _WIN32
    int antall = 0;
    if (LPWSTR* bred = CommandLineToArgvW(GetCommandLineW(), &antall)) {
        std::vector<std::string> argumenter;
        for (int i = 1; i < antall; ++i) argumenter.push_back(Utf8Tekst(bred[i]));
        LocalFree(bred);
        return argumenter;
    }
#endif
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::optional<std::string> MiljoeVariabel(const char* navn)
{
#ifdef _WIN32
    const wchar_t* verdi = _wgetenv(Utf16Tekst(navn).c_str());
    if (verdi == nullptr) return std::nullopt;
    return Utf8Tekst(verdi);
#else
    const char* verdi = std::getenv(navn);
    if (verdi == nullptr) return std::nullopt;
    return std::string(verdi);
#endif
}

bool ErVanligFil(const std::filesystem::path& sti, std::string& feiltekst)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(sti, ec);
    if (ec) {
        feiltekst = Systemtekst(ec);
        return false;
    }
    if (fs::is_directory(status)) {
        feiltekst = Systemtekst(EISDIR);
        return false;
    }
    if (!fs::is_regular_file(status)) {
        feiltekst = "ikke en vanlig fil";
        return false;
    }
    return true;
}

namespace {

// The file that is written: through a symbolic link the file it points to.
bool Maalfil(const std::filesystem::path& sti, std::filesystem::path& maal,
             std::string& feiltekst)
{
    namespace fs = std::filesystem;
    maal = sti;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(sti, ec))) {
        maal = fs::canonical(sti, ec);
        if (ec) {
            feiltekst = Systemtekst(ec);
            return false;
        }
    }
    return true;
}

// The folder the target goes into must exist and be a folder. Checked here
// rather than left to the opening of the file, whose error for a file in the
// way differs between systems.
bool MappenFinnes(const std::filesystem::path& maal, std::string& feiltekst)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path mappe = maal.parent_path().empty() ? fs::path(".") : maal.parent_path();
    const auto mappestatus = fs::status(mappe, ec);
    if (ec) {
        feiltekst = Systemtekst(ec);
        return false;
    }
    if (!fs::is_directory(mappestatus)) {
        feiltekst = Systemtekst(ENOTDIR);
        return false;
    }
    return true;
}

// An existing target must be a file that can itself be opened for writing.
bool KanErstattes(const std::filesystem::path& maal, const std::filesystem::file_status& status,
                  std::string& feiltekst)
{
    namespace fs = std::filesystem;
    if (fs::is_directory(status)) {
        feiltekst = Systemtekst(EISDIR);
        return false;
    }
    errno = 0;
    std::ofstream proeve(maal, std::ios::binary | std::ios::app);
    if (!proeve) {
        feiltekst = Systemtekst(errno);
        return false;
    }
    return true;
}

// What both the check and the writing start with: the file that is written,
// its folder, and an existing target that may be replaced. `status` is that
// of the target (not found when it does not exist).
bool ForberedSkriving(const std::filesystem::path& sti, std::filesystem::path& maal,
                      std::filesystem::file_status& status, std::string& feiltekst)
{
    namespace fs = std::filesystem;
    if (!Maalfil(sti, maal, feiltekst) || !MappenFinnes(maal, feiltekst)) return false;
    std::error_code ec;
    status = fs::status(maal, ec);
    if (ec || !fs::exists(status)) {
        status = fs::file_status(fs::file_type::not_found);
        return true;
    }
    return KanErstattes(maal, status, feiltekst);
}

// A name beside the target that no other file there has.
std::filesystem::path MidlertidigNavn(const std::filesystem::path& maal)
{
    static std::atomic<unsigned> teller{0};
    const auto tid = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path midlertidig;
    for (int forsok = 0; forsok < 100; ++forsok) {
        midlertidig = maal;
        midlertidig += ".";
        midlertidig += std::to_string((tid + teller++) % 1000000007ULL);
        midlertidig += ".tmp";
        std::error_code ec;
        if (!std::filesystem::exists(midlertidig, ec)) break;
    }
    return midlertidig;
}

}  // namespace

bool KanSkrives(const std::filesystem::path& sti, std::string& feiltekst)
{
    namespace fs = std::filesystem;
    feiltekst.clear();
    fs::path maal;
    fs::file_status status;
    if (!ForberedSkriving(sti, maal, status, feiltekst)) return false;

    // The folder must take the temporary file the writing starts with.
    const fs::path proeve = MidlertidigNavn(maal);
    errno = 0;
    std::ofstream ut(proeve, std::ios::binary | std::ios::trunc);
    if (!ut) {
        feiltekst = Systemtekst(errno);
        return false;
    }
    ut.close();
    std::error_code ec;
    fs::remove(proeve, ec);
    return true;
}

bool SkrivHeleFilen(const std::filesystem::path& sti, std::string_view innhold,
                    std::string& feiltekst)
{
    namespace fs = std::filesystem;
    feiltekst.clear();

    fs::path maal;
    fs::file_status status;
    if (!ForberedSkriving(sti, maal, status, feiltekst)) return false;
    const bool finnes = fs::exists(status);
    std::error_code ec;

    const fs::path midlertidig = MidlertidigNavn(maal);
    {
        errno = 0;
        std::ofstream ut(midlertidig, std::ios::binary | std::ios::trunc);
        if (!ut) {
            feiltekst = Systemtekst(errno);
            return false;
        }
        ut.write(innhold.data(), static_cast<std::streamsize>(innhold.size()));
        ut.flush();
        const int skrivefeil = errno;
        ut.close();
        if (!ut) {
            feiltekst = Systemtekst(skrivefeil != 0 ? skrivefeil : errno);
            fs::remove(midlertidig, ec);
            return false;
        }
    }
    if (finnes) fs::permissions(midlertidig, status.permissions(), ec);
    fs::rename(midlertidig, maal, ec);
    if (ec) {
        feiltekst = Systemtekst(ec);
        std::error_code ignorert;
        fs::remove(midlertidig, ignorert);
        return false;
    }
    return true;
}
