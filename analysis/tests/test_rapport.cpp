// The report's inputs as the analysis used them, the CSV of the results and
// the title line of a picture.
#include "rapport.h"

#include <gtest/gtest.h>

namespace {

TEST(RapportInndata, SomAnalysenBrukteDem)
{
    TInndata inn;
    inn.Z0 = "abc";
    inn.ZMax = "";
    inn.FMaksMHz = "30";
    inn.LsNH = "12,5";
    inn.Robust = true;
    TAnalyseOppsett o;
    LesInndata(inn, o);
    const auto linjer = RapportInndata(o, "FT-240, 61 × 35,55 × 12,7 mm, N = 2");
    const std::vector<std::pair<std::string, std::string>> ventet = {
        {"Kjerne", "FT-240, 61 × 35,55 × 12,7 mm, N = 2"},
        {"Målemåte", "S21 serie gjennom (Q7ZRV, anbefalt)"},
        {"Z0", "50 Ω"},
        {"Gyldig |Z|", "10 – ingen øvre grense"},
        {"Største strøkapasitans", "20 pF"},
        {"Analyser opp til", "30 MHz"},
        {"Tilledning Ls", "12,5 nH"},
        {"Robust tilpasning", "ja"},
    };
    EXPECT_EQ(linjer, ventet);
    inn = TInndata{};
    inn.Robust = false;
    inn.Fargekode = 2;
    LesInndata(inn, o);
    const auto standard = RapportInndata(o, "x");
    // A colour code is an iron powder's.
    ASSERT_EQ(standard.size(), 10u);
    EXPECT_EQ(standard[8], (std::pair<std::string, std::string>{"Fargekode", "rød"}));
    EXPECT_EQ(standard[9], (std::pair<std::string, std::string>{"Kjernetype", "jernpulver (malt)"}));
    EXPECT_EQ(standard[3].second, "10 – 20000 Ω");
    EXPECT_EQ(standard[5].second, "auto (0,8 × resonans)");
    EXPECT_EQ(standard[6].second, "ikke målt");
    EXPECT_EQ(standard[7].second, "nei");
    inn.Fargekode = 0;
    inn.Kjernetype = ktFerritt;
    LesInndata(inn, o);
    const auto ferritt = RapportInndata(o, "x");
    ASSERT_EQ(ferritt.size(), 9u);
    EXPECT_EQ(ferritt[8], (std::pair<std::string, std::string>{"Kjernetype",
                                                               "ferritt (umalt, grå eller svart)"}));
}

TEST(ResultaterCsv, SemikolonOgAnforselstegn)
{
    EXPECT_EQ(ResultaterCsv({"Nr.", "Materiale", "Merknad"},
                            {{"1", "Fair-Rite 43", "NiZn; 10 kHz"}, {"2", "A \"B\"", ""}}),
              "Nr.;Materiale;Merknad\r\n1;Fair-Rite 43;\"NiZn; 10 kHz\"\r\n2;\"A \"\"B\"\"\";\r\n");
    EXPECT_EQ(ResultaterCsv({"Nr."}, {}), "Nr.\r\n");
    // A line break inside a field (a note of a material of one's own) stays
    // inside its quotes, whichever line end it is.
    EXPECT_EQ(ResultaterCsv({"Merknad"}, {{"linje 1\nlinje 2"}, {"a\r\nb"}, {"c\rd"}}),
              "Merknad\r\n\"linje 1\nlinje 2\"\r\n\"a\r\nb\"\r\n\"c\rd\"\r\n");
}

TEST(ResultatfilCsv, MerkeOgLinjeOmMaalingenFoerTabellen)
{
    EXPECT_EQ(ResultatfilCsv("t.s2p", "FT-50A, 12,7 × 7,9 × 6,35 mm, N = 8", {"Nr.", "Materiale"}, {{"1", "A"}}),
              "\xEF\xBB\xBF" "Måling: t.s2p;Kjerne: FT-50A, 12,7 × 7,9 × 6,35 mm, N = 8\r\nNr.;Materiale\r\n1;A\r\n");
    // A name with the separator in it stays one field.
    EXPECT_EQ(ResultatfilCsv("a;b.s2p", "T37", {"Nr."}, {}),
              "\xEF\xBB\xBF" "\"Måling: a;b.s2p\";Kjerne: T37\r\nNr.\r\n");
}

TEST(Bildetittel, DeKjenteDelene)
{
    EXPECT_EQ(Bildetittel("t.s2p", "FT-240, 61 × 35,55 × 12,7 mm, N = 2", "Fair-Rite 43"),
              "t.s2p – FT-240, 61 × 35,55 × 12,7 mm, N = 2 – Beste treff: Fair-Rite 43");
    EXPECT_EQ(Bildetittel("t.s2p", "egne mål", ""), "t.s2p – egne mål");
    EXPECT_EQ(Bildetittel("", "", ""), "");
}

}  // namespace
