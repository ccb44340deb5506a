// The judgement of a finished fit: the turn check, the materials that could
// not be tried, the grade from the data and from the margin, Cp on its
// limit, the colour code, and the fit on several threads.
#include "maalingshjelp.h"
#include "relaksasjon.h"
#include "familie.h"
#include "fargekode.h"
#include "kjoring.h"
#include "kontroll.h"
#include "presentasjon.h"
#include "tilpasning.h"
#include "vurdering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double Pi = std::numbers::pi;

}  // namespace

// ---------------------------------------------------------------- turns

TEST(Vindinger, AnnetAntallFinnesNaarDetForklarerMaalingenKlartBedre)
{
    const TMaterialer bibliotek = LesBiblioteket();
    struct Tilfelle {
        const char* material;
        int sann;     // turns wound
        int oppgitt;  // turns given to the analysis
        int forslag;  // the suggestion expected; 0: none
        double skala = 1.0;  // the core's µ against its table
    };
    // A core at the edge of the makers' tolerance counted twice: the scale
    // alone points one turn beside the half (16 · √1,2 / 2 ≈ 8,8), the usual
    // miscount is the half.
    const Tilfelle tabell[] = {
        {"Fair-Rite 43", 4, 4, 0},  {"Fair-Rite 43", 4, 3, 4}, {"Fair-Rite 43", 3, 4, 3},
        {"Fair-Rite 43", 4, 2, 4},  {"Fair-Rite 43", 2, 4, 2}, {"Fair-Rite 61", 6, 6, 0},
        {"Fair-Rite 61", 6, 3, 6},  {"Ferroxcube 3C90", 2, 1, 2},
        {"Fair-Rite 43", 8, 16, 8, 1.2}, {"Fair-Rite 43", 8, 16, 8, 0.84},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(std::string(t.material) + " N=" + std::to_string(t.sann) + " som " +
                     std::to_string(t.oppgitt) + " skala " + std::to_string(t.skala));
        const TMaterial& m = Finn(bibliotek, t.material);
        const TAnalyseOppsett o = Oppsett(t.oppgitt);
        TAnalyseKjoring k;
        KjorAnalyse(Maaling(m, o, t.sann, t.skala, 3.0, 20.0), o, bibliotek, k);
        EXPECT_EQ(k.Vurdering.ForeslaattN, t.forslag);
        const std::string linje = "Antall vindinger ser feil ut: målingen passer mye bedre med N = " +
                                  std::to_string(t.sann) + " enn med N = " +
                                  std::to_string(t.oppgitt) + ".";
        const auto linjer = SammendragLinjer(k, 300, "syntetisk", o);
        EXPECT_EQ(linjer[0] == linje, t.forslag != 0) << linjer[0];
        if (t.forslag != 0) {
            EXPECT_LE(k.Vurdering.Sikkerhet, skSvak);
            EXPECT_LT(k.Vurdering.ForeslaattKostnad, k.Resultater[0].Kostnad);
            // The answer with the right turns names the core's own family.
            EXPECT_EQ(k.Vurdering.VedForeslaattN.N, t.sann);
            EXPECT_EQ(k.Vurdering.VedForeslaattN.Familie, MaterialFamilie(m));
            EXPECT_EQ(linjer[1].rfind("Med N = " + std::to_string(t.sann) + ": " +
                                          MaterialFamilie(m),
                                      0),
                      0u)
                << linjer[1];
        } else {
            EXPECT_EQ(k.Resultater[0].Material, &m);
        }
    }
}

TEST(Vindinger, SkalaenFoerStraffenVarslerOmMaalene)
{
    // Dimensions off by a factor 1.45 in µ: with 2 turns no other whole
    // number explains it (1, 3 and 4 give 0.25, 2.25 and 4), but the scale
    // the measurement asks for is far from 1. (A library of one material of
    // that level, so that no other table takes its place at scale 1.)
    TMaterialer bibliotek;
    bibliotek.push_back(Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50));
    bibliotek.push_back(Relaksasjon("Fjern", 150, 60e6, 1e4, 1e9, 50));
    const TMaterial& m = *bibliotek[0];
    const TAnalyseOppsett o = Oppsett(2);
    TAnalyseKjoring k;
    KjorAnalyse(Maaling(m, o, 2, 1.45, 3.0, 20.0), o, bibliotek, k);
    ASSERT_EQ(k.Resultater[0].Material, &m);
    EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
    EXPECT_NEAR(k.Vurdering.FriMuSkala, 1.45, 0.05);
    const auto linjer = SammendragLinjer(k, 300, "syntetisk", o);
    EXPECT_TRUE(Har(linjer, "µ-skala langt fra 1: sjekk målene og antall vindinger."));

    // The classic fit judges its own (penalised) scale, as specified.
    TAnalyseOppsett klassisk = o;
    klassisk.Robust = false;
    KjorAnalyse(Maaling(m, o, 2, 1.0, 3.0, 20.0), klassisk, bibliotek, k);
    EXPECT_TRUE(std::isnan(k.Vurdering.FriMuSkala));
    EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
    EXPECT_FALSE(Har(SammendragLinjer(k, 300, "syntetisk", klassisk), "µ-skala langt fra 1"));
}

