// Two windings of one core, analysed together. A winding of N turns
// measures
//   Zm(N) = N²·Zk + Zf,
// Zk the core's impedance per turn², Zf what does not change with N (the
// fixture's leads, the contact). Two sweeps with N1 ≠ N2 give
//   Zk = (Zm(N2) − Zm(N1)) / (N2² − N1²),
//   Zf = (N2²·Zm(N1) − N1²·Zm(N2)) / (N2² − N1²),
// so the leads come out of the core part, and the counts are tested: with
// the wrong pair Zf holds a share of the core, whose frequency dependence
// (loss, dispersion) is no lead's, and the core part's level moves by
// (N2² − N1²) / (N2'² − N1'²). The winding capacitance grows with N and is
// not removed: Zf is fitted with a term of the form −jω·Zk² besides Rs and
// jωLs (a capacitance across each winding, and an uncorrected reference
// plane, give that form to first order), and the library's fit keeps its Cp.
#pragma once

#include "inndata.h"
#include "kjoring.h"
#include "planlegging.h"
#include "material.h"

#include <string>
#include <vector>

// One sweep of the core with its own conversion: the method, Z0, |Z|
// window and turns (KjerneMaal.N) of `Oppsett`. The rest of the analysis
// settings (dimensions, Cp limit, upper frequency, the robust fit, the
// colour code) are taken from the first winding.
struct TVikling {
    TPunkter Punkter;
    TAnalyseOppsett Oppsett;
    std::string Kildetekst;
};

// One frequency of the common grid: both windings' impedance, and the
// analyser's noise on each (ohms, one part, one sigma) as the point-to-point
// scatter of its sweep shows it.
struct TFellesPunkt {
    double Frekvens = 0.0;
    TKompleks Z1{};
    TKompleks Z2{};
    double Stoy1 = 0.0;
    double Stoy2 = 0.0;
};

// The noise of every point of a converted sweep (ohms, one part, one
// sigma): the scatter of each converted point about the line in f between
// its neighbours (exact for a reactance ∝ f on any grid), its median over
// the 25 points around it.
// NaN where a point or its neighbours are not converted.
std::vector<double> StoyIPunktene(const TZPunkter& punkter);

// The common band of two screened sweeps on a common grid: the points in
// the analysis of the sweep that has more of them inside the band both
// analyses cover; the other's impedance (and noise) at each interpolated
// in ln f between its two neighbouring points, both in its analysis:
// log-magnitude and phase linearly, so that a winding's Z ∝ f is carried
// exactly. Nothing is extrapolated: a point beside a gap of the other
// sweep is left out.
std::vector<TFellesPunkt> FellesPunkter(const TZPunkter& z1, const TZPunkter& z2);

// What the separation with one pair of counts gives.
struct TParKandidat {
    int N1 = 0, N2 = 0;
    double LsNH = 0.0;   // the leads and fixture as Rs + jωLs (the fit of Zf)
    double RsOhm = 0.0;
    // What the leads' fit leaves unexplained: its weighted mean square
    // against the noise of both windings (about 1 for a pair that fits),
    // and Rs or Ls beyond what a fixture can have (ParLsMinNH …
    // ParRsMaksOhm, beyond three times their uncertainty) on the same
    // scale.
    double Chi = 0.0;
    double ChiUrimelig = 0.0;
    // The level: what the scale penalty of the turn check adds to the
    // best-shaped materials' free fit with the core part's level of this
    // pair.
    double Nivaa = 0.0;
    double Poeng = 0.0;  // the whole score, lower is better
};

// The lead part of a winding is found to within its noise from this share
// of the points; below it (a median over the common band of |Z2 − Z1|
// against the noise of both) the difference drowns.
inline constexpr double MinViklingSkille = 10.0;
// The relative error of a sweep beyond its scatter (calibration, fixture
// repeatability), as a share of |Z|.
inline constexpr double ViklingSysFeil = 0.005;
// A lead part this many times the smaller winding's core part is named as
// the reason when the difference drowns.
inline constexpr double TilledningDominerer = 3.0;
// The Ls and Rs a fixture can show after its calibration: a little below
// zero, and up to a long pair of clip leads with a poor contact.
inline constexpr double ParLsMinNH = -5.0;
inline constexpr double ParRsMinOhm = -0.1;
inline constexpr double ParLsMaksNH = 500.0;
inline constexpr double ParRsMaksOhm = 5.0;
// The pair check. A pair's score is its level's excess (Nivaa) plus
// ParFormVekt × ln of how many times more of the measurement, against its
// noise, its leads' fit leaves unexplained (Chi + ChiUrimelig) than the
// pair that explains most. Another pair explains the two sweeps clearly
// better when its score is lower than the stated pair's by at least
// ParMargin. When the stated pair is impossible (the core part's
// reactance negative), the best possible pair is taken when it scores
// ParValgMargin below every other. Set on the calibration ensemble
// (kjernfin-skillbarhet --paalitelighet N --to-viklinger, README).
inline constexpr double ParFormVekt = 0.8;
// The level is read from the fit of the difference of the windings on at
// most this many of the common points, evenly in ln f.
inline constexpr std::size_t ParNivaaPunkter = 60;
// The pair check fits the leads of each pair on at most this many points
// of the common grid, evenly in ln f.
inline constexpr std::size_t ParPunkter = 200;
inline constexpr double ParMargin = 0.4;
inline constexpr double ParValgMargin = 0.05;

