// The revisions of the archive's cores: made with every change in its
// transaction, listed, made current again, and made for the cores of an
// archive of schema 5 when it is migrated.
#include "arkiv.h"
#include "arkivanalyse.h"
#include "filer.h"
#include "filsett.h"
#include "kjerner.h"
#include "kildebibliotek.h"
#include "maalingshjelp.h"
#include "midlertidig_mappe.h"
#include "raadb.h"
#include "revisjonstekst.h"
#include "touchstone.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Builds a sweep of `antall` points 100 kHz apart, the first at 100 kHz. `skala` goes into S11's
// real part and S21's imaginary part, so sweeps made with different scales differ in their bytes:
// with 1.0 the point at i = 3 has S11 = (0.3, -0.03), with 2.0 it has (0.6, -0.03).
TPunkter Punkter(double skala, int antall = 12)
{
    TPunkter p;
    for (int i = 0; i < antall; ++i) {
        TPunkt pk;
        pk.Frekvens = 1e5 * (i + 1);
        pk.S11 = {0.1 * skala * i, -0.01 * i};
        // A quiet NaN with the point's index in its low bits. Storage that turned every NaN into
        // one standard NaN, or swapped two points, would change these bits, while a comparison of
        // the values could not tell.
        pk.S21 = {std::bit_cast<double>(0x7FF8000000000000ULL + static_cast<unsigned>(i)), skala};
        pk.HarS11 = true;
        // Half the points lack S21, so the flag has to be kept for each point and not once for the
        // sweep.
        pk.HarS21 = i % 2 == 0;
        p.push_back(pk);
    }
    return p;
}

// Compares the serialised bytes, because the NaNs in S21 are unequal to themselves and would make
// a comparison by value fail even for a perfect copy.
bool LikeBiter(const TPunkter& a, const TPunkter& b) { return PunkterTilBlob(a) == PunkterTilBlob(b); }

// The core that most tests start from. Id is not set here: LeggTil fills it in, so a test may use
// p.Id only after a successful LeggTil. The answer is written by hand and no analysis is run,
// which lets the tests change one part of it at a time.
TArkivpost Post()
{
    TArkivpost p;
    p.Etikett = "Skuff 1";
    p.Kjerne = "FT-37";
    p.Inndata.OD = "9,55";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,2";
    p.Inndata.N = "1";
    p.Inndata.Maate = 1;
    p.Kilde = "a.s1p";
    p.Filer = {"a.s1p"};
    p.Punkter = Punkter(1.0);
    p.Svar.Beste = "Fair-Rite 61";
    p.Svar.Familie = "Fair-Rite 61";
    p.Svar.Sikkerhet = "svak";
    p.Svar.MuI = 125.5;
    p.Svar.Bibliotek = "83 materialer, 0123456789abcdef";
    p.Svar.Analysert = "2027-01-02 03:04:05";
    p.Svar.Sammendrag = "Data: a.s1p\r\nBeste treff: Fair-Rite 61.\r\n";
    return p;
}

// Binary mode keeps Windows from translating line ends, so what is compared is the file as it lies
// on the disk.
std::string Bytes(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

}  // namespace

