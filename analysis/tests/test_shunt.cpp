// The S21 shunt method: the conversion and its limits, the hint for a
// two-port file that looks like a shunt measurement, and synthetic
// measurements of library materials with a low-cost analyser's errors,
// analysed in shunt and compared with S11 reflection at one turn.
#include "impedans.h"
#include "inndata.h"
#include "kjoring.h"
#include "material.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

// S21 of a shunt admittance Y across a line between two ports of reference
// impedance z0, from its chain matrix (A = 1, B = 0, C = Y, D = 1):
// S21 = 2 / (A + B/Z0 + C·Z0 + D).
TKompleks S21AvKjedematrise(TKompleks z, double z0)
{
    const TKompleks y = TKompleks{1.0, 0.0} / z;
    return 2.0 / (2.0 + y * z0);
}

TEST(ShuntImpedans, GjenfinnerImpedansenFraKjedematrisen)
{
    for (const double z0 : {50.0, 75.0}) {
        for (const TKompleks z : {TKompleks{0.05, 0.0}, TKompleks{0.02, 0.3}, TKompleks{1.0, 2.0},
                                  TKompleks{20.0, -5.0}, TKompleks{0.0, 1000.0},
                                  TKompleks{3.0, -40.0}}) {
            const TKompleks ut = ShuntImpedans(S21AvKjedematrise(z, z0), z0);
            EXPECT_NEAR(ut.real(), z.real(), 1e-9 * std::abs(z)) << z;
            EXPECT_NEAR(ut.imag(), z.imag(), 1e-9 * std::abs(z)) << z;
        }
    }
}

TEST(ShuntImpedans, Grensene)
{
    // S21 = 0: the line shorted to ground.
    const TKompleks kort = ShuntImpedans({0.0, 0.0}, 50.0);
    EXPECT_EQ(kort.real(), 0.0);
    EXPECT_EQ(kort.imag(), 0.0);
    // S21 → 0: Z ≈ Z0·S21/2.
    const TKompleks liten = ShuntImpedans({1e-6, 2e-6}, 50.0);
    EXPECT_NEAR(liten.real(), 25e-6, 1e-9);
    EXPECT_NEAR(liten.imag(), 50e-6, 1e-9);
    // S21 = 1: nothing in the clamps, Z unbounded.
    EXPECT_TRUE(std::isnan(ShuntImpedans({1.0, 0.0}, 50.0).real()));
    EXPECT_TRUE(std::isnan(ShuntImpedans({1.0 + 5e-13, -5e-13}, 50.0).imag()));
    // S21 → 1: Z ≈ Z0/(2·(1 − S21)), large and finite.
    const TKompleks stor = ShuntImpedans({1.0 - 1e-9, 0.0}, 50.0);
    EXPECT_NEAR(stor.real(), 2.5e10, 2.5e10 * 1e-6);
    EXPECT_NEAR(stor.imag(), 0.0, 1.0);
}

TAnalyseOppsett ShuntOppsett()
{
    TInndata inn;
    inn.Maate = mmS21Shunt;
    inn.ZMin = StandardZVindu(mmS21Shunt).Fra;
    inn.ZMax = StandardZVindu(mmS21Shunt).Til;
    inn.OD = "61";
    inn.ID = "35,55";
    inn.H = "12,7";
    inn.N = "1";
    TAnalyseOppsett o;
    LesInndata(inn, o);
    return o;
}

TPunkt ShuntPunkt(double f, TKompleks z, bool har11 = true, bool har21 = true)
{
    TPunkt p;
    p.Frekvens = f;
    p.S21 = S21AvKjedematrise(z, 50.0);
    p.S11 = p.S21 - 1.0;
    p.HarS11 = har11;
    p.HarS21 = har21;
    return p;
}

TEST(ShuntImpedans, BeregnImpedansMedVinduetOgMeldingen)
{
    const TAnalyseOppsett o = ShuntOppsett();
    std::string melding;
    TZPunkter z;
    BeregnImpedans({ShuntPunkt(1e6, {0.01, 0.5}), ShuntPunkt(2e6, {0.0, 0.049}),
                    ShuntPunkt(3e6, {1.0, 19.9}), ShuntPunkt(4e6, {1.0, 20.5}),
                    ShuntPunkt(5e6, {-0.3, 0.2}), ShuntPunkt(6e6, {0.2, 2.0}, true, false)},
                   o, melding, z);
    ASSERT_EQ(z.size(), 6u);
    EXPECT_NEAR(z[0].Z.imag(), 0.5, 1e-9);
    EXPECT_TRUE(z[0].Gyldig);
    EXPECT_FALSE(z[1].Gyldig);  // under 0,05 Ω
    EXPECT_TRUE(z[2].Gyldig);
    EXPECT_FALSE(z[3].Gyldig);  // over 20 Ω
    EXPECT_FALSE(z[3].NegativR);
    // µ from the shunt impedance as from any other: X = ωL0·µ'.
    EXPECT_NEAR(z[0].Mu1, 0.5 / (2 * Pi * 1e6 * BeregnL0(o.KjerneMaal)), 1e-6);
    EXPECT_TRUE(std::isnan(z[5].Z.real()));
    EXPECT_EQ(melding, "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-målemåte.");
}

