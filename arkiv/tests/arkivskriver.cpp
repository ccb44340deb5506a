// arkivskriver ARKIV TABELL STOPP: imports the table as kjernfin-cli arkiv
// importer does (without the analysis); after each row written inside the
// transaction it prints "rad N", and after row STOPP (0: none) it waits a
// minute, so that a test can kill it there.
#include "arkiv.h"
#include "arkivanalyse.h"
#include "filer.h"
#include "tekstfil.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "Bruk: arkivskriver ARKIV TABELL STOPP\n";
        return 2;
    }
    const std::filesystem::path tabell = StiFraTekst(argv[2]);
    std::string tekst, feiltekst;
    if (!LesTekstfil(tabell, tekst, feiltekst)) {
        std::cerr << feiltekst << "\n";
        return 1;
    }
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    if (!LesImporttabell(tekst, tabell.parent_path(), {}, rader, poster, feil)) {
        for (const auto& f : feil) std::cerr << f << "\n";
        return 1;
    }
    TArkiv arkiv;
    std::string melding;
    if (!arkiv.Aapne(StiFraTekst(argv[1]), TArkivModus::Skrive, melding)) {
        std::cerr << melding << "\n";
        return 1;
    }
    const std::size_t stopp = static_cast<std::size_t>(std::atoi(argv[3]));
    const bool ok = arkiv.LeggTilMange(poster, melding, [stopp](std::size_t n) {
        std::cout << "rad " << n << std::endl;
        if (n == stopp) std::this_thread::sleep_for(std::chrono::seconds(60));
    });
    if (!ok) std::cerr << melding << "\n";
    return ok ? 0 : 1;
}
