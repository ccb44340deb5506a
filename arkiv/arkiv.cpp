#include "arkiv.h"

#include "arkivsetning.h"
#include "familie.h"
#include "sqlitefeil.h"
#include "filer.h"
#include "tid.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

const char* const ArkivSkjema1 = R"(
CREATE TABLE kjerner(
  id INTEGER PRIMARY KEY,
  etikett TEXT NOT NULL, merknad TEXT NOT NULL, tid TEXT NOT NULL, endret TEXT NOT NULL,
  kjerne TEXT NOT NULL, od TEXT NOT NULL, id_mm TEXT NOT NULL, h TEXT NOT NULL, n TEXT NOT NULL,
  ukjente_maal INTEGER NOT NULL, maate INTEGER NOT NULL, z0 TEXT NOT NULL, zmin TEXT NOT NULL,
  zmax TEXT NOT NULL, cpmaks TEXT NOT NULL, fmaks_mhz TEXT NOT NULL, robust INTEGER NOT NULL,
  ls_nh TEXT NOT NULL, fargekode INTEGER NOT NULL,
  kilde TEXT NOT NULL, filer TEXT NOT NULL, analysator TEXT NOT NULL, fastvare TEXT NOT NULL,
  kalibrering TEXT NOT NULL,
  beste TEXT NOT NULL, ikke_skillbare TEXT NOT NULL, sikkerhet TEXT NOT NULL, mu_i REAL,
  f_r_lik_x REAL, bibliotek TEXT NOT NULL, analysert TEXT NOT NULL, sammendrag TEXT NOT NULL);
CREATE TABLE maalinger(
  kjerne_id INTEGER PRIMARY KEY, antall INTEGER NOT NULL, punkter BLOB NOT NULL);
)";

const char* const ArkivSkjema2Tillegg =
    "ALTER TABLE kjerner ADD COLUMN familie TEXT NOT NULL DEFAULT '';";

const char* const ArkivSkjema3Tillegg =
    "ALTER TABLE kjerner ADD COLUMN oppgitt TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE kjerner ADD COLUMN leveranse_id INTEGER;"
    "ALTER TABLE kjerner ADD COLUMN dom TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE kjerner ADD COLUMN dom_linje TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE leveranser(id INTEGER PRIMARY KEY, oppgitt TEXT NOT NULL, "
    "selger TEXT NOT NULL, dato TEXT NOT NULL, merknad TEXT NOT NULL, "
    "tid TEXT NOT NULL);";

const char* const ArkivSkjema4Tillegg = R"(
CREATE TABLE andre_viklinger(
  kjerne_id INTEGER PRIMARY KEY, n TEXT NOT NULL, maate INTEGER NOT NULL, z0 TEXT NOT NULL,
  kilde TEXT NOT NULL, filer TEXT NOT NULL, antall INTEGER NOT NULL, punkter BLOB NOT NULL);
)";

const char* const ArkivSkjema5Tillegg =
    "ALTER TABLE kjerner ADD COLUMN kjernetype INTEGER NOT NULL DEFAULT 0;";

namespace {

namespace fs = std::filesystem;

std::string Sammenføyd(const std::vector<std::string>& deler)
{
    std::string t;
    for (std::size_t i = 0; i < deler.size(); ++i) t += (i ? "\n" : "") + deler[i];
    return t;
}

void LeggTilDouble(std::string& ut, double v)
{
    std::uint64_t b = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        ut += static_cast<char>(b & 0xFF);
        b >>= 8;
    }
}

double LesDouble(const unsigned char* p)
{
    std::uint64_t b = 0;
    for (int i = 7; i >= 0; --i) b = (b << 8) | p[i];
    return std::bit_cast<double>(b);
}

constexpr std::size_t PunktBytes = 8 * 5 + 1;

// Everything of a core, in the order the statements below bind it.
constexpr const char* PostKolonner =
    "etikett, merknad, tid, endret, kjerne, od, id_mm, h, n, ukjente_maal, maate, z0, zmin, zmax, "
    "cpmaks, fmaks_mhz, robust, ls_nh, fargekode, kjernetype, kilde, filer, analysator, fastvare, "
    "kalibrering, oppgitt, leveranse_id, "
    "beste, familie, ikke_skillbare, sikkerhet, mu_i, f_r_lik_x, bibliotek, analysert, sammendrag, "
    "dom, dom_linje";
constexpr int AntPostKolonner = 38;
// The answer's columns, in the order BindSvar binds them.
constexpr const char* SvarKolonner =
    "beste, familie, ikke_skillbare, sikkerhet, mu_i, f_r_lik_x, bibliotek, analysert, sammendrag, "
    "dom, dom_linje";
constexpr int AntSvarKolonner = 11;

void BindSvar(TSetning& s, int i, const TArkivSvar& svar)
{
    s.Tekst(i++, svar.Beste);
    s.Tekst(i++, svar.Familie);
    s.Tekst(i++, svar.IkkeSkillbare);
    s.Tekst(i++, svar.Sikkerhet);
    s.Tall(i++, svar.MuI);
    s.Tall(i++, svar.FRlikX);
    s.Tekst(i++, svar.Bibliotek);
    s.Tekst(i++, svar.Analysert);
    s.Tekst(i++, svar.Sammendrag);
    s.Tekst(i++, svar.Dom);
    s.Tekst(i++, svar.DomLinje);
}

