// Where the running program lives.
#pragma once

#include <filesystem>
#include <ctime>

// The folder of the running executable; empty when it cannot be found.
std::filesystem::path ProgramMappe();

// The settings folder as the window finds it (FinnInnstillingsmappe): from
// APPDATA, else the user's configuration folder (XDG_CONFIG_HOME when it is
// an absolute path, else ~/.config; ~/Library/Preferences on macOS), else
// the program's folder.
std::filesystem::path Innstillingsmappe();

