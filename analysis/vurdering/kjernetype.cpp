/*
 * Ties the core's kind the user gave to what a finished run found, and words the verdict in
 * Norwegian. A material's type text is turned into a kind, and a comparison with the given kind
 * counts as a conflict only when both are known. The verdict functions build on that comparison
 * and on the leading material of the run, which takes a suggested number of turns into account.
 * They read the run's results in ranked order, best first, and change nothing in it; an empty line
 * means there is nothing to tell.
 */
#include "kjernetype.h"

#include "kjoring.h"
#include "material.h"
#include "punkter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

namespace {

std::string Smaa(const std::string& tekst)
{
    std::string ut;
    const auto fra = tekst.find_first_not_of(" \t\r\n");
    const auto til = tekst.find_last_not_of(" \t\r\n");
    // A blank text must leave here: both positions are then npos, and the loop would read outside
    // the string.
    if (fra == std::string::npos) return ut;
    for (std::size_t i = fra; i <= til; ++i) {
        // The cast matters because tolower is undefined for negative values, which the bytes of
        // UTF-8 letters can be as plain char.
        ut += static_cast<char>(std::tolower(static_cast<unsigned char>(tekst[i])));
    }
    return ut;
}

}  // namespace

// LesKjernetype compares its trimmed, lower-case input with these words, so they must stay lower
// case and without blanks around them.
const char* KjernetypeNavn(TKjernetype type)
{
    switch (type) {
    case ktFerritt: return "ferritt";
    case ktJernpulver: return "jernpulver";
    default: return "ukjent";
    }
}

const char* KjernetypeVisning(TKjernetype type)
{
    switch (type) {
    case ktFerritt: return "ferritt (umalt, gr\xC3\xA5 eller svart)";
    case ktJernpulver: return "jernpulver (malt)";
    default: return "ukjent";
    }
}

// On false `type` keeps its old value. The loop casts 0 to AntKjernetyper - 1 to the enum, so its
// values must stay consecutive from 0.
bool LesKjernetype(const std::string& tekst, TKjernetype& type)
{
    const std::string s = Smaa(tekst);
    if (s.empty()) {
        type = ktUkjent;
        return true;
    }
    for (int i = 0; i < AntKjernetyper; ++i) {
        const auto t = static_cast<TKjernetype>(i);
        if (s == KjernetypeNavn(t)) {
            type = t;
            return true;
        }
    }
    return false;
}

TKjernetype KjernetypeFraIndeks(int indeks)
{
    return indeks > 0 && indeks < AntKjernetyper ? static_cast<TKjernetype>(indeks) : ktUkjent;
}

std::string KjernetypeNavnListe()
{
    return std::string(KjernetypeNavn(ktUkjent)) + ", " + KjernetypeNavn(ktFerritt) + " eller " +
           KjernetypeNavn(ktJernpulver);
}

TKjernetype KjernetypeFor(const TMaterial& material)
{
    const std::string s = Smaa(material.Type);
    if (s == "jernpulver") return ktJernpulver;
    // The text is already in lower case, so "NiZn" arrives as "nizn" and matches on its last two
    // letters; the length test keeps a bare "zn" out.
    if (s == "ferritt" || (s.size() >= 3 && s.compare(s.size() - 2, 2, "zn") == 0)) return ktFerritt;
    return ktUkjent;
}

bool AnnenKjernetype(const TMaterial& material, TKjernetype oppgitt)
{
    if (oppgitt == ktUkjent) return false;
    const TKjernetype egen = KjernetypeFor(material);
    return egen != ktUkjent && egen != oppgitt;
}