// The impedance from a shunt measurement at the reference impedance of the
// settings (the file's): a 75 Ω file is converted at 75 Ω.
TEST(ShuntImpedans, BeregnImpedansVedFilensReferanseimpedans)
{
    for (const double z0 : {50.0, 75.0}) {
        TAnalyseOppsett o = ShuntOppsett();
        o.Z0 = z0;
        TPunkter punkter;
        const TKompleks z{0.3, 4.0};
        for (int i = 1; i <= 3; ++i) {
            TPunkt p;
            p.Frekvens = i * 1e6;
            p.S21 = S21AvKjedematrise(z * double(i), z0);
            p.S11 = p.S21 - 1.0;
            p.HarS11 = p.HarS21 = true;
            punkter.push_back(p);
        }
        std::string melding;
        TZPunkter zp;
        BeregnImpedans(punkter, o, melding, zp);
        ASSERT_EQ(zp.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(zp[i].Z.real(), z.real() * (i + 1), 1e-9) << z0;
            EXPECT_NEAR(zp[i].Z.imag(), z.imag() * (i + 1), 1e-9) << z0;
            EXPECT_TRUE(zp[i].Gyldig) << z0;
        }
    }
}

TPunkt RefleksjonPunkt(double f, TKompleks z, TKompleks s21)
{
    TPunkt p;
    p.Frekvens = f;
    p.S11 = (z - 50.0) / (z + 50.0);
    p.S21 = s21;
    p.HarS11 = p.HarS21 = true;
    return p;
}

// The winding in series between the ports (S11 with port 2 as the load).
TPunkt SeriePunkt(double f, TKompleks z)
{
    TPunkt p;
    p.Frekvens = f;
    p.S21 = 100.0 / (100.0 + z);
    p.S11 = z / (z + 100.0);
    p.HarS11 = p.HarS21 = true;
    return p;
}

TEST(SerUtSomShunt, Tabell)
{
    struct Tilfelle {
        const char* Navn;
        TPunkter Punkter;
        bool Shunt;
    };
    auto maaling = [](auto lag) {
        TPunkter p;
        for (int i = 0; i < 20; ++i) {
            const double f = 1e5 * std::pow(10.0, i / 10.0);
            p.push_back(lag(f, TKompleks{0.05, 2 * Pi * f * 1e-7}));
        }
        return p;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"shunt", maaling([](double f, TKompleks z) { return ShuntPunkt(f, z); }), true},
        // A series-through measurement of the same winding: S21 near 1.
        {"serie", maaling([](double f, TKompleks z) { return SeriePunkt(f, z); }), false},
        // A series-through measurement of a large impedance: S21 far below 1,
        // but S11 near +1.
        {"serie stor Z", maaling([](double f, TKompleks z) { return SeriePunkt(f, z * 1e5); }),
         false},
        // The winding on port 1 with port 2 idle: S11 near −1, S21 only leakage,
        // well below what a shunt winding of that S11 lets through (from
        // 0,3·|S11 + 1|): −74 dB, and −50 dB, the leakage of a low-cost
        // analyser's idle port, where most points have |S11 + 1| between 0,01
        // and 0,1.
        {"refleksjon med port 2 ledig",
         maaling([](double f, TKompleks z) { return RefleksjonPunkt(f, z, {2e-4, -1e-4}); }),
         false},
        {"refleksjon med -50 dB lekkasje til port 2",
         maaling([](double f, TKompleks z) {
             return RefleksjonPunkt(f, z, std::polar(std::pow(10.0, -50.0 / 20.0), 0.7));
         }),
         false},
        // One-port data.
        {"uten S21", maaling([](double f, TKompleks z) { return ShuntPunkt(f, z, true, false); }),
         false},
        {"fire punkter", [] {
             TPunkter p;
             for (int i = 1; i <= 4; ++i) p.push_back(ShuntPunkt(i * 1e6, {0.1, 0.5}));
             return p;
         }(),
         false},
    };
    for (const Tilfelle& t : tilfeller) {
        EXPECT_EQ(SerUtSomShunt(t.Punkter), t.Shunt) << t.Navn;
    }

    // Of the points with |S21| far below 1, three in four like a shunt are
    // not enough; four in five are.
    TPunkter blandet = tilfeller[0].Punkter;
    for (int i = 0; i < 5; ++i) blandet[i] = tilfeller[2].Punkter[i];
    EXPECT_FALSE(SerUtSomShunt(blandet));
    blandet[4] = tilfeller[0].Punkter[4];
    EXPECT_TRUE(SerUtSomShunt(blandet));
    // Above the self-resonance the shunt lets the line pass: those points
    // are not judged, but a quarter of the points must be far below 1.
    TPunkter resonans = tilfeller[0].Punkter;
    for (int i = 5; i < 20; ++i) resonans[i] = ShuntPunkt(resonans[i].Frekvens, {400.0, 0.0});
    EXPECT_TRUE(SerUtSomShunt(resonans));
    resonans[4] = ShuntPunkt(resonans[4].Frekvens, {400.0, 0.0});
    EXPECT_FALSE(SerUtSomShunt(resonans));
}

