#include "kjerner.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path LevertListe = fs::path(KJERNFIN_KILDEMAPPE) / "kjerner.txt";

std::string Beskriv(const TKjerne& k)
{
    return k.Navn + "|" + std::to_string(k.OD) + "|" + std::to_string(k.ID) + "|" +
           std::to_string(k.H) + "|" + k.Merknad;
}

std::vector<std::string> Beskriv(const TKjerner& kjerner)
{
    std::vector<std::string> r;
    for (const TKjerne& k : kjerner) r.push_back(Beskriv(k));
    return r;
}

class KjerneMappe : public ::testing::Test {
protected:
    void Skriv(const fs::path& fil, const std::string& innhold)
    {
        fs::create_directories(fil.parent_path());
        std::ofstream(fil, std::ios::binary) << innhold;
    }
    TMidlertidigMappe Midlertidig;
    const fs::path Mappe = Midlertidig.Sti;
};

const TKjerner Testliste = {
    {"T-200", "jernpulver", 50.8, 31.75, 14.0},
    {"T-200 kopi", "", 50.8, 31.75, 14.0},
    {"FT-240", "ferritt", 61.0, 35.55, 12.7},
};

}  // namespace

TEST(LesKjernerTekst, Linjeformatet)
{
    const TKjerner k = LesKjernerTekst(
        "\xEF\xBB\xBF"
        "FT-37; 9.50; 4.75; 3.30; Ferritt\r\n"      // BOM before the first line
        "# FT-50; 12.70; 7.15; 4.90; kommentar\r\n"
        "   # innrykket kommentar\r\n"
        "\r\n"
        "T-5; 1,27; 0,56\r\n"                         // three fields
        "T-7; 1,78; 0,89; 0,64\r\n"                   // four fields: no remark
        "\"FT;82\"; 21; 13,2; 6,35; \"blanding \"\"43\"\"; og 61\"; ekstra\r\n"
        "FT-100; 25,4; femten; 6,35; ikke tall\r\n"  // unparsable number
        "FT-114; 29; 19; 7,5x\r\n"
        "  Stabel ; 10 ; 5 ; \xE2\x88\x92" "2 ;  fire felt etter  \r"  // CR-only lines
        "TDK R10x6x4; 10.0; 6.0; 4.0;\r"
        "FT-140;35.55;23;12.7;\"uten slutt; på sitat");
    EXPECT_EQ(Beskriv(k), (std::vector<std::string>{
                              Beskriv({"FT-37", "Ferritt", 9.5, 4.75, 3.3}),
                              Beskriv({"T-7", "", 1.78, 0.89, 0.64}),
                              Beskriv({"FT;82", "blanding \"43\"; og 61", 21, 13.2, 6.35}),
                              Beskriv({"Stabel", "fire felt etter", 10, 5, -2}),
                              Beskriv({"TDK R10x6x4", "", 10, 6, 4}),
                              Beskriv({"FT-140", "uten slutt; på sitat", 35.55, 23, 12.7}),
                          }));
    EXPECT_EQ(k[0].OD, 9.5);
    EXPECT_EQ(k[2].ID, 13.2);
    EXPECT_TRUE(LesKjernerTekst("").empty());
    EXPECT_TRUE(LesKjernerTekst("\xEF\xBB\xBF").empty());
}

TEST(LesKjerner, DenLeverteListen)
{
    TKjerner k;
    ASSERT_TRUE(LesKjerner(LevertListe, k));
    ASSERT_EQ(k.size(), 71u);
    EXPECT_EQ(Beskriv(k.front()),
              Beskriv({"FT-16", "Ferritt (Fair-Rite/Amidon), vanlige blandinger 43, 61, 31, 77", 3.94,
                       2.24, 1.27}));
    for (const TKjerne& kjerne : k) {
        EXPECT_FALSE(kjerne.Navn.empty());
        EXPECT_GT(kjerne.OD, kjerne.ID) << kjerne.Navn;
        EXPECT_GT(kjerne.ID, 0.0) << kjerne.Navn;
        EXPECT_GT(kjerne.H, 0.0) << kjerne.Navn;
        EXPECT_EQ(FinnKjerneNavn(k, kjerne.Navn), &kjerne - k.data()) << kjerne.Navn;
    }
    // The window's default dimensions are those of the FT-240.
    const int valg = KjerneValgForTekster(k, "61", "35,55", "12,7");
    ASSERT_GE(valg, 1);
    EXPECT_EQ(k[static_cast<size_t>(valg - 1)].Navn, "FT-240");
}

TEST_F(KjerneMappe, FilSomIkkeKanLeses)
{
    TKjerner k = Testliste;
    EXPECT_FALSE(LesKjerner(Mappe / "kjerner.txt", k));
    EXPECT_TRUE(k.empty());
    k = Testliste;
    EXPECT_FALSE(LesKjerner(Mappe, k));
    EXPECT_TRUE(k.empty());
    Skriv(Mappe / "kjerner.txt", "# bare kommentar\n");
    k = Testliste;
    EXPECT_TRUE(LesKjerner(Mappe / "kjerner.txt", k));
    EXPECT_TRUE(k.empty());
}

