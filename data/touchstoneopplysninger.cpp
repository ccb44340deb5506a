#include "touchstoneopplysninger.h"

#include "tekstfil.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view Forstavelse = "kjernfin-";

// The fields in the order they are written, with their keys.
template <class O, class F>
void HverNokkel(O& o, F&& f)
{
    f("maate", o.Maate);
    f("kjerne", o.Kjerne);
    f("od", o.OD);
    f("id", o.ID);
    f("h", o.H);
    f("n", o.N);
    f("n2", o.N2);
    f("vikling", o.Vikling);
    f("type", o.Type);
    f("farge", o.Farge);
    f("oppgitt", o.Oppgitt);
    f("parametre", o.Parametre);
}

}  // namespace

std::string MaalteParametre(const TPunkter& punkter)
{
    const auto alle = [&](bool TPunkt::*har) {
        return !punkter.empty() &&
               std::all_of(punkter.begin(), punkter.end(), [har](const TPunkt& p) { return p.*har; });
    };
    const bool s11 = alle(&TPunkt::HarS11), s21 = alle(&TPunkt::HarS21);
    return s11 && s21 ? "s11 s21" : s11 ? "s11" : s21 ? "s21" : "";
}

std::vector<std::string> OpplysningsKommentarer(const TTouchstoneOpplysninger& o)
{
    std::vector<std::string> linjer;
    const auto legg = [&](const char* nokkel, const std::string& verdi) {
        std::string v;
        for (char c : verdi) v += (c == '\r' || c == '\n') ? ' ' : c;
        if (!UtenBlanke(v).empty()) linjer.push_back("Kjernfin-" + std::string(nokkel) + ": " + v);
    };
    HverNokkel(o, [&](const char* nokkel, const std::string& verdi) {
        legg(nokkel, verdi);
        if (std::string_view(nokkel) == "h" && o.UkjenteMaal) legg("maal", "ukjente");
    });
    return linjer;
}

TTouchstoneOpplysninger LesOpplysninger(std::string_view tekst)
{
    TTouchstoneOpplysninger o;
    bool maalLest = false;
    std::vector<std::string> lest;
    if (tekst.starts_with("\xEF\xBB\xBF")) tekst.remove_prefix(3);
    // Line by line, up to the first data row only: the rows after it are
    // the measurement.
    while (!tekst.empty()) {
        const std::size_t slutt = tekst.find_first_of("\r\n");
        const std::string_view linje = UtenBlanke(tekst.substr(0, slutt));
        tekst.remove_prefix(slutt == std::string_view::npos ? tekst.size() : slutt + 1);
        if (linje.empty() || linje.front() == '#') continue;
        if (linje.front() != '!') break;
        const std::string_view innhold = UtenBlanke(linje.substr(1));
        const std::size_t kolon = innhold.find(':');
        if (kolon == std::string_view::npos) continue;
        const std::string nokkel = AsciiSmaa(UtenBlanke(innhold.substr(0, kolon)));
        if (!nokkel.starts_with(Forstavelse)) continue;
        const std::string navn = nokkel.substr(Forstavelse.size());
        const std::string verdi(UtenBlanke(innhold.substr(kolon + 1)));
        if (navn == "maal") {
            if (!maalLest) o.UkjenteMaal = AsciiSmaa(verdi) == "ukjente";
            maalLest = true;
            continue;
        }
        HverNokkel(o, [&](const char* n, std::string& felt) {
            if (navn != n) return;
            for (const std::string& l : lest) {
                if (l == navn) return;
            }
            felt = verdi;
            lest.push_back(navn);
        });
    }
    return o;
}
