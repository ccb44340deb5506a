// kjernfin-cli arkiv importer MAPPE: every Touchstone file of a folder, with
// the rows of its kjerner.csv where it has one, all or nothing unless
// --hopp-over-feil.
#include "kommandotest.h"

#include "filer.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace fs = std::filesystem;

const fs::path Feltfil = fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p";
const std::string Materialer = std::string(KJERNFIN_KILDEMAPPE) + "/materialer";

// Bytes that are no Touchstone text, for files that only have the extension. They hold zero bytes,
// so users must pass sizeof Png - 1 as the length (without the literal's terminator); a plain C
// string would end at the first zero.
const char Png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";

// Used to compare the whole archive before and after a refused import, byte for byte.
std::string Bytes(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

class ArkivMappe : public ::testing::Test {
protected:
    TMidlertidigMappe Mappe;
    // This and Arkiv are built from Mappe and must stay declared after it.
    fs::path Skuff = Mappe.Sti / "skuff";
    std::string Arkiv = StiTekst(Mappe.Sti / "arkiv.sqlite");

    void SetUp() override
    {
        fs::create_directories(Skuff);
        // Each name tests something: 2 and 10 the ordering by number, .S1P the extension in
        // capitals, and Grå a path outside ASCII, which is why it goes through StiFraTekst.
        for (const char* navn : {"kjerne 2.s1p", "kjerne 10.S1P", "Grå.s1p"}) {
            fs::copy_file(Feltfil, Skuff / StiFraTekst(navn));
        }
        // A file with another extension, which the import must pass over: the counts below stay at
        // three.
        Mappe.Skriv("skuff/notat.txt", "ikke en måling\n");
    }
    Utfall Importer(std::vector<std::string> a)
    {
        a.insert(a.begin(), {"--arkiv", Arkiv, "importer", "--materialer", Materialer});
        return KjorKommando("arkiv", a);
    }
    nlohmann::json Liste()
    {
        const Utfall u = KjorKommando("arkiv", {"--arkiv", Arkiv, "liste", "--json"});
        EXPECT_EQ(u.status, 0) << u.feil;
        // After a failed command the output may not be JSON, so an empty array is returned; the
        // failure is already recorded and parse doesn't throw on top of it.
        return u.status == 0 ? nlohmann::json::parse(u.ut) : nlohmann::json::array();
    }
    // Keeps the order of the listing, so the comparisons below check the order of storing as well
    // as the names.
    std::vector<std::string> Etiketter()
    {
        std::vector<std::string> e;
        for (const auto& r : Liste()) e.push_back(r["etikett"]);
        return e;
    }
};

}  // namespace

TEST_F(ArkivMappe, UtenTabellHverFilMedNavnetOgUkjenteMaal)
{
    const Utfall u = Importer({StiTekst(Skuff)});
    ASSERT_EQ(u.status, 0) << u.feil;
    // Guards against the folder being opened as if it were a table, which typically gives a system
    // text such as "Is a directory".
    EXPECT_EQ(u.feil.find("directory"), std::string::npos) << u.feil;
    EXPECT_NE(u.ut.find("3 kjerner lagret i "), std::string::npos) << u.ut;
    // Compared character by character, "kjerne 10" would come before "kjerne 2", since '1' is less
    // than '2'. The expected order takes the digits as a number.
    EXPECT_EQ(Etiketter(), (std::vector<std::string>{"Grå", "kjerne 2", "kjerne 10"}));
    const Utfall vis = KjorKommando("arkiv", {"--arkiv", Arkiv, "vis", "1", "--json"});
    ASSERT_EQ(vis.status, 0) << vis.feil;
    const nlohmann::json post = nlohmann::json::parse(vis.ut);
    // No --maate was given, so this is what the import falls back on for these .s1p files.
    EXPECT_EQ(post["inndata"]["maalemaate"], "S11 refleksjon (toroiden direkte på port 1)")
        << post["inndata"].dump();
    EXPECT_EQ(post["inndata"]["ukjenteMaal"], true) << post["inndata"].dump();
}

