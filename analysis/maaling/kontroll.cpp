#include "kontroll.h"

#include "punkter.h"

#include <cmath>
#include <string>

namespace {

constexpr std::size_t MaksModeratNegativ = 1000;
constexpr std::size_t MaksMuVerdier = 7;
constexpr const char* CRLF = "\r\n";

// A converted point whose R lies below the tolerance of its |Z|, whether or
// not |Z| is inside the window.
bool NegativRUtenVindu(const TZPunkt& p)
{
    if (p.NegativR) return true;
    if (!std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) return false;
    return p.Z.real() < -NegativRToleranse(Modulus(p.Z));
}

}  // namespace

double Nullgjennomgang(double y_naa, double y_forrige, double f_naa, double f_forrige)
{
    if (y_naa == y_forrige) return f_naa;
    const double t = -y_forrige / (y_naa - y_forrige);
    return std::exp(std::log(f_forrige) + t * (std::log(f_naa) - std::log(f_forrige)));
}

double Median(std::vector<double>& verdier, std::size_t antall)
{
    if (antall > verdier.size()) antall = verdier.size();
    if (antall == 0) return std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 1; i < antall; ++i) {
        const double v = verdier[i];
        std::size_t j = i;
        while (j > 0 && verdier[j - 1] > v) {
            verdier[j] = verdier[j - 1];
            --j;
        }
        verdier[j] = v;
    }
    if (antall % 2 == 1) return verdier[antall / 2];
    return (verdier[antall / 2 - 1] + verdier[antall / 2]) * 0.5;
}

