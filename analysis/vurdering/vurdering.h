// The judgement of a finished fit: how sure the answer is and why, whether
// another number of turns explains the measurement better, which materials
// the measurement could not try, and what a colour code says. The fit
// itself (tilpasning.h) knows nothing of these.
#pragma once

#include "impedans.h"
#include "material.h"
#include "sammendrag.h"
#include "tilpasning.h"

#include <limits>
#include <string>
#include <vector>

enum TSikkerhet : int {
    skIngen = 0,   // too little data for an answer
    skSvak = 1,
    skMiddels = 2,
    skGod = 3,
};

// "ingen", "svak", "middels", "god".
const char* SikkerhetOrd(TSikkerhet sikkerhet);

// A material of the library the measurement could not try although its
// catalogue level suits it: its curve covers too few of the analysed points
// for a fit.
struct TIkkeProvd {
    const TMaterial* Material = nullptr;  // not owned
    double FFra = 0.0;  // Hz, the curve's first frequency
    double FTil = 0.0;  // Hz, its last
};

// The answer with another number of turns: the whole library fitted anew
// with N, judged as the answer with the given turns is (without a turn
// check of its own).
struct TSvarVedN {
    int N = 0;                                 // 0: no answer
    const TMaterial* Beste = nullptr;          // not owned
    std::string Familie;                       // MaterialFamilie of the best
    std::string FamilieVisning;                // as the summary names it
    std::vector<std::string> Tilsvarende;      // the best's equivalents (families)
    std::vector<std::string> IkkeSkillbare;    // the families of the set after the best
    TSikkerhet Sikkerhet = skIngen;
    double Kostnad = std::numeric_limits<double>::quiet_NaN();
};

struct TVurdering {
    static constexpr double Ukjent = std::numeric_limits<double>::quiet_NaN();

    bool HarSvar = false;              // the best result is fitted
    // The family of the best result (MaterialFamilie: both tables of one
    // mix are one family), and how it is named in the summary.
    std::string Familie;
    std::string FamilieVisning;
    // The families of the library that are equivalents of the best
    // (Tilsvarende, familie.h), in rank order. The answer is the best or
    // one of them, and the grade is the grade of that answer.
    std::vector<std::string> Tilsvarende;
    // The prediction set: how many of the first results form it, and their
    // families in rank order (SettTerskel). It holds the true family or an
    // equivalent of it in SettDekning of the calibration ensemble's cases.
    int AntISettet = 0;
    std::vector<std::string> Sett;
    TSikkerhet Grunnlag = skIngen;     // from the best result's error alone
    TSikkerhet Sikkerhet = skIngen;    // after everything below
    bool MarginForLiten = false;       // another family is in the set, or as good (classic)
    // The best's catalogue µi is at most LavtNivaaMuI: the curve is flat
    // over most of the band, and the level decides.
    bool LavtNivaa = false;
    bool CpPaaGrensen = false;         // the best fit put Cp at the upper limit
    // The iron-powder curves of the best's shape whose catalogue level lies
    // within NivaaFaktor of the best's (indices into the results,
    // FinnNivaaSosken): only the µ level, which the turns, leads and the
    // maker's tolerance all move, tells them apart.
    std::vector<std::size_t> NivaaSosken;
    // The leads may be a large part of the reactance (the lead warning
    // applies) and no Ls is given: the level and the shape are both in doubt.
    bool TilledningUkjent = false;
    // The best material's own scale (FriMuSkala) lies outside
    // [SkalaLangtFraUnder, SkalaLangtFraOver]: its level does not match.
    bool SkalaLangtFra1 = false;
    // Too little data: fewer points, a narrower band or a larger share of
    // rejected points than an answer needs, or R negative at nearly every
    // point (MaksAndelNegativR); the reason as a text.
    bool ForLiteData = false;
    std::string ForLiteDataGrunn;
    // Another whole number of turns that explains the measurement clearly
    // better (0: none), and the best cost with it.
    int ForeslaattN = 0;
    double ForeslaattKostnad = Ukjent;
    // The answer with ForeslaattN.
    TSvarVedN VedForeslaattN;
    // Another N would fit better, but the leads (an Ls of 0–50 nH) explain
    // the level as well: the lead inductance should be measured first.
    bool MaalLsFoerst = false;
    // The best material's µ-scale before the penalty holds it near 1
    // (robust fit with known dimensions).
    double FriMuSkala = Ukjent;
    std::vector<TIkkeProvd> IkkeProvd;  // at most MaksIkkeProvd, likeliest first
    // The best fit's |Z| deviation and phase error lie beyond what right
    // answers show in the calibration ensemble (PasserIkkeGodt): none of
    // the materials fits these dimensions and turns well. FormBeste is the
    // material whose curve shape fits best with the level left free (known
    // dimensions), FormNivaa the µ-scale that shape asks for.
    bool PasserIkke = false;
    const TMaterial* FormBeste = nullptr;  // not owned
    double FormNivaa = Ukjent;
    // The level does not fit the core given (another N suggested, the best's
    // own scale far from 1, or nothing fits at its level): the µ-scale the
    // likeliest material asks for, and the standard cores of its kind
    // (ferrite or iron powder) whose L0 with the given N explains that level
    // (within AndreKjernerFaktor), closest first (at most MaksAndreKjerner).
    double KjerneNivaa = Ukjent;
    std::vector<std::string> AndreKjerner;
    // The data do not look like the method chosen (SjekkMaaten, kjoring.h):
    // no material is named. The reason, and the methods they do look like.
    bool MaateMotsagt = false;
    std::string MaateGrunn;
    std::vector<TMaalemaate> MaaterSomPasser;
    // The colour code given (index of Fargekoder) that no material of the
    // library fits: the answer is the analysis without it (0: none).
    int FargeUtenTreff = 0;
    // The colour code (index of Fargekoder, 0: not given), whether the
    // library has its mix, and whether the measurement contradicts it.
    int Fargekode = 0;
    bool FargeIBiblioteket = false;
    bool FargeMotsies = false;
    std::vector<std::string> Merknader;  // diagnostics lines, without CR LF
};

