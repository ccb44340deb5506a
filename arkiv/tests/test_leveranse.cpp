// What a core was sold as and the deliveries of the archive: the claim and
// the check's verdict kept with each core, the deliveries with their cores,
// and the migration of a schema-2 archive with a kept copy.
#include "arkiv.h"
#include "arkivanalyse.h"
#include "kildebibliotek.h"
#include "leveranserapport.h"
#include "touchstone.h"
#include "filer.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives a core with one point at 1 MHz. By default it has no claim and belongs to no delivery,
// which is written as leveranse 0. The answer is left empty, so a test sets any verdict itself.
TArkivpost Post(const std::string& etikett, const std::string& oppgitt = {},
                std::int64_t leveranse = 0)
{
    TArkivpost p;
    p.Etikett = etikett;
    p.Kjerne = "FT-240";
    p.Inndata.OD = "61";
    p.Inndata.ID = "35,55";
    p.Inndata.H = "12,7";
    p.Inndata.N = "2";
    p.Oppgitt = oppgitt;
    p.LeveranseId = leveranse;
    TPunkt pk;
    pk.Frekvens = 1e6;
    pk.S11 = {0.5, 0.1};
    pk.HarS11 = true;
    p.Punkter = {pk};
    return p;
}

// Reads in binary mode, so no line ending is translated. A file that cannot be opened gives an
// empty string.
std::string Bytes(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

// Asks SQLite directly, past TArkiv, for the first column of the first row. A statement that fails
// to prepare or gives no row yields -1, which keeps a failed query apart from a true count of 0.
// Finalizing a null statement does nothing, so that path needs no branch.
std::int64_t Heltall(const fs::path& fil, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(StiTekst(fil).c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    std::int64_t v = -1;
    if (s && sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

}  // namespace

TEST(ArkivLeveranse, OppgittOgDomFolgerKjernen)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost p = Post("Kjerne 1", "FT-240-43");
    p.Svar.Dom = "stemmer ikke";
    // The literal is split before 1010 because a \x escape takes every hex digit that follows:
    // "\x931010" would be read as one escape. The bytes are UTF-8 for the en dash and the micro
    // sign.
    p.Svar.DomLinje = "Oppgitt FT-240-43 (Fair-Rite 43): stemmer ikke \xE2\x80\x93 \xC2\xB5i 120 utenfor 640\xE2\x80\x93" "1010.";
    ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    TArkivpost q;
    ASSERT_TRUE(a.Hent(p.Id, q, melding)) << melding;
    EXPECT_EQ(q.Oppgitt, "FT-240-43");
    EXPECT_EQ(q.LeveranseId, 0);
    EXPECT_EQ(q.Svar.Dom, p.Svar.Dom);
    EXPECT_EQ(q.Svar.DomLinje, p.Svar.DomLinje);
    // The list must carry claim and verdict by itself, without each core being fetched in full.
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding));
    ASSERT_EQ(rader.size(), 1u);
    EXPECT_EQ(rader[0].Oppgitt, "FT-240-43");
    EXPECT_EQ(rader[0].Dom, "stemmer ikke");

    // A new answer carries the verdict along; one without a claim clears it.
    TArkivSvar nytt = q.Svar;
    nytt.Dom = "stemmer";
    nytt.DomLinje = "Oppgitt FT-240-43 (Fair-Rite 43): stemmer.";
    // Takes pairs of core id and answer. The claim lies in the post and not in the answer, so it
    // is not part of what is replaced here.
    ASSERT_TRUE(a.OppdaterSvar({{p.Id, nytt}}, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, q, melding));
    EXPECT_EQ(q.Svar.Dom, "stemmer");
    EXPECT_EQ(q.Svar.DomLinje, nytt.DomLinje);
    nytt.Dom.clear();
    nytt.DomLinje.clear();
    ASSERT_TRUE(a.OppdaterSvar({{p.Id, nytt}}, melding));
    ASSERT_TRUE(a.Hent(p.Id, q, melding));
    EXPECT_EQ(q.Svar.Dom, "");
    // The claim is changed with the rest of the core.
    q.Oppgitt = "T-37-2";
    ASSERT_TRUE(a.Oppdater(q, melding)) << melding;
    TArkivpost r;
    ASSERT_TRUE(a.Hent(p.Id, r, melding));
    EXPECT_EQ(r.Oppgitt, "T-37-2");
}

