// A folder of measurements imported into the archive: its Touchstone files,
// each with a proposed row, or the rows of the import table beside them.
#pragma once

#include "arkivanalyse.h"

#include <filesystem>
#include <string>
#include <vector>

// The import table a folder's import reads when the folder holds it.
inline constexpr const char* ImporttabellNavn = "kjerner.csv";

// Whether the file's name ends in .s1p or .s2p, in any case.
bool ErTouchstoneNavn(const std::filesystem::path& fil);

// The Touchstone files of `mappe` (regular files with ErTouchstoneNavn, not
// those of its subfolders), sorted by name: without regard to case, and runs
// of digits by their value ("k2" before "k10"). False with the reason in
// `melding` when the folder cannot be read.
bool TouchstoneFiler(const std::filesystem::path& mappe, std::vector<std::filesystem::path>& filer,
                     std::string& melding);

// The row proposed for one file, relative to its folder: the label from its
// name, unknown dimensions, the method from the file ("s11" for a file
// without S21, as every S1P, else "s21"). A file this program exported
// gives its own method, core, turns, kind, colour and claim in its comment
// lines (touchstoneopplysninger.h), and those are proposed instead. `grunn`
// gets why the file cannot be read (the reader's message), empty when it
// can; the method is then the one of its extension.
TImportfelter ForeslaattImportrad(const std::filesystem::path& fil, std::string& grunn);

// Why the files of a row (fil, and fil2 where given) cannot be read: the
// reader's message of each that cannot ("<name>: <message>", joined by
// "; "); empty when they all can.
std::string ImportradUleselig(const TImportfelter& felter, const std::filesystem::path& mappe);

// The rows a folder is imported with (each read with LesImportrad against
// the folder).
struct TImportmappe {
    std::vector<TImportfelter> Rader;
    // The folder's table, when it has one (its rows first, in its order).
    bool HarTabell = false;
    // The Touchstone files no row of the table names, each given its
    // proposed row after the table's rows; by name.
    std::vector<std::string> UtenforTabellen;
};

// Reads the rows of `mappe`: with a table (ImporttabellNavn) its rows, then
// a proposed row (ForeslaattImportrad) for each Touchstone file that none
// of them names in fil or fil2; without one a proposed row for each file.
// An exported second winding's file ("<first>-N<n2>", its comment lines
// saying it is the second) goes into the row of the first winding's file
// that names n2, as fil2 and n2.
// False with the reasons in `feil` when the folder cannot be read, its
// table cannot be read or has a bad header, or there is not one row.
bool LesImportmappe(const std::filesystem::path& mappe, TImportmappe& ut,
                    std::vector<std::string>& feil);
