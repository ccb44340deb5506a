#include "toviklinger.h"

#include "fargekode.h"
#include "kontroll.h"
#include "punkter.h"
#include "tilledning.h"
#include "vurdering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <utility>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double ToPi = 2.0 * std::numbers::pi;

bool Konvertert(const TZPunkt& p)
{
    return p.Frekvens > 0.0 && std::isfinite(p.Z.real()) && std::isfinite(p.Z.imag());
}

double MedianAv(std::vector<double> v)
{
    if (v.empty()) return NaN;
    const std::size_t m = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
    if (v.size() % 2 == 1) return v[m];
    return 0.5 * (v[m] + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m)));
}

// The phase difference b − a brought into (−π, π].
double Fasesteg(double a, double b)
{
    double d = b - a;
    while (d > std::numbers::pi) d -= ToPi;
    while (d <= -std::numbers::pi) d += ToPi;
    return d;
}

// Z (and its noise) of a sweep's analysis at f: the point itself when one
// lies within f·1e-9, else log-magnitude and phase linear in ln f between
// the two neighbouring points, both in the analysis. False outside or
// beside a point left out.
bool ZVed(const TZPunkter& z, const std::vector<double>& stoy, double f, TKompleks& ut,
          double& s)
{
    const auto etter = std::lower_bound(z.begin(), z.end(), f,
                                        [](const TZPunkt& p, double ff) { return p.Frekvens < ff; });
    const double tol = f * 1e-9;
    for (auto kandidat : {etter, etter == z.begin() ? z.end() : etter - 1}) {
        if (kandidat != z.end() && std::fabs(kandidat->Frekvens - f) <= tol) {
            ut = kandidat->Z;
            s = stoy[static_cast<std::size_t>(kandidat - z.begin())];
            return kandidat->IAnalyse;
        }
    }
    if (etter == z.begin() || etter == z.end()) return false;
    const TZPunkt& lo = *(etter - 1);
    const TZPunkt& hi = *etter;
    if (!lo.IAnalyse || !hi.IAnalyse) return false;
    const double t = std::log(f / lo.Frekvens) / std::log(hi.Frekvens / lo.Frekvens);
    const double alo = Modulus(lo.Z), ahi = Modulus(hi.Z);
    if (alo > 0.0 && ahi > 0.0) {
        const double lnA = (1.0 - t) * std::log(alo) + t * std::log(ahi);
        const double fase = Argument(lo.Z) + t * Fasesteg(Argument(lo.Z), Argument(hi.Z));
        ut = std::polar(std::exp(lnA), fase);
    } else {
        ut = lo.Z + t * (hi.Z - lo.Z);
    }
    const std::size_t i = static_cast<std::size_t>(etter - z.begin());
    s = (1.0 - t) * stoy[i - 1] + t * stoy[i];
    return true;
}

// The band a screened sweep's analysis covers, and its points there.
void Analyseomraade(const TZPunkter& z, double& fra, double& til)
{
    fra = til = NaN;
    for (const TZPunkt& p : z) {
        if (!p.IAnalyse) continue;
        if (std::isnan(fra)) fra = p.Frekvens;
        til = p.Frekvens;
    }
}

// The leads' fit with one pair (m1, m2), q = m2²/m1². With a capacitance
// across each winding, Ci, the windings' admittances without the leads,
// Yi = 1/(Zi − Zf), hold
//   m1²·Y1 − m2²·Y2 = jω·(m1²·C1 − m2²·C2),
// whatever the core: Zf = Rs + jωLs and K = C1 − q·C2 are fitted so that
//   e = (Z1 − Zf) − q·(Z1 − Zf)²/(Z2 − Zf) − jωK·(Z1 − Zf)²,
// the error in Z1 that would explain the misfit, is least in the weighted
// mean square (each point weighted by 1 / the variance its noise gives e).
// Started from the linear fit Zf ≈ Rs + jωLs + κ·(−jω·(Z2 − Z1)²) of the
// closed form Zf = (m2²·Z1 − m1²·Z2)/(m2² − m1²), refined by Gauss–Newton.
struct TFiksturTilpasning {
    double RsOhm = NaN, LsNH = NaN, KPF = 0.0;
    double LsUsikkerhetNH = NaN, RsUsikkerhetOhm = NaN;
    std::vector<TKompleks> Rest;  // e, per point
    std::vector<double> Vekt;     // 1 / the variance of e (one part), per point
};

// Solves the 3 × 3 system a·x = b by Gaussian elimination with pivoting;
// false when it is singular. `inv` gets the inverse.
bool Los3(std::array<std::array<double, 3>, 3> a, std::array<double, 3> b,
          std::array<double, 3>& x, std::array<std::array<double, 3>, 3>& inv)
{
    std::array<std::array<double, 6>, 3> m{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[r][c] = a[r][c];
        m[r][3 + r] = 1.0;
    }
    for (int c = 0; c < 3; ++c) {
        int p = c;
        for (int r = c + 1; r < 3; ++r) {
            if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
        }
        if (!(std::fabs(m[p][c]) > 1e-300)) return false;
        std::swap(m[p], m[c]);
        std::swap(b[p], b[c]);
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            const double k = m[r][c] / m[c][c];
            for (int j = 0; j < 6; ++j) m[r][j] -= k * m[c][j];
            b[r] -= k * b[c];
        }
    }
    for (int r = 0; r < 3; ++r) {
        x[r] = b[r] / m[r][r];
        for (int c = 0; c < 3; ++c) inv[r][c] = m[r][3 + c] / m[r][r];
    }
    return true;
}

