// Touchstone files (version 1 style): reading S1P/S2P files into measured
// points and writing measured points as an S2P file.
#pragma once

#include "punkter.h"
#include "touchstoneopplysninger.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads a one-port or two-port S-parameter file. On success `punkter` holds
// the points sorted by frequency with repeats removed and `melding` is empty.
// On failure `punkter` is empty and `melding` says why in Norwegian. `z0` is
// the reference impedance of the file's option line (50 when none sets it),
// also when reading fails after the option line.
// A file cut inside its last row (no line break at its end and, on that
// row, fewer numbers than a frequency needs, a last number that is no
// number such as "1.5e" or "-", or a last number written shorter than the
// same field of the rows before, which all share one form) is read without
// that row; `advarsel`, when given, then names its line ("Linje 1012 er
// ufullstendig (filen slutter midt i den): punktet er ikke brukt."), else it
// is left empty. A whole last row without a line break is read as any other.
// The file's Kjernfin comment lines (touchstoneopplysninger.h) go to
// `opplysninger` when given; a two-port file whose "Kjernfin-parametre"
// names only one of S11 and S21 is read with the other not measured.
bool LesTouchstone(const std::filesystem::path& sti, TPunkter& punkter, double& z0,
                   std::string& melding, std::string* advarsel = nullptr,
                   TTouchstoneOpplysninger* opplysninger = nullptr);

// The same reading of a file's whole text, for a file named `navn` (its
// extension decides the numbers per frequency as for a file on disk).
bool LesTouchstoneTekst(std::string_view tekst, const std::filesystem::path& navn,
                        TPunkter& punkter, double& z0, std::string& melding,
                        std::string* advarsel = nullptr,
                        TTouchstoneOpplysninger* opplysninger = nullptr);

// How a measurement is written: as a two-port file (S2P; a parameter not
// measured is written as 0) or a one-port file (S1P, S11 only); and with
// its numbers in the writer's fixed form (EksponentTekst, whole Hz) or
// lossless (each number in the shortest form that reads back as the same
// double, frequencies too).
struct TTouchstoneSkriving {
    bool EnPort = false;
    bool Tapsfri = false;
};

// The text SkrivTouchstone writes.
std::string TouchstoneTekst(const TPunkter& punkter, const std::vector<std::string>& kommentarer,
                            double z0, const TTouchstoneSkriving& skriving = {});

// Writes `punkter` (in the order given) as a two-port file (or as
// `skriving` says) in RI format with
// frequencies in Hz, headed by one "! " line per comment line. The file is
// written to a temporary file beside the target and then renamed over it, so
// an existing file is either replaced whole or left as it was. On failure
// returns false with `melding` = "Kunne ikke lagre filen: " + the system's
// error text; on success `melding` is empty.
bool SkrivTouchstone(const std::filesystem::path& sti, const TPunkter& punkter,
                     const std::vector<std::string>& kommentarer, double z0,
                     std::string& melding, const TTouchstoneSkriving& skriving = {});

// A number in the writer's exponent form: one digit, ".", eight digits, "E",
// the exponent's sign and at least two exponent digits (5.00000000E-01).
std::string EksponentTekst(double verdi);
