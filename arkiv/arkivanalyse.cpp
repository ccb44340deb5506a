/*
 * Turns archive entries into stored answers, and moves entries into and out of the archive as
 * tables, Touchstone files and a catalogue. An import runs from table text to rows of fields, then
 * to entries with their measurements read from file; these entries carry no answer until
 * AnalyserPost fills it in. Analysing the whole archive again uses the same AnalyserPost and
 * stores the answers together at the end. The export writes a table whose columns and file names
 * the import can read back, so the column lists, the file naming and the import's parsing have to
 * be changed together.
 */
#include "arkivanalyse.h"

#include "familie.h"
#include "fargekode.h"
#include "filer.h"
#include "filsett.h"
#include "grafdata.h"
#include "inndatavurdering.h"
#include "katalogpdf.h"
#include "kjernetype.h"
#include "kjernetekst.h"
#include "presentasjon.h"
#include "revisjonstekst.h"
#include "rapport.h"
#include "sjekk.h"
#include "tekstfil.h"
#include "toviklinger.h"
#include "touchstone.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <map>

namespace {

// Hashes by FNV-1a: xor first, then multiply. The state comes in through `h` and goes out the same
// way, so successive calls act as one long run of bytes and their order matters.
void Fnv(std::uint64_t& h, const void* data, std::size_t n)
{
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 0x100000001b3ULL;
    }
}

// Hashes the bit pattern of each number and not its value, so the smallest change in a material's
// data shows. It also means that 0.0 and -0.0 count as different.
void FnvDoubler(std::uint64_t& h, const std::vector<double>& v)
{
    for (double d : v) {
        const std::uint64_t b = std::bit_cast<std::uint64_t>(d);
        Fnv(h, &b, sizeof b);
    }
}

// A typed number with a decimal comma, or the text as typed when it is
// not a number.
std::string MedKomma(const std::string& tekst)
{
    double v = 0.0;
    return LesTall(tekst, v) ? FormaterKort(v, 6) : tekst;
}

// Splits one row into trimmed fields. Inside double quotes the separator is plain text and a
// doubled quote stands for one: a;"b;c";"d""e" gives a, then b;c, then d"e. Quoted text is trimmed
// too, and a quote left open takes the rest of the row into its field.
std::vector<std::string> Felter(std::string_view linje, char skille)
{
    std::vector<std::string> f;
    std::string felt;
    bool sitat = false;
    for (std::size_t i = 0; i < linje.size(); ++i) {
        const char c = linje[i];
        if (sitat) {
            // The doubled quote has to be tested before the closing one, or the first of the pair
            // would end the quoting. The extra step of `i` skips the second of the pair.
            if (c == '"' && i + 1 < linje.size() && linje[i + 1] == '"') {
                felt += '"';
                ++i;
            } else if (c == '"') {
                sitat = false;
            } else {
                felt += c;
            }
        } else if (c == '"') {
            sitat = true;
        } else if (c == skille) {
            f.emplace_back(UtenBlanke(felt));
            felt.clear();
        } else {
            felt += c;
        }
    }
    // The last field has no separator after it, so it is added here. An empty row therefore gives
    // one empty field, not none.
    f.emplace_back(UtenBlanke(felt));
    return f;
}

}  // namespace

// Tells one material library from another, so that a stored answer shows what it was judged
// against. The hash runs over names and numbers in list order, so the same materials in another
// order give another identity.
std::string BibliotekIdentitet(const TMaterialer& materialer)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& m : materialer) {
        Fnv(h, m->Navn.data(), m->Navn.size());
        Fnv(h, "\n", 1);
        FnvDoubler(h, m->Frekvenser);
        FnvDoubler(h, m->Mu1);
        FnvDoubler(h, m->Mu2);
    }
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::to_string(materialer.size()) + " materialer, " + hex;
}

// Builds the stored answer from a finished analysis. A null `kildetekst` means an entry with one
// winding; AnalyserPost passes a text for entries with two, and that pointer also decides how the
// check against the stated core is run below. `antallPunkter` of 0 means the entry's own number of
// points.
TArkivSvar SvarFraKjoring(const TArkivpost& post, const TAnalyseKjoring& k,
                          const TAnalyseOppsett& oppsett, const TMaterialer& materialer,
                          const TKjerner& kjerner, std::size_t antallPunkter,
                          const std::string* kildetekst)
{
    TArkivSvar s;
    // Without a usable answer the name, family and certainty stay empty, and SvarKort shows a dash
    // for it. The rest of the answer is filled in either way.
    if (k.Vurdering.HarSvar && !k.Resultater.empty()) {
        s.Beste = k.Resultater.front().Material->Navn;
        s.Familie = k.Vurdering.Familie.empty() ? FamilieAvNavn(s.Beste) : k.Vurdering.Familie;
        s.Sikkerhet = SikkerhetOrd(k.Vurdering.Sikkerhet);
        const std::vector<std::string> settet = IkkeSkillbareNavn(k);
        // Entry 0 is left out and the others are joined: the names A, B and C give "B; C".
        for (std::size_t i = 1; i < settet.size(); ++i) {
            s.IkkeSkillbare += (i > 1 ? "; " : "") + settet[i];
        }
    }
    // µi as the summary gives it: none where it says µi is not measured.
    s.MuI = MaaltMuI(k, oppsett);
    s.FRlikX = k.Sammendrag.FRlikX;
    s.Bibliotek = BibliotekIdentitet(materialer);
    s.Analysert = ArkivTidNaa();
    s.Sammendrag = SammendragMedKjerne(k, antallPunkter == 0 ? post.Punkter.size() : antallPunkter,
                                       kildetekst != nullptr ? *kildetekst : post.Kilde, oppsett, kjerner,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       KjerneIkkeOppgittLinje(post.Inndata, KjerneHvordanArkiv));
    if (!post.Oppgitt.empty()) {
        // The check against what the core was sold as, its line first in
        // the summary.
        TOppgitt oppgitt;
        std::string feil;
        // A stated core that cannot be interpreted does not fail the analysis. The verdict becomes
        // unresolved and the reason goes into its line.
        if (TolkOppgitt(post.Oppgitt, materialer, kjerner, oppgitt, feil)) {
            TSjekk sjekk;
            if (kildetekst == nullptr) {
                SjekkKjerne(post.Punkter, oppsett, k, materialer, oppgitt, TSjekkValg{}, sjekk);
            } else {
                // The check reads a measurement as measured: the first
                // winding, analysed alone.
                TAnalyseOppsett forste;
                LesInndata(post.Inndata, forste);
                TAnalyseKjoring alene;
                KjorAnalyse(post.Punkter, forste, materialer, alene);
                SjekkKjerne(post.Punkter, forste, alene, materialer, oppgitt, TSjekkValg{}, sjekk);
            }
            s.Dom = DomOrd(sjekk.Dom);
            s.DomLinje = sjekk.Linje;
        } else {
            s.Dom = DomOrd(dmUavklart);
            s.DomLinje = "Oppgitt " + post.Oppgitt + ": uavklart \xE2\x80\x93 " + feil;
        }
        // Done last, since the line is put in front of a summary that must already be complete.
        s.Sammendrag = s.DomLinje + "\r\n" + s.Sammendrag;
    }
    return s;
}

