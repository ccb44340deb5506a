// Whole-file writing shared by the writers of the program's files, and the
// conversions between paths and the program's UTF-8 text.
#pragma once

#include "systemfeil.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A path as UTF-8 text, on every platform.
std::string StiTekst(const std::filesystem::path& sti);

// The path named by UTF-8 text, on every platform. Every path made from the
// program's own text (typed, read from a file, given as an argument) is made
// here: on Windows a path built straight from a std::string would read it in
// the ANSI code page, so that "Målinger/kjerne ø.s2p" named another file.
std::filesystem::path StiFraTekst(std::string_view tekst);

// The program's arguments (without the program name) as UTF-8 text. On
// Windows they are taken from the wide command line, since `argv` holds them
// in the ANSI code page, where names outside it are already lost.
std::vector<std::string> ProgramArgumenter(int argc, char** argv);

#ifdef _WIN32
// The system's UTF-16 text as UTF-8 and back; what cannot be converted (a
// lone surrogate, bytes that are not UTF-8) becomes U+FFFD.
std::string Utf8Tekst(std::wstring_view bred);
std::wstring Utf16Tekst(std::string_view tekst);
#endif

// An environment variable as UTF-8 text (on Windows from the wide
// environment); nothing when it is not set.
std::optional<std::string> MiljoeVariabel(const char* navn);

// Whether `sti` names a regular file (directly or through symbolic links),
// checked before a reader opens it: a folder, a named pipe or a device would
// block the reader or feed it something that is not a file. False with the
// reason in `feiltekst`: the system's error text for a missing file or a
// folder, "ikke en vanlig fil" for anything else that is not a regular file.
bool ErVanligFil(const std::filesystem::path& sti, std::string& feiltekst);

// Whether SkrivHeleFilen can write `sti`, checked before anything is made
// for it: the folder exists and takes a new file, and an existing file can
// be replaced. False with the system's error text in `feiltekst`.
bool KanSkrives(const std::filesystem::path& sti, std::string& feiltekst);

// Writes `innhold` as the whole content of `sti`. The text goes to a
// temporary file beside the target, which is then renamed over it: an
// existing file is either replaced whole or left as it was, never truncated.
// An existing file is replaced only when it could itself be opened for
// writing; through a symbolic link the file it points to is replaced. On
// failure returns false with the system's error text in `feiltekst`.
bool SkrivHeleFilen(const std::filesystem::path& sti, std::string_view innhold,
                    std::string& feiltekst);
