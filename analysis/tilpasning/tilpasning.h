// Fit of the library's materials to the measured impedance and their ranking.
#pragma once

#include "impedans.h"
#include "material.h"

#include <cstddef>
#include <limits>
#include <vector>

// One impedance point prepared for the fit of one material.
struct TFitPunkt {
    double Omega = 0.0;     // rad/s
    double LnZ = 0.0;       // ln |Z measured|
    double Fase = 0.0;      // arg Z measured, radians
    TKompleks ZKatalog{};   // ωL0·µ'' + j·ωL0·µ' (µ-scale 1, no capacitance)
    double Vekt = 1.0;      // weight in the robust objective (RobustVekt)
};

using TFitPunkter = std::vector<TFitPunkt>;

// The outcome for one material.
struct TResultat {
    const TMaterial* Material = nullptr;  // not owned
    double Feil = 0.0;      // RMS error without the scale penalty; NaN when not fitted
    double ZAvvik = 0.0;    // RMS |Z| deviation as a ratio; NaN when not fitted
    double Fasefeil = 0.0;  // RMS phase error, degrees; NaN when not fitted
    double Kostnad = 0.0;   // ranking key, lower is better; +inf when not fitted
    double MuSkala = 0.0;   // fitted µ-scale; NaN when not fitted
    double CpPF = 0.0;      // fitted parallel capacitance, pF; NaN when not fitted
    double Dekning = 0.0;   // covered fraction of the selected fit points
    // The µ-scale the measurement asks for before any penalty holds it near
    // 1 (the best over every other value of the capacitance grid and the
    // fitted one), and the RMS error there; NaN
    // when not computed (the classic fit, unknown dimensions, or not fitted).
    double FriMuSkala = std::numeric_limits<double>::quiet_NaN();
    double FriFeil = std::numeric_limits<double>::quiet_NaN();
    // The material is of the other kind than the core's kind given: its
    // cost is KjernetypeFaktor times its fit's (kjernetype.h).
    bool AnnenKjernetype = false;
};

using TResultater = std::vector<TResultat>;

// Indices of at most 150 points with IAnalyse, one per bin of equal width in
// ln f (the one nearest the bin's centre), in ascending frequency.
std::vector<std::size_t> VelgFitPunkter(const TZPunkter& punkter);

// Parallel capacitances tried by the fit, farads: 0, then 14 values spaced
// logarithmically from 0.05 pF to `cpMaksPF` when that is at least 0.05 pF.
std::vector<double> ByggCpGrid(double cpMaksPF);

// Mean of d1² + d2² over the first k points (d1 log-magnitude error in
// nepers, d2 phase error in radians) for the log-scale x and capacitance cp (F).
double Feilmaal(const TFitPunkter& punkter, int k, double x, double cp);

// The two parts of Feilmaal apart: mean d1² in `a`, mean d2² in `b`.
void FeilDelt(const TFitPunkter& punkter, int k, double x, double cp, double& a, double& b);

// Penalty on a µ-scale beyond a factor 1.35 from 1 (the robust fit: 1.2);
// none with unknown dimensions.
double SkalaStraff(bool ukjenteMaal, double x, bool robust = false);

// ---------------------------------------------------------------------------
// The robust fit. Every selected point gets, once per run, a weight from a
// relative error model of the measurement: a noise floor σ0 = 0.03, the
// share of the impedance an unknown lead inductance ΔL can make up, and the
// share a stray capacitance ΔC can:
//   w = 1 / (σ0² + (ω·ΔL/|Z|)² + (ω·ΔC·|Z|)²),
// ΔL = 20 nH, or 5 nH when the lead inductance has been measured and taken
// out; ΔC = 2 pF. The objective is the weighted mean Σw·(d1² + d2²) / Σw
// over the material's covered points, and the µ-scale moves freely within a
// factor 1.2 (the penalty beyond is 4·(|x| − ln 1.2)²).

inline constexpr double RobustSigma0 = 0.03;
inline constexpr double RobustDeltaL = 20e-9;        // H
inline constexpr double RobustDeltaLMaalt = 5e-9;    // H, with Ls given
inline constexpr double RobustDeltaC = 2e-12;        // F

// ΔL of a run: 5 nH with the lead inductance given, else 20 nH.
double RobustDeltaLFor(const TAnalyseOppsett& oppsett);

// The weight of a point at angular frequency `omega` with measured |Z| `absZ`.
double RobustVekt(double omega, double absZ, double deltaL);

// The weights of the selected points (same order as `valgte`).
std::vector<double> RobustVekter(const TZPunkter& punkter, const std::vector<std::size_t>& valgte,
                                 double deltaL);

// Σw·(d1² + d2²) / Σw over the first k points, weights from TFitPunkt::Vekt.
double FeilmaalVektet(const TFitPunkter& punkter, int k, double x, double cp);

// The two parts of FeilmaalVektet apart: Σw·d1² / Σw in `a`, Σw·d2² / Σw in `b`.
void FeilDeltVektet(const TFitPunkter& punkter, int k, double x, double cp, double& a,
                    double& b);

