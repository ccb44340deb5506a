#include "arkiv.h"
#include "arkivanalyse.h"
#include "arkivvakt.h"
#include "filer.h"
#include "midlertidig_mappe.h"
#include "raadb.h"
#include "touchstone.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

bool SammeBiter(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Points that hold every kind of double a reader or a device can give:
// a NaN with a payload, signed zeros, a subnormal, infinities, the extremes.
TPunkter VrangePunkter()
{
    TPunkter p;
    const double nan_med_last = std::bit_cast<double>(0x7FF8000000012345ULL);
    const double verdier[] = {0.1,   -0.0,  0.0, std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(), -1e308, nan_med_last,
                              1.0 / 3.0, -2.5e-300, 123456.789012345678};
    for (int i = 0; i < 10; ++i) {
        TPunkt pk;
        pk.Frekvens = 1e5 * (i + 1) + 1.0 / 7.0;
        pk.S11 = {verdier[i], verdier[(i + 3) % 10]};
        pk.S21 = {verdier[(i + 5) % 10], verdier[(i + 7) % 10]};
        pk.HarS11 = i % 3 != 0;
        pk.HarS21 = i % 2 == 0;
        p.push_back(pk);
    }
    return p;
}

TArkivpost EnPost(const std::string& etikett)
{
    TArkivpost p;
    p.Etikett = etikett;
    p.Merknad = "grå, litt flisete; \"gammel\"\nandre linje";
    p.Kjerne = "FT-50";
    p.Inndata.OD = "12,7";
    p.Inndata.ID = "7.15";
    p.Inndata.H = "4,9";
    p.Inndata.N = "8";
    p.Inndata.Maate = 1;
    p.Inndata.Z0 = "75";
    p.Inndata.ZMin = "2";
    p.Inndata.ZMax = "2000";
    p.Inndata.CpMaks = "12";
    p.Inndata.FMaksMHz = "30";
    p.Inndata.Robust = false;
    p.Inndata.LsNH = "29,4";
    p.Inndata.Fargekode = 2;
    p.Inndata.Kjernetype = ktJernpulver;
    p.Kilde = "LiteVNA 2026-12-16 04:55";
    p.Filer = {"a.s1p", "b æ.s1p"};
    p.Analysator = "LiteVNA";
    p.Fastvare = "2.2";
    p.Kalibrering = "fikstur.kal";
    p.Punkter = VrangePunkter();
    p.Svar.Beste = "Fair-Rite 43 (eldre tabell)";
    p.Svar.Familie = "Fair-Rite 43";
    p.Svar.IkkeSkillbare = "TDK K10; Fair-Rite 44";
    p.Svar.Sikkerhet = "middels";
    p.Svar.MuI = 812.25;
    p.Svar.FRlikX = NAN;
    p.Svar.Bibliotek = "83 materialer, 0123456789abcdef";
    p.Svar.Analysert = "2026-12-16 04:56:01";
    p.Svar.Sammendrag = "Data: …\r\nBeste treff: …\r\n";
    return p;
}

void ForventLikePunkter(const TPunkter& a, const TPunkter& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SammeBiter(a[i].Frekvens, b[i].Frekvens));
        EXPECT_TRUE(SammeBiter(a[i].S11.real(), b[i].S11.real()));
        EXPECT_TRUE(SammeBiter(a[i].S11.imag(), b[i].S11.imag()));
        EXPECT_TRUE(SammeBiter(a[i].S21.real(), b[i].S21.real()));
        EXPECT_TRUE(SammeBiter(a[i].S21.imag(), b[i].S21.imag()));
        EXPECT_EQ(a[i].HarS11, b[i].HarS11);
        EXPECT_EQ(a[i].HarS21, b[i].HarS21);
    }
}

// Every row of both tables, each value as its type and text (blobs in
// hexadecimal), in id order.
std::string Innhold(TRaaDb& db)
{
    std::string ut;
    for (const char* sql : {"SELECT * FROM kjerner ORDER BY id", "SELECT * FROM maalinger ORDER BY kjerne_id"}) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.Db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int k = 0; k < sqlite3_column_count(s); ++k) {
                const int type = sqlite3_column_type(s, k);
                ut += std::to_string(type) + ":";
                if (type == SQLITE_BLOB) {
                    const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(s, k));
                    char hex[3];
                    for (int i = 0; i < sqlite3_column_bytes(s, k); ++i) {
                        std::snprintf(hex, sizeof hex, "%02X", b[i]);
                        ut += hex;
                    }
                } else if (const unsigned char* t = sqlite3_column_text(s, k)) {
                    ut += reinterpret_cast<const char*>(t);
                }
                ut += "|";
            }
            ut += "\n";
        }
        sqlite3_finalize(s);
    }
    return ut;
}

fs::path ArkivMed(const TMidlertidigMappe& mappe, int antall)
{
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    std::string melding;
    EXPECT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    for (int i = 0; i < antall; ++i) {
        TArkivpost p = EnPost("Kjerne " + std::to_string(i + 1));
        EXPECT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    return fil;
}

}  // namespace