// Analyses the entry's stored measurement and overwrites `post.Svar`; nothing else in the entry is
// changed, and nothing is written to the archive. A caller that wants to compare with the old
// answer must copy it first, as AnalyserAllePaaNytt does.
void AnalyserPost(TArkivpost& post, const TMaterialer& materialer, const TKjerner& kjerner)
{
    TAnalyseOppsett oppsett;
    LesInndata(post.Inndata, oppsett);
    // The judgement checks the core given against the standard cores, as
    // in the window and the command line.
    oppsett.Kjerner = &kjerner;
    if (post.AndreVikling) {
        const TArkivVikling& a = *post.AndreVikling;
        TVikling v1{post.Punkter, oppsett, post.Kilde};
        TVikling v2{a.Punkter, {}, a.Kilde};
        // The second winding sits on the same core, so its input is the first one's with its own
        // turns, method and reference impedance put in.
        LesInndata(AndreViklingInndata(post.Inndata, a.N, a.Maate, a.Z0), v2.Oppsett);
        TToViklingerSvar par;
        KjorToViklinger(v1, v2, materialer, par);
        // When the pair was not used, the source text is the first winding's own and the count
        // passed below is 0, which SvarFraKjoring reads as the number of points in the first
        // winding.
        const std::string kilde = par.Brukt ? ToViklingerKildetekst(v1, v2) : post.Kilde;
        post.Svar = SvarFraKjoring(post, par.Kjoring, par.Oppsett, materialer, kjerner,
                                   par.Brukt ? par.Kjoring.ZPunkter.size() : 0, &kilde);
        return;
    }
    TAnalyseKjoring kjoring;
    KjorAnalyse(post.Punkter, oppsett, materialer, kjoring);
    post.Svar = SvarFraKjoring(post, kjoring, oppsett, materialer, kjerner);
}

// The answer in one line, with the verdict added only where a core was stated. An empty best match
// becomes a dash, so the text is never empty.
std::string SvarKort(const TArkivSvar& svar)
{
    std::string t = svar.Beste.empty() ? "\xE2\x80\x93" : svar.Beste + " (" + svar.Sikkerhet + ")";
    if (!svar.Dom.empty()) t += ", oppgitt: " + svar.Dom;
    return t;
}

// Compares just the match, its certainty and the verdict. A new µi, family, summary or library
// identity alone does not count as a change, though AnalyserAllePaaNytt still stores it.
bool SvarEndret(const TArkivSvar& gammelt, const TArkivSvar& nytt)
{
    return gammelt.Beste != nytt.Beste || gammelt.Sikkerhet != nytt.Sikkerhet ||
           gammelt.Dom != nytt.Dom;
}

namespace {

// The rows of a table's text: its lines, joined where a field in double
// quotes holds a line break (a note of two lines), each with the number of
// the line it starts on (from 1) in `linjenr`.
std::vector<std::string_view> CsvPoster(std::string_view tekst, std::vector<int>& linjenr)
{
    std::vector<std::string_view> poster;
    linjenr.clear();
    const std::vector<std::string_view> linjer = TekstLinjer(tekst);
    bool sitat = false;
    for (std::size_t i = 0; i < linjer.size(); ++i) {
        if (sitat) {
            // The lines are views into the same text, so the row is widened by running from its
            // old start to the end of this line, which takes in the line break between them.
            // `poster` cannot be empty here, as a quote is opened only by a line already added.
            const char* start = poster.back().data();
            poster.back() = std::string_view(
                start, static_cast<std::size_t>(linjer[i].data() + linjer[i].size() - start));
        } else {
            poster.push_back(linjer[i]);
            linjenr.push_back(static_cast<int>(i + 1));
        }
        // A doubled quote flips the state twice and so leaves it as it was, which is why it needs
        // no case of its own here.
        for (const char c : linjer[i]) sitat = c == '"' ? !sitat : sitat;
    }
    return poster;
}

}  // namespace

// Gives the paths named in one table field, where "+" joins several files of one measurement.
// Relative names are taken from `mappe`. Empty parts are dropped, so "a.s2p++b.s2p" gives two
// files and a blank field gives none.
std::vector<std::filesystem::path> ImportFiler(const std::string& felt,
                                               const std::filesystem::path& mappe)
{
    std::vector<std::filesystem::path> filer;
    // A file whose own name holds a "+" is one file.
    if (const std::string hel(UtenBlanke(felt)); hel.find('+') != std::string::npos) {
        const std::filesystem::path sti = StiFraTekst(hel);
        const std::filesystem::path full = sti.is_absolute() ? sti : mappe / sti;
        std::error_code ec;
        // The whole field is tried as a file name before it is split; an error from the lookup
        // counts as no such file, and the split goes ahead.
        if (std::filesystem::is_regular_file(full, ec)) return {full};
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t pluss = felt.find('+', start);
        const std::string navn(UtenBlanke(std::string_view(felt).substr(
            start, pluss == std::string::npos ? std::string::npos : pluss - start)));
        if (!navn.empty()) {
            const std::filesystem::path sti = StiFraTekst(navn);
            filer.push_back(sti.is_absolute() ? sti : mappe / sti);
        }
        if (pluss == std::string::npos) break;
        start = pluss + 1;
    }
    return filer;
}

// Text for messages to the user. It repeats the names in LesImportfelter's list and in
// ArkivCsvOpplysningskolonner, so a new column must be added here as well.
std::string ImportkolonneListe()
{
    return "fil, etikett, merknad, kjerne, od, id, h, n, maate, type, farge, oppgitt, fil2, n2; "
           "arkivets egne kolonner (arkiv-id, tid, m\xC3\xA5lem\xC3\xA5te, kilde, beste, familie, ikke "
           "skillbare, sikkerhet, \xC2\xB5i, R = X (MHz), bibliotek, analysert) leses forbi";
}

