// The standard core list as the programs read it at start, and the option
// --kjerne NAVN of the commands that analyse a measurement.
#pragma once

#include "kjerner.h"

#include <filesystem>
#include <ostream>
#include <string>

struct TKjerneliste {
    std::filesystem::path Fil;  // empty when no list was found beside the program
    TKjerner Kjerner;
    bool Lest = false;          // the file was found and could be read
};

// Reads "kjerner.txt" from where the program finds it beside itself.
TKjerneliste LesKjernelisten();

// Why `liste` holds no cores: no list found, or the file could not be read.
std::string IngenKjernelisteTekst(const TKjerneliste& liste);

// --kjerne NAVN of `kommando`: the dimensions of the standard core `navn`,
// each with two decimals as the window writes them, into those of `od`, `id`
// and `h` that are not null (a dimension given by its own option stays).
// Returns 0 when done, 2 (a usage error, with `bruk` and the nearest names
// on `feil`) for a name the list does not hold, and 1 when no list can be read.
int BrukKjerne(const std::string& navn, std::string* od, std::string* id, std::string* h,
               const std::string& kommando, const std::string& bruk, std::ostream& feil);
