#include "tilpasning.h"

#include "familie.h"
#include "feilkjerne.h"
#include "kjernetype.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <system_error>
#include <thread>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;
constexpr double ToPi = 2.0 * std::numbers::pi;
constexpr double Ln135 = 0.30010459245033816;  // ln 1.35
constexpr double Ln12 = 0.1823215567939546;    // ln 1.2
constexpr double Gull = 0.6180339887498949;
// Steps of the golden-section search in ln Cp between two grid values.
constexpr int CpTrinn = 9;
constexpr std::size_t MaksFitPunkter = 150;
constexpr int MinFitPunkter = 5;

// Phase difference folded into [−π, π].
double Fold(double d)
{
    while (d > Pi) d -= ToPi;
    while (d < -Pi) d += ToPi;
    return d;
}

// d1² and d2² of one point.
void PunktFeil(const TFitPunkt& p, double s, double cp, double& d1, double& d2)
{
    const TKompleks zs = s * p.ZKatalog;
    TKompleks z = zs;
    if (cp > 0.0) z = Kvotient(zs, TKompleks{1.0, 0.0} + TKompleks{0.0, cp * p.Omega} * zs);
    double m = Modulus(z);
    if (!(m > 1e-300)) m = 1e-300;
    d1 = std::log(m) - p.LnZ;
    d2 = Fold(Argument(z) - p.Fase);
}

}  // namespace

// ---------------------------------------------------------------------------

std::vector<std::size_t> VelgFitPunkter(const TZPunkter& punkter)
{
    std::size_t n = 0;
    double lnMin = std::numeric_limits<double>::max();
    double lnMaks = -std::numeric_limits<double>::max();
    for (const TZPunkt& p : punkter) {
        if (!p.IAnalyse) continue;
        ++n;
        const double lf = std::log(p.Frekvens);
        lnMin = std::min(lnMin, lf);
        lnMaks = std::max(lnMaks, lf);
    }
    if (n == 0) return {};

    const std::size_t m = std::min(n, MaksFitPunkter);
    constexpr std::size_t Tom = static_cast<std::size_t>(-1);
    std::vector<std::size_t> binger(m, Tom);
    const bool spredt = lnMaks > lnMin;
    for (std::size_t p = 0; p < punkter.size(); ++p) {
        if (!punkter[p].IAnalyse) continue;
        const double lf = std::log(punkter[p].Frekvens);
        std::size_t b;
        if (spredt) {
            const double r = (lf - lnMin) / (lnMaks - lnMin) * static_cast<double>(m);
            b = std::min(static_cast<std::size_t>(r), m - 1);
        } else {
            b = std::min(p % m, m - 1);
        }
        if (binger[b] == Tom) {
            binger[b] = p;
        } else if (spredt) {
            // Evaluated as written, (b + 0.5)·span first and then / m: in an
            // evenly spaced sweep two points are often equally far from the
            // centre, and the rounding of this very expression decides.
            const double senter =
                lnMin + (static_cast<double>(b) + 0.5) * (lnMaks - lnMin) / static_cast<double>(m);
            const double gammel = std::log(punkter[binger[b]].Frekvens);
            if (std::fabs(lf - senter) < std::fabs(gammel - senter)) binger[b] = p;
        }
    }
    std::vector<std::size_t> valgte;
    valgte.reserve(m);
    for (const std::size_t p : binger) {
        if (p != Tom) valgte.push_back(p);
    }
    return valgte;
}

std::vector<double> ByggCpGrid(double cpMaksPF)
{
    std::vector<double> grid{0.0};
    if (cpMaksPF >= 0.05) {
        for (int t = 0; t <= 13; ++t) {
            grid.push_back(5e-14 * std::pow(cpMaksPF / 0.05, t / 13.0));
        }
    }
    return grid;
}

double Feilmaal(const TFitPunkter& punkter, int k, double x, double cp)
{
    const double s = std::exp(x);
    double sum = 0.0;
    for (int i = 0; i < k; ++i) {
        double d1 = 0.0, d2 = 0.0;
        PunktFeil(punkter[static_cast<std::size_t>(i)], s, cp, d1, d2);
        sum += d1 * d1 + d2 * d2;
    }
    return sum / (k > 1 ? k : 1);
}