TEST(Arkiv, LagrerOgHenterEnKjerneBitForBit)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "ny mappe" / "kjernearkiv æ.sqlite";
    TArkivpost p = EnPost("Skuff 2, grå, 14 mm");
    std::string melding;
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
        EXPECT_GT(p.Id, 0);
        EXPECT_EQ(p.Tid.size(), 19u);
    }
    TArkiv a;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    TArkivpost q;
    ASSERT_TRUE(a.Hent(p.Id, q, melding)) << melding;
    ForventLikePunkter(p.Punkter, q.Punkter);
    EXPECT_EQ(q.Etikett, p.Etikett);
    EXPECT_EQ(q.Merknad, p.Merknad);
    EXPECT_EQ(q.Tid, p.Tid);
    EXPECT_EQ(q.Kjerne, p.Kjerne);
    const TInndata &i = q.Inndata, &j = p.Inndata;
    EXPECT_EQ(std::tie(i.OD, i.ID, i.H, i.N, i.UkjenteMaal, i.Maate, i.Z0, i.ZMin, i.ZMax, i.CpMaks,
                       i.FMaksMHz, i.Robust, i.LsNH, i.Fargekode, i.Kjernetype),
              std::tie(j.OD, j.ID, j.H, j.N, j.UkjenteMaal, j.Maate, j.Z0, j.ZMin, j.ZMax, j.CpMaks,
                       j.FMaksMHz, j.Robust, j.LsNH, j.Fargekode, j.Kjernetype));
    EXPECT_EQ(q.Kilde, p.Kilde);
    EXPECT_EQ(q.Filer, p.Filer);
    EXPECT_EQ(std::tie(q.Analysator, q.Fastvare, q.Kalibrering),
              std::tie(p.Analysator, p.Fastvare, p.Kalibrering));
    EXPECT_EQ(std::tie(q.Svar.Beste, q.Svar.Familie, q.Svar.IkkeSkillbare, q.Svar.Sikkerhet,
                       q.Svar.Bibliotek, q.Svar.Analysert, q.Svar.Sammendrag),
              std::tie(p.Svar.Beste, p.Svar.Familie, p.Svar.IkkeSkillbare, p.Svar.Sikkerhet,
                       p.Svar.Bibliotek, p.Svar.Analysert, p.Svar.Sammendrag));
    EXPECT_EQ(q.Svar.MuI, 812.25);
    EXPECT_TRUE(std::isnan(q.Svar.FRlikX));
}

TEST(Arkiv, MaalingsblobKjennerIgjenBareSineEgneBytes)
{
    TPunkter p;
    EXPECT_TRUE(BlobTilPunkter("KJP1", 4, p));
    EXPECT_TRUE(p.empty());
    std::string blob = PunkterTilBlob(VrangePunkter());
    EXPECT_EQ(blob.size(), 4u + 10u * 41u);
    EXPECT_TRUE(BlobTilPunkter(blob.data(), blob.size(), p));
    ForventLikePunkter(p, VrangePunkter());
    EXPECT_FALSE(BlobTilPunkter(blob.data(), blob.size() - 1, p));
    EXPECT_TRUE(p.empty());
    blob[0] = 'X';
    EXPECT_FALSE(BlobTilPunkter(blob.data(), blob.size(), p));
    blob = PunkterTilBlob(VrangePunkter());
    blob[4 + 40] = 7;  // an unknown flag
    EXPECT_FALSE(BlobTilPunkter(blob.data(), blob.size(), p));
}

TEST(Arkiv, ListeSokEndreOgSlett)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 3);
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost p;
    ASSERT_TRUE(a.Hent(2, p, melding)) << melding;
    p.Etikett = "Pose fra Ørland, SVART";
    p.Punkter.resize(3);
    ASSERT_TRUE(a.Oppdater(p, melding)) << melding;
    EXPECT_FALSE(p.Endret.empty());
    ASSERT_TRUE(a.Slett(1, melding)) << melding;
    EXPECT_FALSE(a.Slett(1, melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 1 i arkivet.");
    EXPECT_FALSE(a.Hent(1, p, melding));

    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding)) << melding;
    ASSERT_EQ(rader.size(), 2u);
    EXPECT_EQ(rader[0].Id, 2);
    EXPECT_EQ(rader[0].Etikett, "Pose fra Ørland, SVART");
    EXPECT_EQ(rader[0].Kjerne, "FT-50, N = 8");
    EXPECT_EQ(rader[0].Familie, "Fair-Rite 43");
    EXPECT_EQ(rader[1].Id, 3);
    // Words anywhere, case and Norwegian letters folded.
    EXPECT_TRUE(PasserSok(rader[0], "øRLAND svart"));
    EXPECT_TRUE(PasserSok(rader[0], "ørland eldre"));
    EXPECT_FALSE(PasserSok(rader[1], "ørland"));
    EXPECT_TRUE(PasserSok(rader[1], "  "));
    EXPECT_TRUE(PasserSok(rader[1], "middels ft-50"));
    TArkivpost q;
    ASSERT_TRUE(a.Hent(2, q, melding));
    EXPECT_EQ(q.Punkter.size(), 3u);
    EXPECT_EQ(q.Endret, p.Endret);
}