// Reads the table's text into rows of fields by the names in its heading, so the columns may stand
// in any order. The faults in the heading are gathered and returned together, and then no rows are
// read. The values are not judged here; that is left to LesImportrad.
bool LesImportfelter(std::string_view tekst, std::vector<TImportfelter>& rader,
                     std::vector<std::string>& feil)
{
    rader.clear();
    feil.clear();
    std::vector<int> linjenr;
    const std::vector<std::string_view> linjer = CsvPoster(tekst, linjenr);
    std::size_t hode = 0;
    while (hode < linjer.size() && UtenBlanke(linjer[hode]).empty()) ++hode;
    if (hode == linjer.size()) {
        feil.push_back("tabellen er tom (den m\xC3\xA5 ha en overskriftslinje).");
        return false;
    }
    // The heading decides the separator for the whole table: one semicolon anywhere in it is
    // enough, otherwise it is the comma. A table with decimal commas therefore needs semicolons or
    // quoted numbers.
    const char skille = linjer[hode].find(';') != std::string_view::npos ? ';' : ',';
    static const char* const Kjente[] = {"fil",  "etikett", "merknad", "kjerne", "od",
                                         "id",   "h",       "n",       "maate",  "type",
                                         "farge", "oppgitt", "fil2",   "n2"};
    std::map<std::string, std::size_t> kolonne;
    const std::vector<std::string> navn = Felter(linjer[hode], skille);
    for (std::size_t i = 0; i < navn.size(); ++i) {
        // Heading names are compared in lower case, while the message about an unknown one shows
        // it as typed.
        const std::string n = AsciiSmaa(navn[i]);
        bool kjent = false, opplysning = false;
        for (const char* k : Kjente) kjent = kjent || n == k;
        // The archive table's own columns after the import's are read past.
        for (const char* k : ArkivCsvOpplysningskolonner) opplysning = opplysning || n == AsciiSmaa(k);
        // A name found in both lists counts as an import column.
        if (opplysning && !kjent) continue;
        if (!kjent) {
            // An unknown column is an error and not passed over, as a misspelt heading would
            // otherwise lose its values without a word.
            feil.push_back("linje " + std::to_string(linjenr[hode]) + ": ukjent kolonne \xC2\xAB" +
                           navn[i] + "\xC2\xBB (kjente: " + ImportkolonneListe() + ").");
        } else if (!kolonne.emplace(n, i).second) {
            feil.push_back("linje " + std::to_string(linjenr[hode]) + ": kolonnen \xC2\xAB" + n +
                           "\xC2\xBB st\xC3\xA5r to ganger.");
        }
    }
    // The file is the one column a table must have. The others may be absent, and their fields
    // then read as empty.
    if (!kolonne.count("fil")) {
        feil.push_back("linje " + std::to_string(linjenr[hode]) + ": kolonnen \xC2\xAB" "fil\xC2\xBB mangler.");
    }
    if (!feil.empty()) return false;

    for (std::size_t l = hode + 1; l < linjer.size(); ++l) {
        if (UtenBlanke(linjer[l]).empty()) continue;
        const std::vector<std::string> f = Felter(linjer[l], skille);
        // Gives an empty text both for a column the table lacks and for a row that ends before it.
        // Fields beyond the heading are not looked at.
        auto felt = [&](const char* navn) -> std::string {
            const auto k = kolonne.find(navn);
            return k != kolonne.end() && k->second < f.size() ? f[k->second] : std::string();
        };
        TImportfelter r;
        // The number of the line in the text, not of the row, so messages point to the right place
        // even after blank lines and notes of several lines.
        r.Linje = linjenr[l];
        r.Fil = felt("fil");
        r.Etikett = felt("etikett");
        r.Kjerne = felt("kjerne");
        r.OD = felt("od");
        r.ID = felt("id");
        r.H = felt("h");
        r.N = felt("n");
        r.Maate = felt("maate");
        r.Fil2 = felt("fil2");
        r.N2 = felt("n2");
        r.Type = felt("type");
        r.Merknad = felt("merknad");
        r.Farge = felt("farge");
        r.Oppgitt = felt("oppgitt");
        rader.push_back(std::move(r));
    }
    return true;
}

// Lines count from 1, so a row with 0 did not come from a table and is named by its file instead.
std::string ImportradHvor(const TImportfelter& felter)
{
    if (felter.Linje > 0) return "linje " + std::to_string(felter.Linje);
    return felter.Fil.empty() ? std::string("raden") : felter.Fil;
}

// Joins the reasons into one line. With "a.s2p" as the place, the reason "a.s2p: tom" gives
// "a.s2p: tom." and not the file's name twice.
std::string ImportFeillinje(const std::string& hvor, const std::vector<std::string>& grunner)
{
    // A reason that names the place itself (a file's) does not name it twice,
    // and one that ends a sentence gets no second full stop.
    const std::string sted = hvor + ": ";
    std::string linje = sted;
    for (std::size_t i = 0; i < grunner.size(); ++i) {
        const std::string& g = grunner[i];
        const bool sammeSted = g.size() > sted.size() && g.compare(0, sted.size(), sted) == 0;
        linje += (i ? "; " : "") + (sammeSted ? g.substr(sted.size()) : g);
    }
    return linje.back() == '.' ? linje : linje + ".";
}