void FeilDelt(const TFitPunkter& punkter, int k, double x, double cp, double& a, double& b)
{
    const double s = std::exp(x);
    a = 0.0;
    b = 0.0;
    for (int i = 0; i < k; ++i) {
        double d1 = 0.0, d2 = 0.0;
        PunktFeil(punkter[static_cast<std::size_t>(i)], s, cp, d1, d2);
        a += d1 * d1;
        b += d2 * d2;
    }
    const double deler = k > 1 ? k : 1;
    a /= deler;
    b /= deler;
}

double SkalaStraff(bool ukjenteMaal, double x, bool robust)
{
    if (ukjenteMaal) return 0.0;
    const double over = std::max(0.0, std::fabs(x) - (robust ? Ln12 : Ln135));
    return 4.0 * over * over;
}

double RobustDeltaLFor(const TAnalyseOppsett& oppsett)
{
    return LsOppgitt(oppsett) ? RobustDeltaLMaalt : RobustDeltaL;
}

double RobustVekt(double omega, double absZ, double deltaL)
{
    const double l = omega * deltaL / absZ;
    const double c = omega * RobustDeltaC * absZ;
    return 1.0 / (RobustSigma0 * RobustSigma0 + l * l + c * c);
}

std::vector<double> RobustVekter(const TZPunkter& punkter, const std::vector<std::size_t>& valgte,
                                 double deltaL)
{
    std::vector<double> vekter;
    vekter.reserve(valgte.size());
    for (const std::size_t i : valgte) {
        vekter.push_back(
            RobustVekt(2.0 * Pi * punkter[i].Frekvens, Modulus(punkter[i].Z), deltaL));
    }
    return vekter;
}

double FeilmaalVektet(const TFitPunkter& punkter, int k, double x, double cp)
{
    double a = 0.0, b = 0.0;
    FeilDeltVektet(punkter, k, x, cp, a, b);
    return a + b;
}

void FeilDeltVektet(const TFitPunkter& punkter, int k, double x, double cp, double& a, double& b)
{
    const double s = std::exp(x);
    a = 0.0;
    b = 0.0;
    double w = 0.0;
    for (int i = 0; i < k; ++i) {
        const TFitPunkt& p = punkter[static_cast<std::size_t>(i)];
        double d1 = 0.0, d2 = 0.0;
        PunktFeil(p, s, cp, d1, d2);
        a += p.Vekt * d1 * d1;
        b += p.Vekt * d2 * d2;
        w += p.Vekt;
    }
    const double deler = w > 0.0 ? w : 1.0;
    a /= deler;
    b /= deler;
}

// ---------------------------------------------------------------------------
// The prepared objective.
//
// With Cp = 0 the model is s·ZKatalog: its phase does not depend on x and its
// log-magnitude is x + ln|ZKatalog|, so the objective is a quadratic in x.
// With Cp > 0, r = Zmeasured / Zmodel = Zmeasured/(s·ZKatalog) + jωCp·Zmeasured
// = P·e^-x + Cp·Q, and ln|r| and arg r are minus the magnitude and phase
// errors (the latter already folded), so d1² + d2² = ln²|r| + arg² r.