TEST(Arkiv, EnManglendeFilErEtTomtArkivAaLeseOgLagesBareForAaSkrive)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "ingen.sqlite";
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    EXPECT_FALSE(a.Finnes());
    std::vector<TArkivrad> rader;
    EXPECT_TRUE(a.Liste(rader, melding));
    EXPECT_TRUE(rader.empty());
    EXPECT_FALSE(fs::exists(fil));
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    a.Lukk();
    TRaaDb db(fil);
    EXPECT_EQ(db.Heltall("PRAGMA user_version"), ArkivSkjemaVersjon);
    EXPECT_EQ(db.Heltall("PRAGMA application_id"), ArkivApplikasjonsId);
}

// Every file the archive refuses stays as it was, byte for byte.
TEST(Arkiv, AvviserFilerSomIkkeErEtSundtArkivUtenAaEndreDem)
{
    TMidlertidigMappe mappe;
    struct TTilfelle {
        const char* Navn;
        std::function<fs::path()> Lag;
        const char* Melding;
    };
    const std::string nyere = "er laget av en nyere versjon av Kjernfin (arkivskjema " +
                              std::to_string(ArkivSkjemaVersjon + 1) +
                              ", dette programmet kjenner til " +
                              std::to_string(ArkivSkjemaVersjon) + ")";
    const std::vector<TTilfelle> tilfeller = {
        {"tekstfil", [&] { return mappe.Skriv("notat.sqlite", "fil;etikett\nen;to\n"); },
         "er ikke et kjernearkiv (ikke en SQLite-fil)"},
        {"tom fil", [&] { return mappe.Skriv("tom.sqlite", ""); },
         "er ikke et kjernearkiv (filen er tom eller for kort)"},
        {"annen database",
         [&] {
             const fs::path f = mappe.Sti / "annen.sqlite";
             TRaaDb db(f);
             db.Utfor("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
             return f;
         },
         "er ikke et kjernearkiv (en annen SQLite-database)"},
        {"nyere skjema",
         [&] {
             const fs::path f = mappe.Sti / "nyere";
             fs::create_directories(f);
             const fs::path fil = ArkivMed(mappe, 2);
             const fs::path ny = f / "arkiv.sqlite";
             fs::rename(fil, ny);
             TRaaDb db(ny);
             db.Utfor("PRAGMA user_version = " + std::to_string(ArkivSkjemaVersjon + 1));
             return ny;
         },
         nyere.c_str()},
        {"avkuttet",
         [&] {
             const fs::path f = mappe.Sti / "kuttet";
             fs::create_directories(f);
             const fs::path fil = ArkivMed(mappe, 8);
             const fs::path ny = f / "arkiv.sqlite";
             fs::rename(fil, ny);
             fs::resize_file(ny, fs::file_size(ny) / 2);
             return ny;
         },
         "er skadet"},
        {"skadet side",
         [&] {
             const fs::path f = mappe.Sti / "skadet";
             fs::create_directories(f);
             const fs::path fil = ArkivMed(mappe, 8);
             const fs::path ny = f / "arkiv.sqlite";
             fs::rename(fil, ny);
             // Garbage over the second page, the root of the table of cores.
             std::fstream io(ny, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(4096 + 100);
             const std::string soppel(3000, '\x5A');
             io.write(soppel.data(), static_cast<std::streamsize>(soppel.size()));
             return ny;
         },
         "er skadet"},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(t.Navn);
        const fs::path fil = t.Lag();
        const std::string for_ = Bytes(fil);
        for (TArkivModus modus : {TArkivModus::Skrive, TArkivModus::Lese}) {
            TArkiv a;
            std::string melding;
            EXPECT_FALSE(a.Aapne(fil, modus, melding));
            EXPECT_NE(melding.find(t.Melding), std::string::npos) << melding;
            EXPECT_FALSE(a.Finnes());
            EXPECT_EQ(Bytes(fil), for_);
        }
        EXPECT_FALSE(fs::exists(MigreringsKopi(fil, 1)));
    }
}

TEST(Arkiv, EnAndreSkriverVenterLittOgFaarSaaBeskjedOmAtArkivetErIBruk)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 1);
    TRaaDb annen(fil);
    ASSERT_EQ(annen.Utfor("BEGIN IMMEDIATE; UPDATE kjerner SET merknad = 'x'"), SQLITE_OK);

    // The wait set before the archive is opened, then one set while it is
    // open: each write waits that long (and not the 3 s of the default).
    const auto ventet = [](const std::function<bool()>& skriv) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(skriv());
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start)
            .count();
    };
    TArkiv a;
    a.SettVentetid(150);
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    TArkivpost p = EnPost("Ny");
    const auto kort = ventet([&] { return a.LeggTil(p, melding); });
    EXPECT_GE(kort, 140);
    EXPECT_LT(kort, 2500);
    EXPECT_NE(melding.find("er i bruk av et annet program som skriver i det. Prøv igjen om litt."),
              std::string::npos)
        << melding;
    EXPECT_EQ(p.Id, 0);
    a.SettVentetid(1000);
    EXPECT_GE(ventet([&] { return a.Slett(1, melding); }), 990);
    EXPECT_NE(melding.find("er i bruk"), std::string::npos) << melding;

    // A write that ends within the wait lets the second one through.
    a.SettVentetid(5000);
    std::thread ferdig([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        annen.Utfor("COMMIT");
    });
    EXPECT_TRUE(a.LeggTil(p, melding)) << melding;
    ferdig.join();
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding));
    EXPECT_EQ(rader.size(), 2u);
    EXPECT_EQ(rader[0].Merknad, "x");
}