// Both scores tiny: another N whose refit costs next to nothing, far below
// BedreNAndel of the score, but less than the margin lower in all suggests
// nothing; beyond the margin it does. The
// measurement is the model of A with 3 turns, given as 4; a second table
// of the same material asks for the scale (3/4)², which points to N = 3,
// and the refit with 3 turns costs next to nothing.
TEST(Vindinger, MindreEnnMarginenLavereForeslaarIngenting)
{
    auto a = Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50);
    auto b = Relaksasjon("A (annen tabell)", 800, 5e6, 1e4, 1e9, 50);
    const TAnalyseOppsett o = Oppsett(4);
    TSammendrag s;
    const TZPunkter punkter = ModellPunkter(*a, o, 3, 120, s);
    struct Tilfelle {
        double kostnad;  // the best result's cost with N = 4 (its scale is 1)
        int forslag;
    };
    const Tilfelle tabell[] = {{0.015, 0}, {0.0199, 0}, {0.021, 3}, {0.03, 3}};
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.kostnad);
        const TResultater resultater = {TilpassetResultat(*a, t.kostnad, t.kostnad, 0.0, 1.0),
                                        TilpassetResultat(*b, 0.02, 0.05, 0.0, 0.5625)};
        TVurdering v;
        Vurder(punkter, s, resultater, o, v);
        ASSERT_TRUE(v.HarSvar);
        EXPECT_EQ(v.ForeslaattN, t.forslag);
        if (t.forslag != 0) {
            EXPECT_LT(v.ForeslaattKostnad, 1e-3);
        }
    }
}

// One turn on an FT-37 with 30 nH of leads and no Ls given: the leads are a
// large part of the inductance, which looks like a core of higher µ or like
// two turns. No other N is suggested and the lead warning asks for Ls. With
// the leads' Ls given, the core's own family is named. (The cases where
// another N would fit and the leads explain it as well, so that the leads
// are to be measured first, are test_vurdering_vern.cpp's.)
TEST(Vindinger, TilledningerFoerAnnetAntall)
{
    const TMaterialer bibliotek = LesBiblioteket();
    for (const char* navn : {"Fair-Rite 61", "Fair-Rite 52"}) {
        SCOPED_TRACE(navn);
        const TMaterial& m = Finn(bibliotek, navn);
        TAnalyseOppsett o = Oppsett(1);
        o.KjerneMaal = {9.53, 4.75, 3.18, 1};
        o.ZMin = 0.5;
        const TPunkter maaling = Maaling(m, o, 1, 1.0, 2.0, 30.0);
        TAnalyseKjoring k;
        KjorAnalyse(maaling, o, bibliotek, k);
        EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
        EXPECT_LE(k.Vurdering.Sikkerhet, skMiddels);
        const auto linjer = SammendragLinjer(k, 300, "syntetisk", o);
        EXPECT_FALSE(Har(linjer, "Antall vindinger ser feil ut")) << linjer[0];
        EXPECT_NE(k.Sammendrag.Merknader.find("oppgi Ls"), std::string::npos)
            << k.Sammendrag.Merknader;

        o.LsNH = 30.0;
        KjorAnalyse(maaling, o, bibliotek, k);
        EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
        EXPECT_EQ(k.Vurdering.Familie, MaterialFamilie(m));
    }
}

// ---------------------------------------------------------- not tried