void BindPost(TSetning& s, const TArkivpost& p)
{
    int i = 1;
    const TInndata& inn = p.Inndata;
    for (const std::string* t : {&p.Etikett, &p.Merknad, &p.Tid, &p.Endret, &p.Kjerne, &inn.OD,
                                 &inn.ID, &inn.H, &inn.N}) {
        s.Tekst(i++, *t);
    }
    s.Heltall(i++, inn.UkjenteMaal ? 1 : 0);
    s.Heltall(i++, inn.Maate);
    for (const std::string* t : {&inn.Z0, &inn.ZMin, &inn.ZMax, &inn.CpMaks, &inn.FMaksMHz}) {
        s.Tekst(i++, *t);
    }
    s.Heltall(i++, inn.Robust ? 1 : 0);
    s.Tekst(i++, inn.LsNH);
    s.Heltall(i++, inn.Fargekode);
    s.Heltall(i++, inn.Kjernetype);
    s.Tekst(i++, p.Kilde);
    s.Tekst(i++, Sammenføyd(p.Filer));
    s.Tekst(i++, p.Analysator);
    s.Tekst(i++, p.Fastvare);
    s.Tekst(i++, p.Kalibrering);
    s.Tekst(i++, p.Oppgitt);
    if (p.LeveranseId > 0) {
        s.Heltall(i++, p.LeveranseId);
    } else {
        sqlite3_bind_null(s.S, i++);
    }
    BindSvar(s, i, p.Svar);
}

void LesPost(const TSetning& s, int i, TArkivpost& p)
{
    for (std::string* t : {&p.Etikett, &p.Merknad, &p.Tid, &p.Endret, &p.Kjerne}) *t = s.TekstKol(i++);
    i = LesInndataKol(s, i, p.Inndata);
    p.Kilde = s.TekstKol(i++);
    p.Filer = Delt(s.TekstKol(i++));
    p.Analysator = s.TekstKol(i++);
    p.Fastvare = s.TekstKol(i++);
    p.Kalibrering = s.TekstKol(i++);
    p.Oppgitt = s.TekstKol(i++);
    p.LeveranseId = s.HeltallKol(i++);
    LesSvarKol(s, i, p.Svar);
}

std::string Plassholdere(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i) t += i ? ", ?" : "?";
    return t;
}

// "«sti»" for the messages.
std::string Sitert(const fs::path& sti) { return "\xC2\xAB" + StiTekst(sti) + "\xC2\xBB"; }

// A UTF-8 text folded for search: ASCII and the Latin-1 letters À–Þ (Æ, Ø,
// Å …) to lower case.
std::string Foldet(const std::string& t)
{
    std::string ut = t;
    for (std::size_t i = 0; i < ut.size(); ++i) {
        const auto c = static_cast<unsigned char>(ut[i]);
        if (c >= 'A' && c <= 'Z') {
            ut[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < ut.size()) {
            const auto d = static_cast<unsigned char>(ut[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) ut[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return ut;
}

}  // namespace

std::vector<std::string> Delt(const std::string& t)
{
    std::vector<std::string> deler;
    if (t.empty()) return deler;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slutt = t.find('\n', start);
        deler.push_back(t.substr(start, slutt == std::string::npos ? std::string::npos : slutt - start));
        if (slutt == std::string::npos) break;
        start = slutt + 1;
    }
    return deler;
}

int LesInndataKol(const TSetning& s, int i, TInndata& inn)
{
    for (std::string* t : {&inn.OD, &inn.ID, &inn.H, &inn.N}) *t = s.TekstKol(i++);
    inn.UkjenteMaal = s.HeltallKol(i++) != 0;
    inn.Maate = static_cast<int>(s.HeltallKol(i++));
    for (std::string* t : {&inn.Z0, &inn.ZMin, &inn.ZMax, &inn.CpMaks, &inn.FMaksMHz}) {
        *t = s.TekstKol(i++);
    }
    inn.Robust = s.HeltallKol(i++) != 0;
    inn.LsNH = s.TekstKol(i++);
    inn.Fargekode = static_cast<int>(s.HeltallKol(i++));
    inn.Kjernetype = static_cast<int>(s.HeltallKol(i++));
    return i;
}

int LesSvarKol(const TSetning& s, int i, TArkivSvar& svar)
{
    for (std::string* t : {&svar.Beste, &svar.Familie, &svar.IkkeSkillbare, &svar.Sikkerhet}) {
        *t = s.TekstKol(i++);
    }
    svar.MuI = s.TallKol(i++);
    svar.FRlikX = s.TallKol(i++);
    for (std::string* t : {&svar.Bibliotek, &svar.Analysert, &svar.Sammendrag, &svar.Dom, &svar.DomLinje}) {
        *t = s.TekstKol(i++);
    }
    return i;
}

fs::path StandardArkivfil(const fs::path& innstillingsmappe)
{
    return innstillingsmappe / ArkivFilnavn;
}

fs::path MigreringsKopi(const fs::path& arkiv, int fra)
{
    fs::path kopi = arkiv;
    kopi += ".skjema" + std::to_string(fra) + "-kopi";
    return kopi;
}

std::string KjerneUtenN(const std::string& kjerne, const TInndata& inn)
{
    if (!kjerne.empty()) return kjerne;
    if (inn.UkjenteMaal) return "ukjente m\xC3\xA5l";
    // As typed, a number typed with a decimal point shown with a comma.
    const auto mm = [](std::string tekst) {
        if (double v = 0.0; LesTall(tekst, v)) std::replace(tekst.begin(), tekst.end(), '.', ',');
        return tekst;
    };
    return mm(inn.OD) + " \xC3\x97 " + mm(inn.ID) + " \xC3\x97 " + mm(inn.H) + " mm";
}

std::string KjerneKortTekst(const std::string& kjerne, const TInndata& inn, const std::string& n2)
{
    std::string t = KjerneUtenN(kjerne, inn);
    if (!inn.UkjenteMaal || !kjerne.empty()) {
        t += ", N = " + inn.N + (n2.empty() ? "" : " og " + n2);
    }
    return t;
}

bool PasserSok(const TArkivrad& rad, const std::string& sok)
{
    const std::string alt = Foldet(rad.Etikett + "\n" + rad.Merknad + "\n" + rad.Kjerne + "\n" +
                                   rad.Kilde + "\n" + rad.Beste + "\n" + rad.Familie + "\n" +
                                   rad.Sikkerhet);
    const std::string s = Foldet(sok);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
        std::size_t j = i;
        while (j < s.size() && static_cast<unsigned char>(s[j]) > ' ') ++j;
        if (j > i && alt.find(s.substr(i, j - i)) == std::string::npos) return false;
        i = j;
    }
    return true;
}

std::string PunkterTilBlob(const TPunkter& punkter)
{
    std::string ut = "KJP1";
    ut.reserve(4 + punkter.size() * PunktBytes);
    for (const TPunkt& p : punkter) {
        LeggTilDouble(ut, p.Frekvens);
        LeggTilDouble(ut, p.S11.real());
        LeggTilDouble(ut, p.S11.imag());
        LeggTilDouble(ut, p.S21.real());
        LeggTilDouble(ut, p.S21.imag());
        ut += static_cast<char>((p.HarS11 ? 1 : 0) | (p.HarS21 ? 2 : 0));
    }
    return ut;
}

bool BlobTilPunkter(const void* data, std::size_t lengde, TPunkter& punkter)
{
    punkter.clear();
    const auto* b = static_cast<const unsigned char*>(data);
    if (lengde < 4 || std::memcmp(b, "KJP1", 4) != 0 || (lengde - 4) % PunktBytes != 0) return false;
    const std::size_t n = (lengde - 4) / PunktBytes;
    punkter.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = b + 4 + i * PunktBytes;
        TPunkt& pk = punkter[i];
        pk.Frekvens = LesDouble(p);
        pk.S11 = {LesDouble(p + 8), LesDouble(p + 16)};
        pk.S21 = {LesDouble(p + 24), LesDouble(p + 32)};
        if (p[40] & ~3) {
            punkter.clear();
            return false;
        }
        pk.HarS11 = (p[40] & 1) != 0;
        pk.HarS21 = (p[40] & 2) != 0;
    }
    return true;
}

std::string ArkivTidNaa()
{
    const std::tm tid = LokalTid();
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tid);
    return buf;
}