namespace {

// `x` to two significant digits.
std::string ToSiffer(double x)
{
    if (!(x > 0.0) || !std::isfinite(x)) return FormaterTall(x, 0);
    // The decimals follow from the power of ten: 0.023 has floor(log10) = -2 and gets 3 decimals,
    // 0.5 gets 2 ("0,50"), 12 gets 0. From 100 up the whole number is kept, with more than two
    // digits.
    const int d = std::max(0, 1 - static_cast<int>(std::floor(std::log10(x))));
    return FormaterTall(x, d);
}

// Where R equals X in the points of the analysis: "R = X ved 12 MHz" at the
// first crossing (interpolated in ln f), else "R = 0,02·X ved 30 MHz" at
// the point whose R/X lies nearest 1; empty without points.
std::string RMotX(const TZPunkter& punkter)
{
    double forrigeF = 0.0, forrigeL = 0.0;
    bool forrige = false;
    double naermestF = 0.0, naermestL = 0.0;
    bool funnet = false;
    for (const TZPunkt& p : punkter) {
        // The logarithm needs R and X above zero. A skipped point also breaks the pair, so a
        // crossing is never interpolated across a gap.
        if (!p.IAnalyse || !(p.Z.imag() > 0.0) || !(p.Z.real() > 0.0)) {
            forrige = false;
            continue;
        }
        const double l = std::log(p.Z.real() / p.Z.imag());
        // ln(R/X) changes sign where R equals X, in either direction. With -0.2 at 10 MHz and 0.2
        // at 14.4 MHz, t is 0.5 and the crossing lies at 12 MHz. Differing signs also keep the
        // divisor from being zero.
        if (forrige && (forrigeL < 0.0) != (l < 0.0)) {
            const double t = forrigeL / (forrigeL - l);
            const double f = std::exp(std::log(forrigeF) + t * (std::log(p.Frekvens) - std::log(forrigeF)));
            return "R = X ved " + FormaterFrekvens(f);
        }
        if (!funnet || std::fabs(l) < std::fabs(naermestL)) {
            naermestF = p.Frekvens;
            naermestL = l;
            funnet = true;
        }
        forrigeF = p.Frekvens;
        forrigeL = l;
        forrige = true;
    }
    if (!funnet) return {};
    return "R = " + ToSiffer(std::exp(naermestL)) + "\xC2\xB7X ved " + FormaterFrekvens(naermestF);
}

}  // namespace

const TMaterial* LedendeMateriale(const TAnalyseKjoring& k, int n, double* muFaktor)
{
    if (muFaktor != nullptr) *muFaktor = 1.0;
    const TVurdering& v = k.Vurdering;
    if (v.ForeslaattN > 0 && n > 0) {
        if (v.VedForeslaattN.Beste == nullptr) return nullptr;
        // For the same inductance µ goes as 1/N²: with 3 turns given and 1 suggested, the measured
        // µ is multiplied by 9.
        const double forhold = static_cast<double>(n) / v.ForeslaattN;
        if (muFaktor != nullptr) *muFaktor = forhold * forhold;
        return v.VedForeslaattN.Beste;
    }
    if (k.Resultater.empty()) return nullptr;
    const TResultat& b = k.Resultater.front();
    // The first in rank may still be a material that could not be fitted, and that is no answer.
    if (b.Material == nullptr || !std::isfinite(b.Kostnad) || std::isnan(b.Feil)) return nullptr;
    return b.Material;
}

bool KjernetypeMotsagt(const TAnalyseKjoring& k, const TAnalyseOppsett& o)
{
    if (o.Kjernetype == ktUkjent) return false;
    const TMaterial* svar = LedendeMateriale(k, o.KjerneMaal.N);
    if (svar != nullptr && AnnenKjernetype(*svar, o.Kjernetype)) return true;
    // The best shape, held down as the turn check holds it down.
    const TResultat* form = nullptr;
    double beste = std::numeric_limits<double>::infinity();
    for (const TResultat& r : k.Resultater) {
        if (r.Material == nullptr || !std::isfinite(r.Kostnad) || std::isnan(r.Feil) ||
            r.Dekning < 0.5 || !std::isfinite(r.FriFeil) || !(r.FriMuSkala > 0.0)) {
            continue;
        }
        // With half the points or more covered, the free error serves as the cost. An error of
        // 0.04 for the other kind counts as 0.08: it loses to 0.07 of the given kind but beats
        // 0.09.
        const double kost = r.FriFeil * (r.AnnenKjernetype ? KjernetypeFaktor : 1.0);
        if (kost < beste) {
            beste = kost;
            form = &r;
        }
    }
    return form != nullptr && form->AnnenKjernetype;
}

