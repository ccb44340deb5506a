// The archive tests' raw SQLite connection.
#pragma once

#include "filer.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

// A raw SQLite connection for what the tests do behind the archive's back;
// it waits for locks as the archive does.
struct TRaaDb {
    explicit TRaaDb(const std::filesystem::path& fil)
    {
        sqlite3_open(StiTekst(fil).c_str(), &Db);
        sqlite3_busy_timeout(Db, 5000);
    }
    ~TRaaDb() { sqlite3_close(Db); }
    int Utfor(const std::string& sql) { return sqlite3_exec(Db, sql.c_str(), nullptr, nullptr, nullptr); }
    std::int64_t Heltall(const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Db, sql.c_str(), -1, &s, nullptr);
        std::int64_t v = -1;
        if (sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }
    sqlite3* Db = nullptr;
};
