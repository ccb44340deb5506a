#include "arkiv.h"
#include "midlertidig_mappe.h"
#include "sqlitefeil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <fstream>

// SQLite's failures that the system lies behind are told in Norwegian with
// the system's reason; SQLite's own keep its text with the code.
TEST(SqliteFeiltekst, SystemetsGrunnPaaNorsk)
{
    // The system's code behind SQLite's is errno, on Windows GetLastError.
#ifdef _WIN32
    constexpr int Finnesikke = 2, Diskfull = 112, Skrivefeil = 29;  // ERROR_FILE_NOT_FOUND, _DISK_FULL, _WRITE_FAULT
#else
    constexpr int Finnesikke = ENOENT, Diskfull = ENOSPC, Skrivefeil = EIO;
#endif
    const struct {
        int Kode, System;
        const char* Tekst;
    } tilfeller[] = {
        {SQLITE_CANTOPEN, Finnesikke, "filen kan ikke åpnes (filen eller mappen finnes ikke)"},
        {SQLITE_CANTOPEN, 0, "filen kan ikke åpnes"},
        {SQLITE_IOERR, Diskfull, "disken er full"},
        {SQLITE_IOERR_WRITE, Skrivefeil, "lese- eller skrivefeil på disken"},
        {SQLITE_IOERR, 0, "lese- eller skrivefeil på disken"},
        {SQLITE_FULL, 0, "disken er full"},
        {SQLITE_READONLY, 0, "arkivet kan bare leses (skrivebeskyttet)"},
        {SQLITE_PERM, 0, "ingen tilgang"},
        {SQLITE_NOMEM, 0, "ikke nok minne"},
        {SQLITE_CONSTRAINT, 0, "UNIQUE constraint failed (SQLite-feil 19)"},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Tekst);
        EXPECT_EQ(SqliteFeiltekst(t.Kode, t.System, "UNIQUE constraint failed"), t.Tekst);
    }
}

// An archive that cannot be made where it is asked for says why.
TEST(SqliteFeiltekst, ArkivSomIkkeKanLagesSierHvorfor)
{
    TMidlertidigMappe mappe;
    std::ofstream(mappe.Sti / "fil") << "x";
    const auto sti = mappe.Sti / "fil" / "kjernearkiv.sqlite";
    TArkiv arkiv;
    std::string melding;
    EXPECT_FALSE(arkiv.Aapne(sti, TArkivModus::Skrive, melding));
    // Windows says a path through a file is not found.
#ifdef _WIN32
    const std::string grunn = "filen eller mappen finnes ikke";
#else
    const std::string grunn = "en del av stien er ikke en mappe";
#endif
    EXPECT_EQ(melding, "Arkivet \xC2\xAB" + sti.string() +
                           "\xC2\xBB: \xC3\xA5pning mislyktes: filen kan ikke \xC3\xA5pnes (" + grunn + ")");
}
