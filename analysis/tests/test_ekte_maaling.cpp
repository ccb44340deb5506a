// A real measurement analysed with the shipped library, as the window runs it:
// an FT37-43 (Fair-Rite 43) with 2 turns, measured with S11 reflection on a
// NanoVNA.
//
// The core is not identified as the 2020 table of 43 itself: its R = X lies
// at about 18.7 MHz (the 2020 table: 7.1 MHz) and its µ' falls off more
// slowly above 5 MHz, so Fair-Rite 44 and 46, whose curves roll off later,
// come before it. What the analysis must get right is the family: the first
// places belong to the 43-like NiZn materials, and a 43 table is among them.
//
// With the robust fit the leads' share of the impedance at the low end and
// the stray capacitance at the top are weighted down and the µ-scale held
// within a factor 1.2, so that the 2020 table of 43 comes first, and the
// summary names the materials it cannot be told from.
#include "kjoring.h"
#include "presentasjon.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Fil = fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p";
const fs::path Bibliotek = fs::path(KJERNFIN_KILDEMAPPE) / "materialer";

// The file analysed with the shipped library as the window analyses a
// one-port file: S11 reflection with its |Z| window, the default
// stray-capacitance limit, automatic upper frequency.
struct TFT37 {
    TPunkter Punkter;
    TMaterialer Materialer;
    TAnalyseOppsett Oppsett;
    TAnalyseKjoring K;
};

void Analyser(bool robust, TFT37& a, int n = 2, TKjernetype type = ktUkjent)
{
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Fil, a.Punkter, z0, melding)) << melding;
    std::string feiltekst;
    ASSERT_GT(LesMaterialer(Bibliotek, a.Materialer, feiltekst), 0);
    a.Oppsett.Maate = mmS11Refleksjon;
    a.Oppsett.Z0 = 50.0;
    a.Oppsett.ZMin = 2.0;
    a.Oppsett.ZMax = 2000.0;
    a.Oppsett.KjerneMaal = {9.55, 4.75, 3.2, n};
    a.Oppsett.CpMaks = 20.0;
    a.Oppsett.FMaks = 0.0;
    a.Oppsett.Robust = robust;
    a.Oppsett.Kjernetype = type;
    KjorAnalyse(a.Punkter, a.Oppsett, a.Materialer, a.K);
    ASSERT_EQ(a.K.Resultater.size(), a.Materialer.size());
}

}  // namespace

TEST(EkteMaaling, FT37_43KjennesIgjenSom43Familien)
{
    TFT37 a;
    Analyser(false, a);
    if (HasFatalFailure()) return;
    const TAnalyseKjoring& k = a.K;

    // The low-frequency permeability is that of 43 (catalogue µi about 800).
    EXPECT_GT(k.Sammendrag.MaaltMuI, 650.0);
    EXPECT_LT(k.Sammendrag.MaaltMuI, 950.0);

    const std::set<std::string> familien = {"Fair-Rite 43", "Fair-Rite 43 (eldre tabell)",
                                            "Fair-Rite 44", "Fair-Rite 46", "TDK K10"};
    int plass43 = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string& navn = k.Resultater[i].Material->Navn;
        EXPECT_EQ(familien.count(navn), 1u) << "plass " << i + 1 << ": " << navn;
        if (plass43 == 0 && navn.rfind("Fair-Rite 43", 0) == 0) plass43 = static_cast<int>(i) + 1;
    }
    EXPECT_GE(plass43, 1);
    EXPECT_LE(plass43, 3);
}

TEST(EkteMaaling, FT37_43MedRobustTilpasningGirFairRite43FoerstOgISettet)
{
    TFT37 a;
    Analyser(true, a);
    if (HasFatalFailure()) return;
    EXPECT_EQ(a.K.Resultater[0].Material->Navn, "Fair-Rite 43");
    // The set holds it, and the second table of 43 with it.
    const std::vector<std::string> settet = IkkeSkillbareNavn(a.K);
    ASSERT_GE(settet.size(), 2u);
    EXPECT_EQ(settet[0], "Fair-Rite 43");
    EXPECT_NE(std::find(settet.begin(), settet.end(), "Fair-Rite 43 (eldre tabell)"),
              settet.end());
    const std::vector<std::string> linjer =
        SammendragLinjer(a.K, a.Punkter.size(), "known-core-t37-43.s1p", a.Oppsett);
    ASSERT_GE(linjer.size(), 3u);
    // Both tables are one family: named once, and never each other's rival;
    // TDK K10 is an equivalent, named with it.
    EXPECT_EQ(linjer[2],
              "Beste treff: Fair-Rite 43 (begge tabellene passer) eller tilsvarende (TDK K10).");
    EXPECT_EQ(linjer[3].rfind("Med 95 % sikkerhet er kjernen ", 0), 0u) << linjer[3];
    EXPECT_EQ(linjer[3].find("eldre tabell"), std::string::npos) << linjer[3];
    EXPECT_EQ(linjer[4].find("eldre tabell"), std::string::npos) << linjer[4];
    EXPECT_EQ(a.K.Vurdering.Tilsvarende, std::vector<std::string>{"TDK K10"});
    EXPECT_EQ(a.K.Vurdering.Familie, "Fair-Rite 43");
    EXPECT_EQ(a.K.Vurdering.FamilieVisning, "Fair-Rite 43 (begge tabellene passer)");
}