// The table's rows where the folder has one; its other files with the
// name and unknown dimensions, said so.
TEST_F(ArkivMappe, MedKjernerCsvRadeneOgDeAndreFilene)
{
    // The separator is a semicolon, so the comma in the label must stay part of the field.
    Mappe.Skriv("skuff/kjerner.csv", "fil;etikett;kjerne;n;maate\n"
                                     "kjerne 2.s1p;Skuff 1, grå;FT-37;2;s11\n");
    const Utfall u = Importer({StiTekst(Skuff)});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("Ikke i kjerner.csv, lagret med navnet fra filen og ukjente mål: Grå.s1p, "
                        "kjerne 10.S1P.\n"),
              std::string::npos)
        << u.ut;
    // The table's rows come first, then the remaining files in folder order; kjerne 2.s1p is not
    // stored a second time under its file name.
    EXPECT_EQ(Etiketter(), (std::vector<std::string>{"Skuff 1, grå", "Grå", "kjerne 10"}));
    const nlohmann::json liste = Liste();
    EXPECT_EQ(liste[0]["kjerne"], "FT-37, N = 2") << liste.dump();
}

// One bad file stores nothing and names it; --hopp-over-feil stores the
// others and names it, with exit status 1; the same for a table.
TEST_F(ArkivMappe, AlleEllerIngenOgHoppOverFeil)
{
    // The extension makes the import pick the file up, and the content makes the reading fail.
    Mappe.Skriv("skuff/bilde.s2p", std::string_view(Png, sizeof Png - 1));
    Utfall u = Importer({StiTekst(Skuff)});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("Ingenting er lagret; mappen "), std::string::npos) << u.feil;
    EXPECT_NE(u.feil.find("\n  bilde.s2p: "), std::string::npos) << u.feil;
    // The archive file is not even created when the first import is refused.
    EXPECT_FALSE(fs::exists(Arkiv));

    u = Importer({"--hopp-over-feil", StiTekst(Skuff)});
    // Status 1 although three cores were stored: with --hopp-over-feil the status alone doesn't
    // tell whether anything was saved.
    EXPECT_EQ(u.status, 1) << u.feil;
    EXPECT_NE(u.ut.find("3 kjerner lagret i "), std::string::npos) << u.ut;
    EXPECT_NE(u.feil.find("1 ikke lagret (mappen "), std::string::npos) << u.feil;
    EXPECT_NE(u.feil.find("\n  bilde.s2p: "), std::string::npos) << u.feil;
    EXPECT_EQ(Etiketter(), (std::vector<std::string>{"Grå", "kjerne 2", "kjerne 10"}));

    // A table with a bad row: all or nothing, then the good rows.
    const std::string tabell = StiTekst(Mappe.Skriv("tabell.csv",
                                                    "fil;etikett;kjerne;n\n"
                                                    "skuff/kjerne 2.s1p;God;FT-37;2\n"
                                                    "skuff/borte.s1p;Borte;FT-37;2\n"
                                                    "skuff/Grå.s1p;Også god;;\n"));
    // The archive now exists with three cores, so a refused import is checked by comparing its
    // bytes, not by its absence.
    const std::string foer = Bytes(Arkiv);
    u = Importer({tabell});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("  linje 3: borte.s1p: "), std::string::npos) << u.feil;
    EXPECT_EQ(Bytes(Arkiv), foer);
    u = Importer({tabell, "--hopp-over-feil"});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.ut.find("2 kjerner lagret i "), std::string::npos) << u.ut;
    EXPECT_NE(u.feil.find("1 ikke lagret (tabellen "), std::string::npos) << u.feil;
    EXPECT_NE(u.feil.find("  linje 3: borte.s1p: "), std::string::npos) << u.feil;
    // Two rows are added after the three cores already there. The last row has neither core nor
    // turns and is still good: a core not given is no error.
    EXPECT_EQ(Etiketter(),
              (std::vector<std::string>{"Grå", "kjerne 2", "kjerne 10", "God", "Også god"}));

    // Nothing good at all: nothing stored, also when skipping.
    TMidlertidigMappe tom;
    tom.Skriv("bilde.s1p", std::string_view(Png, sizeof Png - 1));
    u = Importer({"--hopp-over-feil", StiTekst(tom.Sti)});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("Ingenting er lagret"), std::string::npos) << u.feil;
    // Still 3 + 2 = 5 from the earlier imports.
    EXPECT_EQ(Etiketter().size(), 5u);
}

TEST_F(ArkivMappe, MappeUtenMaalingerEllerSomIkkeFinnes)
{
    TMidlertidigMappe tom;
    tom.Skriv("notat.txt", "tom\n");
    Utfall u = Importer({StiTekst(tom.Sti)});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("har ingen Touchstone-filer (.s1p/.s2p)"), std::string::npos) << u.feil;
    // A path that doesn't exist can't be told to be a folder, so it is handled as a table and the
    // message speaks of one.
    u = Importer({StiTekst(Mappe.Sti / "borte")});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("Kunne ikke lese tabellen"), std::string::npos) << u.feil;
    EXPECT_FALSE(fs::exists(Arkiv));
}
