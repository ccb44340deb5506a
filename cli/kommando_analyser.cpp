// kjernfin-cli analyser [VALG] FIL...: reads and merges Touchstone files as
// the file page does, runs the analysis as the window does and prints the
// summary text and the results table (or one JSON object).
#include "felles_analyse.h"
#include "felles_bibliotek.h"
#include "felles_utskrift.h"
#include "felles_kjerner.h"
#include "felles_valg.h"
#include "filer.h"
#include "filsett.h"
#include "inndatavurdering.h"
#include "kommando.h"

#include <map>
#include <set>

namespace {

const char* const Bruk =
    "kjernfin-cli analyser [--kjerne NAVN] [--od MM] [--id MM] [--h MM] [--n N] [--ukjente-maal] "
    "[--maate s21|s11|s11last|s21shunt] [--z0 OHM] [--zmin OHM] [--zmax OHM] [--cpmaks PF] "
    "[--fmaks-mhz MHZ|auto] [--klassisk] [--farge FARGE] [--type ukjent|ferritt|jernpulver] "
    "[--ls-nh NH] [--materialer MAPPE] "
    "[--brukermaterialer MAPPE] [--json] [--n2 N2 --fil2 FIL2] FIL...";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli analyser: " << tekst << "\nBruk: " << Bruk << "\n";
    return 2;
}

// Reads the arguments; a usage error gives its text in `feiltekst`. The
// name of --kjerne goes to `kjerne`; the options given go to `gitt`.
bool LesArgumenter(const std::vector<std::string>& argumenter, TAnalyseValg& inn,
                   std::vector<std::filesystem::path>& filer, std::string& kjerne,
                   std::set<std::string>& gitt, std::string& n2, std::filesystem::path& fil2,
                   std::string& feiltekst)
{
    const std::map<std::string, std::string*> tekster = {
        {"--od", &inn.OD},      {"--id", &inn.ID},         {"--h", &inn.H},
        {"--n", &inn.N},        {"--cpmaks", &inn.CpMaks}, {"--fmaks-mhz", &inn.FMaksMHz},
        {"--ls-nh", &inn.LsNH}, {"--farge", &inn.Farge},   {"--type", &inn.Type},
    };
    const std::map<std::string, std::optional<std::string>*> valgfrie = {
        {"--z0", &inn.Z0}, {"--zmin", &inn.ZMin}, {"--zmax", &inn.ZMax}};
    bool bare_filer = false;
    for (size_t i = 0; i < argumenter.size(); ++i) {
        const std::string& a = argumenter[i];
        if (bare_filer || a.size() < 2 || a[0] != '-') {
            filer.push_back(StiFraTekst(a));
            continue;
        }
        if (a == "--") {
            bare_filer = true;
            continue;
        }
        if (a == "--json") {
            inn.Json = true;
            continue;
        }
        if (a == "--ukjente-maal") {
            inn.UkjenteMaal = true;
            continue;
        }
        // The robust fit is the default; --robust is still understood.
        if (a == "--robust" || a == "--klassisk") {
            inn.Robust = a == "--robust";
            continue;
        }
        const bool kjent = tekster.count(a) || valgfrie.count(a) || a == "--maate" ||
                           a == "--materialer" || a == "--kjerne" || a == "--brukermaterialer" ||
                           a == "--n2" || a == "--fil2";
        if (!kjent) {
            feiltekst = "ukjent valg \xC2\xAB" + a + "\xC2\xBB.";
            return false;
        }
        if (i + 1 >= argumenter.size()) {
            feiltekst = a + " mangler verdi.";
            return false;
        }
        const std::string& verdi = argumenter[++i];
        if (!GyldigAnalyseVerdi(a, verdi, feiltekst)) return false;
        gitt.insert(a);
        if (auto t = tekster.find(a); t != tekster.end()) {
            *t->second = verdi;
        } else if (auto v = valgfrie.find(a); v != valgfrie.end()) {
            *v->second = verdi;
        } else if (a == "--materialer") {
            inn.Materialer = StiFraTekst(verdi);
        } else if (a == "--kjerne") {
            kjerne = verdi;
        } else if (a == "--brukermaterialer") {
            inn.Brukermaterialer = verdi;
        } else if (a == "--n2") {
            n2 = verdi;
        } else if (a == "--fil2") {
            fil2 = StiFraTekst(verdi);
        } else {
            TMaalemaate maate = mmS21Serie;
            if (!LesMaalemaate(verdi, maate)) {
                feiltekst = MaateFeiltekst();
                return false;
            }
            inn.Maate = maate;
        }
    }
    if (filer.empty()) {
        feiltekst = "ingen filer.";
        return false;
    }
    if (!KjernetypeMedFarge(inn.Type, inn.Farge, feiltekst)) return false;
    return SjekkAndreVikling(gitt, n2, feiltekst);
}

