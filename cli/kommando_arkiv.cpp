// kjernfin-cli arkiv [--arkiv FIL] KOMMANDO: the core archive, a drawer of
// measured cores with their labels and answers (see arkiv/arkiv.h).
#include "arkiv.h"
#include "arkivanalyse.h"
#include "felles_analyse.h"
#include "felles_arkivleveranse.h"
#include "felles_arkivrevisjoner.h"
#include "revisjonstekst.h"
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "felles_program.h"
#include "felles_utskrift.h"
#include "felles_valg.h"
#include "fargekode.h"
#include "importmappe.h"
#include "kjernetype.h"
#include "filer.h"
#include "filsett.h"
#include "inndatavurdering.h"
#include "katalogpdf.h"
#include "kommando.h"
#include "tekstfil.h"
#include "touchstone.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

namespace fs = std::filesystem;

const char* const Bruk =
    "kjernfin-cli arkiv [--arkiv FIL] KOMMANDO ...\n"
    "  legg-til [analysevalg] [--etikett TEKST] [--merknad TEKST] [--n2 N2 --fil2 FIL2] FIL...\n"
    "  importer [--hopp-over-feil] TABELL.csv|MAPPE\n"
    "  liste [--json] [--sok TEKST]\n"
    "  vis ID [--json]\n"
    "  endre ID [--etikett TEKST] [--merknad TEKST] [analysevalg] [--lagre-uten-svar]\n"
    "  slett ID\n"
    "  analyser-alle\n"
    "  historikk ID [--json]\n"
    "  tilbake ID REV\n"
    "  eksporter -o UT.csv|UT.pdf|MAPPE\n"
    "  leveranse-ny, leveranser, leveranse-slett, sjekk: se nedenfor\n"
    "analysevalg: --kjerne NAVN --od MM --id MM --h MM --n N --ukjente-maal "
    "--maate s21|s11|s11last|s21shunt --z0 OHM --zmin OHM --zmax OHM --cpmaks PF --fmaks-mhz MHZ|auto "
    "--klassisk --farge FARGE --type ukjent|ferritt|jernpulver --ls-nh NH; --materialer MAPPE "
    "--brukermaterialer MAPPE for "
    "biblioteket";

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli arkiv: " << tekst << "\nBruk: " << Bruk << "\n" << LeveranseBruk << "\n";
    return 2;
}

// The options of the analysis, with the box of TInndata each one fills.
const std::map<std::string, std::string TInndata::*> Tekstvalg = {
    {"--od", &TInndata::OD},         {"--id", &TInndata::ID},         {"--h", &TInndata::H},
    {"--n", &TInndata::N},           {"--z0", &TInndata::Z0},         {"--zmin", &TInndata::ZMin},
    {"--zmax", &TInndata::ZMax},     {"--cpmaks", &TInndata::CpMaks},
    {"--fmaks-mhz", &TInndata::FMaksMHz}, {"--ls-nh", &TInndata::LsNH}};

void LeggTilAnalysevalg(TKommandolinje& k)
{
    for (const auto& [navn, felt] : Tekstvalg) k.Verdier[navn] = "";
    for (const char* v :
         {"--kjerne", "--maate", "--farge", "--type", "--materialer", "--brukermaterialer"}) {
        k.Verdier[v] = "";
    }
    k.Flagg["--ukjente-maal"] = false;
    k.Flagg["--klassisk"] = false;
    k.Flagg["--robust"] = false;
}

bool AnalysevalgGitt(const TKommandolinje& k)
{
    for (const auto& [navn, felt] : Tekstvalg) {
        if (k.ErGitt(navn)) return true;
    }
    for (const char* v :
         {"--kjerne", "--maate", "--farge", "--type", "--ukjente-maal", "--klassisk", "--robust"}) {
        if (k.ErGitt(v)) return true;
    }
    return false;
}