TEST(IkkeProvd, MaterialerMedRiktigNivaaSomIkkeDekkerMaalingenNevnes)
{
    TMaterialer bibliotek;
    bibliotek.push_back(Flat("Micrometals -52", "jernpulver", 75, 1e4, 1e6));
    bibliotek.push_back(Flat("Annen 60", "jernpulver", 60, 1e4, 2e6));   // within 1.5 of 75
    bibliotek.push_back(Flat("Micrometals -2", "jernpulver", 10, 2e6, 3e7));
    bibliotek.push_back(Flat("Lav 40", "jernpulver", 40, 1e4, 1e6));     // 75/40 > 1.5
    bibliotek.push_back(Relaksasjon("Ferritt 800", 800, 5e6, 1e4, 1e9, 50));
    const TMaterial sann = *Flat("sann", "jernpulver", 75, 1e4, 1e8);
    const TAnalyseOppsett o = Oppsett(6);
    TAnalyseKjoring k;
    KjorAnalyse(Maaling(sann, o, 6, 1.0, 2.0, 0.0, 200, 2.5e6, 3e7), o, bibliotek, k);

    ASSERT_EQ(k.Vurdering.IkkeProvd.size(), 2u);
    EXPECT_EQ(k.Vurdering.IkkeProvd[0].Material->Navn, "Micrometals -52");
    EXPECT_EQ(k.Vurdering.IkkeProvd[1].Material->Navn, "Annen 60");
    const auto linjer = SammendragLinjer(k, 200, "syntetisk", o);
    EXPECT_TRUE(Har(linjer, "Ikke prøvd (katalogkurven dekker ikke målingen): Micrometals -52 "
                            "(10 kHz–1 MHz), Annen 60 (10 kHz–2 MHz)."));
    // Measured from 2.5 MHz, µ' there is not called µi.
    EXPECT_TRUE(Har(linjer, "Målt µ' ≈ 75 ved 2,500 MHz (laveste brukbare frekvens; µi er ikke målt)."));

    // The classic fit says neither.
    TAnalyseOppsett klassisk = o;
    klassisk.Robust = false;
    KjorAnalyse(Maaling(sann, o, 6, 1.0, 2.0, 0.0, 200, 2.5e6, 3e7), klassisk, bibliotek, k);
    EXPECT_TRUE(k.Vurdering.IkkeProvd.empty());
    const auto klassiske = SammendragLinjer(k, 200, "syntetisk", klassisk);
    EXPECT_FALSE(Har(klassiske, "Ikke prøvd"));
    EXPECT_TRUE(Har(klassiske, "Målt µi ≈ 75 (µ' ved 2,500 MHz)."));
}

// ---------------------------------------------------------- the grade

TEST(Sikkerhet, ForLiteDataGirIngenOgIkkeEtTreff)
{
    TMaterialer bibliotek;
    bibliotek.push_back(Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50));
    bibliotek.push_back(Relaksasjon("Fjern", 150, 60e6, 1e4, 1e9, 50));
    const TMaterial& m = *bibliotek[1];
    const TAnalyseOppsett o = Oppsett(6);
    struct Tilfelle {
        int antall;
        double f0, f1;
        const char* grunn;  // nullptr: enough data
    };
    const Tilfelle tabell[] = {
        {200, 1e5, 3e7, nullptr},
        {40, 1e6, 1.78e6, nullptr},  // 0.25 decade: just enough
        {10, 1e5, 3e7, nullptr},  // exactly the least number of points
        {9, 1e5, 3e7, "bare 9 punkter i analysen (minst 10 trengs)"},
        {40, 1e6, 1.5e6, "punktene i analysen spenner bare over 0,18 dekade (minst 0,25 trengs)"},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.antall);
        TAnalyseKjoring k;
        KjorAnalyse(Maaling(m, o, 6, 1.0, 2.0, 0.0, t.antall, t.f0, t.f1), o, bibliotek, k);
        ASSERT_TRUE(k.Vurdering.HarSvar);
        const auto linjer = SammendragLinjer(k, static_cast<std::size_t>(t.antall), "s", o);
        if (t.grunn == nullptr) {
            EXPECT_FALSE(k.Vurdering.ForLiteData);
            EXPECT_NE(k.Vurdering.Sikkerhet, skIngen);
            EXPECT_TRUE(Har(linjer, "Beste treff: "));
            continue;
        }
        EXPECT_EQ(k.Vurdering.Sikkerhet, skIngen);
        EXPECT_EQ(k.Vurdering.ForLiteDataGrunn, t.grunn);
        EXPECT_TRUE(Har(linjer, std::string("Sikkerhet: ingen – for lite data til å avgjøre: ") +
                                    t.grunn + "."));
        EXPECT_FALSE(Har(linjer, "Beste treff"));
        EXPECT_TRUE(Har(linjer, "Ikke noe sikkert treff: for lite data. Nærmest kommer "));
    }
}