// Storing makes revision 1; a change of N, measurement and answer adds one,
// a change of the label alone none; a new analysis adds one; going back
// brings the earlier inputs, measurement and answer, bit for bit, as a
// new revision that says so.
TEST(Revisjoner, LagreEndreAnalysereOgTilbake)
{
    // Declared before the archive and so destroyed after it: the folder object outlives the
    // archive that has a file in it.
    TMidlertidigMappe mappe;
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "a.sqlite", TArkivModus::Skrive, melding)) << melding;
    TArkivpost p = Post();
    ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    std::vector<TArkivRevisjon> r;
    ASSERT_TRUE(a.Historikk(p.Id, r, melding)) << melding;
    ASSERT_EQ(r.size(), 1u);
    // Revisions are numbered from 1 and listed oldest first, so r[i] is revision i + 1 in the
    // checks below.
    EXPECT_EQ(r[0].Nr, 1);
    EXPECT_EQ(r[0].Grunn, rgLagret);
    EXPECT_EQ(r[0].Tid, p.Tid);
    EXPECT_TRUE(r[0].Gjeldende);
    EXPECT_EQ(r[0].Inndata.N, "1");
    EXPECT_EQ(r[0].Svar.Beste, "Fair-Rite 61");

    // Stored back with N = 2, S21, another measurement and answer.
    TArkivpost endret = p;
    endret.Inndata.N = "2";
    endret.Inndata.Maate = 0;
    // Seven points instead of twelve, so that a measurement brought back with the wrong length
    // would show as well as one with the wrong values.
    endret.Punkter = Punkter(2.0, 7);
    endret.Svar.Beste = "Micrometals -18";
    endret.Svar.Sikkerhet = "middels";
    endret.Svar.MuI = NAN;
    endret.Svar.Analysert = "2027-01-02 04:00:00";
    // A revision is added here because inputs, measurement and answer differ from what is stored.
    // The next call changes nothing but the label and must leave the count at two.
    ASSERT_TRUE(a.Oppdater(endret, melding)) << melding;
    // The label alone is no revision.
    endret.Etikett = "Skuff 1, grå";
    ASSERT_TRUE(a.Oppdater(endret, melding)) << melding;
    ASSERT_TRUE(a.Historikk(p.Id, r, melding)) << melding;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].Grunn, rgEndret);
    EXPECT_EQ(r[1].Inndata.N, "2");
    EXPECT_EQ(r[1].Svar.Sikkerhet, "middels");
    // The mark of the current revision moves to the newest one when it is added.
    EXPECT_FALSE(r[0].Gjeldende);
    EXPECT_TRUE(r[1].Gjeldende);

    // Analysed again: the answer alone.
    TArkivSvar nytt = endret.Svar;
    nytt.Beste = "Micrometals -26";
    nytt.Analysert = "2027-01-02 05:00:00";
    // Takes pairs of id and answer and leaves the inputs and points alone, so the revision it
    // makes still has N = 2. Its time is the answer's time of analysis, not the time of the call.
    ASSERT_TRUE(a.OppdaterSvar({{p.Id, nytt}}, melding)) << melding;
    ASSERT_TRUE(a.Historikk(p.Id, r, melding)) << melding;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].Grunn, rgAnalysert);
    EXPECT_EQ(r[2].Tid, "2027-01-02 05:00:00");
    EXPECT_EQ(r[2].Svar.Beste, "Micrometals -26");
    EXPECT_EQ(r[2].Inndata.N, "2");

    // Back to revision 1: its inputs, measurement and answer; the label stays.
    TArkivpost tilbake;
    ASSERT_TRUE(a.TilbakeTil(p.Id, 1, tilbake, melding)) << melding;
    // The post handed back by TilbakeTil and the one read anew are put through the same checks, so
    // that what the caller is shown and what is stored cannot drift apart.
    TArkivpost naa;
    ASSERT_TRUE(a.Hent(p.Id, naa, melding)) << melding;
    for (const TArkivpost* q : {&tilbake, &naa}) {
        EXPECT_EQ(q->Inndata.N, "1");
        EXPECT_EQ(q->Inndata.Maate, 1);
        EXPECT_EQ(q->Svar.Beste, "Fair-Rite 61");
        EXPECT_EQ(q->Svar.Sikkerhet, "svak");
        EXPECT_EQ(q->Svar.MuI, 125.5);
        // Revision 1 was made while the label was "Skuff 1". The label is not part of what is
        // brought back, so the later one stays.
        EXPECT_EQ(q->Etikett, "Skuff 1, grå");
        EXPECT_TRUE(LikeBiter(q->Punkter, p.Punkter));
    }
    ASSERT_TRUE(a.Historikk(p.Id, r, melding)) << melding;
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].Grunn, rgTilbake);
    // FraNr holds the number of the revision gone back to; the text for the user is made from it
    // together with the reason.
    EXPECT_EQ(r[3].FraNr, 1);
    EXPECT_EQ(RevisjonsgrunnTekst(r[3].Grunn, r[3].FraNr), "tilbake til revisjon 1");
    EXPECT_TRUE(r[3].Gjeldende);

    // Nothing is lost by going back: revision 2 (and its measurement) too.
    ASSERT_TRUE(a.TilbakeTil(p.Id, 2, tilbake, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, naa, melding)) << melding;
    EXPECT_EQ(naa.Inndata.N, "2");
    EXPECT_EQ(naa.Svar.Beste, "Micrometals -18");
    // The answer was stored with NAN as MuI. EXPECT_EQ would fail on it even when it is kept
    // correctly, so isnan is asked instead.
    EXPECT_TRUE(std::isnan(naa.Svar.MuI));
    EXPECT_TRUE(LikeBiter(naa.Punkter, Punkter(2.0, 7)));
    // Revision 4 was itself made by going back to 1. Going to it must give revision 1's points,
    // which shows that such a revision can be gone back to like the others.
    ASSERT_TRUE(a.TilbakeTil(p.Id, 4, tilbake, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, naa, melding)) << melding;
    EXPECT_TRUE(LikeBiter(naa.Punkter, p.Punkter));
    ASSERT_TRUE(a.Historikk(p.Id, r, melding)) << melding;
    // Stored, changed, analysed, back to 1, back to 2 and back to 4 make six: going back adds to
    // the list and removes nothing from it.
    EXPECT_EQ(r.size(), 6u);
}

