// The core an analysis used, as the summary, the status line and the copied
// rows name it.
#include "kjernetekst.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TKjerner Kjerner()
{
    return LesKjernerTekst("FT-240; 61; 35,55; 12,7; stor\nT37; 9,53; 5,21; 3,25\n");
}

TAnalyseOppsett Oppsett(double od, double id, double h, int n)
{
    TAnalyseOppsett o;
    o.KjerneMaal = {od, id, h, n};
    return o;
}

TEST(KjerneTekst, StandardEgneUkjenteOgUgyldige)
{
    const TKjerner k = Kjerner();
    EXPECT_EQ(KjerneTekst(Oppsett(61, 35.55, 12.7, 2), k), "FT-240, 61 × 35,55 × 12,7 mm, N = 2");
    EXPECT_EQ(KjerneTekst(Oppsett(9.53, 5.21, 3.25, 12), k), "T37, 9,53 × 5,21 × 3,25 mm, N = 12");
    EXPECT_EQ(KjerneTekst(Oppsett(12, 6, 4, 8), k), "egne mål 12 × 6 × 4 mm, N = 8");
    EXPECT_EQ(KjerneTekst(Oppsett(61, 70, 12.7, 2), k), "ugyldige mål");
    EXPECT_EQ(KjerneTekst(Oppsett(1e9, 35.55, 12.7, 2), k), "ugyldige mål");
    TAnalyseOppsett ukjente = Oppsett(0, 0, 0, 0);
    ukjente.UkjenteMaal = true;
    EXPECT_EQ(KjerneTekst(ukjente, k), "ukjente mål – bare kurveformen");
    EXPECT_EQ(AnalysertSomTekst(Oppsett(61, 35.55, 12.7, 2), k),
              "Analysert som FT-240, 61 × 35,55 × 12,7 mm, N = 2 — endre kjernen til venstre om "
              "det er feil.");
}

TEST(MedKjerne, BakDatalinjen)
{
    EXPECT_EQ(MedKjerne({"Data: a – 5 punkter. Målemåte: X.", "Målt µi ≈ 10."}, "T37, 1 × 0,5 × 1 mm, N = 1"),
              (std::vector<std::string>{"Data: a – 5 punkter. Målemåte: X. Kjerne: T37, 1 × 0,5 × 1 mm, N = 1.",
                                        "Målt µi ≈ 10."}));
    // After the lines on the number of turns, when they lead.
    EXPECT_EQ(MedKjerne({"Antall vindinger ser feil ut: …", "Data: a.", "Målt µi ≈ 10."}, "T37"),
              (std::vector<std::string>{"Antall vindinger ser feil ut: …", "Data: a. Kjerne: T37.",
                                        "Målt µi ≈ 10."}));
    const std::vector<std::string> ingen = {"Ingen måledata ennå."};
    EXPECT_EQ(MedKjerne(ingen, "T37"), ingen);
    EXPECT_TRUE(MedKjerne({}, "T37").empty());
}

TEST(EtterDatalinjen, EgenLinjeRettEtterData)
{
    EXPECT_EQ(EtterDatalinjen({"Antall vindinger ser feil ut: …", "Data: a.", "Målt µi ≈ 10."}, "Ny."),
              (std::vector<std::string>{"Antall vindinger ser feil ut: …", "Data: a.", "Ny.",
                                        "Målt µi ≈ 10."}));
    EXPECT_EQ(EtterDatalinjen({"Data: a."}, "Ny."), (std::vector<std::string>{"Data: a.", "Ny."}));
    const std::vector<std::string> ingen = {"Ingen måledata ennå."};
    EXPECT_EQ(EtterDatalinjen(ingen, "Ny."), ingen);
    EXPECT_EQ(EtterDatalinjen({"Data: a.", "b"}, ""), (std::vector<std::string>{"Data: a.", "b"}));
    EXPECT_EQ(LinjeTekst({"a", "b", "c"}), "a\r\nb\r\nc");
    EXPECT_EQ(LinjeTekst({}), "");
}

TEST(Z0Avvik, BareNaarZ0AvvikerFraFilen)
{
    const double ingen = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Z0Avvik(75, 50), "Z0 = 75 Ω, filen oppgir 50 Ω");
    EXPECT_EQ(Z0Avvik(50, 75), "Z0 = 50 Ω, filen oppgir 75 Ω");
    EXPECT_EQ(Z0Avvik(50.5, 50), "Z0 = 50,5 Ω, filen oppgir 50 Ω");
    EXPECT_EQ(Z0Avvik(50, 50), "");
    EXPECT_EQ(Z0Avvik(50, ingen), "");  // not from files
}

TEST(KopiTekst, KjerneOverskriftOgRader)
{
    EXPECT_EQ(KopiTekst("T37", {"Nr.", "Materiale"}, {{"1", "A"}, {"2", "B"}}),
              "Kjerne: T37\r\nNr.\tMateriale\r\n1\tA\r\n2\tB\r\n");
}

}  // namespace