TEST(Sikkerhet, NestenAlleForkastetGirIngenOgNegativRTellesOverAlt)
{
    // A sweep whose R is hugely negative nearly everywhere (a bad
    // calibration), so that |Z| lies above the window too: only one point
    // in twenty survives.
    const TMaterialer bibliotek = LesBiblioteket();
    const TMaterial& m = Finn(bibliotek, "Micrometals -2");
    const TAnalyseOppsett o = Oppsett(10);
    TPunkter pk = Maaling(m, o, 10, 1.0, 1.0, 0.0, 400, 2e6, 3e7);
    ASSERT_EQ(pk.size(), 400u);
    int negative = 0;
    for (std::size_t i = 0; i < pk.size(); ++i) {
        if (i % 20 == 0) continue;
        const TKompleks z = Kvotient(2.0 * 50.0 * (TKompleks{1, 0} - pk[i].S21), pk[i].S21);
        const TKompleks ny = z - TKompleks{2 * o.ZMax, 0.0};
        pk[i].S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + ny);
        ++negative;
    }
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, bibliotek, k);
    EXPECT_EQ(k.Sammendrag.AntNegativR, negative);
    EXPECT_NE(k.Sammendrag.Merknader.find(std::to_string(negative) + " punkter med negativ R"),
              std::string::npos);
    EXPECT_EQ(k.Sammendrag.AntIAnalyse, 20);
    EXPECT_EQ(k.Vurdering.Sikkerhet, skIngen);
    // R is negative at 19 points in 20: the sweep as a whole is wrong.
    EXPECT_EQ(k.Vurdering.ForLiteDataGrunn,
              "R er negativ i 380 av 400 punkter, så målingen er feil (kalibreringen eller "
              "målemåten)");

    // The classic fit counts the points flagged inside the window only.
    TAnalyseOppsett klassisk = o;
    klassisk.Robust = false;
    KjorAnalyse(pk, klassisk, bibliotek, k);
    EXPECT_EQ(k.Sammendrag.AntNegativR, 0);

    // The same points above the window with a positive R: too few usable.
    for (std::size_t i = 0; i < pk.size(); ++i) {
        if (i % 20 == 0) continue;
        const TKompleks z = Kvotient(2.0 * 50.0 * (TKompleks{1, 0} - pk[i].S21), pk[i].S21);
        const TKompleks ny = z + TKompleks{4 * o.ZMax, 0.0};
        pk[i].S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + ny);
    }
    KjorAnalyse(pk, o, bibliotek, k);
    EXPECT_EQ(k.Sammendrag.AntNegativR, 0);
    EXPECT_EQ(k.Vurdering.Sikkerhet, skIngen);
    EXPECT_EQ(k.Vurdering.ForLiteDataGrunn, "bare 20 av 400 punkter kunne brukes");
}

TEST(Sikkerhet, NegativOverAltGirIngenUansettVinduet)
{
    // A reflection sweep with R < 0 at every point (a calibration with the
    // short and the load swapped in effect): small windings, |Z| from
    // 0,3 Ω. However low "Gyldig |Z| fra" is set, no answer comes out, and
    // the reason gives the true count.
    const TMaterialer bibliotek = LesBiblioteket();
    TAnalyseOppsett o = Oppsett(1);
    o.Maate = mmS11Refleksjon;
    o.ZMin = 0.1;
    TPunkter pk;
    const int antall = 500;
    for (int i = 0; i < antall; ++i) {
        const double f = 1e5 * std::pow(1000.0, i / double(antall - 1));
        // R is 2–25 % of X below zero: some points lie within 5 % of |Z|.
        const double x = 2.0 * Pi * f * 1e-6;
        const TKompleks z{-x * (0.02 + 0.23 * (i % 7) / 6.0), x};
        TPunkt p;
        p.Frekvens = f;
        p.S11 = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0});
        p.HarS11 = true;
        pk.push_back(p);
    }
    for (const double zmin : {0.1, 0.0, 5.0}) {
        SCOPED_TRACE(zmin);
        o.ZMin = zmin;
        TAnalyseKjoring k;
        KjorAnalyse(pk, o, bibliotek, k);
        EXPECT_GT(k.Sammendrag.AntIAnalyse, 0);
        EXPECT_EQ(k.Vurdering.Sikkerhet, skIngen);
        EXPECT_EQ(k.Vurdering.ForLiteDataGrunn,
                  "R er negativ i 500 av 500 punkter, så målingen er feil (kalibreringen eller "
                  "målemåten)");
    }
}

