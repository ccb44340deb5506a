/*
 * Turns a failed SQLite call into Norwegian text, preferring the system's own reason where one is
 * given and falling back on SQLite's text with its code.
 */
#include "sqlitefeil.h"

#include "systemfeil.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>

std::string SqliteFeiltekst(int kode, int systemfeil, const std::string& sqlitetekst)
{
    // The system's code in the category std::filesystem uses for it: errno
    // outside Windows, GetLastError on Windows.
    const std::string system =
        systemfeil != 0 ? Systemtekst(std::error_code(systemfeil, std::system_category())) : std::string();
    // The low byte is the primary code: 778, an extended I/O error, gives 778 & 0xFF = 10,
    // SQLITE_IOERR.
    switch (kode & 0xFF) {
    case SQLITE_CANTOPEN:
        return "filen kan ikke \xC3\xA5pnes" + (system.empty() ? std::string() : " (" + system + ")");
    case SQLITE_IOERR: return system.empty() ? Systemtekst(EIO) : system;
    case SQLITE_FULL: return Systemtekst(ENOSPC);
    case SQLITE_READONLY: return "arkivet kan bare leses (skrivebeskyttet)";
    case SQLITE_PERM:
    case SQLITE_AUTH: return Systemtekst(EACCES);
    case SQLITE_NOMEM: return Systemtekst(ENOMEM);
    default: break;
    }
    return sqlitetekst + " (SQLite-feil " + std::to_string(kode) + ")";
}