TEST(Arkiv, MigrererFraSkjema1OgBeholderEnKopi)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "gammelt.sqlite";
    {
        TRaaDb db(fil);
        ASSERT_EQ(db.Utfor("PRAGMA application_id = " + std::to_string(ArkivApplikasjonsId) + ";" +
                           ArkivSkjema1 + "PRAGMA user_version = 1;"),
                  SQLITE_OK);
        const std::string rad =
            "INSERT INTO kjerner VALUES(%d, 'Kjerne %d', '', '2025-01-02 03:04:05', '', '', '12,7', "
            "'7,15', '4,9', '5', 0, 0, '50', '10', '20000', '20', 'auto', 1, '', 0, 'a.s2p', "
            "'a.s2p', '', '', '', '%s', '', 'god', 850.5, 2.5e6, 'x', '2025-01-02 03:04:05', 'S');"
            "INSERT INTO maalinger VALUES(%d, 0, X'4B4A5031');";
        const char* beste[] = {"Fair-Rite 43 (eldre tabell)", "TDK K10", ""};
        for (int i = 1; i <= 3; ++i) {
            char sql[1024];
            std::snprintf(sql, sizeof sql, rad.c_str(), i, i, beste[i - 1], i);
            ASSERT_EQ(db.Utfor(sql), SQLITE_OK) << sql;
        }
    }
    std::string foer;
    {
        TRaaDb db(fil);
        foer = Innhold(db);
    }
    ASSERT_NE(foer.find("Fair-Rite 43 (eldre tabell)"), std::string::npos) << foer;
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding)) << melding;
    ASSERT_EQ(rader.size(), 3u);
    EXPECT_EQ(rader[0].Familie, "Fair-Rite 43");
    EXPECT_EQ(rader[1].Familie, "TDK K10");
    EXPECT_EQ(rader[2].Familie, "");
    EXPECT_EQ(rader[0].MuI, 850.5);
    a.Lukk();
    {
        TRaaDb db(fil);
        EXPECT_EQ(db.Heltall("PRAGMA user_version"), ArkivSkjemaVersjon);
    }
    // The copy is the archive as it was: schema 1, the same rows.
    const fs::path kopi = MigreringsKopi(fil, 1);
    ASSERT_TRUE(fs::exists(kopi));
    TRaaDb db(kopi);
    EXPECT_EQ(db.Heltall("PRAGMA user_version"), 1);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM kjerner"), 3);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM pragma_table_info('kjerner') WHERE name = 'familie'"), 0);
    EXPECT_EQ(Innhold(db), foer);
}

// A core measured with two windings keeps both sweeps, bit for bit, with
// the second's turns, method, Z0 and source; the list names both counts;
// changed to one winding, the second's row goes, and so it does with the
// core.
TEST(Arkiv, ToViklingerLagresOgHentesBitForBit)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "par.sqlite";
    TArkivpost p = EnPost("Par");
    TArkivVikling v;
    v.N = "16";
    v.Maate = 0;
    v.Z0 = "50";
    v.Kilde = "seksten.s2p";
    v.Filer = {"seksten.s2p"};
    v.Punkter = VrangePunkter();
    std::reverse(v.Punkter.begin(), v.Punkter.end());
    p.AndreVikling = v;
    TArkivpost enkel = EnPost("Enkel");
    std::string melding;
    TArkiv a;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    ASSERT_TRUE(a.LeggTil(enkel, melding)) << melding;
    TArkivpost q;
    ASSERT_TRUE(a.Hent(p.Id, q, melding)) << melding;
    ForventLikePunkter(p.Punkter, q.Punkter);
    ASSERT_TRUE(q.AndreVikling.has_value());
    ForventLikePunkter(v.Punkter, q.AndreVikling->Punkter);
    EXPECT_EQ(std::tie(q.AndreVikling->N, q.AndreVikling->Maate, q.AndreVikling->Z0,
                       q.AndreVikling->Kilde, q.AndreVikling->Filer),
              std::tie(v.N, v.Maate, v.Z0, v.Kilde, v.Filer));
    ASSERT_TRUE(a.Hent(enkel.Id, q, melding)) << melding;
    EXPECT_FALSE(q.AndreVikling.has_value());
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding)) << melding;
    ASSERT_EQ(rader.size(), 2u);
    EXPECT_EQ(rader[0].Kjerne, "FT-50, N = 8 og 16");
    EXPECT_EQ(rader[1].Kjerne, "FT-50, N = 8");
    EXPECT_EQ(rader[0].Kilde, p.Kilde);

    p.AndreVikling.reset();
    ASSERT_TRUE(a.Oppdater(p, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, q, melding)) << melding;
    EXPECT_FALSE(q.AndreVikling.has_value());
    p.AndreVikling = v;
    ASSERT_TRUE(a.Oppdater(p, melding)) << melding;
    ASSERT_TRUE(a.Slett(p.Id, melding)) << melding;
    a.Lukk();
    TRaaDb db(fil);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM andre_viklinger"), 0);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM kjerner"), 1);
}