void KontrollerData(TZPunkter& punkter, const TAnalyseOppsett& oppsett, TSammendrag& s)
{
    s = TSammendrag{};

    // First pass: negative R, the deep negative R that marks a resonance, and
    // the first zero crossing of X among the valid points.
    int godt_paa_rad = 0;
    const TZPunkt* forrige = nullptr;
    double f_dyp_negativ = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> moderat;
    for (const TZPunkt& p : punkter) {
        if (p.NegativR) {
            ++s.AntNegativR;
            if (std::isnan(s.FNegRFra)) s.FNegRFra = p.Frekvens;
            s.FNegRTil = p.Frekvens;
            const double r = p.Z.real();
            if (godt_paa_rad >= 5 && r <= -20.0 && std::isnan(f_dyp_negativ)) {
                f_dyp_negativ = p.Frekvens;
            }
            if (r > -20.0 && moderat.size() < MaksModeratNegativ) moderat.push_back(r);
            godt_paa_rad = 0;
        } else if (p.Gyldig) {
            ++godt_paa_rad;
            if (forrige && std::isnan(s.FNullX) && forrige->Z.imag() > 0.0 && p.Z.imag() <= 0.0) {
                s.FNullX = Nullgjennomgang(p.Z.imag(), forrige->Z.imag(), p.Frekvens,
                                           forrige->Frekvens);
            }
            forrige = &p;
        }
    }

    // With the robust fit the count covers every converted point whose R lies
    // below the tolerance, inside the |Z| window or not: a sweep that is bad
    // everywhere must not read as one that is bad in a corner.
    if (oppsett.Robust) {
        s.AntNegativR = 0;
        s.FNegRFra = s.FNegRTil = std::numeric_limits<double>::quiet_NaN();
        for (const TZPunkt& p : punkter) {
            if (!NegativRUtenVindu(p)) continue;
            ++s.AntNegativR;
            if (std::isnan(s.FNegRFra)) s.FNegRFra = p.Frekvens;
            s.FNegRTil = p.Frekvens;
        }
    }

    // The resonance: the zero crossing of X, or an earlier deep negative R.
    s.FResonans = s.FNullX;
    if (!std::isnan(f_dyp_negativ) && (std::isnan(s.FResonans) || s.FResonans > f_dyp_negativ)) {
        s.FResonans = f_dyp_negativ;
    }

    if (oppsett.FMaks > 0.0) {
        s.FOvre = oppsett.FMaks;
        s.FOvreManuell = true;
    } else if (!std::isnan(s.FResonans)) {
        s.FOvre = 0.8 * s.FResonans;
    }

    // Second pass: the analysis range.
    for (TZPunkt& p : punkter) {
        p.IAnalyse = p.Gyldig && (std::isnan(s.FOvre) || p.Frekvens <= s.FOvre);
        if (p.IAnalyse) ++s.AntIAnalyse;
    }

    // Third pass: valid range, µi from the lowest octave and R = X.
    forrige = nullptr;
    std::vector<double> mu;
    mu.reserve(MaksMuVerdier);
    for (const TZPunkt& p : punkter) {
        if (!p.Gyldig) continue;
        ++s.AntGyldige;
        if (std::isnan(s.FGyldigFra)) s.FGyldigFra = p.Frekvens;
        s.FGyldigTil = p.Frekvens;
        if (!p.IAnalyse) continue;
        if (mu.size() < MaksMuVerdier && !std::isnan(p.Mu1) && p.Frekvens <= 2.0 * s.FGyldigFra) {
            mu.push_back(p.Mu1);
        }
        if (forrige && std::isnan(s.FRlikX) && p.Z.imag() > 0.0) {
            const double d_forrige = forrige->Z.real() - forrige->Z.imag();
            const double d_naa = p.Z.real() - p.Z.imag();
            if (d_forrige < 0.0 && d_naa >= 0.0) {
                s.FRlikX = Nullgjennomgang(d_naa, d_forrige, p.Frekvens, forrige->Frekvens);
            }
        }
        forrige = &p;
    }
    if (!mu.empty()) {
        s.MaaltMuI = Median(mu, mu.size());
        s.MuIFrekvens = s.FGyldigFra;
    }

    // Diagnostics.
    std::string& m = s.Merknader;
    // The standards the method is calibrated with: THRU for the two S21
    // methods, open, short and load for the reflection methods.
    const bool thru = oppsett.Maate == mmS21Serie || oppsett.Maate == mmS21Shunt;
    if (s.AntNegativR > 0) {
        // One point, or several at one frequency, has no range to show.
        const std::string omraade =
            s.FNegRTil > s.FNegRFra
                ? FormaterFrekvens(s.FNegRFra) + " – " + FormaterFrekvens(s.FNegRTil)
                : FormaterFrekvens(s.FNegRFra);
        m += (s.AntNegativR == 1 ? std::string("1 punkt") : std::to_string(s.AntNegativR) + " punkter") +
             " med negativ R (" + omraade + ") er utelatt. " +
             "Negativ R er fysisk umulig og tyder på kalibreringsfeil (" +
             (thru ? "THRU" : "åpen, kort, last") + ", klemmene) eller resonanser i viklingen." +
             CRLF;
    }
    if (moderat.size() >= 5) {
        m += "Ved lave frekvenser ligger R ca. " +
             FormaterTall(-Median(moderat, moderat.size()), 1) +
             " Ω for lavt. Det er typisk overgangsmotstand i " +
             (thru ? "klemmene eller kortslutningen under THRU-kalibreringen. Kalibrer på nytt med "
                     "klemmene godt sammen."
                   : "klemmene eller i kortslutningen under kalibreringen (kort). Kalibrer på nytt "
                     "med kortslutningen godt festet.") +
             CRLF;
    }
    if (s.FOvreManuell) {
        m += "Analysen bruker punkter opp til " + FormaterFrekvens(s.FOvre) + " (satt manuelt)." +
             CRLF;
    } else if (!std::isnan(s.FOvre)) {
        m += "Første resonans ved " + FormaterFrekvens(s.FResonans) +
             ". Analysen bruker punkter opp til " + FormaterFrekvens(s.FOvre) +
             " (0,8 × resonansen). Over den bestemmes kurven av " +
             "viklingen og tilledningene, ikke av kjernen." + CRLF;
    }
    if (s.AntIAnalyse < 10) {
        m += "Få punkter i analysen (" + std::to_string(s.AntIAnalyse) +
             "). Sjekk målemåten, området for gyldig |Z| og øvre frekvensgrense." + CRLF;
    }
    // The advice on turns is the planner's (LeggTilMaaleRaad, kjoring.h):
    // it needs the library and the material found.
}