TArkiv::~TArkiv() { Lukk(); }

void TArkiv::Lukk()
{
    // close_v2: a statement still alive on an error path (its destructor runs
    // after this) no longer keeps the connection and its file open for good.
    if (Db) sqlite3_close_v2(Db);
    Db = nullptr;
}

void TArkiv::SettVentetid(int ms)
{
    VentMs = ms;
    if (Db) sqlite3_busy_timeout(Db, ms);
}

bool TArkiv::Feil(int kode, const std::string& hva, std::string& melding)
{
    if (kode == SQLITE_BUSY || kode == SQLITE_LOCKED) {
        melding = "Arkivet " + Sitert(Fil) +
                  " er i bruk av et annet program som skriver i det. Pr\xC3\xB8v igjen om litt.";
    } else if (kode == SQLITE_CORRUPT || kode == SQLITE_NOTADB) {
        melding = "Arkivet " + Sitert(Fil) + " er skadet (" + hva + ").";
    } else {
        melding = "Arkivet " + Sitert(Fil) + ": " + hva + " mislyktes: " +
                  SqliteFeiltekst(kode, Db ? sqlite3_system_errno(Db) : 0,
                                  Db ? sqlite3_errmsg(Db) : sqlite3_errstr(kode));
    }
    return false;
}

// Runs an UPDATE of one row: false with `ingen` when it changed no row (the
// row is not there, or another program deleted it).
bool TArkiv::SkrivEnRad(TSetning& s, const std::string& ingen, std::string& melding)
{
    const int kode = sqlite3_step(s.S);
    if (kode != SQLITE_DONE) return Feil(kode, "skriving", melding);
    if (sqlite3_changes(Db) == 0) {
        melding = ingen;
        return false;
    }
    return true;
}

bool TArkiv::Utfor(const char* sql, std::string& melding)
{
    char* feil = nullptr;
    const int kode = sqlite3_exec(Db, sql, nullptr, nullptr, &feil);
    sqlite3_free(feil);
    if (kode == SQLITE_OK) return true;
    return Feil(kode, "skriving", melding);
}

