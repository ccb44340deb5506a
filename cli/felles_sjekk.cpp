#include "felles_sjekk.h"

#include "felles_utskrift.h"
#include "inndatavurdering.h"
#include "punkter.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

// The options of the analysis as `analyser` names them, and where each
// goes in TAnalyseValg.
const std::map<std::string, std::string TAnalyseValg::*> Tekstvalg = {
    {"--od", &TAnalyseValg::OD},         {"--id", &TAnalyseValg::ID},
    {"--h", &TAnalyseValg::H},           {"--n", &TAnalyseValg::N},
    {"--cpmaks", &TAnalyseValg::CpMaks}, {"--fmaks-mhz", &TAnalyseValg::FMaksMHz},
    {"--ls-nh", &TAnalyseValg::LsNH},
};
const std::map<std::string, std::optional<std::string> TAnalyseValg::*> Valgfrie = {
    {"--z0", &TAnalyseValg::Z0}, {"--zmin", &TAnalyseValg::ZMin}, {"--zmax", &TAnalyseValg::ZMax}};

int Bruksfeil(std::ostream& feil, const std::string& kommando, const std::string& bruk,
              const std::string& tekst)
{
    feil << "kjernfin-cli " << kommando << ": " << tekst << "\nBruk: " << bruk << "\n";
    return 2;
}

}  // namespace

void LeggTilSjekkValg(TKommandolinje& k)
{
    for (const auto& [navn, felt] : Tekstvalg) k.Verdier[navn] = "";
    for (const auto& [navn, felt] : Valgfrie) k.Verdier[navn] = "";
    for (const char* v : {"--kjerne", "--maate", "--materialer", "--brukermaterialer", "--oppgitt",
                          "--temp"}) {
        k.Verdier[v] = "";
    }
    for (const char* f : {"--ukjente-maal", "--klassisk", "--robust", "--json"}) k.Flagg[f] = false;
}

int LesSjekkValg(TKommandolinje& k, const std::string& kommando, const std::string& bruk,
                 TSjekkOppsett& o, std::ostream& feil)
{
    std::string tekst;
    for (const auto& [navn, verdi] : k.Verdier) {
        if (k.ErGitt(navn) && !GyldigAnalyseVerdi(navn, verdi, tekst)) {
            return Bruksfeil(feil, kommando, bruk, tekst);
        }
    }
    TAnalyseValg& v = o.Valg;
    for (const auto& [navn, felt] : Tekstvalg) {
        if (k.ErGitt(navn)) v.*felt = k.Verdier[navn];
    }
    for (const auto& [navn, felt] : Valgfrie) {
        if (k.ErGitt(navn)) v.*felt = k.Verdier[navn];
    }
    v.UkjenteMaal = k.Flagg["--ukjente-maal"];
    v.Robust = !k.Flagg["--klassisk"];
    v.Materialer = StiFraTekst(k.Verdier["--materialer"]);
    v.Brukermaterialer = StiFraTekst(k.Verdier["--brukermaterialer"]);
    o.Json = k.Flagg["--json"];
    o.Gitt = k.Gitt;
    if (!LesValgfriMaate(k, o.Maate)) {
        return Bruksfeil(feil, kommando, bruk,
                         "--maate m\xC3\xA5 v\xC3\xA6re s21, s11, s11last eller s21shunt.");
    }
    if (k.ErGitt("--temp")) {
        double t = 0.0;
        if (!LesTall(k.Verdier["--temp"], t) || t < -60.0 || t > 200.0) {
            return Bruksfeil(feil, kommando, bruk,
                             "--temp: \xC2\xAB" + k.Verdier["--temp"] +
                                 "\xC2\xBB er ingen temperatur (\xC2\xB0" "C, \xE2\x88\x92" "60 til 200).");
        }
        o.SjekkValg.TempC = t;
    }
    std::ostringstream mappefeil;
    if (!SjekkMaterialmappe(v.Materialer, mappefeil)) {
        feil << mappefeil.str();
        return 2;
    }
    o.Bibliotek = LesBibliotek(v.Materialer, v.Brukermaterialer);
    MeldUleseligeMaterialer(o.Bibliotek, feil);
    if (o.Bibliotek.Materialer.empty()) {
        feil << "Fant ingen materialfiler i " << StiTekst(o.Bibliotek.Mappe) << "\n";
        return 2;
    }
    o.Kjerner = LesKjernelisten();
    if (!TolkOppgitt(k.Verdier["--oppgitt"], o.Bibliotek.Materialer, o.Kjerner.Kjerner, o.Oppgitt,
                     tekst)) {
        return Bruksfeil(feil, kommando, bruk, "--oppgitt: " + tekst);
    }
    // The core: --kjerne, else the part's own core; a dimension given by
    // its own option stays.
    std::string kjerne = k.Verdier["--kjerne"];
    if (!k.ErGitt("--kjerne") && o.Oppgitt.Kjerne >= 0) {
        kjerne = o.Kjerner.Kjerner[static_cast<std::size_t>(o.Oppgitt.Kjerne)].Navn;
    }
    if (!kjerne.empty() && !v.UkjenteMaal) {
        const int s = BrukKjerne(kjerne, k.ErGitt("--od") ? nullptr : &v.OD,
                                 k.ErGitt("--id") ? nullptr : &v.ID,
                                 k.ErGitt("--h") ? nullptr : &v.H, kommando, bruk, feil);
        if (s != 0) return s;
    }
    return 0;
}

