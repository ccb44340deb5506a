// kjernfin-cli porter: the serial ports, as the analyser page lists them,
// and with --proev what answers on each.
#include "analysatorvalg.h"
#include "kommando.h"
#include "seriellport_system.h"

#include <string>
#include <vector>

namespace {

const char* const Bruk = "kjernfin-cli porter [--proev [PORT ...]]";

int Porter(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    const bool proev = !argumenter.empty() && argumenter.front() == "--proev";
    if (!argumenter.empty() && !proev) {
        feil << "Bruk: " << Bruk << "\n";
        return 2;
    }
    std::vector<std::string> liste(argumenter.begin() + (proev ? 1 : 0), argumenter.end());
    const bool egne = !liste.empty();
    if (!egne) ListSystemPorter(liste);
    for (const auto& port : liste) {
        ut << port;
        if (proev) ut << ": " << ProevAnalysator(LagSystemSeriellPort, port);
        ut << "\n";
    }
    if (!egne) ut << PorterFunnetTekst(liste.size()) << "\n";
    return 0;
}

const RegistrerKommando registrert(
    "porter", Bruk,
    "Viser serieportene slik analysatorsiden lister dem. Med --proev: hva som svarer p\xC3\xA5 hver "
    "port (LiteVNA, NanoVNA-H, NanoVNA-H4), eller p\xC3\xA5 portene som er gitt.",
    Porter);

}  // namespace
