// The rule that refuses files of different cores as one measurement, held
// on the reliability ensemble's cores: two sweeps of one core, each with its
// own calibration, stay within MaksOverlappAvvik where they overlap; two
// drawn cores mostly do not.
#include "filsett.h"
#include "paalitelighet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

namespace {

TPunkter Del(const TPunkter& punkter, double fra, double til)
{
    TPunkter del;
    for (const TPunkt& p : punkter) {
        if (p.Frekvens >= fra && p.Frekvens <= til) del.push_back(p);
    }
    return del;
}

}  // namespace

TEST(Overlapp, ToSveipAvEnKjerneHolderSegInnenforGrensen)
{
    TMaterialer bibliotek;
    std::string feiltekst;
    LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", bibliotek, feiltekst);
    ASSERT_GT(bibliotek.size(), 80u);
    constexpr int Antall = 3000;
    const std::vector<TProeve> proever = LagProever(bibliotek, Antall, 777);
    std::mt19937 g(4242);
    std::uniform_real_distribution<double> enhet(0.0, 1.0);
    double storstSamme = 0.0;
    int ulike = 0, ulikeAvvist = 0, annenStorrelse = 0, annenStorrelseAvvist = 0;
    for (int i = 0; i < Antall; ++i) {
        const TProeve& p = proever[static_cast<std::size_t>(i)];
        // The seam between the two sweeps somewhere in 1–20 MHz; the
        // overlap from 6 % to a decade.
        const double skjoet = 1e6 * std::pow(20.0, enhet(g));
        const double r = std::pow(std::sqrt(10.0) / 1.03, enhet(g)) * 1.03;
        const TPunkter lav = Del(SyntetiserProeve(p, 1000 + i), 0.0, skjoet * r);
        // The second sweep: its calibration's reference plane and noise
        // floor drawn again, and an error of up to 5 % in S.
        TProeve annen = p;
        annen.ReferanseplanPS = ProeveReferanseplanPS * enhet(g);
        annen.StoyAbs = std::exp(std::log(ProeveStoyFra) +
                                 enhet(g) * std::log(ProeveStoyTil / ProeveStoyFra));
        const TKompleks kal = TKompleks{1.0, 0.0} + std::polar(0.05 * enhet(g), 2 * std::numbers::pi * enhet(g));
        TPunkter hoy = Del(SyntetiserProeve(annen, 5000 + i), skjoet / r, 1e12);
        for (TPunkt& q : hoy) {
            q.S11 *= kal;
            q.S21 *= kal;
        }
        if (lav.size() < 2 || hoy.size() < 2) continue;
        const double samme = OverlappAvvik(lav, hoy);
        ASSERT_FALSE(std::isnan(samme)) << i;
        storstSamme = std::max(storstSamme, samme);

        // Another drawn core measured the same way.
        const TProeve& o = proever[static_cast<std::size_t>((i * 7919 + 13) % Antall)];
        if (o.Maate != p.Maate) continue;
        const TPunkter fremmed = Del(SyntetiserProeve(o, 9000 + i), skjoet / r, 1e12);
        const double avvik = OverlappAvvik(lav, fremmed);
        if (std::isnan(avvik)) continue;
        ++ulike;
        if (avvik > MaksOverlappAvvik) ++ulikeAvvist;
        // The same material and turns on the other draw's size: refused
        // only where the sizes differ enough.
        TProeve storrelse = p;
        storrelse.Sann = o.Sann;
        storrelse.Sann.N = p.Sann.N;
        const double avvikStorrelse =
            OverlappAvvik(lav, Del(SyntetiserProeve(storrelse, 9500 + i), skjoet / r, 1e12));
        if (std::isnan(avvikStorrelse)) continue;
        ++annenStorrelse;
        if (avvikStorrelse > MaksOverlappAvvik) ++annenStorrelseAvvist;
    }
    EXPECT_LT(storstSamme, MaksOverlappAvvik);
    ASSERT_GT(ulike, 150);
    EXPECT_GT(ulikeAvvist, 0.9 * ulike) << ulikeAvvist << " av " << ulike;
    RecordProperty("StorstSamme", std::to_string(storstSamme));
    RecordProperty("UlikeAvvist", std::to_string(ulikeAvvist) + " av " + std::to_string(ulike));
    RecordProperty("AnnenStorrelseAvvist",
                   std::to_string(annenStorrelseAvvist) + " av " + std::to_string(annenStorrelse));
    EXPECT_GT(annenStorrelseAvvist, 0.3 * annenStorrelse);
}