namespace {

// An archive of an older schema (`skjema`, the SQL of its tables, at
// `versjon`) holding one core of the columns schema 3 has, and its content
// before it is opened (`foer`).
void LagGammeltArkiv(const fs::path& fil, const std::string& skjema, int versjon, std::string& foer)
{
    {
        TRaaDb db(fil);
        ASSERT_EQ(db.Utfor("PRAGMA application_id = " + std::to_string(ArkivApplikasjonsId) + ";" +
                           skjema + "PRAGMA user_version = " + std::to_string(versjon) + ";"),
                  SQLITE_OK);
        ASSERT_EQ(db.Utfor("INSERT INTO kjerner VALUES(1, 'Kjerne 1', '', '2025-01-02 03:04:05', '', "
                           "'', '12,7', '7,15', '4,9', '5', 0, 0, '50', '10', '20000', '20', 'auto', "
                           "1, '', 0, 'a.s2p', 'a.s2p', '', '', '', 'TDK K10', '', 'god', 850.5, "
                           "2.5e6, 'x', '2025-01-02 03:04:05', 'S', 'TDK K10', '', NULL, '', '');"
                           "INSERT INTO maalinger VALUES(1, 0, X'4B4A5031');"),
                  SQLITE_OK);
    }
    TRaaDb db(fil);
    foer = Innhold(db);
}

}  // namespace

// An archive of schema 3 gets the table of second windings, its cores as
// they were, and a copy of it is kept.
TEST(Arkiv, MigrererFraSkjema3OgBeholderEnKopi)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "skjema3.sqlite";
    std::string foer;
    ASSERT_NO_FATAL_FAILURE(LagGammeltArkiv(
        fil, std::string(ArkivSkjema1) + ArkivSkjema2Tillegg + ArkivSkjema3Tillegg, 3, foer));
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost p;
    ASSERT_TRUE(a.Hent(1, p, melding)) << melding;
    EXPECT_EQ(p.Svar.Familie, "TDK K10");
    EXPECT_FALSE(p.AndreVikling.has_value());
    p.AndreVikling = TArkivVikling{"10", 0, "50", "b.s2p", {"b.s2p"}, VrangePunkter()};
    ASSERT_TRUE(a.Oppdater(p, melding)) << melding;
    a.Lukk();
    {
        TRaaDb db(fil);
        EXPECT_EQ(db.Heltall("PRAGMA user_version"), ArkivSkjemaVersjon);
        EXPECT_EQ(db.Heltall("SELECT count(*) FROM andre_viklinger"), 1);
    }
    const fs::path kopi = MigreringsKopi(fil, 3);
    ASSERT_TRUE(fs::exists(kopi));
    TRaaDb db(kopi);
    EXPECT_EQ(db.Heltall("PRAGMA user_version"), 3);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM sqlite_schema WHERE name = 'andre_viklinger'"), 0);
    EXPECT_EQ(Innhold(db), foer);
}

// An archive of schema 4 gets the core's kind, ukjent for its cores (ferritt
// or jernpulver once set), and a copy of it is kept.
TEST(Arkiv, MigrererFraSkjema4OgBeholderEnKopi)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "skjema4.sqlite";
    std::string foer;
    ASSERT_NO_FATAL_FAILURE(LagGammeltArkiv(
        fil,
        std::string(ArkivSkjema1) + ArkivSkjema2Tillegg + ArkivSkjema3Tillegg + ArkivSkjema4Tillegg, 4,
        foer));
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost p;
    ASSERT_TRUE(a.Hent(1, p, melding)) << melding;
    EXPECT_EQ(p.Svar.Familie, "TDK K10");
    EXPECT_EQ(p.Inndata.Kjernetype, ktUkjent);
    p.Inndata.Kjernetype = ktFerritt;
    ASSERT_TRUE(a.Oppdater(p, melding)) << melding;
    TArkivpost q;
    ASSERT_TRUE(a.Hent(1, q, melding)) << melding;
    EXPECT_EQ(q.Inndata.Kjernetype, ktFerritt);
    a.Lukk();
    {
        TRaaDb db(fil);
        EXPECT_EQ(db.Heltall("PRAGMA user_version"), ArkivSkjemaVersjon);
        EXPECT_EQ(db.Heltall("SELECT kjernetype FROM kjerner WHERE id = 1"), ktFerritt);
    }
    const fs::path kopi = MigreringsKopi(fil, 4);
    ASSERT_TRUE(fs::exists(kopi));
    TRaaDb db(kopi);
    EXPECT_EQ(db.Heltall("PRAGMA user_version"), 4);
    EXPECT_EQ(Innhold(db), foer);
}

