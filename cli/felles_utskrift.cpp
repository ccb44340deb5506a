#include "felles_utskrift.h"

#include <cmath>
#include <ctime>

nlohmann::ordered_json JsonTall(double verdi)
{
    if (!std::isfinite(verdi)) return nullptr;
    return verdi;
}

std::string UtenCr(const std::string& tekst)
{
    std::string r;
    r.reserve(tekst.size());
    for (char c : tekst) {
        if (c != '\r') r += c;
    }
    return r;
}

void SkrivFilmeldinger(const TLesteFiler& lest, std::ostream& feil)
{
    for (const auto& f : lest.Feil) feil << f.Filnavn << ": " << f.Melding << "\n";
    for (const auto& f : lest.Advarsler) feil << f.Filnavn << ": " << f.Melding << "\n";
}