// The outcome of the joint analysis.
struct TToViklingerSvar {
    // The joint answer stands; else why not (Avvist, in Norwegian, a
    // sentence without its full stop) and the first winding's answer alone.
    bool Brukt = false;
    std::string Avvist;
    int N1 = 0, N2 = 0;
    // The leads and fixture found (NaN when refused) and their spread over
    // the band (1.4826 × the weighted median deviation of each point's
    // value from the fit).
    double LsNH = 0.0, RsOhm = 0.0;
    double LsSpredningNH = 0.0, RsSpredningOhm = 0.0;
    // Their standard errors from the fit (scaled by how well it fits).
    double LsUsikkerhetNH = 0.0, RsUsikkerhetOhm = 0.0;
    int AntFelles = 0;          // points of the common grid
    double FFra = 0.0, FTil = 0.0;  // the common band, Hz
    // The counts fit each other (no other pair explains the sweeps clearly
    // better, and the stated pair's leads are possible); else the pair that
    // does (0, 0: none clearly).
    bool AntallPasser = true;
    int ForeslaattN1 = 0, ForeslaattN2 = 0;
    std::vector<TParKandidat> Kandidater;  // the stated pair first
    // Each winding converted and screened as measured (no Ls taken out).
    TZPunkter Vikling1, Vikling2;
    TSammendrag Sammendrag1, Sammendrag2;
    // The answer: the core part of the first winding (N1²·Zk, analysed with
    // N = N1) with the leading lines, or the first winding alone.
    TAnalyseKjoring Kjoring;
    TAnalyseOppsett Oppsett;  // the settings Kjoring was analysed with
    // The joint answer with the suggested pair (empty without one).
    TAnalyseKjoring VedForeslaattPar;
};

// Whether the text of a second winding's turns is a whole number from 1
// to 999.
bool GyldigeVindinger(const std::string& tekst);

// The turns of a second winding for a core wound with `n`: within the
// planner's range for the class found (`plan`, when it has one) and unlike
// `n`, as far from it as the range allows (twice `n` when that is inside
// it); without a plan, twice `n`.
int AndreViklingN(int n, const TPlanKlasse* plan);

// The advice to wind the core a second time, when the answer of one
// winding is held down by what two windings settle: the leads may be a
// large part of it (TilledningUkjent), a curve differs from the best's in
// level only (NivaaSosken), or the count is in doubt (ForeslaattN,
// MaalLsFoerst): "Vikle N = 2 og mål en gang til: to viklinger skiller
// tilledningene og antallet fra kjernen." (N from AndreViklingN). Empty
// otherwise, and without an answer.
std::string AndreViklingRaad(const TVurdering& vurdering, int n, const TPlanKlasse* plan);

// The inputs of a second winding measured after the first: the first's,
// with its own turns, method (an index of the method list) and Z0, and the
// method's default |Z| window (StandardZVindu) when it is not the first's.
TInndata AndreViklingInndata(const TInndata& forste, const std::string& n2, int maate2,
                             const std::string& z0);

// The candidate pairs of the pair check: the stated pair first, then one
// count one turn off or twice or half itself, and both counts twice or
// half themselves; counts from 1 to 999 and unequal.
std::vector<std::pair<int, int>> ParKandidater(int n1, int n2);

// Analyses the two windings together: the common band and grid, the noise
// test, Zf and Zk, the whole library fitted to the core part with the
// usual judgement (without its own turn check: the pair check covers it),
// the pair check. Refused (the first winding's answer standing, with the
// reason leading its summary): equal counts or a count below 1, a common
// band of fewer than MinPunkterForSvar points or narrower than
// MinDekaderForSvar, a difference that drowns in the noise, a core part
// whose reactance is negative (the files or the counts swapped).
void KjorToViklinger(const TVikling& vikling1, const TVikling& vikling2,
                     const TMaterialer& materialer, TToViklingerSvar& svar);

// "Tilledninger og fikstur: Ls ≈ 29 nH, Rs ≈ 0,2 Ω, tatt ut (spredning
// ± 0,2 nH og 0,05 Ω over 784,8 kHz – 100,000 MHz, N = 1 og 2)."; empty
// when the joint answer was refused.
std::string TilledningFunnLinje(const TToViklingerSvar& svar);

// The source text of the joint analysis: "A (N = 1) + B (N = 2)".
std::string ToViklingerKildetekst(const TVikling& vikling1, const TVikling& vikling2);
