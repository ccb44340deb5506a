#include "kontroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TZPunkt Gyldig(double f, double r, double x, double mu1 = std::nan(""))
{
    TZPunkt p;
    p.Frekvens = f;
    p.Z = {r, x};
    p.Gyldig = true;
    p.IAnalyse = true;
    p.Mu1 = mu1;
    p.Mu2 = std::nan("");
    return p;
}

TZPunkt NegativR(double f, double r)
{
    TZPunkt p;
    p.Frekvens = f;
    p.Z = {r, 100.0};
    p.NegativR = true;
    return p;
}

// A clean inductive sweep: n valid points from 1 MHz, X rising, R small.
TZPunkter Induktiv(int n, double f0 = 1e6)
{
    TZPunkter z;
    for (int i = 0; i < n; ++i) {
        const double f = f0 * std::pow(1.1, i);
        z.push_back(Gyldig(f, 1.0, 10.0 + i));
    }
    return z;
}

bool Har(const std::string& tekst, const std::string& del) { return tekst.find(del) != std::string::npos; }

}  // namespace

TEST(Nullgjennomgang, InterpolererLogaritmiskIFrekvens)
{
    EXPECT_NEAR(Nullgjennomgang(-5.0, 5.0, 20e6, 10e6), std::sqrt(10e6 * 20e6), 1e-3);
    EXPECT_NEAR(Nullgjennomgang(0.0, 5.0, 20e6, 10e6), 20e6, 1e-6);
    EXPECT_DOUBLE_EQ(Nullgjennomgang(3.0, 3.0, 20e6, 10e6), 20e6);
}

TEST(Median, SortererDeForsteOgGirMidten)
{
    std::vector<double> v{5, 1, 4, 2, 3, 99};
    EXPECT_DOUBLE_EQ(Median(v, 5), 3.0);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[4], 5.0);
    EXPECT_EQ(v[5], 99.0);  // beyond the count: untouched
    std::vector<double> par{4, 1, 3, 2};
    EXPECT_DOUBLE_EQ(Median(par, 4), 2.5);
    std::vector<double> tom;
    EXPECT_TRUE(std::isnan(Median(tom, 0)));
}

TEST(KontrollerData, IngenGyldigePunkter)
{
    TZPunkter z{NegativR(1e6, -3.0)};
    z.push_back(TZPunkt{});
    TAnalyseOppsett o;
    TSammendrag s;
    s.Merknader = "gammelt";
    KontrollerData(z, o, s);
    EXPECT_EQ(s.AntGyldige, 0);
    EXPECT_EQ(s.AntIAnalyse, 0);
    EXPECT_TRUE(std::isnan(s.FGyldigFra));
    EXPECT_TRUE(std::isnan(s.FGyldigTil));
    EXPECT_TRUE(std::isnan(s.FNullX));
    EXPECT_TRUE(std::isnan(s.FRlikX));
    EXPECT_TRUE(std::isnan(s.MaaltMuI));
    EXPECT_FALSE(Har(s.Merknader, "gammelt"));
    EXPECT_FALSE(Har(s.Merknader, "Første resonans"));
    EXPECT_FALSE(Har(s.Merknader, "Analysen bruker"));
    EXPECT_TRUE(Har(s.Merknader, "Få punkter i analysen (0). Sjekk målemåten, området for gyldig "
                                 "|Z| og øvre frekvensgrense.\r\n"));
}

TEST(KontrollerData, FaaPunkterGrensenErTi)
{
    for (int n : {9, 10}) {
        TZPunkter z = Induktiv(n);
        TSammendrag s;
        KontrollerData(z, TAnalyseOppsett{}, s);
        EXPECT_EQ(s.AntIAnalyse, n);
        EXPECT_EQ(Har(s.Merknader, "Få punkter i analysen ("), n < 10) << n;
    }
}