// Turns one row of fields into an entry ready to store, reading its measurement files on the way.
// It goes on after a fault, so that `grunner` gathers what is wrong with the row in one go. On
// failure `post` is emptied, while `rad` keeps what was found, so a caller may still show the row.
bool LesImportrad(const TImportfelter& f, const std::filesystem::path& mappe,
                  const TKjerner& kjerner, TImportRad& rad, TArkivpost& post,
                  std::vector<std::string>& grunner)
{
    rad = TImportRad{};
    post = TArkivpost{};
    grunner.clear();
    rad.Linje = f.Linje;
    rad.Etikett = f.Etikett;
    TInndata& inn = rad.Inndata;
    inn.OD = f.OD;
    inn.ID = f.ID;
    inn.H = f.H;
    inn.N = f.N;
    if (!f.Kjerne.empty()) {
        const int k = FinnKjerneNavn(kjerner, f.Kjerne);
        if (k < 0) {
            grunner.push_back("ukjent kjerne \xC2\xAB" + f.Kjerne + "\xC2\xBB");
        } else {
            const TKjerne& kj = kjerner[static_cast<std::size_t>(k)];
            // A named core fills in just the dimensions the row leaves blank; a value typed in the
            // row wins over the standard one.
            if (inn.OD.empty()) inn.OD = FormaterTall(kj.OD, 2);
            if (inn.ID.empty()) inn.ID = FormaterTall(kj.ID, 2);
            if (inn.H.empty()) inn.H = FormaterTall(kj.H, 2);
        }
    }
    // A core not given in full is not assumed: the row is analysed with
    // unknown dimensions, its boxes as the table gives them. The core is
    // named as the window names it: the standard core whose dimensions the
    // row ends with (a core's name with another h given is not that core).
    UkjenteMaalUtenKjerne(inn);
    rad.Kjerne = StandardKjerneNavn(kjerner, inn);
    // A blank field is no fault here, since unknown dimensions are allowed.
    for (auto [verdi, navn] : {std::pair{&inn.OD, "od"}, std::pair{&inn.ID, "id"},
                               std::pair{&inn.H, "h"}, std::pair{&inn.N, "n"}}) {
        double v = 0.0;
        if (!verdi->empty() && !LesTall(*verdi, v)) {
            grunner.push_back(std::string(navn) + ": \xC2\xAB" + *verdi + "\xC2\xBB er ikke et tall");
        }
    }
    const std::string maate = AsciiSmaa(f.Maate);
    // -1 means not decided yet. The method in the table comes first, then the one stated in the
    // file, then a choice by whether the file has S21.
    int maateindeks = -1;
    if (TMaalemaate m = mmS21Serie; LesMaalemaate(maate, m)) {
        maateindeks = m;
    } else if (!maate.empty()) {
        grunner.push_back("maate \xC2\xAB" + f.Maate + "\xC2\xBB er verken " + MaalemaateNavnListe());
    }
    if (TKjernetype t = ktUkjent; LesKjernetype(f.Type, t)) {
        inn.Kjernetype = t;
    } else {
        grunner.push_back("type \xC2\xAB" + f.Type + "\xC2\xBB er verken " + KjernetypeNavnListe());
    }
    // An iron-powder colour code, as the window's list names it.
    if (!LesFargekode(f.Farge, inn.Fargekode)) {
        grunner.push_back("farge \xC2\xAB" + f.Farge + "\xC2\xBB er ingen fargekode");
    } else if (inn.Fargekode > 0 && inn.Kjernetype == ktFerritt) {
        // A colour code stands for iron powder, so together with ferrite the row contradicts
        // itself and is refused. With the type left blank the colour alone decides it below.
        grunner.push_back("farge \xC2\xAB" + f.Farge + "\xC2\xBB er jernpulver, men type er ferritt");
    } else if (inn.Fargekode > 0) {
        inn.Kjernetype = ktJernpulver;
    }
    if (f.Fil.empty()) {
        grunner.push_back("fil mangler");
    } else {
        rad.Filer = ImportFiler(f.Fil, mappe);
    }
    // A second winding of the same core: its files and its turns together.
    if (f.Fil2.empty() != f.N2.empty()) {
        // True when exactly one of the two is given, such as files for a second winding without
        // its number of turns.
        grunner.push_back("fil2 og n2 h\xC3\xB8rer sammen (den andre viklingen og antallet "
                          "vindinger p\xC3\xA5 den)");
    } else if (!f.N2.empty() && !GyldigeVindinger(f.N2)) {
        grunner.push_back("n2: \xC2\xAB" + f.N2 + "\xC2\xBB er ikke et helt tall fra 1 til 999");
    } else if (!f.Fil2.empty()) {
        rad.Filer2 = ImportFiler(f.Fil2, mappe);
    }
    if (!rad.Filer.empty()) {
        const TLesteFiler lest = LesFiler(rad.Filer);
        for (const auto& fe : lest.Feil) grunner.push_back(fe.Filnavn + ": " + fe.Melding);
        for (const auto& a : lest.Advarsler) rad.Advarsler.push_back(a.Filnavn + ": " + a.Melding);
        // Reported only when the files were read without error, since a failed file has already
        // given its own reason.
        if (lest.Feil.empty() && lest.Punkter.empty()) grunner.push_back("ingen m\xC3\xA5lepunkter");
        post.Punkter = lest.Punkter;
        post.Kilde = lest.Kildetekst;
        post.Filer = lest.Filnavn;
        if (TMaalemaate m = mmS21Serie; maateindeks < 0 && LesMaalemaate(lest.Opplysninger.Maate, m)) {
            maateindeks = m;  // as the file says it was measured
        }
        if (maateindeks < 0) maateindeks = lest.ManglerS21 ? mmS11Refleksjon : mmS21Serie;
        // The reference impedance comes from the file; the table has no column for it.
        inn.Z0 = FormaterKort(lest.Z0, 6);
    }
    const bool maateGitt = !maate.empty() && maateindeks >= 0;
    // Reached undecided when no file could be looked up. The index must name a real method before
    // it is used to choose the impedance window below.
    if (maateindeks < 0) maateindeks = mmS21Serie;
    inn.Maate = maateindeks;
    const TZVindu vindu = StandardZVindu(static_cast<TMaalemaate>(maateindeks));
    inn.ZMin = vindu.Fra;
    inn.ZMax = vindu.Til;
    if (!rad.Filer2.empty()) {
        const TLesteFiler lest = LesFiler(rad.Filer2);
        for (const auto& fe : lest.Feil) grunner.push_back(fe.Filnavn + ": " + fe.Melding);
        for (const auto& a : lest.Advarsler) rad.Advarsler.push_back(a.Filnavn + ": " + a.Melding);
        if (lest.Feil.empty() && lest.Punkter.empty()) {
            grunner.push_back("ingen m\xC3\xA5lepunkter i fil2");
        }
        TArkivVikling andre;
        andre.N = f.N2;
        // Measured as the first unless the table names no method and
        // the file says otherwise or has no S21.
        TMaalemaate egen = mmS21Serie;
        andre.Maate = maateGitt ? maateindeks
                      : LesMaalemaate(lest.Opplysninger.Maate, egen) ? egen
                      : (lest.ManglerS21 ? mmS11Refleksjon : inn.Maate);
        andre.Z0 = FormaterKort(lest.Z0, 6);
        andre.Kilde = lest.Kildetekst;
        andre.Filer = lest.Filnavn;
        andre.Punkter = lest.Punkter;
        post.AndreVikling = std::move(andre);
    }
    // Judged only when nothing has failed so far, as fields that are not numbers have already been
    // reported one by one.
    if (grunner.empty()) {
        // Dimensions given are judged also where the core is not whole.
        TAnalyseOppsett oppsett;
        bool ugyldig = !LesInndata(inn, oppsett);
        std::string hvorfor;
        for (const TInndataFunn& funn : VurderInndataUtenBokser(inn, false)) {
            if (!funn.Ugyldig) continue;
            // The text of each invalid finding is collected, but only one that concerns a core
            // field makes the row invalid by itself. The others serve as explanation when
            // LesInndata has refused the input.
            hvorfor += (hvorfor.empty() ? "" : "; ") + funn.Tekst;
            ugyldig = ugyldig || Kjernefelt(funn.Felt);
        }
        if (ugyldig) {
            grunner.push_back("ugyldige m\xC3\xA5l" + (hvorfor.empty() ? "" : " (" + hvorfor + ")"));
        }
    }
    // Placed before the failure return, so that a refused row also gets a name to be shown by.
    if (rad.Etikett.empty() && !post.Filer.empty()) {
        rad.Etikett = StiTekst(StiFraTekst(post.Filer.front()).stem());
    }
    if (!grunner.empty()) {
        post = TArkivpost{};
        return false;
    }
    post.Etikett = rad.Etikett;
    post.Merknad = f.Merknad;
    post.Oppgitt = f.Oppgitt;
    post.Kjerne = rad.Kjerne;
    post.Inndata = inn;
    return true;
}

