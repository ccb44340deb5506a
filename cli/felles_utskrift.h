// Output of the commands: numbers for JSON and text lines for the console.
#pragma once

#include "filsett.h"
#include "tid.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <ostream>
#include <string>

// A number for JSON: NaN and infinities become null.
nlohmann::ordered_json JsonTall(double verdi);

// Text whose lines end in CR LF (as the program's texts do) with the CRs
// taken out, for standard output and standard error.
std::string UtenCr(const std::string& tekst);


// The files that could not be read and the warnings of those read, one line
// each: "<name>: <message>".
void SkrivFilmeldinger(const TLesteFiler& lest, std::ostream& feil);