#if defined(__unix__) || defined(__APPLE__)
// A writer killed in the middle of its transaction leaves the archive as
// it was before: none of its rows, the earlier ones intact; one that runs
// to its end stores all of them.
TEST(Arkiv, EnSkriverSomDrepesMidtIImportenEtterlaterArkivetSomFoer)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 2);
    const std::string kilde = std::string(KJERNFIN_FELTFILER) + "/known-core-t37-43.s1p";
    std::string tabell = "fil;etikett;od;id;h;n\n";
    for (int i = 0; i < 6; ++i) tabell += kilde + ";Rad " + std::to_string(i) + ";9,5;4,75;3,2;2\n";
    const fs::path tabellfil = mappe.Skriv("tabell.csv", tabell);

    for (int drep_etter : {1, 4, 0}) {
        SCOPED_TRACE(drep_etter);
        int ror[2];
        ASSERT_EQ(pipe(ror), 0);
        const pid_t barn = fork();
        ASSERT_GE(barn, 0);
        if (barn == 0) {
            dup2(ror[1], 1);
            close(ror[0]);
            close(ror[1]);
            const std::string stopp = std::to_string(drep_etter);
            execl(KJERNFIN_ARKIVSKRIVER, "arkivskriver", fil.c_str(), tabellfil.c_str(), stopp.c_str(),
                  nullptr);
            _exit(127);
        }
        close(ror[1]);
        FILE* ut = fdopen(ror[0], "r");
        char linje[64];
        int sett = 0;
        while ((drep_etter == 0 || sett < drep_etter) && std::fgets(linje, sizeof linje, ut)) {
            if (std::strncmp(linje, "rad ", 4) == 0) sett = std::atoi(linje + 4);
        }
        EXPECT_EQ(sett, drep_etter == 0 ? 6 : drep_etter);
        if (drep_etter > 0) kill(barn, SIGKILL);
        int status = 0;
        waitpid(barn, &status, 0);
        std::fclose(ut);
        EXPECT_EQ(WIFSIGNALED(status), drep_etter > 0);

        TArkiv a;
        std::string melding;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        std::vector<TArkivrad> rader;
        ASSERT_TRUE(a.Liste(rader, melding)) << melding;
        ASSERT_EQ(rader.size(), drep_etter > 0 ? 2u : 8u);
        EXPECT_EQ(rader[1].Etikett, "Kjerne 2");
        if (drep_etter == 0) {
            EXPECT_EQ(rader[7].Etikett, "Rad 5");
        }
        TArkivpost p;
        ASSERT_TRUE(a.Hent(2, p, melding)) << melding;
        ForventLikePunkter(p.Punkter, VrangePunkter());
    }
}
#endif

// The list's line of a core holds that core's own fields, each in its place.
TEST(Arkiv, ListenViserHverKjernesFelterPaaSinPlass)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    std::vector<TArkivpost> poster;
    for (int i = 0; i < 2; ++i) {
        TArkivpost p = EnPost("Etikett " + std::to_string(i));
        p.Merknad = "Merknad " + std::to_string(i);
        p.Tid = "2026-12-1" + std::to_string(i) + " 04:55:0" + std::to_string(i);
        p.Kjerne = i == 0 ? "FT-50" : "";
        p.Kilde = "Kilde " + std::to_string(i);
        p.Svar.Beste = "Beste " + std::to_string(i);
        p.Svar.Familie = "Familie " + std::to_string(i);
        p.Svar.Sikkerhet = i == 0 ? "god" : "svak";
        p.Svar.MuI = 100.5 + i;
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
        poster.push_back(p);
    }
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding)) << melding;
    ASSERT_EQ(rader.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TArkivpost& p = poster[i];
        const TArkivrad& r = rader[i];
        EXPECT_EQ(r.Id, p.Id);
        EXPECT_EQ(r.Etikett, p.Etikett);
        EXPECT_EQ(r.Merknad, p.Merknad);
        EXPECT_EQ(r.Tid, p.Tid);
        EXPECT_EQ(r.Kjerne, KjerneKortTekst(p.Kjerne, p.Inndata));
        EXPECT_EQ(r.Kilde, p.Kilde);
        EXPECT_EQ(r.Beste, p.Svar.Beste);
        EXPECT_EQ(r.Familie, p.Svar.Familie);
        EXPECT_EQ(r.Sikkerhet, p.Svar.Sikkerhet);
        EXPECT_EQ(r.MuI, p.Svar.MuI);
    }
    EXPECT_EQ(rader[1].Kjerne, "12,7 × 7,15 × 4,9 mm, N = 8");  // typed 7.15, shown with a comma
    // The history and the store-back question name the core the same way.
    EXPECT_EQ(KjerneUtenN(poster[1].Kjerne, poster[1].Inndata), "12,7 × 7,15 × 4,9 mm");
}

// A core another program deleted is not brought back by an update: the
// update fails, and no measurement is left without its core.
TEST(Arkiv, OppdateringAvEnKjerneEtAnnetProgramSlettetFeilerOgEtterlaterIngenMaaling)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 2);
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost p;
    ASSERT_TRUE(a.Hent(2, p, melding)) << melding;
    {
        TRaaDb annen(fil);
        ASSERT_EQ(annen.Utfor("DELETE FROM kjerner WHERE id = 2; DELETE FROM maalinger WHERE kjerne_id = 2"),
                  SQLITE_OK);
    }
    p.Etikett = "Endret etter slettingen";
    EXPECT_FALSE(a.Oppdater(p, melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 2 i arkivet.");
    TRaaDb db(fil);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM kjerner"), 1);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM maalinger"), 1);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM maalinger WHERE kjerne_id NOT IN (SELECT id FROM kjerner)"), 0);
    // Nothing is left half-done: another writer gets in at once.
    sqlite3_busy_timeout(db.Db, 0);
    EXPECT_EQ(db.Utfor("BEGIN IMMEDIATE; UPDATE kjerner SET merknad = 'x'; COMMIT"), SQLITE_OK);
}