bool TArkiv::Aapne(const fs::path& sti, TArkivModus modus, std::string& melding)
{
    Lukk();
    melding.clear();
    Fil = sti;
    std::error_code ec;
    const bool finnes = fs::exists(sti, ec);
    if (!finnes) {
        if (modus == TArkivModus::Lese) return true;
        if (sti.has_parent_path()) fs::create_directories(sti.parent_path(), ec);
    } else {
        if (fs::is_directory(sti, ec)) {
            melding = Sitert(sti) + " er en mappe, ikke et kjernearkiv.";
            return false;
        }
        // Only an SQLite file is handed to SQLite.
        std::ifstream inn(sti, std::ios::binary);
        char hode[16] = {};
        inn.read(hode, sizeof hode);
        if (!inn) {
            if (inn.gcount() == 0 && !inn.eof()) {
                melding = "Kunne ikke lese arkivet " + Sitert(sti) + ".";
                return false;
            }
            melding = Sitert(sti) + " er ikke et kjernearkiv (filen er tom eller for kort).";
            return false;
        }
        if (std::memcmp(hode, "SQLite format 3", 16) != 0) {
            melding = Sitert(sti) + " er ikke et kjernearkiv (ikke en SQLite-fil).";
            return false;
        }
    }

    const int flagg = SQLITE_OPEN_READWRITE | (finnes ? 0 : SQLITE_OPEN_CREATE);
    int kode = sqlite3_open_v2(StiTekst(sti).c_str(), &Db, flagg, nullptr);
    if (kode != SQLITE_OK) {
        Feil(kode, "\xC3\xA5pning", melding);
        Lukk();
        return false;
    }
    sqlite3_busy_timeout(Db, VentMs);
    sqlite3_extended_result_codes(Db, 0);

    // The identity and version live in the file's header.
    auto heltall = [&](const char* sql, std::int64_t& verdi) {
        TSetning s(Db, sql);
        if (!s.Ok()) return s.Kode;
        const int k = sqlite3_step(s.S);
        if (k != SQLITE_ROW) return k;
        verdi = s.HeltallKol(0);
        return SQLITE_OK;
    };
    std::int64_t app = 0, versjon = 0, tabeller = 0;
    for (auto [sql, verdi] : {std::pair{"PRAGMA application_id", &app},
                              std::pair{"PRAGMA user_version", &versjon},
                              std::pair{"SELECT count(*) FROM sqlite_schema", &tabeller}}) {
        kode = heltall(sql, *verdi);
        if (kode != SQLITE_OK) {
            Feil(kode, "kunne ikke lese filhodet", melding);
            Lukk();
            return false;
        }
    }
    if (app != ArkivApplikasjonsId) {
        if (finnes || tabeller != 0) {
            melding = Sitert(sti) + " er ikke et kjernearkiv (en annen SQLite-database).";
            Lukk();
            return false;
        }
        // A new file: the schema of version 1, then the migrations, in one
        // transaction.
        if (!Utfor("BEGIN IMMEDIATE", melding)) {
            Lukk();
            return false;
        }
        std::string sql = "PRAGMA application_id = " + std::to_string(ArkivApplikasjonsId) +
                          ";" + ArkivSkjema1 + "PRAGMA user_version = 1;";
        if (!Utfor(sql.c_str(), melding) || !Migrer(1, melding) || !Utfor("COMMIT", melding)) {
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            Lukk();
            return false;
        }
        return true;
    }
    if (versjon > ArkivSkjemaVersjon) {
        melding = Sitert(sti) + " er laget av en nyere versjon av Kjernfin (arkivskjema " +
                  std::to_string(versjon) + ", dette programmet kjenner til " +
                  std::to_string(ArkivSkjemaVersjon) +
                  "). Oppdater Kjernfin for \xC3\xA5 \xC3\xA5pne det; filen er ikke endret.";
        Lukk();
        return false;
    }
    if (versjon < 1) {
        melding = Sitert(sti) + " er skadet (arkivskjema " + std::to_string(versjon) + ").";
        Lukk();
        return false;
    }

    // SQLite's own check: the whole file before anything is written to it,
    // the table of cores when it is only read.
    const bool hele = modus == TArkivModus::Skrive || versjon < ArkivSkjemaVersjon;
    {
        TSetning s(Db, hele ? "PRAGMA integrity_check(100)" : "PRAGMA quick_check(kjerner)");
        std::string funn;
        kode = s.Kode;
        while (kode == SQLITE_OK || kode == SQLITE_ROW) {
            kode = sqlite3_step(s.S);
            if (kode == SQLITE_ROW) {
                const std::string linje = s.TekstKol(0);
                if (linje != "ok") funn += (funn.empty() ? "" : "; ") + linje;
            }
        }
        if (kode != SQLITE_DONE) {
            Feil(kode, "integritetssjekken kunne ikke fullf\xC3\xB8res", melding);
            Lukk();
            return false;
        }
        if (!funn.empty()) {
            if (funn.size() > 300) funn = funn.substr(0, 300) + " …";
            melding = "Arkivet " + Sitert(sti) +
                      " er skadet og blir ikke brukt (SQLites integritetssjekk: " + funn + ").";
            Lukk();
            return false;
        }
    }

    if (versjon < ArkivSkjemaVersjon) {
        // A copy of the archive as it was, then the migration in one
        // transaction.
        fs::path kopi = MigreringsKopi(sti, static_cast<int>(versjon));
        for (int i = 2; fs::exists(kopi, ec); ++i) {
            kopi = MigreringsKopi(sti, static_cast<int>(versjon));
            kopi += "-" + std::to_string(i);
        }
        TSetning s(Db, "VACUUM INTO ?");
        s.Tekst(1, StiTekst(kopi));
        kode = s.Ok() ? sqlite3_step(s.S) : s.Kode;
        if (kode != SQLITE_DONE) {
            Feil(kode, "kopien f\xC3\xB8r oppgraderingen", melding);
            Lukk();
            return false;
        }
        if (!Utfor("BEGIN IMMEDIATE", melding)) {
            Lukk();
            return false;
        }
        if (!Migrer(static_cast<int>(versjon), melding) || !Utfor("COMMIT", melding)) {
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            Lukk();
            return false;
        }
    }
    return true;
}

