// The rules of the judgement that hold a wrong answer back, each through
// the public judgement (Vurder, SikkerhetForMargin, FinnNivaaSosken and the
// fields of TVurdering): the leads before another count of turns, the best
// of two usual miscounts, the answer with the other count, the error bound
// of "middels", "god" only with known leads, and an answer on the µ level
// alone.
#include "familie.h"
#include "kjoring.h"
#include "maalingshjelp.h"
#include "planlegging.h"
#include "relaksasjon.h"
#include "vurdering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
// FT-37, the small ferrite core on which leads matter most.
constexpr TKjerneMaal Ft37{9.53, 4.75, 3.18, 1};

// The robust analysis of a two-port series (S21) or a reflection (S11)
// measurement with the method's own |Z| window.
TAnalyseOppsett OppsettFor(const TKjerneMaal& maal, TMaalemaate maate)
{
    TAnalyseOppsett o;
    o.Maate = maate;
    o.ZMin = maate == mmS21Serie ? 10.0 : 2.0;
    o.ZMax = maate == mmS21Serie ? 20000.0 : 2000.0;
    o.KjerneMaal = maal;
    o.CpMaks = 20.0;
    o.Robust = true;
    return o;
}

// A winding of `m` on `maal` as the method of `o` measures it, 50 kHz –
// 100 MHz (330 points): the catalogue model with 2 pF across it, `lsNH` of
// leads in series and 0,3 % noise (fixed seed).
TPunkter MaaltMedTilledning(const TMaterial& m, const TAnalyseOppsett& o, double lsNH)
{
    const double l0 = BeregnL0(o.KjerneMaal);
    std::mt19937_64 rng(5);
    std::normal_distribution<double> stoy(0.0, 0.003);
    TPunkter punkter;
    for (int i = 0; i <= 330; ++i) {
        TPunkt p;
        p.Frekvens = 50e3 * std::pow(2000.0, i / 330.0);
        TKompleks z;
        if (!ModellImpedans(m, p.Frekvens, l0, 1.0, 2.0, z)) continue;
        z += TKompleks{0.0, 2 * Pi * p.Frekvens * lsNH * 1e-9};
        z *= TKompleks{1.0 + stoy(rng), stoy(rng)};
        if (o.Maate == mmS21Serie) {
            p.S21 = Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + z);
            p.HarS21 = true;
        } else {
            p.S11 = Kvotient(z - TKompleks{50.0, 0.0}, z + TKompleks{50.0, 0.0});
            p.HarS11 = true;
        }
        punkter.push_back(p);
    }
    return punkter;
}

std::unique_ptr<TMaterial> Jernpulver(const std::string& navn, double mui, double fr)
{
    auto m = Relaksasjon(navn, mui, fr, 1e4, 1e9, 50);
    m->Type = "jernpulver";
    return m;
}

}  // namespace

// One or two turns on an FT-37 with 20–40 nH of leads and no Ls given: the
// leads are a large part of the reactance and raise the level as more
// turns or a material of higher µ would. They explain it as well as another
// count does, so the judgement asks for the leads to be measured instead of
// saying that the count looks wrong; with the leads' Ls given neither is
// said.
TEST(Vindingsvern, TilledningerSomForklarerNivaaetMaalesFoerEtAnnetAntall)
{
    const TMaterialer bibliotek = LesBiblioteket();
    struct TTilfelle {
        const char* Material;
        int N;
        double LsNH;
        TMaalemaate Maate;
    };
    const TTilfelle tilfeller[] = {
        {"Fair-Rite 67", 1, 40, mmS11Refleksjon},   {"Fair-Rite 67", 1, 40, mmS21Serie},
        {"Fair-Rite 67", 2, 40, mmS11Refleksjon},   {"Fair-Rite 68", 1, 20, mmS11Refleksjon},
        {"Micrometals -1", 1, 40, mmS21Serie},      {"Micrometals -2", 1, 20, mmS11Refleksjon},
        {"Micrometals -6", 1, 20, mmS21Serie},      {"Micrometals -7", 1, 20, mmS11Refleksjon},
        {"Micrometals -8", 1, 40, mmS21Serie},      {"Micrometals -10", 1, 20, mmS11Refleksjon},
        {"TDK C350", 1, 20, mmS11Refleksjon},       {"TDK C351", 1, 20, mmS21Serie},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(std::string(t.Material) + " N = " + std::to_string(t.N) + ", " +
                     std::to_string(int(t.LsNH)) + " nH, " + KortMaatenavn(t.Maate));
        TKjerneMaal maal = Ft37;
        maal.N = t.N;
        TAnalyseOppsett o = OppsettFor(maal, t.Maate);
        const TPunkter maaling = MaaltMedTilledning(Finn(bibliotek, t.Material), o, t.LsNH);
        TAnalyseKjoring k;
        KjorAnalyse(maaling, o, bibliotek, k);
        EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
        EXPECT_TRUE(k.Vurdering.MaalLsFoerst);
        EXPECT_TRUE(std::isnan(k.Vurdering.ForeslaattKostnad));
        EXPECT_TRUE(Har(k.Vurdering.Merknader, "før du endrer antall vindinger"));

        o.LsNH = t.LsNH;
        KjorAnalyse(maaling, o, bibliotek, k);
        EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
        EXPECT_FALSE(k.Vurdering.MaalLsFoerst);
        EXPECT_FALSE(Har(k.Vurdering.Merknader, "før du endrer antall vindinger"));
    }
}

