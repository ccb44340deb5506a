// Two windings of one core analysed together: the leads and fixture
// recovered, the core part, the common grid, the counts checked, the
// refusals, and the run from converted points the joint analysis rests on.
#include "relaksasjon.h"
#include "familie.h"
#include "kjernetype.h"
#include "kjoring.h"
#include "presentasjon.h"
#include "tilledning.h"
#include "toviklinger.h"
#include "touchstone.h"

#include "kildebibliotek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

const TMaterial& Finn(const TMaterialer& bib, const std::string& navn)
{
    for (const auto& m : bib) {
        if (m->Navn == navn) return *m;
    }
    ADD_FAILURE() << navn << " mangler";
    return *bib.front();
}

// An FT-37 measured as S11 reflection with the window opened wide.
TAnalyseOppsett Oppsett(int n, TMaalemaate maate = mmS11Refleksjon)
{
    TAnalyseOppsett o;
    o.Maate = maate;
    o.Z0 = 50;
    o.ZMin = 0.5;
    o.ZMax = 5000;
    o.KjerneMaal = {9.5, 4.75, 3.2, n};
    o.CpMaks = 20;
    o.Robust = true;
    return o;
}

// A winding of `n` turns of `m` (µ-scale 1) with `cpPF` across it and the
// leads `lsNH`, `rsOhm` in series, measured with `maate` at `antall`
// frequencies from f0 to f1 (evenly in ln f, or in f with `lineaert`),
// with relative noise `stoy` on S (fixed seed).
TPunkter Vikling(const TMaterial& m, int n, double lsNH, double rsOhm, double cpPF,
                 TMaalemaate maate = mmS11Refleksjon, double stoy = 0.002, unsigned fro = 1,
                 int antall = 400, double f0 = 1e5, double f1 = 1e8, bool lineaert = false)
{
    TKjerneMaal k{9.5, 4.75, 3.2, n};
    const double l0 = BeregnL0(k);
    std::mt19937 rng(fro);
    std::normal_distribution<double> normal(0.0, 1.0);
    TPunkter pk;
    for (int i = 0; i < antall; ++i) {
        TPunkt p;
        const double t = i / double(antall - 1);
        p.Frekvens = lineaert ? f0 + (f1 - f0) * t : f0 * std::pow(f1 / f0, t);
        TKompleks z;
        if (!ModellImpedans(m, p.Frekvens, l0, 1.0, cpPF, z)) continue;
        z += TKompleks{rsOhm, 2 * Pi * p.Frekvens * lsNH * 1e-9};
        const TKompleks stoyS{1.0 + stoy * normal(rng), stoy * normal(rng)};
        if (maate == mmS21Serie) {
            p.S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + z) * stoyS;
            p.S11 = TKompleks{1, 0} - p.S21;
            p.HarS21 = p.HarS11 = true;
        } else {
            p.S11 = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0}) * stoyS;
            p.HarS11 = true;
        }
        pk.push_back(p);
    }
    return pk;
}

TVikling Par(TPunkter p, int n, TMaalemaate maate = mmS11Refleksjon)
{
    return TVikling{std::move(p), Oppsett(n, maate), "v" + std::to_string(n) + ".s1p"};
}

}  // namespace

