// The real FT37-43 measurement (Fair-Rite 43, 2 turns, S11 reflection on a
// NanoVNA) with the robust fit: the leads' share of the impedance at the low
// end and the stray capacitance at the top are weighted down and the
// µ-scale held within a factor 1.2, so that the 2020 table of 43 comes
// first, and the summary names the materials it cannot be told from.
#include "kjoring.h"
#include "presentasjon.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Fil =
    fs::path(KJERNFIN_DELTMAPPE) / "testdata" / "touchstone" / "known-core-t37-43.s1p";
const fs::path Bibliotek = fs::path(KJERNFIN_KILDEMAPPE) / "materialer";

}  // namespace

TEST(EkteMaalingRobust, FT37_43GirFairRite43FoerstOgISettet)
{
    if (!fs::is_regular_file(Fil)) GTEST_SKIP() << "mangler " << Fil;

    TPunkter punkter;
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Fil, punkter, z0, melding)) << melding;
    TMaterialer materialer;
    std::string feiltekst;
    ASSERT_GT(LesMaterialer(Bibliotek, materialer, feiltekst), 0);

    // The window after opening a one-port file, with the robust fit ticked.
    TAnalyseOppsett oppsett;
    oppsett.Maate = mmS11Refleksjon;
    oppsett.Z0 = 50.0;
    oppsett.ZMin = 2.0;
    oppsett.ZMax = 2000.0;
    oppsett.KjerneMaal = {9.55, 4.75, 3.2, 2};
    oppsett.CpMaks = 20.0;
    oppsett.Robust = true;

    TAnalyseKjoring k;
    KjorAnalyse(punkter, oppsett, materialer, k);
    ASSERT_EQ(k.Resultater.size(), materialer.size());
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Fair-Rite 43");
    // The set holds it, and the second table of 43 with it.
    const std::vector<std::string> settet = IkkeSkillbareNavn(k);
    ASSERT_GE(settet.size(), 2u);
    EXPECT_EQ(settet[0], "Fair-Rite 43");
    EXPECT_NE(std::find(settet.begin(), settet.end(), "Fair-Rite 43 (eldre tabell)"),
              settet.end());

    const std::vector<std::string> linjer =
        SammendragLinjer(k, punkter.size(), "known-core-t37-43.s1p", oppsett);
    ASSERT_GE(linjer.size(), 3u);
    EXPECT_EQ(linjer[2].rfind("Beste treff: Fair-Rite 43 – kan ikke skilles fra ", 0), 0u)
        << linjer[2];
}