TEST(Sikkerhet, GodBareNaarIngenAnnenLiggerInnenforMarginen)
{
    TMaterialer bibliotek;
    bibliotek.push_back(Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50));
    // Nearly the same curve, of another class: a rival, not an equivalent.
    bibliotek.push_back(Relaksasjon("Tvilling", 790, 5.05e6, 1e4, 1e9, 50));
    bibliotek.back()->Type = "MnZn";
    bibliotek.push_back(Relaksasjon("Fjern", 150, 60e6, 1e4, 1e9, 50));
    const TAnalyseOppsett robust = Oppsett(4);
    TAnalyseOppsett klassisk = Oppsett(4);
    klassisk.Robust = false;
    for (const TAnalyseOppsett* o : {&robust, static_cast<const TAnalyseOppsett*>(&klassisk)}) {
        SCOPED_TRACE(o->Robust ? "robust" : "klassisk");
        TAnalyseKjoring k;
        const TPunkter pk = Maaling(*bibliotek[0], *o, 4, 1.0, 2.0, 0.0);
        KjorAnalyse(pk, *o, bibliotek, k);
        ASSERT_TRUE(k.Vurdering.HarSvar);
        EXPECT_TRUE(k.Vurdering.MarginForLiten);
        const auto linjer = SammendragLinjer(k, pk.size(), "s", *o);
        EXPECT_FALSE(Har(linjer, "Sikkerhet: god"));
        if (o->Robust) {
            // The twin's cost is near the best's: it is in the set, and the
            // grade is at most "middels" whatever the margin says.
            EXPECT_LE(k.Vurdering.Sikkerhet, skMiddels);
            EXPECT_NE(std::find(k.Vurdering.Sett.begin(), k.Vurdering.Sett.end(), "Tvilling"),
                      k.Vurdering.Sett.end());
            EXPECT_TRUE(Har(linjer, "Med 95 % sikkerhet er kjernen en av disse: A, Tvilling"));
        } else {
            EXPECT_EQ(k.Vurdering.Grunnlag, skGod);
            EXPECT_EQ(k.Vurdering.Sikkerhet, skMiddels);
            EXPECT_TRUE(Har(linjer, "Sikkerhet: middels – målingen følger katalogkurven tett. "
                                    "Senket fordi andre materialer passer nesten like godt."));
        }

        // Without the twin nothing comes near: "god".
        TMaterialer uten;
        uten.push_back(Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50));
        uten.push_back(Relaksasjon("Fjern", 150, 60e6, 1e4, 1e9, 50));
        KjorAnalyse(pk, *o, uten, k);
        EXPECT_FALSE(k.Vurdering.MarginForLiten);
        EXPECT_EQ(k.Vurdering.Sikkerhet, skGod);
        EXPECT_TRUE(Har(SammendragLinjer(k, pk.size(), "s", *o),
                        o->Robust ? std::string("Sikkerhet: god – ") + GodForklaring
                                  : "Sikkerhet: god – målingen følger katalogkurven tett."));
    }
}

TEST(Sikkerhet, CpPaaOevreGrenseSiesOgSenkerGraden)
{
    TMaterialer bibliotek;
    bibliotek.push_back(Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50));
    bibliotek.push_back(Relaksasjon("Fjern", 150, 60e6, 1e4, 1e9, 50));
    TAnalyseOppsett o = Oppsett(4);
    o.CpMaks = 5;
    TAnalyseKjoring k;
    // 12 pF where only 5 are allowed.
    KjorAnalyse(Maaling(*bibliotek[0], o, 4, 1.0, 12.0, 0.0), o, bibliotek, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_TRUE(k.Vurdering.CpPaaGrensen);
    EXPECT_LT(k.Vurdering.Sikkerhet, k.Vurdering.Grunnlag);
    EXPECT_NE(k.Sammendrag.Merknader.find("Beste treff trenger Cp på øvre grense (5,0 pF)"),
              std::string::npos);

    o.CpMaks = 20;
    KjorAnalyse(Maaling(*bibliotek[0], o, 4, 1.0, 12.0, 0.0), o, bibliotek, k);
    EXPECT_FALSE(k.Vurdering.CpPaaGrensen);
    EXPECT_EQ(k.Sammendrag.Merknader.find("øvre grense"), std::string::npos);
}