TEST(SerUtSomShunt, MerknadenBareForSerieOgMaatenByttesIkke)
{
    TPunkter p;
    for (int i = 0; i < 20; ++i) {
        const double f = 1e5 * std::pow(10.0, i / 10.0);
        p.push_back(ShuntPunkt(f, {0.05, 2 * Pi * f * 1e-7}));
    }
    EXPECT_EQ(ShuntMerknad(p, mmS21Serie),
              "Målingen ser ut som en S21 shunt-måling (|S21| langt under 1, S11 nær −1): velg "
              "målemåten «S21 shunt (toroiden fra gjennomgangen til jord)» hvis toroiden satt "
              "fra gjennomgangen til jord.");
    for (const TMaalemaate m : {mmS21Shunt, mmS11Refleksjon, mmS11SerieLast}) {
        EXPECT_EQ(ShuntMerknad(p, m), "") << m;
    }

    // In a run the line leads the diagnostics, and the method stays.
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.UkjenteMaal = true;
    o.ZMin = 10;
    o.ZMax = 20000;
    TAnalyseKjoring k;
    KjorAnalyse(p, o, {}, k);
    EXPECT_EQ(k.Sammendrag.Merknader.rfind(ShuntMerknad(p, mmS21Serie) + "\r\n", 0), 0u)
        << k.Sammendrag.Merknader;
}

// --- Synthetic measurements of library materials ---------------------------

const fs::path Bibliotek = fs::path(KJERNFIN_KILDEMAPPE) / "materialer";

// A low-cost analyser after its calibration: S11 with a residual
// directivity of 0.003 (about −50 dB) and a tracking error of 0.3 % and
// 0.2°; S21 with a tracking error of 0.3 % and 0.2°; on both a noise of
// 1e-3 of the value plus a floor of 3e-4 (−70 dB) per component. Fixed per
// file (the calibration), random per point (the noise).
struct TStoymodell {
    TKompleks Direktivitet;
    TKompleks Sporing11;
    TKompleks Sporing21;
    std::mt19937 Rng;

    explicit TStoymodell(unsigned frø) : Rng(frø)
    {
        std::uniform_real_distribution<double> fase(-Pi, Pi);
        Direktivitet = std::polar(0.003, fase(Rng));
        Sporing11 = std::polar(1.003, 0.2 * Pi / 180.0);
        Sporing21 = std::polar(0.997, -0.2 * Pi / 180.0);
    }
    TKompleks Stoy(TKompleks s)
    {
        std::normal_distribution<double> n(0.0, 1.0);
        const double sigma = 1e-3 * std::abs(s) + 3e-4;
        return s + sigma * TKompleks{n(Rng), n(Rng)};
    }
};

struct TSyntetisk {
    const char* Material;
    double OD, ID, H;
    double FFra, FTil;  // Hz
};

// The winding of one turn with 2 pF across it, measured both ways over the
// band (201 points, logarithmic), written as S2P text and read back.
void LagMaalinger(const TMaterial& m, const TSyntetisk& s, TPunkter& shunt, TPunkter& refleksjon)
{
    TStoymodell stoy(7);
    const double l0 = BeregnL0(TKjerneMaal{s.OD, s.ID, s.H, 1});
    TPunkter a, b;
    for (int i = 0; i <= 200; ++i) {
        const double f = s.FFra * std::pow(s.FTil / s.FFra, i / 200.0);
        TKompleks z;
        if (!ModellImpedans(m, f, l0, 1.0, 2.0, z)) continue;
        TPunkt p;
        p.Frekvens = f;
        p.HarS11 = p.HarS21 = true;
        p.S21 = stoy.Stoy(stoy.Sporing21 * S21AvKjedematrise(z, 50.0));
        p.S11 = stoy.Stoy(p.S21 - 1.0);
        a.push_back(p);
        TPunkt q = p;
        q.S11 = stoy.Stoy(stoy.Direktivitet + stoy.Sporing11 * (z - 50.0) / (z + 50.0));
        q.S21 = stoy.Stoy({0.0, 0.0});
        b.push_back(q);
    }
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstoneTekst(TouchstoneTekst(a, {"shunt"}, 50.0), "shunt.s2p", shunt, z0, melding))
        << melding;
    ASSERT_TRUE(LesTouchstoneTekst(TouchstoneTekst(b, {"S11"}, 50.0), "s11.s2p", refleksjon, z0,
                                   melding))
        << melding;
}

