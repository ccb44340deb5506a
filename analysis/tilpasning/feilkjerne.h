// The inner loop of the fit's objective.
#pragma once

#include <cstddef>

// Σ ln²|r| + arg² r over n points with r = P·sinv + cp·Q (P = pRe + j·pIm,
// Q = qRe + j·qIm). A point whose |r|² is zero, subnormal or beyond the range
// of a double makes the sum NaN. `ledd` is scratch space for n values.
double SumLogKvadrat(const double* pRe, const double* pIm, const double* qRe, const double* qIm,
                     std::size_t n, double sinv, double cp, double* ledd);

// The same sum with each point's term multiplied by its weight w[i]:
// Σ w·(ln²|r| + arg² r). A point that would make the plain sum NaN makes this
// one NaN too, whatever its weight.
double SumLogKvadratVektet(const double* pRe, const double* pIm, const double* qRe,
                           const double* qIm, const double* w, std::size_t n, double sinv,
                           double cp, double* ledd);
