#include "feilkjerne.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;

// Natural logarithm and four-quadrant arctangent written as straight-line
// code (no branches, no table look-ups) so that the compiler can run several
// points at once in vector registers. Both are accurate to a few units in
// the last place for normal positive arguments; callers screen the rest.

// ln a for a normal, finite, positive a.
inline double LnRask(double a)
{
    constexpr std::uint64_t MantisseMaske = 0x000FFFFFFFFFFFFFull;
    constexpr std::uint64_t EnEksponent = 0x3FF0000000000000ull;
    constexpr std::uint64_t Magisk = 0x4330000000000000ull;  // 2^52
    constexpr double To52 = 4503599627370496.0;
    constexpr double Ln2Hoy = 6.93147180369123816490e-01;  // n·Ln2Hoy exact for |n| < 2000
    constexpr double Ln2Lav = 1.90821492927058770002e-10;
    constexpr double Rot2 = std::numbers::sqrt2;

    const auto bits = std::bit_cast<std::uint64_t>(a);
    double m = std::bit_cast<double>((bits & MantisseMaske) | EnEksponent);  // [1, 2)
    double e = std::bit_cast<double>((bits >> 52) | Magisk) - (To52 + 1023.0);
    // The choices below pick constants only and apply them unconditionally:
    // the compiler then turns them into selects instead of branches.
    const bool stor = m > Rot2;
    m *= stor ? 0.5 : 1.0;
    e += stor ? 1.0 : 0.0;
    // ln m = 2·atanh(s), s = (m − 1)/(m + 1), |s| <= 0.1716.
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    double p = 2.0 / 19.0;
    p = p * z + 2.0 / 17.0;
    p = p * z + 2.0 / 15.0;
    p = p * z + 2.0 / 13.0;
    p = p * z + 2.0 / 11.0;
    p = p * z + 2.0 / 9.0;
    p = p * z + 2.0 / 7.0;
    p = p * z + 2.0 / 5.0;
    p = p * z + 2.0 / 3.0;
    return e * Ln2Hoy + (e * Ln2Lav + (2.0 * s + s * z * p));
}

// atan2(y, x) for finite y, x, not both zero. The sign of a zero y is not
// kept (only squares of the result are used).
inline double Atan2Rask(double y, double x)
{
    constexpr double TanPi16 = 0.19891236737965800691;
    constexpr double Tan3Pi16 = 0.66817863791929891999;
    constexpr double TanPi8 = 0.41421356237309504880;  // √2 − 1
    constexpr double Pi8 = std::numbers::pi / 8.0;
    constexpr double Pi4 = std::numbers::pi / 4.0;
    constexpr double Pi2 = std::numbers::pi / 2.0;

    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double maks = ax > ay ? ax : ay;
    const double min = ax > ay ? ay : ax;
    // Reduce to |atan u| <= π/16 around 0, π/8 or π/4, with one division.
    const bool c1 = min > TanPi16 * maks;
    const bool c2 = min > Tan3Pi16 * maks;
    const double t = c2 ? 1.0 : (c1 ? TanPi8 : 0.0);
    const double vinkel = c2 ? Pi4 : (c1 ? Pi8 : 0.0);
    const double u = (min - t * maks) / (maks + t * min);
    const double z = u * u;
    double p = -1.0 / 23.0;
    p = p * z + 1.0 / 21.0;
    p = p * z - 1.0 / 19.0;
    p = p * z + 1.0 / 17.0;
    p = p * z - 1.0 / 15.0;
    p = p * z + 1.0 / 13.0;
    p = p * z - 1.0 / 11.0;
    p = p * z + 1.0 / 9.0;
    p = p * z - 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z - 1.0 / 3.0;
    double a = vinkel + (u + u * z * p);
    const bool bytt = ay > ax;
    a = (bytt ? Pi2 : 0.0) + (bytt ? -1.0 : 1.0) * a;  // π/2 − a
    const bool venstre = x < 0.0;
    a = (venstre ? Pi : 0.0) + (venstre ? -1.0 : 1.0) * a;  // π − a
    return (y < 0.0 ? -1.0 : 1.0) * a;
}

}  // namespace

// On x86-64 with GNU tools the loop is also built for AVX2 and AVX-512, chosen
// at load time when the processor has it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define KJERNFIN_VARIANTER __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define KJERNFIN_VARIANTER
#endif

#if defined(__GNUC__)
#define KJERNFIN_ALLTID_INNE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define KJERNFIN_ALLTID_INNE __forceinline
#else
#define KJERNFIN_ALLTID_INNE inline
#endif

namespace {

// The loop of both sums; `Vektet` picks the weighted form at compile time so
// that the plain sum stays exactly as it was.
template <bool Vektet>
KJERNFIN_ALLTID_INNE double Sum(const double* pRe, const double* pIm, const double* qRe,
                                const double* qIm, const double* w, std::size_t n, double sinv,
                                double cp, double* ledd)
{
    for (std::size_t i = 0; i < n; ++i) {
        const double rr = pRe[i] * sinv + cp * qRe[i];
        const double ri = pIm[i] * sinv + cp * qIm[i];
        const double a = rr * rr + ri * ri;
        const double l = 0.5 * LnRask(a);
        const double v = Atan2Rask(ri, rr);
        const bool normal = (a >= DBL_MIN) & (a <= DBL_MAX);
        if constexpr (Vektet) {
            ledd[i] = w[i] * (l * l + v * v) + (normal ? 0.0 : NaN);
        } else {
            ledd[i] = (l * l + v * v) + (normal ? 0.0 : NaN);
        }
    }
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += ledd[i];
        s1 += ledd[i + 1];
        s2 += ledd[i + 2];
        s3 += ledd[i + 3];
    }
    for (; i < n; ++i) s0 += ledd[i];
    return (s0 + s1) + (s2 + s3);
}

}  // namespace

KJERNFIN_VARIANTER
double SumLogKvadrat(const double* pRe, const double* pIm, const double* qRe, const double* qIm,
                     std::size_t n, double sinv, double cp, double* ledd)
{
    return Sum<false>(pRe, pIm, qRe, qIm, nullptr, n, sinv, cp, ledd);
}

KJERNFIN_VARIANTER
double SumLogKvadratVektet(const double* pRe, const double* pIm, const double* qRe,
                           const double* qIm, const double* w, std::size_t n, double sinv,
                           double cp, double* ledd)
{
    return Sum<true>(pRe, pIm, qRe, qIm, w, n, sinv, cp, ledd);
}
