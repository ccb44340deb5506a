/*
 * Translates between typed colour codes and indices into Fargekoder, and reads the mix number out
 * of iron-powder names to filter candidates. LesFargekode normalises the text, tries it as a
 * number and otherwise as a set of colours, and puts every table entry through the same steps
 * before comparing. Index 0 means that no colour is chosen: empty text gives it, and
 * KandidatForFarge then lets every material through.
 */
#include "fargekode.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace {

// Lower case of a–z and of the Norwegian capitals, blanks left out.
std::string Normalisert(const std::string& s)
{
    std::string ut;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t') continue;
        if (c >= 'A' && c <= 'Z') {
            ut += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < s.size() &&
                   (s[i + 1] == '\x86' || s[i + 1] == '\x98' || s[i + 1] == '\x85')) {
            // Æ Ø Å → æ ø å
            ut += '\xC3';
            // In UTF-8 the second byte of the small letter is 0x20 above the capital's: Ø is C3 98
            // and ø is C3 B8.
            ut += static_cast<char>(static_cast<unsigned char>(s[i + 1]) + 0x20);
            ++i;
        } else {
            ut += static_cast<char>(c);
        }
    }
    return ut;
}

bool HeltallTekst(const std::string& s, int& verdi)
{
    if (s.empty()) return false;
    const char* a = s.data();
    const char* b = s.data() + s.size();
    const auto [p, feil] = std::from_chars(a, b, verdi);
    // The whole text must be digits, so "26a" fails, as does a number too large for int. `verdi`
    // may have been written even then, so callers must look at the return value first.
    return feil == std::errc() && p == b;
}

// The colours of a typed code in a fixed order, so that "rød/grønn" and
// "grønn/rød" agree: the text normalised, the usual spellings without
// æ ø å ("rod", "roed", "blaa", "gronn") and "sort" for black taken as the
// list's words, split at "/", "-", "+", "," or "og", and sorted. Empty when
// a part is empty.
std::vector<std::string> Fargedeler(const std::string& normalisert)
{
    std::string t = normalisert;
    const auto erstatt = [&t](const std::string& fra, const std::string& til) {
        // The search goes on behind the inserted text, so the loop ends even if `til` contains
        // `fra`.
        for (auto p = t.find(fra); p != std::string::npos; p = t.find(fra, p + til.size())) {
            t.replace(p, fra.size(), til);
        }
    };
    for (const char* skille : {"+", ",", "-", "&"}) erstatt(skille, "/");
    std::vector<std::string> deler;
    std::string del;
    const auto legg = [&]() {
        static const std::pair<const char*, const char*> Stavemaater[] = {
            {"roed", "rød"},   {"rod", "rød"},     {"blaa", "blå"},  {"bla", "blå"},
            {"graa", "grå"},   {"gra", "grå"},     {"groenn", "grønn"}, {"gronn", "grønn"},
            {"sort", "svart"},
        };
        for (const auto& [fra, til] : Stavemaater) {
            // Only a whole part is replaced, so "bla" does not touch the start of "blaa".
            if (del == fra) del = til;
        }
        deler.push_back(del);
        del.clear();
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '/') {
            // Blanks are already gone, so "rød og grønn" arrives as "rødoggrønn". An "og" at the
            // very start or end has no colour on one side and stays as text.
            legg();
        } else if (t.compare(i, 2, "og") == 0 && !del.empty() && i + 2 < t.size()) {
            // No colour's name holds "og": it stands between two.
            legg();
            ++i;
        } else {
            del += t[i];
        }
    }
    // No separator follows the last part, so it is added here; after a trailing "/" it is empty
    // and the code is rejected below.
    legg();
    for (const std::string& d : deler) {
        if (d.empty()) return {};
    }
    std::sort(deler.begin(), deler.end());
    return deler;
}

}  // namespace

std::string FargekodeTekst(int indeks)
{
    if (indeks <= 0 || indeks >= static_cast<int>(Fargekoder.size())) return Fargekoder[0].Farge;
    const TFargekode& k = Fargekoder[static_cast<std::size_t>(indeks)];
    return std::string(k.Farge) + " (-" + std::to_string(k.Blanding) + ")";
}

bool LesFargekode(const std::string& tekst, int& indeks)
{
    const std::string t = Normalisert(tekst);
    if (t.empty()) {
        indeks = 0;
        return true;
    }
    int blanding = 0;
    // One leading minus is dropped, so "-26" and "26" both give mix 26. Reading `t[0]` relies on
    // the empty text having been handled above.
    const bool tall = HeltallTekst(t[0] == '-' ? t.substr(1) : t, blanding);
    const std::vector<std::string> deler = tall ? std::vector<std::string>{} : Fargedeler(t);
    for (std::size_t i = 0; i < Fargekoder.size(); ++i) {
        const TFargekode& k = Fargekoder[i];
        // The first matching entry wins, and `indeks` is left untouched when none does. Entry 0
        // cannot be chosen by number, and the test for empty `deler` keeps two texts that could
        // not be split from counting as equal.
        if (t == Normalisert(k.Farge) || t == Normalisert(FargekodeTekst(static_cast<int>(i))) ||
            (tall && i > 0 && blanding == k.Blanding) ||
            (!deler.empty() && deler == Fargedeler(Normalisert(k.Farge)))) {
            indeks = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int JernpulverBlanding(const TMaterial& m)
{
    if (m.Type != "jernpulver") return 0;
    // The digits after the last hyphen are the mix: a name ending in "-26" gives 26, one ending in
    // "-26B" gives 0, which stands for no mix.
    const auto strek = m.Navn.rfind('-');
    if (strek == std::string::npos) return 0;
    int blanding = 0;
    if (!HeltallTekst(m.Navn.substr(strek + 1), blanding) || blanding <= 0) return 0;
    return blanding;
}

bool KandidatForFarge(const TMaterial& m, int indeks)
{
    if (indeks <= 0 || indeks >= static_cast<int>(Fargekoder.size())) return true;
    // A colour narrows down the iron powders only; other types stay candidates whatever is chosen.
    if (m.Type != "jernpulver") return true;
    return JernpulverBlanding(m) == Fargekoder[static_cast<std::size_t>(indeks)].Blanding;
}
