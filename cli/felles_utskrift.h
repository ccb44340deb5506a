// Output of the commands: numbers for JSON and text lines for the console.
#pragma once

#include "tid.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>

// A number for JSON: NaN and infinities become null.
nlohmann::ordered_json JsonTall(double verdi);

// Text whose lines end in CR LF (as the program's texts do) with the CRs
// taken out, for standard output and standard error.
std::string UtenCr(const std::string& tekst);