// What the file says of its method, core, turns and kind (its Kjernfin
// comment lines) where the user gave none of it: the user's options win. A
// value the analysis could not use is left out. One line on `feil` says
// what was taken from the file.
void BrukFilensOpplysninger(const TTouchstoneOpplysninger& o, const std::set<std::string>& gitt,
                            TAnalyseValg& valg, std::ostream& feil)
{
    std::vector<std::string> brukt;
    std::string ubrukt;
    const auto gyldig = [&](const char* valgnavn, const std::string& verdi) {
        return !verdi.empty() && GyldigAnalyseVerdi(valgnavn, verdi, ubrukt);
    };
    if (TMaalemaate m = mmS21Serie; !gitt.count("--maate") && LesMaalemaate(o.Maate, m)) {
        valg.Maate = m;
        brukt.push_back("m\xC3\xA5lem\xC3\xA5te " + o.Maate);
    }
    const bool kjerneGitt = valg.UkjenteMaal || gitt.count("--kjerne") || gitt.count("--od") ||
                            gitt.count("--id") || gitt.count("--h");
    if (!kjerneGitt && o.UkjenteMaal) {
        valg.UkjenteMaal = true;
        brukt.push_back("ukjente m\xC3\xA5l");
    } else if (!kjerneGitt && gyldig("--od", o.OD) && gyldig("--id", o.ID) && gyldig("--h", o.H)) {
        valg.OD = o.OD;
        valg.ID = o.ID;
        valg.H = o.H;
        const auto mm = [](const std::string& t) {
            double v = 0.0;
            return LesTall(t, v) ? FormaterKort(v, 6) : t;
        };
        brukt.push_back("kjerne " + (o.Kjerne.empty() ? mm(o.OD) + " \xC3\x97 " + mm(o.ID) + " \xC3\x97 " +
                                                            mm(o.H) + " mm"
                                                      : o.Kjerne));
    }
    if (!gitt.count("--n") && gyldig("--n", o.N)) {
        valg.N = o.N;
        brukt.push_back("N = " + o.N);
    }
    if (!gitt.count("--type") && !gitt.count("--farge")) {
        std::string t = valg.Type, f = valg.Farge;
        if (gyldig("--type", o.Type)) t = o.Type;
        if (gyldig("--farge", o.Farge)) f = o.Farge;
        if ((t != valg.Type || f != valg.Farge) && KjernetypeMedFarge(t, f, ubrukt)) {
            valg.Type = t;
            valg.Farge = f;
            if (!o.Type.empty()) brukt.push_back("type " + o.Type);
            if (!o.Farge.empty()) brukt.push_back("farge " + o.Farge);
        }
    }
    if (brukt.empty()) return;
    std::string linje = "Fra filens kommentarlinjer:";
    for (std::size_t i = 0; i < brukt.size(); ++i) linje += (i ? ", " : " ") + brukt[i];
    feil << linje << ".\n";
}

int KjorAnalyser(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    TAnalyseValg valg;
    std::vector<std::filesystem::path> filer;
    std::string kjerne;
    std::set<std::string> gitt;
    std::string bruksfeil, n2;
    std::filesystem::path fil2;
    if (!LesArgumenter(argumenter, valg, filer, kjerne, gitt, n2, fil2, bruksfeil)) {
        return Bruksfeil(feil, bruksfeil);
    }
    if (gitt.count("--kjerne")) {
        const int status = BrukKjerne(kjerne, gitt.count("--od") ? nullptr : &valg.OD,
                                      gitt.count("--id") ? nullptr : &valg.ID,
                                      gitt.count("--h") ? nullptr : &valg.H, "analyser", Bruk, feil);
        if (status != 0) return status;
    }
    if (!SjekkMaterialmappe(valg.Materialer, feil)) return 1;

    const TLesteFiler lest = LesFiler(filer);
    SkrivFilmeldinger(lest, feil);
    BrukFilensOpplysninger(lest.Opplysninger, gitt, valg, feil);

    TMaalemaate maate = valg.Maate.value_or(mmS21Serie);
    if (!valg.Maate && lest.ManglerS21) {
        maate = mmS11Refleksjon;
        feil << "S1P-fil uten S21: m\xC3\xA5lem\xC3\xA5ten er satt til S11 refleksjon. Endre den "
                "hvis toroiden satt i serie med en 50 \xCE\xA9-last.\n";
    }
    // The file's reference impedance goes into the Z0 box as a whole number.
    const std::string z0 = valg.Z0.value_or(FormaterTall(lest.Z0, 0));
    // A core no toroid can be, or a stray capacitance or lead inductance the
    // analysis cannot use, is refused, as the window marks it.
    if (AvvisInndata(VurderValg(valg, maate, z0, &lest.Punkter), "analyser", feil)) {
        return 2;
    }
    TAndreVikling andre;
    const bool medAndre = gitt.count("--fil2") > 0;
    if (medAndre && !LesAndreVikling(fil2, n2, valg.Maate, valg.Z0, andre, feil)) return 1;
    const bool analysert = SkrivAnalyse(lest.Punkter, lest.Kildetekst, maate, z0, valg, ut, feil,
                                        medAndre ? &andre : nullptr);
    return analysert && lest.Feil.empty() ? 0 : 1;
}

const RegistrerKommando Registrering(
    "analyser", Bruk,
    "Leser og sl\xC3\xA5r sammen Touchstone-filer, analyserer m\xC3\xA5lingen som vinduet gj\xC3\xB8r "
    "og skriver sammendraget og resultattabellen (eller ett JSON-objekt med --json). "
    "--kjerne NAVN gir OD, ID og h til en standardkjerne (se kjernfin-cli kjerner); "
    "--od, --id og --h ved siden av den overstyrer enkeltm\xC3\xA5l. --n2 N2 --fil2 FIL2 "
    "analyserer en andre vikling av samme kjerne sammen med den f\xC3\xB8rste: tilledningene "
    "og fiksturen tas ut, og antallet vindinger sjekkes. En fil eksportert fra arkivet gir "
    "m\xC3\xA5lem\xC3\xA5te, kjerne, N, type og fargekode fra kommentarlinjene sine "
    "(! Kjernfin-maate: s11 \xE2\x80\xA6) der valgene ikke gir dem.",
    KjorAnalyser);

}  // namespace
