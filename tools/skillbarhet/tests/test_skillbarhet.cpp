#include "skillbarhet.h"

#include "tilpasning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;

std::unique_ptr<TMaterial> Flat(const std::string& navn, double f0, double f1, double mu1,
                                double mu2)
{
    auto m = std::make_unique<TMaterial>();
    m->Navn = navn;
    m->Frekvenser = {f0, f1};
    m->Mu1 = {mu1, mu1};
    m->Mu2 = {mu2, mu2};
    return m;
}

TSynteseOppsett UtenStoy()
{
    TSynteseOppsett o;
    o.StoyRel = 0.0;
    o.StoyAbs = 0.0;
    return o;
}

// Four flat materials, two of them ("tvilling" and "midt") with one curve.
TMaterialer MedTvilling()
{
    TMaterialer bibliotek;
    bibliotek.push_back(Flat("lav", 1e6, 1e8, 20.0, 1.0));
    bibliotek.push_back(Flat("tvilling", 1e6, 1e8, 100.0, 20.0));
    bibliotek.push_back(Flat("høy", 1e6, 1e8, 400.0, 5.0));
    bibliotek.push_back(Flat("midt", 1e6, 1e8, 100.0, 20.0));
    return bibliotek;
}

}  // namespace

// Without noise, the points turned back into impedance by the program's own
// series-through conversion are the model of the fit.
TEST(Syntese, UtenStoyGirModellensImpedans)
{
    auto m = Flat("a", 1e6, 1e8, 100.0, 20.0);
    const TSynteseOppsett o = UtenStoy();
    const TPunkter punkter = SyntetiserMaaling(*m, 5, o, 1);
    ASSERT_GT(punkter.size(), 90u);
    EXPECT_DOUBLE_EQ(punkter.front().Frekvens, 1e6);

    TAnalyseOppsett a = VinduetsOppsett({12.70, 7.15, 4.90, 5});
    a.ZMin = 0.0;
    std::string melding;
    TZPunkter z;
    BeregnImpedans(punkter, a, melding, z);
    EXPECT_EQ(melding, "");
    const double l0 = BeregnL0(a.KjerneMaal);
    for (std::size_t i = 0; i < z.size(); ++i) {
        TKompleks forventet{};
        ASSERT_TRUE(ModellImpedans(*m, z[i].Frekvens, l0, 1.0, o.CpPF, forventet));
        EXPECT_NEAR(std::abs(z[i].Z - forventet) / std::abs(forventet), 0.0, 1e-9) << i;
        if (i > 0) {
            const double steg = std::log10(z[i].Frekvens / z[i - 1].Frekvens);
            EXPECT_NEAR(steg, 1.0 / o.PunkterPerDekade, 0.2 / o.PunkterPerDekade);
        }
    }
}

// The sweep ends below the winding's self-resonance: with µ'' = 0 the model is
// an inductance parallel to Cp, resonating at 1/(2π√(LC)).
TEST(Syntese, SlutterUnderEgenresonansen)
{
    auto m = Flat("a", 1e5, 1e9, 100.0, 0.0);
    const TSynteseOppsett o = UtenStoy();
    const TPunkter punkter = SyntetiserMaaling(*m, 10, o, 1);
    ASSERT_FALSE(punkter.empty());
    const double l = 100.0 * BeregnL0({12.70, 7.15, 4.90, 10});
    const double fRes = 1.0 / (2.0 * Pi * std::sqrt(l * o.CpPF * 1e-12));
    const double siste = punkter.back().Frekvens;
    EXPECT_LT(siste, fRes);
    EXPECT_GE(siste * std::pow(10.0, 1.0 / o.PunkterPerDekade) * 1.001, fRes);
}

// Data beyond the analyser's range are cut to 10 kHz – 1 GHz, both ends taken.
TEST(Syntese, KlippesTilAnalysatorensOmraade)
{
    auto m = Flat("a", 1e3, 1e10, 5.0, 0.0);
    TSynteseOppsett o = UtenStoy();
    o.CpPF = 0.0;
    const TPunkter punkter = SyntetiserMaaling(*m, 3, o, 1);
    ASSERT_FALSE(punkter.empty());
    EXPECT_DOUBLE_EQ(punkter.front().Frekvens, 1e4);
    EXPECT_DOUBLE_EQ(punkter.back().Frekvens, 1e9);

    auto smal = Flat("b", 1e9, 2e9, 5.0, 0.0);
    EXPECT_TRUE(SyntetiserMaaling(*smal, 3, o, 1).empty());
}

