/*
 * Puts a core's revisions into Norwegian lines: the turns, the short answer, and what a new
 * analysis changes against the stored one. Endringslinjer gathers the pieces, taking the turn
 * check's remarks out of the summary by how its lines begin and adding VindingeneAvgjoerLinje's
 * warning when another N shifts the family. The functions read what they are given and keep no
 * state.
 */
#include "revisjonstekst.h"

#include "arkivanalyse.h"
#include "impedans.h"

namespace {

// How the judgement's turn check begins its lines in a summary
// (presentasjon.cpp, vurdering.cpp).
constexpr const char* VindingInnledninger[] = {
    "Antall vindinger ser feil ut",
    "Med N = ",
    "Niv\xC3\xA5" "et passer med et annet antall vindinger",
};

std::string Endring(const std::string& hva, const std::string& foer, const std::string& etter)
{
    return foer == etter ? hva + ": " + foer + " (uendret)"
                         : hva + ": " + foer + " \xE2\x86\x92 " + etter;
}

}  // namespace

std::string NTekst(const TInndata& inn, const std::string& n2)
{
    const std::string n = inn.N.empty() ? std::string("\xE2\x80\x93") : inn.N;
    return n2.empty() ? n : n + " og " + n2;
}

// Splits the summary at line feeds, drops a trailing CR and keeps the lines that begin with one of
// VindingInnledninger. These must follow the wording of the summary; a line reworded there is
// silently missed here.
std::string VindingssjekkTekst(const TArkivSvar& svar)
{
    std::string ut;
    const std::string& s = svar.Sammendrag;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t slutt = s.find('\n', start);
        if (slutt == std::string::npos) slutt = s.size();
        std::string linje = s.substr(start, slutt - start);
        if (!linje.empty() && linje.back() == '\r') linje.pop_back();
        for (const char* innledning : VindingInnledninger) {
            if (linje.rfind(innledning, 0) == 0) {
                ut += (ut.empty() ? "" : " ") + linje;
                break;
            }
        }
        start = slutt + 1;
    }
    return ut;
}

std::string SvarMedVindingssjekk(const TArkivSvar& svar)
{
    const std::string vinding = VindingssjekkTekst(svar);
    return SvarKort(svar) + (vinding.empty() ? "" : " \xE2\x80\x93 " + vinding);
}

std::vector<std::string> Endringslinjer(const TArkivpost& gammel, const TArkivpost& ny)
{
    auto n2 = [](const TArkivpost& p) { return p.AndreVikling ? p.AndreVikling->N : std::string(); };
    auto maate = [](const TArkivpost& p) {
        return std::string(MaalemaateTekster[static_cast<std::size_t>(MaateFraIndeks(p.Inndata.Maate))]);
    };
    std::vector<std::string> linjer = {
        Endring("Kjerne", KjerneUtenN(gammel.Kjerne, gammel.Inndata), KjerneUtenN(ny.Kjerne, ny.Inndata)),
        Endring("N", NTekst(gammel.Inndata, n2(gammel)), NTekst(ny.Inndata, n2(ny))),
        Endring("M\xC3\xA5lem\xC3\xA5te", maate(gammel), maate(ny)),
        Endring("Svar", SvarKort(gammel.Svar), SvarKort(ny.Svar)),
    };
    if (const std::string vinding = VindingssjekkTekst(ny.Svar); !vinding.empty()) {
        linjer.push_back("Vindingssjekken: " + vinding);
    }
    if (const std::string avgjoer = VindingeneAvgjoerLinje(gammel, ny); !avgjoer.empty()) {
        linjer.push_back(avgjoer);
    }
    return linjer;
}

std::string VindingeneAvgjoerLinje(const TArkivpost& gammel, const TArkivpost& ny)
{
    // Blobs are compared because doubles do not serve here: a NaN differs from itself and 0.0
    // equals -0.0. N is compared as text, so "2" and "2,0" count as different. An empty family on
    // either side gives no line.
    if (gammel.Inndata.N == ny.Inndata.N || gammel.Svar.Familie.empty() || ny.Svar.Familie.empty() ||
        gammel.Svar.Familie == ny.Svar.Familie || PunkterTilBlob(gammel.Punkter) != PunkterTilBlob(ny.Punkter)) {
        return {};
    }
    return "Samme m\xC3\xA5ling med N = " + gammel.Inndata.N + ": " + SvarKort(gammel.Svar) + ", med N = " +
           ny.Inndata.N + ": " + SvarKort(ny.Svar) +
           ". Antall vindinger avgj\xC3\xB8r svaret her: tell dem f\xC3\xB8r du lagrer.";
}

// A lost answer goes one way: from empty to an answer, or from one answer to another, gives false.
bool MisterSvar(const TArkivSvar& gammel, const TArkivSvar& ny)
{
    return !gammel.Beste.empty() && ny.Beste.empty();
}