// The given analysis options into the stored inputs. A usage error gives 2
// with its text on `feil`; a core list that cannot be read gives 1.
int BrukAnalysevalg(TKommandolinje& k, const TKjerner& kjerner, TInndata& inn, std::ostream& feil)
{
    std::string tekst;
    for (const auto& [navn, verdi] : k.Verdier) {
        if (k.ErGitt(navn) && !GyldigAnalyseVerdi(navn, verdi, tekst)) return Bruksfeil(feil, tekst);
    }
    const bool manglet = KjerneIkkeOppgitt(inn);
    if (k.ErGitt("--maate")) {
        TMaalemaate m = mmS21Serie;
        if (!LesMaalemaate(k.Verdier["--maate"], m)) {
            return Bruksfeil(feil, MaateFeiltekst());
        }
        if (m != inn.Maate) {
            // A new method brings its own |Z| window, as in the window.
            const TZVindu vindu = StandardZVindu(m);
            inn.ZMin = vindu.Fra;
            inn.ZMax = vindu.Til;
        }
        inn.Maate = m;
    }
    if (k.ErGitt("--kjerne")) {
        const int status = BrukKjerne(k.Verdier["--kjerne"], &inn.OD, &inn.ID, &inn.H, "arkiv",
                                      Bruk, feil);
        if (status != 0) return status;
        inn.UkjenteMaal = false;
    }
    for (const auto& [navn, felt] : Tekstvalg) {
        if (k.ErGitt(navn)) inn.*felt = k.Verdier[navn];
    }
    if (k.ErGitt("--od") || k.ErGitt("--id") || k.ErGitt("--h")) inn.UkjenteMaal = false;
    // What was missing of the core, given now, makes it known; what is
    // still missing is not assumed.
    if (manglet && !KjerneIkkeOppgitt(inn)) inn.UkjenteMaal = false;
    if (k.Flagg["--ukjente-maal"]) inn.UkjenteMaal = true;
    UkjenteMaalUtenKjerne(inn);
    if (k.Flagg["--klassisk"]) inn.Robust = false;
    if (k.Flagg["--robust"]) inn.Robust = true;
    if (k.ErGitt("--type") && k.ErGitt("--farge") &&
        !KjernetypeMedFarge(k.Verdier["--type"], k.Verdier["--farge"], tekst)) {
        return Bruksfeil(feil, tekst);
    }
    if (k.ErGitt("--farge")) {
        LesFargekode(k.Verdier["--farge"], inn.Fargekode);
        // A colour code is an iron powder's.
        if (inn.Fargekode > 0) inn.Kjernetype = ktJernpulver;
    }
    if (k.ErGitt("--type")) {
        TKjernetype type = ktUkjent;
        LesKjernetype(k.Verdier["--type"], type);
        inn.Kjernetype = type;
        // A ferrite has no colour code.
        if (type == ktFerritt) inn.Fargekode = 0;
    }
    (void)kjerner;
    return 0;
}

// Whether the inputs hold a core no toroid can be: dimensions the analysis
// cannot use, or, where the core is not given in full, a dimension given
// that the window would refuse. The reasons go to `grunn`.
bool UbrukeligKjerne(const TKommandolinje& k, const TInndata& inn, std::string& grunn)
{
    const std::vector<TInndataFunn> funn = VurderInndataUtenBokser(inn, k.Flagg.at("--ukjente-maal"));
    grunn = InndataLinje(funn);
    TAnalyseOppsett oppsett;
    if (!LesInndata(inn, oppsett)) return true;
    return std::any_of(funn.begin(), funn.end(), [](const TInndataFunn& f) {
        return f.Ugyldig && Kjernefelt(f.Felt);
    });
}

struct TKontekst {
    fs::path Arkivfil;
    TArkiv Arkiv;
};

bool Aapne(TKontekst& kx, TArkivModus modus, std::ostream& feil)
{
    std::string melding;
    if (kx.Arkiv.Aapne(kx.Arkivfil, modus, melding)) return true;
    feil << melding << "\n";
    return false;
}

bool LesId(const std::string& tekst, std::int64_t& id)
{
    if (tekst.empty() || tekst.size() > 18) return false;
    id = 0;
    for (char c : tekst) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return id > 0;
}

nlohmann::ordered_json RadJson(const TArkivrad& r)
{
    return {{"id", r.Id},         {"etikett", r.Etikett}, {"tid", r.Tid},
            {"kjerne", r.Kjerne}, {"beste", r.Beste},     {"familie", r.Familie},
            {"sikkerhet", r.Sikkerhet}, {"muI", JsonTall(r.MuI)},
            {"oppgitt", r.Oppgitt},
            {"leveranse", r.LeveranseId > 0 ? nlohmann::ordered_json(r.LeveranseId)
                                            : nlohmann::ordered_json(nullptr)},
            {"dom", r.Dom}};
}

