// Options and files on a command line: "--name value" pairs, flags without a
// value, and the files (every other argument, and all after "--").
#pragma once

#include <filesystem>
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
