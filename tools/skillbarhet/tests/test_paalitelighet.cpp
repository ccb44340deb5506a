// The grades and the set hold what they promise on a small ensemble with a
// fixed seed (the held-out seed 2; the grades and the set were set on seeds
// 101, 505, 606 and 707): "god" names the right material or an equivalent
// in at least 95 % of its cases, "middels" in at least 80 %, with known and
// with unknown dimensions; the set holds the truth or an equivalent in 95 %
// of the cases with an answer, give or take what 150 cases can tell.
#include "familie.h"
#include "kildebibliotek.h"
#include "paalitelighet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

TEST(Paalitelighet, GradeneHolderGulvenePaaEnFastSamling)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    ASSERT_GT(bibliotek.size(), 80u);
    constexpr std::uint32_t Fro = 2;
    constexpr int Antall = 150;
    const std::vector<TProeve> proever = LagProever(bibliotek, Antall, Fro);
    ASSERT_EQ(proever.size(), static_cast<std::size_t>(Antall));
    TKjerner kjerner;
    ASSERT_TRUE(LesKjerner(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "kjerner.txt", kjerner));
    TPaalitelighet utfall[AntProeveModi];
    VurderProever(proever, bibliotek, Fro, utfall, &kjerner);

    for (const TProeveModus modus : {pmRobust, pmUkjenteMaal}) {
        SCOPED_TRACE(ProeveModusNavn(modus));
        const TPaalitelighet& p = utfall[modus];
        EXPECT_EQ(p.Totalt, Antall);
        const TGradTelling& god = p.Grad[skGod];
        const TGradTelling& middels = p.Grad[skMiddels];
        EXPECT_GE(god.Riktig, 0.95 * god.Antall) << god.Riktig << " av " << god.Antall;
        EXPECT_GE(middels.Riktig, 0.80 * middels.Antall)
            << middels.Riktig << " av " << middels.Antall;
        // The set: the truth in it in 95 % of the cases with an answer.
        int medSvar = 0, iSettet = 0;
        for (const int g : {skSvak, skMiddels, skGod}) {
            medSvar += p.Grad[g].Antall;
            iSettet += p.Grad[g].ISettet;
        }
        EXPECT_GE(iSettet, 0.93 * medSvar) << iSettet << " av " << medSvar;
    }
    // The grades are sharp: with known dimensions nearly half the cases are
    // "god" or "middels" (57 % over the 3000 held-out cases).
    const TPaalitelighet& robust = utfall[pmRobust];
    EXPECT_GE(robust.Grad[skGod].Antall + robust.Grad[skMiddels].Antall, 0.45 * Antall);

    // The turn check: no false suggestion with the right N on this sample
    // (at most 1 % over the large ensemble), and it does speak where the
    // level changes beyond the makers' tolerance.
    EXPECT_EQ(robust.RiktigNGitt, Antall);
    EXPECT_LE(robust.FalskeForslag, 1);
    // The check of the dimensions: other cores named in at most one case with
    // the right core, and the level said to be off in most of the cases
    // given another core's dimensions.
    EXPECT_LE(robust.FalskeKjerneForslag, 1);
    EXPECT_EQ(robust.FeilMaalGitt, Antall);
    EXPECT_GE(robust.FeilMaalVarslet, 0.4 * Antall);
    EXPECT_GE(robust.FeilMaalKjerne, 0.1 * Antall);
    EXPECT_GT(robust.FeilNPaavisbar, 50);
    EXPECT_GE(robust.RiktigePaavisbar, 0.45 * robust.FeilNPaavisbar)
        << robust.RiktigePaavisbar << " av " << robust.FeilNPaavisbar;
    // When it names another N for a wrong count, that is the right one.
    EXPECT_GE(robust.RiktigeForslag, 0.9 * (robust.RiktigeForslag + robust.AndreForslag))
        << robust.RiktigeForslag << " riktige, " << robust.AndreForslag << " andre";

    // The report has a row per grade and mode and the turn check's rates.
    const std::vector<std::string> linjer = PaalitelighetRapport(utfall, Antall, Fro);
    int rader = 0;
    for (const std::string& l : linjer) {
        if (l.rfind("god ", 0) == 0 || l.rfind("middels ", 0) == 0 || l.rfind("svak ", 0) == 0 ||
            l.rfind("ingen ", 0) == 0) {
            ++rader;
        }
    }
    EXPECT_EQ(rader, 4 * AntProeveModi);
}

