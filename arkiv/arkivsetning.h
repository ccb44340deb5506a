// What the archive's sources share: one prepared statement of SQLite's C
// API, with its binders and readers. Not for use outside arkiv/.
#pragma once

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct TArkivSvar;
struct TInndata;

// One prepared statement, finalised with the object.
class TSetning {
public:
    TSetning(sqlite3* db, const char* sql) { Kode = sqlite3_prepare_v2(db, sql, -1, &S, nullptr); }
    ~TSetning() { sqlite3_finalize(S); }
    TSetning(const TSetning&) = delete;
    TSetning& operator=(const TSetning&) = delete;
    bool Ok() const { return Kode == SQLITE_OK; }
    int Kode = SQLITE_OK;
    sqlite3_stmt* S = nullptr;

    void Tekst(int i, const std::string& t)
    {
        sqlite3_bind_text(S, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    void Heltall(int i, std::int64_t v) { sqlite3_bind_int64(S, i, v); }
    void Tall(int i, double v)
    {
        if (std::isnan(v)) {
            sqlite3_bind_null(S, i);
        } else {
            sqlite3_bind_double(S, i, v);
        }
    }
    std::string TekstKol(int i) const
    {
        const unsigned char* t = sqlite3_column_text(S, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(S, i)))
                 : std::string();
    }
    double TallKol(int i) const
    {
        return sqlite3_column_type(S, i) == SQLITE_NULL ? NAN : sqlite3_column_double(S, i);
    }
    std::int64_t HeltallKol(int i) const { return sqlite3_column_int64(S, i); }
};

// A text of lines ended by '\n' as its lines (none for an empty text).
std::vector<std::string> Delt(const std::string& tekst);
// The inputs' columns (od, id_mm, h, n, ukjente_maal, maate, z0, zmin, zmax,
// cpmaks, fmaks_mhz, robust, ls_nh, fargekode, kjernetype) from column `i`
// on, and the answer's (beste, familie, ikke_skillbare, sikkerhet, mu_i,
// f_r_lik_x, bibliotek, analysert, sammendrag, dom, dom_linje); the column
// after them.
int LesInndataKol(const TSetning& s, int i, TInndata& inn);
int LesSvarKol(const TSetning& s, int i, TArkivSvar& svar);
