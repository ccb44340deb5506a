/*
 * Carries out the delivery commands of the archive and puts a claimed material and delivery on a
 * core. Each command parses and checks its arguments before it opens the archive, so a usage error
 * never touches the archive file. Claims are resolved against the material library and the list of
 * standard cores, and the resolved name is stored, not the typed text. LeggTilOppgittValg and
 * BrukOppgittValg belong together: the first registers the options before parsing, the second
 * applies the parsed values to an archive entry.
 */
#include "felles_arkivleveranse.h"

#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "felles_sjekk.h"
#include "felles_utskrift.h"
#include "filer.h"
#include "leveranserapport.h"
#include "punkter.h"
#include "tekstfil.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

// A const at namespace scope is local to its source file by default; the extern declaration in the
// included header is what lets other files link to it.
const char* const LeveranseBruk =
    "  leveranse-ny --oppgitt DEL [--selger TEKST] [--dato DATO] [--merknad TEKST]\n"
    "  leveranser [--json]\n"
    "  leveranse-slett ID\n"
    "  sjekk LEVERANSE-ID [--temp C] [--json] [-o RAPPORT.pdf|RAPPORT.csv]\n"
    "legg-til og endre tar ogs\xC3\xA5 --oppgitt DEL og --leveranse ID";

bool AapneArkivet(TArkiv& a, const fs::path& fil, TArkivModus modus, std::ostream& feil)
{
    std::string melding;
    if (a.Aapne(fil, modus, melding)) return true;
    feil << melding << "\n";
    return false;
}

bool LesArkivId(const std::string& tekst, std::int64_t& id)
{
    double d = 0.0;
    // The upper limit lies below 2^53 (about 9.007e15), where a double still holds every whole
    // number exactly, so the cast loses nothing. "12" gives 12, while "0" and "1.5" are refused;
    // `id` is then left as it was.
    if (!LesTall(tekst, d) || d < 1 || d > 9e15 || d != std::floor(d)) return false;
    id = static_cast<std::int64_t>(d);
    return true;
}

namespace {

// Returns the usage status 2 itself, so that a caller can report and leave in one statement.
int Bruksfeil(std::ostream& feil, const std::string& under, const std::string& tekst)
{
    feil << "kjernfin-cli arkiv " << under << ": " << tekst << "\nBruk:\n" << LeveranseBruk << "\n";
    return 2;
}

// The library of --materialer and --brukermaterialer; false (with the
// reason) when the folder given does not exist or holds no material.
bool Bibliotek(TKommandolinje& k, TLestBibliotek& b, std::ostream& feil)
{
    // The folder is checked before the library is read, so a wrong path gets its own message. Both
    // options must have been registered in k.Verdier by the calling command.
    if (!SjekkMaterialmappe(StiFraTekst(k.Verdier["--materialer"]), feil)) return false;
    b = LesBibliotek(StiFraTekst(k.Verdier["--materialer"]),
                     StiFraTekst(k.Verdier["--brukermaterialer"]));
    MeldUleseligeMaterialer(b, feil);
    if (b.Materialer.empty()) {
        feil << "Fant ingen materialfiler i " << StiTekst(b.Mappe) << "\n";
        return false;
    }
    return true;
}

// Describes a stored delivery. ArkivSjekk also calls a LeveranseJson with two arguments, which is
// another overload and takes the summary of a check.
nlohmann::ordered_json LeveranseJson(const TArkivLeveranse& l)
{
    return {{"id", l.Id},          {"oppgitt", l.Oppgitt}, {"selger", l.Selger},
            {"dato", l.Dato},      {"merknad", l.Merknad}, {"tid", l.Tid},
            {"antallKjerner", l.AntKjerner}};
}

}  // namespace