TEST_F(KjerneMappe, FinnKjernefilPaaTreSteder)
{
    const fs::path program = Mappe / "prefiks" / "bin";
    fs::create_directories(program);
    EXPECT_EQ(FinnKjernefil(program), fs::path());

    // A folder of that name is no list.
    fs::create_directories(program / "kjerner.txt");
    EXPECT_EQ(FinnKjernefil(program), fs::path());

    Skriv(Mappe / "prefiks" / "share" / "kjernfin" / "kjerner.txt", "x; 1; 2; 3\n");
    EXPECT_EQ(FinnKjernefil(program), program / ".." / "share" / "kjernfin" / "kjerner.txt");
    Skriv(Mappe / "prefiks" / "kjerner.txt", "x; 1; 2; 3\n");
    EXPECT_EQ(FinnKjernefil(program), program / ".." / "kjerner.txt");
    fs::remove(program / "kjerner.txt");
    Skriv(program / "kjerner.txt", "x; 1; 2; 3\n");
    EXPECT_EQ(FinnKjernefil(program), program / "kjerner.txt");
}

TEST(FinnKjerne, InnenforSeksTusendelerMillimeter)
{
    struct Tilfelle {
        const char* OD;
        const char* ID;
        const char* H;
        int Valg;
    };
    const Tilfelle tilfeller[] = {
        {"50,80", "31,75", "14,00", 1},   // the first of two equal cores
        {"50.8", "31.75", "14", 1},
        {"50,805", "31,745", "14,0059", 1},
        {"50,807", "31,75", "14", 0},      // 0.007 mm off
        {"50,90", "31,75", "14", 0},       // one digit changed
        {"50,80", "31,75", "14,01", 0},
        {"61", "35,55", "12,7", 3},
        {"61,00", "35,55", "", 0},         // one text does not parse
        {"61", "tretti", "12,7", 0},
    };
    for (const Tilfelle& t : tilfeller) {
        EXPECT_EQ(KjerneValgForTekster(Testliste, t.OD, t.ID, t.H), t.Valg)
            << t.OD << " " << t.ID << " " << t.H;
    }
    EXPECT_EQ(FinnKjerne(Testliste, 61.0, 35.55, 12.7), 2);
    EXPECT_EQ(FinnKjerne(Testliste, 60.0, 35.55, 12.7), -1);
    EXPECT_EQ(FinnKjerne({}, 61.0, 35.55, 12.7), -1);
}

TEST(KjerneHint, ToDesimaler)
{
    EXPECT_EQ(KjerneHint(Testliste[2]), "FT-240: OD 61,00, ID 35,55, h 12,70 mm. ferritt");
    EXPECT_EQ(KjerneHint(Testliste[1]), "T-200 kopi: OD 50,80, ID 31,75, h 14,00 mm. ");
}

TEST(FinnKjerneNavn, EksaktFoerstSaaLoesere)
{
    const TKjerner k = {{"A-B", "", 1, 0.5, 1}, {"ab", "", 2, 1, 1}, {"FT-240", "", 61, 35.55, 12.7},
                        {"TDK R10x6x4", "", 10, 6, 4}};
    EXPECT_EQ(FinnKjerneNavn(k, "ab"), 1);        // exact before the looser match of "A-B"
    EXPECT_EQ(FinnKjerneNavn(k, "AB"), 0);
    EXPECT_EQ(FinnKjerneNavn(k, "ft240"), 2);
    EXPECT_EQ(FinnKjerneNavn(k, "FT 240"), 2);
    EXPECT_EQ(FinnKjerneNavn(k, "tdk r10x6x4"), 3);
    EXPECT_EQ(FinnKjerneNavn(k, "T-240"), -1);
    EXPECT_EQ(FinnKjerneNavn(k, "FT-2400"), -1);
    EXPECT_EQ(FinnKjerneNavn(k, ""), -1);
    EXPECT_EQ(FinnKjerneNavn(k, " - "), -1);
}

TEST(NaereKjernenavn, NaermesteFoerst)
{
    TKjerner k;
    ASSERT_TRUE(LesKjerner(LevertListe, k));
    const std::vector<std::string> ft241 = NaereKjernenavn(k, "FT-241");
    ASSERT_FALSE(ft241.empty());
    EXPECT_EQ(ft241.front(), "FT-240");
    EXPECT_LE(ft241.size(), 5u);

    // As near as FT-140A, but the same for longer from the start.
    EXPECT_EQ(NaereKjernenavn(k, "FT240a", 2), (std::vector<std::string>{"FT-240", "FT-140A"}));

    const std::vector<std::string> t37 = NaereKjernenavn(k, "t 37a", 3);
    ASSERT_EQ(t37.size(), 3u);
    EXPECT_EQ(t37.front(), "T-37");

    EXPECT_EQ(NaereKjernenavn(k, "240").front(), "FT-240");
    EXPECT_TRUE(NaereKjernenavn(k, "kvadratisk spole").empty());
    EXPECT_TRUE(NaereKjernenavn(k, "FT-241", 0).empty());
    EXPECT_TRUE(NaereKjernenavn({}, "FT-241").empty());
}