TEST(Syntese, SammeFroGirSammeStoy)
{
    auto m = Flat("a", 1e6, 1e8, 100.0, 20.0);
    const TSynteseOppsett o;
    const TPunkter a = SyntetiserMaaling(*m, 5, o, FroForNavn("Fair-Rite 43"));
    const TPunkter b = SyntetiserMaaling(*m, 5, o, FroForNavn("Fair-Rite 43"));
    const TPunkter c = SyntetiserMaaling(*m, 5, o, FroForNavn("Fair-Rite 44"));
    const TPunkter ren = SyntetiserMaaling(*m, 5, UtenStoy(), 1);
    ASSERT_EQ(a.size(), ren.size());
    ASSERT_EQ(c.size(), ren.size());
    double sum = 0.0;
    int ulike = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].S21, b[i].S21);
        if (a[i].S21 != c[i].S21) ++ulike;
        sum += std::norm((a[i].S21 - ren[i].S21) / ren[i].S21);
    }
    EXPECT_EQ(ulike, static_cast<int>(a.size()));
    // RMS relative deviation: two parts of StoyRel each, the floor adding a little.
    const double rms = std::sqrt(sum / a.size());
    EXPECT_GT(rms, o.StoyRel);
    EXPECT_LT(rms, 3.0 * o.StoyRel);
}

// N puts the catalogue |Z| in the middle of the sweep near 200 ohm: a flat
// µ' = 100 on an FT-50 over 1–100 MHz gives 3.54 ohm per turn² at 10 MHz,
// so 8 turns (226 ohm) beat 7 (173 ohm).
TEST(Syntese, VindingerEtterImpedansen)
{
    const TSynteseOppsett o;
    EXPECT_EQ(VelgVindinger(*Flat("a", 1e6, 1e8, 100.0, 0.0), o), 8);
    EXPECT_EQ(VelgVindinger(*Flat("b", 1e6, 1e8, 1e6, 0.0), o), o.NMin);
    EXPECT_EQ(VelgVindinger(*Flat("c", 1e6, 1e8, 0.01, 0.0), o), o.NMaks);
}

TEST(Skillbarhet, RiktigMaterialForstOgTvillingenTett)
{
    const TMaterialer bibliotek = MedTvilling();
    TSynteseOppsett o;
    o.Kjerne.N = 4;

    const TSkillbarhet hoy = VurderMaterial(*bibliotek[2], bibliotek, o);
    EXPECT_EQ(hoy.Plass, 1);
    EXPECT_EQ(hoy.N, 4);
    EXPECT_GT(hoy.AntIAnalyse, 10);
    ASSERT_NE(hoy.Nestbest, nullptr);
    EXPECT_GT(hoy.NestbestKostnad, hoy.Kostnad + TettAvstand);
    EXPECT_TRUE(hoy.Naboer.empty());

    // Two names for one curve: whichever comes first, the other is right
    // behind it and the summary would call it nearly as good.
    const TSkillbarhet midt = VurderMaterial(*bibliotek[3], bibliotek, o);
    ASSERT_GE(midt.Plass, 1);
    ASSERT_LE(midt.Plass, 2);
    ASSERT_NE(midt.Nestbest, nullptr);
    if (midt.Plass == 1) {
        EXPECT_EQ(midt.Nestbest, bibliotek[1].get());
        ASSERT_EQ(midt.Naboer.size(), 1u);
        EXPECT_EQ(midt.Naboer[0].first, bibliotek[1].get());
        EXPECT_NEAR(midt.Naboer[0].second, midt.Kostnad, 1e-9);
    } else {
        EXPECT_EQ(midt.Nestbest, bibliotek[1].get());
        EXPECT_NEAR(midt.NestbestKostnad, midt.Kostnad, 1e-9);
    }

    const std::vector<std::string> linjer = SkillbarhetRapport({hoy, midt}, o);
    bool oppsummert = false;
    for (const auto& l : linjer) {
        if (l == std::string(midt.Plass == 1 ? "2" : "1") + " av 2 materialer kommer først på egne data.") {
            oppsummert = true;
        }
    }
    EXPECT_TRUE(oppsummert);
}

// The leads add jωLs to the winding; without noise the program's own
// conversion gives the model plus the leads back.
TEST(Syntese, TilledningenLeggesISerie)
{
    auto m = Flat("a", 1e6, 1e8, 100.0, 20.0);
    TSynteseOppsett o = UtenStoy();
    o.LsNH = 25.0;
    const TPunkter punkter = SyntetiserMaaling(*m, 3, o, 1);
    ASSERT_GT(punkter.size(), 50u);
    TAnalyseOppsett a = VinduetsOppsett({12.70, 7.15, 4.90, 3});
    a.ZMin = 0.0;
    std::string melding;
    TZPunkter z;
    BeregnImpedans(punkter, a, melding, z);
    const double l0 = BeregnL0(a.KjerneMaal);
    for (std::size_t i = 0; i < z.size(); i += 7) {
        TKompleks forventet{};
        ASSERT_TRUE(ModellImpedans(*m, z[i].Frekvens, l0, 1.0, o.CpPF, forventet));
        forventet += TKompleks{0.0, 2 * Pi * z[i].Frekvens * 25e-9};
        EXPECT_NEAR(std::abs(z[i].Z - forventet) / std::abs(forventet), 0.0, 1e-9) << i;
    }
}

