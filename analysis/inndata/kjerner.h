// The standard cores of "kjerner.txt" and the match of typed dimensions
// against them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TKjerne {
    std::string Navn;
    std::string Merknad;
    double OD = 0.0;  // mm
    double ID = 0.0;  // mm
    double H = 0.0;   // mm
};

using TKjerner = std::vector<TKjerne>;

// The cores of a file's text, in file order: BOM skipped, blank lines and
// lines beginning with "#" skipped, fields split at ";" outside double
// quotes ("" in a quoted field stands for one quote), lines with fewer than
// 4 fields or an unparsable OD, ID or h skipped. Values are not checked.
TKjerner LesKjernerTekst(std::string_view tekst);

// Reads the file; false (and `kjerner` empty) when it cannot be read.
bool LesKjerner(const std::filesystem::path& fil, TKjerner& kjerner);

// The core list of a program living in `programmappe`: "kjerner.txt" beside
// the program, else beside the program's folder, else in
// "../share/kjernfin/". Empty when none of them exists.
std::filesystem::path FinnKjernefil(const std::filesystem::path& programmappe);

// Index of the first core whose OD, ID and h each lie within 0.006 mm of
// the given values; -1 when none does.
int FinnKjerne(const TKjerner& kjerner, double od, double id, double h);

// The entry of the standard core list for the typed texts: 0 "(egne mål)"
// when a text does not parse or no core matches, else the core's index + 1.
int KjerneValgForTekster(const TKjerner& kjerner, std::string_view od, std::string_view id,
                         std::string_view h);

// The hint of a chosen core: "<navn>: OD x,xx, ID x,xx, h x,xx mm. <merknad>".
std::string KjerneHint(const TKjerne& kjerne);

// A core by name: exact match first, then ignoring ASCII case, blanks and
// "-"; -1 when none.
int FinnKjerneNavn(const TKjerner& kjerner, std::string_view navn);

// Up to `maks` names close to `navn` (same letters ignoring case, blanks and
// "-", or a small edit distance), best first, for a usage message.
std::vector<std::string> NaereKjernenavn(const TKjerner& kjerner, std::string_view navn,
                                         std::size_t maks = 5);

// The same rule on any list of names (a name listed twice is given once).
std::vector<std::string> NaereNavn(const std::vector<std::string>& navneliste,
                                   std::string_view navn, std::size_t maks = 5);

// Ignoring ASCII case, blanks and "-": the form FinnKjerneNavn compares.
std::string Normalisert(std::string_view navn);