TEST(ArkivLeveranse, LeveranserMedKjernene)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivLeveranse l;
    l.Oppgitt = "FT-240-43";
    l.Selger = "Nettbutikk \xC3\x86, ordre 1234";
    l.Dato = "2027-01-02";
    l.Merknad = "ti stykker";
    ASSERT_TRUE(a.LeggTilLeveranse(l, melding)) << melding;
    EXPECT_GT(l.Id, 0);
    // The archive fills in Id and Tid on the caller's object. A time such as 2026-01-02 03:04:05
    // has 19 characters.
    EXPECT_EQ(l.Tid.size(), 19u);
    TArkivLeveranse annen;
    annen.Oppgitt = "T-37-2";
    ASSERT_TRUE(a.LeggTilLeveranse(annen, melding));

    std::vector<TArkivpost> poster;
    // k1 to k3 belong to the first delivery; the core added after them belongs to none and must
    // stay out of its count.
    for (int i = 0; i < 3; ++i) poster.push_back(Post("k" + std::to_string(i + 1), l.Oppgitt, l.Id));
    poster.push_back(Post("l\xC3\xB8s"));
    ASSERT_TRUE(a.LeggTilMange(poster, melding)) << melding;

    TArkivLeveranse h;
    ASSERT_TRUE(a.HentLeveranse(l.Id, h, melding)) << melding;
    // Compares the text fields in one go. The number of cores is checked apart, since l was filled
    // in before any core was added.
    EXPECT_EQ(std::tie(h.Oppgitt, h.Selger, h.Dato, h.Merknad, h.Tid),
              std::tie(l.Oppgitt, l.Selger, l.Dato, l.Merknad, l.Tid));
    EXPECT_EQ(h.AntKjerner, 3);
    std::vector<std::int64_t> ider;
    ASSERT_TRUE(a.LeveransensKjerner(l.Id, ider, melding));
    // LeggTilMange has written the new ids back into poster, which is what makes this comparison
    // possible.
    EXPECT_EQ(ider, (std::vector<std::int64_t>{poster[0].Id, poster[1].Id, poster[2].Id}));
    std::vector<TArkivLeveranse> alle;
    ASSERT_TRUE(a.Leveranser(alle, melding));
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0].AntKjerner, 3);
    // A delivery without cores is still listed, with the count 0.
    EXPECT_EQ(alle[1].AntKjerner, 0);

    h.Selger = "en annen";
    ASSERT_TRUE(a.OppdaterLeveranse(h, melding)) << melding;
    ASSERT_TRUE(a.HentLeveranse(l.Id, h, melding));
    EXPECT_EQ(h.Selger, "en annen");

    // A core cannot belong to a delivery the archive does not hold.
    TArkivpost vill = Post("vill", "", 99);
    EXPECT_FALSE(a.LeggTil(vill, melding));
    EXPECT_EQ(melding, "Fant ingen leveranse med id 99 i arkivet.");
    EXPECT_EQ(vill.Id, 0);

    // Deleting the delivery keeps its cores, which no longer belong to one.
    ASSERT_TRUE(a.SlettLeveranse(l.Id, melding)) << melding;
    EXPECT_FALSE(a.HentLeveranse(l.Id, h, melding));
    EXPECT_EQ(melding, "Fant ingen leveranse med id " + std::to_string(l.Id) + " i arkivet.");
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding));
    ASSERT_EQ(rader.size(), 4u);
    for (const TArkivrad& r : rader) EXPECT_EQ(r.LeveranseId, 0);
    // The claim stays on the core itself when its delivery is gone; only the link is reset to 0.
    EXPECT_EQ(rader[0].Oppgitt, "FT-240-43");
    EXPECT_FALSE(a.SlettLeveranse(l.Id, melding));
    // h still carries the old id after the failed HentLeveranse above, as the message below shows.
    EXPECT_FALSE(a.OppdaterLeveranse(h, melding));
    EXPECT_EQ(melding, "Fant ingen leveranse med id " + std::to_string(l.Id) + " i arkivet.");
}