// Each material draws its own fixture, the same on every run, within the
// ranges; without Fikstur the fixed values apply.
TEST(Syntese, FiksturTrekkesPerMateriale)
{
    auto a = Flat("Fair-Rite 43", 1e6, 1e8, 100.0, 20.0);
    auto b = Flat("Fair-Rite 44", 1e6, 1e8, 100.0, 20.0);
    TSynteseOppsett o;
    o.LsNH = 7.0;
    double ls = 0, cp = 0;
    FiksturFor(*a, o, ls, cp);
    EXPECT_EQ(ls, 7.0);
    EXPECT_EQ(cp, o.CpPF);
    o.Fikstur = true;
    double lsA = 0, cpA = 0, lsA2 = 0, cpA2 = 0, lsB = 0, cpB = 0;
    FiksturFor(*a, o, lsA, cpA);
    FiksturFor(*a, o, lsA2, cpA2);
    FiksturFor(*b, o, lsB, cpB);
    EXPECT_EQ(lsA, lsA2);
    EXPECT_EQ(cpA, cpA2);
    EXPECT_NE(lsA, lsB);
    for (const double l : {lsA, lsB}) {
        EXPECT_GE(l, FiksturLsFra);
        EXPECT_LE(l, FiksturLsTil);
    }
    for (const double c : {cpA, cpB}) {
        EXPECT_GE(c, FiksturCpFra);
        EXPECT_LE(c, FiksturCpTil);
    }
    const TSkillbarhet u = VurderMaterial(*a, TMaterialer{}, o);
    EXPECT_EQ(u.SynteseLsNH, lsA);
    EXPECT_EQ(u.SynteseCpPF, cpA);
}

TEST(Skillbarhet, RobustGirSettetSomIkkeKanSkilles)
{
    const TMaterialer bibliotek = MedTvilling();
    TSynteseOppsett o;
    o.Kjerne.N = 4;
    o.Robust = true;
    const TSkillbarhet midt = VurderMaterial(*bibliotek[3], bibliotek, o);
    EXPECT_EQ(midt.AntIkkeSkillbare, 2);
    EXPECT_TRUE(midt.ISettet);
    const TSkillbarhet hoy = VurderMaterial(*bibliotek[2], bibliotek, o);
    EXPECT_EQ(hoy.AntIkkeSkillbare, 1);
    EXPECT_TRUE(hoy.ISettet);

    const std::vector<std::string> linjer = SkillbarhetRapport({hoy, midt}, o);
    EXPECT_NE(linjer[0].find(", robust tilpasning."), std::string::npos) << linjer[0];
    EXPECT_NE(std::find(linjer.begin(), linjer.end(),
                        "2 av 2 er i settet som målingen ikke kan skille fra det beste "
                        "(kalibrert for 95 % dekning); settet holder i snitt 1,5 materialer, "
                        "høyst 2."),
              linjer.end());
    // The classic fit has its own set, and holds the material in it too.
    o.Robust = false;
    const TSkillbarhet klassisk = VurderMaterial(*bibliotek[3], bibliotek, o);
    EXPECT_GE(klassisk.AntIkkeSkillbare, 1);
    EXPECT_TRUE(klassisk.ISettet);
}

// A core of an RF iron-powder mix measured outside the band the catalogue
// recommends it for: a green/blue (-52) core swept from 2.5 MHz up, a red (-2)
// core from 300 kHz. The shipped entries cover these bands, so the true
// mix is fitted over every point and comes first.
TEST(Skillbarhet, JernpulverUtenforKatalogbandetDekkes)
{
    TMaterialer bibliotek;
    std::string feil;
    LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", bibliotek, feil);
    ASSERT_EQ(feil, "");
    struct Tilfelle {
        const char* Navn;
        double FMin;
    };
    for (const Tilfelle& t : {Tilfelle{"Micrometals -52", 2.5e6}, Tilfelle{"Micrometals -2", 3e5}}) {
        SCOPED_TRACE(t.Navn);
        const TMaterial* sann = nullptr;
        for (const auto& m : bibliotek) {
            if (m->Navn == t.Navn) sann = m.get();
        }
        ASSERT_NE(sann, nullptr);
        TSynteseOppsett o;
        o.FMin = t.FMin;
        const int n = VelgVindinger(*sann, o);
        const TPunkter punkter = SyntetiserMaaling(*sann, n, o, FroForNavn(sann->Navn));
        ASSERT_GT(punkter.size(), 50u);
        EXPECT_DOUBLE_EQ(punkter.front().Frekvens, t.FMin);

        TKjerneMaal kjerne = o.Kjerne;
        kjerne.N = n;
        TAnalyseKjoring k;
        KjorAnalyse(punkter, VinduetsOppsett(kjerne), bibliotek, k);
        ASSERT_FALSE(k.Resultater.empty());
        EXPECT_GE(k.ZPunkter.front().Frekvens, t.FMin);
        EXPECT_EQ(k.Resultater.front().Material, sann) << k.Resultater.front().Material->Navn;
        for (const auto& r : k.Resultater) {
            if (r.Material == sann) {
                EXPECT_DOUBLE_EQ(r.Dekning, 1.0);
            }
        }
    }
}