bool TArkiv::Migrer(int fra, std::string& melding)
{
    // Each step from the version it finds; a new file starts at 1.
    if (fra <= 1) {
        // 1 → 2: the family of the best match, a column of its own.
        if (!Utfor("ALTER TABLE kjerner ADD COLUMN familie TEXT NOT NULL DEFAULT ''", melding)) {
            return false;
        }
        std::vector<std::pair<std::int64_t, std::string>> beste;
        {
            TSetning s(Db, "SELECT id, beste FROM kjerner");
            while (sqlite3_step(s.S) == SQLITE_ROW) beste.emplace_back(s.HeltallKol(0), s.TekstKol(1));
        }
        TSetning oppdater(Db, "UPDATE kjerner SET familie = ? WHERE id = ?");
        for (const auto& [id, navn] : beste) {
            sqlite3_reset(oppdater.S);
            oppdater.Tekst(1, FamilieAvNavn(navn));
            oppdater.Heltall(2, id);
            const int kode = sqlite3_step(oppdater.S);
            if (kode != SQLITE_DONE) return Feil(kode, "oppgraderingen", melding);
        }
    }
    if (fra <= 2) {
        // 2 → 3: what each core was sold as, the check against it, and the
        // deliveries.
        if (!Utfor(ArkivSkjema3Tillegg, melding)) return false;
    }
    // 3 → 4: the second winding of a core, a table of its own.
    if (fra <= 3 && !Utfor(ArkivSkjema4Tillegg, melding)) return false;
    // 4 → 5: the core's kind as the user gave it (0: ukjent).
    if (fra <= 4 && !Utfor(ArkivSkjema5Tillegg, melding)) return false;
    // 5 → 6: the revisions, each core's first one as it is.
    if (fra <= 5 && (!Utfor(ArkivSkjema6Tillegg, melding) ||
                     !LeggTilRevisjon(0, rgMigrert, 0, {}, false, melding))) {
        return false;
    }
    return Utfor(("PRAGMA user_version = " + std::to_string(ArkivSkjemaVersjon)).c_str(), melding);
}