int SjekkMaaling(const TLesteFiler& lest, const TSjekkOppsett& o, TSjekk& sjekk, std::ostream& feil)
{
    const TMaalemaate maate = o.Maate.value_or(lest.ManglerS21 ? mmS11Refleksjon : mmS21Serie);
    const std::string z0 = o.Valg.Z0.value_or(FormaterTall(lest.Z0, 0));
    if (AvvisInndata(VurderInndata(InndataFraValg(o.Valg, maate, z0), lest.Punkter), "sjekk", feil)) {
        return 2;
    }
    TAnalyseOppsett oppsett;
    FyllOppsett(o.Valg, maate, z0, oppsett);
    TAnalyseKjoring kjoring;
    SjekkPunkter(lest.Punkter, oppsett, o.Bibliotek.Materialer, o.Oppgitt, o.SjekkValg, kjoring,
                 sjekk);
    return 0;
}

nlohmann::ordered_json SjekkJson(const TSjekk& s, const std::string& fil)
{
    nlohmann::ordered_json kriterier = nlohmann::ordered_json::array();
    for (const TKriterium& k : s.Kriterier) {
        kriterier.push_back({{"navn", k.Navn},
                             {"maalt", JsonTall(k.Maalt)},
                             {"nominelt", JsonTall(k.Nominelt)},
                             {"fra", JsonTall(k.Fra)},
                             {"til", JsonTall(k.Til)},
                             {"innenfor", k.Innenfor},
                             {"tekst", k.Tekst}});
    }
    return {{"fil", fil},
            {"oppgitt", s.Oppgitt},
            {"familie", s.Familie},
            {"dom", DomOrd(s.Dom)},
            {"kriterier", kriterier},
            {"passerMed", s.PasserMed.empty() ? nlohmann::ordered_json(nullptr)
                                              : nlohmann::ordered_json(s.PasserMed)},
            {"grunn", s.Grunn},
            {"tilsvarende", s.Tilsvarende},
            {"nivaaFaktor", JsonTall(s.NivaaFaktor)},
            {"forklaringN", s.ForklaringN > 0 ? nlohmann::ordered_json(s.ForklaringN)
                                              : nlohmann::ordered_json(nullptr)},
            {"muI", JsonTall(s.MuI)},
            {"fRlikX", JsonTall(s.FRlikX)},
            {"tabell", s.Tabell ? nlohmann::ordered_json(s.Tabell->Navn) : nlohmann::ordered_json(nullptr)},
            {"tempC", JsonTall(s.TempC)},
            {"linje", s.Linje}};
}

nlohmann::ordered_json LeveranseJson(const TLeveranse& l, const std::vector<std::string>& navn)
{
    const auto spredning = [](const TSpredning& s) {
        return nlohmann::ordered_json{{"antall", s.Antall}, {"snitt", JsonTall(s.Snitt)},
                                      {"std", JsonTall(s.Std)}};
    };
    nlohmann::ordered_json ut = nlohmann::ordered_json::array();
    nlohmann::ordered_json tekster = nlohmann::ordered_json::array();
    for (const TUtskiller& u : l.SkillerSegUt) {
        ut.push_back(u.Indeks < navn.size() ? navn[u.Indeks] : std::to_string(u.Indeks + 1));
        tekster.push_back(u.Tekst);
    }
    return {{"antall", l.Antall},
            {"stemmer", l.AntStemmer},
            {"stemmerIkke", l.AntStemmerIkke},
            {"uavklart", l.AntUavklart},
            {"dom", DomOrd(l.Dom)},
            {"muI", spredning(l.MuI)},
            {"rLikX", spredning(l.RlikX)},
            {"skillerSegUt", ut},
            {"skillerSegUtTekst", tekster}};
}

void SkrivSjekk(const TSjekk& s, const std::string& fil, std::ostream& ut)
{
    ut << fil << ": " << s.Linje << "\n";
    for (const std::string& l : KriterieLinjer(s)) ut << "  " << l << "\n";
}

int SjekkStatus(const std::vector<TSjekk>& sjekker)
{
    bool uavklart = false;
    for (const TSjekk& s : sjekker) {
        if (s.Dom == dmStemmerIkke) return 1;
        uavklart = uavklart || s.Dom == dmUavklart;
    }
    return uavklart ? 3 : 0;
}