struct TUtfall {
    double Brukbare = 0.0;  // share of the points below 1 MHz in the analysis
    double MuFeil = 0.0;    // median |µ'/µ'katalog − 1| of those points
    bool RiktigMaterial = false;
    std::string Beste;
};

TUtfall Analyser(const TPunkter& punkter, TMaalemaate maate, const TSyntetisk& s,
                 const TMaterialer& bibliotek, const TMaterial& m)
{
    TInndata inn;
    inn.Maate = maate;
    inn.ZMin = StandardZVindu(maate).Fra;
    inn.ZMax = StandardZVindu(maate).Til;
    inn.OD = std::to_string(s.OD);
    inn.ID = std::to_string(s.ID);
    inn.H = std::to_string(s.H);
    inn.N = "1";
    TAnalyseOppsett o;
    EXPECT_TRUE(LesInndata(inn, o));
    TAnalyseKjoring k;
    KjorAnalyse(punkter, o, bibliotek, k);
    TUtfall u;
    int under = 0, brukbare = 0;
    std::vector<double> feil;
    for (const TZPunkt& p : k.ZPunkter) {
        if (p.Frekvens >= 1e6) continue;
        ++under;
        if (!p.IAnalyse) continue;
        ++brukbare;
        double mu1 = 0.0, mu2 = 0.0;
        if (MuVed(m, p.Frekvens, mu1, mu2)) feil.push_back(std::abs(p.Mu1 / mu1 - 1.0));
    }
    u.Brukbare = under ? double(brukbare) / under : 0.0;
    if (!feil.empty()) {
        std::nth_element(feil.begin(), feil.begin() + feil.size() / 2, feil.end());
        u.MuFeil = feil[feil.size() / 2];
    } else {
        u.MuFeil = NAN;
    }
    if (!k.Resultater.empty() && std::isfinite(k.Resultater[0].Kostnad)) {
        u.Beste = k.Resultater[0].Material->Navn;
        const int i_settet = std::max(1, k.AntIkkeSkillbare);
        for (int i = 0; i < i_settet && i < int(k.Resultater.size()); ++i) {
            if (k.Resultater[i].Material == &m) u.RiktigMaterial = true;
        }
    }
    return u;
}

TEST(SyntetiskShunt, RiktigMaterialOgSikrereEnnS11UnderEnMegahertz)
{
    TMaterialer bibliotek;
    std::string feil;
    LesMaterialer(Bibliotek, bibliotek, feil);
    ASSERT_FALSE(bibliotek.empty());
    const TSyntetisk tilfeller[] = {
        {"Fair-Rite 43", 61.0, 35.55, 12.7, 50e3, 30e6},    // FT-240-43
        {"Fair-Rite 31", 61.0, 35.55, 12.7, 50e3, 30e6},    // FT-240-31
        {"Fair-Rite 77", 61.0, 35.55, 12.7, 50e3, 10e6},    // FT-240-77
        {"Micrometals -2", 33.02, 19.81, 11.1, 50e3, 100e6},  // T-130-2
    };
    for (const TSyntetisk& s : tilfeller) {
        const TMaterial* m = FinnMaterialNavn(bibliotek, s.Material);
        ASSERT_NE(m, nullptr) << s.Material;
        TPunkter shunt, refleksjon;
        LagMaalinger(*m, s, shunt, refleksjon);
        const TUtfall a = Analyser(shunt, mmS21Shunt, s, bibliotek, *m);
        const TUtfall b = Analyser(refleksjon, mmS11Refleksjon, s, bibliotek, *m);
        std::cout << s.Material << ": shunt " << a.Brukbare << " brukbare, µ-feil " << a.MuFeil
                  << ", beste " << a.Beste << "; S11 " << b.Brukbare << " brukbare, µ-feil "
                  << b.MuFeil << ", beste " << b.Beste << "\n";
        EXPECT_TRUE(a.RiktigMaterial) << s.Material << ": " << a.Beste;
        // Below 1 MHz the shunt keeps more points, and those it keeps are
        // closer to the catalogue.
        EXPECT_GT(a.Brukbare, b.Brukbare) << s.Material;
        if (b.Brukbare > 0.0) {
            EXPECT_LT(a.MuFeil, b.MuFeil) << s.Material;
        }
        EXPECT_LT(a.MuFeil, 0.05) << s.Material;
    }
}

}  // namespace