// Deleting a core that is not there ends its transaction: the archive's
// next write and another program's writes go through at once.
TEST(Arkiv, SlettingAvEnIdSomIkkeFinnesLarIngenTransaksjonStaaApen)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 1);
    TArkiv a;
    a.SettVentetid(0);
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    EXPECT_FALSE(a.Slett(99, melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 99 i arkivet.");
    {
        TRaaDb annen(fil);
        sqlite3_busy_timeout(annen.Db, 0);
        EXPECT_EQ(annen.Utfor("BEGIN IMMEDIATE; UPDATE kjerner SET merknad = 'annen'; COMMIT"), SQLITE_OK);
    }
    TArkivpost p = EnPost("Etterpå");
    EXPECT_TRUE(a.LeggTil(p, melding)) << melding;
    EXPECT_TRUE(a.Slett(1, melding)) << melding;
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding)) << melding;
    ASSERT_EQ(rader.size(), 1u);
    EXPECT_EQ(rader[0].Etikett, "Etterpå");
}

// A damaged table of measurements is found before anything is written: the
// archive opens to read (the check of the table of cores) but not to write,
// and the file stays as it was.
TEST(Arkiv, EnSkadetMaalingstabellAapnesIkkeForAaSkrive)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 8);
    std::int64_t rot = 0, side = 0;
    {
        TRaaDb db(fil);
        rot = db.Heltall("SELECT rootpage FROM sqlite_schema WHERE name = 'maalinger'");
        side = db.Heltall("PRAGMA page_size");
    }
    ASSERT_GT(rot, 1);
    ASSERT_GT(side, 0);
    {
        std::fstream io(fil, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp((rot - 1) * side + 8);
        const std::string soppel(static_cast<std::size_t>(side) - 16, '\x5A');
        io.write(soppel.data(), static_cast<std::streamsize>(soppel.size()));
    }
    const std::string for_ = Bytes(fil);
    TArkiv a;
    std::string melding;
    EXPECT_FALSE(a.Aapne(fil, TArkivModus::Skrive, melding));
    EXPECT_NE(melding.find("er skadet og blir ikke brukt (SQLites integritetssjekk: "), std::string::npos)
        << melding;
    EXPECT_FALSE(a.Finnes());
    EXPECT_EQ(Bytes(fil), for_);
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    std::vector<TArkivrad> rader;
    EXPECT_TRUE(a.Liste(rader, melding)) << melding;
    EXPECT_EQ(rader.size(), 8u);
    a.Lukk();
    EXPECT_EQ(Bytes(fil), for_);
}

// ------------------------------------------------ label and note, the watch

namespace {

TArkivpost Hentet(const fs::path& fil, std::int64_t id)
{
    TArkiv a;
    std::string melding;
    TArkivpost p;
    EXPECT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    EXPECT_TRUE(a.Hent(id, p, melding)) << melding;
    return p;
}

}  // namespace

TEST(ArkivEtikett, EtikettOgMerknadEndresAleneOgEtikettenUtenBlankeRundt)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 2);
    const TArkivpost foer = Hentet(fil, 2);
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;

    std::string etikett = "  Skuff 3, «grå» \t";
    ASSERT_TRUE(a.OppdaterEtikett(2, etikett, melding)) << melding;
    EXPECT_EQ(etikett, "Skuff 3, «grå»");
    ASSERT_TRUE(a.OppdaterMerknad(2, "  flisete\r\nkant  ", melding)) << melding;

    const TArkivpost etter = Hentet(fil, 2);
    EXPECT_EQ(etter.Etikett, "Skuff 3, «grå»");
    EXPECT_EQ(etter.Merknad, "  flisete\r\nkant  ");
    EXPECT_FALSE(etter.Endret.empty());
    // Nothing else of it, and nothing of the other core.
    EXPECT_EQ(etter.Tid, foer.Tid);
    EXPECT_EQ(etter.Kjerne, foer.Kjerne);
    EXPECT_EQ(etter.Inndata.N, foer.Inndata.N);
    EXPECT_EQ(etter.Punkter.size(), foer.Punkter.size());
    EXPECT_EQ(etter.Svar.Beste, foer.Svar.Beste);
    EXPECT_TRUE(SammeBiter(etter.Svar.MuI, foer.Svar.MuI));
    EXPECT_EQ(etter.Svar.Sammendrag, foer.Svar.Sammendrag);
    const TArkivpost annen = Hentet(fil, 1);
    EXPECT_EQ(annen.Etikett, "Kjerne 1");
    EXPECT_EQ(annen.Merknad, "grå, litt flisete; \"gammel\"\nandre linje");
    EXPECT_TRUE(annen.Endret.empty());

    // An empty note is a note removed.
    ASSERT_TRUE(a.OppdaterMerknad(2, "", melding)) << melding;
    EXPECT_EQ(Hentet(fil, 2).Merknad, "");
}