// Cp on its upper limit lowers the grade by one step, and never below
// "svak": a fit with nothing else against it keeps an answer. The grade
// before the lowering comes from the margin to the next family: alone
// (god), a rival at 1,5 times the cost (middels), one at 1,1 times (svak).
TEST(Sikkerhet, CpPaaGrensenSenkerEttTrinnOgIkkeUnderSvak)
{
    auto a = Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50);
    auto b = Relaksasjon("B", 300, 20e6, 1e4, 1e9, 50);
    const TAnalyseOppsett o = Oppsett(4);
    ASSERT_TRUE(o.Robust);
    TSammendrag s;
    const TZPunkter punkter = ModellPunkter(*a, o, 4, 60, s);
    struct Tilfelle {
        double rival;   // the rival's cost over the best's; 0: none
        double cpPF;
        TSikkerhet grunnlag, sikkerhet;
    };
    const Tilfelle tabell[] = {
        {0.0, 20.0, skGod, skMiddels},    {1.5, 20.0, skMiddels, skSvak},
        {1.1, 20.0, skSvak, skSvak},      {1.1, 19.8, skSvak, skSvak},
        {0.0, 19.7, skGod, skGod},        {1.5, 19.7, skMiddels, skMiddels},
        {1.1, 19.7, skSvak, skSvak},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(std::to_string(t.rival) + " " + std::to_string(t.cpPF));
        TResultater resultater = {TilpassetResultat(*a, 0.1, 0.1, t.cpPF)};
        if (t.rival > 0.0) resultater.push_back(TilpassetResultat(*b, 0.1 * t.rival, 0.1 * t.rival, 0.0));
        TVurdering v;
        Vurder(punkter, s, resultater, o, v);
        ASSERT_TRUE(v.HarSvar);
        EXPECT_EQ(v.Grunnlag, t.grunnlag);
        EXPECT_EQ(v.CpPaaGrensen, t.cpPF >= 0.99 * o.CpMaks);
        EXPECT_EQ(v.Sikkerhet, t.sikkerhet);
        EXPECT_FALSE(v.ForLiteData);
    }
}

// ---------------------------------------------------------- colour code

TEST(Fargekode, LesesSomFargeEllerBlanding)
{
    struct Tilfelle {
        const char* tekst;
        bool ok;
        const char* farge;  // the colour it gives
    };
    const Tilfelle tabell[] = {
        {"", true, "ukjent"},          {"ukjent", true, "ukjent"},
        {"rød", true, "rød"},          {"RØD", true, "rød"},
        {"Gul / Hvit", true, "gul/hvit"}, {"-52", true, "grønn/blå"},
        {"2", true, "rød"},            {"rød (-2)", true, "rød"},
        {"lilla", false, ""},          {"-4", false, ""},
        {"0", false, ""},
        // Capitals of the Norwegian letters are lowered as a–z are.
        {"BLÅ", true, "blå"},          {"GRÅ", true, "grå"},
        {"GRØNN/BLÅ", true, "grønn/blå"},
        // Two colours in either order, joined as people write them, and
        // the spellings without æ ø å.
        {"rød/grønn", true, "grønn/rød"}, {"Grønn/Rød", true, "grønn/rød"},
        {"blå/grønn", true, "grønn/blå"}, {"blå-grønn", true, "grønn/blå"},
        {"gronn og bla", true, "grønn/blå"}, {"hvit/gul", true, "gul/hvit"},
        {"roed", true, "rød"},         {"rod/gul", true, "gul/rød"},
        {"graa", true, "grå"},         {"sort", true, "svart"},
        {"rød/rød", false, ""},        {"rød/", false, ""},
        {"rød/lilla", false, ""},      {"gul/rød/hvit", false, ""},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.tekst);
        int indeks = -1;
        const bool lest = LesFargekode(t.tekst, indeks);
        EXPECT_EQ(lest, t.ok);
        // The list is read only at an index the reading gave.
        if (lest && t.ok) {
            ASSERT_TRUE(indeks >= 0 && indeks < static_cast<int>(Fargekoder.size())) << indeks;
            EXPECT_STREQ(Fargekoder[static_cast<std::size_t>(indeks)].Farge, t.farge);
        }
    }
    EXPECT_EQ(FargekodeTekst(2), "rød (-2)");
    EXPECT_EQ(FargekodeTekst(0), "ukjent");
}