std::string KjernetypeMotsagtLinje(const TAnalyseKjoring& uten, int n, TKjernetype oppgitt)
{
    if (oppgitt == ktUkjent) return {};
    double faktor = 1.0;
    const TMaterial* svar = LedendeMateriale(uten, n, &faktor);
    if (svar == nullptr || !AnnenKjernetype(*svar, oppgitt)) return {};
    const TKjernetype maalt = KjernetypeFor(*svar);
    std::vector<std::string> tegn;
    // The µ was measured with the N given, so it is converted to the N of the answer; a NaN or
    // infinite value leaves this sign out of the line.
    const double mu = uten.Sammendrag.MaaltMuI * faktor;
    // As the summary's line of the measured µi gives it.
    if (mu > 0.0 && std::isfinite(mu)) {
        tegn.push_back("\xC2\xB5 \xE2\x89\x88 " + FormaterTall(mu, mu < 10.0 ? 1 : 0));
    }
    if (std::string r = RMotX(uten.ZPunkter); !r.empty()) tegn.push_back(std::move(r));
    std::string linje = std::string("Målingen passer ikke med ") + KjernetypeNavn(oppgitt) + ": ";
    if (tegn.empty()) {
        linje += std::string("kurven er ") + KjernetypeNavn(maalt) + ".";
    } else {
        linje += tegn.front();
        if (tegn.size() > 1) linje += " og " + tegn[1];
        linje += std::string(" er ") + KjernetypeNavn(maalt) + ".";
    }
    // Unknown has returned above, so the other branch is a given ferrite.
    linje += oppgitt == ktJernpulver ? " Kjerner malt som jernpulver finnes."
                                     : " Jernpulverkjerner uten maling finnes.";
    return linje + " Svaret er gitt uten kjernetypen.";
}

std::string KjernetypeAvgjoerLinje(const TAnalyseKjoring& k, const TAnalyseOppsett& o)
{
    if (o.Kjernetype == ktUkjent) return {};
    const TMaterial* svar = LedendeMateriale(k, o.KjerneMaal.N);
    // An answer of the other kind was not decided by the kind given; KjernetypeMotsagtLinje words
    // that conflict.
    if (svar == nullptr || AnnenKjernetype(*svar, o.Kjernetype)) return {};
    // With another N suggested this is still the best with the N given, not `svar`. SjekkVindinger
    // suggests one only when the first result is fitted.
    const TResultat& b = k.Resultater.front();
    // With another N suggested: the best with the N given is of the other
    // kind, which speaks for the other N too.
    if (k.Vurdering.ForeslaattN > 0) {
        if (b.Material == nullptr || !AnnenKjernetype(*b.Material, o.Kjernetype)) return {};
        return std::string("Kjernetypen (") + KjernetypeNavn(o.Kjernetype) + ") taler også for N = " +
               std::to_string(k.Vurdering.ForeslaattN) + ": med N = " +
               std::to_string(o.KjerneMaal.N) + " er beste treff " + b.Material->Navn + " (" +
               KjernetypeNavn(KjernetypeFor(*b.Material)) + ").";
    }
    // Dividing by KjernetypeFaktor takes the holding down out of the cost. Against a best of 0.05,
    // a held-down 0.08 becomes 0.04 and gives the line, while 0.12 becomes 0.06 and gives none.
    for (const TResultat& r : k.Resultater) {
        if (!r.AnnenKjernetype || r.Material == nullptr || !std::isfinite(r.Kostnad) ||
            std::isnan(r.Feil)) {
            continue;
        }
        // Ranked: the first of the other kind is its best.
        if (r.Kostnad / KjernetypeFaktor > b.Kostnad) return {};
        return std::string("Uten kjernetypen (") + KjernetypeNavn(o.Kjernetype) + ") passer " +
               r.Material->Navn + " (" + KjernetypeNavn(KjernetypeFor(*r.Material)) +
               ") like godt eller bedre; svaret følger kjernetypen.";
    }
    return {};
}