void TFeilflate::Forbered(const TFitPunkter& punkter, int k, bool robust)
{
    punkter_ = &punkter;
    k_ = k;
    robust_ = robust;
    const auto n = static_cast<std::size_t>(k > 0 ? k : 0);
    pRe_.resize(n);
    pIm_.resize(n);
    qRe_.resize(n);
    qIm_.resize(n);
    w_.resize(robust ? n : 0);
    ledd_.resize(n);

    // The plain form weighs every point 1; its sums are kept exactly as the
    // direct form adds them.
    const auto vekt = [&](std::size_t i) { return robust ? punkter[i].Vekt : 1.0; };
    double sumW = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (robust) w_[i] = punkter[i].Vekt;
        sumW += vekt(i);
    }
    if (robust) {
        vektsum_ = sumW;
        deler_ = sumW > 0.0 ? sumW : 1.0;
    } else {
        vektsum_ = static_cast<double>(k);
        deler_ = k > 1 ? k : 1;
    }

    bool endelig = k > 0 && std::isfinite(deler_);
    double sumC = 0.0;
    minLnKatalog_ = std::numeric_limits<double>::infinity();
    maksLnKatalog_ = -std::numeric_limits<double>::infinity();
    sumFase_ = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const TFitPunkt& p = punkter[i];
        const double lnK = std::log(Modulus(p.ZKatalog));
        minLnKatalog_ = std::min(minLnKatalog_, lnK);
        maksLnKatalog_ = std::max(maksLnKatalog_, lnK);
        const double d2 = Fold(Argument(p.ZKatalog) - p.Fase);
        if (robust) {
            sumC += p.Vekt * (lnK - p.LnZ);
            sumFase_ += p.Vekt * d2 * d2;
        } else {
            sumC += lnK - p.LnZ;
            sumFase_ += d2 * d2;
        }

        // The measured impedance, rebuilt from its logarithm and phase.
        const TKompleks zm = std::polar(std::exp(p.LnZ), p.Fase);
        const TKompleks pp = Kvotient(zm, p.ZKatalog);
        pRe_[i] = pp.real();
        pIm_[i] = pp.imag();
        qRe_[i] = -p.Omega * zm.imag();
        qIm_[i] = p.Omega * zm.real();
        // Far outside the range of ordinary impedances the direct form is used,
        // so that its floor on |Z| and its handling of infinities stay exact.
        endelig = endelig && std::isfinite(lnK) && std::isfinite(p.LnZ) && p.LnZ > -20.0 &&
                  p.LnZ < 100.0 && std::isfinite(p.Fase) && std::isfinite(p.Omega) &&
                  std::isfinite(pp.real()) && std::isfinite(pp.imag()) &&
                  std::isfinite(qRe_[i]) && std::isfinite(qIm_[i]);
    }
    if (robust) {
        snittC_ = n > 0 && sumW > 0.0 ? sumC / sumW : 0.0;
    } else {
        snittC_ = n > 0 ? sumC / static_cast<double>(n) : 0.0;
    }
    spredningC_ = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const TFitPunkt& p = punkter[i];
        const double c = std::log(Modulus(p.ZKatalog)) - p.LnZ - snittC_;
        spredningC_ += vekt(i) * c * c;
    }
    rask_ = endelig && std::isfinite(snittC_) && std::isfinite(spredningC_) &&
            std::isfinite(sumFase_);
}

double TFeilflate::Direkte(double x, double cp) const
{
    return robust_ ? ::FeilmaalVektet(*punkter_, k_, x, cp) : ::Feilmaal(*punkter_, k_, x, cp);
}

double TFeilflate::Feilmaal(double x, double cp) const
{
    if (!rask_ || !(std::fabs(x) < 600.0)) return Direkte(x, cp);

    if (!(cp > 0.0)) {
        // Keep clear of the floor on |Z| and of overflow of s·|ZKatalog|.
        if (x + minLnKatalog_ < -600.0 || x + maksLnKatalog_ > 600.0) return Direkte(x, cp);
        const double d = x + snittC_;
        return (vektsum_ * d * d + spredningC_ + sumFase_) / deler_;
    }
    if (!std::isfinite(cp)) return Direkte(x, cp);

    const auto n = static_cast<std::size_t>(k_);
    const double sum =
        robust_ ? SumLogKvadratVektet(pRe_.data(), pIm_.data(), qRe_.data(), qIm_.data(),
                                      w_.data(), n, std::exp(-x), cp, ledd_.data())
                : SumLogKvadrat(pRe_.data(), pIm_.data(), qRe_.data(), qIm_.data(), n,
                                std::exp(-x), cp, ledd_.data());
    // A point whose |r|² left the normal range: the direct form decides.
    if (!std::isfinite(sum)) return Direkte(x, cp);
    return sum / deler_;
}

// ---------------------------------------------------------------------------

namespace {

// A golden-section search of the least of `f` in [lo, hi]: `trinn` steps,
// each keeping 0,618 of the bracket with one new value of `f`. Leaves the
// last bracket in `lo` and `hi`.
template <class F>
void GyldentSok(const F& f, double& lo, double& hi, int trinn)
{
    double u = hi - (hi - lo) * Gull;
    double v = lo + (hi - lo) * Gull;
    double fu = f(u);
    double fv = f(v);
    for (int i = 0; i < trinn; ++i) {
        if (fu < fv) {
            hi = v;
            v = u;
            fv = fu;
            u = hi - (hi - lo) * Gull;
            fu = f(u);
        } else {
            lo = u;
            u = v;
            fu = fv;
            v = lo + (hi - lo) * Gull;
            fv = f(v);
        }
    }
}

}  // namespace

