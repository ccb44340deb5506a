// Reading several Touchstone files as one measurement, as the file page and
// the command line do: each file is read in the given order and merged into
// what came before.
#pragma once

#include "punkter.h"

#include <filesystem>
#include <string>
#include <vector>

struct TLesteFiler {
    // The merged points; at the same frequency (within the merge tolerance)
    // the earlier point wins, and the starting points before every file.
    TPunkter Punkter;
    // One entry per file that could not be read, in order: its name without
    // folder and the reader's message.
    struct TFilfeil {
        std::string Filnavn;
        std::string Melding;
    };
    std::vector<TFilfeil> Feil;
    // One entry per file read with a warning (a last row the file ends
    // inside, left out), in order: its name and the reader's warning.
    std::vector<TFilfeil> Advarsler;
    // The names (without folder) of the files that were read, in order.
    std::vector<std::string> Filnavn;
    // The folders of the files that were read, in order.
    std::vector<std::filesystem::path> Mapper;
    // One line per file read: "<name>  (<n> punkter, <lowest> – <highest>)",
    // followed by "  – " and its warning when it has one.
    std::vector<std::string> Fillinjer;
    // Reference impedance of the last file read; 50 when none was read.
    double Z0 = 50.0;
    // True when a file that was read has no S21 (a one-port file).
    bool ManglerS21 = false;
    // FilKildetekst of Fillinjer.
    std::string Kildetekst;
};

// Reads and merges the files into a copy of `start` (empty: a new measurement).
TLesteFiler LesFiler(const std::vector<std::filesystem::path>& stier, const TPunkter& start = {});

// The source text of a file list: the file name of its one line, otherwise
// the number of lines and " filer".
std::string FilKildetekst(const std::vector<std::string>& fillinjer);