TLestBibliotek Bibliotek(TKommandolinje& k, std::ostream& feil, bool& ok)
{
    ok = SjekkMaterialmappe(StiFraTekst(k.Verdier["--materialer"]), feil);
    TLestBibliotek b = LesBibliotek(StiFraTekst(k.Verdier["--materialer"]),
                                    StiFraTekst(k.Verdier["--brukermaterialer"]));
    MeldUleseligeMaterialer(b, feil);
    if (ok && b.Materialer.empty()) feil << "Fant ingen materialfiler i " << StiTekst(b.Mappe) << "\n";
    return b;
}

void SkrivSvarlinjer(const TArkivpost& p, std::ostream& ut)
{
    for (std::string_view linje : TekstLinjer(p.Svar.Sammendrag)) ut << linje << "\n";
}

// The points of a measurement for JSON: frequency, S11, S21 and the flags.
nlohmann::ordered_json PunkterJson(const TPunkter& p)
{
    nlohmann::ordered_json punkter = nlohmann::ordered_json::array();
    for (const TPunkt& pk : p) {
        punkter.push_back({JsonTall(pk.Frekvens), JsonTall(pk.S11.real()), JsonTall(pk.S11.imag()),
                           JsonTall(pk.S21.real()), JsonTall(pk.S21.imag()), pk.HarS11, pk.HarS21});
    }
    return punkter;
}

// The second winding of an entry, null without one.
nlohmann::ordered_json AndreViklingJson(const TArkivpost& p)
{
    if (!p.AndreVikling) return nullptr;
    const TArkivVikling& a = *p.AndreVikling;
    return {{"n", a.N},
            {"maalemaate", MaalemaateTekster[MaateFraIndeks(a.Maate)]},
            {"z0", a.Z0},
            {"kilde", a.Kilde},
            {"filer", a.Filer},
            {"punkter", PunkterJson(a.Punkter)}};
}