TEST(ArkivLeveranse, MigrererFraSkjema2OgBeholderEnKopi)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "skjema2.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StiTekst(fil).c_str(), &db), SQLITE_OK);
        // Builds the old archive by hand, since the test needs a file at schema 2. The INSERT
        // names no columns, so its values must follow the column order of ArkivSkjema1 with
        // ArkivSkjema2Tillegg; a change to either breaks this row. The version is set last, when
        // tables and contents are in place.
        const std::string sql =
            "PRAGMA application_id = " + std::to_string(ArkivApplikasjonsId) + ";" + ArkivSkjema1 +
            ArkivSkjema2Tillegg +
            "INSERT INTO kjerner VALUES(1, 'Gammel', '', '2026-01-02 03:04:05', '', 'FT-50', '12,7', "
            "'7,15', '4,9', '5', 0, 0, '50', '10', '20000', '20', 'auto', 1, '', 0, 'a.s2p', 'a.s2p', "
            "'', '', '', 'Fair-Rite 43', '', 'god', 850.5, 2.5e6, 'x', '2026-01-02 03:04:05', 'S', "
            "'Fair-Rite 43');"
            "INSERT INTO maalinger VALUES(1, 0, X'4B4A5031');"
            "PRAGMA user_version = 2;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        // Closed before TArkiv opens the file, so the migration has no second connection beside
        // it.
        sqlite3_close(db);
    }
    const std::string foer = Bytes(fil);
    {
        TArkiv a;
        std::string melding;
        // Opening with Lese is enough for this test: the same connection goes on to add a delivery
        // and update the core.
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Lese, melding)) << melding;
        TArkivpost p;
        ASSERT_TRUE(a.Hent(1, p, melding)) << melding;
        EXPECT_EQ(p.Etikett, "Gammel");
        EXPECT_EQ(p.Svar.Familie, "Fair-Rite 43");
        // The old row has no values for what came after schema 2, and reads as no claim, no
        // delivery and no verdict.
        EXPECT_EQ(p.Oppgitt, "");
        EXPECT_EQ(p.LeveranseId, 0);
        EXPECT_EQ(p.Svar.Dom, "");
        // The migrated archive takes deliveries.
        TArkivLeveranse l;
        l.Oppgitt = "FT-50-43";
        ASSERT_TRUE(a.LeggTilLeveranse(l, melding)) << melding;
        p.LeveranseId = l.Id;
        ASSERT_TRUE(a.Oppdater(p, melding)) << melding;
    }
    // Read after the block has ended the connection, so these values come from the file and not
    // from the open archive.
    EXPECT_EQ(Heltall(fil, "PRAGMA user_version"), ArkivSkjemaVersjon);
    // The delivery added above is the first in the archive and so has id 1.
    EXPECT_EQ(Heltall(fil, "SELECT leveranse_id FROM kjerner WHERE id = 1"), 1);
    // The copy is the archive as it was, byte for byte in its content:
    // schema 2, without the new columns.
    const fs::path kopi = MigreringsKopi(fil, 2);
    // Must be an ASSERT: sqlite3_open creates a file that is not there, so the queries below would
    // otherwise run against a new, empty database.
    ASSERT_TRUE(fs::exists(kopi));
    EXPECT_EQ(Heltall(kopi, "PRAGMA user_version"), 2);
    EXPECT_EQ(Heltall(kopi, "SELECT count(*) FROM kjerner"), 1);
    // Counts the columns called oppgitt. 0 says that the query ran and found none; a failed query
    // would give -1.
    EXPECT_EQ(Heltall(kopi, "SELECT count(*) FROM pragma_table_info('kjerner') WHERE name = 'oppgitt'"), 0);
    EXPECT_EQ(Heltall(kopi, "SELECT count(*) FROM sqlite_schema WHERE name = 'leveranser'"), 0);
    EXPECT_FALSE(foer.empty());
}

// ---------------------------------------------------------------- the check and the report

namespace {

const TMaterialer& Bibliotek() { return Kildebiblioteket(); }
const TKjerner& Kjerner() { return Kildekjernene(); }

// The project's FT37-43 (2 turns, S11) as a core of the archive.
TArkivpost Ekte(const std::string& etikett, std::int64_t leveranse, const std::string& n = "2")
{
    TArkivpost p;
    p.Etikett = etikett;
    double z0 = 50.0;
    std::string melding;
    EXPECT_TRUE(LesTouchstone(fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p", p.Punkter, z0,
                              melding));
    p.Inndata.OD = "9,55";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,2";
    // The turns can be set apart from the measurement, so a test can store the same points with a
    // wrong count.
    p.Inndata.N = n;
    p.Inndata.Maate = mmS11Refleksjon;
    p.Inndata.ZMin = "2";
    p.Inndata.ZMax = "2000";
    p.LeveranseId = leveranse;
    return p;
}

}  // namespace

