// Screening of the impedance points: the first resonance, the analysis range,
// µi, the R = X frequency and the diagnostics of the measurement.
#pragma once

#include "impedans.h"
#include "sammendrag.h"

#include <cstddef>
#include <vector>

// Frequency where y crosses zero between the previous and the current point,
// linear in y and logarithmic in frequency; f_naa when y does not change.
double Nullgjennomgang(double y_naa, double y_forrige, double f_naa, double f_forrige);

// Sorts the first `antall` values ascending in place and returns their median
// (NaN for none).
double Median(std::vector<double>& verdier, std::size_t antall);

// Finds the resonance and the analysis range, rewrites every IAnalyse flag and
// fills the summary with counts, frequencies and diagnostics.
void KontrollerData(TZPunkter& punkter, const TAnalyseOppsett& oppsett, TSammendrag& sammendrag);
