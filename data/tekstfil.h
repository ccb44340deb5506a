// Reading the program's small text files: the whole file, its lines, and
// the trimming every reader applies to a line or a field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file as bytes. On failure (also for a folder, and at once
// for a named pipe or a device: ErVanligFil) returns false with the
// system's error text in `feiltekst`; `innhold` is unchanged.
bool LesTekstfil(const std::filesystem::path& fil, std::string& innhold, std::string& feiltekst);

// The lines of a file's text: a leading UTF-8 byte-order mark is skipped,
// lines end with CR LF, LF or CR, and a last line without an ending counts.
std::vector<std::string_view> TekstLinjer(std::string_view tekst);

// Without leading and trailing characters of code 32 or less.
std::string_view UtenBlanke(std::string_view tekst);

// ASCII letters A-Z as a-z, every other byte unchanged.
std::string AsciiSmaa(std::string_view tekst);
