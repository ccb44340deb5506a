/*
 * Words the core an analysis used and works that text into the summary lines and the copied table
 * rows. KjerneTekst makes the wording, and the summary functions find their place through
 * DataLinje, the first line beginning "Data: ". SammendragMedKjerne runs the steps in a fixed
 * order: the core at the end of the data line, then a difference in Z0, then a separate line below
 * it, and last the joining into one text.
 */
#include "kjernetekst.h"

#include "inndatavurdering.h"
#include "presentasjon.h"
#include "punkter.h"

#include <algorithm>
#include <cmath>

std::string KjerneTekst(const TAnalyseOppsett& o, const TKjerner& kjerner)
{
    // Asked first, so that whatever KjerneMaal holds with unknown dimensions cannot turn the text
    // into "ugyldige mål".
    if (o.UkjenteMaal) return "ukjente mål – bare kurveformen";
    const TKjerneMaal& m = o.KjerneMaal;
    if (!BrukbareMaal(m)) return "ugyldige mål";
    const std::string maal = FormaterKort(m.OD, 3) + " × " + FormaterKort(m.ID, 3) + " × " +
                             FormaterKort(m.H, 3) + " mm, N = " + std::to_string(m.N);
    // The turns play no part in the match. The text shows the dimensions used, which may differ
    // from the listed ones by a few thousandths of a mm.
    const int k = FinnKjerne(kjerner, m.OD, m.ID, m.H);
    if (k >= 0) return kjerner[static_cast<std::size_t>(k)].Navn + ", " + maal;
    return "egne mål " + maal;
}

std::string AnalysertSomTekst(const TAnalyseOppsett& oppsett, const TKjerner& kjerner)
{
    return "Analysert som " + KjerneTekst(oppsett, kjerner) +
           " — endre kjernen til venstre om det er feil.";
}

namespace {

// The summary's data line: the first, or the first after the lines on the
// number of turns when another N fits better.
std::string* DataLinje(std::vector<std::string>& linjer)
{
    for (std::string& l : linjer) {
        // Searching backwards from position 0 tests only the start of the line.
        if (l.rfind("Data: ", 0) == 0) return &l;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> MedKjerne(std::vector<std::string> linjer, const std::string& kjernetekst)
{
    if (std::string* data = DataLinje(linjer)) *data += " Kjerne: " + kjernetekst + ".";
    return linjer;
}

std::string LinjeTekst(const std::vector<std::string>& linjer)
{
    std::string tekst;
    // The line break goes before every line but the first, so the text does not end with one.
    for (std::size_t i = 0; i < linjer.size(); ++i) tekst += (i ? "\r\n" : "") + linjer[i];
    return tekst;
}

std::vector<std::string> EtterDatalinjen(std::vector<std::string> linjer, const std::string& linje)
{
    if (linje.empty()) return linjer;
    if (const std::string* data = DataLinje(linjer)) {
        // data points into linjer itself, so its distance from the start is the index of the line.
        // The insertion may move the storage, after which data must not be used.
        linjer.insert(linjer.begin() + (data - linjer.data()) + 1, linje);
    }
    return linjer;
}

std::string Z0Avvik(double z0, double z0Fil)
{
    if (!std::isfinite(z0) || !std::isfinite(z0Fil)) return {};
    // The tolerance is relative, 5e-8 Ω at 50 Ω, so rounding in the last digits is not told as a
    // difference. The "<=" lets two zeros agree.
    if (std::abs(z0 - z0Fil) <= 1e-9 * std::max(std::abs(z0), std::abs(z0Fil))) return {};
    return "Z0 = " + FormaterKort(z0, 3) + " Ω, filen oppgir " + FormaterKort(z0Fil, 3) + " Ω";
}

std::string SammendragMedKjerne(const TAnalyseKjoring& kjoring, std::size_t antall_punkter,
                                const std::string& kildetekst, const TAnalyseOppsett& oppsett,
                                const TKjerner& kjerner, double z0Fil, const std::string& etterData)
{
    std::vector<std::string> linjer =
        MedKjerne(SammendragLinjer(kjoring, antall_punkter, kildetekst, oppsett),
                  KjerneTekst(oppsett, kjerner));
    // Looked up in the new list that MedKjerne returned. The pointer has to be used before linjer
    // is moved from in the return line.
    std::string* data = DataLinje(linjer);
    if (const std::string avvik = Z0Avvik(oppsett.Z0, z0Fil); !avvik.empty() && data) {
        *data += " " + avvik + ".";
    }
    return LinjeTekst(EtterDatalinjen(std::move(linjer), etterData));
}

std::string KopiTekst(const std::string& kjernetekst, const std::vector<std::string>& overskrifter,
                      const std::vector<std::vector<std::string>>& rader)
{
    const auto linje = [](const std::vector<std::string>& celler) {
        std::string l;
        for (std::size_t i = 0; i < celler.size(); ++i) l += (i ? "\t" : "") + celler[i];
        // A row without cells still gives its own, empty line.
        return l + "\r\n";
    };
    std::string ut = "Kjerne: " + kjernetekst + "\r\n" + linje(overskrifter);
    for (const auto& r : rader) ut += linje(r);
    return ut;
}