TEST(ToViklinger, TilledningeneOgKjernensDelGjenfinnes)
{
    // Leads of 0–60 nH and 0–1 Ω on a µ 800 relaxation core, the counts
    // users wind, 0,2 % noise on S: Ls and Rs to within their noise, and
    // the core part to within a percent of the winding without leads.
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 800, 5e6));
    bib.push_back(Relaksasjon("B", 300, 2e7));
    struct TTilfelle {
        double LsNH, RsOhm;
        int N1, N2;
        TMaalemaate Maate;
    };
    for (const TTilfelle& t : {TTilfelle{0, 0, 1, 2, mmS11Refleksjon},
                               TTilfelle{29, 0.2, 1, 2, mmS11Refleksjon},
                               TTilfelle{60, 1.0, 2, 4, mmS21Serie},
                               TTilfelle{45, 0.5, 3, 4, mmS21Serie},
                               TTilfelle{15, 0.05, 4, 2, mmS11Refleksjon}}) {
        SCOPED_TRACE(std::to_string(t.LsNH) + " nH, N = " + std::to_string(t.N1) + " og " +
                     std::to_string(t.N2));
        const TVikling v1 = Par(Vikling(*bib[0], t.N1, t.LsNH, t.RsOhm, 1.0, t.Maate, 0.002, 3),
                                t.N1, t.Maate);
        const TVikling v2 = Par(Vikling(*bib[0], t.N2, t.LsNH, t.RsOhm, 2.0, t.Maate, 0.002, 4),
                                t.N2, t.Maate);
        TToViklingerSvar s;
        KjorToViklinger(v1, v2, bib, s);
        ASSERT_TRUE(s.Brukt) << s.Avvist;
        EXPECT_TRUE(s.AntallPasser);
        EXPECT_EQ(s.ForeslaattN1, 0);
        EXPECT_NEAR(s.LsNH, t.LsNH, 0.5 + 3.0 * s.LsUsikkerhetNH);
        EXPECT_NEAR(s.RsOhm, t.RsOhm, 0.02 + 3.0 * s.RsUsikkerhetOhm);
        EXPECT_LT(s.LsUsikkerhetNH, 2.0);
        EXPECT_LT(s.RsUsikkerhetOhm, 0.05);
        EXPECT_LT(s.LsSpredningNH, 5.0);
        // The core part: the winding of fewer turns as measured, less the
        // leads found, off from it less the true leads by a fraction of a
        // percent.
        const int n = std::min(t.N1, t.N2);
        EXPECT_EQ(s.Oppsett.KjerneMaal.N, n);
        const TZPunkter& maalt = n == t.N1 ? s.Vikling1 : s.Vikling2;
        std::vector<double> avvik;
        for (const TZPunkt& p : s.Kjoring.ZPunkter) {
            if (!p.IAnalyse) continue;
            const auto m = std::find_if(maalt.begin(), maalt.end(),
                                        [&](const TZPunkt& q) { return q.Frekvens == p.Frekvens; });
            ASSERT_NE(m, maalt.end());
            const TKompleks uten = m->Z - TKompleks{t.RsOhm, 2 * Pi * p.Frekvens * t.LsNH * 1e-9};
            avvik.push_back(Modulus(p.Z - uten) / Modulus(uten));
        }
        ASSERT_GT(avvik.size(), 50u);
        std::sort(avvik.begin(), avvik.end());
        EXPECT_LT(avvik[avvik.size() / 2], 0.005);
        // Two windings are not told to wind a second.
        EXPECT_EQ(s.Kjoring.Sammendrag.Merknader.find("Vikle N = "), std::string::npos);
        // The answer is the core's material, and the summary leads with the leads.
        EXPECT_EQ(s.Kjoring.Vurdering.Familie, "A");
        ASSERT_FALSE(s.Kjoring.Innledning.empty());
        EXPECT_EQ(s.Kjoring.Innledning.front().rfind("Tilledninger og fikstur: Ls ≈ ", 0), 0u)
            << s.Kjoring.Innledning.front();
        const std::vector<std::string> linjer =
            SammendragLinjer(s.Kjoring, s.Kjoring.ZPunkter.size(), "par", s.Oppsett);
        EXPECT_EQ(linjer.front(), s.Kjoring.Innledning.front());
    }
}

