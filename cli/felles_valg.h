// Options and files on a command line: "--name value" pairs, flags without a
// value, and the files (every other argument, and all after "--").
#pragma once

#include "impedans.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <map>
#include <set>
#include <string>
#include <vector>

struct TKommandolinje {
    std::map<std::string, std::string> Verdier;  // accepted options, with their defaults
    std::map<std::string, bool> Flagg;           // accepted flags
    std::set<std::string> Gitt;                  // the options and flags given
    std::vector<std::filesystem::path> Filer;

    // Reads the arguments. False for an unknown option or a missing value,
    // with the error (without the command's name) in `feiltekst`.
    bool Les(const std::vector<std::string>& argumenter, std::string& feiltekst);

    bool ErGitt(const std::string& valg) const { return Gitt.count(valg) > 0; }
};

// The method of "--maate" when it was given; false for a text that names no
// method ("s21", "s11", "s11last", "s21shunt").
bool LesValgfriMaate(const TKommandolinje& k, std::optional<TMaalemaate>& maate);

// The usage error for such a text: "--maate må være s21, s11, s11last eller
// s21shunt.".
std::string MaateFeiltekst();

// The method a measurement is analysed with: the one given, else S21 series
// or, when a file has no S21, S11 reflection with the note the file page
// gives on `feil`.
TMaalemaate MaateForFiler(const std::optional<TMaalemaate>& gitt, bool mangler_s21,
                          std::ostream& feil);