TEST(KontrollerData, NullgjennomgangAvXGirResonansOgOvreGrense)
{
    TZPunkter z = Induktiv(6, 1e6);
    z.push_back(Gyldig(10e6, 2.0, 5.0));
    z.push_back(Gyldig(20e6, 2.0, -5.0));
    z.push_back(Gyldig(30e6, 2.0, -50.0));
    TSammendrag s;
    KontrollerData(z, TAnalyseOppsett{}, s);
    const double fnull = std::sqrt(10e6 * 20e6);
    EXPECT_NEAR(s.FNullX, fnull, 1e-3);
    EXPECT_NEAR(s.FResonans, fnull, 1e-3);
    EXPECT_NEAR(s.FOvre, 0.8 * fnull, 1e-3);
    EXPECT_FALSE(s.FOvreManuell);
    // Points above 0.8 x the resonance leave the analysis but stay valid.
    EXPECT_EQ(s.AntGyldige, 9);
    EXPECT_EQ(s.AntIAnalyse, 7);
    EXPECT_TRUE(z[6].IAnalyse);
    EXPECT_FALSE(z[7].IAnalyse);
    EXPECT_TRUE(Har(s.Merknader, "Første resonans ved 14,142 MHz. Analysen bruker punkter opp til "
                                 "11,314 MHz (0,8 × resonansen). Over den bestemmes kurven av "
                                 "viklingen og tilledningene, ikke av kjernen.\r\n"));
}

TEST(KontrollerData, XLikNullLeggerKryssingenIPunktet)
{
    TZPunkter z = Induktiv(3);
    z.push_back(Gyldig(50e6, 1.0, 0.0));
    TSammendrag s;
    KontrollerData(z, TAnalyseOppsett{}, s);
    EXPECT_NEAR(s.FNullX, 50e6, 1e-6);
}

TEST(KontrollerData, DypNegativRErResonansBareEtterFemGodePunkter)
{
    struct Tilfelle {
        int gode_foran;
        bool gir_resonans;
    };
    for (const Tilfelle t : {Tilfelle{4, false}, Tilfelle{5, true}}) {
        TZPunkter z = Induktiv(t.gode_foran);
        z.push_back(NegativR(40e6, -25.0));
        z.push_back(Gyldig(50e6, 5.0, 10.0));
        z.push_back(Gyldig(60e6, 5.0, -10.0));  // X crosses zero above the deep point
        TSammendrag s;
        KontrollerData(z, TAnalyseOppsett{}, s);
        EXPECT_EQ(s.AntNegativR, 1);
        if (t.gir_resonans) {
            EXPECT_DOUBLE_EQ(s.FResonans, 40e6) << t.gode_foran;
        } else {
            EXPECT_NEAR(s.FResonans, s.FNullX, 1e-6) << t.gode_foran;
            EXPECT_GT(s.FResonans, 50e6);
        }
    }
}

TEST(KontrollerData, NegativRLinjeOgMotstandsavvik)
{
    for (int antall : {4, 5}) {
        TZPunkter z;
        const double r[] = {-1.0, -3.0, -2.0, -4.0, -5.0};
        for (int i = 0; i < antall; ++i) z.push_back(NegativR(100e3 * (i + 1), r[i]));
        for (TZPunkt& p : Induktiv(12)) z.push_back(p);
        TSammendrag s;
        KontrollerData(z, TAnalyseOppsett{}, s);
        EXPECT_EQ(s.AntNegativR, antall);
        EXPECT_DOUBLE_EQ(s.FNegRFra, 100e3);
        EXPECT_TRUE(Har(s.Merknader,
                        std::to_string(antall) + " punkter med negativ R (100,0 kHz – " +
                            (antall == 4 ? "400,0" : "500,0") +
                            " kHz) er utelatt. Negativ R er fysisk umulig og tyder på "
                            "kalibreringsfeil (THRU, klemmene) eller resonanser i viklingen.\r\n"));
        const bool avvik0 = Har(s.Merknader, "Ved lave frekvenser ligger R ca. 3,0 Ω for lavt. Det er "
                                            "typisk overgangsmotstand i klemmene eller "
                                            "kortslutningen under THRU-kalibreringen. Kalibrer på "
                                            "nytt med klemmene godt sammen.\r\n");
        EXPECT_EQ(avvik0, antall == 5) << antall;
    }
    // One point: singular, and one frequency instead of a range.
    TZPunkter z;
    z.push_back(NegativR(500e3, -2.0));
    for (TZPunkt& p : Induktiv(12)) z.push_back(p);
    TSammendrag s;
    KontrollerData(z, TAnalyseOppsett{}, s);
    EXPECT_TRUE(Har(s.Merknader, "1 punkt med negativ R (500,0 kHz) er utelatt. "));
    EXPECT_FALSE(Har(s.Merknader, "punkter med negativ R"));
}

