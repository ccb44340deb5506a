/*
 * Checks the cores of one delivery against the material stated for it and makes the results into a
 * CSV text and a PDF. SjekkLeveranse has to run first: it analyses each core afresh, writes the
 * new answers to the archive and fills the structure that the other functions only read. In that
 * structure Poster, Sjekker and Diagrammer run in parallel, one index being one core, and the
 * outliers of the summary refer to the same index. Both outputs share one introduction.
 */
#include "leveranserapport.h"

#include "arkivanalyse.h"
#include "familie.h"
#include "grafdata.h"
#include "inndata.h"
#include "kjoring.h"
#include "punkter.h"
#include "rapport.h"

#include <algorithm>
#include <cmath>

namespace {

TKatalogKurve Kurve(const TSerie& serie) { return {serie.X, serie.Y}; }

// The measured µ', µ'' of a core and the claimed table as published.
void FyllDiagram(const TAnalyseKjoring& k, const TAnalyseOppsett& o, const TSjekk& s,
                 TKatalogpost& post)
{
    TResultater tabell;
    // A single made-up result with no error and scale 1 lets FyllGrafer draw the claimed table
    // beside the measurement. Without a table the list is empty and the count passed is 0.
    if (s.Tabell) {
        TResultat r;
        r.Material = s.Tabell;
        r.Feil = 0.0;
        r.MuSkala = 1.0;
        r.CpPF = 0.0;
        r.Kostnad = 0.0;
        tabell.push_back(r);
    }
    TGrafData g;
    FyllGrafer(k.ZPunkter, tabell, tabell.empty() ? 0 : 1, o, g);
    post.Mu1Maalt = Kurve(g[snMu1Maalt]);
    post.Mu2Maalt = Kurve(g[snMu2Maalt]);
    post.Mu1Katalog = Kurve(g[snMu1Katalog]);
    post.Mu2Katalog = Kurve(g[snMu2Katalog]);
}

std::string Tre(double v)
{
    if (!std::isfinite(v)) return "";
    // Three significant digits within 0 to 4 decimals: 12.34 gets 1 and 0.0123 gets 4, while 1234
    // keeps its whole part. Zero is set apart because its logarithm is infinite.
    const int des = v == 0.0 ? 0
                             : std::clamp(2 - static_cast<int>(std::floor(std::log10(std::fabs(v)))), 0, 4);
    return FormaterKort(v, des);
}

// The pointer refers into s and lives no longer than it; null means the check has no such
// criterion.
const TKriterium* Kriterium(const TSjekk& s, TKriterieSlag slag)
{
    for (const TKriterium& k : s.Kriterier) {
        if (k.Slag == slag) return &k;
    }
    return nullptr;
}

}  // namespace