// Reads the rows one by one and leaves out the faulty ones. `rader` and `poster` stay in step, the
// same index meaning the same core. `feil` is added to and not cleared, so errors already in it
// also make the result false.
bool LesImportrader(const std::vector<TImportfelter>& felter, const std::filesystem::path& mappe,
                    const TKjerner& kjerner, std::vector<TImportRad>& rader,
                    std::vector<TArkivpost>& poster, std::vector<std::string>& feil)
{
    rader.clear();
    poster.clear();
    for (const TImportfelter& f : felter) {
        TImportRad rad;
        TArkivpost post;
        std::vector<std::string> grunner;
        if (!LesImportrad(f, mappe, kjerner, rad, post, grunner)) {
            feil.push_back(ImportFeillinje(ImportradHvor(f), grunner));
            continue;
        }
        rader.push_back(std::move(rad));
        poster.push_back(std::move(post));
    }
    return feil.empty();
}

// The whole way from a table's text to entries. One faulty row makes it return false; with
// `beholdGode` the rows that could be read are still handed back, otherwise both lists come back
// empty.
bool LesImporttabell(std::string_view tekst, const std::filesystem::path& mappe,
                     const TKjerner& kjerner, std::vector<TImportRad>& rader,
                     std::vector<TArkivpost>& poster, std::vector<std::string>& feil,
                     bool beholdGode)
{
    rader.clear();
    poster.clear();
    std::vector<TImportfelter> felter;
    // A faulty heading ends it here even with `beholdGode`, since no row can be read without
    // knowing its columns.
    if (!LesImportfelter(tekst, felter, feil)) return false;
    LesImportrader(felter, mappe, kjerner, rader, poster, feil);
    // A heading with no rows under it is an error too, so true always means at least one entry.
    if (feil.empty() && poster.empty()) feil.push_back("tabellen har ingen rader.");
    if (!feil.empty()) {
        if (!beholdGode) {
            rader.clear();
            poster.clear();
        }
        return false;
    }
    return true;
}

// Writes the entries as a table. `filer` holds the file names of the measurements, one element for
// each entry in the same order; null leaves out both file columns, and the table then lacks the
// column an import requires.
std::string ArkivCsv(const std::vector<TArkivpost>& poster, const std::vector<TEksportfiler>* filer)
{
    // The import table's columns first, then what the archive says of each
    // core, which the import reads past (ArkivCsvOpplysningskolonner).
    std::vector<std::string> hode = {"etikett", "merknad", "kjerne", "od", "id", "h", "n",
                                     "maate", "type", "farge", "oppgitt", "n2"};
    if (filer) {
        hode.insert(hode.begin(), "fil");
        // Goes in just before "n2", the last import column at this point, so the information
        // columns must not be added until afterwards. The rows below are built with the same two
        // insertions and must follow the same order.
        hode.insert(hode.end() - 1, "fil2");
    }
    for (const char* k : ArkivCsvOpplysningskolonner) hode.emplace_back(k);
    std::vector<std::vector<std::string>> rader;
    for (std::size_t r = 0; r < poster.size(); ++r) {
        const TArkivpost& p = poster[r];
        const TInndata& i = p.Inndata;
        // The core and its dimensions are written blank when they are unknown, so that a later
        // import takes them as unknown again.
        const bool ukjente = i.UkjenteMaal;
        const bool jernpulver = i.Fargekode > 0 || i.Kjernetype == ktJernpulver;
        std::vector<std::string> rad = {
            p.Etikett, p.Merknad, ukjente ? "" : p.Kjerne,
            ukjente ? "" : MedKomma(i.OD), ukjente ? "" : MedKomma(i.ID),
            ukjente ? "" : MedKomma(i.H), MedKomma(i.N), MaalemaateNavn[MaateFraIndeks(i.Maate)],
            jernpulver ? KjernetypeNavn(ktJernpulver)
                       : (i.Kjernetype == ktFerritt ? KjernetypeNavn(ktFerritt) : ""),
            i.Fargekode > 0 ? FargekodeTekst(i.Fargekode) : "", p.Oppgitt,
            p.AndreVikling ? MedKomma(p.AndreVikling->N) : std::string()};
        if (filer) {
            // An entry beyond the end of `filer` gets empty names instead of a read outside the
            // list.
            const TEksportfiler f = r < filer->size() ? (*filer)[r] : TEksportfiler{};
            rad.insert(rad.begin(), f.Fil);
            rad.insert(rad.end() - 1, f.Fil2);
        }
        // The order must match ArkivCsvOpplysningskolonner. Values that were not found are NaN and
        // become empty fields. The frequency is divided by 1e6 to suit a column in MHz: 2500000 is
        // written as 2.5 with a decimal comma.
        for (std::string v : {std::to_string(p.Id), p.Tid,
                              std::string(MaalemaateTekster[MaateFraIndeks(i.Maate)]), p.Kilde, p.Svar.Beste, p.Svar.Familie,
                              p.Svar.IkkeSkillbare, p.Svar.Sikkerhet,
                              std::isnan(p.Svar.MuI) ? "" : FormaterTall(p.Svar.MuI, 0),
                              std::isnan(p.Svar.FRlikX) ? "" : FormaterKort(p.Svar.FRlikX / 1e6, 4),
                              p.Svar.Bibliotek, p.Svar.Analysert}) {
            rad.push_back(std::move(v));
        }
        rader.push_back(std::move(rad));
    }
    // The mark in front tells spreadsheets that the text is UTF-8, without which letters such as å
    // and µ may come out wrong.
    return "\xEF\xBB\xBF" + ResultaterCsv(hode, rader);
}

