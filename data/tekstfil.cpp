#include "tekstfil.h"

#include "filer.h"

#include <cerrno>
#include <fstream>
#include <system_error>

bool LesTekstfil(const std::filesystem::path& fil, std::string& innhold, std::string& feiltekst)
{
    if (!ErVanligFil(fil, feiltekst)) return false;
    errno = 0;
    std::ifstream inn(fil, std::ios::binary);
    if (!inn) {
        feiltekst = Systemtekst(errno != 0 ? errno : ENOENT);
        return false;
    }
    // istream::read marks a failed read of the file as bad; copying the
    // stream buffer with << would end quietly at the error instead.
    std::string tekst;
    char blokk[65536];
    while (inn.read(blokk, sizeof blokk) || inn.gcount() > 0) {
        tekst.append(blokk, static_cast<size_t>(inn.gcount()));
        if (!inn) break;
    }
    if (inn.bad()) {
        feiltekst = Systemtekst(errno != 0 ? errno : EIO);
        return false;
    }
    innhold = std::move(tekst);
    return true;
}

std::vector<std::string_view> TekstLinjer(std::string_view tekst)
{
    if (tekst.starts_with("\xEF\xBB\xBF")) tekst.remove_prefix(3);
    std::vector<std::string_view> linjer;
    size_t start = 0;
    size_t i = 0;
    while (i < tekst.size()) {
        const char c = tekst[i];
        if (c == '\r' || c == '\n') {
            linjer.push_back(tekst.substr(start, i - start));
            if (c == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < tekst.size()) linjer.push_back(tekst.substr(start));
    return linjer;
}

std::string_view UtenBlanke(std::string_view s)
{
    size_t a = 0;
    size_t b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

std::string AsciiSmaa(std::string_view s)
{
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}