// A second winding taken away and brought back by going back: its turns,
// method and points as they were.
TEST(Revisjoner, DenAndreViklingenKommerTilbake)
{
    TMidlertidigMappe mappe;
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "a.sqlite", TArkivModus::Skrive, melding)) << melding;
    TArkivpost p = Post();
    // The fields are given in the order of their declaration: N is "4", Maate 1 and Z0 "50", and
    // the sweep has 5 points. The core's own sweep has 12, so a mix-up of the two would be seen.
    p.AndreVikling = TArkivVikling{"4", 1, "50", "b.s1p", {"b.s1p"}, Punkter(3.0, 5)};
    ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    TArkivpost uten = p;
    uten.AndreVikling.reset();
    uten.Svar.Analysert = "2027-01-02 06:00:00";
    ASSERT_TRUE(a.Oppdater(uten, melding)) << melding;
    TArkivpost annen = uten;
    // Differs from the first second winding in turns, method, Z0, files and points, so that a
    // field left over from one of them is caught when the other is brought back.
    annen.AndreVikling = TArkivVikling{"6", 0, "75", "c.s2p", {"c.s2p"}, Punkter(5.0, 9)};
    annen.Svar.Analysert = "2027-01-02 07:00:00";
    ASSERT_TRUE(a.Oppdater(annen, melding)) << melding;

    std::vector<TArkivRevisjon> r;
    ASSERT_TRUE(a.Historikk(p.Id, r, melding)) << melding;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].HarAndre);
    EXPECT_EQ(r[0].Andre.N, "4");
    EXPECT_FALSE(r[1].HarAndre);
    EXPECT_EQ(r[2].Andre.Z0, "75");

    TArkivpost naa;
    // The three calls from here cover the three ways the stored winding can change: 1 replaces the
    // "6"-turn winding with the "4"-turn one, 2 removes it, and 3 puts one in where there is none.
    // The numbers still mean the same revisions throughout, since going back appends 4, 5 and 6.
    ASSERT_TRUE(a.TilbakeTil(p.Id, 1, naa, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, naa, melding)) << melding;
    ASSERT_TRUE(naa.AndreVikling.has_value());
    EXPECT_EQ(naa.AndreVikling->N, "4");
    EXPECT_EQ(naa.AndreVikling->Maate, 1);
    EXPECT_EQ(naa.AndreVikling->Filer, std::vector<std::string>{"b.s1p"});
    EXPECT_TRUE(LikeBiter(naa.AndreVikling->Punkter, Punkter(3.0, 5)));
    ASSERT_TRUE(a.TilbakeTil(p.Id, 2, naa, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, naa, melding)) << melding;
    // `naa` held a winding from the read before, so Hent must also clear it when the stored core
    // has none.
    EXPECT_FALSE(naa.AndreVikling.has_value());
    ASSERT_TRUE(a.TilbakeTil(p.Id, 3, naa, melding)) << melding;
    ASSERT_TRUE(a.Hent(p.Id, naa, melding)) << melding;
    ASSERT_TRUE(naa.AndreVikling.has_value());
    EXPECT_TRUE(LikeBiter(naa.AndreVikling->Punkter, Punkter(5.0, 9)));
}