TFiksturTilpasning TilpassFikstur(const std::vector<TFellesPunkt>& felles, int m1, int m2)
{
    TFiksturTilpasning t;
    const double a1 = double(m1) * m1, a2 = double(m2) * m2, d = a2 - a1, q = a2 / a1;
    const std::size_t n = felles.size();
    std::vector<TKompleks> b(n), zf(n);
    std::vector<double> vZf(n), var1(n), var2(n);
    double bMaks = 0.0;
    t.Vekt.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TFellesPunkt& p = felles[i];
        const double omega = ToPi * p.Frekvens;
        const TKompleks zd = p.Z2 - p.Z1;
        b[i] = TKompleks{0.0, -omega} * zd * zd;
        bMaks = std::max(bMaks, Modulus(b[i]));
        zf[i] = (a2 * p.Z1 - a1 * p.Z2) / d;
        const double v1 = p.Stoy1 * p.Stoy1 + std::pow(ViklingSysFeil * Modulus(p.Z1), 2);
        const double v2 = p.Stoy2 * p.Stoy2 + std::pow(ViklingSysFeil * Modulus(p.Z2), 2);
        const double v = (a2 * a2 * v1 + a1 * a1 * v2) / (d * d);
        vZf[i] = v > 0.0 ? 1.0 / v : 0.0;
        var1[i] = v1;
        var2[i] = v2;
    }
    if (bMaks > 0.0) {
        for (TKompleks& x : b) x /= bMaks;
    }
    // The linear start. Unknowns: Rs (Ω), Ls (nH), κ; the real part of a
    // point gives Rs + κ·Re B, the imaginary part ω·1e-9·Ls + κ·Im B.
    std::array<std::array<double, 3>, 3> ata{};
    std::array<double, 3> atb{};
    for (std::size_t i = 0; i < n; ++i) {
        const double w = vZf[i];
        const double omega = ToPi * felles[i].Frekvens * 1e-9;
        const std::array<double, 3> re{1.0, 0.0, b[i].real()};
        const std::array<double, 3> im{0.0, omega, b[i].imag()};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) ata[r][c] += w * (re[r] * re[c] + im[r] * im[c]);
            atb[r] += w * (re[r] * zf[i].real() + im[r] * zf[i].imag());
        }
    }
    std::array<double, 3> x{};
    std::array<std::array<double, 3>, 3> inv{};
    if (!Los3(ata, atb, x, inv)) return t;
    // Gauss–Newton on (Rs, Ls in nH, K in pF).
    std::array<double, 3> p{x[0], x[1], 0.0};
    auto rest = [&](const std::array<double, 3>& par, std::size_t i, TKompleks* deriv) {
        const TFellesPunkt& fp = felles[i];
        const double omega = ToPi * fp.Frekvens;
        const TKompleks zfi{par[0], omega * par[1] * 1e-9};
        const TKompleks u = fp.Z1 - zfi, v = fp.Z2 - zfi;
        const TKompleks jwk{0.0, omega * par[2] * 1e-12};
        if (deriv != nullptr) {
            const TKompleks deZf = -1.0 + 2.0 * q * u / v - q * u * u / (v * v) + 2.0 * jwk * u;
            deriv[0] = deZf;
            deriv[1] = deZf * TKompleks{0.0, omega * 1e-9};
            deriv[2] = TKompleks{0.0, -omega * 1e-12} * u * u;
        }
        return u - q * u * u / v - jwk * u * u;
    };
    // Each point weighted by 1 / the variance the noise of both windings
    // gives e there: ∂e/∂Z1 = 1 − 2q·u/v − 2jωK·u, ∂e/∂Z2 = q·u²/v².
    auto vekter = [&](const std::array<double, 3>& par) {
        for (std::size_t i = 0; i < n; ++i) {
            const TFellesPunkt& fp = felles[i];
            const double omega = ToPi * fp.Frekvens;
            const TKompleks zfi{par[0], omega * par[1] * 1e-9};
            const TKompleks u = fp.Z1 - zfi, v = fp.Z2 - zfi;
            const TKompleks jwk{0.0, omega * par[2] * 1e-12};
            const double ve = std::norm(1.0 - 2.0 * q * u / v - 2.0 * jwk * u) * var1[i] +
                              std::norm(q * u * u / (v * v)) * var2[i];
            t.Vekt[i] = ve > 0.0 && std::isfinite(ve) ? 1.0 / ve : 0.0;
        }
    };
    vekter(p);
    auto sum = [&](const std::array<double, 3>& par) {
        double s2 = 0.0;
        for (std::size_t i = 0; i < n; ++i) s2 += t.Vekt[i] * std::norm(rest(par, i, nullptr));
        return s2;
    };
    double naa = sum(p);
    for (int steg = 0; steg < 20 && std::isfinite(naa); ++steg) {
        // The weights follow the fit once it has moved.
        if (steg == 3) {
            vekter(p);
            naa = sum(p);
        }
        std::array<std::array<double, 3>, 3> jtj{};
        std::array<double, 3> jte{};
        for (std::size_t i = 0; i < n; ++i) {
            TKompleks dd[3];
            const TKompleks e = rest(p, i, dd);
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    jtj[r][c] += t.Vekt[i] * (dd[r].real() * dd[c].real() + dd[r].imag() * dd[c].imag());
                }
                jte[r] -= t.Vekt[i] * (dd[r].real() * e.real() + dd[r].imag() * e.imag());
            }
        }
        std::array<double, 3> dp{};
        if (!Los3(jtj, jte, dp, inv)) break;
        // Halved until the sum falls.
        bool bedre = false;
        for (double lengde = 1.0; lengde > 1e-3; lengde *= 0.5) {
            const std::array<double, 3> ny{p[0] + lengde * dp[0], p[1] + lengde * dp[1],
                                           p[2] + lengde * dp[2]};
            const double s2 = sum(ny);
            if (s2 < naa) {
                const bool ferdig = naa - s2 <= 1e-10 * naa;
                p = ny;
                naa = s2;
                bedre = !ferdig;
                break;
            }
        }
        if (!bedre) break;
    }
    t.RsOhm = p[0];
    t.LsNH = p[1];
    t.KPF = p[2];
    vekter(p);
    t.Rest.resize(n);
    std::array<std::array<double, 3>, 3> jtj{};
    for (std::size_t i = 0; i < n; ++i) {
        TKompleks dd[3];
        t.Rest[i] = rest(p, i, dd);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                jtj[r][c] += t.Vekt[i] * (dd[r].real() * dd[c].real() + dd[r].imag() * dd[c].imag());
            }
        }
    }
    // The uncertainties, scaled by how well the fit fits.
    std::array<double, 3> ubrukt{};
    if (Los3(jtj, {0.0, 0.0, 0.0}, ubrukt, inv)) {
        const double skala = n > 2 ? std::max(1.0, naa / (2.0 * n - 3.0)) : 1.0;
        t.RsUsikkerhetOhm = std::sqrt(std::max(0.0, inv[0][0]) * skala);
        t.LsUsikkerhetNH = std::sqrt(std::max(0.0, inv[1][1]) * skala);
    }
    return t;
}

