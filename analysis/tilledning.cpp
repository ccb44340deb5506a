/*
 * Judges a typed lead inductance and derives one from measurements. Both measuring routes convert
 * their points with the lead correction switched off, turn each usable point into an estimate X/ω
 * in henry, and reduce the estimates to a median in nH. A route that cannot finish returns a
 * TLsMaaling with Ok false and a message, and LsTekst prints either outcome. LsForStor instead
 * converts the same points with and without the given Ls and compares the signs of X.
 */
#include "tilledning.h"

#include "kontroll.h"
#include "sammendrag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double ToPi = 2.0 * std::numbers::pi;
constexpr int MinPunkter = 5;

// Impedance points of a measurement without lead correction, screened.
TZPunkter Konverter(const TPunkter& maaling, TAnalyseOppsett oppsett)
{
    // The setup is a by-value copy, so clearing Ls here leaves the caller's untouched. With Ls
    // left in, the conversion would take it out first and the measured value would be just the
    // remainder.
    oppsett.LsNH = NaN;
    std::string melding;
    TZPunkter z;
    BeregnImpedans(maaling, oppsett, melding, z);
    TSammendrag sammendrag;
    KontrollerData(z, oppsett, sammendrag);
    return z;
}

// Z of the analysis at f: the point itself when one lies within f·1e-9,
// else linear in ln f between the two neighbouring points, both in the
// analysis. False when f lies outside or beside a point left out.
bool ZVed(const TZPunkter& z, double f, TKompleks& ut)
{
    // The binary search needs points in rising frequency. It finds the first point not below f;
    // rounding can put the matching point just under f, so the one before is tested as well.
    const auto etter = std::lower_bound(z.begin(), z.end(), f,
                                        [](const TZPunkt& p, double ff) { return p.Frekvens < ff; });
    const double tol = f * 1e-9;
    if (etter != z.end() && std::fabs(etter->Frekvens - f) <= tol) {
        ut = etter->Z;
        return etter->IAnalyse;
    }
    if (etter != z.begin() && std::fabs((etter - 1)->Frekvens - f) <= tol) {
        ut = (etter - 1)->Z;
        return (etter - 1)->IAnalyse;
    }
    if (etter == z.begin() || etter == z.end()) return false;
    const TZPunkt& lo = *(etter - 1);
    const TZPunkt& hi = *etter;
    if (!lo.IAnalyse || !hi.IAnalyse) return false;
    // At f = 2 MHz between points at 1 and 4 MHz, t = ln 2 / ln 4 = 0.5.
    const double t = std::log(f / lo.Frekvens) / std::log(hi.Frekvens / lo.Frekvens);
    ut = lo.Z + t * (hi.Z - lo.Z);
    return true;
}

// The value below and above which lies half the weight (the lower of two
// middle values when the weight splits exactly between them, averaged).
double VektetMedian(std::vector<std::pair<double, double>> verdier)
{
    if (verdier.empty()) return NaN;
    std::sort(verdier.begin(), verdier.end());
    double total = 0.0;
    for (const auto& v : verdier) total += v.second;
    double sum = 0.0;
    // Values 10, 20, 30 with weights 1, 1, 2 total 4: the running sum hits exactly 2 at 20, so the
    // result is 25.
    for (std::size_t i = 0; i < verdier.size(); ++i) {
        sum += verdier[i].second;
        if (sum > 0.5 * total) return verdier[i].first;
        if (sum == 0.5 * total && i + 1 < verdier.size()) {
            return 0.5 * (verdier[i].first + verdier[i + 1].first);
        }
    }
    return verdier.back().first;
}

TLsMaaling Feilet(std::string melding)
{
    TLsMaaling m;
    m.LsNH = NaN;
    m.FFra = m.FTil = NaN;
    m.Melding = std::move(melding);
    return m;
}

}  // namespace

double LsFraTekst(std::string_view tekst)
{
    double v = 0.0;
    // Written as !(v >= 0) so that a NaN is refused too; 0 and MaksLsNH itself are accepted.
    if (!LesTall(tekst, v) || !(v >= 0.0) || v > MaksLsNH) return NaN;
    return v;
}