// A core or a revision that is not there is said as such and changes
// nothing; a revision that cannot be written takes the change with it;
// a deleted core's revisions go with it.
TEST(Revisjoner, FeilEndrerIngenting)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "a.sqlite";
    TArkiv a;
    std::string melding;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost p = Post();
    ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    std::vector<TArkivRevisjon> r;
    EXPECT_FALSE(a.Historikk(7, r, melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 7 i arkivet.");
    TArkivpost q;
    EXPECT_FALSE(a.TilbakeTil(7, 1, q, melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 7 i arkivet.");
    // The archive is closed before each reading of the bytes, so that both are taken with no
    // connection of its own open. The span between them holds an opening, two refused calls and a
    // closing, and none of these may write to the file.
    a.Lukk();
    const std::string foer = Bytes(fil);
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    EXPECT_FALSE(a.TilbakeTil(p.Id, 3, q, melding));
    EXPECT_EQ(melding, "Kjerne 1 har ingen revisjon 3 (den har bare revisjon 1).");
    // Revision 0 lies just below the first number and must be refused like one above the last.
    EXPECT_FALSE(a.TilbakeTil(p.Id, 0, q, melding));
    a.Lukk();
    EXPECT_EQ(Bytes(fil), foer);

    // The revision is written in the change's transaction.
    {
        TRaaDb db(fil);
        // Makes every insert into `revisjoner` fail. ABORT undoes only the statement that failed
        // and leaves the transaction open, so the change to the core disappears only if the
        // archive rolls the whole transaction back. The trigger is stored in the file and is
        // therefore still there when the archive opens it again.
        ASSERT_EQ(db.Utfor("CREATE TRIGGER stopp BEFORE INSERT ON revisjoner "
                           "BEGIN SELECT RAISE(ABORT, 'stopp'); END;"),
                  SQLITE_OK);
    }
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    TArkivpost endret = p;
    endret.Inndata.N = "5";
    endret.Punkter = Punkter(4.0);
    EXPECT_FALSE(a.Oppdater(endret, melding));
    // The answer is the same as the stored one, yet the call has to fail: an analysis makes its
    // revision even when it says what the last one said.
    EXPECT_FALSE(a.OppdaterSvar({{p.Id, endret.Svar}}, melding));
    TArkivpost ny = Post();
    EXPECT_FALSE(a.LeggTil(ny, melding));
    // The new core's row is rolled back with its revision, so the post must not keep an id that
    // belongs to no core.
    EXPECT_EQ(ny.Id, 0);
    ASSERT_TRUE(a.Hent(p.Id, q, melding)) << melding;
    EXPECT_EQ(q.Inndata.N, "1");
    EXPECT_TRUE(LikeBiter(q.Punkter, p.Punkter));
    std::vector<std::int64_t> ider;
    ASSERT_TRUE(a.Ider(ider, melding));
    // One id is left, the first core's. A second one would be the row of the failed LeggTil.
    EXPECT_EQ(ider.size(), 1u);
    a.Lukk();
    {
        TRaaDb db(fil);
        ASSERT_EQ(db.Utfor("DROP TRIGGER stopp"), SQLITE_OK);
        // Revision 1 is still the current one, and its row has no points of its own. A count above
        // 0 would mean that one of the failed changes had left points behind in the table.
        EXPECT_EQ(db.Heltall("SELECT count(*) FROM revisjoner WHERE punkter IS NOT NULL"), 0);
    }

    // Deleted, and a new core that gets its id starts at revision 1.
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    ASSERT_TRUE(a.Oppdater(endret, melding)) << melding;
    // The core has two revisions at this point, since the Oppdater that failed earlier has now
    // gone through. Without the second, a count of 1 at the end would prove less.
    ASSERT_TRUE(a.Slett(p.Id, melding)) << melding;
    TArkivpost igjen = Post();
    ASSERT_TRUE(a.LeggTil(igjen, melding)) << melding;
    // SQLite may hand out the id of a deleted last row again. Revisions left behind would then
    // turn up as the new core's history, so the test insists on the same id before it looks at the
    // list.
    ASSERT_EQ(igjen.Id, p.Id);
    ASSERT_TRUE(a.Historikk(igjen.Id, r, melding)) << melding;
    EXPECT_EQ(r.size(), 1u);
}

// An archive of schema 5, written with that schema's own statements, keeps
// every core and its answer; each gets its first revision, the core as it
// was; a copy of the file as it was is kept.
TEST(Revisjoner, MigrererFraSkjema5)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Sti / "skjema5.sqlite";
    {
        TRaaDb db(fil);
        // The tables are built up step by step, each addition on top of the schemas before it, and
        // user_version is set last. That number is what makes the file one of schema 5.
        ASSERT_EQ(db.Utfor("PRAGMA application_id = " + std::to_string(ArkivApplikasjonsId) + ";" +
                           ArkivSkjema1 + ArkivSkjema2Tillegg + ArkivSkjema3Tillegg +
                           ArkivSkjema4Tillegg + ArkivSkjema5Tillegg + "PRAGMA user_version = 5;"),
                  SQLITE_OK);
        const std::string blob = PunkterTilBlob(Punkter(1.5));
        std::string hex;
        // The bytes are written as a hexadecimal blob literal for SQL, two digits for each: 0xF8
        // gives 'F' and then '8'. Reading them as unsigned char keeps the shift and the index from
        // going negative for bytes of 0x80 and above.
        for (unsigned char c : blob) {
            static const char* const Siffer = "0123456789ABCDEF";
            hex += Siffer[c >> 4];
            hex += Siffer[c & 15];
        }
        // The two cores differ where migration has to choose. Core 1 has an answer and an empty
        // `endret`; core 3 has no answer, has been changed since it was stored, and has a second
        // winding. The gap in the ids shows whether the rows' own ids are kept.
        ASSERT_EQ(db.Utfor(
                      "INSERT INTO kjerner(id, etikett, merknad, tid, endret, kjerne, od, id_mm, h, n, "
                      "ukjente_maal, maate, z0, zmin, zmax, cpmaks, fmaks_mhz, robust, ls_nh, fargekode, "
                      "kilde, filer, analysator, fastvare, kalibrering, beste, ikke_skillbare, sikkerhet, "
                      "mu_i, f_r_lik_x, bibliotek, analysert, sammendrag, familie, oppgitt, leveranse_id, "
                      "dom, dom_linje, kjernetype) VALUES"
                      "(1, 'Skuff 1', '', '2026-05-01 10:00:00', '', 'FT-37', '9,55', '4,75', '3,2', '1', "
                      "0, 1, '50', '10', '20000', '20', 'auto', 1, '', 0, 'a.s1p', 'a.s1p', '', '', '', "
                      "'Fair-Rite 61', '', 'svak', 125.5, 2.5e6, 'bib', '2026-05-01 10:00:01', 'S1', "
                      "'Fair-Rite 61', '', NULL, '', '', 1),"
                      "(3, 'Pose', 'notat', '2026-05-02 10:00:00', '2026-06-01 09:00:00', '', '12', '6', "
                      "'4', '8', 0, 0, '50', '10', '20000', '20', 'auto', 1, '', 0, 'b.s2p', 'b.s2p', '', "
                      "'', '', '', '', '', NULL, NULL, 'bib', '2026-06-01 09:00:00', 'S2', '', '', NULL, "
                      "'', '', 0);"
                      "INSERT INTO maalinger VALUES(1, 12, X'" + hex + "'), (3, 12, X'" + hex + "');"
                      "INSERT INTO andre_viklinger VALUES(3, '16', 0, '50', 'c.s2p', 'c.s2p', 12, X'" +
                      hex + "');"),
                  SQLITE_OK);
    }
    TArkiv a;
    std::string melding;
    // Opening for writing is what migrates the file; no other call is needed before the cores can
    // be read.
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(a.Liste(rader, melding)) << melding;
    ASSERT_EQ(rader.size(), 2u);
    TArkivpost p1, p3;
    ASSERT_TRUE(a.Hent(1, p1, melding)) << melding;
    ASSERT_TRUE(a.Hent(3, p3, melding)) << melding;
    EXPECT_EQ(p1.Svar.Beste, "Fair-Rite 61");
    EXPECT_EQ(p1.Svar.Sikkerhet, "svak");
    EXPECT_EQ(p1.Inndata.Kjernetype, 1);
    EXPECT_EQ(p3.Merknad, "notat");
    ASSERT_TRUE(p3.AndreVikling.has_value());
    EXPECT_TRUE(LikeBiter(p3.AndreVikling->Punkter, Punkter(1.5)));
    EXPECT_TRUE(LikeBiter(p1.Punkter, Punkter(1.5)));

    std::vector<TArkivRevisjon> r;
    ASSERT_TRUE(a.Historikk(1, r, melding)) << melding;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Grunn, rgMigrert);
    // With `endret` empty the time of storing is used, 10:00:00, and not the time of analysis,
    // which is one second later.
    EXPECT_EQ(r[0].Tid, "2026-05-01 10:00:00");
    EXPECT_EQ(r[0].Svar.Beste, "Fair-Rite 61");
    EXPECT_EQ(r[0].Svar.MuI, 125.5);
    EXPECT_EQ(r[0].Inndata.N, "1");
    EXPECT_EQ(r[0].Kilde, "a.s1p");
    ASSERT_TRUE(a.Historikk(3, r, melding)) << melding;
    ASSERT_EQ(r.size(), 1u);
    // This core has been changed, so its revision takes the time in `endret`, 1 June, and not the
    // time it was stored, 2 May.
    EXPECT_EQ(r[0].Tid, "2026-06-01 09:00:00");
    EXPECT_TRUE(r[0].HarAndre);
    EXPECT_EQ(r[0].Andre.N, "16");

    // The migrated core's first revision is one to go back to.
    TArkivpost endret = p1;
    endret.Inndata.N = "2";
    endret.Punkter = Punkter(9.0);
    // The answer is emptied as well, so that its return can only come from the migrated revision.
    endret.Svar.Beste = "";
    ASSERT_TRUE(a.Oppdater(endret, melding)) << melding;
    ASSERT_TRUE(a.TilbakeTil(1, 1, endret, melding)) << melding;
    ASSERT_TRUE(a.Hent(1, endret, melding)) << melding;
    EXPECT_EQ(endret.Svar.Beste, "Fair-Rite 61");
    EXPECT_TRUE(LikeBiter(endret.Punkter, Punkter(1.5)));
    a.Lukk();
    {
        TRaaDb db(fil);
        EXPECT_EQ(db.Heltall("PRAGMA user_version"), ArkivSkjemaVersjon);
    }
    // The copy's path is formed from the archive's path and the old schema number. The archive has
    // been changed twice since the migration, and the copy must show none of it.
    const fs::path kopi = MigreringsKopi(fil, 5);
    ASSERT_TRUE(fs::exists(kopi));
    TRaaDb db(kopi);
    EXPECT_EQ(db.Heltall("PRAGMA user_version"), 5);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM kjerner"), 2);
    // The table of revisions is missing here, which shows that the copy was taken before the
    // migration began its changes.
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM sqlite_schema WHERE name = 'revisjoner'"), 0);
    EXPECT_EQ(db.Heltall("SELECT count(*) FROM andre_viklinger"), 1);
}

// What storing over a stored answer changes, as the window's question says
// it; and the turn check's lines when it spoke.
TEST(Revisjoner, EndringslinjerOgVindingssjekken)
{
    TArkivpost gammel = Post();
    TArkivpost ny = gammel;
    ny.Inndata.N = "8";
    ny.Inndata.Maate = 0;
    ny.Svar = TArkivSvar{};
    // A second winding is added where there was none, so N goes from "1" to "8 og 4": the core's
    // own turns first, then the second winding's.
    ny.AndreVikling = TArkivVikling{"4", 0, "50", "", {}, {}};
    const std::vector<std::string> linjer = Endringslinjer(gammel, ny);
    ASSERT_EQ(linjer.size(), 4u);
    // The core has its line even when it is unchanged, so the lines after it keep their places.
    EXPECT_EQ(linjer[0], "Kjerne: FT-37 (uendret)");
    EXPECT_EQ(linjer[1], "N: 1 \xE2\x86\x92 8 og 4");
    EXPECT_EQ(linjer[2], std::string("M\xC3\xA5lem\xC3\xA5te: ") + MaalemaateTekster[1] + " \xE2\x86\x92 " +
                             MaalemaateTekster[0]);
    EXPECT_EQ(linjer[3], "Svar: Fair-Rite 61 (svak) \xE2\x86\x92 \xE2\x80\x93");
    // An answer is lost when the old post has one and the new has none. The same pair the other
    // way round, and two empty answers, lose nothing.
    EXPECT_TRUE(MisterSvar(gammel.Svar, ny.Svar));
    EXPECT_FALSE(MisterSvar(ny.Svar, gammel.Svar));
    EXPECT_FALSE(MisterSvar(ny.Svar, ny.Svar));
    ny.Inndata.UkjenteMaal = true;
    ny.Kjerne.clear();
    EXPECT_EQ(Endringslinjer(gammel, ny)[0], "Kjerne: FT-37 \xE2\x86\x92 ukjente m\xC3\xA5l");
}

// The real measurement of an FT37-43 on 2 turns stated as 1 turn: the turn
// check speaks in the stored summary, and its line comes with the answer
// and the confirmation's lines.
TEST(Revisjoner, VindingssjekkenFolgerSvaret)
{
    const TMaterialer& materialer = Kildebiblioteket();
    ASSERT_FALSE(materialer.empty());
    const TKjerner& kjerner = Kildekjernene();
    // The points come from a file on the disk. An empty sweep would make the comparisons below say
    // nothing about the turn check, hence the assertion after it.
    const TLesteFiler lest = LesFiler({fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p"});
    ASSERT_FALSE(lest.Punkter.empty());
    TArkivpost p;
    p.Kjerne = "FT-37";
    p.Inndata.OD = "9,55";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,2";
    p.Inndata.N = "2";
    p.Inndata.Maate = 1;
    p.Punkter = lest.Punkter;
    p.Kilde = lest.Kildetekst;
    // Fills p.Svar from the inputs and points. With the right number of turns the check is silent:
    // its text is empty and the answer's line is the short answer with nothing added.
    AnalyserPost(p, materialer, kjerner);
    EXPECT_EQ(VindingssjekkTekst(p.Svar), "");
    EXPECT_EQ(SvarMedVindingssjekk(p.Svar), SvarKort(p.Svar));
    // The same points are analysed again with N as the sole change, which is what the line about
    // the turns deciding the answer requires.
    TArkivpost en = p;
    en.Inndata.N = "1";
    AnalyserPost(en, materialer, kjerner);
    const std::string vinding = VindingssjekkTekst(en.Svar);
    // rfind with position 0 matches only at the start of the text, so what follows the material's
    // name is left open.
    EXPECT_EQ(vinding.rfind("Antall vindinger ser feil ut: m\xC3\xA5lingen passer mye bedre med N = 2 enn "
                            "med N = 1. Med N = 2: Fair-Rite 43",
                            0),
              0u)
        << vinding;
    EXPECT_EQ(SvarMedVindingssjekk(en.Svar), SvarKort(en.Svar) + " \xE2\x80\x93 " + vinding);
    const std::vector<std::string> linjer = Endringslinjer(p, en);
    ASSERT_EQ(linjer.size(), 6u);
    EXPECT_EQ(linjer[4], "Vindingssjekken: " + vinding);
    EXPECT_EQ(linjer[5], "Samme m\xC3\xA5ling med N = 2: " + SvarKort(p.Svar) + ", med N = 1: " +
                             SvarKort(en.Svar) +
                             ". Antall vindinger avgj\xC3\xB8r svaret her: tell dem f\xC3\xB8r du lagrer.");
    EXPECT_EQ(linjer[5], VindingeneAvgjoerLinje(p, en));
}

// The turns decide the answer only where the same measurement with another
// N gives another family.
TEST(Revisjoner, VindingeneAvgjoerBareMedSammeMaalingOgAnnenFamilie)
{
    TArkivpost gammel = Post();
    TArkivpost ny = gammel;
    // This pair meets every condition for the line: same points, N from 1 to 2, and an answer of
    // another family on each side. Each variant below breaks one of them and must give an empty
    // text.
    ny.Inndata.N = "2";
    ny.Svar.Beste = "Micrometals -18";
    ny.Svar.Familie = "Micrometals -18";
    ny.Svar.Sikkerhet = "middels";
    EXPECT_EQ(VindingeneAvgjoerLinje(gammel, ny),
              "Samme m\xC3\xA5ling med N = 1: Fair-Rite 61 (svak), med N = 2: Micrometals -18 (middels). "
              "Antall vindinger avgj\xC3\xB8r svaret her: tell dem f\xC3\xB8r du lagrer.");
    TArkivpost annenMaaling = ny;
    // The frequencies are the same and the scale is 1 % off, which is enough to make it another
    // measurement.
    annenMaaling.Punkter = Punkter(1.01);
    EXPECT_EQ(VindingeneAvgjoerLinje(gammel, annenMaaling), "");
    TArkivpost sammeN = ny;
    sammeN.Inndata.N = "1";
    EXPECT_EQ(VindingeneAvgjoerLinje(gammel, sammeN), "");
    TArkivpost sammeFamilie = ny;
    // Beste still differs, -18 against 61, but the family is the same, and it is the family that
    // counts.
    sammeFamilie.Svar.Familie = "Fair-Rite 61";
    EXPECT_EQ(VindingeneAvgjoerLinje(gammel, sammeFamilie), "");
    TArkivpost utenSvar = ny;
    utenSvar.Svar = TArkivSvar{};
    EXPECT_EQ(VindingeneAvgjoerLinje(gammel, utenSvar), "");
}

// The judgement's check of the core given runs in the archive as in the
// window and `analyser`: a file of an FT-240 stored as an FT-37 says in its
// stored summary that the level fits the FT-240's.
TEST(Revisjoner, ArkivetsAnalyseSjekkerKjernenSomVinduet)
{
    const TMaterialer& b = Kildebiblioteket();
    TAnalyseOppsett sann = Oppsett(2);
    // The sweep is made for a core with an outer diameter of 61 mm, while the post below claims
    // 9,5 mm. N is 2 in both, so the size is what is wrong and the turns are not.
    sann.KjerneMaal = {61.0, 35.55, 12.7, 2};
    TArkivpost p;
    p.Punkter = Maaling(Finn(b, "Fair-Rite 43"), sann, 2, 1.0, 2.0, 5.0, 300, 1e5, 5e7);
    p.Kilde = "ft240.s2p";
    p.Kjerne = "FT-37";
    p.Inndata.OD = "9,5";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,3";
    p.Inndata.N = "2";
    p.Inndata.Maate = 0;
    p.Inndata.ZMin = "1";
    p.Inndata.ZMax = "100000";
    AnalyserPost(p, b, Kildekjernene());
    // The literal is split after the escape because `e` is a hexadecimal digit and would otherwise
    // be read as part of it.
    EXPECT_NE(p.Svar.Sammendrag.find("Eller er m\xC3\xA5lene feil: med N = 2 passer niv\xC3\xA5" "et med en kjerne med "),
              std::string::npos)
        << p.Svar.Sammendrag;
    EXPECT_NE(p.Svar.Sammendrag.find("FT-240"), std::string::npos);
}
