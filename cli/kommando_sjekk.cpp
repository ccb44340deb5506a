// kjernfin-cli sjekk --oppgitt MATERIALE|DEL [kjernevalg] [--temp C] [--json]
// FIL...: checks each file (one core each) against the material it was sold
// as; with several files also the delivery's spread and the cores that
// stand out.
#include "felles_analyse.h"
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "felles_sjekk.h"
#include "felles_utskrift.h"
#include "felles_valg.h"
#include "filer.h"
#include "filsett.h"
#include "kommando.h"

#include <nlohmann/json.hpp>

namespace {

const char* const Bruk =
    "kjernfin-cli sjekk --oppgitt MATERIALE|DEL [--kjerne NAVN] [--od MM] [--id MM] [--h MM] "
    "[--n N] [--ukjente-maal] [--maate s21|s11|s11last|s21shunt] [--z0 OHM] [--zmin OHM] "
    "[--zmax OHM] [--cpmaks PF] [--fmaks-mhz MHZ|auto] [--klassisk] [--ls-nh NH] [--temp C] "
    "[--materialer MAPPE] [--brukermaterialer MAPPE] [--json] FIL...";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli sjekk: " << tekst << "\nBruk: " << Bruk << "\n";
    return 2;
}

int KjorSjekk(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    LeggTilSjekkValg(k);
    std::string tekst;
    if (!k.Les(argumenter, tekst)) return Bruksfeil(feil, tekst);
    if (!k.ErGitt("--oppgitt")) return Bruksfeil(feil, "--oppgitt mangler.");
    if (k.Filer.empty()) return Bruksfeil(feil, "ingen filer.");

    TSjekkOppsett oppsett;
    if (const int s = LesSjekkValg(k, "sjekk", Bruk, oppsett, feil); s != 0) return s;

    std::vector<TSjekk> sjekker;
    std::vector<std::string> navn;
    nlohmann::ordered_json filer = nlohmann::ordered_json::array();
    for (const auto& fil : k.Filer) {
        const TLesteFiler lest = LesFiler({fil});
        const std::string filnavn = StiTekst(fil.filename());
        for (const auto& f : lest.Feil) feil << f.Filnavn << ": " << f.Melding << "\n";
        TSjekk s;
        if (!lest.Feil.empty() || lest.Punkter.empty()) {
            s.Oppgitt = OppgittTekst(oppsett.Oppgitt);
            s.Familie = oppsett.Oppgitt.Familie;
            s.Grunn = lest.Feil.empty() ? "ingen punkter i filen" : lest.Feil.front().Melding;
            s.Linje = "Oppgitt " + s.Oppgitt + ": uavklart \xE2\x80\x93 " + s.Grunn + ".";
        } else if (const int status = SjekkMaaling(lest, oppsett, s, feil); status != 0) {
            return status;
        }
        sjekker.push_back(s);
        navn.push_back(filnavn);
        if (oppsett.Json) {
            filer.push_back(SjekkJson(s, filnavn));
        } else {
            SkrivSjekk(s, filnavn, ut);
        }
    }
    if (oppsett.Json) {
        if (sjekker.size() == 1) {
            ut << filer.front().dump(2) << "\n";
        } else {
            const nlohmann::ordered_json svar = {
                {"filer", filer}, {"leveranse", LeveranseJson(OppsummerLeveranse(sjekker, navn), navn)}};
            ut << svar.dump(2) << "\n";
        }
    } else if (sjekker.size() > 1) {
        ut << "\n";
        for (const std::string& linje : OppsummerLeveranse(sjekker, navn).Linjer) ut << linje << "\n";
    }
    return SjekkStatus(sjekker);
}

const RegistrerKommando Registrering(
    "sjekk", Bruk,
    "Sjekker hver fil (\xC3\xA9n kjerne hver) mot materialet den ble solgt som, innenfor "
    "produsentens toleranse: \xC2\xABstemmer\xC2\xBB, \xC2\xABstemmer ikke\xC2\xBB eller "
    "\xC2\xABuavklart\xC2\xBB med kriteriene. Med flere filer ogs\xC3\xA5 leveransens spredning "
    "og kjernene som skiller seg ut. Status 0 n\xC3\xA5r alle stemmer, 1 n\xC3\xA5r noen ikke "
    "stemmer, 3 n\xC3\xA5r resten er uavklart, 2 ved bruksfeil. --oppgitt tar et navn i "
    "biblioteket (\xC2\xAB" "Fair-Rite 43\xC2\xBB, \xC2\xAB" "43\xC2\xBB, \xC2\xAB-2\xC2\xBB) eller en del "
    "(\xC2\xAB" "FT-240-43\xC2\xBB, \xC2\xABT-37-2\xC2\xBB), som ogs\xC3\xA5 gir kjernens m\xC3\xA5l.",
    KjorSjekk);

}  // namespace
