// How far the grades can be trusted: an ensemble of synthetic measurements
// made from the shipped library with the variation real cores and fixtures
// show, each analysed as the window analyses it, the truth of every case
// known. The reliability table says, per grade, how often the named family
// was right.
#pragma once

#include "kjerner.h"
#include "kjoring.h"
#include "material.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

// Uniform and normal numbers straight from mt19937, whose output the C++
// standard fixes, so that a seed gives the same ensemble everywhere.
class TTrekk {
public:
    explicit TTrekk(std::uint32_t fro) : g_(fro) {}
    double Enhet() { return (static_cast<double>(g_()) + 0.5) / 4294967296.0; }
    double Lik(double fra, double til) { return fra + (til - fra) * Enhet(); }
    int Heltall(int fra, int til)  // fra..til inclusive
    {
        return std::min(til, fra + static_cast<int>(Enhet() * (til - fra + 1)));
    }
    double Normal()
    {
        const double u1 = Enhet(), u2 = Enhet();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::mt19937 g_;
};

// One drawn case: the core, its material and what the fixture and the user
// did to the measurement.
struct TProeve {
    const TMaterial* Material = nullptr;  // the table the core is made from
    std::string Familie;                  // the truth (MaterialFamilie)
    TKjerneMaal Sann;                     // the core as it is, with the turns wound
    TKjerneMaal Maalt;                    // as the caliper gave it
    double MuSkala = 1.0;                 // the core's µ against its table
    double FrekvensSkala = 1.0;           // shift of the dispersion
    double LsNH = 0.0;                    // leads in series
    double CpPF = 0.0;                    // stray capacitance
    double AvvikZ = 0.0;                  // the core's own deviation from the table:
    double AvvikFase = 0.0;               //   amplitude in nepers and in radians,
    double AvvikFaseForskyvning = 0.0;    //   and where it lies in log f
    double ReferanseplanPS = 0.0;         // uncorrected cable of the fixture, ps (one way)
    double StoyAbs = 0.0;                 // the analyser's noise floor on S
    TMaalemaate Maate = mmS21Serie;
    int FeilN = 0;                        // a wrong number of turns to try (0: none)
    // The core's own deviation applies to the core alone, not to the leads
    // in series (the windings of one core, two-winding cases).
    bool AvvikBareKjernen = false;
    double RsOhm = 0.0;                   // contact resistance in series
};

// The ranges the cases are drawn from (see the README for the evidence).
inline constexpr double ProeveMuToleranse = 0.25;  // the maker's µi tolerance, ±
inline constexpr double ProeveFrekvensSkift = 0.13; // dispersion shift, ± (the 61 tables)
inline constexpr double ProeveLsMaksNH = 50.0;
inline constexpr double ProeveCpMaksPF = 10.0;
inline constexpr double ProeveAvvikZ = 0.12;        // the FT37-43 file against its table:
inline constexpr double ProeveAvvikFase = 0.15;     //   12 % in |Z|, 8,6° in phase
inline constexpr double ProeveReferanseplanPS = 20.0;
inline constexpr double ProeveStoyFra = 1e-4, ProeveStoyTil = 2e-3;
inline constexpr double ProeveSkyvelaerMM = 0.15;   // caliper error on each dimension, ±
inline constexpr int ProeveNMaks = 25;

// `antall` cases drawn with the generator seeded with `fro`, from the
// materials of `bibliotek` (each table of a mix stands for its family).
std::vector<TProeve> LagProever(const TMaterialer& bibliotek, int antall, std::uint32_t fro);

// The measurement of a case: 50 kHz–100 MHz, 100 points a decade, up to
// where the table ends.
TPunkter SyntetiserProeve(const TProeve& proeve, std::uint32_t fro);

// The three ways an answer is sought.
enum TProeveModus : int { pmRobust = 0, pmKlassisk = 1, pmUkjenteMaal = 2 };
inline constexpr int AntProeveModi = 3;
const char* ProeveModusNavn(TProeveModus modus);

// The analysis settings of a case in a mode, with `n` turns given.
TAnalyseOppsett ProeveOppsett(const TProeve& proeve, TProeveModus modus, int n);

// The outcome of one case in one mode.
struct TProeveUtfall {
    bool HarSvar = false;
    TSikkerhet Sikkerhet = skIngen;
    bool RiktigSvar = false;     // the truth is the named family or an equivalent of it
    bool RiktigFamilie = false;  // the named family is the truth
    bool FamilieISettet = false; // the truth's family, or an equivalent of it, is in the set
    int Settstorrelse = 0;       // the families of the set
    // For the calibration of the set: whether the leads may be a large part
    // of the measurement (TilledningUkjent), and the truth's score, the
    // least (cost − best)/(best + SettKappa) of its family and its
    // equivalents (+inf when none of them was fitted).
    bool Tilledning = false;
    double Poeng = 0.0;
};

// Whether the truth (the family of `sann`, or an equivalent of it) is
// `familie`, among the materials of the library.
bool SannEllerTilsvarende(const TMaterial& sann, const std::string& familie,
                          const TMaterialer& bibliotek);

// The outcome of a case analysed as `k`, its truth `sann`.
TProeveUtfall Utfall(const TAnalyseKjoring& k, const TMaterial& sann, const TMaterialer& bibliotek);

// The counts of one grade: cases, right answers (the family or an
// equivalent), right families, the truth in the set, and the sum of the
// set sizes.
struct TGradTelling {
    int Antall = 0;
    int Riktig = 0;
    int RiktigFamilie = 0;
    int ISettet = 0;
    int SumSett = 0;
};

// The reliability of one mode: per grade, and the turn check.
struct TPaalitelighet {
    TGradTelling Grad[4];  // indexed by TSikkerhet
    int Totalt = 0;
    // The turn check (robust, known dimensions): cases given the right N
    // and those of them with a suggestion; cases given a wrong N, those
    // whose suggestion was the right N, and those with another suggestion.
    int RiktigNGitt = 0, FalskeForslag = 0;
    int FeilNGitt = 0, RiktigeForslag = 0, AndreForslag = 0;
    // Of the wrong counts, those whose level change (N/N')² lies outside the
    // makers' µi tolerance (a factor of ProevePaavisbar or more), and of
    // them those with the right suggestion: below that factor the turns
    // cannot be told from a core at the edge of its tolerance.
    int FeilNPaavisbar = 0, RiktigePaavisbar = 0;
    // Of those, the cases whose analysis with the right N names the right
    // family as "god" or "middels", and of them those with the right
    // suggestion: the turns show only through the level of a material the
    // measurement can single out.
    int FeilNKjent = 0, RiktigeKjent = 0;
    // Cases given the right N and dimensions in which the check of the
    // dimensions named other standard cores (with the standard cores given).
    int FalskeKjerneForslag = 0;
    // Cases given the right N but the dimensions of another core of the
    // ensemble whose L0 differs by a factor 2 or more (the T106 for the
    // others, the FT37 for the T106): how often the summary says that the
    // level does not fit (another N, the scale far from 1, nothing fitting
    // well, other cores), and how often it names a standard core within 10 %
    // of the true core's L0.
    int FeilMaalGitt = 0, FeilMaalVarslet = 0, FeilMaalKjerne = 0;
};
inline constexpr double ProevePaavisbar = 1.5;

// The count of an outcome into the grade it got.
void Tell(TPaalitelighet& paalitelighet, const TProeveUtfall& utfall);

// "12,5 %" of `av`; "–" for none.
std::string Prosent(int del, int av);

// The rows of one mode's table: a header, one row per grade (its share,
// right answers, right families, the truth in the set, the set's size),
// and the share graded "god" or "middels".
std::vector<std::string> GradRader(const TPaalitelighet& paalitelighet);

// The turn check's line of a mode's table: the right N suggested among the
// cases given a wrong N, false suggestions among those given the right N.
std::string VindingssjekkLinje(const TPaalitelighet& paalitelighet);

// Analyses every case in every mode (and the robust one once more with its
// wrong N), adding to one TPaalitelighet per mode. With `kjerner` the
// analysis checks the dimensions against those standard cores.
void VurderProever(const std::vector<TProeve>& proever, const TMaterialer& bibliotek,
                   std::uint32_t fro, TPaalitelighet (&utfall)[AntProeveModi],
                   const TKjerner* kjerner = nullptr);

// The case `p` analysed as `oppsett` (the robust fit) with its wrong N, if
// it has one, counted into the turn check of `r`; `kjent`: the analysis
// with the right N named the right family as "god" or "middels".
void TellFeilN(const TProeve& p, const TPunkter& punkter, TAnalyseOppsett oppsett, bool kjent,
               const TMaterialer& bibliotek, TPaalitelighet& r);

// The reliability table as text lines.
std::vector<std::string> PaalitelighetRapport(const TPaalitelighet (&utfall)[AntProeveModi],
                                              int antall, std::uint32_t fro);

// The calibration of the prediction set: per mode and per lead group (the
// leads may be a large part of the measurement, or not) the q of
// AntallISettet that holds the truth or an equivalent in `dekning` of the
// cases with an answer (split conformal prediction: the ⌈(n + 1)·dekning⌉-th
// smallest score of n calibration cases), from the cases of every seed.
struct TSettKalibrering {
    double Q[AntProeveModi][2] = {};  // [mode][lead group]
    int Antall[AntProeveModi][2] = {};
};
TSettKalibrering KalibrerSett(const TMaterialer& bibliotek, int antall,
                              const std::vector<std::uint32_t>& fro, double dekning);
std::vector<std::string> SettKalibreringRapport(const TSettKalibrering& k, double dekning);

// The ensemble against reality: the distributions of the best cost and of
// the margin (MarginTilNeste) of the right answers of the robust fit with
// known dimensions, and where real cases fall in them: a measured file, and
// each published table of a mix measured as a winding (a clean synthetic
// sweep, TProeve of ReferanseProeve) and analysed with the library without
// that table, so that its other table must stand in for it as a real core
// stands in for its table.
struct TVirkeligTilfelle {
    std::string Navn;
    bool Riktig = false;      // the answer is the family or an equivalent
    double Kostnad = 0.0;     // of the best
    double Margin = 0.0;
    double KostnadAndel = 0.0;  // share of the ensemble's right answers with a lower cost
    double MarginAndel = 0.0;   // share with a lower margin
};
struct TVirkelighet {
    int AntallRiktige = 0;
    std::vector<double> Kostnader, Marginer;  // sorted
    std::vector<TVirkeligTilfelle> Tilfeller;
};

// A clean case of `material`: an FT-50 of 8 turns measured as S21 series
// with leads of 10 nH and 2 pF across it, noise 5·10⁻⁴, no deviation of the
// core from its table.
TProeve ReferanseProeve(const TMaterial& material);

// The ensemble of `antall` cases a seed, the real file `fil` (empty: none)
// analysed with its core `kjerne` and method, and the tables of the mixes
// with two tables.
TVirkelighet Virkelighet(const TMaterialer& bibliotek, int antall,
                         const std::vector<std::uint32_t>& fro, const TPunkter& fil,
                         const std::string& filnavn, const TKjerneMaal& kjerne, TMaalemaate maate);
std::vector<std::string> VirkelighetRapport(const TVirkelighet& v);