int ArkivLeveranseNy(const fs::path& arkivfil, const std::vector<std::string>& arg,
                     std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    // Registers the options with empty texts before Les runs. An option left out and one given as
    // '' then look alike in Verdier; ErGitt tells them apart where it matters.
    for (const char* v : {"--oppgitt", "--selger", "--dato", "--merknad", "--materialer",
                          "--brukermaterialer"}) {
        k.Verdier[v] = "";
    }
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "leveranse-ny", tekst);
    // The command takes no positional arguments, so whatever Les put in Filer is an error; the
    // first one is named.
    if (!k.Filer.empty()) {
        return Bruksfeil(feil, "leveranse-ny", "ukjent argument \xC2\xAB" + StiTekst(k.Filer[0]) + "\xC2\xBB.");
    }
    if (k.Verdier["--oppgitt"].empty()) return Bruksfeil(feil, "leveranse-ny", "--oppgitt mangler.");
    TLestBibliotek b;
    // The library is needed even though nothing is analysed, because the claim must be resolved
    // against its materials.
    if (!Bibliotek(k, b, feil)) return 1;
    TOppgitt o;
    if (!TolkOppgitt(k.Verdier["--oppgitt"], b.Materialer, LesKjernelisten().Kjerner, o, tekst)) {
        return Bruksfeil(feil, "leveranse-ny", "--oppgitt: " + tekst);
    }
    TArkivLeveranse l;
    // Stores the name made from the resolved claim, so that BrukOppgittValg can resolve a stored
    // claim again with TolkOppgitt.
    l.Oppgitt = OppgittNavn(o);
    l.Selger = k.Verdier["--selger"];
    l.Dato = k.Verdier["--dato"];
    l.Merknad = k.Verdier["--merknad"];
    TArkiv a;
    if (!AapneArkivet(a, arkivfil, TArkivModus::Skrive, feil)) return 1;
    std::string melding;
    // The id printed below is read from `l` after this call, so the message must not be moved
    // ahead of it.
    if (!a.LeggTilLeveranse(l, melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Lagret som leveranse " << l.Id << ": " << OppgittTekst(o)
       << (l.Selger.empty() ? "" : " fra " + l.Selger) << ". Legg til kjernene med "
       << "kjernfin-cli arkiv legg-til --leveranse " << l.Id << " FIL...\n";
    return 0;
}

int ArkivLeveranser(const fs::path& arkivfil, const std::vector<std::string>& arg,
                    std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    k.Flagg["--json"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "leveranser", tekst);
    if (!k.Filer.empty()) {
        return Bruksfeil(feil, "leveranser", "ukjent argument \xC2\xAB" + StiTekst(k.Filer[0]) + "\xC2\xBB.");
    }
    TArkiv a;
    // Listing changes nothing, so the archive is opened for reading only, unlike in the commands
    // that add or delete.
    if (!AapneArkivet(a, arkivfil, TArkivModus::Lese, feil)) return 1;
    std::vector<TArkivLeveranse> liste;
    std::string melding;
    if (!a.Leveranser(liste, melding)) {
        feil << melding << "\n";
        return 1;
    }
    if (k.Flagg["--json"]) {
        // An explicit array, so an archive without deliveries prints [] and not null.
        nlohmann::ordered_json j = nlohmann::ordered_json::array();
        for (const TArkivLeveranse& l : liste) j.push_back(LeveranseJson(l));
        ut << j.dump(2) << "\n";
        return 0;
    }
    ut << "ID | Oppgitt | Selger | Dato | Kjerner\n";
    for (const TArkivLeveranse& l : liste) {
        ut << l.Id << " | " << l.Oppgitt << " | " << l.Selger << " | " << l.Dato << " | "
           << l.AntKjerner << "\n";
    }
    return 0;
}

int ArkivLeveranseSlett(const fs::path& arkivfil, const std::vector<std::string>& arg,
                        std::ostream& ut, std::ostream& feil)
{
    std::int64_t id = 0;
    // There are no options here, so the arguments are not run through TKommandolinje: exactly one
    // is accepted and it must be an id.
    if (arg.size() != 1 || !LesArkivId(arg[0], id)) {
        return Bruksfeil(feil, "leveranse-slett", "oppgi \xC3\xA9n ID.");
    }
    TArkiv a;
    if (!AapneArkivet(a, arkivfil, TArkivModus::Skrive, feil)) return 1;
    std::string melding;
    if (!a.SlettLeveranse(id, melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Slettet leveranse " << id << "; kjernene er beholdt i arkivet.\n";
    return 0;
}

int ArkivSjekk(const fs::path& arkivfil, const std::vector<std::string>& arg, std::ostream& ut,
               std::ostream& feil)
{
    TKommandolinje k;
    for (const char* v : {"--temp", "-o", "--materialer", "--brukermaterialer"}) k.Verdier[v] = "";
    k.Flagg["--json"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "sjekk", tekst);
    std::int64_t id = 0;
    // The id arrives as a positional argument, which the parser keeps as a path; it is turned back
    // into text before it is read as a number.
    if (k.Filer.size() != 1 || !LesArkivId(StiTekst(k.Filer[0]), id)) {
        return Bruksfeil(feil, "sjekk", "oppgi \xC3\xA9n leveranse-ID.");
    }
    double temp = 25.0;
    // Without --temp the 25.0 above stands. Both ends are allowed: -60 and 200 pass, 201 is a
    // usage error.
    if (k.ErGitt("--temp") && (!LesTall(k.Verdier["--temp"], temp) || temp < -60.0 || temp > 200.0)) {
        return Bruksfeil(feil, "sjekk",
                         "--temp: \xC2\xAB" + k.Verdier["--temp"] + "\xC2\xBB er ingen temperatur.");
    }
    const fs::path rapport = StiFraTekst(k.Verdier["-o"]);
    const std::string endelse = AsciiSmaa(StiTekst(rapport.extension()));
    // The ending is checked before any work is done, and the same text later picks the report
    // format. A further format needs a change in both places.
    if (k.ErGitt("-o") && endelse != ".pdf" && endelse != ".csv") {
        return Bruksfeil(feil, "sjekk", "-o m\xC3\xA5 v\xC3\xA6re en .pdf- eller .csv-fil.");
    }
    TLestBibliotek b;
    if (!Bibliotek(k, b, feil)) return 1;
    const TKjerneliste kjerner = LesKjernelisten();
    TArkiv a;
    if (!AapneArkivet(a, arkivfil, TArkivModus::Skrive, feil)) return 1;
    TLeveranseSjekk sjekk;
    std::string melding;
    if (!SjekkLeveranse(a, id, b.Materialer, kjerner.Kjerner, temp, sjekk, melding)) {
        feil << melding << "\n";
        return 1;
    }
    // A claim that could not be used is reported, but the cores' results are still printed.
    if (!sjekk.OppgittFeil.empty()) feil << "Oppgitt materiale: " << sjekk.OppgittFeil << "\n";
    // navn[i] names Sjekker[i] in both loops below, so the two lists must keep the same order and
    // length.
    const std::vector<std::string> navn = LeveranseKjernenavn(sjekk);
    if (k.Flagg["--json"]) {
        nlohmann::ordered_json filer = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < sjekk.Sjekker.size(); ++i) filer.push_back(SjekkJson(sjekk.Sjekker[i], navn[i]));
        const nlohmann::ordered_json svar = {{"leveranseId", id},
                                             {"oppgitt", sjekk.Oppgitt},
                                             {"selger", sjekk.Leveranse.Selger},
                                             {"dato", sjekk.Leveranse.Dato},
                                             {"filer", filer},
                                             {"leveranse", LeveranseJson(sjekk.Oppsummering, navn)}};
        ut << svar.dump(2) << "\n";
    } else {
        for (std::size_t i = 0; i < sjekk.Sjekker.size(); ++i) SkrivSjekk(sjekk.Sjekker[i], navn[i], ut);
        ut << "\n";
        for (const std::string& l : LeveranseInnledning(sjekk)) ut << l << "\n";
    }
    // The report is written after the result is printed, so a failed write loses only the report;
    // the status is then 1 whatever the cores showed. With --json the confirmation goes to `feil`,
    // to keep `ut` pure JSON.
    if (k.ErGitt("-o")) {
        const std::string innhold = endelse == ".pdf" ? LeveransePdf(sjekk) : LeveranseCsv(sjekk);
        std::string feiltekst;
        if (!SkrivHeleFilen(rapport, innhold, feiltekst)) {
            feil << "Kunne ikke skrive rapporten " << StiTekst(rapport) << ": " << feiltekst << "\n";
            return 1;
        }
        (k.Flagg["--json"] ? feil : ut) << "Rapporten er skrevet til " << StiTekst(rapport) << ".\n";
    }
    return SjekkStatus(sjekk.Sjekker);
}

// Must be called before k.Les, as the commands above register their own options.
void LeggTilOppgittValg(TKommandolinje& k)
{
    k.Verdier["--oppgitt"] = "";
    k.Verdier["--leveranse"] = "";
}

int BrukOppgittValg(TKommandolinje& k, TArkiv& arkiv, const TMaterialer& materialer,
                    const TKjerner& kjerner, TArkivpost& post, bool kjerneFraDel,
                    std::ostream& feil)
{
    // The delivery is handled first, so that a claim typed with --oppgitt can replace the one
    // taken from it. An error further down returns 2 with `post` possibly changed already, so the
    // caller must not store it then.
    if (k.ErGitt("--leveranse")) {
        std::int64_t id = 0;
        if (k.Verdier["--leveranse"].empty()) {
            post.LeveranseId = 0;  // "--leveranse ''" takes the core out of its delivery
        } else if (!LesArkivId(k.Verdier["--leveranse"], id)) {
            feil << "kjernfin-cli arkiv: --leveranse: \xC2\xAB" << k.Verdier["--leveranse"]
                 << "\xC2\xBB er ingen ID.\n";
            return 2;
        } else {
            TArkivLeveranse l;
            std::string melding;
            if (!arkiv.HentLeveranse(id, l, melding)) {
                feil << melding << "\n";
                return 2;
            }
            post.LeveranseId = id;
            // The core takes over the delivery's claim, replacing one it had, unless --oppgitt is
            // given too.
            if (!k.ErGitt("--oppgitt")) post.Oppgitt = l.Oppgitt;
        }
    }
    if (k.ErGitt("--oppgitt")) {
        // Cleared first, so that "--oppgitt ''" removes the claim, also one just taken from the
        // delivery.
        post.Oppgitt.clear();
        if (!k.Verdier["--oppgitt"].empty()) {
            TOppgitt o;
            std::string tekst;
            if (!TolkOppgitt(k.Verdier["--oppgitt"], materialer, kjerner, o, tekst)) {
                feil << "kjernfin-cli arkiv: --oppgitt: " << tekst << "\n";
                return 2;
            }
            post.Oppgitt = OppgittNavn(o);
        }
    }
    // Works on the claim now in `post`, whether it was typed, came from the delivery or stood
    // there before.
    if (kjerneFraDel && !post.Oppgitt.empty()) {
        bool kjerneGitt = false;
        for (const char* v : {"--kjerne", "--od", "--id", "--h", "--ukjente-maal"}) {
            kjerneGitt = kjerneGitt || k.ErGitt(v);
        }
        TOppgitt o;
        std::string tekst;
        // A claim that does not resolve is no error at this point; the dimensions are just left
        // alone. o.Kjerne is negative when the claim names no core, and must be tested before it
        // is used as an index.
        if (!kjerneGitt && TolkOppgitt(post.Oppgitt, materialer, kjerner, o, tekst) && o.Kjerne >= 0) {
            const TKjerne& kj = kjerner[static_cast<std::size_t>(o.Kjerne)];
            // The dimensions are stored as text, the form Inndata holds them in. UkjenteMaal must
            // be cleared with them, or the entry would still count its core as unknown.
            post.Inndata.OD = FormaterTall(kj.OD, 2);
            post.Inndata.ID = FormaterTall(kj.ID, 2);
            post.Inndata.H = FormaterTall(kj.H, 2);
            post.Inndata.UkjenteMaal = false;
            post.Kjerne = kj.Navn;
        }
    }
    return 0;
}
