// A folder imported into the archive: its Touchstone files listed and
// proposed as rows, the rows of its table, and one row read and judged.
#include "importmappe.h"

#include "filer.h"
#include "kildebibliotek.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path Feltfil = fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p";

// A small two-port measurement with S21.
const char* const Toport =
    "# Hz S RI R 50\n"
    "1000000 -0.5 0.1 0.4 0.2 0.4 0.2 -0.5 0.1\n"
    "2000000 -0.4 0.2 0.5 0.2 0.5 0.2 -0.4 0.2\n"
    "3000000 -0.3 0.3 0.6 0.2 0.6 0.2 -0.3 0.3\n";

const char Png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";

// A drawer of measurements: names in mixed case, a PNG beside them and one
// named as Touchstone, a note, a subfolder with a file of its own and a
// folder whose name ends in .s2p.
void FyllSkuff(const TMidlertidigMappe& m)
{
    for (const char* navn : {"a10.s1p", "a2.s1p", "c.S1p"}) fs::copy_file(Feltfil, m.Sti / navn);
    m.Skriv("B.S2P", Toport);
    m.Skriv("bilde.png", std::string_view(Png, sizeof Png - 1));
    m.Skriv("bilde.s2p", std::string_view(Png, sizeof Png - 1));
    m.Skriv("notater.txt", "FT-37, to vindinger\n");
    fs::create_directories(m.Sti / "under");
    fs::copy_file(Feltfil, m.Sti / "under" / "x.s1p");
    fs::create_directories(m.Sti / "mappe.s2p");
}

std::vector<std::string> Navn(const std::vector<fs::path>& filer)
{
    std::vector<std::string> n;
    for (const fs::path& f : filer) n.push_back(StiTekst(f.filename()));
    return n;
}

}  // namespace

TEST(Importmappe, ListerTouchstoneFilerISorteringUansettStoreBokstaver)
{
    TMidlertidigMappe m;
    FyllSkuff(m);
    std::vector<fs::path> filer;
    std::string melding;
    ASSERT_TRUE(TouchstoneFiler(m.Sti, filer, melding)) << melding;
    EXPECT_EQ(Navn(filer),
              (std::vector<std::string>{"a2.s1p", "a10.s1p", "B.S2P", "bilde.s2p", "c.S1p"}));

    struct TTilfelle {
        const char* Fil;
        const char* Etikett;
        const char* Maate;
        bool Lesbar;
    };
    for (const TTilfelle& t : {TTilfelle{"a2.s1p", "a2", "s11", true},
                               TTilfelle{"c.S1p", "c", "s11", true},
                               TTilfelle{"B.S2P", "B", "s21", true},
                               TTilfelle{"bilde.s2p", "bilde", "s21", false}}) {
        SCOPED_TRACE(t.Fil);
        std::string grunn;
        const TImportfelter f = ForeslaattImportrad(m.Sti / t.Fil, grunn);
        EXPECT_EQ(f.Fil, t.Fil);
        EXPECT_EQ(f.Etikett, t.Etikett);
        EXPECT_EQ(f.Maate, t.Maate);
        EXPECT_EQ(f.Linje, 0);
        // Unknown dimensions: the row names no core.
        EXPECT_TRUE(f.Kjerne.empty() && f.OD.empty() && f.ID.empty() && f.H.empty() && f.N.empty());
        EXPECT_EQ(grunn.empty(), t.Lesbar) << grunn;
    }

    // A folder that is not there, and a file given as the folder.
    EXPECT_FALSE(TouchstoneFiler(m.Sti / "borte", filer, melding));
    EXPECT_NE(melding.find("finnes ikke"), std::string::npos) << melding;
    EXPECT_FALSE(TouchstoneFiler(m.Sti / "a2.s1p", filer, melding));
    EXPECT_NE(melding.find("er ikke en mappe"), std::string::npos) << melding;
}