TEST(EkteMaaling, FT37_43MedFeilAntallVindingerPekerPaaTo)
{
    // The file is a 2-turn measurement. With N = 1 or 4 the summary leads
    // with N = 2 and the answer there, 43, before the answer with the N given.
    for (const int n : {1, 4}) {
        SCOPED_TRACE(n);
        TFT37 a;
        Analyser(true, a, n);
        if (HasFatalFailure()) return;
        EXPECT_EQ(a.K.Vurdering.ForeslaattN, 2);
        EXPECT_LE(a.K.Vurdering.Sikkerhet, skSvak);
        const std::vector<std::string> linjer =
            SammendragLinjer(a.K, a.Punkter.size(), "known-core-t37-43.s1p", a.Oppsett);
        ASSERT_GE(linjer.size(), 5u);
        EXPECT_EQ(linjer[0], "Antall vindinger ser feil ut: målingen passer mye bedre med N = 2 "
                             "enn med N = " + std::to_string(n) + ".");
        EXPECT_EQ(linjer[1].rfind("Med N = 2: Fair-Rite 43 (begge tabellene passer) eller "
                                  "tilsvarende (TDK K10), sikkerhet ",
                                  0),
                  0u)
            << linjer[1];
        EXPECT_EQ(a.K.Vurdering.VedForeslaattN.Familie, "Fair-Rite 43");
        ASSERT_NE(a.K.Vurdering.VedForeslaattN.Beste, nullptr);
        EXPECT_EQ(a.K.Vurdering.VedForeslaattN.Beste->Navn, "Fair-Rite 43");
        EXPECT_EQ(linjer[4], "Svaret under gjelder N = " + std::to_string(n) + " som oppgitt:");
    }
    // With N = 3 the sweep fits Fair-Rite 44 (µi 500) at its own level 0,65
    // better than 43 at N = 2: the measurement cannot tell the turns, so no
    // N is suggested, but the level that does not match keeps the grade
    // at "svak" and says why.
    TFT37 tre;
    Analyser(true, tre, 3);
    if (HasFatalFailure()) return;
    EXPECT_EQ(tre.K.Vurdering.ForeslaattN, 0);
    EXPECT_TRUE(tre.K.Vurdering.SkalaLangtFra1);
    EXPECT_LE(tre.K.Vurdering.Sikkerhet, skSvak);
    const std::vector<std::string> linjer =
        SammendragLinjer(tre.K, tre.Punkter.size(), "known-core-t37-43.s1p", tre.Oppsett);
    EXPECT_TRUE(std::any_of(linjer.begin(), linjer.end(), [](const std::string& l) {
        return l.find("Senket fordi µ-nivået ikke passer med materialet") != std::string::npos;
    }));

    TFT37 riktig;
    Analyser(true, riktig, 2);
    if (HasFatalFailure()) return;
    EXPECT_EQ(riktig.K.Vurdering.ForeslaattN, 0);
}

// Three times the turns: with N = 6 the 2-turn core's level is nine times
// too low, and an iron powder (Micrometals -52) fits it as well as 43 does
// with 2 turns. Told that the core is a ferrite, the summary leads with
// N = 2 and 43, not with a ferrite contradicted by a level the turns made.
TEST(EkteMaaling, FT37_43MedTreGangerVindingeneOgFerrittPekerPaaTo)
{
    TFT37 uten;
    Analyser(true, uten, 6);
    if (HasFatalFailure()) return;
    EXPECT_EQ(uten.K.Vurdering.ForeslaattN, 0);

    TFT37 ferritt;
    Analyser(true, ferritt, 6, ktFerritt);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ferritt.K.Vurdering.ForeslaattN, 2);
    EXPECT_EQ(ferritt.K.Vurdering.VedForeslaattN.Familie, "Fair-Rite 43");
    EXPECT_EQ(ferritt.K.MotsagtKjernetype, ktUkjent);
}