// The pair check's scores of one pair.
TParKandidat VurderPar(const std::vector<TFellesPunkt>& felles, int m1, int m2)
{
    TParKandidat k;
    k.N1 = m1;
    k.N2 = m2;
    const TFiksturTilpasning t = TilpassFikstur(felles, m1, m2);
    k.LsNH = t.LsNH;
    k.RsOhm = t.RsOhm;
    if (std::isnan(t.LsNH) || t.Rest.empty()) {
        k.Chi = std::numeric_limits<double>::infinity();
        return k;
    }
    // How far Ls and Rs lie beyond what a fixture can have, beyond three
    // times their uncertainty.
    const double lsUtenfor =
        std::max({0.0, ParLsMinNH - (t.LsNH + 3.0 * t.LsUsikkerhetNH),
                  (t.LsNH - 3.0 * t.LsUsikkerhetNH) - ParLsMaksNH});
    const double rsUtenfor =
        std::max({0.0, ParRsMinOhm - (t.RsOhm + 3.0 * t.RsUsikkerhetOhm),
                  (t.RsOhm - 3.0 * t.RsUsikkerhetOhm) - ParRsMaksOhm});
    double chi = 0.0, chiUrimelig = 0.0;
    for (std::size_t i = 0; i < felles.size(); ++i) {
        const double omega = ToPi * felles[i].Frekvens;
        chi += t.Vekt[i] * std::norm(t.Rest[i]);
        chiUrimelig +=
            t.Vekt[i] * (std::pow(omega * lsUtenfor * 1e-9, 2) + rsUtenfor * rsUtenfor);
    }
    const double frihet = std::max(1.0, 2.0 * static_cast<double>(felles.size()) - 3.0);
    k.Chi = chi / frihet;
    k.ChiUrimelig = chiUrimelig / frihet;
    return k;
}

// The free fit's cost of a result: its error, the cost rule's penalty for
// coverage, and for a material of the other kind than the core's kind.
double FriKost(const TResultat& r)
{
    const double k = r.FriFeil + (r.Dekning < 0.5 ? 0.5 - r.Dekning : 0.0);
    return r.AnnenKjernetype ? k * KjernetypeFaktor : k;
}

// What the scale penalty of the turn check adds to the best free cost of
// the best-shaped materials when their scales are multiplied by `faktor`.
double Nivaa(const std::vector<const TResultat*>& formbeste, double faktor)
{
    if (formbeste.empty() || !(faktor > 0.0)) return 0.0;
    double grunn = std::numeric_limits<double>::infinity();
    double beste = std::numeric_limits<double>::infinity();
    for (const TResultat* r : formbeste) {
        const double s = r->FriMuSkala * faktor;
        const double kost = FriKost(*r);
        grunn = std::min(grunn, kost);
        beste = std::min(beste, kost + VindingSkalaVekt *
                                           std::max(0.0, std::fabs(std::log(s)) -
                                                             std::log(VindingSkalaToleranse)));
    }
    return beste - grunn;
}