TEST(Fargekode, SmalnerJernpulverneOgSierFraNaarMaalingenMotsierDen)
{
    TMaterialer bibliotek;
    bibliotek.push_back(Flat("Micrometals -2", "jernpulver", 10, 1e5, 1e8));
    bibliotek.push_back(Flat("Micrometals -52", "jernpulver", 75, 1e5, 1e8));
    bibliotek.push_back(Flat("Micrometals -26", "jernpulver", 75, 1e5, 1e8));
    bibliotek.push_back(Relaksasjon("Ferritt", 125, 80e6, 1e4, 1e9, 50));
    TAnalyseOppsett o = Oppsett(8);
    const TPunkter pk = Maaling(*bibliotek[1], o, 8, 1.0, 2.0, 0.0);
    const auto navn = [](const TAnalyseKjoring& k) {
        std::vector<std::string> n;
        for (const TResultat& r : k.Resultater) n.push_back(r.Material->Navn);
        std::sort(n.begin(), n.end());
        return n;
    };

    TAnalyseKjoring k;
    ASSERT_TRUE(LesFargekode("grønn/blå", o.Fargekode));
    KjorAnalyse(pk, o, bibliotek, k);
    EXPECT_EQ(navn(k), (std::vector<std::string>{"Ferritt", "Micrometals -52"}));
    EXPECT_FALSE(k.Vurdering.FargeMotsies);
    EXPECT_TRUE(Har(SammendragLinjer(k, pk.size(), "s", o),
                    "Fargekode grønn/blå (-52): av jernpulverblandingene er bare -52 prøvd."));

    // A colour that no mix of the library fits: the answer is given without
    // it, from the whole library, and the summary says so.
    int roed = 0;
    ASSERT_TRUE(LesFargekode("rød", roed));
    o.Fargekode = roed;
    KjorAnalyse(pk, o, bibliotek, k);
    EXPECT_EQ(navn(k), (std::vector<std::string>{"Ferritt", "Micrometals -2", "Micrometals -26",
                                                 "Micrometals -52"}));
    EXPECT_EQ(k.Vurdering.FargeUtenTreff, roed);
    EXPECT_EQ(k.Vurdering.Fargekode, 0);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_NE(k.Vurdering.Familie, "Micrometals -2");
    EXPECT_NE(k.Vurdering.Familie, "Ferritt");
    EXPECT_TRUE(Har(SammendragLinjer(k, pk.size(), "s", o),
                    "Ingen blanding med fargekoden rød (-2) passer målingen (målt µi ≈ 75): svaret "
                    "er gitt uten fargekoden."));

    // A colour whose mix the library lacks leaves no iron powder.
    ASSERT_TRUE(LesFargekode("svart", o.Fargekode));
    KjorAnalyse(pk, o, bibliotek, k);
    EXPECT_EQ(navn(k), (std::vector<std::string>{"Ferritt"}));
    EXPECT_TRUE(Har(SammendragLinjer(k, pk.size(), "s", o),
                    "Biblioteket har ikke blandingen -10 som fargekoden svart (-10) viser til"));
}

// ---------------------------------------------------------- threads

TEST(Traader, SammeResultatSomMedEnTraad)
{
    // The whole library on the machine's threads against each material
    // fitted alone (one thread each): bit for bit the same.
    const TMaterialer bibliotek = LesBiblioteket();
    const TAnalyseOppsett o = Oppsett(4);
    TPunkter pk = Maaling(Finn(bibliotek, "Fair-Rite 43"), o, 4, 1.1, 3.0, 20.0);
    std::string melding;
    TZPunkter z;
    BeregnImpedans(pk, o, melding, z);
    TSammendrag s;
    KontrollerData(z, o, s);
    TResultater alle;
    TilpassMaterialer(z, &bibliotek, o, alle);
    ASSERT_EQ(alle.size(), bibliotek.size());
    for (const TResultat& r : alle) {
        TResultater en;
        TilpassMaterialer(z, std::vector<const TMaterial*>{r.Material}, o, en);
        ASSERT_EQ(en.size(), 1u);
        SCOPED_TRACE(r.Material->Navn);
        const auto lik = [](double a, double b) {
            return (std::isnan(a) && std::isnan(b)) || a == b;
        };
        EXPECT_TRUE(lik(r.Kostnad, en[0].Kostnad));
        EXPECT_TRUE(lik(r.Feil, en[0].Feil));
        EXPECT_TRUE(lik(r.MuSkala, en[0].MuSkala));
        EXPECT_TRUE(lik(r.CpPF, en[0].CpPF));
        EXPECT_TRUE(lik(r.FriMuSkala, en[0].FriMuSkala));
    }
    EXPECT_EQ(TilpasningsTraader(1), 1u);
}

// ---------------------------------------------------------- one candidate per mix