void GyldentSnitt(const TFeilflate& flate, double x0, double cp, bool ukjenteMaal, double& x,
                  double& f)
{
    const bool robust = flate.Robust();
    const auto F = [&](double xx) {
        return flate.Feilmaal(xx, cp) + SkalaStraff(ukjenteMaal, xx, robust);
    };
    double lo = x0 - 1.5;
    double hi = x0 + 1.5;
    GyldentSok(F, lo, hi, 20);
    x = (lo + hi) * 0.5;
    f = F(x);
}

void TilpassMaterial(const TMaterial& material, const TZPunkter& punkter,
                     const std::vector<std::size_t>& valgte, double l0,
                     const std::vector<double>& cpGrid, bool ukjenteMaal,
                     TTilpasningsArbeid& arbeid, TTilpasning& ut,
                     const std::vector<double>& vekter, bool friSkala)
{
    const bool robust = !vekter.empty();
    ut = TTilpasning{};
    ut.Feil = ut.ZAvvik = ut.Fasefeil = ut.MuSkala = ut.CpPF = NaN;
    ut.FriMuSkala = ut.FriFeil = NaN;
    ut.FBest = std::numeric_limits<double>::infinity();

    TFitPunkter& fp = arbeid.Punkter;
    if (fp.size() < valgte.size()) fp.resize(valgte.size());
    // With the robust fit an assumed loss does not decide: µ''/µ' takes
    // the measured R/X, within a wide band. The classic fit stays as
    // specified.
    const bool anslag = robust && TapAnslag(material);
    int k = 0;
    for (std::size_t v = 0; v < valgte.size(); ++v) {
        const TZPunkt& zp = punkter[valgte[v]];
        double mu1 = 0.0, mu2 = 0.0;
        if (!MuVed(material, zp.Frekvens, mu1, mu2)) continue;
        if (!(mu1 > 0.0)) continue;
        // A measured |Z| of exactly 0 (a valid point when the |Z| window starts
        // at 0) has neither a logarithm nor a phase; taken in, it would make
        // the error infinite at every scale and drop the material.
        if (!(Modulus(zp.Z) > 0.0)) continue;
        if (anslag) {
            const double x = zp.Z.imag();
            const double forhold = x > 0.0 ? zp.Z.real() / x : AnslagTapMaks;
            mu2 = mu1 * std::clamp(forhold, AnslagTapMin, AnslagTapMaks);
        }
        TFitPunkt& p = fp[static_cast<std::size_t>(k++)];
        p.Omega = 2.0 * Pi * zp.Frekvens;
        p.LnZ = std::log(Modulus(zp.Z));
        p.Fase = Argument(zp.Z);
        p.ZKatalog = {p.Omega * l0 * mu2, p.Omega * l0 * mu1};
        p.Vekt = robust ? vekter[v] : 1.0;
    }
    ut.K = k;
    ut.Dekning = valgte.empty() ? 0.0 : static_cast<double>(k) / static_cast<double>(valgte.size());
    if (k < MinFitPunkter) return;

    double sumLog = 0.0;
    for (int i = 0; i < k; ++i) {
        const TFitPunkt& p = fp[static_cast<std::size_t>(i)];
        sumLog += p.LnZ - std::log(Modulus(p.ZKatalog));
    }
    const double x0 = sumLog / k;

    TFeilflate& flate = arbeid.Flate;
    flate.Forbered(fp, k, robust);

    double best = std::numeric_limits<double>::infinity();
    double bestX = x0;
    double bestCp = 0.0;
    std::size_t bestIdx = 0;
    for (std::size_t l = 0; l < cpGrid.size(); ++l) {
        double x = 0.0, f = 0.0;
        GyldentSnitt(flate, x0, cpGrid[l], ukjenteMaal, x, f);
        if (f < best) {
            best = f;
            bestX = x;
            bestCp = cpGrid[l];
            bestIdx = l;
        }
    }

    if (bestIdx >= 1) {
        const std::size_t siste = cpGrid.size() - 1;
        // A golden-section search in ln Cp between the grid's neighbours of
        // the best: one fit of the scale a step, the bracket 0,618 of itself
        // after each (CpTrinn steps leave 1,3 % of it).
        double lo = std::log(cpGrid[std::max<std::size_t>(bestIdx - 1, 1)]);
        double hi = std::log(cpGrid[std::min(bestIdx + 1, siste)]);
        const auto fCp = [&](double lnCp) {
            double x = 0.0, f = 0.0;
            GyldentSnitt(flate, bestX, std::exp(lnCp), ukjenteMaal, x, f);
            return f;
        };
        GyldentSok(fCp, lo, hi, CpTrinn);
        const double q = std::exp((lo + hi) * 0.5);
        double x = 0.0, f = 0.0;
        GyldentSnitt(flate, bestX, q, ukjenteMaal, x, f);
        if (f < best) {
            best = f;
            bestX = x;
            bestCp = q;
        }
    }

    ut.Tilpasset = true;
    ut.FBest = best;
    ut.X = bestX;
    ut.Cp = bestCp;
    double a = 0.0, b = 0.0;
    if (robust) {
        ut.Feil = std::sqrt(FeilmaalVektet(fp, k, bestX, bestCp));
        FeilDeltVektet(fp, k, bestX, bestCp, a, b);
    } else {
        ut.Feil = std::sqrt(Feilmaal(fp, k, bestX, bestCp));
        FeilDelt(fp, k, bestX, bestCp, a, b);
    }
    ut.ZAvvik = std::exp(std::sqrt(a)) - 1.0;
    ut.Fasefeil = std::sqrt(b) * 180.0 / Pi;
    ut.MuSkala = std::exp(bestX);
    ut.CpPF = bestCp * 1e12;

    if (friSkala) {
        // The level the measurement itself asks for: a search without the
        // penalty over every other value of the capacitance grid and the
        // fitted capacitance (a capacitance can make up for a scale held
        // near 1, so the fitted one alone will not do; the level needs no
        // finer grid).
        double friBest = std::numeric_limits<double>::infinity();
        double friX = x0;
        const auto proev = [&](double cp) {
            double x = 0.0, f = 0.0;
            GyldentSnitt(flate, x0, cp, true, x, f);
            if (f < friBest) {
                friBest = f;
                friX = x;
            }
        };
        for (std::size_t l = 0; l < cpGrid.size(); l += 2) proev(cpGrid[l]);
        proev(bestCp);
        ut.FriMuSkala = std::exp(friX);
        ut.FriFeil = std::sqrt(friBest);
    }
}

