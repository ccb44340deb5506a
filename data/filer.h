// Whole-file writing shared by the writers of the program's files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The system's error text for an errno value; an input/output error for 0.
std::string Systemtekst(int feilkode);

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