// The answer with the suggested count names the other families it cannot
// be told from, never its own.
TEST(Vindingsvern, SvaretMedDetAndreAntalletNevnerIkkeSinEgenFamilieSomRival)
{
    const TMaterialer bibliotek = LesBiblioteket();
    struct TTilfelle {
        const char* Material;
        int Sann, Oppgitt;
    };
    for (const TTilfelle& t : {TTilfelle{"Fair-Rite 43", 4, 2}, TTilfelle{"Fair-Rite 43", 2, 4},
                               TTilfelle{"Fair-Rite 61", 6, 3}}) {
        SCOPED_TRACE(std::string(t.Material) + " " + std::to_string(t.Sann) + " som " +
                     std::to_string(t.Oppgitt));
        TKjerneMaal maal{12.7, 7.9, 6.35, t.Sann};  // FT-50
        const TPunkter maaling = MaaltMedTilledning(Finn(bibliotek, t.Material), OppsettFor(maal, mmS21Serie), 20.0);
        maal.N = t.Oppgitt;
        TAnalyseOppsett o = OppsettFor(maal, mmS21Serie);
        o.LsNH = 20.0;
        TAnalyseKjoring k;
        KjorAnalyse(maaling, o, bibliotek, k);
        ASSERT_EQ(k.Vurdering.ForeslaattN, t.Sann);
        const TSvarVedN& ved = k.Vurdering.VedForeslaattN;
        EXPECT_EQ(ved.N, t.Sann);
        EXPECT_EQ(ved.Familie, MaterialFamilie(Finn(bibliotek, t.Material)));
        for (const std::string& rival : ved.IkkeSkillbare) {
            EXPECT_NE(rival, ved.FamilieVisning);
            EXPECT_NE(rival, ved.Familie);
        }
    }
}

// Two usual miscounts that both explain the measurement, within
// BedreNMargin of each other: the better is taken, whichever was found
// first. The measurement is the model of A with 3 turns, given as 2; B, of
// a slightly different shape and a level (3/4)² of A's, fits it with 4
// turns (twice the count) nearly as well, and its free fit comes first.
TEST(Vindingsvern, AvToVanligeFeiltellingerInnenMargenTasDenBeste)
{
    auto a = Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50);
    auto b = Relaksasjon("B", 450, 5.1e6, 1e4, 1e9, 50);
    TAnalyseOppsett o = OppsettFor({12.7, 7.9, 6.35, 2}, mmS21Serie);
    o.LsNH = 0.0;
    TSammendrag s;
    const TZPunkter punkter = ModellPunkter(*a, o, 3, 120, s);
    // Each fitted alone with the count its scale points to.
    TAnalyseOppsett med3 = o, med4 = o;
    med3.KjerneMaal.N = 3;
    med4.KjerneMaal.N = 4;
    TResultater r3, r4;
    TilpassMaterialer(punkter, {a.get()}, med3, r3);
    TilpassMaterialer(punkter, {b.get()}, med4, r4);
    ASSERT_EQ(r3.size(), 1u);
    ASSERT_EQ(r4.size(), 1u);
    ASSERT_LT(r3[0].Kostnad, r4[0].Kostnad);
    ASSERT_LT(r4[0].Kostnad - r3[0].Kostnad, 0.5 * BedreNMargin);

    const TResultater resultater = {TilpassetResultat(*a, 0.05, 0.1, 0.0, 2.25),
                                    TilpassetResultat(*b, 0.04, 0.12, 0.0, 4.0)};
    TVurdering v;
    Vurder(punkter, s, resultater, o, v);
    ASSERT_TRUE(v.HarSvar);
    EXPECT_EQ(v.ForeslaattN, 3);
    EXPECT_EQ(v.VedForeslaattN.N, 3);
    EXPECT_LE(v.Sikkerhet, skSvak);
}