bool TArkiv::SkrivPost(const TArkivpost& post, bool ny, std::string& melding)
{
    if (post.LeveranseId > 0) {
        // A core belongs only to a delivery the archive holds.
        TSetning l(Db, "SELECT count(*) FROM leveranser WHERE id = ?");
        l.Heltall(1, post.LeveranseId);
        const int kode = l.Ok() ? sqlite3_step(l.S) : l.Kode;
        if (kode != SQLITE_ROW) return Feil(kode, "lesing", melding);
        if (l.HeltallKol(0) == 0) {
            melding = "Fant ingen leveranse med id " + std::to_string(post.LeveranseId) + " i arkivet.";
            return false;
        }
    }
    const std::string sql =
        ny ? std::string("INSERT INTO kjerner(") + PostKolonner + ") VALUES(" +
                 Plassholdere(AntPostKolonner) + ")"
           : std::string("UPDATE kjerner SET (") + PostKolonner + ") = (" +
                 Plassholdere(AntPostKolonner) + ") WHERE id = ?";
    TSetning s(Db, sql.c_str());
    if (!s.Ok()) return Feil(s.Kode, "skriving", melding);
    BindPost(s, post);
    if (!ny) s.Heltall(AntPostKolonner + 1, post.Id);
    int kode = sqlite3_step(s.S);
    if (kode != SQLITE_DONE) return Feil(kode, "skriving", melding);
    if (!ny && sqlite3_changes(Db) == 0) {
        melding = "Fant ingen kjerne med id " + std::to_string(post.Id) + " i arkivet.";
        return false;
    }
    const std::int64_t id = ny ? sqlite3_last_insert_rowid(Db) : post.Id;
    const std::string blob = PunkterTilBlob(post.Punkter);
    const std::string blob2 = post.AndreVikling ? PunkterTilBlob(post.AndreVikling->Punkter) : std::string();
    if (!ny && !BevarMaalinger(id, blob, post.AndreVikling ? &blob2 : nullptr, melding)) return false;
    TSetning m(Db, "INSERT OR REPLACE INTO maalinger(kjerne_id, antall, punkter) VALUES(?, ?, ?)");
    m.Heltall(1, id);
    m.Heltall(2, static_cast<std::int64_t>(post.Punkter.size()));
    sqlite3_bind_blob(m.S, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    kode = sqlite3_step(m.S);
    if (kode != SQLITE_DONE) return Feil(kode, "skriving", melding);
    if (!post.AndreVikling) {
        TSetning d(Db, "DELETE FROM andre_viklinger WHERE kjerne_id = ?");
        d.Heltall(1, id);
        kode = sqlite3_step(d.S);
        return kode == SQLITE_DONE || Feil(kode, "skriving", melding);
    }
    const TArkivVikling& v = *post.AndreVikling;
    TSetning a(Db, "INSERT OR REPLACE INTO andre_viklinger(kjerne_id, n, maate, z0, kilde, filer, "
                   "antall, punkter) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    a.Heltall(1, id);
    a.Tekst(2, v.N);
    a.Heltall(3, v.Maate);
    a.Tekst(4, v.Z0);
    a.Tekst(5, v.Kilde);
    a.Tekst(6, Sammenføyd(v.Filer));
    a.Heltall(7, static_cast<std::int64_t>(v.Punkter.size()));
    sqlite3_bind_blob(a.S, 8, blob2.data(), static_cast<int>(blob2.size()), SQLITE_STATIC);
    kode = sqlite3_step(a.S);
    if (kode != SQLITE_DONE) return Feil(kode, "skriving", melding);
    return true;
}

bool TArkiv::LeggTil(TArkivpost& post, std::string& melding)
{
    std::vector<TArkivpost> en{post};
    if (!LeggTilMange(en, melding)) return false;
    post = std::move(en.front());
    return true;
}

bool TArkiv::LeggTilMange(std::vector<TArkivpost>& poster, std::string& melding,
                          const std::function<void(std::size_t)>& etter_hver)
{
    if (!Db) {
        melding = "Arkivet er ikke \xC3\xA5pnet.";
        return false;
    }
    if (!Utfor("BEGIN IMMEDIATE", melding)) return false;
    const std::string naa = ArkivTidNaa();
    std::size_t n = 0;
    for (TArkivpost& p : poster) {
        if (p.Tid.empty()) p.Tid = naa;
        if (!SkrivPost(p, true, melding)) {
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            for (TArkivpost& q : poster) q.Id = 0;
            return false;
        }
        p.Id = sqlite3_last_insert_rowid(Db);
        if (!LeggTilRevisjon(p.Id, rgLagret, 0, p.Tid, false, melding)) {
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            for (TArkivpost& q : poster) q.Id = 0;
            return false;
        }
        if (etter_hver) etter_hver(++n);
    }
    if (!Utfor("COMMIT", melding)) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        for (TArkivpost& q : poster) q.Id = 0;
        return false;
    }
    return true;
}

bool TArkiv::Oppdater(TArkivpost& post, std::string& melding)
{
    if (!Db) {
        melding = "Arkivet er ikke \xC3\xA5pnet.";
        return false;
    }
    if (!Utfor("BEGIN IMMEDIATE", melding)) return false;
    post.Endret = ArkivTidNaa();
    if (!SkrivPost(post, false, melding) ||
        !LeggTilRevisjon(post.Id, rgEndret, 0, post.Endret, true, melding) ||
        !Utfor("COMMIT", melding)) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool TArkiv::OppdaterSvar(const std::vector<std::pair<std::int64_t, TArkivSvar>>& svar,
                          std::string& melding)
{
    if (!Db) {
        melding = "Arkivet er ikke \xC3\xA5pnet.";
        return false;
    }
    if (!Utfor("BEGIN IMMEDIATE", melding)) return false;
    const std::string naa = ArkivTidNaa();
    {
        const std::string sql = std::string("UPDATE kjerner SET (") + SvarKolonner + ") = (" +
                                Plassholdere(AntSvarKolonner) + ") WHERE id = ?";
        TSetning s(Db, sql.c_str());
        for (const auto& [id, sv] : svar) {
            sqlite3_reset(s.S);
            BindSvar(s, 1, sv);
            s.Heltall(AntSvarKolonner + 1, id);
            const int kode = sqlite3_step(s.S);
            if (kode != SQLITE_DONE) {
                Feil(kode, "skriving", melding);
                sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
            if (!LeggTilRevisjon(id, rgAnalysert, 0, sv.Analysert.empty() ? naa : sv.Analysert,
                                 false, melding)) {
                sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
    }
    if (!Utfor("COMMIT", melding)) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool TArkiv::Slett(std::int64_t id, std::string& melding)
{
    if (!Db) {
        melding = "Fant ingen kjerne med id " + std::to_string(id) + " i arkivet.";
        return false;
    }
    if (!Utfor("BEGIN IMMEDIATE", melding)) return false;
    int endret = 0;
    for (const char* sql : {"DELETE FROM kjerner WHERE id = ?", "DELETE FROM maalinger WHERE kjerne_id = ?",
                            "DELETE FROM andre_viklinger WHERE kjerne_id = ?",
                            "DELETE FROM revisjoner WHERE kjerne_id = ?"}) {
        TSetning s(Db, sql);
        s.Heltall(1, id);
        const int kode = sqlite3_step(s.S);
        if (kode != SQLITE_DONE) {
            Feil(kode, "sletting", melding);
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        if (endret == 0) endret = sqlite3_changes(Db);
    }
    if (endret == 0) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        melding = "Fant ingen kjerne med id " + std::to_string(id) + " i arkivet.";
        return false;
    }
    if (!Utfor("COMMIT", melding)) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool TArkiv::Hent(std::int64_t id, TArkivpost& post, std::string& melding)
{
    const std::string ingen = "Fant ingen kjerne med id " + std::to_string(id) + " i arkivet.";
    if (!Db) {
        melding = ingen;
        return false;
    }
    const std::string sql = std::string("SELECT id, ") + PostKolonner +
                            ", m.punkter FROM kjerner LEFT JOIN maalinger m ON m.kjerne_id = id "
                            "WHERE id = ?";
    TSetning s(Db, sql.c_str());
    if (!s.Ok()) return Feil(s.Kode, "lesing", melding);
    s.Heltall(1, id);
    const int kode = sqlite3_step(s.S);
    if (kode == SQLITE_DONE) {
        melding = ingen;
        return false;
    }
    if (kode != SQLITE_ROW) return Feil(kode, "lesing", melding);
    post = TArkivpost{};
    post.Id = s.HeltallKol(0);
    LesPost(s, 1, post);
    const int blobkol = AntPostKolonner + 1;
    if (!BlobTilPunkter(sqlite3_column_blob(s.S, blobkol),
                        static_cast<std::size_t>(sqlite3_column_bytes(s.S, blobkol)), post.Punkter)) {
        melding = "Arkivet " + Sitert(Fil) + " er skadet (m\xC3\xA5lingen til kjerne " +
                  std::to_string(id) + " kan ikke leses).";
        return false;
    }
    TSetning a(Db, "SELECT n, maate, z0, kilde, filer, punkter FROM andre_viklinger "
                   "WHERE kjerne_id = ?");
    if (!a.Ok()) return Feil(a.Kode, "lesing", melding);
    a.Heltall(1, id);
    const int kode2 = sqlite3_step(a.S);
    if (kode2 == SQLITE_ROW) {
        TArkivVikling v;
        v.N = a.TekstKol(0);
        v.Maate = static_cast<int>(a.HeltallKol(1));
        v.Z0 = a.TekstKol(2);
        v.Kilde = a.TekstKol(3);
        v.Filer = Delt(a.TekstKol(4));
        if (!BlobTilPunkter(sqlite3_column_blob(a.S, 5),
                            static_cast<std::size_t>(sqlite3_column_bytes(a.S, 5)), v.Punkter)) {
            melding = "Arkivet " + Sitert(Fil) + " er skadet (den andre viklingen til kjerne " +
                      std::to_string(id) + " kan ikke leses).";
            return false;
        }
        post.AndreVikling = std::move(v);
    } else if (kode2 != SQLITE_DONE) {
        return Feil(kode2, "lesing", melding);
    }
    return true;
}

bool TArkiv::Liste(std::vector<TArkivrad>& rader, std::string& melding)
{
    rader.clear();
    if (!Db) return true;
    TSetning s(Db,
               "SELECT id, etikett, merknad, tid, kjerne, od, id_mm, h, kjerner.n, ukjente_maal, "
               "kjerner.kilde, beste, familie, sikkerhet, mu_i, oppgitt, leveranse_id, dom, a.n "
               "FROM kjerner LEFT JOIN andre_viklinger a ON a.kjerne_id = id ORDER BY id");
    if (!s.Ok()) return Feil(s.Kode, "lesing", melding);
    int kode;
    while ((kode = sqlite3_step(s.S)) == SQLITE_ROW) {
        TArkivrad r;
        r.Id = s.HeltallKol(0);
        r.Etikett = s.TekstKol(1);
        r.Merknad = s.TekstKol(2);
        r.Tid = s.TekstKol(3);
        TInndata inn;
        inn.OD = s.TekstKol(5);
        inn.ID = s.TekstKol(6);
        inn.H = s.TekstKol(7);
        inn.N = s.TekstKol(8);
        inn.UkjenteMaal = s.HeltallKol(9) != 0;
        r.Kjerne = KjerneKortTekst(s.TekstKol(4), inn, s.TekstKol(18));
        r.Kilde = s.TekstKol(10);
        r.Beste = s.TekstKol(11);
        r.Familie = s.TekstKol(12);
        r.Sikkerhet = s.TekstKol(13);
        r.MuI = s.TallKol(14);
        r.Oppgitt = s.TekstKol(15);
        r.LeveranseId = s.HeltallKol(16);
        r.Dom = s.TekstKol(17);
        rader.push_back(std::move(r));
    }
    if (kode != SQLITE_DONE) {
        rader.clear();
        return Feil(kode, "lesing", melding);
    }
    return true;
}

bool TArkiv::Ider(std::vector<std::int64_t>& ider, std::string& melding)
{
    ider.clear();
    if (!Db) return true;
    TSetning s(Db, "SELECT id FROM kjerner ORDER BY id");
    int kode;
    while ((kode = sqlite3_step(s.S)) == SQLITE_ROW) ider.push_back(s.HeltallKol(0));
    if (kode != SQLITE_DONE) return Feil(kode, "lesing", melding);
    return true;
}

// ------------------------------------------------------- label and note

bool TArkiv::SkrivTekstfelt(std::int64_t id, const char* kolonne, const std::string& tekst,
                            std::string& melding)
{
    const std::string ingen = "Fant ingen kjerne med id " + std::to_string(id) + " i arkivet.";
    if (!Db) {
        melding = ingen;
        return false;
    }
    // One statement: its own transaction.
    const std::string sql = std::string("UPDATE kjerner SET ") + kolonne + " = ?, endret = ? WHERE id = ?";
    TSetning s(Db, sql.c_str());
    if (!s.Ok()) return Feil(s.Kode, "skriving", melding);
    s.Tekst(1, tekst);
    s.Tekst(2, ArkivTidNaa());
    s.Heltall(3, id);
    return SkrivEnRad(s, ingen, melding);
}

bool TArkiv::OppdaterEtikett(std::int64_t id, std::string& etikett, std::string& melding)
{
    const char* const blanke = " \t\r\n";
    const std::size_t fra = etikett.find_first_not_of(blanke);
    if (fra == std::string::npos) {
        melding = "Etiketten kan ikke v\xC3\xA6re tom.";
        return false;
    }
    const std::string ren = etikett.substr(fra, etikett.find_last_not_of(blanke) - fra + 1);
    if (!SkrivTekstfelt(id, "etikett", ren, melding)) return false;
    etikett = ren;
    return true;
}

bool TArkiv::OppdaterMerknad(std::int64_t id, const std::string& merknad, std::string& melding)
{
    return SkrivTekstfelt(id, "merknad", merknad, melding);
}

std::optional<std::int64_t> TArkiv::DataVersjon()
{
    if (!Db) return std::nullopt;
    TSetning s(Db, "PRAGMA data_version");
    if (!s.Ok() || sqlite3_step(s.S) != SQLITE_ROW) return std::nullopt;
    return s.HeltallKol(0);
}

// ---------------------------------------------------------------- deliveries

namespace {

// The claim, seller, date and note of a delivery as parameters 1–4.
void BindLeveranse(TSetning& s, const TArkivLeveranse& l)
{
    s.Tekst(1, l.Oppgitt);
    s.Tekst(2, l.Selger);
    s.Tekst(3, l.Dato);
    s.Tekst(4, l.Merknad);
}

}  // namespace

bool TArkiv::LeggTilLeveranse(TArkivLeveranse& l, std::string& melding)
{
    if (!Db) {
        melding = "Arkivet er ikke \xC3\xA5pnet.";
        return false;
    }
    if (l.Tid.empty()) l.Tid = ArkivTidNaa();
    TSetning s(Db, "INSERT INTO leveranser(oppgitt, selger, dato, merknad, tid) VALUES(?, ?, ?, ?, ?)");
    if (!s.Ok()) return Feil(s.Kode, "skriving", melding);
    BindLeveranse(s, l);
    s.Tekst(5, l.Tid);
    const int kode = sqlite3_step(s.S);
    if (kode != SQLITE_DONE) return Feil(kode, "skriving", melding);
    l.Id = sqlite3_last_insert_rowid(Db);
    return true;
}

bool TArkiv::OppdaterLeveranse(const TArkivLeveranse& l, std::string& melding)
{
    const std::string ingen = "Fant ingen leveranse med id " + std::to_string(l.Id) + " i arkivet.";
    if (!Db) {
        melding = ingen;
        return false;
    }
    TSetning s(Db, "UPDATE leveranser SET oppgitt = ?, selger = ?, dato = ?, merknad = ? WHERE id = ?");
    if (!s.Ok()) return Feil(s.Kode, "skriving", melding);
    BindLeveranse(s, l);
    s.Heltall(5, l.Id);
    return SkrivEnRad(s, ingen, melding);
}

bool TArkiv::SlettLeveranse(std::int64_t id, std::string& melding)
{
    const std::string ingen = "Fant ingen leveranse med id " + std::to_string(id) + " i arkivet.";
    if (!Db) {
        melding = ingen;
        return false;
    }
    if (!Utfor("BEGIN IMMEDIATE", melding)) return false;
    int endret = 0;
    for (const char* sql : {"DELETE FROM leveranser WHERE id = ?",
                            "UPDATE kjerner SET leveranse_id = NULL WHERE leveranse_id = ?"}) {
        TSetning s(Db, sql);
        s.Heltall(1, id);
        const int kode = s.Ok() ? sqlite3_step(s.S) : s.Kode;
        if (kode != SQLITE_DONE) {
            Feil(kode, "sletting", melding);
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        if (endret == 0) endret = sqlite3_changes(Db) > 0 ? 1 : -1;
    }
    if (endret < 0) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        melding = ingen;
        return false;
    }
    if (!Utfor("COMMIT", melding)) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

namespace {

constexpr const char* LeveranseSql =
    "SELECT l.id, l.oppgitt, l.selger, l.dato, l.merknad, l.tid, "
    "(SELECT count(*) FROM kjerner k WHERE k.leveranse_id = l.id) FROM leveranser l";

TArkivLeveranse LesLeveranse(const TSetning& s)
{
    TArkivLeveranse l;
    l.Id = s.HeltallKol(0);
    l.Oppgitt = s.TekstKol(1);
    l.Selger = s.TekstKol(2);
    l.Dato = s.TekstKol(3);
    l.Merknad = s.TekstKol(4);
    l.Tid = s.TekstKol(5);
    l.AntKjerner = static_cast<int>(s.HeltallKol(6));
    return l;
}

}  // namespace

bool TArkiv::HentLeveranse(std::int64_t id, TArkivLeveranse& l, std::string& melding)
{
    const std::string ingen = "Fant ingen leveranse med id " + std::to_string(id) + " i arkivet.";
    if (!Db) {
        melding = ingen;
        return false;
    }
    TSetning s(Db, (std::string(LeveranseSql) + " WHERE l.id = ?").c_str());
    if (!s.Ok()) return Feil(s.Kode, "lesing", melding);
    s.Heltall(1, id);
    const int kode = sqlite3_step(s.S);
    if (kode == SQLITE_DONE) {
        melding = ingen;
        return false;
    }
    if (kode != SQLITE_ROW) return Feil(kode, "lesing", melding);
    l = LesLeveranse(s);
    return true;
}

bool TArkiv::Leveranser(std::vector<TArkivLeveranse>& liste, std::string& melding)
{
    liste.clear();
    if (!Db) return true;
    TSetning s(Db, (std::string(LeveranseSql) + " ORDER BY l.id").c_str());
    if (!s.Ok()) return Feil(s.Kode, "lesing", melding);
    int kode;
    while ((kode = sqlite3_step(s.S)) == SQLITE_ROW) liste.push_back(LesLeveranse(s));
    if (kode != SQLITE_DONE) {
        liste.clear();
        return Feil(kode, "lesing", melding);
    }
    return true;
}

bool TArkiv::LeveransensKjerner(std::int64_t id, std::vector<std::int64_t>& ider, std::string& melding)
{
    ider.clear();
    if (!Db) return true;
    TSetning s(Db, "SELECT id FROM kjerner WHERE leveranse_id = ? ORDER BY id");
    s.Heltall(1, id);
    int kode;
    while ((kode = sqlite3_step(s.S)) == SQLITE_ROW) ider.push_back(s.HeltallKol(0));
    if (kode != SQLITE_DONE) return Feil(kode, "lesing", melding);
    return true;
}