// At most `antall` of the points, the one nearest the middle of each of
// `antall` bins of equal width in ln f.
std::vector<TFellesPunkt> Utdrag(const std::vector<TFellesPunkt>& felles, std::size_t antall)
{
    if (felles.size() <= antall || antall < 2) return felles;
    std::vector<TFellesPunkt> ut;
    const double lnFra = std::log(felles.front().Frekvens);
    const double bredde = (std::log(felles.back().Frekvens) - lnFra) / static_cast<double>(antall);
    std::size_t j = 0;
    for (std::size_t b = 0; b < antall; ++b) {
        const double midt = lnFra + (static_cast<double>(b) + 0.5) * bredde;
        while (j + 1 < felles.size() && std::fabs(std::log(felles[j + 1].Frekvens) - midt) <=
                                            std::fabs(std::log(felles[j].Frekvens) - midt)) {
            ++j;
        }
        if (ut.empty() || ut.back().Frekvens != felles[j].Frekvens) ut.push_back(felles[j]);
    }
    return ut;
}

// What a pair leaves unexplained, against the noise (kept above zero, so
// that a noise-free sweep compares too).
double Uforklart(const TParKandidat& k)
{
    return std::max(k.Chi + k.ChiUrimelig, 1e-9);
}

// The best-shaped fitted materials of a run: the free fit's cost, at most
// VindingUtvalg of those whose curve covers half the points.
std::vector<const TResultat*> Formbeste(const TResultater& resultater)
{
    std::vector<const TResultat*> fri;
    for (const TResultat& r : resultater) {
        if (r.Material != nullptr && std::isfinite(r.Kostnad) && std::isfinite(r.FriMuSkala) &&
            r.FriMuSkala > 0.0 && std::isfinite(r.FriFeil) && r.Dekning >= 0.5) {
            fri.push_back(&r);
        }
    }
    std::stable_sort(fri.begin(), fri.end(), [](const TResultat* a, const TResultat* b) {
        return FriKost(*a) < FriKost(*b);
    });
    if (fri.size() > VindingUtvalg) fri.resize(VindingUtvalg);
    return fri;
}

std::string ParTekst(int a, int b)
{
    return std::to_string(a) + " og " + std::to_string(b);
}

// The settings the second winding is converted with: the first's, with
// its own method, Z0, |Z| window and turns.
TAnalyseOppsett AndreOppsett(const TVikling& v1, const TVikling& v2)
{
    TAnalyseOppsett o = v1.Oppsett;
    o.Maate = v2.Oppsett.Maate;
    o.Z0 = v2.Oppsett.Z0;
    o.ZMin = v2.Oppsett.ZMin;
    o.ZMax = v2.Oppsett.ZMax;
    o.KjerneMaal.N = v2.Oppsett.KjerneMaal.N;
    return o;
}

// The joint analysis with the pair (n1, n2): the winding of fewer turns
// with the leads and fixture of that pair (Zf = Rs + jωLs) taken out,
// analysed with its turns; without the pair check.
void AnalyserKjernedel(const std::vector<TFellesPunkt>& felles, const TZPunkter& z1,
                       const TZPunkter& z2, const TAnalyseOppsett& o1, int n1, int n2,
                       const TMaterialer& materialer, TAnalyseOppsett& oppsett,
                       TAnalyseKjoring& kjoring)
{
    const TFiksturTilpasning fikstur = TilpassFikstur(felles, n1, n2);
    const bool forste = n1 < n2;
    const TZPunkter& vikling = forste ? z1 : z2;
    oppsett = o1;
    oppsett.KjerneMaal.N = forste ? n1 : n2;
    // The leads are taken out: the fit weighs the points as with Ls given.
    oppsett.LsNH = 0.0;
    // The |Z| windows were applied to each winding as measured.
    oppsett.ZMin = 0.0;
    oppsett.ZMax = std::numeric_limits<double>::infinity();
    oppsett.Vindingssjekk = false;
    const bool kjente = !oppsett.UkjenteMaal && GyldigeMaal(oppsett.KjerneMaal);
    const double l0 = BeregnL0(oppsett.KjerneMaal);
    TZPunkter z;
    z.reserve(vikling.size());
    for (const TZPunkt& p : vikling) {
        if (!p.Gyldig || !Konvertert(p)) continue;
        TZPunkt zp;
        const double omega = ToPi * p.Frekvens;
        zp.Frekvens = p.Frekvens;
        zp.Z = p.Z - TKompleks{fikstur.RsOhm, omega * fikstur.LsNH * 1e-9};
        zp.Gyldig = true;
        if (zp.Z.real() < -NegativRToleranse(Modulus(zp.Z))) {
            zp.NegativR = true;
            zp.Gyldig = false;
        }
        zp.IAnalyse = zp.Gyldig;
        zp.Mu1 = zp.Mu2 = NaN;
        if (kjente) {
            zp.Mu1 = zp.Z.imag() / (l0 * omega);
            zp.Mu2 = zp.Z.real() / (l0 * omega);
        }
        z.push_back(zp);
    }
    KjorAnalyseAvImpedans(z, oppsett, materialer, kjoring);
}

