#include "tilledning.h"

#include "kontroll.h"
#include "sammendrag.h"
#include "toviklinger.h"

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

TLsMaaling Feilet(std::string melding)
{
    TLsMaaling m;
    m.LsNH = NaN;
    m.FFra = m.FTil = NaN;
    m.Melding = std::move(melding);
    return m;
}

}  // namespace

TZPunkter KonverterUtenLs(const TPunkter& maaling, TAnalyseOppsett oppsett,
                          TSammendrag* sammendrag)
{
    oppsett.LsNH = NaN;
    std::string melding;
    TZPunkter z;
    BeregnImpedans(maaling, oppsett, melding, z);
    TSammendrag s;
    KontrollerData(z, oppsett, sammendrag != nullptr ? *sammendrag : s);
    return z;
}

double VektetMedian(std::vector<std::pair<double, double>> verdier)
{
    if (verdier.empty()) return NaN;
    std::sort(verdier.begin(), verdier.end());
    double total = 0.0;
    for (const auto& v : verdier) total += v.second;
    double sum = 0.0;
    for (std::size_t i = 0; i < verdier.size(); ++i) {
        sum += verdier[i].second;
        if (sum > 0.5 * total) return verdier[i].first;
        if (sum == 0.5 * total && i + 1 < verdier.size()) {
            return 0.5 * (verdier[i].first + verdier[i + 1].first);
        }
    }
    return verdier.back().first;
}

double LsFraTekst(std::string_view tekst)
{
    double v = 0.0;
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
    for (std::size_t i = 0; i < med.size(); ++i) {
        if (!(utenLs[i].Z.imag() > 0.0)) continue;
        ++positive;
        if (med[i].Z.imag() < 0.0) ++snudd;
    }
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
    const double a1 = double(n1) * n1;
    const double a2 = double(n2) * n2;

    std::vector<double> verdier;
    TLsMaaling m;
    m.FFra = m.FTil = NaN;
    for (const TFellesPunkt& p :
         FellesPunkter(KonverterUtenLs(maaling1, oppsett), KonverterUtenLs(maaling2, oppsett))) {
        const TKompleks d = (a2 * p.Z1 - a1 * p.Z2) / (a2 - a1);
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
        if (!std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        if (!(p.Frekvens > 0.0)) continue;
        if (o.FMaks > 0.0 && p.Frekvens > o.FMaks) continue;
        const double omega = ToPi * p.Frekvens;
        verdier.emplace_back(p.Z.imag() / omega, omega * omega);
        if (std::isnan(m.FFra)) m.FFra = p.Frekvens;
        m.FTil = p.Frekvens;
    }
    if (static_cast<int>(verdier.size()) < MinPunkter) {
        if (!melding.empty()) return Feilet(melding);
        return Feilet("For få punkter i målingen av de kortsluttede tilledningene (" +
                      std::to_string(verdier.size()) + ") til å bestemme tilledningen.");
    }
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
