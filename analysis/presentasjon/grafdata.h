// What the three charts show, as plain data: the mark lists and labels of
// the logarithmic axes and the twelve series filled for one result.
#pragma once

#include "impedans.h"
#include "tilpasning.h"

#include <array>
#include <string>
#include <vector>

// The series in the order they are created and listed in the legends.
enum TSerieNr : int {
    snZMaalt,       // Impedans: "|Z| målt"
    snXMaalt,       // "|X| målt"
    snRMaalt,       // "R målt"
    snZModell,      // "|Z| modell"
    snXModell,      // "|X| modell"
    snRModell,      // "R modell"
    snMu1Maalt,     // Permeabilitet: "µ' målt"
    snMu2Maalt,     // "µ'' målt"
    snMu1Katalog,   // "µ' katalog"
    snMu2Katalog,   // "µ'' katalog"
    snRXMaalt,      // Tapsforhold R/X: "R/X målt"
    snRXKatalog,    // "µ''/µ' katalog"
    snZVikling1,    // Impedans, with two windings: "|Z| N = 1 målt"
    snZVikling2,    // "|Z| N = 2 målt"
    AntSerier
};

// The titles the series get at creation.
extern const std::array<const char*, AntSerier> SerieTitler;

struct TSerie {
    std::string Tittel;
    std::vector<double> X;  // MHz
    std::vector<double> Y;  // NaN: a gap, where points were left out
};

using TGrafData = std::array<TSerie, AntSerier>;

// Fills the series for results-table row `rad` (1 for the best, 0 for none):
// measured curves of the valid points, and, when the row's result was
// fitted, the model curves over the analysis range and the catalogue curves
// within a factor 3 of the measured span, with titles naming the material.
// Points left out between shown ones (not valid, outside the analysis)
// break the curve: one NaN value at the first of them.
void FyllGrafer(const TZPunkter& zpunkter, const TResultater& resultater, int rad,
                const TAnalyseOppsett& oppsett, TGrafData& grafer);

// With two windings: each winding's |Z| as measured (the valid points of
// its own screening), under titles naming its turns, and the measured
// curves of `grafer` named as the core part of the winding of fewer turns
// (FyllGrafer fills them from that core part).
void FyllViklinger(const TZPunkter& vikling1, int n1, const TZPunkter& vikling2, int n2,
                   int nKjerne, TGrafData& grafer);

// The mark values of a logarithmic axis: 10^i for i = -3 … 7, or with
// `en_to_fem` 1, 2 and 5 × 10^i.
std::vector<double> LogMerker(bool en_to_fem);

// A mark label: "5 M", "20 k", "2000", "0,5", "0,02", "0,002".
std::string MerkeTekst(double verdi);
