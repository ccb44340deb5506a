/*
 * Keeps sqlite3.h out of the code that asks for the version.
 */
#include "sqliteversjon.h"

#include <sqlite3.h>

std::string SqliteVersjon() { return sqlite3_libversion(); }
