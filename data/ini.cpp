#include "ini.h"

#include "filer.h"
#include "tekstfil.h"

#include <algorithm>

namespace {

bool LikeNavn(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiSmaa(a) == AsciiSmaa(b);
}

// A line break inside a name or value would end its line in the file and
// make the rest a line of its own; it is written as a blank.
std::string EnLinje(std::string_view tekst)
{
    std::string r(tekst);
    std::replace(r.begin(), r.end(), '\r', ' ');
    std::replace(r.begin(), r.end(), '\n', ' ');
    return r;
}

template <typename Liste>
auto FinnNavn(Liste& liste, std::string_view navn)
{
    return std::find_if(liste.begin(), liste.end(),
                        [&](const auto& e) { return LikeNavn(e.Navn, navn); });
}

}  // namespace

void TIniFil::LesTekst(std::string_view tekst)
{
    seksjoner_.clear();
    TSeksjon* seksjon = nullptr;
    for (const std::string_view raa : TekstLinjer(tekst)) {
        const std::string_view linje = UtenBlanke(raa);
        if (linje.empty() || linje.front() == ';' || linje.front() == '#') continue;
        if (linje.front() == '[' && linje.back() == ']') {
            const std::string_view navn = UtenBlanke(linje.substr(1, linje.size() - 2));
            // A section that comes again gathers its keys in its first place.
            auto funnet = FinnNavn(seksjoner_, navn);
            if (funnet == seksjoner_.end()) {
                seksjoner_.push_back({std::string(navn), {}});
                seksjon = &seksjoner_.back();
            } else {
                seksjon = &*funnet;
            }
            continue;
        }
        const size_t lik = linje.find('=');
        if (seksjon == nullptr || lik == std::string_view::npos) continue;
        const std::string_view navn = UtenBlanke(linje.substr(0, lik));
        if (navn.empty()) continue;
        // As with the system's own INI reading, the first of repeated keys counts.
        if (FinnNavn(seksjon->Nokler, navn) != seksjon->Nokler.end()) continue;
        seksjon->Nokler.push_back({std::string(navn), std::string(UtenBlanke(linje.substr(lik + 1)))});
    }
}

bool TIniFil::LesFil(const std::filesystem::path& fil)
{
    std::string innhold;
    std::string feiltekst;
    if (!LesTekstfil(fil, innhold, feiltekst)) {
        seksjoner_.clear();
        return false;
    }
    LesTekst(innhold);
    return true;
}

std::optional<std::string> TIniFil::Hent(std::string_view seksjon, std::string_view nokkel) const
{
    const auto s = FinnNavn(seksjoner_, seksjon);
    if (s == seksjoner_.end()) return std::nullopt;
    const auto n = FinnNavn(s->Nokler, nokkel);
    if (n == s->Nokler.end()) return std::nullopt;
    return n->Verdi;
}

void TIniFil::Sett(std::string_view seksjon, std::string_view nokkel, std::string_view verdi)
{
    auto s = FinnNavn(seksjoner_, seksjon);
    if (s == seksjoner_.end()) {
        seksjoner_.push_back({EnLinje(seksjon), {}});
        s = seksjoner_.end() - 1;
    }
    auto n = FinnNavn(s->Nokler, nokkel);
    if (n == s->Nokler.end()) {
        s->Nokler.push_back({EnLinje(nokkel), EnLinje(verdi)});
    } else {
        n->Verdi = EnLinje(verdi);
    }
}

std::string TIniFil::Tekst() const
{
    std::string tekst;
    for (size_t i = 0; i < seksjoner_.size(); ++i) {
        if (i > 0) tekst += "\r\n";
        tekst += "[" + seksjoner_[i].Navn + "]\r\n";
        for (const TNokkel& n : seksjoner_[i].Nokler) tekst += n.Navn + "=" + n.Verdi + "\r\n";
    }
    return tekst;
}

bool TIniFil::LagreFil(const std::filesystem::path& fil, std::string& feiltekst) const
{
    return SkrivHeleFilen(fil, Tekst(), feiltekst);
}