// The check of the dimensions names standard cores whose L0 lies within
// this factor of what the level asks for (the level itself is known only
// to the makers' tolerance, so these are examples, not an answer), at most
// MaksAndreKjerner of them.
inline constexpr double AndreKjernerFaktor = 1.1;
inline constexpr std::size_t MaksAndreKjerner = 4;

// The least an answer rests on: points in the analysis, the span of their
// frequencies in decades, and the share of the points up to the upper
// analysis frequency that could be used.
inline constexpr int MinPunkterForSvar = 10;
inline constexpr double MinDekaderForSvar = 0.25;
inline constexpr double MinAndelBrukbare = 0.1;
// A sweep with R < 0 at this share of its converted points or more has no
// answer, whatever the |Z| window lets through.
inline constexpr double MaksAndelNegativR = 0.9;

// The most materials the "not tried" line names, and how far (as a factor)
// their catalogue level may lie from the measured µ.
inline constexpr std::size_t MaksIkkeProvd = 3;
inline constexpr double IkkeProvdFaktor = 1.5;

// Before another N is suggested, the other explanations are tried: lead
// inductances up to VindingLsMaksNH (in steps of VindingLsSteg) with the
// given N when the lead warning applies and no Ls is given; a winner with
// N' whose curve differs from another's in level only; and, when the
// winding's self-resonance was found, the points up to VindingResonansAndel
// of it alone, of which at least MinPunkterForSvar must be left.
inline constexpr double VindingLsMaksNH = 50.0;
inline constexpr double VindingLsSteg = 10.0;
inline constexpr double VindingResonansAndel = 0.5;

// The turn check. The scales the VindingKilder best-shaped materials ask
// for (their fit without the scale penalty) point to other whole numbers
// of turns N' when they lie within a factor VindingToleranse of (N'/N)²;
// so do the usual miscounts (N ± 1, 2N, N/2) when one of the VindingUtvalg
// best-shaped materials points to them that way. Those materials are
// fitted anew with each N', side by side on the machine's cores. A fit is
// scored by its best cost plus VindingSkalaVekt times how far ln s of
// the best material's own scale s lies outside the makers' µi tolerance
// (VindingSkalaToleranse): a scale inside it says nothing of the turns.
// Another N' explains the measurement clearly better when its score is at
// most BedreNAndel of the score with the given turns, and lower by at
// least BedreNMargin (set on the calibration ensemble for at most 1 % false
// suggestions with the right N). A usual miscount is taken before the
// best of them when it lies within BedreNMargin of it, or when it too is
// clearly better and the best count's material would have with it a level
// inside VindingSkalaToleranse.
inline constexpr std::size_t VindingKilder = 5;
inline constexpr double VindingToleranse = 1.5;
inline constexpr std::size_t VindingUtvalg = 12;
inline constexpr double VindingSkalaVekt = 0.5;
inline constexpr double VindingSkalaToleranse = 1.25;
inline constexpr double BedreNAndel = 0.4;
// With the core's kind given and an answer of the other kind with the turns
// given, a count whose answer is of the kind given needs only this share of
// the score (on the ensemble: no more false suggestions with the right kind
// and N than without the rule, 30 of 3000).
inline constexpr double KjernetypeBedreNAndel = 0.5;
inline constexpr double BedreNMargin = 0.02;

// The catalogue fit of the classic analysis: "god" below 0.06, "middels"
// below 0.15.
TSikkerhet SikkerhetForFeil(double feil);

