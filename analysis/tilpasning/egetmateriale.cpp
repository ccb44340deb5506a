#include "egetmateriale.h"

#include "punkter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// v rounded to `siffer` significant digits, so that the file shows the
// decimal number and not the binary noise of a mean.
double Signifikant(double v, int siffer)
{
    if (!(v != 0.0) || !std::isfinite(v)) return v;
    const int k = siffer - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
    if (k >= 0) {
        const double skala = std::pow(10.0, k);
        return std::round(v * skala) / skala;
    }
    const double skala = std::pow(10.0, -k);
    return std::round(v / skala) * skala;
}

// Gives every row whose µ'' is not positive the ratio µ''/µ' of the nearest
// row (in frequency order) whose µ'' is; unchanged when no row has one.
void FyllTap(TMaterial& m)
{
    const std::size_t n = m.Frekvenser.size();
    std::vector<double> forhold(n, 0.0);
    bool noen = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (m.Mu2[i] > 0.0 && m.Mu1[i] > 0.0) {
            forhold[i] = m.Mu2[i] / m.Mu1[i];
            noen = true;
        }
    }
    if (!noen) return;
    for (std::size_t i = 0; i < n; ++i) {
        if (forhold[i] > 0.0 || !(m.Mu1[i] > 0.0)) continue;
        double beste = 0.0;
        for (std::size_t avstand = 1; avstand < n && beste == 0.0; ++avstand) {
            if (i + avstand < n && forhold[i + avstand] > 0.0) beste = forhold[i + avstand];
            else if (i >= avstand && forhold[i - avstand] > 0.0) beste = forhold[i - avstand];
        }
        m.Mu2[i] = m.Mu1[i] * beste;
    }
}

}  // namespace

bool LagEgetMateriale(const TZPunkter& zpunkter, const TAnalyseOppsett& o,
                      const TEgetMaterialValg& valg, TMaterial& m, std::string& melding)
{
    m = TMaterial{};
    melding.clear();
    if (o.UkjenteMaal || !GyldigeMaal(o.KjerneMaal)) {
        melding = "Et eget materiale krever kjente mål og antall vindinger på kjernen.";
        return false;
    }
    if (valg.Navn.find_first_not_of(" \t\r\n") == std::string::npos) {
        melding = "Materialet må ha et navn.";
        return false;
    }
    const double l0 = BeregnL0(o.KjerneMaal);
    const double cp = std::isfinite(valg.CpPF) && valg.CpPF > 0.0 ? valg.CpPF * 1e-12 : 0.0;

    // One bin of 1/20 decade: the sums of its points.
    long bing = 0;
    int antall = 0;
    double sumLnF = 0.0, sumMu1 = 0.0, sumMu2 = 0.0;
    const auto avslutt = [&] {
        if (antall == 0) return;
        m.Frekvenser.push_back(std::exp(sumLnF / antall));
        m.Mu1.push_back(std::max(0.0, sumMu1 / antall));
        m.Mu2.push_back(std::max(0.0, sumMu2 / antall));
        antall = 0;
        sumLnF = sumMu1 = sumMu2 = 0.0;
    };
    // The end points themselves also become rows, so that the material
    // covers the whole measured range and not only its bins' middles.
    struct TEnde {
        double F = 0.0, Mu1 = 0.0, Mu2 = 0.0;
    };
    TEnde forste, siste;
    bool noen = false;
    for (const TZPunkt& p : zpunkter) {
        if (!p.IAnalyse) continue;
        const double omega = 2.0 * std::numbers::pi * p.Frekvens;
        const TKompleks y = Kvotient(TKompleks{1.0, 0.0}, p.Z) - TKompleks{0.0, omega * cp};
        const TKompleks zs = Kvotient(TKompleks{1.0, 0.0}, y);
        const double mu1 = zs.imag() / (omega * l0);
        const double mu2 = zs.real() / (omega * l0);
        if (!std::isfinite(mu1) || !std::isfinite(mu2)) continue;
        siste = {p.Frekvens, mu1, mu2};
        if (!noen) forste = siste;
        noen = true;
        const long b = static_cast<long>(
            std::floor(std::log10(p.Frekvens) * EgetMaterialPunkterPerDekade));
        if (antall > 0 && b != bing) avslutt();
        bing = b;
        ++antall;
        sumLnF += std::log(p.Frekvens);
        sumMu1 += mu1;
        sumMu2 += mu2;
    }
    avslutt();
    if (noen && m.Frekvenser.front() > forste.F * (1.0 + 1e-9)) {
        m.Frekvenser.insert(m.Frekvenser.begin(), forste.F);
        m.Mu1.insert(m.Mu1.begin(), std::max(0.0, forste.Mu1));
        m.Mu2.insert(m.Mu2.begin(), std::max(0.0, forste.Mu2));
    }
    if (noen && m.Frekvenser.back() < siste.F * (1.0 - 1e-9)) {
        m.Frekvenser.push_back(siste.F);
        m.Mu1.push_back(std::max(0.0, siste.Mu1));
        m.Mu2.push_back(std::max(0.0, siste.Mu2));
    }
    // A loss that came out as 0 or less (at low frequencies R is a few
    // ohms and the contact resistance can outweigh it) is no measured loss:
    // such rows take the loss ratio µ''/µ' of the nearest row with a loss.
    FyllTap(m);
    // Frequencies to 7 significant digits and µ to 5 (the measurement holds
    // no more); a row that would then repeat a frequency is dropped.
    std::size_t j = 0;
    for (std::size_t i = 0; i < m.Frekvenser.size(); ++i) {
        const double f = Signifikant(m.Frekvenser[i], 7);
        if (j > 0 && !(f > m.Frekvenser[j - 1])) continue;
        m.Frekvenser[j] = f;
        m.Mu1[j] = Signifikant(m.Mu1[i], 5);
        m.Mu2[j] = Signifikant(m.Mu2[i], 5);
        ++j;
    }
    m.Frekvenser.resize(j);
    m.Mu1.resize(j);
    m.Mu2.resize(j);
    if (m.Frekvenser.size() < 2) {
        m = TMaterial{};
        melding = "For få punkter i analysen til å lage et materiale.";
        return false;
    }

    m.Navn = valg.Navn;
    m.Type = valg.Type;
    m.Merknad = valg.Merknad;
    const TKjerneMaal& k = o.KjerneMaal;
    std::string kilde = "Egen måling";
    if (!valg.Tidspunkt.empty()) kilde += " " + valg.Tidspunkt;
    if (!valg.Kildefil.empty()) kilde += " fra " + valg.Kildefil;
    kilde += ": OD " + FormaterTall(k.OD, 2) + ", ID " + FormaterTall(k.ID, 2) + ", h " +
             FormaterTall(k.H, 2) + " mm, N = " + std::to_string(k.N) + "; Cp " +
             FormaterTall(cp * 1e12, 2) + " pF";
    if (LsOppgitt(o)) kilde += " og Ls " + FormaterTall(o.LsNH, 1) + " nH";
    kilde += " tatt ut, opp til " + FormaterFrekvens(m.Frekvenser.back()) + ".";
    m.Kilde = kilde;
    return true;
}

std::string TidspunktTekst(const std::tm& tid)
{
    char tekst[64];
    std::snprintf(tekst, sizeof tekst, "%02d.%02d.%04d %02d:%02d", tid.tm_mday, tid.tm_mon + 1,
                  tid.tm_year + 1900, tid.tm_hour, tid.tm_min);
    return tekst;
}