// The objective of one material's fit points in a form prepared for speed:
// everything that depends neither on x nor on cp is computed once. Gives
// Feilmaal's value to rounding.
class TFeilflate {
public:
    // `robust`: the weighted objective (FeilmaalVektet) and the robust
    // penalty in GyldentSnitt.
    void Forbered(const TFitPunkter& punkter, int k, bool robust = false);
    double Feilmaal(double x, double cp) const;
    bool Robust() const { return robust_; }

private:
    double Direkte(double x, double cp) const;

    const TFitPunkter* punkter_ = nullptr;
    int k_ = 0;
    bool robust_ = false;
    double deler_ = 1.0;   // k (at least 1), or Σw
    double vektsum_ = 0.0; // k, or Σw
    bool rask_ = false;
    // Cp = 0: the objective is vektsum·(x + snittC)² + spredningC + sumFase,
    // over deler_ (means and sums weighted in the robust form).
    double snittC_ = 0.0;
    double spredningC_ = 0.0;
    double sumFase_ = 0.0;
    double minLnKatalog_ = 0.0;
    double maksLnKatalog_ = 0.0;
    // Cp > 0: with r = P·e^-x + cp·Q = Zmeasured / Zmodel, d1² + d2² = |Log r|².
    std::vector<double> pRe_, pIm_, qRe_, qIm_, w_;
    mutable std::vector<double> ledd_;
};

// Golden-section search for the log-scale at a fixed capacitance, from x0 ± 1.5.
// Gives the best x and the penalised objective there (the robust penalty
// when the objective was prepared robust).
void GyldentSnitt(const TFeilflate& flate, double x0, double cp, bool ukjenteMaal, double& x,
                  double& f);

// The outcome of one material's fit.
struct TTilpasning {
    int K = 0;               // fit points covered by the material
    double Dekning = 0.0;    // K / selected points
    bool Tilpasset = false;  // K >= 5
    double FBest = 0.0;      // best penalised objective
    double X = 0.0;          // best log-scale
    double Cp = 0.0;         // best capacitance, F
    double Feil = 0.0;
    double ZAvvik = 0.0;
    double Fasefeil = 0.0;
    double MuSkala = 0.0;
    double CpPF = 0.0;
    double FriMuSkala = 0.0;  // with `friSkala`: the scale without penalty, else NaN
    double FriFeil = 0.0;     // the RMS error at FriMuSkala, else NaN
};

// Working storage of one run, allocated once and reused for every material.
struct TTilpasningsArbeid {
    TFitPunkter Punkter;
    TFeilflate Flate;
};

// Fits one material to the selected points. With `vekter` (one per
// selected point, RobustVekter) the robust fit runs: weighted objective,
// robust penalty, and Feil, ZAvvik and Fasefeil weighted alike.
void TilpassMaterial(const TMaterial& material, const TZPunkter& punkter,
                     const std::vector<std::size_t>& valgte, double l0,
                     const std::vector<double>& cpGrid, bool ukjenteMaal,
                     TTilpasningsArbeid& arbeid, TTilpasning& ut,
                     const std::vector<double>& vekter = {}, bool friSkala = false);

// The model impedance of a material at f (Hz) with µ-scale s and parallel
// capacitance cpPF (pF); false (and NaN) where the material has no data.
bool ModellImpedans(const TMaterial& material, double f, double l0, double s, double cpPF,
                    TKompleks& z);

// The ranking cost of a fitted material from its best penalised objective.
double BeregnKostnad(double fBest, double muSkala, double dekning, bool ukjenteMaal);

// Fits every material of the library to the screened points and ranks them by
// cost. `materialer` may be null. With `oppsett.Robust` the robust fit runs;
// the cost is formed from its objective as BeregnKostnad forms it.
void TilpassMaterialer(const TZPunkter& punkter, const TMaterialer* materialer,
                       const TAnalyseOppsett& oppsett, TResultater& resultater);

// The same for a list of materials that the caller keeps alive (a library
// narrowed to some candidates). The materials are fitted on the machine's
// cores; the results do not depend on how many there are.
void TilpassMaterialer(const TZPunkter& punkter, const std::vector<const TMaterial*>& materialer,
                       const TAnalyseOppsett& oppsett, TResultater& resultater);

// How many threads a fit of `antall` materials uses (1 for few materials,
// never more than the machine's cores or the limit below).
unsigned TilpasningsTraader(std::size_t antall);

// The most threads a fit may use from now on; 0: the machine's cores. For
// measuring the fit on one thread beside the fit on all.
void SettMaksTilpasningsTraader(unsigned maks);

// The prediction set: the fitted results whose cost lies within
// q·(best cost + SettKappa) of the best cost, q calibrated on the
// calibration ensemble so that the set holds the true material (or an
// equivalent of it) as often as it says (vurdering.h, SettTerskel). The
// results are ranked, so the set is their first elements; gives how many
// (0 when the best is not fitted).
inline constexpr double SettKappa = 0.2;
int AntallISettet(const TResultater& resultater, double q);
