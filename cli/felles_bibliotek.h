// The material library as the programs read it at start.
#pragma once

#include "material.h"

#include <filesystem>
#include <ostream>
#include <string>

struct TLestBibliotek {
    std::filesystem::path Mappe;  // as given or as found beside the program
    std::filesystem::path Brukermappe;  // the user's materials read after it; empty: none
    TMaterialer Materialer;
    int AntEgne = 0;  // of them read from Brukermappe
    std::string Feiltekst;  // one line per unreadable or refused file, empty when none
    std::string LikeNavn;   // LikeMaterialnavn of the library, empty when none
};

// The user's material folder as the window finds it: "Materialer" in the
// settings folder (APPDATA + "Kjernfin", else the configuration folder +
// "Kjernfin", else the program's folder).
std::filesystem::path StandardBrukermappe();

// Reads the library from `mappe`, or, when that is empty, from the folder the
// program finds beside itself; then the user's materials (LesBrukermaterialer)
// from `brukermappe`, or, when that is empty and the library is the one
// beside the program, from StandardBrukermappe(). A library given by folder
// is read without the user's materials unless their folder is given too.
TLestBibliotek LesBibliotek(const std::filesystem::path& mappe,
                            const std::filesystem::path& brukermappe = {});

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
