// SQLite's failures in the user's words: where the system's error lies
// behind one (a file that cannot be opened, a failed read or write, a full
// disk), that error in Norwegian (Systemtekst).
#pragma once

#include <string>

// The text for SQLite's primary result code `kode` (extended codes are
// reduced to it), with `systemfeil` the system's error code behind it
// (sqlite3_system_errno: errno, on Windows GetLastError; 0: none) and
// `sqlitetekst` SQLite's own text, used with its code for the codes that
// are SQLite's own ("… (SQLite-feil 19)").
std::string SqliteFeiltekst(int kode, int systemfeil, const std::string& sqlitetekst);