// Makes a file name of the id, the label and, for the second winding, its turns. Id 7 with the
// label "FT240 / 43" gives 7-FT240_43.s2p, and its second winding of 10 turns 7-FT240_43-N10.s2p.
// The id keeps entries with equal labels apart. A "+" in the label becomes "_", which matters
// because ImportFiler splits names at it.
std::string EksportFilnavn(const TArkivpost& post, bool andreVikling)
{
    std::string navn;
    for (std::size_t i = 0; i < post.Etikett.size(); ++i) {
        const auto c = static_cast<unsigned char>(post.Etikett[i]);
        const bool trygg = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '.' || c == ',';
        const char ny = trygg ? static_cast<char>(c) : '_';
        // A run of replaced characters leaves a single underscore.
        if (ny == '_' && !navn.empty() && navn.back() == '_') continue;
        navn += ny;
    }
    // At most 60 bytes, not cut inside a UTF-8 character.
    if (navn.size() > 60) {
        // If a two-byte character fills bytes 59 and 60, counted from 0, byte 60 is a continuation
        // byte. `n` then steps back to 59 and the whole character is dropped.
        std::size_t n = 60;
        while (n > 0 && (static_cast<unsigned char>(navn[n]) & 0xC0) == 0x80) --n;
        navn.resize(n);
    }
    while (!navn.empty() && (navn.back() == '_' || navn.back() == '.')) navn.pop_back();
    const TArkivVikling* andre = andreVikling && post.AndreVikling ? &*post.AndreVikling : nullptr;
    return std::to_string(post.Id) + (navn.empty() ? "" : "-" + navn) +
           (andre ? "-N" + andre->N : std::string()) +
           (ErEnPort(andre ? andre->Punkter : post.Punkter) ? ".s1p" : ".s2p");
}

// Gathers what a Touchstone file should say of its own measurement, for the winding asked for. If
// the second is asked for and the entry has none, the first one's details are given.
TTouchstoneOpplysninger EksportOpplysninger(const TArkivpost& post, bool andreVikling)
{
    const TInndata& i = post.Inndata;
    const TArkivVikling* andre = andreVikling && post.AndreVikling ? &*post.AndreVikling : nullptr;
    const TPunkter& punkter = andre ? andre->Punkter : post.Punkter;
    TTouchstoneOpplysninger o;
    o.Maate = MaalemaateNavn[MaateFraIndeks(andre ? andre->Maate : i.Maate)];
    o.UkjenteMaal = i.UkjenteMaal;
    if (!i.UkjenteMaal) {
        o.Kjerne = post.Kjerne;
        for (auto [tekst, ut] : {std::pair{&i.OD, &o.OD}, std::pair{&i.ID, &o.ID}, std::pair{&i.H, &o.H}}) {
            // A dimension that is not a number is left out and not copied as text.
            if (double v = 0.0; LesTall(*tekst, v)) *ut = KortesteTekst(v);
        }
    }
    o.N = std::string(UtenBlanke(andre ? andre->N : i.N));
    // The first winding's file also names the turns of the second; the second one's file is
    // instead marked as winding 2.
    if (!andre && post.AndreVikling) o.N2 = std::string(UtenBlanke(post.AndreVikling->N));
    if (andre) o.Vikling = "2";
    if (i.Fargekode > 0 || i.Kjernetype == ktJernpulver) {
        o.Type = KjernetypeNavn(ktJernpulver);
    } else if (i.Kjernetype == ktFerritt) {
        o.Type = KjernetypeNavn(ktFerritt);
    }
    if (i.Fargekode > 0) o.Farge = FargekodeTekst(i.Fargekode);
    o.Oppgitt = post.Oppgitt;
    o.Parametre = MaalteParametre(punkter);
    return o;
}

// The comment lines at the top of an exported file: first those meant for people, then the details
// from EksportOpplysninger.
std::vector<std::string> EksportKommentarer(const TArkivpost& post, bool andreVikling)
{
    std::vector<std::string> k;
    k.push_back("Kjerne " + std::to_string(post.Id) + ": " + post.Etikett);
    if (!post.Merknad.empty()) k.push_back("Merknad: " + post.Merknad);
    const std::string n2 = post.AndreVikling ? post.AndreVikling->N : std::string();
    k.push_back("Kjerne: " + KjerneKortTekst(post.Kjerne, post.Inndata, n2));
    if (post.Inndata.Kjernetype != ktUkjent) {
        k.push_back(std::string("Kjernetype: ") +
                    KjernetypeVisning(KjernetypeFraIndeks(post.Inndata.Kjernetype)));
    }
    if (!post.Kilde.empty()) k.push_back("Kilde: " + post.Kilde);
    if (post.AndreVikling) {
        k.push_back("Andre vikling: N = " + n2 + ", " + post.AndreVikling->Kilde);
    }
    k.push_back("Lagret: " + post.Tid);
    if (!post.Svar.Beste.empty()) k.push_back("Beste treff: " + SvarKort(post.Svar));
    if (andreVikling && post.AndreVikling) {
        // Placed right after the title line, so that the two files of one core are told apart at
        // the top.
        k.insert(k.begin() + 1, "Andre vikling, N = " + post.AndreVikling->N);
    }
    for (std::string& l : OpplysningsKommentarer(EksportOpplysninger(post, andreVikling))) {
        k.push_back(std::move(l));
    }
    // A comment is one line.
    for (std::string& linje : k) {
        for (char& c : linje) {
            if (c == '\r' || c == '\n') c = ' ';
        }
    }
    return k;
}

