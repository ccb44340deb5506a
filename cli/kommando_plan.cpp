// kjernfin-cli plan: which number of turns measures a core best with a
// method over a band, for each material class of the library.
#include "felles_analyse.h"
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "felles_litevna.h"
#include "felles_valg.h"
#include "filer.h"
#include "kommando.h"
#include "planlegging.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const Bruk =
    "kjernfin-cli plan [--kjerne NAVN | --od MM --id MM --h MM] [--maate s21|s11|s11last|s21shunt] "
    "[--start-khz K] [--stopp-mhz M] [--materialer MAPPE] [--json]";

int Plan(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    std::map<std::string, std::string> valg{
        {"--kjerne", ""},     {"--od", ""},          {"--id", ""},
        {"--h", ""},          {"--maate", "s21"},    {"--start-khz", "100"},
        {"--stopp-mhz", "200"}, {"--materialer", ""}, {"--brukermaterialer", ""}};
    std::map<std::string, bool> flagg{{"--json", false}};
    std::set<std::string> gitt;
    if (!LesValgpar(argumenter, valg, flagg, "plan", Bruk, feil, &gitt)) return 2;
    if (gitt.count("--kjerne")) {
        const int status = BrukKjerne(valg["--kjerne"], gitt.count("--od") ? nullptr : &valg["--od"],
                                      gitt.count("--id") ? nullptr : &valg["--id"],
                                      gitt.count("--h") ? nullptr : &valg["--h"], "plan", Bruk, feil);
        if (status != 0) return status;
    }
    TMaalemaate maate = mmS21Serie;
    if (!LesMaalemaate(valg["--maate"], maate)) {
        feil << "kjernfin-cli plan: " << MaateFeiltekst() << "\nBruk: "
             << Bruk << "\n";
        return 2;
    }
    TKjerneMaal maal;
    maal.N = 1;
    double start = 0.0, stopp = 0.0;
    const bool tall = LesTall(valg["--od"], maal.OD) && LesTall(valg["--id"], maal.ID) &&
                      LesTall(valg["--h"], maal.H);
    // Numbers beyond what a toroid can be are refused as the window refuses them.
    TInndata kjerne;
    kjerne.OD = valg["--od"];
    kjerne.ID = valg["--id"];
    kjerne.H = valg["--h"];
    if (tall && AvvisInndata(VurderInndata(kjerne), "plan", feil)) return 2;
    if (!tall || !GyldigeMaal(maal)) {
        feil << "kjernfin-cli plan: oppgi kjernen med --kjerne eller gyldige --od, --id og --h "
                "(OD > ID > 0, h > 0).\nBruk: "
             << Bruk << "\n";
        return 2;
    }
    if (!LesTall(valg["--start-khz"], start) || !LesTall(valg["--stopp-mhz"], stopp) ||
        !(start > 0.0) || !(stopp * 1e3 > start)) {
        feil << "kjernfin-cli plan: --start-khz og --stopp-mhz må være tall med start "
                "under stopp.\nBruk: "
             << Bruk << "\n";
        return 2;
    }
    if (!SjekkMaterialmappe(StiFraTekst(valg["--materialer"]), feil)) return 1;
    const TLestBibliotek bibliotek =
        LesBibliotek(StiFraTekst(valg["--materialer"]), StiFraTekst(valg["--brukermaterialer"]));
    MeldUleseligeMaterialer(bibliotek, feil);

    const TPlan plan = Planlegg(maal, maate, start * 1e3, stopp * 1e6, bibliotek.Materialer);
    if (flagg["--json"]) {
        nlohmann::ordered_json klasser = nlohmann::ordered_json::array();
        for (const TPlanKlasse& k : plan.Klasser) {
            const bool har = k.NBest > 0;
            klasser.push_back({{"klasse", KlasseNavn(k.Klasse)},
                               {"materialer", k.AntMaterialer},
                               {"nFra", har ? nlohmann::ordered_json(k.NFra) : nullptr},
                               {"nTil", har ? nlohmann::ordered_json(k.NTil) : nullptr},
                               {"nBest", har ? nlohmann::ordered_json(k.NBest) : nullptr},
                               {"andel", k.Andel}});
        }
        const nlohmann::ordered_json svar = {
            {"maalemaate", MaalemaateTekster[maate]},
            {"od", maal.OD},
            {"id", maal.ID},
            {"h", maal.H},
            {"fraHz", plan.FFra},
            {"tilHz", plan.FTil},
            {"zMin", plan.ZMin},
            {"zMax", plan.ZMax},
            {"viklingCpPF", PlanViklingCpPF},
            {"nMaks", plan.NMaks},
            {"klasser", klasser},
            {"tekst", PlanTekst(plan)}};
        ut << svar.dump(2) << "\n";
        return 0;
    }
    ut << PlanTekst(plan) << "\n";
    for (const TPlanKlasse& k : plan.Klasser) {
        ut << KlasseNavn(k.Klasse) << ": " << NTekst(k);
        if (k.NBest > 0) {
            ut << " (N = " << k.NBest << ": " << FormaterTall(100.0 * k.Andel, 0)
               << " % av båndet innenfor " << FormaterKort(plan.ZMin, 3) << "–"
               << FormaterKort(plan.ZMax, 0) << " Ω under 0,8 × egenresonansen)";
        }
        ut << ", " << k.AntMaterialer << " materialer\n";
    }
    return 0;
}

const RegistrerKommando registrert(
    "plan", Bruk,
    "Foreslår antall vindinger for kjernen med målemåten over båndet: "
    "den N som holder |Z| innenfor målemåtens gyldige område over mest mulig av "
    "båndet under første egenresonans, for hver materialklasse i biblioteket "
    "(NiZn, MnZn, jernpulver; viklingskapasitans 2 pF).",
    Plan);

}  // namespace