TEST(Paalitelighet, SammeFroGirSammeSamling)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    const auto a = LagProever(bibliotek, 5, 11);
    const auto b = LagProever(bibliotek, 5, 11);
    const auto c = LagProever(bibliotek, 5, 12);
    ASSERT_EQ(a.size(), 5u);
    bool ulik = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Material, b[i].Material);
        EXPECT_EQ(a[i].LsNH, b[i].LsNH);
        EXPECT_EQ(a[i].Familie, MaterialFamilie(*a[i].Material));
        EXPECT_GE(a[i].Sann.N, 1);
        EXPECT_LE(a[i].Sann.N, ProeveNMaks);
        ulik = ulik || a[i].LsNH != c[i].LsNH;
        const TPunkter p = SyntetiserProeve(a[i], 1);
        const TPunkter q = SyntetiserProeve(a[i], 1);
        ASSERT_EQ(p.size(), q.size());
        if (!p.empty()) {
            EXPECT_EQ(p.back().S11, q.back().S11);
        }
    }
    EXPECT_TRUE(ulik);
}

// The ensemble against reality: the distributions are sorted, every table
// of a mix with two is a case, and its place in them a share.
TEST(Paalitelighet, VirkelighetenPlasseresIFordelingene)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    const TVirkelighet v = Virkelighet(bibliotek, 40, {2}, {}, "", {}, mmS21Serie);
    ASSERT_GT(v.AntallRiktige, 10);
    EXPECT_EQ(v.Kostnader.size(), static_cast<std::size_t>(v.AntallRiktige));
    EXPECT_TRUE(std::is_sorted(v.Kostnader.begin(), v.Kostnader.end()));
    EXPECT_TRUE(std::is_sorted(v.Marginer.begin(), v.Marginer.end()));
    std::vector<std::string> navn;
    for (const TVirkeligTilfelle& t : v.Tilfeller) {
        navn.push_back(t.Navn);
        EXPECT_GE(t.KostnadAndel, 0.0);
        EXPECT_LE(t.KostnadAndel, 1.0);
        // Each table's other table stands in for it: the answer is right.
        EXPECT_TRUE(t.Riktig) << t.Navn;
        EXPECT_NEAR(t.KostnadAndel,
                    static_cast<double>(std::lower_bound(v.Kostnader.begin(), v.Kostnader.end(),
                                                         t.Kostnad) -
                                        v.Kostnader.begin()) /
                        static_cast<double>(v.Kostnader.size()),
                    1e-12);
    }
    EXPECT_EQ(navn.size(), 4u);
    EXPECT_NE(std::find(navn.begin(), navn.end(),
                        "Fair-Rite 43 (eldre tabell) som kjerne, uten sin egen tabell"),
              navn.end());
    const std::vector<std::string> linjer = VirkelighetRapport(v);
    EXPECT_EQ(linjer.size(), 3u + v.Tilfeller.size());
}

// Leads that may be a large part of the measurement move the level as much
// as other dimensions would: a one-turn Micrometals -2 of the ensemble with
// 39 nH of leads (seed 303, case 50), whose level looks 5,7 times too high,
// names no other core.
TEST(Paalitelighet, TilledningerForklarerNivaaetFoerAndreKjerner)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    TKjerner kjerner;
    ASSERT_TRUE(LesKjerner(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "kjerner.txt", kjerner));
    const std::vector<TProeve> proever = LagProever(bibliotek, 51, 303);
    const TProeve& p = proever[50];
    ASSERT_EQ(p.Material->Navn, "Micrometals -2");
    ASSERT_EQ(p.Sann.N, 1);
    ASSERT_GT(p.LsNH, 35.0);
    TAnalyseOppsett o = ProeveOppsett(p, pmRobust, p.Sann.N);
    o.Kjerner = &kjerner;
    TAnalyseKjoring k;
    KjorAnalyse(SyntetiserProeve(p, 303 + 50), o, bibliotek, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_TRUE(k.Vurdering.TilledningUkjent);
    EXPECT_TRUE(k.Vurdering.PasserIkke || k.Vurdering.SkalaLangtFra1 || k.Vurdering.ForeslaattN > 0);
    EXPECT_TRUE(k.Vurdering.AndreKjerner.empty());
}