int LeggTil(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    LeggTilAnalysevalg(k);
    LeggTilOppgittValg(k);
    k.Verdier["--etikett"] = "";
    k.Verdier["--merknad"] = "";
    k.Verdier["--n2"] = "";
    k.Verdier["--fil2"] = "";
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "legg-til: " + tekst);
    if (k.Filer.empty()) return Bruksfeil(feil, "legg-til: ingen filer.");
    if (!SjekkAndreVikling(k.Gitt, k.Verdier["--n2"], tekst)) return Bruksfeil(feil, "legg-til: " + tekst);
    const TKjerneliste kjerner = LesKjernelisten();

    const TLesteFiler lest = LesFiler(k.Filer);
    SkrivFilmeldinger(lest, feil);
    if (!lest.Feil.empty()) return 1;
    std::optional<TMaalemaate> gitt;
    if (!LesValgfriMaate(k, gitt)) {
        return Bruksfeil(feil, MaateFeiltekst());
    }
    const TMaalemaate maate = MaateForFiler(gitt, lest.ManglerS21, feil);
    TArkivpost post;
    post.Inndata = InndataFraValg(TAnalyseValg{}, maate, FormaterTall(lest.Z0, 0));
    if (const int s = BrukAnalysevalg(k, kjerner.Kjerner, post.Inndata, feil); s != 0) return s;
    if (std::string grunn; UbrukeligKjerne(k, post.Inndata, grunn)) {
        feil << "Kjernen lagres ikke: " << grunn << "\n";
        return 2;
    }
    bool ok = true;
    const TLestBibliotek bibliotek = Bibliotek(k, feil, ok);
    if (!ok) return 1;
    post.Kjerne = StandardKjerneNavn(kjerner.Kjerner, post.Inndata);
    post.Kilde = lest.Kildetekst;
    post.Filer = lest.Filnavn;
    post.Punkter = lest.Punkter;
    if (k.ErGitt("--fil2")) {
        const std::optional<std::string> z0 =
            k.ErGitt("--z0") ? std::optional<std::string>(k.Verdier["--z0"]) : std::nullopt;
        TAndreVikling andre;
        if (!LesAndreVikling(StiFraTekst(k.Verdier["--fil2"]), k.Verdier["--n2"], gitt, z0, andre,
                             feil)) {
            return 1;
        }
        TArkivVikling v;
        v.N = andre.N;
        v.Maate = andre.Maate;
        v.Z0 = andre.Z0;
        v.Kilde = andre.Kildetekst;
        v.Filer = {StiTekst(StiFraTekst(k.Verdier["--fil2"]).filename())};
        v.Punkter = andre.Punkter;
        post.AndreVikling = std::move(v);
    }
    post.Merknad = k.Verdier["--merknad"];
    post.Tid = ArkivTidNaa();
    post.Etikett = k.ErGitt("--etikett") ? k.Verdier["--etikett"]
                                         : ForeslaattEtikett(post.Filer, post.Kjerne, post.Tid);
    if (!Aapne(kx, TArkivModus::Skrive, feil)) return 1;
    if (const int s =
            BrukOppgittValg(k, kx.Arkiv, bibliotek.Materialer, kjerner.Kjerner, post, true, feil);
        s != 0) {
        return s;
    }
    AnalyserPost(post, bibliotek.Materialer, kjerner.Kjerner);

    std::string melding;
    if (!kx.Arkiv.LeggTil(post, melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Lagret som kjerne " << post.Id << " \xC2\xAB" << post.Etikett << "\xC2\xBB i "
       << StiTekst(kx.Arkivfil) << ".\n";
    SkrivSvarlinjer(post, ut);
    return 0;
}

int Importer(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    k.Verdier["--materialer"] = "";
    k.Verdier["--brukermaterialer"] = "";
    k.Flagg["--hopp-over-feil"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "importer: " + tekst);
    if (k.Filer.size() != 1) return Bruksfeil(feil, "importer: oppgi \xC3\xA9n tabell eller mappe.");
    const bool hopp = k.Flagg["--hopp-over-feil"];
    const fs::path kilde = k.Filer.front();
    const TKjerneliste kjerner = LesKjernelisten();
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feillinjer;
    std::error_code ec;
    const bool mappe = fs::is_directory(kilde, ec);
    // A folder: its table's rows and a proposed row for each of its other
    // Touchstone files; else a table.
    std::string hva = (mappe ? "mappen " : "tabellen ") + StiTekst(kilde);
    TImportmappe innhold;
    bool lest = false;
    if (mappe) {
        if (!LesImportmappe(kilde, innhold, feillinjer)) {
            feil << "Ingenting er lagret; " << hva << ":\n";
            for (const std::string& l : feillinjer) feil << "  " << l << "\n";
            return 1;
        }
        lest = LesImportrader(innhold.Rader, kilde, kjerner.Kjerner, rader, poster, feillinjer);
    } else {
        std::string tabell, feiltekst;
        if (!ErVanligFil(kilde, feiltekst) || !LesTekstfil(kilde, tabell, feiltekst)) {
            feil << "Kunne ikke lese tabellen " << StiTekst(kilde) << ": " << feiltekst << "\n";
            return 1;
        }
        lest = LesImporttabell(tabell, kilde.parent_path(), kjerner.Kjerner, rader, poster,
                               feillinjer, hopp);
    }
    if (!lest && (!hopp || poster.empty())) {
        feil << "Ingenting er lagret; " << hva << " har feil:\n";
        for (const std::string& l : feillinjer) feil << "  " << l << "\n";
        return 1;
    }
    for (const TImportRad& r : rader) {
        for (const std::string& a : r.Advarsler) {
            feil << (r.Linje > 0 ? "linje " + std::to_string(r.Linje) + ": " : std::string()) << a << "\n";
        }
    }
    bool ok = true;
    const TLestBibliotek bibliotek = Bibliotek(k, feil, ok);
    if (!ok) return 1;
    const std::string naa = ArkivTidNaa();
    for (TArkivpost& p : poster) {
        p.Tid = naa;
        AnalyserPost(p, bibliotek.Materialer, kjerner.Kjerner);
    }
    if (!Aapne(kx, TArkivModus::Skrive, feil)) return 1;
    std::string melding;
    const bool lagret = kx.Arkiv.LeggTilMange(poster, melding);
    if (!lagret) {
        feil << melding << "\nIngenting er lagret.\n";
        return 1;
    }
    if (!innhold.UtenforTabellen.empty()) {
        ut << "Ikke i " << ImporttabellNavn << ", lagret med navnet fra filen og ukjente m\xC3\xA5l:";
        for (std::size_t i = 0; i < innhold.UtenforTabellen.size(); ++i) {
            ut << (i ? ", " : " ") << innhold.UtenforTabellen[i];
        }
        ut << ".\n";
    }
    ut << poster.size() << " kjerner lagret i " << StiTekst(kx.Arkivfil) << ":\n";
    for (const TArkivpost& p : poster) {
        ut << "  " << p.Id << "  " << p.Etikett << "  " << SvarKort(p.Svar)
           << (KjerneIkkeOppgitt(p.Inndata) ? "  (kjernen er ikke oppgitt: ukjente m\xC3\xA5l)" : "")
           << "\n";
    }
    if (!lest) {
        // --hopp-over-feil: the good rows are stored, the rest named.
        feil << feillinjer.size() << " ikke lagret (" << hva << "):\n";
        for (const std::string& l : feillinjer) feil << "  " << l << "\n";
        return 1;
    }
    return 0;
}

int Liste(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    k.Verdier["--sok"] = "";
    k.Flagg["--json"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "liste: " + tekst);
    if (!k.Filer.empty()) return Bruksfeil(feil, "liste: ukjent argument \xC2\xAB" + k.Filer[0].string() + "\xC2\xBB.");
    if (!Aapne(kx, TArkivModus::Lese, feil)) return 1;
    std::vector<TArkivrad> rader;
    std::string melding;
    if (!kx.Arkiv.Liste(rader, melding)) {
        feil << melding << "\n";
        return 1;
    }
    const std::string& sok = k.Verdier["--sok"];
    if (k.Flagg["--json"]) {
        nlohmann::ordered_json liste = nlohmann::ordered_json::array();
        for (const TArkivrad& r : rader) {
            if (PasserSok(r, sok)) liste.push_back(RadJson(r));
        }
        ut << liste.dump(2) << "\n";
        return 0;
    }
    if (!kx.Arkiv.Finnes()) feil << "Arkivet " << StiTekst(kx.Arkivfil) << " finnes ikke enn\xC3\xA5.\n";
    ut << "ID | Etikett | Tid | Kjerne | Beste treff | Sikkerhet | \xC2\xB5i\n";
    for (const TArkivrad& r : rader) {
        if (!PasserSok(r, sok)) continue;
        ut << r.Id << " | " << r.Etikett << " | " << r.Tid.substr(0, 16) << " | " << r.Kjerne << " | "
           << (r.Beste.empty() ? "\xE2\x80\x93" : r.Beste) << " | "
           << (r.Sikkerhet.empty() ? "\xE2\x80\x93" : r.Sikkerhet) << " | " << FormaterTall(r.MuI, 0)
           << "\n";
    }
    return 0;
}

int Vis(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    k.Flagg["--json"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "vis: " + tekst);
    std::int64_t id = 0;
    if (k.Filer.size() != 1 || !LesId(k.Filer[0].string(), id)) return Bruksfeil(feil, "vis: oppgi \xC3\xA9n ID.");
    if (!Aapne(kx, TArkivModus::Lese, feil)) return 1;
    TArkivpost p;
    std::string melding;
    if (!kx.Arkiv.Hent(id, p, melding)) {
        feil << melding << "\n";
        return 1;
    }
    const TInndata& i = p.Inndata;
    const std::string maate = MaalemaateTekster[MaateFraIndeks(i.Maate)];
    if (k.Flagg["--json"]) {
        const nlohmann::ordered_json punkter = PunkterJson(p.Punkter);
        const nlohmann::ordered_json svar = {
            {"id", p.Id}, {"etikett", p.Etikett}, {"merknad", p.Merknad}, {"tid", p.Tid},
            {"endret", p.Endret}, {"kjerne", p.Kjerne},
            {"inndata", {{"od", i.OD}, {"id", i.ID}, {"h", i.H}, {"n", i.N},
                         {"ukjenteMaal", i.UkjenteMaal}, {"maalemaate", maate}, {"z0", i.Z0},
                         {"zmin", i.ZMin}, {"zmax", i.ZMax}, {"cpmaks", i.CpMaks},
                         {"fmaksMHz", i.FMaksMHz}, {"robust", i.Robust}, {"lsNH", i.LsNH},
                         {"fargekode", i.Fargekode > 0 ? nlohmann::ordered_json(FargekodeTekst(i.Fargekode))
                                                       : nlohmann::ordered_json(nullptr)},
                         {"kjernetype", KjernetypeNavn(KjernetypeFraIndeks(i.Kjernetype))}}},
            {"kilde", p.Kilde}, {"filer", p.Filer}, {"analysator", p.Analysator},
            {"fastvare", p.Fastvare}, {"kalibrering", p.Kalibrering},
            {"beste", p.Svar.Beste}, {"familie", p.Svar.Familie},
            {"ikkeSkillbare", p.Svar.IkkeSkillbare}, {"sikkerhet", p.Svar.Sikkerhet},
            {"muI", JsonTall(p.Svar.MuI)}, {"fRlikX", JsonTall(p.Svar.FRlikX)},
            {"bibliotek", p.Svar.Bibliotek}, {"analysert", p.Svar.Analysert},
            {"sammendrag", p.Svar.Sammendrag}, {"oppgitt", p.Oppgitt},
            {"leveranse", p.LeveranseId > 0 ? nlohmann::ordered_json(p.LeveranseId)
                                            : nlohmann::ordered_json(nullptr)},
            {"dom", p.Svar.Dom}, {"domLinje", p.Svar.DomLinje}, {"punkter", punkter},
            {"andreVikling", AndreViklingJson(p)}};
        ut << svar.dump(2) << "\n";
        return 0;
    }
    ut << "Kjerne " << p.Id << ": " << p.Etikett << "\n";
    if (!p.Merknad.empty()) ut << "Merknad: " << p.Merknad << "\n";
    ut << "Lagret: " << p.Tid << (p.Endret.empty() ? "" : ", endret " + p.Endret) << "\n";
    ut << "Kjerne: " << KjerneKortTekst(p.Kjerne, i, p.AndreVikling ? p.AndreVikling->N : "") << "\n";
    if (!p.Oppgitt.empty() || p.LeveranseId > 0) {
        ut << "Oppgitt: " << (p.Oppgitt.empty() ? "\xE2\x80\x93" : p.Oppgitt)
           << (p.LeveranseId > 0 ? ", leveranse " + std::to_string(p.LeveranseId) : "") << "\n";
    }
    if (i.Kjernetype != ktUkjent) {
        ut << "Kjernetype: " << KjernetypeVisning(KjernetypeFraIndeks(i.Kjernetype)) << "\n";
    }
    ut << "M\xC3\xA5lem\xC3\xA5te: " << maate << ", Z0 " << i.Z0 << " \xCE\xA9\n";
    ut << "Kilde: " << p.Kilde << "\n";
    if (!p.Analysator.empty()) {
        ut << "Analysator: " << p.Analysator << (p.Fastvare.empty() ? "" : ", fastvare " + p.Fastvare)
           << (p.Kalibrering.empty() ? "" : ", kalibrering " + p.Kalibrering) << "\n";
    }
    ut << "M\xC3\xA5lepunkter: " << p.Punkter.size();
    if (!p.Punkter.empty()) {
        ut << " (" << FormaterFrekvens(p.Punkter.front().Frekvens) << " \xE2\x80\x93 "
           << FormaterFrekvens(p.Punkter.back().Frekvens) << ")";
    }
    ut << "\n";
    if (p.AndreVikling) {
        const TArkivVikling& a = *p.AndreVikling;
        ut << "Andre vikling: N = " << a.N << ", " << MaalemaateTekster[MaateFraIndeks(a.Maate)]
           << ", Z0 " << a.Z0 << " \xCE\xA9, " << a.Kilde << ", " << a.Punkter.size() << " punkter";
        if (!a.Punkter.empty()) {
            ut << " (" << FormaterFrekvens(a.Punkter.front().Frekvens) << " \xE2\x80\x93 "
               << FormaterFrekvens(a.Punkter.back().Frekvens) << ")";
        }
        ut << "\n";
    }
    ut << "Svar (" << p.Svar.Analysert << ", bibliotek " << p.Svar.Bibliotek << "): "
       << SvarKort(p.Svar) << (p.Svar.Familie.empty() ? "" : ", familie " + p.Svar.Familie) << "\n";
    SkrivSvarlinjer(p, ut);
    return 0;
}

int Endre(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    LeggTilAnalysevalg(k);
    LeggTilOppgittValg(k);
    k.Verdier["--etikett"] = "";
    k.Verdier["--merknad"] = "";
    k.Flagg["--lagre-uten-svar"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "endre: " + tekst);
    std::int64_t id = 0;
    if (k.Filer.size() != 1 || !LesId(k.Filer[0].string(), id)) return Bruksfeil(feil, "endre: oppgi \xC3\xA9n ID.");
    if (!Aapne(kx, TArkivModus::Skrive, feil)) return 1;
    TArkivpost p;
    std::string melding;
    if (!kx.Arkiv.Hent(id, p, melding)) {
        feil << melding << "\n";
        return 1;
    }
    const TArkivpost foer = p;
    if (k.ErGitt("--etikett")) p.Etikett = k.Verdier["--etikett"];
    if (k.ErGitt("--merknad")) p.Merknad = k.Verdier["--merknad"];
    const TKjerneliste kjerner = LesKjernelisten();
    const bool nyttKrav = k.ErGitt("--oppgitt") || k.ErGitt("--leveranse");
    if (AnalysevalgGitt(k) || k.ErGitt("--materialer") || k.ErGitt("--brukermaterialer") || nyttKrav) {
        if (const int s = BrukAnalysevalg(k, kjerner.Kjerner, p.Inndata, feil); s != 0) return s;
        if (std::string grunn; UbrukeligKjerne(k, p.Inndata, grunn)) {
            feil << "Kjernen endres ikke: " << grunn << "\n";
            return 2;
        }
        bool ok = true;
        const TLestBibliotek bibliotek = Bibliotek(k, feil, ok);
        if (!ok) return 1;
        if (const int s =
                BrukOppgittValg(k, kx.Arkiv, bibliotek.Materialer, kjerner.Kjerner, p, false, feil);
            s != 0) {
            return s;
        }
        p.Kjerne = StandardKjerneNavn(kjerner.Kjerner, p.Inndata);
        AnalyserPost(p, bibliotek.Materialer, kjerner.Kjerner);
    }
    // An analysis without an answer over an answer only when asked for.
    if (MisterSvar(foer.Svar, p.Svar) && !k.Flagg["--lagre-uten-svar"]) {
        feil << "Den nye analysen har ikke noe svar, men kjerne " << p.Id << " \xC2\xAB" << foer.Etikett
             << "\xC2\xBB har svaret " << SvarKort(foer.Svar)
             << " i arkivet; ingenting er endret. Gi --lagre-uten-svar for \xC3\xA5 lagre den likevel "
                "(svaret blir liggende i historikken).\n";
        return 1;
    }
    if (!kx.Arkiv.Oppdater(p, melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Endret kjerne " << p.Id << " \xC2\xAB" << p.Etikett << "\xC2\xBB.\n";
    if (const std::string avgjoer = VindingeneAvgjoerLinje(foer, p); !avgjoer.empty()) ut << avgjoer << "\n";
    SkrivSvarlinjer(p, ut);
    return 0;
}

int Slett(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut, std::ostream& feil)
{
    std::int64_t id = 0;
    if (arg.size() != 1 || !LesId(arg[0], id)) return Bruksfeil(feil, "slett: oppgi \xC3\xA9n ID.");
    if (!Aapne(kx, TArkivModus::Skrive, feil)) return 1;
    std::string melding;
    if (!kx.Arkiv.Slett(id, melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Slettet kjerne " << id << ".\n";
    return 0;
}

int AnalyserAlle(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut,
                 std::ostream& feil)
{
    TKommandolinje k;
    k.Verdier["--materialer"] = "";
    k.Verdier["--brukermaterialer"] = "";
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "analyser-alle: " + tekst);
    if (!k.Filer.empty()) return Bruksfeil(feil, "analyser-alle tar ingen argumenter.");
    bool ok = true;
    const TLestBibliotek bibliotek = Bibliotek(k, feil, ok);
    if (!ok) return 1;
    const TKjerneliste kjerner = LesKjernelisten();
    if (!Aapne(kx, TArkivModus::Skrive, feil)) return 1;
    std::vector<std::string> endringer;
    std::string melding;
    std::size_t antall = 0;
    if (!AnalyserAllePaaNytt(kx.Arkiv, bibliotek.Materialer, kjerner.Kjerner, endringer, antall,
                             melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Analyserte " << antall << " kjerner p\xC3\xA5 nytt med biblioteket ("
       << BibliotekIdentitet(bibliotek.Materialer) << "). ";
    if (endringer.empty()) {
        ut << "Ingen svar endret seg.\n";
    } else {
        ut << endringer.size() << " endret:\n";
        for (const std::string& l : endringer) ut << "  " << l << "\n";
    }
    return 0;
}

int Eksporter(TKontekst& kx, const std::vector<std::string>& arg, std::ostream& ut,
              std::ostream& feil)
{
    TKommandolinje k;
    k.Verdier["-o"] = "";
    k.Verdier["--sok"] = "";
    k.Verdier["--materialer"] = "";
    k.Verdier["--brukermaterialer"] = "";
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "eksporter: " + tekst);
    if (!k.ErGitt("-o") || k.Verdier["-o"].empty()) return Bruksfeil(feil, "eksporter: -o UT mangler.");
    if (!k.Filer.empty()) return Bruksfeil(feil, "eksporter: ukjent argument \xC2\xAB" + k.Filer[0].string() + "\xC2\xBB.");
    const fs::path utsti = StiFraTekst(k.Verdier["-o"]);
    const std::string endelse = AsciiSmaa(StiTekst(utsti.extension()));
    TEksportform form = endelse == ".csv" ? TEksportform::Csv
                        : endelse == ".pdf" ? TEksportform::Pdf
                                            : TEksportform::Mappe;
    if (!Aapne(kx, TArkivModus::Lese, feil)) return 1;
    TLestBibliotek bibliotek;
    if (form == TEksportform::Pdf) {
        bool ok = true;
        bibliotek = Bibliotek(k, feil, ok);
        if (!ok) return 1;
    }
    std::string melding;
    std::size_t antall = 0;
    if (!EksporterArkiv(kx.Arkiv, form, utsti, k.Verdier["--sok"], bibliotek.Materialer, antall,
                        melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << antall << (antall == 1 ? " kjerne" : " kjerner") << " eksportert til " << StiTekst(utsti) << ".\n";
    return 0;
}

int KjorArkiv(const std::vector<std::string>& argumenter, std::ostream& ut, std::ostream& feil)
{
    TKontekst kx;
    std::size_t i = 0;
    if (i < argumenter.size() && argumenter[i] == "--arkiv") {
        if (i + 1 >= argumenter.size()) return Bruksfeil(feil, "--arkiv mangler verdi.");
        kx.Arkivfil = StiFraTekst(argumenter[i + 1]);
        i += 2;
    } else {
        kx.Arkivfil = StandardArkivfil(Innstillingsmappe());
    }
    if (i >= argumenter.size()) return Bruksfeil(feil, "ingen kommando.");
    const std::string kommando = argumenter[i];
    const std::vector<std::string> resten(argumenter.begin() + static_cast<long>(i) + 1, argumenter.end());
    using TUnder = int (*)(TKontekst&, const std::vector<std::string>&, std::ostream&, std::ostream&);
    static const std::map<std::string, TUnder> Under = {
        {"legg-til", LeggTil}, {"importer", Importer},         {"liste", Liste},
        {"vis", Vis},          {"endre", Endre},               {"slett", Slett},
        {"analyser-alle", AnalyserAlle}, {"eksporter", Eksporter}};
    using TLeveranseUnder = int (*)(const fs::path&, const std::vector<std::string>&, std::ostream&,
                                    std::ostream&);
    static const std::map<std::string, TLeveranseUnder> Leveranse = {
        {"leveranse-ny", ArkivLeveranseNy}, {"leveranser", ArkivLeveranser},
        {"leveranse-slett", ArkivLeveranseSlett}, {"sjekk", ArkivSjekk},
        {"historikk", ArkivHistorikk}, {"tilbake", ArkivTilbake}};
    if (const auto l = Leveranse.find(kommando); l != Leveranse.end()) {
        return l->second(kx.Arkivfil, resten, ut, feil);
    }
    const auto u = Under.find(kommando);
    if (u == Under.end()) return Bruksfeil(feil, "ukjent kommando \xC2\xAB" + kommando + "\xC2\xBB.");
    return u->second(kx, resten, ut, feil);
}

const RegistrerKommando Registrering(
    "arkiv", Bruk,
    "Kjernearkivet: hver m\xC3\xA5lte kjerne med etikett, m\xC3\xA5ling og svar i \xC3\xA9n "
    "SQLite-fil (standard: kjernearkiv.sqlite i innstillingsmappen). legg-til analyserer og "
    "lagrer, importer lagrer mange fra en tabell (fil;etikett;merknad;kjerne;od;id;h;n;maate;type;"
    "farge;oppgitt;fil2;n2; arkivets egne kolonner fra eksporten leses forbi) "
    "eller hver Touchstone-fil i en mappe (med radene i mappens kjerner.csv der den har en) i "
    "\xC3\xA9n transaksjon, alle eller ingen (--hopp-over-feil lagrer de gode og nevner resten), analyser-alle analyserer alt p\xC3\xA5 nytt, eksporter skriver "
    "CSV, en PDF-katalog eller en mappe med Touchstone-filer (S1P for S11 alene) og kjerner.csv "
    "som importer leser tilbake til de samme kjernene. Hver analyse av en kjerne "
    "er en revisjon: historikk viser dem, tilbake gj\xC3\xB8r en tidligere gjeldende igjen. En leveranse (leveranse-ny) "
    "er flere kjerner av \xC3\xA9n oppgitt del; sjekk sjekker hver av dem mot den og skriver "
    "rapporten til selgeren (PDF eller CSV).",
    KjorArkiv);

}  // namespace