bool ModellImpedans(const TMaterial& material, double f, double l0, double s, double cpPF,
                    TKompleks& z)
{
    z = {NaN, NaN};
    double mu1 = 0.0, mu2 = 0.0;
    if (!MuVed(material, f, mu1, mu2)) return false;
    const double w = 2.0 * Pi * f;
    const TKompleks zs{l0 * w * mu2 * s, l0 * w * mu1 * s};
    z = Kvotient(zs, TKompleks{1.0, 0.0} + TKompleks{0.0, cpPF * 1e-12 * w} * zs);
    return true;
}

double BeregnKostnad(double fBest, double muSkala, double dekning, bool ukjenteMaal)
{
    double kostnad = std::sqrt(fBest);
    if (!ukjenteMaal) kostnad += 0.02 * std::fabs(std::log(muSkala));
    if (dekning < 0.5) kostnad += 0.5 - dekning;
    return kostnad;
}

namespace {
std::atomic<unsigned> MaksTraader{0};
}  // namespace

void SettMaksTilpasningsTraader(unsigned maks)
{
    MaksTraader = maks;
}

unsigned TilpasningsTraader(std::size_t antall)
{
    // A thread pays for itself from a few dozen materials on.
    constexpr std::size_t MaterialerPrTraad = 16;
    unsigned kjerner = std::max(1u, std::thread::hardware_concurrency());
    if (const unsigned maks = MaksTraader; maks > 0) kjerner = std::min(kjerner, maks);
    const std::size_t behov = std::max<std::size_t>(1, antall / MaterialerPrTraad);
    return static_cast<unsigned>(std::min<std::size_t>(kjerner, behov));
}