std::string LsForStor(const TPunkter& punkter, const TAnalyseOppsett& oppsett)
{
    if (!LsOppgitt(oppsett) || punkter.empty()) return {};
    TAnalyseOppsett uten = oppsett;
    uten.LsNH = NaN;
    std::string melding;
    TZPunkter med, utenLs;
    BeregnImpedans(punkter, oppsett, melding, med);
    BeregnImpedans(punkter, uten, melding, utenLs);
    std::size_t positive = 0, snudd = 0;
    // Index i has to mean the same measured point in both lists, which is why both conversions
    // start from the same points.
    for (std::size_t i = 0; i < med.size(); ++i) {
        if (!(utenLs[i].Z.imag() > 0.0)) continue;
        ++positive;
        if (med[i].Z.imag() < 0.0) ++snudd;
    }
    // With 10 positive points, 5 flipped still passes, while 6 flipped gives the message with 60
    // %.
    if (positive == 0 || 2 * snudd <= positive) return {};
    const double andel = 100.0 * static_cast<double>(snudd) / static_cast<double>(positive);
    return "Tilledning Ls: " + FormaterKort(oppsett.LsNH, 1) + " nH gjør X negativ i " +
           FormaterTall(andel, 0) + " % av målingen – brukes ikke";
}

TLsMaaling LsFraToViklinger(const TPunkter& maaling1, int n1, const TPunkter& maaling2, int n2,
                            const TAnalyseOppsett& oppsett)
{
    if (n1 < 1 || n2 < 1 || n1 == n2) {
        return Feilet("Tilledningen kan bare måles fra to viklinger med ulikt antall vindinger "
                      "(minst 1).");
    }
    const TZPunkter z1 = Konverter(maaling1, oppsett);
    const TZPunkter z2 = Konverter(maaling2, oppsett);
    const double a1 = double(n1) * n1;
    const double a2 = double(n2) * n2;

    std::vector<double> verdier;
    TLsMaaling m;
    m.FFra = m.FTil = NaN;
    for (const TZPunkt& p : z1) {
        if (!p.IAnalyse) continue;
        TKompleks zb{};
        if (!ZVed(z2, p.Frekvens, zb)) continue;
        // With 1 and 2 turns this is (4·Z1 − Z2) / 3: the core part 4·Zcore cancels and jωLs is
        // left. Equal turns would divide by zero, hence the test at the top.
        const TKompleks d = (a2 * p.Z - a1 * zb) / (a2 - a1);
        verdier.push_back(d.imag() / (ToPi * p.Frekvens));
        if (std::isnan(m.FFra)) m.FFra = p.Frekvens;
        m.FTil = p.Frekvens;
    }
    if (static_cast<int>(verdier.size()) < MinPunkter) {
        return Feilet("For få felles punkter i analysen av de to målingene (" +
                      std::to_string(verdier.size()) + ") til å bestemme tilledningen.");
    }
    m.AntPunkter = static_cast<int>(verdier.size());
    m.LsNH = Median(verdier, verdier.size()) * 1e9;
    m.Ok = true;
    return m;
}

TLsMaaling LsFraKortslutning(const TPunkter& maaling, const TAnalyseOppsett& oppsett)
{
    TAnalyseOppsett o = oppsett;
    o.LsNH = NaN;
    std::string melding;
    TZPunkter z;
    BeregnImpedans(maaling, o, melding, z);

    std::vector<std::pair<double, double>> verdier;
    TLsMaaling m;
    m.FFra = m.FTil = NaN;
    for (const TZPunkt& p : z) {
        // KontrollerData is not run on this route, so unusable points are dropped here one by one.
        if (!std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        if (!(p.Frekvens > 0.0)) continue;
        if (o.FMaks > 0.0 && p.Frekvens > o.FMaks) continue;
        const double omega = ToPi * p.Frekvens;
        // The weight ω² makes a point at 2 MHz count four times as much as one at 1 MHz.
        verdier.emplace_back(p.Z.imag() / omega, omega * omega);
        if (std::isnan(m.FFra)) m.FFra = p.Frekvens;
        m.FTil = p.Frekvens;
    }
    if (static_cast<int>(verdier.size()) < MinPunkter) {
        // A message from the conversion explains the shortage better than the bare count, so it
        // goes first.
        if (!melding.empty()) return Feilet(melding);
        return Feilet("For få punkter i målingen av de kortsluttede tilledningene (" +
                      std::to_string(verdier.size()) + ") til å bestemme tilledningen.");
    }
    // The count is read before the vector is moved from on the next line.
    m.AntPunkter = static_cast<int>(verdier.size());
    m.LsNH = VektetMedian(std::move(verdier)) * 1e9;
    m.Ok = true;
    return m;
}

std::string LsTekst(const TLsMaaling& m)
{
    if (!m.Ok) return m.Melding;
    return "Tilledning Ls ≈ " + FormaterTall(m.LsNH, 1) + " nH (median over " +
           std::to_string(m.AntPunkter) + " punkter, " + FormaterFrekvens(m.FFra) + " – " +
           FormaterFrekvens(m.FTil) + ").";
}