// A single point with S21 is enough to make the measurement two-port. An empty one is not counted
// as one-port, so it gets the name of a two-port file.
bool ErEnPort(const TPunkter& punkter)
{
    return !punkter.empty() &&
           std::none_of(punkter.begin(), punkter.end(), [](const TPunkt& p) { return p.HarS21; });
}

std::string StandardKjerneNavn(const TKjerner& kjerner, const TInndata& inndata)
{
    if (inndata.UkjenteMaal) return {};
    // The choice counts from 1, with 0 or less meaning no standard core: 3 stands for
    // `kjerner[2]`.
    const int valg = KjerneValgForTekster(kjerner, inndata.OD, inndata.ID, inndata.H);
    return valg > 0 ? kjerner[static_cast<std::size_t>(valg - 1)].Navn : std::string();
}

// The first file's name without its extension, or else the core's name, or the word "Kjerne",
// followed by the first 16 characters of the time.
std::string ForeslaattEtikett(const std::vector<std::string>& filer, const std::string& kjerne,
                              const std::string& tid)
{
    if (!filer.empty()) {
        const std::string navn = StiTekst(StiFraTekst(filer.front()).stem());
        if (!navn.empty()) return navn;
    }
    return (kjerne.empty() ? std::string("Kjerne") : kjerne) + " " + tid.substr(0, 16);
}

// Analyses each entry again and stores the new answers in one call at the end. An entry that
// cannot be read stops the run before anything is stored. `endringer` gets a line for those whose
// answer changed, and `antall` is set only once the storing has succeeded.
bool AnalyserAllePaaNytt(TArkiv& arkiv, const TMaterialer& materialer, const TKjerner& kjerner,
                         std::vector<std::string>& endringer, std::size_t& antall,
                         std::string& melding,
                         const std::function<bool(std::size_t, std::size_t)>& fremdrift,
                         bool* avbrutt)
{
    endringer.clear();
    antall = 0;
    if (avbrutt) *avbrutt = false;
    std::vector<std::int64_t> ider;
    if (!arkiv.Ider(ider, melding)) return false;
    std::vector<std::pair<std::int64_t, TArkivSvar>> svar;
    svar.reserve(ider.size());
    for (std::size_t i = 0; i < ider.size(); ++i) {
        // Asked before each entry. Stopping is not an error: the result is true with `avbrutt`
        // set, the archive is untouched and `antall` is 0, though `endringer` may hold lines found
        // so far.
        if (fremdrift && !fremdrift(i, ider.size())) {
            if (avbrutt) *avbrutt = true;
            return true;
        }
        TArkivpost post;
        if (!arkiv.Hent(ider[i], post, melding)) return false;
        // Copied now, because AnalyserPost writes over it.
        const TArkivSvar gammelt = post.Svar;
        AnalyserPost(post, materialer, kjerner);
        if (SvarEndret(gammelt, post.Svar)) {
            endringer.push_back(std::to_string(post.Id) + " \xC2\xAB" + post.Etikett + "\xC2\xBB: " +
                                SvarKort(gammelt) + " \xE2\x86\x92 " + SvarMedVindingssjekk(post.Svar));
        }
        svar.emplace_back(post.Id, std::move(post.Svar));
    }
    // Reports the end of the analysis. The reply is not used, so a wish to stop given here comes
    // too late.
    if (fremdrift) fremdrift(ider.size(), ider.size());
    if (!svar.empty() && !arkiv.OppdaterSvar(svar, melding)) return false;
    antall = svar.size();
    return true;
}

namespace {

TKatalogKurve Kurve(const TSerie& serie) { return {serie.X, serie.Y}; }

// Makes one catalogue entry. The text shows the stored answer, while the curves come from a new
// analysis with the materials given, since the archive entry holds measurements and not curves.
// The curves are those of the first winding.
TKatalogpost Katalogpost(const TArkivpost& p, const TMaterialer& materialer)
{
    TKatalogpost k;
    k.Tittel = std::to_string(p.Id) + "  " + p.Etikett;
    k.Linjer.push_back("Kjerne: " + KjerneKortTekst(p.Kjerne, p.Inndata));
    // The family is named only where it says more than the best match does.
    k.Linjer.push_back("Svar: " + SvarKort(p.Svar) +
                       (p.Svar.Familie.empty() || p.Svar.Familie == p.Svar.Beste
                            ? std::string()
                            : ", familie " + p.Svar.Familie));
    if (!p.Svar.IkkeSkillbare.empty()) k.Linjer.push_back("Kan ikke skilles fra: " + p.Svar.IkkeSkillbare);
    std::string mu;
    if (!std::isnan(p.Svar.MuI)) mu = "\xC2\xB5i \xE2\x89\x88 " + FormaterTall(p.Svar.MuI, 0);
    if (!std::isnan(p.Svar.FRlikX)) {
        mu += (mu.empty() ? "" : ", ") + std::string("R = X ved ") + FormaterFrekvens(p.Svar.FRlikX);
    }
    if (!mu.empty()) k.Linjer.push_back(mu);
    k.Linjer.push_back("Kilde: " + p.Kilde);
    k.Linjer.push_back("Lagret " + p.Tid + ", analysert " + p.Svar.Analysert);
    if (!p.Merknad.empty()) k.Linjer.push_back("Merknad: " + p.Merknad);
    TAnalyseOppsett oppsett;
    LesInndata(p.Inndata, oppsett);
    TAnalyseKjoring kjoring;
    KjorAnalyse(p.Punkter, oppsett, materialer, kjoring);
    TGrafData grafer;
    FyllGrafer(kjoring.ZPunkter, kjoring.Resultater, kjoring.Resultater.empty() ? 0 : 1, oppsett, grafer);
    k.Mu1Maalt = Kurve(grafer[snMu1Maalt]);
    k.Mu2Maalt = Kurve(grafer[snMu2Maalt]);
    k.Mu1Katalog = Kurve(grafer[snMu1Katalog]);
    k.Mu2Katalog = Kurve(grafer[snMu2Katalog]);
    return k;
}

}  // namespace