// False stops at the first archive error with the reason in melding, and ut may then be partly
// filled. A claim that cannot be interpreted is no error: the cores are still analysed and saved,
// with the reason in their lines.
bool SjekkLeveranse(TArkiv& arkiv, std::int64_t id, const TMaterialer& materialer,
                    const TKjerner& kjerner, double tempC, TLeveranseSjekk& ut,
                    std::string& melding)
{
    ut = TLeveranseSjekk{};
    if (!arkiv.HentLeveranse(id, ut.Leveranse, melding)) return false;
    std::vector<std::int64_t> ider;
    if (!arkiv.LeveransensKjerner(id, ider, melding)) return false;
    TOppgitt oppgitt;
    const bool tolket = TolkOppgitt(ut.Leveranse.Oppgitt, materialer, kjerner, oppgitt, ut.OppgittFeil);
    if (tolket) {
        ut.Oppgitt = OppgittTekst(oppgitt);
        const TMaterial& t = *oppgitt.Tabeller.front();
        ut.Toleranse = "produsentens toleranse for \xC2\xB5i " + ToleranseTekst(t) + " (" +
                       t.ToleranseKilde + ")";
    } else {
        ut.Oppgitt = ut.Leveranse.Oppgitt;
    }
    TSjekkValg valg;
    valg.TempC = tempC;
    // Collected here and written in one call after the loop, so a core that cannot be fetched
    // leaves the stored answers as they were.
    std::vector<std::pair<std::int64_t, TArkivSvar>> svar;
    for (const std::int64_t kid : ider) {
        TArkivpost post;
        if (!arkiv.Hent(kid, post, melding)) return false;
        TAnalyseOppsett o;
        LesInndata(post.Inndata, o);
        TAnalyseKjoring k;
        KjorAnalyse(post.Punkter, o, materialer, k);
        TSjekk s;
        if (tolket) {
            SjekkKjerne(post.Punkter, o, k, materialer, oppgitt, valg, s);
        } else {
            s.Oppgitt = ut.Oppgitt;
            s.Grunn = ut.OppgittFeil;
            s.Linje = "Oppgitt " + ut.Oppgitt + ": uavklart \xE2\x80\x93 " + ut.OppgittFeil;
        }
        // The answer without the claim, then the check made here (at the
        // room's temperature) as its verdict, its line first in the summary.
        TArkivpost utenKrav = post;
        utenKrav.Oppgitt.clear();
        post.Svar = SvarFraKjoring(utenKrav, k, o, materialer, kjerner);
        post.Svar.Dom = DomOrd(s.Dom);
        post.Svar.DomLinje = s.Linje;
        post.Svar.Sammendrag = s.Linje + "\r\n" + post.Svar.Sammendrag;
        svar.emplace_back(post.Id, post.Svar);
        TKatalogpost diagram;
        // Needs s whole, so it comes before s is moved into Sjekker.
        FyllDiagram(k, o, s, diagram);
        ut.Diagrammer.push_back(std::move(diagram));
        ut.Sjekker.push_back(std::move(s));
        // The points have served their last use here, and neither output reads them, so a large
        // delivery does not hold every measurement in memory.
        post.Punkter.clear();
        ut.Poster.push_back(std::move(post));
    }
    if (!svar.empty() && !arkiv.OppdaterSvar(svar, melding)) return false;
    // The names come from Poster and match Sjekker index for index, so this waits until both are
    // filled.
    ut.Oppsummering = OppsummerLeveranse(ut.Sjekker, LeveranseKjernenavn(ut));
    return true;
}

std::vector<std::string> LeveranseKjernenavn(const TLeveranseSjekk& l)
{
    std::vector<std::string> navn;
    for (const TArkivpost& p : l.Poster) navn.push_back(std::to_string(p.Id) + " " + p.Etikett);
    return navn;
}

std::vector<std::string> LeveranseInnledning(const TLeveranseSjekk& l)
{
    std::vector<std::string> linjer;
    const TArkivLeveranse& lv = l.Leveranse;
    linjer.push_back("Oppgitt: " + l.Oppgitt);
    if (!lv.Selger.empty()) linjer.push_back("Selger: " + lv.Selger);
    if (!lv.Dato.empty()) linjer.push_back("Levert: " + lv.Dato);
    if (!lv.Merknad.empty()) linjer.push_back("Merknad: " + lv.Merknad);
    if (!l.Toleranse.empty()) linjer.push_back("M\xC3\xA5lestokk: " + l.Toleranse + ".");
    if (!l.OppgittFeil.empty()) linjer.push_back("Det oppgitte materialet: " + l.OppgittFeil);
    for (const std::string& s : l.Oppsummering.Linjer) linjer.push_back(s);
    // The literal is split after \xA5 since the e that follows would be read as part of the hex
    // escape.
    linjer.push_back(
        "Hver kjerne er m\xC3\xA5lt med et vektornettverksanalysatoroppsett og sjekket med "
        "Kjernfin: niv\xC3\xA5" "et (\xC2\xB5i) mot produsentens toleranse, R = X eller "
        "tapsfaktoren og kurveformen mot produsentens tabeller for blandingen.");
    return linjer;
}

