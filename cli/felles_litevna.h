// What the LiteVNA commands of kjernfin-cli share: their options, the scan
// settings, connecting and measuring the whole plan with progress lines.
#pragma once

#include "kalibrering.h"
#include "litevna.h"
#include "skanneplan.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Reads "--name value" pairs into `verdier`, whose keys are the accepted
// options (their present values are the defaults), and the options without a
// value into `flagg` (set true when given). Gives false with a usage message
// in `feil` for an unknown option or a missing value. The options given
// with a value are put into `gitt` when it is not null.
bool LesValgpar(const std::vector<std::string>& argumenter,
                std::map<std::string, std::string>& verdier, std::map<std::string, bool>& flagg,
                const std::string& kommando, const std::string& bruk, std::ostream& feil,
                std::set<std::string>* gitt = nullptr);

// The scan options with the window's defaults.
void LeggTilScanValg(std::map<std::string, std::string>& verdier);

// Connects to `port` and measures the plan of the scan options, printing the
// greeting and one progress line per segment on `ut`. On failure the reason
// goes to `feil` and the result is false.
bool MaalFraValg(const std::map<std::string, std::string>& verdier, TLiteVNA& vna,
                 TDoubleArr& frekvenser, TKomplArr& s11, TKomplArr& s21, std::ostream& ut,
                 std::ostream& feil);