void TilpassMaterialer(const TZPunkter& punkter, const TMaterialer* materialer,
                       const TAnalyseOppsett& oppsett, TResultater& resultater)
{
    std::vector<const TMaterial*> liste;
    if (materialer != nullptr) {
        liste.reserve(materialer->size());
        for (const auto& m : *materialer) liste.push_back(m.get());
    }
    TilpassMaterialer(punkter, liste, oppsett, resultater);
}

void TilpassMaterialer(const TZPunkter& punkter, const std::vector<const TMaterial*>& materialer,
                       const TAnalyseOppsett& oppsett, TResultater& resultater)
{
    resultater.clear();
    if (materialer.empty()) return;
    const auto n = std::count_if(punkter.begin(), punkter.end(),
                                 [](const TZPunkt& p) { return p.IAnalyse; });
    if (n < 3) return;

    const std::vector<std::size_t> valgte = VelgFitPunkter(punkter);
    const std::vector<double> grid = ByggCpGrid(oppsett.CpMaks);
    const double l0 = L0ForTilpasning(oppsett);
    const std::vector<double> vekter =
        oppsett.Robust ? RobustVekter(punkter, valgte, RobustDeltaLFor(oppsett))
                       : std::vector<double>{};
    // The judgement of the robust fit compares the scale each material asks
    // for with what the turns and dimensions give.
    const bool friSkala = oppsett.Robust && !oppsett.UkjenteMaal;

    resultater.resize(materialer.size());
    // Each material's result depends on that material alone, so the order
    // the threads take them in changes nothing.
    std::atomic<std::size_t> neste{0};
    const auto arbeider = [&] {
        TTilpasningsArbeid arbeid;
        arbeid.Punkter.resize(valgte.size());
        for (std::size_t i = neste++; i < materialer.size(); i = neste++) {
            const TMaterial& m = *materialer[i];
            TResultat& r = resultater[i];
            r.Material = &m;
            r.Feil = r.ZAvvik = r.Fasefeil = r.MuSkala = r.CpPF = NaN;
            r.Kostnad = std::numeric_limits<double>::infinity();

            TTilpasning t;
            TilpassMaterial(m, punkter, valgte, l0, grid, oppsett.UkjenteMaal, arbeid, t, vekter,
                            friSkala);
            r.Dekning = t.Dekning;
            if (!t.Tilpasset) continue;
            r.Feil = t.Feil;
            r.ZAvvik = t.ZAvvik;
            r.Fasefeil = t.Fasefeil;
            r.MuSkala = t.MuSkala;
            r.CpPF = t.CpPF;
            r.FriMuSkala = t.FriMuSkala;
            r.FriFeil = t.FriFeil;
            r.Kostnad = BeregnKostnad(t.FBest, t.MuSkala, t.Dekning, oppsett.UkjenteMaal);
            r.AnnenKjernetype = AnnenKjernetype(m, oppsett.Kjernetype);
            if (r.AnnenKjernetype) r.Kostnad *= KjernetypeFaktor;
        }
    };
    const unsigned traader = TilpasningsTraader(materialer.size());
    {
        std::vector<std::jthread> andre;
        andre.reserve(traader - 1);
        for (unsigned t = 1; t < traader; ++t) {
            // A thread the system will not give: this one does its share.
            try {
                andre.emplace_back(arbeider);
            } catch (const std::system_error&) {
                break;
            }
        }
        arbeider();
    }

    // Stable insertion sort: equal costs keep library order.
    for (std::size_t i = 1; i < resultater.size(); ++i) {
        TResultat r = resultater[i];
        std::size_t j = i;
        while (j > 0 && resultater[j - 1].Kostnad > r.Kostnad) {
            resultater[j] = resultater[j - 1];
            --j;
        }
        resultater[j] = r;
    }
}

int AntallISettet(const TResultater& resultater, double q)
{
    if (resultater.empty() || std::isnan(resultater[0].Feil) ||
        !std::isfinite(resultater[0].Kostnad)) {
        return 0;
    }
    const double beste = resultater[0].Kostnad;
    const double grense = beste + q * (beste + SettKappa);
    int antall = 0;
    for (const TResultat& r : resultater) {
        if (std::isnan(r.Feil) || !(r.Kostnad <= grense)) break;
        ++antall;
    }
    return antall;
}