// The fit the pair check reads the level from: the core part per turn² of
// the difference of the two windings, (Z2 − Z1)/(n2² − n1²), on the common
// grid, whose shape no pair changes (only its level), fitted with N = 1
// for the materials `kandidater`.
void TilpassDifferansen(const std::vector<TFellesPunkt>& felles, const TAnalyseOppsett& o1,
                        int n1, int n2, const std::vector<const TMaterial*>& kandidater,
                        TResultater& resultater)
{
    TAnalyseOppsett o = o1;
    o.KjerneMaal.N = 1;
    o.LsNH = 0.0;
    // The capacitances across the windings reach the difference per turn²
    // as (n2⁴·C2 − n1⁴·C1)/(n2² − n1²), up to 2·n² times each.
    const int n = std::max(n1, n2);
    o.CpMaks = o1.CpMaks * 2.0 * n * n;
    o.ZMin = 0.0;
    o.ZMax = std::numeric_limits<double>::infinity();
    const double d = double(n2) * n2 - double(n1) * n1;
    TZPunkter z;
    z.reserve(felles.size());
    for (const TFellesPunkt& p : felles) {
        TZPunkt zp;
        zp.Frekvens = p.Frekvens;
        zp.Z = (p.Z2 - p.Z1) / d;
        zp.Gyldig = !(zp.Z.real() < -NegativRToleranse(Modulus(zp.Z)));
        zp.NegativR = !zp.Gyldig;
        zp.Mu1 = zp.Mu2 = NaN;
        z.push_back(zp);
    }
    TSammendrag s;
    KontrollerData(z, o, s);
    TilpassMaterialer(z, kandidater, o, resultater);
}

}  // namespace

std::vector<double> StoyIPunktene(const TZPunkter& z)
{
    const std::size_t n = z.size();
    std::vector<double> raa(n, NaN), ut(n, NaN);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const TZPunkt &lo = z[i - 1], &p = z[i], &hi = z[i + 1];
        if (!Konvertert(lo) || !Konvertert(p) || !Konvertert(hi)) continue;
        if (!(hi.Frekvens > lo.Frekvens)) continue;
        // Linear in f: exact for a reactance ∝ f on any grid.
        const double t = (p.Frekvens - lo.Frekvens) / (hi.Frekvens - lo.Frekvens);
        const TKompleks e = p.Z - (lo.Z + t * (hi.Z - lo.Z));
        // |e| of complex noise of σ per part has its median at 1.1774·σ;
        // the neighbours add (t² + (1 − t)²)·σ².
        raa[i] = Modulus(e) / (1.1774 * std::sqrt(1.0 + t * t + (1.0 - t) * (1.0 - t)));
    }
    constexpr std::ptrdiff_t Halv = 12;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> vindu;
        const std::ptrdiff_t fra = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(i) - Halv);
        const std::ptrdiff_t til =
            std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n) - 1, static_cast<std::ptrdiff_t>(i) + Halv);
        for (std::ptrdiff_t j = fra; j <= til; ++j) {
            if (!std::isnan(raa[static_cast<std::size_t>(j)])) vindu.push_back(raa[static_cast<std::size_t>(j)]);
        }
        if (!vindu.empty() && Konvertert(z[i])) ut[i] = MedianAv(std::move(vindu));
    }
    return ut;
}

std::vector<TFellesPunkt> FellesPunkter(const TZPunkter& z1, const TZPunkter& z2)
{
    std::vector<TFellesPunkt> felles;
    double fra1, til1, fra2, til2;
    Analyseomraade(z1, fra1, til1);
    Analyseomraade(z2, fra2, til2);
    if (std::isnan(fra1) || std::isnan(fra2)) return felles;
    const double fra = std::max(fra1, fra2), til = std::min(til1, til2);
    if (!(til >= fra)) return felles;
    auto iBaandet = [&](const TZPunkter& z) {
        std::size_t n = 0;
        for (const TZPunkt& p : z) n += p.IAnalyse && p.Frekvens >= fra && p.Frekvens <= til;
        return n;
    };
    // The grid is the denser sweep's; the other is interpolated.
    const bool forsteGir = iBaandet(z1) >= iBaandet(z2);
    const TZPunkter& rutenett = forsteGir ? z1 : z2;
    const TZPunkter& andre = forsteGir ? z2 : z1;
    const std::vector<double> stoyRutenett = StoyIPunktene(rutenett);
    const std::vector<double> stoyAndre = StoyIPunktene(andre);
    for (std::size_t i = 0; i < rutenett.size(); ++i) {
        const TZPunkt& p = rutenett[i];
        if (!p.IAnalyse || p.Frekvens < fra || p.Frekvens > til) continue;
        TKompleks z{};
        double s = NaN;
        if (!ZVed(andre, stoyAndre, p.Frekvens, z, s)) continue;
        TFellesPunkt fp;
        fp.Frekvens = p.Frekvens;
        fp.Z1 = forsteGir ? p.Z : z;
        fp.Z2 = forsteGir ? z : p.Z;
        const double sr = std::isnan(stoyRutenett[i]) ? 0.0 : stoyRutenett[i];
        if (std::isnan(s)) s = 0.0;
        fp.Stoy1 = forsteGir ? sr : s;
        fp.Stoy2 = forsteGir ? s : sr;
        felles.push_back(fp);
    }
    return felles;
}

int AndreViklingN(int n, const TPlanKlasse* plan)
{
    if (plan == nullptr || plan->NBest <= 0) return 2 * n;
    if (2 * n >= plan->NFra && 2 * n <= plan->NTil) return 2 * n;
    int beste = 0;
    double avstand = -1.0;
    for (int m = plan->NFra; m <= plan->NTil; ++m) {
        if (m == n) continue;
        const double d = std::fabs(std::log(double(m) / n));
        if (d > avstand || (d == avstand && m > beste)) {
            beste = m;
            avstand = d;
        }
    }
    return beste > 0 ? beste : (n > 1 ? n - 1 : n + 1);
}

