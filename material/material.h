// Materials of the library: complex permeability curves read from text files,
// and the lookup of µ' and µ'' at a frequency.
#pragma once

#include "filer.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TMaterial {
public:
    std::string Navn;
    std::string Type;
    std::string Kilde;
    std::string Merknad;
    std::string Filnavn;  // full path, UTF-8
    std::vector<double> Frekvenser;  // Hz, strictly increasing, > 0
    std::vector<double> Mu1;         // µ', never negative
    std::vector<double> Mu2;         // µ'', never negative

    // The maker's tolerance of µi about the table's level, from the file's
    // "toleranse" line ("-20/+20" in percent, "antatt" when no source gives
    // it); a file without one gets the assumed ±25 %.
    double ToleranseUnder = 0.25;   // relative tolerance of µi below nominal (0.20 = −20 %)
    double ToleranseOver = 0.25;    // relative tolerance of µi above nominal
    bool ToleranseAntatt = true;    // no maker's figure: the ±25 % default
    std::string ToleranseKilde;     // where the figure comes from
    // Relative change of µ per °C near 25 °C ("tempkoeffisient", in %/°C);
    // NaN unknown.
    double TempKoeffisient = std::numeric_limits<double>::quiet_NaN();
    std::string TempKilde;
    // Relative ± tolerance of a part's AL ("altoleranse", in percent), which
    // the maker makes the parts to; NaN when none is stated. Micrometals
    // gives it tighter than its curves.
    double AlToleranse = std::numeric_limits<double>::quiet_NaN();
};

// The tolerance of the library's "toleranse" line: "-U/+O" or "±T" or "T"
// in percent (decimal comma allowed, "%" ignored), followed by "antatt"
// when it is an assumption. False for anything else, or a tolerance below
// of 100 % or more.
bool LesToleranse(std::string_view tekst, double& under, double& over, bool& antatt);

// The tolerance as the user reads it: "±20 %", "−10/+20 %", with
// " (antatt)" when assumed.
std::string ToleranseTekst(const TMaterial& material);

// The library owns its materials; results refer to them by pointer.
using TMaterialer = std::vector<std::unique_ptr<TMaterial>>;

// Reads one material file. On failure `material` is empty and `grunn` holds
// the reason; on success `grunn` is empty.
bool LesMaterial(const std::filesystem::path& fil, std::unique_ptr<TMaterial>& material,
                 std::string& grunn);

// The same reading of a file's whole text, for a file at `fil` (its path
// and name as for a file on disk).
bool LesMaterialTekst(std::string_view tekst, const std::filesystem::path& fil,
                      std::unique_ptr<TMaterial>& material, std::string& grunn);

// Appends every readable "*.txt" material of `mappe` to `materialer`, then
// sorts the whole list by name (ASCII letters without regard to case).
// Returns the number added; `feiltekst` gets one line "<file>: <reason>\r\n"
// per unreadable file and is empty when every file could be read.
int LesMaterialer(const std::filesystem::path& mappe, TMaterialer& materialer,
                  std::string& feiltekst);

// One line "Flere materialer har navnet «<navn>»: <file>, <file>\r\n" per
// name that several materials of the list share (names compared as the
// library sorts them: ASCII letters without regard to case), in name order
// with the files by name; empty when every name is unique.
std::string LikeMaterialnavn(const TMaterialer& materialer);

// The name order of the library: ASCII a-z compared as A-Z, all other bytes
// by value, a name that begins the other first.
bool NavnForan(const std::string& a, const std::string& b);

// The material named `navn` (names compared as the library sorts them:
// ASCII letters without regard to case); null when none is.
const TMaterial* FinnMaterialNavn(const TMaterialer& materialer, const std::string& navn);

// µ' and µ'' at `frekvens` (Hz), interpolated linearly in ln f; held at the
// end values within 1 % outside the data. False (and NaN) outside that.
bool MuVed(const TMaterial& material, double frekvens, double& mu1, double& mu2);

// The first µ' (catalogue initial permeability); NaN without data.
double KatalogMuI(const TMaterial& material);

// Frequency (Hz) where µ'' first rises to µ'; NaN when it does not within the data.
double KatalogRlikX(const TMaterial& material);

// The material folder of a program living in `programmappe`: its own
// "materialer" when that folder exists, else "materialer" beside it; when
// that does not exist either, "../share/kjernfin/materialer" if it does.
std::filesystem::path FinnMaterialmappe(const std::filesystem::path& programmappe);
