/*
 * Turns the text of a core list into TKjerne records and looks cores up in them, by dimensions or
 * by name. LesKjerner reads a file and passes its text to LesKjernerTekst, which splits the lines
 * with DelFelt and keeps a line when its three numbers parse. The lookups give an index into the
 * caller's list, so an index holds only while that list is unchanged. Loose name matches and
 * suggestions go through Normalisert, and the suggestions add an edit distance to rank near
 * misses. Nothing is remembered between calls.
 */
#include "kjerner.h"

#include "punkter.h"
#include "tekstfil.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

// Tolerance of the match of typed dimensions against a listed core, mm.
constexpr double KjerneToleranse = 0.006;

// The fields of a line split at ";". A field whose first non-blank character
// is a double quote runs to the closing quote, with "" standing for one
// quote and ";" inside it taken as text; what follows the closing quote up
// to the next ";" belongs to the field too.
std::vector<std::string> DelFelt(std::string_view linje)
{
    // A trailing ";" gives one more, empty field: "a;" becomes "a" and "". An empty line gives a
    // single empty field.
    std::vector<std::string> felt;
    size_t i = 0;
    for (;;) {
        std::string f;
        // j looks ahead past the blanks while i stays, so a field without a quote keeps its
        // leading blanks.
        size_t j = i;
        while (j < linje.size() && static_cast<unsigned char>(linje[j]) <= 32) ++j;
        if (j < linje.size() && linje[j] == '"') {
            ++j;
            while (j < linje.size()) {
                if (linje[j] == '"') {
                    if (j + 1 < linje.size() && linje[j + 1] == '"') {
                        f += '"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                f += linje[j++];
            }
            // Carries on after the closing quote: "a;b""c" x;2 gives the fields a;b"c x and 2.
            // Without a closing quote the rest of the line is the field, since j has then reached
            // the end.
            i = j;
        }
        const size_t slutt = std::min(linje.find(';', i), linje.size());
        f += linje.substr(i, slutt - i);
        felt.push_back(std::move(f));
        if (slutt >= linje.size()) break;
        i = slutt + 1;
    }
    return felt;
}


// Levenshtein distance over bytes with two rows: forrige[j] is the distance from the first i - 1
// bytes of a to the first j of b. From "ft240a" to "ft240" it is 1.
std::size_t Redigeringsavstand(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> forrige(b.size() + 1), denne(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) forrige[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        denne[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t bytt = forrige[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            denne[j] = std::min({forrige[j] + 1, denne[j - 1] + 1, bytt});
        }
        // The row just filled becomes the previous one, which is why the result is read from
        // forrige. With an empty a the loop does not run and the answer is b's length.
        std::swap(forrige, denne);
    }
    return forrige[b.size()];
}

}  // namespace

// A name as it is compared loosely: ASCII letters in lower case, without
// blanks and "-".
std::string Normalisert(std::string_view navn)
{
    std::string r;
    for (const char c : AsciiSmaa(navn)) {
        // The cast keeps bytes above 127, which would be negative and dropped where char is
        // signed. "FT-240 A" becomes "ft240a".
        if (c != '-' && static_cast<unsigned char>(c) > 32) r += c;
    }
    return r;
}

TKjerner LesKjernerTekst(std::string_view tekst)
{
    TKjerner kjerner;
    for (const std::string_view raa : TekstLinjer(tekst)) {
        const std::string_view linje = UtenBlanke(raa);
        // The blanks are trimmed first, so an indented "#" line is skipped too, and front() is
        // reached only for a line that is not empty.
        if (linje.empty() || linje.front() == '#') continue;
        const std::vector<std::string> felt = DelFelt(linje);
        if (felt.size() < 4) continue;
        TKjerne k;
        k.Navn = UtenBlanke(felt[0]);
        // The numbers are read straight into k. When one fails, the half-filled k is dropped with
        // the line.
        if (!LesTall(felt[1], k.OD) || !LesTall(felt[2], k.ID) || !LesTall(felt[3], k.H)) continue;
        // The remark is optional, and fields after the fifth are ignored.
        if (felt.size() > 4) k.Merknad = UtenBlanke(felt[4]);
        kjerner.push_back(std::move(k));
    }
    return kjerner;
}

bool LesKjerner(const std::filesystem::path& fil, TKjerner& kjerner)
{
    kjerner.clear();
    std::string innhold;
    std::string feiltekst;
    if (!LesTekstfil(fil, innhold, feiltekst)) return false;
    kjerner = LesKjernerTekst(innhold);
    return true;
}

std::filesystem::path FinnKjernefil(const std::filesystem::path& programmappe)
{
    namespace fs = std::filesystem;
    for (const fs::path& fil :
         {programmappe / "kjerner.txt", programmappe / ".." / "kjerner.txt",
          programmappe / ".." / "share" / "kjernfin" / "kjerner.txt"}) {
        std::error_code ec;
        // With the error code a missing folder or a refused access counts as "not here" and the
        // next place is tried; without it the call could throw.
        if (fs::is_regular_file(fil, ec)) return fil;
    }
    return {};
}

int FinnKjerne(const TKjerner& kjerner, double od, double id, double h)
{
    for (std::size_t i = 0; i < kjerner.size(); ++i) {
        const TKjerne& k = kjerner[i];
        // A dimension rounded to two decimals is at most 0.005 mm off and so still matches. A NaN
        // matches no core, because every comparison with it is false.
        if (std::abs(k.OD - od) < KjerneToleranse && std::abs(k.ID - id) < KjerneToleranse &&
            std::abs(k.H - h) < KjerneToleranse) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int KjerneValgForTekster(const TKjerner& kjerner, std::string_view od, std::string_view id,
                         std::string_view h)
{
    double d_od = 0.0, d_id = 0.0, d_h = 0.0;
    if (!LesTall(od, d_od) || !LesTall(id, d_id) || !LesTall(h, d_h)) return 0;
    // The -1 for no match becomes 0, the entry for own dimensions.
    return FinnKjerne(kjerner, d_od, d_id, d_h) + 1;
}

std::string KjerneHint(const TKjerne& k)
{
    return k.Navn + ": OD " + FormaterTall(k.OD, 2) + ", ID " + FormaterTall(k.ID, 2) + ", h " +
           FormaterTall(k.H, 2) + " mm. " + k.Merknad;
}

int FinnKjerneNavn(const TKjerner& kjerner, std::string_view navn)
{
    for (std::size_t i = 0; i < kjerner.size(); ++i) {
        // The exact pass covers the whole list before the loose one starts, so an earlier name
        // that differs only in case or "-" cannot take the place of the exact one.
        if (kjerner[i].Navn == navn) return static_cast<int>(i);
    }
    const std::string n = Normalisert(navn);
    // A name of only blanks and "-" has nothing left to compare.
    if (n.empty()) return -1;
    for (std::size_t i = 0; i < kjerner.size(); ++i) {
        if (Normalisert(kjerner[i].Navn) == n) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> NaereNavn(const std::vector<std::string>& navneliste,
                                   std::string_view navn, std::size_t maks)
{
    const std::string n = Normalisert(navn);
    // A name is near when few letters differ, or when it contains the typed
    // text (so "240" finds FT-240). Nearer names come first; of equally near
    // ones those that begin alike for longer (a slip is mostly at the end:
    // "FT240a" is FT-240 before FT-140A), then the list's order.
    const std::size_t grense = std::max<std::size_t>(2, n.size() / 3);
    struct TKandidat {
        std::size_t Avstand;
        std::size_t LikStart;
        std::size_t Nr;
    };
    std::vector<TKandidat> kandidater;
    for (std::size_t i = 0; i < navneliste.size(); ++i) {
        const std::string k = Normalisert(navneliste[i]);
        const std::size_t avstand = Redigeringsavstand(n, k);
        // Two letters are required because an empty text is found in every name and a single
        // letter in far too many.
        const bool inneholder = n.size() >= 2 && k.find(n) != std::string::npos;
        if (avstand > grense && !inneholder) continue;
        // Counts the equal letters at the start, up to the shorter name's end. For "ft240a", both
        // "ft240" and "ft140a" are at distance 1, but they share 5 and 2 letters, so FT-240 comes
        // first.
        const auto [a, b] = std::mismatch(n.begin(), n.end(), k.begin(), k.end());
        kandidater.push_back({avstand, static_cast<std::size_t>(a - n.begin()), i});
    }
    std::stable_sort(kandidater.begin(), kandidater.end(), [](const TKandidat& a, const TKandidat& b) {
        return a.Avstand != b.Avstand ? a.Avstand < b.Avstand : a.LikStart > b.LikStart;
    });
    std::vector<std::string> navnene;
    for (const TKandidat& k : kandidater) {
        if (navnene.size() >= maks) break;
        // A repeated name is skipped without using up one of the maks places.
        if (std::find(navnene.begin(), navnene.end(), navneliste[k.Nr]) != navnene.end()) continue;
        navnene.push_back(navneliste[k.Nr]);
    }
    return navnene;
}

std::vector<std::string> NaereKjernenavn(const TKjerner& kjerner, std::string_view navn,
                                         std::size_t maks)
{
    std::vector<std::string> navneliste;
    navneliste.reserve(kjerner.size());
    for (const TKjerne& k : kjerner) navneliste.push_back(k.Navn);
    return NaereNavn(navneliste, navn, maks);
}
