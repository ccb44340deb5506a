// kjernfin-cli materialer [--materialer MAPPE] [--brukermaterialer MAPPE]
// [--json]: lists the material library as the program reads it at start,
// the user's own materials included.
#include "familie.h"
#include "felles_bibliotek.h"
#include "felles_utskrift.h"
#include "filer.h"
#include "kommando.h"
#include "punkter.h"

#include <nlohmann/json.hpp>

namespace {

const char* const Bruk =
    "kjernfin-cli materialer [--materialer MAPPE] [--brukermaterialer MAPPE] [--json]";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli materialer: " << tekst << "\nBruk: " << Bruk << "\n";
    return 2;
}

int KjorMaterialer(const std::vector<std::string>& argumenter, std::ostream& ut,
                   std::ostream& feil)
{
    std::filesystem::path mappe;
    std::filesystem::path brukermappe;
    bool json = false;
    for (size_t i = 0; i < argumenter.size(); ++i) {
        const std::string& a = argumenter[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--materialer") {
            if (i + 1 >= argumenter.size()) return Bruksfeil(feil, "--materialer mangler mappe.");
            mappe = StiFraTekst(argumenter[++i]);
        } else if (a == "--brukermaterialer") {
            if (i + 1 >= argumenter.size()) {
                return Bruksfeil(feil, "--brukermaterialer mangler mappe.");
            }
            brukermappe = StiFraTekst(argumenter[++i]);
        } else {
            return Bruksfeil(feil, "ukjent argument «" + a + "».");
        }
    }

    if (!SjekkMaterialmappe(mappe, feil)) return 1;
    const TLestBibliotek b = LesBibliotek(mappe, brukermappe);
    MeldUleseligeMaterialer(b, feil);

    if (json) {
        nlohmann::ordered_json liste = nlohmann::ordered_json::array();
        for (const auto& m : b.Materialer) {
            liste.push_back({{"Navn", m->Navn},
                             {"Type", m->Type},
                             {"Kilde", m->Kilde},
                             {"Merknad", m->Merknad},
                             {"Filnavn", m->Filnavn},
                             {"Punkter", m->Frekvenser.size()},
                             {"FFra", JsonTall(m->Frekvenser.front())},
                             {"FTil", JsonTall(m->Frekvenser.back())},
                             {"KatalogMuI", JsonTall(KatalogMuI(*m))},
                             {"KatalogRlikX", JsonTall(KatalogRlikX(*m))},
                             {"ToleranseUnder", JsonTall(m->ToleranseUnder)},
                             {"ToleranseOver", JsonTall(m->ToleranseOver)},
                             {"ToleranseAntatt", m->ToleranseAntatt},
                             {"ToleranseKilde", m->ToleranseKilde},
                             {"AlToleranse", JsonTall(m->AlToleranse)},
                             {"TempKoeffisient", JsonTall(m->TempKoeffisient)},
                             {"TempKilde", m->TempKilde},
                             {"Tilsvarende", TilsvarendeFamilier(*m, b.Materialer)}});
        }
        const nlohmann::ordered_json svar = {{"mappe", AbsoluttMappe(b.Mappe)},
                                     {"antall", b.Materialer.size()},
                                     {"brukermappe", b.Brukermappe.empty()
                                                         ? nlohmann::ordered_json(nullptr)
                                                         : nlohmann::ordered_json(
                                                               AbsoluttMappe(b.Brukermappe))},
                                     {"antallEgne", b.AntEgne},
                                     {"materialer", liste},
                                     {"feil", b.Feiltekst}};
        ut << svar.dump(2) << "\n";
    } else {
        if (b.Materialer.empty()) {
            ut << "Fant ingen materialfiler i " << StiTekst(b.Mappe) << "\n";
        } else {
            ut << b.Materialer.size() - static_cast<size_t>(b.AntEgne)
               << " materialer lest fra " << AbsoluttMappe(b.Mappe) << "\n";
        }
        if (b.AntEgne > 0) {
            ut << b.AntEgne << " egne materialer lest fra " << AbsoluttMappe(b.Brukermappe)
               << "\n";
        }
        for (const auto& m : b.Materialer) {
            const double rlikx = KatalogRlikX(*m);
            ut << m->Navn << " | " << m->Type << " | " << m->Kilde << " | " << m->Merknad << " | "
               << m->Filnavn << " | " << m->Frekvenser.size() << " punkter | "
               << FormaterFrekvens(m->Frekvenser.front()) << " \xE2\x80\x93 "
               << FormaterFrekvens(m->Frekvenser.back()) << " | \xC2\xB5i "
               << FormaterTall(KatalogMuI(*m), 0) << " | R = X "
               << (std::isnan(rlikx) ? std::string("\xE2\x80\x93") : FormaterFrekvens(rlikx))
               << " | toleranse " << ToleranseTekst(*m);
            if (!std::isnan(m->AlToleranse)) {
                ut << ", AL \xC2\xB1" << FormaterKort(100.0 * m->AlToleranse, 1) << " %";
            }
            if (!std::isnan(m->TempKoeffisient)) {
                ut << ", " << FormaterKort(100.0 * m->TempKoeffisient, 2) << " %/\xC2\xB0" "C";
            }
            ut << " | " << m->ToleranseKilde;
            const std::vector<std::string> tilsvarende = TilsvarendeFamilier(*m, b.Materialer);
            ut << " | tilsvarende: ";
            if (tilsvarende.empty()) ut << "\xE2\x80\x93";
            for (std::size_t i = 0; i < tilsvarende.size(); ++i) ut << (i ? ", " : "") << tilsvarende[i];
            ut << "\n";
        }
    }
    return b.Feiltekst.empty() && b.LikeNavn.empty() ? 0 : 1;
}

const RegistrerKommando Registrering(
    "materialer", Bruk,
    "Lister materialbiblioteket (navn, type, kilde, merknad, fil, antall punkter, "
    "frekvensområde, katalog-µi, R = X, produsentens toleranse med kilde); uleselige filer og navn som flere materialer deler "
    "nevnes på standard feil.",
    KjorMaterialer);

}  // namespace
