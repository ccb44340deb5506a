// Editing a core's label and note alone, and watching an archive for the
// changes other connections make (the list in the window follows them).
#include "arkiv.h"
#include "arkivvakt.h"
#include "filer.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

namespace {

namespace fs = std::filesystem;

// Fills the fields the tests later compare, so an edit that reset one of them would show as a
// difference. Only the label varies between cores. Id and Tid are left alone here; LeggTil is
// given the post as it stands.
TArkivpost Post(const std::string& etikett)
{
    TArkivpost p;
    p.Etikett = etikett;
    p.Merknad = "første linje\nandre linje";
    p.Kjerne = "FT-37";
    p.Inndata.N = "2";
    for (int i = 0; i < 3; ++i) {
        TPunkt pk;
        // i runs from 0 to 2, which gives points at 1, 2 and 3 MHz with S11 real parts 0, 0.1 and
        // 0.2.
        pk.Frekvens = 1e6 * (i + 1);
        pk.S11 = {0.1 * i, -0.2};
        pk.HarS11 = true;
        p.Punkter.push_back(pk);
    }
    p.Svar.Beste = "Fair-Rite 43";
    p.Svar.Sikkerhet = "god";
    p.Svar.MuI = 850.0;
    p.Svar.Sammendrag = "Beste treff: Fair-Rite 43\r\n";
    return p;
}

// Stores cores labelled "Kjerne 1", "Kjerne 2" and so on in a new archive and returns its path.
// The tests count on the ids following the same order from 1. The connection ends with the
// function, so each test opens its own. EXPECT is used since ASSERT needs a function that returns
// void.
fs::path ArkivMed(const TMidlertidigMappe& mappe, int antall)
{
    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    std::string melding;
    EXPECT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    for (int i = 0; i < antall; ++i) {
        TArkivpost p = Post("Kjerne " + std::to_string(i + 1));
        EXPECT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    return fil;
}

// Reads through a connection of its own, so the tests see what was committed to the file and not
// something the TArkiv under test holds in memory.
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

    // Two blanks before, a blank and a tab after. The string goes in by reference and comes back
    // trimmed, so the caller can show the label as it was stored; the blank inside it stays.
    std::string etikett = "  Skuff 3, «grå» \t";
    ASSERT_TRUE(a.OppdaterEtikett(2, etikett, melding)) << melding;
    EXPECT_EQ(etikett, "Skuff 3, «grå»");
    // A note is not trimmed: its outer blanks and its CRLF must come back unchanged below.
    ASSERT_TRUE(a.OppdaterMerknad(2, "  flisete\r\nkant  ", melding)) << melding;

    const TArkivpost etter = Hentet(fil, 2);
    EXPECT_EQ(etter.Etikett, "Skuff 3, «grå»");
    EXPECT_EQ(etter.Merknad, "  flisete\r\nkant  ");
    // The edit set this mark; core 1, never edited, must still have it empty.
    EXPECT_FALSE(etter.Endret.empty());
    // Nothing else of it, and nothing of the other core.
    EXPECT_EQ(etter.Tid, foer.Tid);
    EXPECT_EQ(etter.Kjerne, foer.Kjerne);
    EXPECT_EQ(etter.Inndata.N, foer.Inndata.N);
    EXPECT_EQ(etter.Punkter.size(), foer.Punkter.size());
    EXPECT_EQ(etter.Svar.Beste, foer.Svar.Beste);
    EXPECT_EQ(etter.Svar.MuI, foer.Svar.MuI);
    EXPECT_EQ(etter.Svar.Sammendrag, foer.Svar.Sammendrag);
    const TArkivpost annen = Hentet(fil, 1);
    EXPECT_EQ(annen.Etikett, "Kjerne 1");
    EXPECT_EQ(annen.Merknad, "første linje\nandre linje");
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

    // The archive holds only core 1, so id 7 meets the check for an unknown core, while the first
    // two cases fail on the label with a valid id.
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
        // A refused label is handed back untouched: " \t\r\n " must not return as an empty string.
        EXPECT_EQ(etikett, t.Etikett);
    }
    EXPECT_FALSE(a.OppdaterMerknad(7, "x", melding));
    EXPECT_EQ(melding, "Fant ingen kjerne med id 7 i arkivet.");