TEST(ToViklinger, UlikeFrekvenserInterpoleresIkkeEkstrapoleres)
{
    // The second sweep is linear in f, on another band: the common band is
    // where both analyses lie, and the leads come out the same.
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 800, 5e6));
    const TVikling v1 = Par(Vikling(*bib[0], 1, 25, 0.1, 1.0, mmS11Refleksjon, 0.0, 1, 301), 1);
    const TVikling v2 = Par(Vikling(*bib[0], 2, 25, 0.1, 1.0, mmS11Refleksjon, 0.0, 2, 1010, 3e5,
                                    6e7, true),
                            2);
    const std::vector<TFellesPunkt> felles =
        FellesPunkter(KonverterUtenLs(v1.Punkter, v1.Oppsett), KonverterUtenLs(v2.Punkter, v2.Oppsett));
    ASSERT_GT(felles.size(), 100u);
    EXPECT_GE(felles.front().Frekvens, 3e5);
    EXPECT_LE(felles.back().Frekvens, 6e7);
    TToViklingerSvar s;
    KjorToViklinger(v1, v2, bib, s);
    ASSERT_TRUE(s.Brukt) << s.Avvist;
    EXPECT_NEAR(s.LsNH, 25.0, 0.5);
    EXPECT_NEAR(s.RsOhm, 0.1, 0.02);
    EXPECT_GE(s.FFra, 3e5);
    EXPECT_LE(s.FTil, 6e7);
    // The interpolation in ln |Z| and phase carries a reactance ∝ f
    // exactly between points a decade apart; the denser sweep's points
    // beyond the other's band are left out, not extrapolated to.
    TZPunkter glissen(2);
    glissen[0].Frekvens = 1e6;
    glissen[0].Z = {0.0, 10.0};
    glissen[1].Frekvens = 1e7;
    glissen[1].Z = {0.0, 100.0};
    for (TZPunkt& p : glissen) p.Gyldig = p.IAnalyse = true;
    TZPunkter tett;
    for (int i = -10; i <= 20; ++i) {
        TZPunkt p;
        p.Frekvens = 1e6 * std::pow(10.0, i / 10.0);
        p.Z = {0.0, 10.0 * p.Frekvens / 1e6};
        p.Gyldig = p.IAnalyse = true;
        tett.push_back(p);
    }
    const std::vector<TFellesPunkt> f = FellesPunkter(tett, glissen);
    ASSERT_EQ(f.size(), 11u);
    EXPECT_NEAR(f.front().Frekvens, 1e6, 1e-3);
    EXPECT_NEAR(f.back().Frekvens, 1e7, 1e-2);
    for (const TFellesPunkt& p : f) EXPECT_NEAR(Modulus(p.Z2 - p.Z1) / Modulus(p.Z1), 0.0, 1e-12);
    EXPECT_EQ(FellesPunkter(glissen, tett).size(), 11u);
}

TEST(ToViklinger, AntallSomIkkePasserGirRiktigPar)
{
    // An FT-37 of Fair-Rite 43 wound with 1 and 3 turns, 29 nH leads,
    // stated as 1 and 2: the pair check names 1 and 3.
    const TMaterialer bib = LesKildebiblioteket();
    const TMaterial& m = Finn(bib, "Fair-Rite 43");
    const TPunkter en = Vikling(m, 1, 29, 0.2, 1.0, mmS11Refleksjon, 0.002, 5);
    const TPunkter tre = Vikling(m, 3, 29, 0.2, 2.0, mmS11Refleksjon, 0.002, 6);
    TToViklingerSvar riktig;
    KjorToViklinger(Par(en, 1), Par(tre, 3), bib, riktig);
    ASSERT_TRUE(riktig.Brukt) << riktig.Avvist;
    EXPECT_TRUE(riktig.AntallPasser);
    EXPECT_EQ(riktig.Kjoring.Vurdering.Familie, "Fair-Rite 43");

    TToViklingerSvar feil;
    KjorToViklinger(Par(en, 1), Par(tre, 2), bib, feil);
    ASSERT_TRUE(feil.Brukt) << feil.Avvist;
    EXPECT_FALSE(feil.AntallPasser);
    EXPECT_EQ(feil.ForeslaattN1, 1);
    EXPECT_EQ(feil.ForeslaattN2, 3);
    ASSERT_GE(feil.Kjoring.Innledning.size(), 3u);
    EXPECT_EQ(feil.Kjoring.Innledning[0],
              "Vindingstallene passer ikke sammen: målingene passer med N = 1 og 3, ikke 1 og 2.");
    EXPECT_EQ(feil.Kjoring.Innledning[1].rfind("Med N = 1 og 3: Fair-Rite 43", 0), 0u)
        << feil.Kjoring.Innledning[1];
    EXPECT_EQ(feil.Kjoring.Innledning.back(), "Svaret under gjelder N = 1 og 2 som oppgitt:");
    EXPECT_LE(feil.Kjoring.Vurdering.Sikkerhet, skSvak);
    // The leads with the wrong pair hold a share of the core: far from 29 nH.
    EXPECT_GT(std::fabs(feil.LsNH - 29.0), 20.0);
    EXPECT_NEAR(riktig.LsNH, 29.0, 3.0);
}

