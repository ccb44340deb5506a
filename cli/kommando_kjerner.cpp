// kjernfin-cli kjerner [--json]: lists the standard cores as the program
// reads them at start from "kjerner.txt" beside itself.
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "kommando.h"
#include "punkter.h"

#include <nlohmann/json.hpp>

namespace {

const char* const Bruk = "kjernfin-cli kjerner [--json]";

int KjorKjerner(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    bool json = false;
    for (const std::string& a : argumenter) {
        if (a != "--json") {
            feil << "kjernfin-cli kjerner: ukjent argument «" << a << "».\nBruk: " << Bruk << "\n";
            return 2;
        }
        json = true;
    }

    const TKjerneliste liste = LesKjernelisten();
    if (!liste.Lest) feil << IngenKjernelisteTekst(liste) << "\n";

    if (json) {
        nlohmann::ordered_json kjerner = nlohmann::ordered_json::array();
        for (const TKjerne& k : liste.Kjerner) {
            kjerner.push_back(
                {{"Navn", k.Navn}, {"OD", k.OD}, {"ID", k.ID}, {"H", k.H}, {"Merknad", k.Merknad}});
        }
        ut << kjerner.dump(2) << "\n";
    } else if (liste.Lest) {
        ut << liste.Kjerner.size() << " kjerner lest fra " << AbsoluttMappe(liste.Fil) << "\n";
        for (const TKjerne& k : liste.Kjerner) {
            ut << k.Navn << " | OD " << FormaterTall(k.OD, 2) << " | ID " << FormaterTall(k.ID, 2)
               << " | h " << FormaterTall(k.H, 2) << " | " << k.Merknad << "\n";
        }
    }
    return liste.Lest ? 0 : 1;
}

const RegistrerKommando Registrering(
    "kjerner", Bruk,
    "Lister standardkjernene i kjerner.txt ved programmet (navn, OD, ID og h i mm, merknad), "
    "eller en JSON-liste med --json. Navnene kan brukes med --kjerne i analyser og maal.",
    KjorKjerner);

}  // namespace