namespace {

// Whether the folder an export is to write holds no Touchstone file that
// the export would not write itself (of an earlier export's entry since
// deleted, say): importing the folder would take such a file as a core of
// its own. False with the files named in `melding`.
bool IngenFremmedeFiler(TArkiv& arkiv, const std::vector<TArkivrad>& rader, const std::string& sok,
                        const std::filesystem::path& ut, std::string& melding)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> finnes;
    for (fs::directory_iterator i(ut, ec), slutt; !ec && i != slutt; i.increment(ec)) {
        // The extension is put in lower case, so that .S2P is found as well.
        const std::string endelse = AsciiSmaa(StiTekst(i->path().extension()));
        if ((endelse == ".s1p" || endelse == ".s2p") && i->is_regular_file(ec)) {
            finnes.push_back(StiTekst(i->path().filename()));
        }
    }
    if (finnes.empty()) return true;
    std::vector<std::string> egne;
    for (const TArkivrad& r : rader) {
        if (!PasserSok(r, sok)) continue;
        TArkivpost p;
        if (!arkiv.Hent(r.Id, p, melding)) return false;
        // Asks EksportFilnavn for the names the export will use, so the two cannot drift apart.
        // Only entries that match the search count as its own; files from a wider export to the
        // same folder are thus foreign.
        egne.push_back(AsciiSmaa(EksportFilnavn(p)));
        if (p.AndreVikling) egne.push_back(AsciiSmaa(EksportFilnavn(p, true)));
    }
    std::vector<std::string> fremmede;
    for (const std::string& f : finnes) {
        if (std::find(egne.begin(), egne.end(), AsciiSmaa(f)) == egne.end()) fremmede.push_back(f);
    }
    if (fremmede.empty()) return true;
    std::sort(fremmede.begin(), fremmede.end());
    std::string liste;
    // Names at most three: five files give "a, b, c og 2 til".
    for (std::size_t i = 0; i < fremmede.size() && i < 3; ++i) liste += (i ? ", " : "") + fremmede[i];
    if (fremmede.size() > 3) liste += " og " + std::to_string(fremmede.size() - 3) + " til";
    melding = "Mappen " + StiTekst(ut) + " har Touchstone-filer som ikke er fra denne eksporten (" +
              liste + "); en import av mappen ville ta dem med. Velg en tom mappe, eller flytt dem.";
    return false;
}

}  // namespace

// Writes the entries that match `sok` as a folder, a table or a PDF. For a folder `ut` is the
// directory; for the other forms it is the file itself. `antall` stays 0 unless the whole export
// succeeds, but measurement files written before a failure are left where they are.
bool EksporterArkiv(TArkiv& arkiv, TEksportform form, const std::filesystem::path& ut,
                    const std::string& sok, const TMaterialer& materialer, std::size_t& antall,
                    std::string& melding)
{
    namespace fs = std::filesystem;
    antall = 0;
    std::vector<TArkivrad> rader;
    if (!arkiv.Liste(rader, melding)) return false;
    std::vector<TArkivpost> poster;  // without their measurements
    std::vector<TKatalogpost> katalog;
    std::vector<TEksportfiler> filer;
    std::error_code ec;
    if (form == TEksportform::Mappe) {
        // Checked before anything is written, so a refused export leaves the folder as it was.
        if (fs::is_directory(ut, ec) && !IngenFremmedeFiler(arkiv, rader, sok, ut, melding)) return false;
        fs::create_directories(ut, ec);
        // The error from creating the folder is not looked at; what counts is whether the folder
        // is there afterwards.
        if (!fs::is_directory(ut, ec)) {
            melding = "Kunne ikke lage mappen " + StiTekst(ut) + ".";
            return false;
        }
    }
    for (const TArkivrad& r : rader) {
        if (!PasserSok(r, sok)) continue;
        TArkivpost p;
        if (!arkiv.Hent(r.Id, p, melding)) return false;
        if (form == TEksportform::Mappe) {
            // Each measurement as it was measured (S11 alone as S1P) and to
            // the reference impedance it was measured or read with, its
            // numbers lossless; the second winding beside it.
            TEksportfiler navn;
            for (const bool andre : {false, true}) {
                if (andre && !p.AndreVikling) break;
                const TPunkter& punkter = andre ? p.AndreVikling->Punkter : p.Punkter;
                double z0 = 50.0;
                // An impedance that cannot be read, or is zero, negative or NaN, becomes 50 ohms.
                // The test is written as a negation so that NaN fails it too, and the value is set
                // again because the reading may have changed it.
                if (!LesTall(andre ? p.AndreVikling->Z0 : p.Inndata.Z0, z0) || !(z0 > 0.0)) z0 = 50.0;
                const std::string fil = EksportFilnavn(p, andre);
                std::string feiltekst;
                if (!SkrivTouchstone(ut / StiFraTekst(fil), punkter, EksportKommentarer(p, andre), z0,
                                     feiltekst, {ErEnPort(punkter), true})) {
                    melding = feiltekst;
                    return false;
                }
                (andre ? navn.Fil2 : navn.Fil) = fil;
            }
            if (p.AndreVikling) p.AndreVikling->Punkter.clear();
            // Added once for each entry, in step with `poster`, since ArkivCsv pairs the two by
            // index.
            filer.push_back(std::move(navn));
        } else if (form == TEksportform::Pdf) {
            katalog.push_back(Katalogpost(p, materialer));
        }
        // The points are no longer needed once the files or curves are made. Clearing alone would
        // keep the memory, so shrinking is asked for as well; otherwise a large archive would hold
        // the measurements of its entries until the end.
        p.Punkter.clear();
        p.Punkter.shrink_to_fit();
        poster.push_back(std::move(p));
    }
    std::string feiltekst;
    const std::string tittel = StiTekst(arkiv.Sti()) + ", " + std::to_string(poster.size()) +
                               (poster.size() == 1 ? " kjerne" : " kjerner") + ", eksportert " + ArkivTidNaa().substr(0, 16);
    // The table goes out last, when the measurement files it names are in place. In a folder it
    // lists bare file names, which an import with that folder as `mappe` finds again; a table on
    // its own has no file columns.
    const bool ok =
        form == TEksportform::Pdf
            ? SkrivHeleFilen(ut, KatalogPdf(tittel, katalog), feiltekst)
            : SkrivHeleFilen(form == TEksportform::Mappe ? ut / "kjerner.csv" : ut,
                             ArkivCsv(poster, form == TEksportform::Mappe ? &filer : nullptr),
                             feiltekst);
    if (!ok) {
        melding = "Kunne ikke lagre filen: " + feiltekst;
        return false;
    }
    antall = poster.size();
    return true;
}