// Follows one delivery all the way: its cores are stored, SjekkLeveranse judges them and saves the
// verdicts, and the CSV and PDF are made from the same result. The last part repeats the check
// with a claim that cannot be resolved and with an unknown delivery.
TEST(ArkivLeveranse, SjekkLagrerDommeneOgGirRapporten)
{
    TMidlertidigMappe mappe;
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "arkiv.sqlite", TArkivModus::Skrive, melding)) << melding;
    TArkivLeveranse l;
    l.Oppgitt = "FT-37-43";
    // Holds both a semicolon and quotation marks, so the CSV below has to quote the field and
    // double the marks.
    l.Selger = "Butikk; \"spesial\"";
    l.Dato = "2027-01-02";
    ASSERT_TRUE(a.LeggTilLeveranse(l, melding)) << melding;
    // All five hold the same measurement, made with 2 turns. The last is stored with 1 turn; as
    // inductance goes with the square of the turns, its permeability comes out 2² / 1² = 4 times
    // too high.
    std::vector<TArkivpost> poster = {Ekte("k1", l.Id), Ekte("k2", l.Id), Ekte("k3", l.Id),
                                      Ekte("k4", l.Id), Ekte("feil N", l.Id, "1")};
    // Stored in the same archive with delivery 0, to show that the check keeps to its own cores.
    poster.push_back(Ekte("ikke med", 0));
    ASSERT_TRUE(a.LeggTilMange(poster, melding)) << melding;

    TLeveranseSjekk s;
    ASSERT_TRUE(SjekkLeveranse(a, l.Id, Bibliotek(), Kjerner(), 25.0, s, melding)) << melding;
    ASSERT_EQ(s.Sjekker.size(), 5u);
    ASSERT_EQ(s.Poster.size(), 5u);
    EXPECT_EQ(s.Oppgitt, "FT-37-43 (Fair-Rite 43)");
    EXPECT_TRUE(s.OppgittFeil.empty());
    // Split for the same reason as above: 2 and 0 are hex digits and would be drawn into \xB1.
    EXPECT_NE(s.Toleranse.find("\xC2\xB1" "20 %"), std::string::npos) << s.Toleranse;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Sjekker[i].Dom, dmStemmer) << s.Sjekker[i].Linje;
    // The wrong turns: the level four times off, the factor named.
    EXPECT_EQ(s.Sjekker[4].Dom, dmUavklart);
    // The number of turns that would account for the level, here the 2 the measurement was made
    // with.
    EXPECT_EQ(s.Sjekker[4].ForklaringN, 2);
    EXPECT_EQ(s.Oppsummering.AntStemmer, 4);
    EXPECT_EQ(s.Oppsummering.AntUavklart, 1);
    ASSERT_EQ(s.Oppsummering.SkillerSegUt.size(), 1u);
    // Indeks counts from 0 in the checked cores, so 4 is the fifth, "feil N". The text itself
    // starts with the core's id in the archive, which is another number.
    EXPECT_EQ(s.Oppsummering.SkillerSegUt[0].Indeks, 4u);
    EXPECT_EQ(s.Oppsummering.SkillerSegUt[0].Tekst.rfind(std::to_string(poster[4].Id) + " feil N skiller seg ut", 0),
              0u)
        << s.Oppsummering.SkillerSegUt[0].Tekst;

    // The verdicts are stored with the cores, the line first in the summary;
    // the core outside the delivery is untouched.
    TArkivpost p;
    ASSERT_TRUE(a.Hent(poster[0].Id, p, melding));
    EXPECT_EQ(p.Svar.Dom, "stemmer");
    // rfind with position 0 can match only at the very start, so this tests a prefix; the same
    // form is used further down.
    EXPECT_EQ(p.Svar.Sammendrag.rfind(p.Svar.DomLinje + "\r\n", 0), 0u);
    EXPECT_FALSE(p.Svar.Beste.empty());
    ASSERT_TRUE(a.Hent(poster[5].Id, p, melding));
    EXPECT_EQ(p.Svar.Dom, "");

    // CSV: the delivery's lines, then a header and one line per core.
    const std::string csv = LeveranseCsv(s);
    // The first three bytes are the UTF-8 byte order mark, and the lines end in CRLF.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "Oppgitt: FT-37-43 (Fair-Rite 43)\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\"Selger: Butikk; \"\"spesial\"\"\"\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nid;etikett;dom;\xC2\xB5i m\xC3\xA5lt;"), std::string::npos);
    const std::string k1 = std::to_string(poster[0].Id) + ";k1;stemmer;";
    EXPECT_NE(csv.find("\r\n" + k1), std::string::npos) << csv;
    // The + 2 steps past the CRLF that was part of the search. The next line cuts at the following
    // CRLF, so the value must stand in k1's own row. Numbers have a decimal comma, which goes
    // together with the semicolon as separator.
    const std::string linje = csv.substr(csv.find("\r\n" + k1) + 2);
    EXPECT_NE(linje.substr(0, linje.find("\r\n")).find(";18,69;"), std::string::npos) << linje;
    EXPECT_NE(csv.find(";feil N;uavklart;"), std::string::npos);
    EXPECT_NE(csv.find("skiller seg ut"), std::string::npos);

    // PDF: six places a page, of which the introduction takes some: the
    // five cores run onto a second page.
    const std::string pdf = LeveransePdf(s);
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    // \x96 is the en dash as a single byte in the Windows encoding, unlike the UTF-8 of the CSV.
    // Searching the bytes works only as long as the page text is written uncompressed.
    EXPECT_NE(pdf.find("(Kjernfin \x96 kontroll av en leveranse)"), std::string::npos);
    // The closing bracket ends the PDF string, so "stemmer ikke" would not match here.
    EXPECT_NE(pdf.find("k1: stemmer)"), std::string::npos);
    EXPECT_NE(pdf.find("feil N: uavklart)"), std::string::npos);
    // Count in the page tree is the number of pages.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);

    // A claim the library does not hold: every core uavklart, the reason told.
    l.Oppgitt = "FT-37-99";
    ASSERT_TRUE(a.OppdaterLeveranse(l, melding));
    TLeveranseSjekk t;
    // An unknown claim does not make the check fail: it returns true and puts the reason in
    // OppgittFeil. An unknown delivery, tried below, returns false with a message.
    ASSERT_TRUE(SjekkLeveranse(a, l.Id, Bibliotek(), Kjerner(), 25.0, t, melding)) << melding;
    EXPECT_FALSE(t.OppgittFeil.empty());
    for (const TSjekk& sj : t.Sjekker) EXPECT_EQ(sj.Dom, dmUavklart);
    EXPECT_FALSE(SjekkLeveranse(a, 99, Bibliotek(), Kjerner(), 25.0, t, melding));
    EXPECT_EQ(melding, "Fant ingen leveranse med id 99 i arkivet.");
}