TEST(ArkivEtikett, AvvisteEndringerLarArkivetVaere)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 1);
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;

    const struct {
        std::int64_t Id;
        std::string Etikett;
        std::string Melding;
    } tilfeller[] = {
        {1, "", "Etiketten kan ikke være tom."},
        {1, " \t\r\n ", "Etiketten kan ikke være tom."},
        {7, "Ny", "Fant ingen kjerne med id 7 i arkivet."},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Etikett);
        std::string etikett = t.Etikett;
        EXPECT_FALSE(a.OppdaterEtikett(t.Id, etikett, melding));
        EXPECT_EQ(melding, t.Melding);
        EXPECT_EQ(etikett, t.Etikett);
    }
    EXPECT_FALSE(a.OppdaterMerknad(7, "x", melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 7 i arkivet.");

    // Another program writing: said so after the wait, nothing changed.
    sqlite3* annen = nullptr;
    ASSERT_EQ(sqlite3_open(StiTekst(fil).c_str(), &annen), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(annen, "BEGIN IMMEDIATE; UPDATE kjerner SET kilde = 'x'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    a.SettVentetid(100);
    std::string etikett = "Ny";
    EXPECT_FALSE(a.OppdaterEtikett(1, etikett, melding));
    EXPECT_NE(melding.find("er i bruk av et annet program"), std::string::npos) << melding;
    EXPECT_FALSE(a.OppdaterMerknad(1, "ny", melding));
    EXPECT_NE(melding.find("er i bruk av et annet program"), std::string::npos) << melding;
    sqlite3_exec(annen, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(annen);
    const TArkivpost p = Hentet(fil, 1);
    EXPECT_EQ(p.Etikett, "Kjerne 1");
    EXPECT_EQ(p.Merknad, "grå, litt flisete; \"gammel\"\nandre linje");
    EXPECT_TRUE(p.Endret.empty());

    TArkiv lukket;
    etikett = "Ny";
    EXPECT_FALSE(lukket.OppdaterEtikett(1, etikett, melding));
}

TEST(ArkivVakt, DataversjonenFolgerAndreForbindelsersSkriving)
{
    TMidlertidigMappe mappe;
    const fs::path fil = ArkivMed(mappe, 1);
    TArkiv leser, skriver;
    std::string melding;
    EXPECT_FALSE(leser.DataVersjon().has_value());
    ASSERT_TRUE(leser.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    ASSERT_TRUE(skriver.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    const std::optional<std::int64_t> v0 = leser.DataVersjon();
    ASSERT_TRUE(v0.has_value());
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(leser.Liste(rader, melding));
    EXPECT_EQ(leser.DataVersjon(), v0);
    std::string etikett = "Endret";
    ASSERT_TRUE(skriver.OppdaterEtikett(1, etikett, melding)) << melding;
    const std::optional<std::int64_t> v1 = leser.DataVersjon();
    ASSERT_TRUE(v1.has_value());
    EXPECT_NE(*v1, *v0);
    EXPECT_EQ(leser.DataVersjon(), v1);
}

// The watch sees every kind of change once: a commit by another connection
// (also when the file's time and size are as before), the file made, and
// the file removed.
TEST(ArkivVakt, VaktenSerHverEndringEnGang)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkivvakt vakt;
    EXPECT_FALSE(vakt.Endret());
    vakt.Start(fil);
    EXPECT_TRUE(vakt.Aktiv());
    EXPECT_FALSE(vakt.Endret());

    std::string melding;
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        TArkivpost p = EnPost("Første");
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());

    // Nine at once, as an import stores them.
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        std::vector<TArkivpost> ni(9, EnPost("Importert"));
        ASSERT_TRUE(a.LeggTilMange(ni, melding)) << melding;
    }
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());

    // A note of the same length with the file's time set back: only the
    // data version tells.
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        ASSERT_TRUE(a.OppdaterMerknad(1, "aaaa", melding)) << melding;
    }
    EXPECT_TRUE(vakt.Endret());
    const fs::file_time_type tid = fs::last_write_time(fil);
    const std::uintmax_t storrelse = fs::file_size(fil);
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        ASSERT_TRUE(a.OppdaterMerknad(1, "bbbb", melding)) << melding;
    }
    fs::last_write_time(fil, tid);
    ASSERT_EQ(fs::file_size(fil), storrelse);
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());

    // Removed, then stopped: nothing more is said. On Windows the file is
    // held open while it is watched and cannot be removed by another.
#ifdef _WIN32
    std::error_code ec;
    EXPECT_FALSE(fs::remove(fil, ec));
    EXPECT_FALSE(vakt.Endret());
    vakt.Stopp();
    ASSERT_TRUE(fs::remove(fil));
#else
    fs::remove(fil);
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());
    vakt.Stopp();
#endif
    EXPECT_FALSE(vakt.Aktiv());
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    }
    EXPECT_FALSE(vakt.Endret());
}