std::string AndreViklingRaad(const TVurdering& v, int n, const TPlanKlasse* plan)
{
    if (!v.HarSvar || v.ForLiteData || n < 1) return {};
    if (!v.TilledningUkjent && v.NivaaSosken.empty() && v.ForeslaattN <= 0 && !v.MaalLsFoerst) {
        return {};
    }
    return "Vikle N = " + std::to_string(AndreViklingN(n, plan)) +
           " og mål en gang til: to viklinger skiller tilledningene og antallet fra kjernen.";
}

bool GyldigeVindinger(const std::string& tekst)
{
    double v = 0.0;
    return LesTall(tekst, v) && v >= 1.0 && v <= 999.0 && v == std::floor(v);
}

TInndata AndreViklingInndata(const TInndata& forste, const std::string& n2, int maate2,
                             const std::string& z0)
{
    TInndata inn = forste;
    inn.N = n2;
    inn.Z0 = z0;
    if (MaateFraIndeks(maate2) != MaateFraIndeks(forste.Maate)) {
        const TZVindu vindu = StandardZVindu(MaateFraIndeks(maate2));
        inn.ZMin = vindu.Fra;
        inn.ZMax = vindu.Til;
    }
    inn.Maate = maate2;
    return inn;
}

std::vector<std::pair<int, int>> ParKandidater(int n1, int n2)
{
    std::vector<std::pair<int, int>> par;
    auto legg = [&par](int a, int b) {
        if (a < 1 || b < 1 || a > 999 || b > 999 || a == b) return;
        if (std::find(par.begin(), par.end(), std::pair{a, b}) == par.end()) par.emplace_back(a, b);
    };
    legg(n1, n2);
    for (int d : {1, -1}) {
        legg(n1 + d, n2);
        legg(n1, n2 + d);
    }
    legg(2 * n1, n2);
    legg(n1, 2 * n2);
    if (n1 % 2 == 0) legg(n1 / 2, n2);
    if (n2 % 2 == 0) legg(n1, n2 / 2);
    legg(2 * n1, 2 * n2);
    if (n1 % 2 == 0 && n2 % 2 == 0) legg(n1 / 2, n2 / 2);
    return par;
}