// The row function as the window's grid calls it, each case a row and
// what becomes of it.
TEST(Importmappe, EnRadLesesOgVurderesForSeg)
{
    TMidlertidigMappe m;
    fs::copy_file(Feltfil, m.Sti / "t37.s1p");
    fs::copy_file(Feltfil, m.Sti / "k+1.s1p");
    m.Skriv("bilde.s2p", std::string_view(Png, sizeof Png - 1));
    struct TTilfelle {
        TImportfelter Felter;
        bool God;
        const char* Feillinje;  // ImportFeillinje at ImportradHvor, or the label when good
    };
    auto rad = [](const char* fil, const char* kjerne, const char* n, const char* maate) {
        TImportfelter f;
        f.Fil = fil;
        f.Kjerne = kjerne;
        f.N = n;
        f.Maate = maate;
        return f;
    };
    const TTilfelle tilfeller[] = {
        {rad("t37.s1p", "FT-37", "2", "s11"), true, "t37"},
        {rad("k+1.s1p", "", "", ""), true, "k+1"},  // a "+" in the file's own name
        {rad("t37.s1p", "FT-37", "abc", "s11"), false, "t37.s1p: n: «abc» er ikke et tall."},
        {rad("t37.s1p", "FT-99", "2", "s11"), false, "t37.s1p: ukjent kjerne «FT-99»."},
        {rad("bilde.s2p", "", "", "s21"), false, nullptr},
        {rad("bilde.s2p", "", "abc", "s21"), false, nullptr},  // the file's reason second
        {rad("", "FT-37", "2", ""), false, "raden: fil mangler."},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(t.Felter.Fil + " " + t.Felter.N);
        TImportRad r;
        TArkivpost post;
        std::vector<std::string> grunner;
        ASSERT_EQ(LesImportrad(t.Felter, m.Sti, Kildekjernene(), r, post, grunner), t.God)
            << (grunner.empty() ? "" : grunner.front());
        if (t.God) {
            EXPECT_EQ(post.Etikett, t.Feillinje);
            EXPECT_FALSE(post.Punkter.empty());
            EXPECT_EQ(r.Filer.size(), 1u);
            continue;
        }
        const std::string linje = ImportFeillinje(ImportradHvor(t.Felter), grunner);
        if (t.Feillinje != nullptr) {
            EXPECT_EQ(linje, t.Feillinje);
        } else {
            // The reader's reason, the file named once, one full stop.
            EXPECT_EQ(linje.rfind("bilde.s2p: ", 0), 0u) << linje;
            EXPECT_EQ(linje.find("bilde.s2p", 1), std::string::npos) << linje;
            EXPECT_EQ(linje.find(".."), std::string::npos) << linje;
        }
    }
    // The standard core fills the dimensions; the method as given.
    TImportRad r;
    TArkivpost post;
    std::vector<std::string> grunner;
    ASSERT_TRUE(LesImportrad(tilfeller[0].Felter, m.Sti, Kildekjernene(), r, post, grunner));
    EXPECT_EQ(post.Kjerne, "FT-37");
    EXPECT_EQ(post.Inndata.OD, "9,50");
    EXPECT_FALSE(post.Inndata.UkjenteMaal);
    EXPECT_EQ(post.Inndata.Maate, mmS11Refleksjon);
}

TEST(Importmappe, MappenMedOgUtenTabell)
{
    TMidlertidigMappe m;
    FyllSkuff(m);
    TImportmappe inn;
    std::vector<std::string> feil;
    ASSERT_TRUE(LesImportmappe(m.Sti, inn, feil)) << (feil.empty() ? "" : feil[0]);
    EXPECT_FALSE(inn.HarTabell);
    std::vector<std::string> filer;
    for (const TImportfelter& r : inn.Rader) filer.push_back(r.Fil);
    EXPECT_EQ(filer, (std::vector<std::string>{"a2.s1p", "a10.s1p", "B.S2P", "bilde.s2p", "c.S1p"}));
    EXPECT_TRUE(inn.UtenforTabellen.empty());

    // With a table: its rows first, then the files none of its rows names
    // (in fil or fil2), by name.
    m.Skriv(ImporttabellNavn,
            "fil;etikett;kjerne;n;fil2;n2\n"
            "a2.s1p;Skuff 1;FT-37;2;a10.s1p;4\n"
            "c.S1p + under/x.s1p;Skuff 2;;;;\n");
    ASSERT_TRUE(LesImportmappe(m.Sti, inn, feil)) << (feil.empty() ? "" : feil[0]);
    EXPECT_TRUE(inn.HarTabell);
    ASSERT_EQ(inn.Rader.size(), 4u);
    EXPECT_EQ(inn.Rader[0].Etikett, "Skuff 1");
    EXPECT_EQ(inn.Rader[0].Linje, 2);
    EXPECT_EQ(inn.Rader[1].Linje, 3);
    EXPECT_EQ(inn.Rader[2].Fil, "B.S2P");
    EXPECT_EQ(inn.Rader[3].Fil, "bilde.s2p");
    EXPECT_EQ(inn.UtenforTabellen, (std::vector<std::string>{"B.S2P", "bilde.s2p"}));

    // A table with a bad header is the folder's fault, named.
    m.Skriv(ImporttabellNavn, "fil;vekt\nc.S1p;12 g\n");
    EXPECT_FALSE(LesImportmappe(m.Sti, inn, feil));
    ASSERT_EQ(feil.size(), 1u);
    EXPECT_NE(feil[0].find("ukjent kolonne «vekt»"), std::string::npos) << feil[0];

    // A folder without Touchstone files.
    TMidlertidigMappe tom;
    tom.Skriv("bilde.png", std::string_view(Png, sizeof Png - 1));
    EXPECT_FALSE(LesImportmappe(tom.Sti, inn, feil));
    ASSERT_EQ(feil.size(), 1u);
    EXPECT_NE(feil[0].find("har ingen Touchstone-filer (.s1p/.s2p)"), std::string::npos) << feil[0];
}
