// The material library as the programs read it at start.
#pragma once

#include "material.h"

#include <filesystem>
#include <ostream>
#include <string>

struct TLestBibliotek {
    std::filesystem::path Mappe;  // as given or as found beside the program
    TMaterialer Materialer;
    std::string Feiltekst;  // one line per unreadable file, empty when none
    std::string LikeNavn;   // LikeMaterialnavn of the library, empty when none
};

// Reads the library from `mappe`, or, when that is empty, from the folder the
// program finds beside itself.
TLestBibliotek LesBibliotek(const std::filesystem::path& mappe);

// Puts the unreadable files of the library on `feil`, as the window warns at
// start: "Noen materialfiler kunne ikke leses:" and one line per file; then
// one line per name that several materials share.
void MeldUleseligeMaterialer(const TLestBibliotek& bibliotek, std::ostream& feil);

// A folder given with --materialer must exist: otherwise "Materialmappen
// finnes ikke: <folder>" goes to `feil` and the result is false. An empty
// path (the folder beside the program) passes.
bool SjekkMaterialmappe(const std::filesystem::path& mappe, std::ostream& feil);

// The folder made absolute with ".." resolved, as UTF-8 text.
std::string AbsoluttMappe(const std::filesystem::path& mappe);