// The core's kind goes with the pair: a ferrite said to be iron powder is
// contradicted after the joint lines, and with the right kind the pair check
// still finds the pair.
TEST(ToViklinger, KjernetypenFolgerParet)
{
    const TMaterialer bib = LesKildebiblioteket();
    const TMaterial& m = Finn(bib, "Fair-Rite 43");
    const TPunkter en = Vikling(m, 1, 29, 0.2, 1.0, mmS11Refleksjon, 0.002, 5);
    const TPunkter tre = Vikling(m, 3, 29, 0.2, 2.0, mmS11Refleksjon, 0.002, 6);
    auto par = [&](const TPunkter& p, int n, TKjernetype t) {
        TVikling v = Par(p, n);
        v.Oppsett.Kjernetype = t;
        return v;
    };
    TToViklingerSvar jern;
    KjorToViklinger(par(en, 1, ktJernpulver), par(tre, 3, ktJernpulver), bib, jern);
    ASSERT_TRUE(jern.Brukt) << jern.Avvist;
    EXPECT_EQ(jern.Oppsett.Kjernetype, ktJernpulver);
    EXPECT_EQ(jern.Kjoring.MotsagtKjernetype, ktJernpulver);
    EXPECT_EQ(jern.Kjoring.Vurdering.Familie, "Fair-Rite 43");
    ASSERT_GE(jern.Kjoring.Innledning.size(), 2u);
    EXPECT_EQ(jern.Kjoring.Innledning[0].rfind("Tilledninger og fikstur: Ls ≈ ", 0), 0u)
        << jern.Kjoring.Innledning[0];
    EXPECT_EQ(jern.Kjoring.Innledning[1].rfind("Målingen passer ikke med jernpulver: µ ≈ ", 0), 0u)
        << jern.Kjoring.Innledning[1];

    TToViklingerSvar feil;
    KjorToViklinger(par(en, 1, ktFerritt), par(tre, 2, ktFerritt), bib, feil);
    ASSERT_TRUE(feil.Brukt) << feil.Avvist;
    EXPECT_EQ(feil.ForeslaattN1, 1);
    EXPECT_EQ(feil.ForeslaattN2, 3);
    EXPECT_EQ(feil.Kjoring.MotsagtKjernetype, ktUkjent);
}

TEST(ToViklinger, AvvistMedGrunnOgSvaretFraEnViklingStaar)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 800, 5e6));
    const TPunkter en = Vikling(*bib[0], 1, 20, 0.1, 1.0);
    const TPunkter to = Vikling(*bib[0], 2, 20, 0.1, 1.0, mmS11Refleksjon, 0.002, 2);
    const TPunkter hoy = Vikling(*bib[0], 2, 20, 0.1, 1.0, mmS11Refleksjon, 0.002, 2, 50, 2e8, 4e8);
    // The leads 1 µH over a winding of a few nH: the difference drowns.
    TMaterialer lav;
    lav.push_back(Relaksasjon("A", 2, 5e8));
    const TPunkter lavEn = Vikling(*lav[0], 1, 900, 0.1, 0.0, mmS11Refleksjon, 0.01, 7);
    const TPunkter lavTo = Vikling(*lav[0], 2, 900, 0.1, 0.0, mmS11Refleksjon, 0.01, 8);
    for (const auto& [v1, v2, grunn] :
         {std::tuple{Par(en, 1), Par(to, 1), std::string("de to viklingene må ha ulikt antall "
                                                          "vindinger (minst 1)")},
          std::tuple{Par(en, 1), Par(hoy, 2),
                     std::string("de to målingene har bare 0 felles punkter i analysen (minst "
                                 "10 trengs)")},
          std::tuple{Par(to, 1), Par(en, 2),
                     std::string("kjernens del får negativ reaktans med N = 1 og 2 (er filene "
                                 "eller antallene byttet om?)")}}) {
        SCOPED_TRACE(grunn);
        TToViklingerSvar s;
        KjorToViklinger(v1, v2, bib, s);
        EXPECT_FALSE(s.Brukt);
        EXPECT_EQ(s.Avvist, grunn);
        EXPECT_TRUE(std::isnan(s.LsNH));
        ASSERT_FALSE(s.Kjoring.Innledning.empty());
        EXPECT_EQ(s.Kjoring.Innledning.front(),
                  "To viklinger er ikke brukt: " + grunn +
                      ". Svaret under gjelder viklingen med N = 1 alene.");
        // The first winding's own answer stands.
        TAnalyseKjoring forste;
        KjorAnalyse(v1.Punkter, v1.Oppsett, bib, forste);
        ASSERT_EQ(s.Kjoring.Resultater.size(), forste.Resultater.size());
        EXPECT_EQ(s.Kjoring.Resultater[0].Kostnad, forste.Resultater[0].Kostnad);
    }
    TToViklingerSvar s;
    KjorToViklinger(Par(lavEn, 1), Par(lavTo, 2), lav, s);
    EXPECT_FALSE(s.Brukt);
    EXPECT_NE(s.Avvist.find("ganger kjernens del, så forskjellen mellom viklingene drukner i støyen"),
              std::string::npos)
        << s.Avvist;
}