    // Another program writing: said so after the wait, nothing changed.
    sqlite3* annen = nullptr;
    ASSERT_EQ(sqlite3_open(StiTekst(fil).c_str(), &annen), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and leaving the transaction open keeps it
    // until the ROLLBACK, so both updates below run into it.
    ASSERT_EQ(sqlite3_exec(annen, "BEGIN IMMEDIATE; UPDATE kjerner SET kilde = 'x'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Keeps the test short, as each of the two updates has to wait in vain for the lock.
    a.SettVentetid(100);
    std::string etikett = "Ny";
    EXPECT_FALSE(a.OppdaterEtikett(1, etikett, melding));
    EXPECT_NE(melding.find("er i bruk av et annet program"), std::string::npos) << melding;
    EXPECT_FALSE(a.OppdaterMerknad(1, "ny", melding));
    EXPECT_NE(melding.find("er i bruk av et annet program"), std::string::npos) << melding;
    // Drops the change to kilde and frees the lock before the core is read back.
    sqlite3_exec(annen, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(annen);
    const TArkivpost p = Hentet(fil, 1);
    EXPECT_EQ(p.Etikett, "Kjerne 1");
    EXPECT_EQ(p.Merknad, "første linje\nandre linje");
    EXPECT_TRUE(p.Endret.empty());

    // An archive that was never opened must refuse the edit.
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
    // No version exists before the archive is opened, which is told apart from a version of any
    // value.
    EXPECT_FALSE(leser.DataVersjon().has_value());
    ASSERT_TRUE(leser.Aapne(fil, TArkivModus::Lese, melding)) << melding;
    ASSERT_TRUE(skriver.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    const std::optional<std::int64_t> v0 = leser.DataVersjon();
    ASSERT_TRUE(v0.has_value());
    std::vector<TArkivrad> rader;
    ASSERT_TRUE(leser.Liste(rader, melding));
    // Reading through its own connection does not move the version; only the write by skriver
    // below does.
    EXPECT_EQ(leser.DataVersjon(), v0);
    std::string etikett = "Endret";
    ASSERT_TRUE(skriver.OppdaterEtikett(1, etikett, melding)) << melding;
    const std::optional<std::int64_t> v1 = leser.DataVersjon();
    ASSERT_TRUE(v1.has_value());
    // Tested for difference alone: a caller should not count on the size or direction of the step.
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
    // The archive does not exist yet. The watch is active all the same and takes the absence as
    // its starting point, so the first question is answered with no change.
    vakt.Start(fil);
    EXPECT_TRUE(vakt.Aktiv());
    EXPECT_FALSE(vakt.Endret());

    std::string melding;
    {
        // The block ends the writer's connection before the watch is asked. Making the archive and
        // adding a core are reported together: one true, then false.
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        TArkivpost p = Post("Første");
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());

    // Nine at once, as an import stores them.
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        std::vector<TArkivpost> ni(9, Post("Importert"));
        ASSERT_TRUE(a.LeggTilMange(ni, melding)) << melding;
    }
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());

    // A note of the same length with the file's time set back: only the
    // data version tells.
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
        // Puts a four-character note in place first, so that "bbbb" can replace it without
        // changing the length. The Endret after the block uses up this change, and time and size
        // are noted only then.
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
    // Guards the premise: with another size the watch could have noticed the change without the
    // data version.
    ASSERT_EQ(fs::file_size(fil), storrelse);
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());

    // Removed, then stopped: nothing more is said. On Windows the file is
    // held open while it is watched and cannot be removed by another.
#ifdef _WIN32
    std::error_code ec;
    // The overload with an error_code returns false instead of throwing, and a removal that failed
    // must not be reported as a change.
    EXPECT_FALSE(fs::remove(fil, ec));
    EXPECT_FALSE(vakt.Endret());
    // Stopping lets go of the file, so the same removal now succeeds.
    vakt.Stopp();
    ASSERT_TRUE(fs::remove(fil));
#else
    fs::remove(fil);
    // Here a file can be removed while another holds it open, and the watch reports that once.
    EXPECT_TRUE(vakt.Endret());
    EXPECT_FALSE(vakt.Endret());
    vakt.Stopp();
#endif
    EXPECT_FALSE(vakt.Aktiv());
    {
        TArkiv a;
        ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    }
    // A new archive at the same path goes unreported once the watch has stopped.
    EXPECT_FALSE(vakt.Endret());
}