// "middels" needs its margin and a best error within MiddelsFeil; "god"
// its margin alone. A best of low catalogue µ is at most "middels", from
// the margin of its own; with unknown dimensions the margins are the
// shape's, and a best of low µ is at most "svak".
TEST(Karaktervern, MiddelsKreverFeilgrensenOgGodMarginen)
{
    const auto hoy = Relaksasjon("Fair-Rite 43", 800, 5e6);
    const auto lav = Relaksasjon("Fair-Rite 68", 16, 5e8);
    const auto annen = Relaksasjon("TDK K10", 200, 8e6);
    struct TTilfelle {
        const TMaterial* Beste;
        bool Ukjente;
        double Margin, Feil;
        TSikkerhet Sikkerhet;
    };
    const double mellom = 0.5 * (MiddelsMargin + GodMargin);
    const TTilfelle tilfeller[] = {
        {hoy.get(), false, GodMargin, 0.9, skGod},
        {hoy.get(), false, GodMargin * 0.99, 0.1, skMiddels},
        {hoy.get(), false, mellom, MiddelsFeil, skMiddels},
        {hoy.get(), false, mellom, 0.5, skSvak},
        {hoy.get(), false, mellom, MiddelsFeil * 1.01, skSvak},
        {hoy.get(), false, MiddelsMargin, 0.1, skMiddels},
        {hoy.get(), false, MiddelsMargin * 0.99, 0.1, skSvak},
        {lav.get(), false, 10 * GodMargin, 0.1, skMiddels},
        {lav.get(), false, MiddelsMarginLavtNivaa, 0.1, skMiddels},
        {lav.get(), false, MiddelsMarginLavtNivaa, 0.5, skSvak},
        {lav.get(), false, MiddelsMarginLavtNivaa * 0.99, 0.1, skSvak},
        {hoy.get(), true, GodMarginUkjente, 0.9, skGod},
        {hoy.get(), true, GodMarginUkjente * 0.99, 0.1, skMiddels},
        {hoy.get(), true, MiddelsMarginUkjente, 0.5, skSvak},
        {hoy.get(), true, MiddelsMarginUkjente * 0.99, 0.1, skSvak},
        {lav.get(), true, 10 * GodMarginUkjente, 0.1, skSvak},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(t.Beste->Navn + (t.Ukjente ? ", ukjente mål" : "") + ", margin " +
                     std::to_string(t.Margin) + ", feil " + std::to_string(t.Feil));
        const double kostnad = 0.1;
        const TResultater r = {TilpassetResultat(*t.Beste, t.Feil, kostnad, 0.0, 1.0),
                               TilpassetResultat(*annen, t.Feil, kostnad * t.Margin, 0.0, 1.0)};
        EXPECT_EQ(SikkerhetForMargin(r, t.Ukjente), t.Sikkerhet);
    }
    // No other family at all: the margin is unbounded.
    EXPECT_EQ(SikkerhetForMargin({TilpassetResultat(*hoy, 0.9, 0.1, 0.0, 1.0)}, false), skGod);
    EXPECT_EQ(SikkerhetForMargin({}, false), skIngen);
}