// The grade of the robust fit, set on the calibration ensemble of
// kjernfin-skillbarhet --paalitelighet (README). It is the grade of the
// answer the summary gives: the best's family or an equivalent of it. What
// predicts a right answer is the margin: the cost of the best family that
// is neither the best's nor an equivalent of it, over the best cost.
// "god" from a margin of GodMargin, "middels" from MiddelsMargin with a
// best error of at most MiddelsFeil, else "svak". A best whose catalogue µi
// is at most LavtNivaaMuI (the iron powders and the low-µ NiZn of the
// library: curves flat over most of the band, so the level decides, which
// the turns, the leads, the dimensions and the maker's tolerance all move)
// is at most "middels", from MiddelsMarginLavtNivaa. With unknown
// dimensions the shape alone decides: "god" from GodMarginUkjente and
// "middels" from MiddelsMarginUkjente, and a best of low µ is at most "svak".
inline constexpr double GodMargin = 2.0;
inline constexpr double MiddelsMargin = 1.2;
inline constexpr double MiddelsMarginLavtNivaa = 1.5;
inline constexpr double MiddelsFeil = 0.3;
inline constexpr double LavtNivaaMuI = 100.0;
inline constexpr double GodMarginUkjente = 3.0;
inline constexpr double MiddelsMarginUkjente = 1.5;
// An answer that rests on the µ level alone is at most "middels" unless the
// colour code confirms it: a sibling curve of the same shape within this
// factor of level is reached by the maker's tolerance (±25 %) together
// with leads of tens of nH on a few turns.
inline constexpr double NivaaFaktor = 2.5;
// A best material whose own µ-scale lies outside these limits does not
// match the measured level (the makers' tolerance with some room): the
// summary says so and the grade is one step lower.
inline constexpr double SkalaLangtFraUnder = 0.74;
inline constexpr double SkalaLangtFraOver = 1.35;
TSikkerhet SikkerhetForMargin(const TResultater& resultater, bool ukjenteMaal);

// The margin of the robust grade: the cost of the first fitted result
// whose family is neither the best's nor one of `tilsvarende`, over the
// best cost; +inf when there is none.
double MarginTilNeste(const TResultater& resultater,
                      const std::vector<std::string>& tilsvarende);

// The index of that result, or the number of results when there is none.
std::size_t NesteAndre(const TResultater& resultater,
                       const std::vector<std::string>& tilsvarende);

// The prediction set's q (AntallISettet) as the calibration ensemble gave
// it for 95 % (SettDekning) of the cases with an answer: one q per way of
// fitting (the robust fit with known dimensions, with unknown dimensions,
// the classic fit), and within each for whether the leads may be a large
// part of the measurement with no Ls given (TilledningUkjent), where far
// more materials fit.
inline constexpr double SettDekning = 0.95;
inline constexpr double SettQRobust = 0.093;
inline constexpr double SettQRobustTilledning = 3.065;
inline constexpr double SettQUkjente = 0.283;
inline constexpr double SettQUkjenteTilledning = 0.902;
inline constexpr double SettQKlassisk = 0.220;
inline constexpr double SettQKlassiskTilledning = 0.220;
double SettTerskel(const TAnalyseOppsett& oppsett, bool tilledningUkjent);

// A fit that fits nothing: the best's |Z| deviation and phase error beyond
// both PasserIkkeZAvvik and PasserIkkeFasefeil, or either beyond its far
// limit. In the calibration ensemble about 1 % of the right answers lie
// there (the 99th percentiles of the right answers are 16 % and 9,5°,
// their 99,5th 24 % and 11,5°).
inline constexpr double PasserIkkeZAvvik = 0.16;
inline constexpr double PasserIkkeFasefeil = 9.5;   // degrees
inline constexpr double PasserIkkeZAvvikAlene = 0.25;
inline constexpr double PasserIkkeFasefeilAlene = 12.0;
bool PasserIkkeGodt(const TResultat& beste);

// The fitted results after the best whose curves differ from the best's in
// level only, with a catalogue level within NivaaFaktor of it (indices).
std::vector<std::size_t> FinnNivaaSosken(const TResultater& resultater);

// Judges a finished run: `punkter` the screened impedance points and
// `resultater` the ranked results of the materials fitted. The prediction
// set (SettTerskel) and the best's equivalents are found for every fit.
// With the robust fit the whole judgement runs (refitting the best-shaped
// materials with other turns when their scales point to them); the classic
// fit gets the grade from the error and the near-tie of number 2, and the
// colour code.
void Vurder(const TZPunkter& punkter, const TSammendrag& sammendrag,
            const TResultater& resultater, const TAnalyseOppsett& oppsett,
            TVurdering& vurdering);
