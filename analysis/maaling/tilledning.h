// The series inductance of the fixture's leads (Ls): the typed input, and
// two ways to measure it.
//
// The leads add jωLs to the winding's impedance. Measured values are taken
// out of every impedance point by BeregnImpedans (TAnalyseOppsett::LsNH).
#pragma once

#include "impedans.h"
#include "punkter.h"
#include "sammendrag.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The largest lead inductance taken as typed: a fixture's leads are a few
// centimetres of wire, some 10 to 100 nH; 1 µH is a metre of it.
inline constexpr double MaksLsNH = 1000.0;

// The text of the input "Tilledning Ls (nH)" judged: empty, unparsable,
// negative or above MaksLsNH is "not given" (NaN); otherwise the value in nH.
double LsFraTekst(std::string_view tekst);

// Why the given lead inductance of `oppsett` cannot belong to `punkter`:
// taking jωLs out makes X negative at more than half of the converted
// points where it was positive before ("Tilledning Ls: 900 nH gjør X
// negativ i 80 % av målingen – brukes ikke"). Empty when Ls is not given or
// fits.
std::string LsForStor(const TPunkter& punkter, const TAnalyseOppsett& oppsett);

// The impedance points of a measurement converted and screened with
// `oppsett` without any lead inductance taken out (its LsNH is ignored);
// the screening's summary into `sammendrag` when given.
TZPunkter KonverterUtenLs(const TPunkter& maaling, TAnalyseOppsett oppsett,
                          TSammendrag* sammendrag = nullptr);

// The value of (value, weight) pairs below and above which lies half the
// weight (the two middle values averaged when the weight splits exactly
// between them); NaN for none.
double VektetMedian(std::vector<std::pair<double, double>> verdier);

// The outcome of a measurement of Ls.
struct TLsMaaling {
    bool Ok = false;
    double LsNH = 0.0;         // the measured lead inductance, nH (NaN when not Ok)
    int AntPunkter = 0;        // points the value was taken from
    double FFra = 0.0;         // the band used, Hz
    double FTil = 0.0;
    std::string Melding;       // why it failed, in Norwegian; empty when Ok
};

// Ls from the same core wound with n1 and n2 turns, each measurement
// converted and screened with `oppsett` (its LsNH is ignored; method, Z0,
// |Z| window and upper frequency apply). With Zk = Nk²·Zcore + jωLs,
//   Ls = Im((n2²·Z1 − n1²·Z2) / (n2² − n1²)) / ω
// at every point of the common grid of the two analyses (FellesPunkter,
// toviklinger.h: the denser sweep's points, the other interpolated in ln f
// between its neighbours in the analysis); the value is the median over them.
// Fails with fewer than 5 such points, equal turns or turns below 1.
TLsMaaling LsFraToViklinger(const TPunkter& maaling1, int n1, const TPunkter& maaling2, int n2,
                            const TAnalyseOppsett& oppsett);

// Ls from a sweep of the fixture with the leads shorted and no core:
// Z = R + jωLs. Every converted point with a frequency up to the upper
// frequency of `oppsett` (FMaks, when set) gives X/ω; the value is their
// median weighted by ω², since an analyser's error in X is about the same
// number of ohms at every frequency and X/ω is therefore best at the top of
// the sweep. The |Z| window is not applied (a short lies far below it).
// Fails with fewer than 5 such points.
TLsMaaling LsFraKortslutning(const TPunkter& maaling, const TAnalyseOppsett& oppsett);

// The outcome as one line: "Tilledning Ls ≈ 29,4 nH (median over 312
// punkter, 1,000 MHz – 20,000 MHz)." or the failure's message.
std::string LsTekst(const TLsMaaling& maaling);