TEST(ToViklinger, StoyenILeseslinjenFinnes)
{
    // Complex noise of 0,1 Ω per part on a reactance ∝ f: the estimate
    // lies within a fifth of it.
    std::mt19937 rng(9);
    std::normal_distribution<double> normal(0.0, 0.1);
    TZPunkter z;
    for (int i = 0; i < 400; ++i) {
        TZPunkt p;
        p.Frekvens = 1e5 * std::pow(1e3, i / 399.0);
        p.Z = {1.0 + normal(rng), 2 * Pi * p.Frekvens * 1e-7 + normal(rng)};
        z.push_back(p);
    }
    const std::vector<double> s = StoyIPunktene(z);
    ASSERT_EQ(s.size(), z.size());
    std::vector<double> inne(s.begin() + 5, s.end() - 5);
    for (double v : inne) EXPECT_NEAR(v, 0.1, 0.05);
    std::sort(inne.begin(), inne.end());
    EXPECT_NEAR(inne[inne.size() / 2], 0.1, 0.01);
    // A point that is not converted has no noise, nor do its neighbours' estimates lean on it.
    z[200].Z = {NAN, NAN};
    EXPECT_TRUE(std::isnan(StoyIPunktene(z)[200]));
}

TEST(ToViklinger, KandidatparMedEnFeilOgFaktorTo)
{
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ParKandidater(1, 2), (P{{1, 2}, {1, 3}, {1, 4}, {2, 4}}));
    const P par = ParKandidater(2, 4);
    EXPECT_EQ(par.front(), (std::pair{2, 4}));
    for (const auto& p : {std::pair{3, 4}, std::pair{1, 4}, std::pair{2, 5}, std::pair{2, 3},
                          std::pair{2, 8}, std::pair{4, 8}, std::pair{1, 2}}) {
        EXPECT_NE(std::find(par.begin(), par.end(), p), par.end()) << p.first << "," << p.second;
    }
    // Equal counts and counts below 1 are no pair.
    EXPECT_EQ(std::find(par.begin(), par.end(), std::pair{4, 4}), par.end());
    for (const auto& [a, b] : ParKandidater(1, 2)) {
        EXPECT_GE(a, 1);
        EXPECT_NE(a, b);
    }
}

TEST(KjorAnalyseAvImpedans, SammeSvarSomFraMaalepunktene)
{
    const TMaterialer bib = LesKildebiblioteket();
    const TPunkter p = Vikling(Finn(bib, "Fair-Rite 43"), 2, 20, 0.1, 1.0);
    const TAnalyseOppsett o = Oppsett(2);
    TAnalyseKjoring fra;
    KjorAnalyse(p, o, bib, fra);
    std::string melding;
    TZPunkter z;
    BeregnImpedans(p, o, melding, z);
    TAnalyseKjoring avZ;
    KjorAnalyseAvImpedans(z, o, bib, avZ);
    ASSERT_EQ(avZ.Resultater.size(), fra.Resultater.size());
    for (std::size_t i = 0; i < fra.Resultater.size(); ++i) {
        EXPECT_EQ(avZ.Resultater[i].Material, fra.Resultater[i].Material);
        EXPECT_EQ(avZ.Resultater[i].Kostnad, fra.Resultater[i].Kostnad);
    }
    EXPECT_EQ(avZ.Vurdering.Sikkerhet, fra.Vurdering.Sikkerhet);
    EXPECT_EQ(avZ.Sammendrag.Merknader, fra.Sammendrag.Merknader);
    // Invalid dimensions: nothing is fitted.
    TAnalyseOppsett ugyldig = o;
    ugyldig.KjerneMaal.OD = 1.0;
    KjorAnalyseAvImpedans(z, ugyldig, bib, avZ);
    EXPECT_FALSE(avZ.GyldigeMaal);
    EXPECT_TRUE(avZ.Resultater.empty());
}

