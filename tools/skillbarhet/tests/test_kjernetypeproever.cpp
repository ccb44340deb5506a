// The ensemble with the core's kind given holds what the reliability table
// promises on a small ensemble with a fixed seed (the held-out seed 2; the
// factor was set on seeds 101, 505, 606 and 707): with the right kind the
// grades keep their floors and the answers are no worse than without it;
// with the wrong kind the measurement contradicts it in most cases and the
// grades still keep their floors.
#include "kjernetypeproever.h"

#include "kildebibliotek.h"

#include <gtest/gtest.h>

TEST(KjernetypePaalitelighet, GulveneHolderPaaEnFastSamling)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    constexpr std::uint32_t Fro = 2;
    constexpr int Antall = 200;
    TKjernetypePaalitelighet u;
    VurderKjernetypeProever(LagProever(bibliotek, Antall, Fro), bibliotek, Fro, u);

    for (const TPaalitelighet* p : {&u.Uten, &u.Riktig, &u.Feil}) {
        EXPECT_EQ(p->Totalt, Antall);
        const TGradTelling& god = p->Grad[skGod];
        const TGradTelling& middels = p->Grad[skMiddels];
        EXPECT_GE(god.Riktig, 0.95 * god.Antall) << god.Riktig << " av " << god.Antall;
        EXPECT_GE(middels.Riktig, 0.80 * middels.Antall) << middels.Riktig << " av " << middels.Antall;
    }
    auto godOgMiddels = [](const TPaalitelighet& p) {
        return p.Grad[skGod].Antall + p.Grad[skMiddels].Antall;
    };
    auto riktige = [](const TPaalitelighet& p) {
        int n = 0;
        for (const TGradTelling& g : p.Grad) n += g.Riktig;
        return n;
    };
    // The right kind: at least as many answers graded and right, the turn
    // check at least as good, seldom contradicted.
    EXPECT_GE(godOgMiddels(u.Riktig), godOgMiddels(u.Uten));
    EXPECT_GE(riktige(u.Riktig), riktige(u.Uten));
    EXPECT_GE(u.Riktig.RiktigeForslag, u.Uten.RiktigeForslag);
    EXPECT_LE(u.Riktig.FalskeForslag, 1);
    EXPECT_LE(u.RiktigMotsagt, 0.05 * Antall);
    // The right kind takes away answers of the other kind; the wrong one
    // adds few.
    EXPECT_LT(u.AnnenTypeRiktig, u.AnnenTypeUten);
    EXPECT_LE(u.AnnenTypeFeil, u.AnnenTypeUten + 0.1 * Antall);
    // The wrong kind: said in most cases.
    EXPECT_EQ(u.FeilGitt, Antall);
    EXPECT_GE(u.FeilMotsagt, 0.8 * Antall);

    const std::vector<std::string> linjer = KjernetypeRapport(u, Antall, Fro);
    int rader = 0;
    for (const std::string& l : linjer) {
        if (l.rfind("god ", 0) == 0 || l.rfind("middels ", 0) == 0 || l.rfind("svak ", 0) == 0 ||
            l.rfind("ingen ", 0) == 0) {
            ++rader;
        }
    }
    EXPECT_EQ(rader, 12);
    EXPECT_EQ(linjer[linjer.size() - 2].rfind("Med feil kjernetype: motsagt i ", 0), 0u);
    EXPECT_EQ(linjer.back().rfind("Svaret av den andre typen enn kjernens: ", 0), 0u) << linjer.back();
}
