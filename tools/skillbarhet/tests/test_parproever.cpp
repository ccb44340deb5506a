// The two-winding cases hold what the reliability table promises on a
// small ensemble with a fixed seed (the held-out seed 2; the pair check
// was set on seeds 101, 505, 606 and 707): the grades of the joint answer
// keep their floors, the set is no larger than with one winding, no false
// pair is suggested with the right pair, and a wrong pair is mended.
#include "parproever.h"

#include "kildebibliotek.h"
#include "kjernetype.h"
#include "toviklinger.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ParPaalitelighet, GulveneHolderPaaEnFastSamling)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    constexpr std::uint32_t Fro = 2;
    const std::vector<TParProeve> proever = LagParProever(bibliotek, 60, Fro);
    ASSERT_EQ(proever.size(), 60u);
    TParPaalitelighet u;
    VurderParProever(proever, bibliotek, Fro, u);

    const TGradTelling& god = u.Felles.Grad[skGod];
    const TGradTelling& middels = u.Felles.Grad[skMiddels];
    EXPECT_EQ(u.Felles.Totalt, 60);
    EXPECT_GE(god.Riktig, 0.95 * god.Antall) << god.Riktig << " av " << god.Antall;
    EXPECT_GE(middels.Riktig, 0.80 * middels.Antall) << middels.Riktig << " av " << middels.Antall;
    EXPECT_GT(god.Antall + middels.Antall, 10);
    // Two windings name no more families than either winding alone.
    EXPECT_LE(SumSett(u.Felles), SumSett(u.Forste));
    EXPECT_LE(SumSett(u.Felles), SumSett(u.Andre));
    EXPECT_LE(u.Avvist, 8);

    // The pair check: no false suggestion with the right pair, and where
    // the joint analysis runs a wrong pair is mended in most cases, seldom
    // with another wrong one.
    EXPECT_EQ(u.RiktigParGitt, 60);
    EXPECT_EQ(u.FalskeForslag, 0);
    EXPECT_EQ(u.FalskeAvvik, 0);
    int gitt = 0, riktige = 0, andre = 0;
    for (int f = pfEnVinding; f <= pfFaktor2; ++f) {
        EXPECT_GT(u.FeilGitt[f], 15) << f;
        gitt += u.FeilGitt[f] - u.FeilAvvist[f];
        riktige += u.RiktigeForslag[f];
        andre += u.AndreForslag[f];
    }
    EXPECT_GE(riktige, 0.85 * gitt) << riktige << " av " << gitt;
    EXPECT_LE(andre, 0.1 * gitt) << andre << " av " << gitt;

    // The report: a row per grade for the joint answer and for each winding
    // alone, and the pair check's lines.
    const std::vector<std::string> linjer = ParPaalitelighetRapport(u, 60, Fro);
    int rader = 0, parsjekk = 0;
    for (const std::string& l : linjer) {
        if (l.rfind("god ", 0) == 0 || l.rfind("middels ", 0) == 0 || l.rfind("svak ", 0) == 0 ||
            l.rfind("ingen ", 0) == 0) {
            ++rader;
        }
        if (l.rfind("Parsjekken", 0) == 0) ++parsjekk;
    }
    EXPECT_EQ(rader, 12);  // "God eller middels" begins with a capital
    EXPECT_EQ(parsjekk, 3);
}

TEST(ParPaalitelighet, ParetTrekkesSomBrukerneVikler)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    const std::vector<TParProeve> a = LagParProever(bibliotek, 200, 11);
    const std::vector<TParProeve> b = LagParProever(bibliotek, 200, 11);
    int dobbelt = 0, enMer = 0, feil = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const TParProeve& p = a[i];
        EXPECT_EQ(p.Proeve.Material, b[i].Proeve.Material);
        EXPECT_EQ(p.N2, b[i].N2);
        EXPECT_TRUE(p.Proeve.AvvikBareKjernen);
        EXPECT_GE(p.Proeve.Sann.N, 1);
        EXPECT_GE(p.N2, 1);
        EXPECT_NE(p.Proeve.Sann.N, p.N2);
        const int lav = std::min(p.Proeve.Sann.N, p.N2), hoy = std::max(p.Proeve.Sann.N, p.N2);
        dobbelt += hoy == 2 * lav;
        enMer += hoy == lav + 1;
        if (p.Feil == pfIngen) continue;
        ++feil;
        // The stated pair is off in one count only, by one turn or a factor 2.
        const int d1 = p.FeilN1 - p.Proeve.Sann.N, d2 = p.FeilN2 - p.N2;
        EXPECT_TRUE((d1 == 0) != (d2 == 0));
        const int sann = d1 != 0 ? p.Proeve.Sann.N : p.N2;
        const int oppgitt = d1 != 0 ? p.FeilN1 : p.FeilN2;
        if (p.Feil == pfEnVinding) {
            EXPECT_EQ(std::abs(oppgitt - sann), 1);
        } else {
            EXPECT_TRUE(oppgitt == 2 * sann || 2 * oppgitt == sann);
        }
        EXPECT_NE(p.FeilN1, p.FeilN2);
    }
    EXPECT_GT(dobbelt, 40);
    EXPECT_GT(enMer, 40);
    EXPECT_GT(feil, 160);
    // Both sweeps come out with their own noise.
    const TPunkter en = SyntetiserVikling(a[0], 1, 5);
    const TPunkter to = SyntetiserVikling(a[0], 2, 6);
    ASSERT_FALSE(en.empty());
    ASSERT_FALSE(to.empty());
    EXPECT_NE(en.back().S11, to.back().S11);
}

// Both counts twice the true ones keep the ratio and the leads: only the
// level tells the twin from the pair. With the core's kind the other kind's
// mixes of the same shape are held down in the pair check, and the right
// pair is found (a TDK K10 wound with 8 and 16 turns, stated as 8 and 32:
// case 35 of the tuning seed 505).
TEST(ParPaalitelighet, KjernetypenSkillerTvillingene)
{
    const TMaterialer bibliotek = LesKildebiblioteket();
    constexpr std::uint32_t Fro = 505;
    const std::vector<TParProeve> proever = LagParProever(bibliotek, 36, Fro);
    const TParProeve& p = proever[35];
    ASSERT_EQ(p.Proeve.Material->Navn, "TDK K10");
    ASSERT_EQ(p.Proeve.Sann.N, 8);
    ASSERT_EQ(p.N2, 16);
    ASSERT_EQ(p.FeilN1, 8);
    ASSERT_EQ(p.FeilN2, 32);
    const std::uint32_t f = Fro + 2 * 35;
    int par[2][2] = {};
    for (int k = 0; k < 2; ++k) {
        TVikling v1{SyntetiserVikling(p, 1, f), ProeveOppsett(p.Proeve, pmRobust, p.FeilN1), "A"};
        TVikling v2{SyntetiserVikling(p, 2, f + 1), ProeveOppsett(p.Proeve, pmRobust, p.FeilN2), "B"};
        if (k == 1) v1.Oppsett.Kjernetype = v2.Oppsett.Kjernetype = ktFerritt;
        TToViklingerSvar svar;
        KjorToViklinger(v1, v2, bibliotek, svar);
        ASSERT_TRUE(svar.Brukt) << svar.Avvist;
        par[k][0] = svar.ForeslaattN1;
        par[k][1] = svar.ForeslaattN2;
    }
    EXPECT_EQ(par[0][0], 16);
    EXPECT_EQ(par[0][1], 32);
    EXPECT_EQ(par[1][0], 8);
    EXPECT_EQ(par[1][1], 16);
}