TEST(AndreViklingN, InnenforPlanleggerensOmraade)
{
    TPlanKlasse plan;
    plan.NBest = 5;
    plan.NFra = 3;
    plan.NTil = 9;
    EXPECT_EQ(AndreViklingN(4, &plan), 8);  // twice N inside the range
    EXPECT_EQ(AndreViklingN(6, &plan), 3);  // the range's far end from N
    EXPECT_EQ(AndreViklingN(1, &plan), 9);  // N below the range
    EXPECT_EQ(AndreViklingN(20, &plan), 3);
    plan.NFra = plan.NTil = plan.NBest = 5;
    EXPECT_EQ(AndreViklingN(5, &plan), 4);  // nothing else inside: beside it
    EXPECT_EQ(AndreViklingN(1, nullptr), 2);
    plan.NBest = 0;
    EXPECT_EQ(AndreViklingN(3, &plan), 6);
}

TEST(AndreViklingRaad, NaarToViklingerAvgjorDetEnIkkeKan)
{
    TVurdering v;
    v.HarSvar = true;
    EXPECT_EQ(AndreViklingRaad(v, 1, nullptr), "");
    const std::string raad =
        "Vikle N = 2 og mål en gang til: to viklinger skiller tilledningene og antallet fra kjernen.";
    for (int grunn = 0; grunn < 4; ++grunn) {
        TVurdering w = v;
        if (grunn == 0) w.TilledningUkjent = true;
        if (grunn == 1) w.NivaaSosken = {3};
        if (grunn == 2) w.ForeslaattN = 2;
        if (grunn == 3) w.MaalLsFoerst = true;
        EXPECT_EQ(AndreViklingRaad(w, 1, nullptr), raad) << grunn;
        w.ForLiteData = true;
        EXPECT_EQ(AndreViklingRaad(w, 1, nullptr), "") << grunn;
    }
    v.TilledningUkjent = true;
    v.HarSvar = false;
    EXPECT_EQ(AndreViklingRaad(v, 1, nullptr), "");
}

// The project's FT37-43 file stated as 4 turns: the answer is held down by
// the count, and the summary says to wind it again with the planner's N2;
// the right count, and the joint analysis, say nothing of it.
TEST(AndreViklingRaad, FT37_43MedFeilAntall)
{
    const TMaterialer bib = LesKildebiblioteket();
    TPunkter punkter;
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(std::filesystem::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p",
                              punkter, z0, melding))
        << melding;
    TAnalyseOppsett o = Oppsett(4);
    o.KjerneMaal = {9.55, 4.75, 3.2, 4};
    o.ZMin = 2.0;
    o.ZMax = 2000.0;
    TAnalyseKjoring k;
    KjorAnalyse(punkter, o, bib, k);
    ASSERT_GT(k.Vurdering.ForeslaattN, 0);
    const auto klasse = KlasseFor(*k.Resultater[0].Material);
    ASSERT_TRUE(klasse.has_value());
    const TPlanKlasse plan = PlanForKlasse(o.KjerneMaal, o.Maate, punkter.front().Frekvens,
                                           punkter.back().Frekvens, bib, *klasse);
    const std::string linje = "Vikle N = " + std::to_string(AndreViklingN(4, &plan)) +
                              " og mål en gang til: to viklinger skiller tilledningene og "
                              "antallet fra kjernen.\r\n";
    EXPECT_NE(k.Sammendrag.Merknader.find(linje), std::string::npos) << k.Sammendrag.Merknader;
    o.KjerneMaal.N = 2;
    KjorAnalyse(punkter, o, bib, k);
    EXPECT_EQ(k.Sammendrag.Merknader.find("Vikle N = "), std::string::npos) << k.Sammendrag.Merknader;
}
