// Materials of the user's own: written as material files into a folder of
// their own in the settings folder, and read after the shipped library.
#pragma once

#include "material.h"

#include <filesystem>
#include <string>

// The user's material folder: "Materialer" in the settings folder.
std::filesystem::path Brukermaterialmappe(const std::filesystem::path& innstillingsmappe);

// True when two names are the same for the library (ASCII letters without
// regard to case, as the library sorts them).
bool SammeNavn(const std::string& a, const std::string& b);

// The material of `bibliotek` named `navn` (SammeNavn), or null.
const TMaterial* FinnMaterial(const TMaterialer& bibliotek, const std::string& navn);

// Reads the user's folder after the library: every readable "*.txt" of
// `mappe` is appended to `bibliotek` unless a material of the same name is
// already there, and the whole list is sorted by name again. `feiltekst`
// gets one line "<file>: <reason>\r\n" per file left out, unreadable or
// refused ("navnet «X» finnes allerede i biblioteket"), and is empty when
// every file was taken. A missing folder gives 0 and no text. Returns the
// number added.
int LesBrukermaterialer(const std::filesystem::path& mappe, TMaterialer& bibliotek,
                        std::string& feiltekst);

// The text of a material file for `material` in the library's format: a
// comment line, "navn", "type", "kilde" and "merknad" (line breaks in them
// turned into blanks), then one row "frequency;µ';µ''" per point with a
// decimal point; UTF-8, every line ending in CR LF.
std::string MaterialfilTekst(const TMaterial& material);

// A file name for a material's name: ASCII letters in lower case, blanks as
// "-", characters no file system takes as "_", ".txt" added; never empty and
// never a name Windows reserves.
std::string MaterialFilnavn(const std::string& navn);

// Saves `material` as "<MaterialFilnavn>" in `mappe` (created when missing),
// written whole or not at all. Refused when its name is empty, when a
// material of the same name in `bibliotek` comes from another file, and when
// the file exists and `erstatt` is false. On success `fil` is the path
// written; on failure `melding` says why, in Norwegian.
bool LagreBrukermateriale(const TMaterial& material, const std::filesystem::path& mappe,
                          const TMaterialer& bibliotek, bool erstatt,
                          std::filesystem::path& fil, std::string& melding);

// Reads the material file `fil` (as LagreBrukermateriale wrote it) into the
// running library: a material read from the same file before is replaced,
// any other is added, and the list is sorted again. Refused, with the
// library unchanged, when the file cannot be read or a material of the same
// name comes from another file. A replaced material is freed: results that
// point to it must be dropped (the window analyses anew).
bool LeggTilBrukermateriale(const std::filesystem::path& fil, TMaterialer& bibliotek,
                            std::string& melding);
