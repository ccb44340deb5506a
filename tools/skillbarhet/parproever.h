// Two-winding cases of the reliability ensemble: the same core, leads and
// fixture measured with two counts users wind (1 and 2, 2 and 4, N and
// N + 1 …), analysed together (toviklinger.h) and each winding alone. The
// table says how the grades hold with two windings against one, and how
// often the pair check finds the right pair when the stated one is off.
#pragma once

#include "paalitelighet.h"

#include <cstdint>
#include <string>
#include <vector>

// How the stated pair of a case is wrong.
enum TParFeil : int {
    pfIngen = 0,
    pfEnVinding = 1,  // one count one turn off
    pfFaktor2 = 2,    // one count twice or half itself
};

// One drawn two-winding case.
struct TParProeve {
    // The core, its fixture and the first winding (Sann.N its turns, CpPF
    // its stray capacitance); the core's own deviation is the core's alone.
    TProeve Proeve;
    int N2 = 0;          // the second winding's turns
    double CpPF2 = 0.0;  // and its stray capacitance
    // A wrong statement of the pair to try (FeilN1 0: none).
    TParFeil Feil = pfIngen;
    int FeilN1 = 0, FeilN2 = 0;
};

// The most turns of the first winding drawn (evenly in ln N), and the
// contact resistance in series drawn up to.
inline constexpr int ParNMaks = 12;
inline constexpr double ParRsMaksProeveOhm = 0.5;

// `antall` cases drawn with the generator seeded with `fro` (the core and
// fixture as LagProever draws them with the same seed).
std::vector<TParProeve> LagParProever(const TMaterialer& bibliotek, int antall, std::uint32_t fro);

// The two sweeps of a case, each with its own noise.
TPunkter SyntetiserVikling(const TParProeve& proeve, int vikling, std::uint32_t fro);

// The reliability of the pair cases: the grades with two windings and with
// each alone, how often the joint analysis was refused, the set's size, and
// the pair check.
struct TParPaalitelighet {
    TPaalitelighet Felles, Forste, Andre;
    int Avvist = 0;
    int RiktigParGitt = 0, FalskeForslag = 0, FalskeAvvik = 0;
    // Per TParFeil (index 1 and 2): cases given that wrong pair, those whose
    // suggestion was the right pair, those with another suggestion, and
    // those refused.
    int FeilGitt[3] = {}, RiktigeForslag[3] = {}, AndreForslag[3] = {}, FeilAvvist[3] = {};
};

// The families of the prediction set summed over every case of a mode.
int SumSett(const TPaalitelighet& paalitelighet);

// Analyses every case: the joint analysis with the right pair and with its
// wrong pair, and each winding alone (robust fit, known dimensions); with
// `medKjernetype` each analysis is given the core's kind (kjernetype.h) of
// its material.
void VurderParProever(const std::vector<TParProeve>& proever, const TMaterialer& bibliotek,
                      std::uint32_t fro, TParPaalitelighet& utfall, bool medKjernetype = false);

// The table as text lines.
std::vector<std::string> ParPaalitelighetRapport(const TParPaalitelighet& utfall, int antall,
                                                 std::uint32_t fro, bool medKjernetype = false);