void KjorToViklinger(const TVikling& v1, const TVikling& v2, const TMaterialer& materialer,
                     TToViklingerSvar& svar)
{
    svar = TToViklingerSvar{};
    const int n1 = v1.Oppsett.KjerneMaal.N, n2 = v2.Oppsett.KjerneMaal.N;
    svar.N1 = n1;
    svar.N2 = n2;
    svar.LsNH = svar.RsOhm = svar.LsSpredningNH = svar.RsSpredningOhm = NaN;
    svar.LsUsikkerhetNH = svar.RsUsikkerhetOhm = NaN;
    svar.FFra = svar.FTil = NaN;
    const TAnalyseOppsett o2 = AndreOppsett(v1, v2);
    svar.Vikling1 = KonverterUtenLs(v1.Punkter, v1.Oppsett, &svar.Sammendrag1);
    svar.Vikling2 = KonverterUtenLs(v2.Punkter, o2, &svar.Sammendrag2);

    auto avvis = [&](const std::string& grunn) {
        svar.Brukt = false;
        svar.Avvist = grunn;
        svar.Oppsett = v1.Oppsett;
        KjorAnalyse(v1.Punkter, v1.Oppsett, materialer, svar.Kjoring);
        svar.Kjoring.Innledning.insert(
            svar.Kjoring.Innledning.begin(),
            "To viklinger er ikke brukt: " + grunn + ". Svaret under gjelder viklingen med N = " +
                std::to_string(n1) + " alene.");
    };
    if (n1 < 1 || n2 < 1 || n1 == n2) {
        avvis("de to viklingene må ha ulikt antall vindinger (minst 1)");
        return;
    }
    const std::vector<TFellesPunkt> felles = FellesPunkter(svar.Vikling1, svar.Vikling2);
    svar.AntFelles = static_cast<int>(felles.size());
    if (!felles.empty()) {
        svar.FFra = felles.front().Frekvens;
        svar.FTil = felles.back().Frekvens;
    }
    if (svar.AntFelles < MinPunkterForSvar) {
        avvis("de to målingene har bare " + std::to_string(svar.AntFelles) +
              " felles punkter i analysen (minst " + std::to_string(MinPunkterForSvar) +
              " trengs)");
        return;
    }
    const double dekader = std::log10(svar.FTil / svar.FFra);
    if (dekader < MinDekaderForSvar) {
        avvis("det felles båndet " + FormaterFrekvens(svar.FFra) + " – " +
              FormaterFrekvens(svar.FTil) + " spenner bare over " + FormaterTall(dekader, 2) +
              " dekade (minst " + FormaterTall(MinDekaderForSvar, 2) + " trengs)");
        return;
    }

    // The difference against the noise of both.
    const double a1 = double(n1) * n1, a2 = double(n2) * n2;
    std::vector<double> skille, andel;
    int negativX = 0;
    for (const TFellesPunkt& p : felles) {
        const TKompleks zd = p.Z2 - p.Z1;
        const double stoy = std::sqrt(p.Stoy1 * p.Stoy1 + p.Stoy2 * p.Stoy2 +
                                      std::pow(ViklingSysFeil * Modulus(p.Z1), 2) +
                                      std::pow(ViklingSysFeil * Modulus(p.Z2), 2));
        skille.push_back(stoy > 0.0 ? Modulus(zd) / stoy : std::numeric_limits<double>::infinity());
        const TKompleks zk = zd / (a2 - a1);
        const TKompleks zf = (a2 * p.Z1 - a1 * p.Z2) / (a2 - a1);
        const double minste = std::min(a1, a2) * Modulus(zk);
        andel.push_back(minste > 0.0 ? Modulus(zf) / minste : std::numeric_limits<double>::infinity());
        if (!(zk.imag() > 0.0)) ++negativX;
    }
    if (MedianAv(skille) < MinViklingSkille) {
        const double dominans = MedianAv(andel);
        avvis(dominans > TilledningDominerer
                  ? "tilledningene og fiksturen er om lag " + FormaterTall(dominans, 0) +
                        " ganger kjernens del, så forskjellen mellom viklingene drukner i støyen"
                  : "forskjellen mellom viklingene med N = " + ParTekst(n1, n2) +
                        " drukner i støyen (antallene ligger for nær hverandre)");
        return;
    }
    // The counts' order must be the sweeps': a pair whose core part gets a
    // negative reactance is impossible.
    const bool andreStorre = 2 * negativX <= svar.AntFelles ? n2 > n1 : n1 > n2;
    auto mulig = [andreStorre](int m1, int m2) { return (m2 > m1) == andreStorre; };
    const std::vector<std::pair<int, int>> kandidater = ParKandidater(n1, n2);
    const bool oppgittMulig = mulig(n1, n2);
    // The level is read from the core part of the stated pair, or of the
    // first possible one.
    std::pair<int, int> referanse{0, 0};
    for (const auto& par : kandidater) {
        if (mulig(par.first, par.second)) {
            referanse = par;
            break;
        }
    }
    const std::string negativ = "kjernens del får negativ reaktans med N = " + ParTekst(n1, n2);
    if (referanse.first == 0) {
        avvis(negativ + " (er filene eller antallene byttet om?)");
        return;
    }
    // The pair check, on at most ParPunkter of the common points, and the
    // level read from the difference, fitted for the whole library on
    // fewer points (a level needs fewer than a shape), beside the answer
    // with the reference pair: the two need nothing of each other.
    const std::vector<TFellesPunkt> utdrag = Utdrag(felles, ParPunkter);
    std::vector<const TMaterial*> alle;
    for (const auto& m : materialer) {
        if (KandidatForFarge(*m, v1.Oppsett.Fargekode)) alle.push_back(m.get());
    }
    TResultater referanseResultater;
    TAnalyseOppsett referanseOppsett;
    TAnalyseKjoring referanseKjoring;
    auto parsjekk = [&] {
        for (const auto& [m1, m2] : kandidater) svar.Kandidater.push_back(VurderPar(utdrag, m1, m2));
        TilpassDifferansen(Utdrag(felles, ParNivaaPunkter), v1.Oppsett, referanse.first,
                           referanse.second, alle, referanseResultater);
    };
    auto svaret = [&] {
        AnalyserKjernedel(felles, svar.Vikling1, svar.Vikling2, v1.Oppsett, referanse.first,
                          referanse.second, materialer, referanseOppsett, referanseKjoring);
    };
    // Side by side only when the machine has cores for both fits.
    if (TilpasningsTraader(2 * alle.size()) > TilpasningsTraader(alle.size())) {
        std::jthread ved(parsjekk);
        svaret();
    } else {
        parsjekk();
        svaret();
    }
    const std::vector<const TResultat*> formbeste = Formbeste(referanseResultater);
    double minste = std::numeric_limits<double>::infinity();
    for (TParKandidat& k : svar.Kandidater) {
        if (!mulig(k.N1, k.N2)) k.Chi = std::numeric_limits<double>::infinity();
        minste = std::min(minste, Uforklart(k));
    }
    for (TParKandidat& k : svar.Kandidater) {
        const double d = double(k.N2) * k.N2 - double(k.N1) * k.N1;
        const double dr = double(referanse.second) * referanse.second -
                          double(referanse.first) * referanse.first;
        k.Nivaa = Nivaa(formbeste, dr / d);
    }
    // The shape counts by how many times more of the measurement, against
    // its noise, a pair leaves unexplained than the pair that explains most.
    for (TParKandidat& k : svar.Kandidater) {
        k.Poeng = k.Nivaa + ParFormVekt * std::log(Uforklart(k) / minste);
        if (!std::isfinite(k.Poeng)) k.Poeng = std::numeric_limits<double>::infinity();
    }
    const TParKandidat& oppgitt = svar.Kandidater.front();
    const TParKandidat* beste = nullptr;
    if (oppgittMulig) {
        for (std::size_t i = 1; i < svar.Kandidater.size(); ++i) {
            const TParKandidat& k = svar.Kandidater[i];
            if (oppgitt.Poeng - k.Poeng >= ParMargin && (beste == nullptr || k.Poeng < beste->Poeng)) {
                beste = &k;
            }
        }
    } else {
        // The stated pair is impossible: the best possible one, when it is
        // clearly better than every other.
        const TParKandidat* neste = nullptr;
        for (const TParKandidat& k : svar.Kandidater) {
            if (!std::isfinite(k.Poeng)) continue;
            if (beste == nullptr || k.Poeng < beste->Poeng) {
                neste = beste;
                beste = &k;
            } else if (neste == nullptr || k.Poeng < neste->Poeng) {
                neste = &k;
            }
        }
        if (beste == nullptr || (neste != nullptr && neste->Poeng - beste->Poeng < ParValgMargin)) {
            avvis(negativ + ", og ikke noe annet par passer klart bedre (er filene eller antallene "
                            "byttet om?)");
            return;
        }
    }

    svar.Brukt = true;
    const int b1 = oppgittMulig ? n1 : beste->N1, b2 = oppgittMulig ? n2 : beste->N2;
    if (std::pair{b1, b2} == referanse) {
        svar.Oppsett = referanseOppsett;
        svar.Kjoring = std::move(referanseKjoring);
    } else {
        AnalyserKjernedel(felles, svar.Vikling1, svar.Vikling2, v1.Oppsett, b1, b2, materialer,
                          svar.Oppsett, svar.Kjoring);
    }

    // The leads with the pair answered for, and their spread over the band.
    const TFiksturTilpasning fikstur = TilpassFikstur(felles, b1, b2);
    svar.LsNH = fikstur.LsNH;
    svar.RsOhm = fikstur.RsOhm;
    svar.LsUsikkerhetNH = fikstur.LsUsikkerhetNH;
    svar.RsUsikkerhetOhm = fikstur.RsUsikkerhetOhm;
    {
        std::vector<std::pair<double, double>> ls, rs;
        for (std::size_t i = 0; i < felles.size(); ++i) {
            const double omega = ToPi * felles[i].Frekvens;
            const TKompleks r = fikstur.Rest[i];
            // A point's Ls has the variance of its X over ω².
            ls.emplace_back(std::fabs(r.imag() / omega * 1e9), fikstur.Vekt[i] * omega * omega);
            rs.emplace_back(std::fabs(r.real()), fikstur.Vekt[i]);
        }
        svar.LsSpredningNH = 1.4826 * VektetMedian(std::move(ls));
        svar.RsSpredningOhm = 1.4826 * VektetMedian(std::move(rs));
    }

    std::vector<std::string> linjer;
    if (beste != nullptr) {
        svar.AntallPasser = false;
        svar.ForeslaattN1 = beste->N1;
        svar.ForeslaattN2 = beste->N2;
        const std::string foreslaatt = ParTekst(beste->N1, beste->N2);
        if (oppgittMulig) {
            TAnalyseOppsett o;
            AnalyserKjernedel(felles, svar.Vikling1, svar.Vikling2, v1.Oppsett, beste->N1, beste->N2, materialer, o,
                              svar.VedForeslaattPar);
            TVurdering& v = svar.Kjoring.Vurdering;
            if (v.Sikkerhet > skSvak) v.Sikkerhet = skSvak;
            linjer.push_back("Vindingstallene passer ikke sammen: målingene passer med N = " +
                             foreslaatt + ", ikke " + ParTekst(n1, n2) + ".");
            const TVurdering& vf = svar.VedForeslaattPar.Vurdering;
            if (vf.HarSvar) {
                linjer.push_back("Med N = " + foreslaatt + ": " + vf.FamilieVisning +
                                 ", sikkerhet " + SikkerhetOrd(vf.Sikkerhet) + ". Sett N = " +
                                 foreslaatt + " for hele svaret.");
            }
        } else {
            svar.VedForeslaattPar = svar.Kjoring;
            linjer.push_back("Vindingstallene passer ikke sammen: målingene passer med N = " +
                             foreslaatt + ", ikke " + ParTekst(n1, n2) + " (med dem får " +
                             "kjernens del negativ reaktans). Svaret under gjelder N = " +
                             foreslaatt + ".");
        }
    } else if (oppgitt.ChiUrimelig > 0.0) {
        svar.AntallPasser = false;
        linjer.push_back("Vindingstallene passer ikke sammen: med N = " + ParTekst(n1, n2) +
                         " får tilledningene en verdi ingen fikstur har (Ls ≈ " +
                         FormaterTall(oppgitt.LsNH, 0) + " nH, Rs ≈ " +
                         FormaterTall(oppgitt.RsOhm, 2) + " Ω).");
    }
    linjer.push_back(TilledningFunnLinje(svar));
    if (beste != nullptr && oppgittMulig) {
        linjer.push_back("Svaret under gjelder N = " + ParTekst(n1, n2) + " som oppgitt:");
    }
    // The joint lines lead; the run's own (the core's kind) follow them.
    svar.Kjoring.Innledning.insert(svar.Kjoring.Innledning.begin(), linjer.begin(), linjer.end());
}

std::string TilledningFunnLinje(const TToViklingerSvar& s)
{
    if (!s.Brukt) return {};
    return "Tilledninger og fikstur: Ls ≈ " + FormaterTall(s.LsNH, 0) + " nH, Rs ≈ " +
           FormaterKort(s.RsOhm, 2) + " Ω, tatt ut (spredning ± " +
           FormaterKort(s.LsSpredningNH, 1) + " nH og " + FormaterKort(s.RsSpredningOhm, 2) +
           " Ω over " + FormaterFrekvens(s.FFra) + " – " + FormaterFrekvens(s.FTil) +
           ", N = " + ParTekst(s.N1, s.N2) + ").";
}

std::string ToViklingerKildetekst(const TVikling& v1, const TVikling& v2)
{
    return v1.Kildetekst + " (N = " + std::to_string(v1.Oppsett.KjerneMaal.N) + ") + " +
           v2.Kildetekst + " (N = " + std::to_string(v2.Oppsett.KjerneMaal.N) + ")";
}
