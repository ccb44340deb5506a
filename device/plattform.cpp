#include "plattform.h"

#include "filer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

bool ErBlank(char c) { return c == ' ' || c == '\t'; }

char Smaa(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

std::int64_t Millisekunder()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string PortnavnFraValg(const std::string& valg)
{
    std::size_t a = 0, b = valg.size();
    while (a < b && ErBlank(valg[a])) ++a;
    while (b > a && ErBlank(valg[b - 1])) --b;
    std::string navn = valg.substr(a, b - a);
    const auto blank = std::find_if(navn.begin(), navn.end(), ErBlank);
    navn.erase(blank, navn.end());
    return navn;
}

std::string EnhetsSti(const std::string& portnavn)
{
#ifdef _WIN32
    return "\\\\.\\" + portnavn;
#else
    if (!portnavn.empty() && portnavn.front() == '/') return portnavn;
    return "/dev/" + portnavn;
#endif
}

std::string RegisterOppfoering(const std::string& portnavn, const std::string& verdinavn)
{
    const auto skille = verdinavn.find_last_of('\\');
    const std::string enhet = skille == std::string::npos ? verdinavn : verdinavn.substr(skille + 1);
    return portnavn + " (" + enhet + ")";
}

void SorterPortliste(std::vector<std::string>& liste)
{
    std::sort(liste.begin(), liste.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(Smaa(x)) < static_cast<unsigned char>(Smaa(y));
            });
    });
}

void NullstillSystemfeil()
{
#ifdef _WIN32
    SetLastError(0);
#endif
    errno = 0;
}

int SisteSystemfeil()
{
#ifdef _WIN32
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

int SystemkodeFor(TPortfeil feil)
{
#ifdef _WIN32
    switch (feil) {
    case TPortfeil::IkkeFunnet: return ERROR_FILE_NOT_FOUND;
    case TPortfeil::IngenTilgang: return ERROR_ACCESS_DENIED;
    case TPortfeil::Opptatt: return ERROR_ACCESS_DENIED;
    case TPortfeil::Annen: break;
    }
    return ERROR_GEN_FAILURE;
#else
    switch (feil) {
    case TPortfeil::IkkeFunnet: return ENOENT;
    case TPortfeil::IngenTilgang: return EACCES;
    case TPortfeil::Opptatt: return EBUSY;
    case TPortfeil::Annen: break;
    }
    return EIO;
#endif
}

#ifdef _WIN32

void ListRegisterPorter(std::vector<std::string>& liste, const wchar_t* nokkel, bool brukerens)
{
    liste.clear();
    HKEY h = nullptr;
    if (RegOpenKeyExW(brukerens ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, nokkel, 0, KEY_READ,
                      &h) != ERROR_SUCCESS) {
        return;
    }
    DWORD maks_navn = 0;
    DWORD maks_data = 0;
    if (RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &maks_navn, &maks_data, nullptr, nullptr) != ERROR_SUCCESS) {
        RegCloseKey(h);
        return;
    }
    // Room for the terminating nulls; the data is read as whole wide characters.
    std::vector<wchar_t> navn(maks_navn + 1);
    std::vector<wchar_t> data(maks_data / sizeof(wchar_t) + 2);
    for (DWORD i = 0;; ++i) {
        DWORD navnlengde = static_cast<DWORD>(navn.size());
        DWORD datalengde = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = 0;
        const LONG r = RegEnumValueW(h, i, navn.data(), &navnlengde, nullptr, &type,
                                     reinterpret_cast<BYTE*>(data.data()), &datalengde);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        std::size_t tegn = datalengde / sizeof(wchar_t);
        while (tegn > 0 && data[tegn - 1] == L'\0') --tegn;
        liste.push_back(RegisterOppfoering(Utf8Tekst({data.data(), tegn}),
                                           Utf8Tekst({navn.data(), navnlengde})));
    }
    RegCloseKey(h);
    SorterPortliste(liste);
}

#endif