// One turn on an FT-37 without leads in the measurement, but no Ls given:
// the leads may be a large part of the reactance, and with them unknown the
// robust fit names the right material in fewer than half of such cases
// whatever the margin, so the answer is at most "svak"; with the Ls given
// (0 nH) the same answer is "god".
TEST(Karaktervern, GodBareMedTilledningeneKjent)
{
    const TMaterialer bibliotek = LesBiblioteket();
    for (const char* navn : {"Fair-Rite 61", "Fair-Rite 52"}) {
        for (const TMaalemaate maate : {mmS21Serie, mmS11Refleksjon}) {
            SCOPED_TRACE(std::string(navn) + " " + KortMaatenavn(maate));
            TAnalyseOppsett o = OppsettFor(Ft37, maate);
            o.ZMin = 0.5;
            const TPunkter maaling = MaaltMedTilledning(Finn(bibliotek, navn), o, 0.0);
            o.LsNH = 0.0;
            TAnalyseKjoring k;
            KjorAnalyse(maaling, o, bibliotek, k);
            ASSERT_EQ(k.Vurdering.Familie, MaterialFamilie(Finn(bibliotek, navn)));
            // The case where the leads are the only doubt.
            ASSERT_EQ(k.Vurdering.Sikkerhet, skGod);
            EXPECT_FALSE(k.Vurdering.TilledningUkjent);

            o.LsNH = TVurdering::Ukjent;
            KjorAnalyse(maaling, o, bibliotek, k);
            EXPECT_EQ(k.Vurdering.Familie, MaterialFamilie(Finn(bibliotek, navn)));
            EXPECT_TRUE(k.Vurdering.TilledningUkjent);
            EXPECT_LE(k.Vurdering.Sikkerhet, skSvak);
        }
    }
}

// An iron-powder answer whose curve another differs from in level only (a
// factor within NivaaFaktor, beyond the makers' tolerance) rests on the µ
// level alone: at most "middels", unless the colour code confirms the mix.
// A sibling further off in level, or of another shape, is none. (The best
// is of a level above LavtNivaaMuI, whose own rule would hold it down too.)
TEST(Karaktervern, EtSvarPaaNivaaetAleneErHoeystMiddelsUtenFargekoden)
{
    const double mu = 2 * LavtNivaaMuI;
    auto a = Jernpulver("Micrometals -2", mu, 30e6);
    auto b = Jernpulver("Annen -6", mu * 0.5, 30e6);   // within 2,5 of A
    auto c = Jernpulver("Fjern -7", mu * 3.0, 30e6);   // beyond it
    auto d = Jernpulver("Form -8", mu * 1.2, 80e6);    // another shape
    const TResultater resultater = {
        TilpassetResultat(*a, 0.02, 0.01, 0.0, 1.0), TilpassetResultat(*b, 0.2, 0.5, 0.0, 1.0),
        TilpassetResultat(*c, 0.3, 0.6, 0.0, 1.0), TilpassetResultat(*d, 0.3, 0.7, 0.0, 1.0)};
    EXPECT_EQ(FinnNivaaSosken(resultater), std::vector<std::size_t>{1});
    // Nothing but the best, or a best that is not iron powder: no siblings.
    EXPECT_TRUE(FinnNivaaSosken({resultater[0]}).empty());
    auto ferritt = Relaksasjon("Fair-Rite 43", mu, 30e6, 1e4, 1e9, 50);
    const TResultater ferrittFoerst = {TilpassetResultat(*ferritt, 0.02, 0.01, 0.0, 1.0), resultater[1]};
    EXPECT_TRUE(FinnNivaaSosken(ferrittFoerst).empty());

    TAnalyseOppsett o = OppsettFor({12.7, 7.9, 6.35, 2}, mmS21Serie);
    o.ZMin = 0.01;
    o.LsNH = 0.0;
    TSammendrag s;
    const TZPunkter punkter = ModellPunkter(*a, o, 2, 120, s);
    TVurdering v;
    Vurder(punkter, s, resultater, o, v);
    ASSERT_TRUE(v.HarSvar);
    EXPECT_EQ(v.Grunnlag, skGod);
    EXPECT_EQ(v.NivaaSosken, std::vector<std::size_t>{1});
    EXPECT_EQ(v.Sikkerhet, skMiddels);
    // Red is mix 2: the colour code confirms A.
    o.Fargekode = 2;
    Vurder(punkter, s, resultater, o, v);
    EXPECT_TRUE(v.FargeIBiblioteket);
    EXPECT_FALSE(v.FargeMotsies);
    EXPECT_EQ(v.Sikkerhet, skGod);
}
