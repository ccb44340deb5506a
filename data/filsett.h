// Reading several Touchstone files as one measurement, as the file page and
// the command line do: each file is read in the given order and merged into
// what came before.
#pragma once

#include "punkter.h"
#include "touchstoneopplysninger.h"

#include <filesystem>
#include <string>
#include <vector>

// Two sweeps of one core, each with its own calibration, differ where
// their ranges overlap by the calibrations' few per cent and the analyser's
// noise; two cores mostly by far more. The measure (OverlappAvvik) counts
// |ΔS| against the mean |S| plus OverlappGulv, so that the noise floor of a
// small S (a large |Z| in series) does not pass for a difference. On the
// reliability ensemble's cores (Overlapp.ToSveipAvEnKjerneHolderSegInnenforGrensen:
// 3000 drawn cores, the second sweep with its reference plane and noise
// floor drawn again and a calibration error of up to 5 % in S, overlaps
// from 6 % to a decade) two sweeps of one core came to at most 0,052; 94 %
// of the pairs of two drawn cores measured the same way lay above 0,10,
// and 43 % of those of one material and turns on two sizes.
inline constexpr double OverlappGulv = 0.05;
inline constexpr double MaksOverlappAvvik = 0.10;
// How far two measurements disagree where their frequency ranges overlap:
// at each point of either inside the other's range, the larger of the S11
// and S21 differences (of those both have) |ΔS| / (mean |S| + OverlappGulv),
// the other's value interpolated linearly against ln f; the lower median of
// them. NaN when neither has a point inside the other's range.
double OverlappAvvik(const TPunkter& a, const TPunkter& b);

struct TLesteFiler {
    // The merged points; at the same frequency (within the merge tolerance)
    // the earlier point wins, and the starting points before every file.
    // Files whose overlap with one another or with the starting points
    // disagrees by more than MaksOverlappAvvik are none of them read: each
    // such pair is an entry of Feil, and the points are the starting points.
    TPunkter Punkter;
    // One entry per file that could not be read, in order: its name without
    // folder and the reader's message; then one per pair of files that are
    // not one measurement ("a.s2p og b.s2p" and why, or a file and why it
    // is not added to the starting points).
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
    // What the first file read that says anything of its core, turns or
    // method says in its Kjernfin comment lines (touchstoneopplysninger.h).
    TTouchstoneOpplysninger Opplysninger;
    // True when files were refused as one measurement (their pairs in Feil).
    bool UlikeKjerner = false;
    // FilKildetekst of Fillinjer.
    std::string Kildetekst;
};

// Reads and merges the files into a copy of `start` (empty: a new measurement).
TLesteFiler LesFiler(const std::vector<std::filesystem::path>& stier, const TPunkter& start = {});

// The source text of a file list: the file name of its one line, otherwise
// the number of lines and " filer".
std::string FilKildetekst(const std::vector<std::string>& fillinjer);