std::string LeveranseCsv(const TLeveranseSjekk& l)
{
    const std::vector<std::string> hode = {
        "id", "etikett", "dom", "\xC2\xB5i m\xC3\xA5lt", "\xC2\xB5i nominelt", "\xC2\xB5i fra",
        "\xC2\xB5i til", "R = X m\xC3\xA5lt (MHz)", "R = X fra (MHz)", "R = X til (MHz)",
        "kurveform", "kurveform h\xC3\xB8yst", "passer med", "grunn", "skiller seg ut"};
    std::vector<std::vector<std::string>> rader;
    for (std::size_t i = 0; i < l.Poster.size() && i < l.Sjekker.size(); ++i) {
        const TArkivpost& p = l.Poster[i];
        const TSjekk& s = l.Sjekker[i];
        const TKriterium* n = Kriterium(s, ksNivaa);
        const TKriterium* r = Kriterium(s, ksRlikX);
        const TKriterium* f = Kriterium(s, ksKurveform);
        std::string ut;
        for (const TUtskiller& u : l.Oppsummering.SkillerSegUt) {
            if (u.Indeks == i) ut = u.Tekst;
        }
        const auto mhz = [](const TKriterium* k, double v) {
            // The values are in hertz: 2500000 becomes 2.5. A missing criterion or a value that is
            // not finite leaves the cell empty.
            return k && std::isfinite(v) ? FormaterKort(v / 1e6, 3) : std::string();
        };
        // The 15 cells must follow the order of hode; a missing criterion still fills its cells
        // with empty ones, which keeps the later columns in place.
        rader.push_back({std::to_string(p.Id), p.Etikett, DomOrd(s.Dom), n ? Tre(n->Maalt) : "",
                         n ? Tre(n->Nominelt) : "", n ? Tre(n->Fra) : "", n ? Tre(n->Til) : "",
                         mhz(r, r ? r->Maalt : NAN), mhz(r, r ? r->Fra : NAN),
                         mhz(r, r ? r->Til : NAN), f ? Tre(f->Maalt) : "", f ? Tre(f->Til) : "",
                         s.PasserMed, s.Grunn, ut});
    }
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of µ and å.
    std::string tekst = "\xEF\xBB\xBF";
    for (const std::string& linje : LeveranseInnledning(l)) {
        tekst += ResultaterCsv({linje}, {});
    }
    tekst += "\r\n" + ResultaterCsv(hode, rader);
    return tekst;
}

std::string LeveransePdf(const TLeveranseSjekk& l)
{
    std::vector<TKatalogpost> blokker;
    for (std::size_t i = 0; i < l.Poster.size() && i < l.Sjekker.size(); ++i) {
        const TArkivpost& p = l.Poster[i];
        const TSjekk& s = l.Sjekker[i];
        // The copy brings the curves; title and lines are empty until they are filled in below.
        TKatalogpost b = i < l.Diagrammer.size() ? l.Diagrammer[i] : TKatalogpost{};
        b.Tittel = std::to_string(p.Id) + "  " + p.Etikett + ": " + DomOrd(s.Dom);
        // KatalogPdf prints at most nine lines a block, each cut at about 75 characters, so the
        // last ones added are the first to be lost.
        b.Linjer.push_back("Kjerne: " + KjerneKortTekst(p.Kjerne, p.Inndata));
        if (!s.Grunn.empty()) b.Linjer.push_back(s.Grunn);
        for (const std::string& k : KriterieLinjer(s)) b.Linjer.push_back(k);
        for (const TUtskiller& u : l.Oppsummering.SkillerSegUt) {
            if (u.Indeks == i) b.Linjer.push_back(u.Tekst);
        }
        blokker.push_back(std::move(b));
    }
    const TArkivLeveranse& lv = l.Leveranse;
    std::string tittel = "Leveranse " + std::to_string(lv.Id) + ": " + l.Oppgitt;
    if (!lv.Selger.empty()) tittel += " fra " + lv.Selger;
    if (!lv.Dato.empty()) tittel += ", levert " + lv.Dato;
    return KatalogPdf(tittel, blokker, "Kjernfin \xE2\x80\x93 kontroll av en leveranse",
                      LeveranseInnledning(l));
}
