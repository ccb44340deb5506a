#include "felles_program.h"

#include "innstillinger.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <cstdint>
#include <mach-o/dyld.h>
#endif

std::filesystem::path ProgramMappe()
{
    std::filesystem::path fil;
#if defined(_WIN32)
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            fil = std::filesystem::path(std::wstring(buf.data(), n));
            break;
        }
        buf.resize(buf.size() * 2);
    }
#elif defined(__APPLE__)
    std::uint32_t storrelse = 0;
    _NSGetExecutablePath(nullptr, &storrelse);
    std::vector<char> buf(storrelse + 1, '\0');
    if (_NSGetExecutablePath(buf.data(), &storrelse) != 0) return {};
    fil = std::filesystem::path(buf.data());
#else
    std::error_code ec;
    fil = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
#endif
    std::error_code ec2;
    const std::filesystem::path kanonisk = std::filesystem::weakly_canonical(fil, ec2);
    return (ec2 ? fil : kanonisk).parent_path();
}

namespace {

std::string Miljo(const char* navn)
{
    const char* verdi = std::getenv(navn);
    return verdi != nullptr ? verdi : "";
}

std::filesystem::path Konfigurasjonsmappe()
{
#if defined(_WIN32)
    return {};
#else
    const std::string xdg = Miljo("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg);
    const std::string hjem = Miljo("HOME");
    if (hjem.empty()) return {};
#if defined(__APPLE__)
    return std::filesystem::path(hjem) / "Library" / "Preferences";
#else
    return std::filesystem::path(hjem) / ".config";
#endif
#endif
}

}  // namespace

std::filesystem::path Innstillingsmappe()
{
    return FinnInnstillingsmappe(Miljo("APPDATA"), Konfigurasjonsmappe(), ProgramMappe());
}