TEST(KontrollerData, ManuellGrenseVinnerOverResonans)
{
    TZPunkter z = Induktiv(6, 1e6);
    z.push_back(Gyldig(10e6, 2.0, 5.0));
    z.push_back(Gyldig(20e6, 2.0, -5.0));
    TAnalyseOppsett o;
    o.FMaks = 1.5e6;
    TSammendrag s;
    KontrollerData(z, o, s);
    EXPECT_TRUE(s.FOvreManuell);
    EXPECT_DOUBLE_EQ(s.FOvre, 1.5e6);
    EXPECT_EQ(s.AntIAnalyse, 5);  // 1.0, 1.1, 1.21, 1.331, 1.4641 MHz
    EXPECT_TRUE(Har(s.Merknader, "Analysen bruker punkter opp til 1,500 MHz (satt manuelt).\r\n"));
    EXPECT_FALSE(Har(s.Merknader, "Første resonans"));
}

TEST(KontrollerData, UtenResonansOgGrenseBrukesAlleGyldigePunkter)
{
    TZPunkter z = Induktiv(12);
    z[3].Gyldig = z[3].IAnalyse = false;
    TSammendrag s;
    KontrollerData(z, TAnalyseOppsett{}, s);
    EXPECT_TRUE(std::isnan(s.FOvre));
    EXPECT_EQ(s.AntIAnalyse, 11);
    EXPECT_FALSE(Har(s.Merknader, "Analysen bruker"));
}

TEST(KontrollerData, RLikXFinnesMensXErPositiv)
{
    TZPunkter z{Gyldig(1e6, 10.0, 100.0), Gyldig(2e6, 50.0, 110.0), Gyldig(4e6, 130.0, 120.0),
                Gyldig(8e6, 200.0, 90.0)};
    TSammendrag s;
    KontrollerData(z, TAnalyseOppsett{}, s);
    // R - X goes from -60 to +10 between 2 and 4 MHz.
    EXPECT_NEAR(s.FRlikX, Nullgjennomgang(10.0, -60.0, 4e6, 2e6), 1e-6);
    EXPECT_GT(s.FRlikX, 2e6);
    EXPECT_LT(s.FRlikX, 4e6);
}

TEST(KontrollerData, MuIErMedianenAvLavesteOktav)
{
    TZPunkter z;
    const double mu[] = {100, 104, 98, 102, 101, 99, 103, 120, 130};
    for (int i = 0; i < 9; ++i) z.push_back(Gyldig(1e6 * (1.0 + 0.1 * i), 1.0, 10.0, mu[i]));
    z.push_back(Gyldig(3e6, 1.0, 10.0, 500.0));  // above one octave: not used
    TSammendrag s;
    KontrollerData(z, TAnalyseOppsett{}, s);
    EXPECT_DOUBLE_EQ(s.MaaltMuI, 101.0);  // median of the first seven
    EXPECT_DOUBLE_EQ(s.MuIFrekvens, 1e6);

    // Only points in the analysis count: a low manual limit leaves fewer.
    TAnalyseOppsett o;
    o.FMaks = 1.15e6;
    KontrollerData(z, o, s);
    EXPECT_DOUBLE_EQ(s.MaaltMuI, 102.0);  // median of 100 and 104
}

TEST(KontrollerData, IngenFastRaadOmVindinger)
{
    // The advice on turns is the planner's, given after the fit
    // (LeggTilMaaleRaad): the screening names no number of turns.
    for (const auto& [mu, n] : {std::pair{100.0, 4}, std::pair{400.0, 5}, std::pair{150.0, 2}}) {
        TZPunkter z;
        for (int i = 0; i < 12; ++i) z.push_back(Gyldig(1e6 * (1.0 + 0.05 * i), 1.0, 10.0, mu));
        TAnalyseOppsett o;
        o.KjerneMaal.N = n;
        TSammendrag s;
        KontrollerData(z, o, s);
        EXPECT_FALSE(Har(s.Merknader, "Vikle gjerne")) << mu << " " << n;
        EXPECT_FALSE(Har(s.Merknader, "anbefales")) << mu << " " << n;
        EXPECT_DOUBLE_EQ(s.MaaltMuI, mu);
    }
}
