// kjernfin-cli kalibrer: measures one calibration standard with the analyser
// on the port and adds it to a calibration file.
#include "analysatorvalg.h"
#include "felles_analyse.h"
#include "felles_litevna.h"
#include "filer.h"
#include "material.h"
#include "kommando.h"
#include "maalsveip.h"
#include "seriellport_system.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const Bruk =
    "kjernfin-cli kalibrer --port P --standard thru|isolasjon|aapen|kort|last --kal FIL "
    "[--maate s21|s21shunt] [--start-khz K] [--stopp-mhz M] [--pr-dekade P] [--snitt N]";

int Kalibrer(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    std::map<std::string, std::string> valg{
        {"--port", ""}, {"--standard", ""}, {"--kal", ""}, {"--maate", "s21"}};
    LeggTilScanValg(valg);
    std::map<std::string, bool> flagg;
    if (!LesValgpar(argumenter, valg, flagg, "kalibrer", Bruk, feil)) return 2;
    const std::string& standard = valg["--standard"];
    if (valg["--port"].empty() || valg["--kal"].empty() || standard.empty()) {
        feil << "Bruk: " << Bruk << "\n";
        return 2;
    }
    const std::vector<std::string> standarder = {"thru", "isolasjon", "aapen", "kort", "last"};
    if (std::find(standarder.begin(), standarder.end(), standard) == standarder.end()) {
        feil << "kjernfin-cli kalibrer: ukjent standard \xC2\xAB" << standard
             << "\xC2\xBB (thru, isolasjon, aapen, kort eller last).\n";
        return 2;
    }

    // THRU and isolation are connected as the S21 method needs them.
    TMaalemaate maate = mmS21Serie;
    if (!LesMaalemaate(valg["--maate"], maate)) {
        feil << "kjernfin-cli kalibrer: ukjent m\xC3\xA5lem\xC3\xA5te \xC2\xAB" << valg["--maate"]
             << "\xC2\xBB (" << MaalemaateNavnListe() << ").\n";
        return 2;
    }
    const auto nummer = std::find(standarder.begin(), standarder.end(), standard) - standarder.begin();
    ut << StandardTekst(static_cast<TKalStandard>(nummer), maate == mmS21Shunt).Instruks << "\n";

    // The standard joins the calibration already in the file, if any.
    const std::filesystem::path fil = StiFraTekst(valg["--kal"]);
    TKalibrering kal;
    std::error_code fs_feil;
    if (std::filesystem::exists(fil, fs_feil)) {
        std::string lesemelding;
        if (!kal.LesFil(fil, lesemelding)) {
            feil << valg["--kal"] << ": " << lesemelding << "\n";
            return 1;
        }
    }

    // The sweep must not be lost for want of a place to save it.
    std::string melding;
    if (!KanSkrives(fil, melding)) {
        feil << "Kan ikke lagre i " << StiTekst(fil) << ": " << melding << "\n";
        return 1;
    }

    const auto vna = LagAnalysatorKobling(LagSystemSeriellPort);
    TDoubleArr frekvenser;
    TKomplArr s11, s21;
    std::string art;
    if (!MaalFraValg(valg, *vna, "", frekvenser, s11, s21, art, ut, feil)) return 1;

    // Another frequency list or another analyser starts a new calibration:
    // the standards of the file belong to other scan settings or hardware.
    const bool annen_art = !AnnenAnalysatorTekst(kal.Analysator, art).empty();
    if (!kal.PasserTil(frekvenser) || annen_art) {
        const std::string status = kal.StatusTekst();
        const std::string kalibrert = "Kalibrert: ";
        if (status.rfind(kalibrert, 0) == 0) {
            feil << (annen_art ? "Kalibreringen i filen er laget med " + kal.Analysator +
                                     "; de tidligere standardene er forkastet: "
                               : std::string("Kalibreringen i filen gjelder andre "
                                             "scan-innstillinger; de tidligere standardene er "
                                             "forkastet: "))
                 << status.substr(kalibrert.size()) << ".\n";
        }
        kal.Nullstill(frekvenser);
    }
    kal.Analysator = art;
    const bool shunt = maate == mmS21Shunt;
    const auto type = static_cast<TKalStandard>(nummer);
    if (type == ksThru || type == ksIsolasjon) {
        if (const std::string fjernet = kal.ForkastAnnenFikstur(shunt); !fjernet.empty()) {
            feil << "Kalibreringen i filen hadde " << fjernet << "; den delen er forkastet: for "
                 << (shunt ? "S21 shunt" : "S21 serie") << " kobles THRU og isolasjon annerledes.\n";
        }
    }
    kal.SettStandard(type, shunt, s11, s21);

    if (!kal.LagreFil(fil, melding)) {
        feil << "Kunne ikke lagre kalibreringen: " << melding << "\n";
        return 1;
    }
    ut << "Kalibrering lagret i " << StiTekst(std::filesystem::absolute(fil, fs_feil)) << "\n";
    ut << kal.StatusTekst() << "\n";
    return 0;
}

const RegistrerKommando registrert(
    "kalibrer", Bruk,
    "M\xC3\xA5ler \xC3\xA9n kalibreringsstandard med analysatoren (LiteVNA, NanoVNA-H eller "
    "NanoVNA-H4) over hele scan-planen og legger den "
    "til i kalibreringsfilen (lager filen; en kalibrering p\xC3\xA5 andre frekvenser startes p\xC3\xA5 "
    "nytt).",
    Kalibrer);

}  // namespace