TEST(Familie, NavnOgTabellerAvSammeBlanding)
{
    const TMaterialer bibliotek = LesBiblioteket();
    struct Tilfelle {
        const char* navn;
        const char* familie;
    };
    const Tilfelle tabell[] = {
        {"Fair-Rite 43", "Fair-Rite 43"},
        {"Fair-Rite 43 (eldre tabell)", "Fair-Rite 43"},
        {"Fair-Rite 61 (eldre tabell)", "Fair-Rite 61"},
        {"Micrometals -52", "Micrometals -52"},
    };
    for (const Tilfelle& t : tabell) {
        EXPECT_EQ(MaterialFamilie(Finn(bibliotek, t.navn)), t.familie) << t.navn;
    }
    // A parenthesis that names no table is part of the name.
    TMaterial eget;
    eget.Navn = "Min kjerne (rød)";
    EXPECT_EQ(MaterialFamilie(eget), "Min kjerne (rød)");

    // The iron powders built from µ' and a typical Q have an assumed loss;
    // measured tables have not.
    EXPECT_TRUE(TapAnslag(Finn(bibliotek, "Micrometals -52")));
    EXPECT_TRUE(TapAnslag(Finn(bibliotek, "Micrometals -3")));
    EXPECT_FALSE(TapAnslag(Finn(bibliotek, "Micrometals -18")));
    EXPECT_FALSE(TapAnslag(Finn(bibliotek, "Fair-Rite 61")));

    // The published shape shared by several mixes differs in level only.
    EXPECT_TRUE(BareNivaa(Finn(bibliotek, "Micrometals -2"), Finn(bibliotek, "Micrometals -6")));
    EXPECT_FALSE(BareNivaa(Finn(bibliotek, "Micrometals -2"), Finn(bibliotek, "Micrometals -52")));
    EXPECT_FALSE(BareNivaa(Finn(bibliotek, "Fair-Rite 43"), Finn(bibliotek, "Fair-Rite 44")));
}

TEST(Familie, EnTabellTilAvSammeBlandingErIngenRival)
{
    // A 61 core measured as its own (newer) table says: a good match, and
    // the older 61 table beside it in the set does not lower the grade.
    const TMaterialer bibliotek = LesBiblioteket();
    const TMaterial& m = Finn(bibliotek, "Fair-Rite 61");
    const TAnalyseOppsett o = Oppsett(10);
    TAnalyseKjoring k;
    KjorAnalyse(Maaling(m, o, 10, 1.0, 2.0, 0.0, 300, 1e5, 5e7), o, bibliotek, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Fair-Rite 61");
    EXPECT_EQ(k.Vurdering.Familie, "Fair-Rite 61");
    EXPECT_EQ(k.Vurdering.Sikkerhet, skGod);
    const auto linjer = SammendragLinjer(k, 300, "syntetisk", o);
    EXPECT_FALSE(Har(linjer, "Nr. 2, Fair-Rite 61 (eldre tabell)")) << linjer[3];
    EXPECT_FALSE(Har(linjer, "Senket fordi andre materialer")) << linjer[3];
}

TEST(Familie, AnslaattTapAvgjoerIkke)
{
    // A -52 core whose loss is far from the catalogue's assumed Q of 100
    // (Q ≈ 4): the loss is left free, so -52 still wins on µ' and the
    // reactance, and its row says how it was compared.
    const TMaterialer bibliotek = LesBiblioteket();
    const TMaterial& m = Finn(bibliotek, "Micrometals -52");
    TMaterial tapsom = m;
    for (std::size_t i = 0; i < tapsom.Mu2.size(); ++i) tapsom.Mu2[i] = tapsom.Mu1[i] / 4.0;
    const TAnalyseOppsett o = Oppsett(12);
    TAnalyseKjoring k;
    KjorAnalyse(Maaling(tapsom, o, 12, 1.0, 2.0, 0.0, 300, 1e5, 3e7), o, bibliotek, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Micrometals -52");
    EXPECT_LT(k.Resultater[0].Fasefeil, 3.0);
    const std::vector<TResultatRad> rader = ResultatRader(k, o);
    EXPECT_NE(rader[0][9].find(TapAnslagMerknad), std::string::npos);
    for (std::size_t i = 0; i < k.Resultater.size(); ++i) {
        if (!TapAnslag(*k.Resultater[i].Material)) {
            EXPECT_EQ(rader[i][9].find(TapAnslagMerknad), std::string::npos);
        }
    }
}

TEST(Familie, KurverSomBareSkillerINivaaNevnesMedNivaaet)
{
    const TMaterialer bibliotek = LesBiblioteket();
    const TMaterial& m = Finn(bibliotek, "Micrometals -2");
    const TAnalyseOppsett o = Oppsett(20);
    TAnalyseKjoring k;
    KjorAnalyse(Maaling(m, o, 20, 1.0, 2.0, 0.0, 300, 1e5, 5e7), o, bibliotek, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Micrometals -2");
    const auto linjer = SammendragLinjer(k, 300, "syntetisk", o);
    EXPECT_TRUE(Har(linjer, "Kurveformen skiller ikke Micrometals -2")) << SammendragTekst(k, 300, "s", o);
    EXPECT_TRUE(Har(linjer, ": µ-nivået avgjør. Målingen ber om µ-skala 1,00 for Micrometals -2"))
        << SammendragTekst(k, 300, "s", o);
}