// A new analysis of the archive names a core whose verdict on its claim
// changed, even when its best match and grade did not.
TEST(ArkivLeveranse, AnalyserAlleNevnerEnEndretDom)
{
    TMidlertidigMappe mappe;
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "arkiv.sqlite", TArkivModus::Skrive, melding)) << melding;
    TArkivpost p = Ekte("k1", 0);
    // The claim sits on the core, which belongs to no delivery, and names the material alone.
    p.Oppgitt = "43";
    AnalyserPost(p, Bibliotek(), Kjerner());
    EXPECT_EQ(p.Svar.Dom, "stemmer") << p.Svar.DomLinje;
    EXPECT_EQ(p.Svar.Sammendrag.rfind(p.Svar.DomLinje + "\r\n", 0), 0u);
    ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    std::vector<std::string> endringer;
    std::size_t antall = 0;
    // First run with nothing altered: the same library gives the same answer, so no core may be
    // named. Without this, the single change expected below would prove little.
    ASSERT_TRUE(AnalyserAllePaaNytt(a, Bibliotek(), Kjerner(), endringer, antall, melding));
    EXPECT_TRUE(endringer.empty());
    TArkivSvar gammelt = p.Svar;
    // Plants a verdict that the analysis will not arrive at. The rest of the answer is left as it
    // was, so the verdict is the only difference to report.
    gammelt.Dom = "stemmer ikke";
    ASSERT_TRUE(a.OppdaterSvar({{p.Id, gammelt}}, melding));
    ASSERT_TRUE(AnalyserAllePaaNytt(a, Bibliotek(), Kjerner(), endringer, antall, melding));
    ASSERT_EQ(endringer.size(), 1u);
    // The bytes are a UTF-8 arrow; the stored verdict stands before it.
    EXPECT_NE(endringer[0].find("oppgitt: stemmer ikke \xE2\x86\x92 "), std::string::npos) << endringer[0];
    // A claim the library does not read is uavklart with the reason.
    p.Oppgitt = "44x";
    // Judges only p in memory; the archive is not involved.
    AnalyserPost(p, Bibliotek(), Kjerner());
    EXPECT_EQ(p.Svar.Dom, "uavklart");
    EXPECT_NE(p.Svar.DomLinje.find("ikke et materiale i biblioteket"), std::string::npos);
}
