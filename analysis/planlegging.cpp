#include "planlegging.h"

#include "inndata.h"
#include "tilpasning.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int BaandPunkter = 60;
// The share of the analysed band (in ln f) outside the window from which
// the advice after a measurement is given.
constexpr double RaadAndel = 0.2;

std::string SmaaBokstaver(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

double MedianAv(std::vector<double> v)
{
    if (v.empty()) return NaN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void MetodensVindu(TMaalemaate maate, double& zMin, double& zMax)
{
    const TZVindu vindu = StandardZVindu(maate);
    LesTall(vindu.Fra, zMin);
    LesTall(vindu.Til, zMax);
}

// "0,1–100 MHz", "50 kHz–30 MHz".
std::string BaandTekst(double fFra, double fTil)
{
    if (fFra >= 1e5) return FormaterKort(fFra / 1e6, 3) + "\xE2\x80\x93" + FormaterKort(fTil / 1e6, 3) + " MHz";
    return FormaterKort(fFra / 1e3, 3) + " kHz\xE2\x80\x93" + FormaterKort(fTil / 1e6, 3) + " MHz";
}

}  // namespace

const char* KlasseNavn(TMaterialklasse klasse)
{
    switch (klasse) {
    case mkNiZn: return "NiZn";
    case mkMnZn: return "MnZn";
    case mkJernpulver: return "jernpulver";
    }
    return "";
}

std::optional<TMaterialklasse> KlasseFor(const TMaterial& material)
{
    const std::string type = SmaaBokstaver(material.Type);
    for (const TMaterialklasse k : Materialklasser) {
        if (type == SmaaBokstaver(KlasseNavn(k))) return k;
    }
    return std::nullopt;
}

const char* KortMaatenavn(TMaalemaate maate)
{
    switch (maate) {
    case mmS21Serie: return "S21 serie";
    case mmS11Refleksjon: return "S11 refleksjon";
    case mmS11SerieLast: return "S11 serie med last";
    case mmS21Shunt: return "S21 shunt";
    }
    return "";
}

int PlanNMaks(const TKjerneMaal& maal)
{
    const double n = std::floor(std::numbers::pi * maal.ID / 0.4);
    if (!(n >= 1.0)) return 1;
    return static_cast<int>(std::min(n, 100.0));
}

double AndelIVinduet(const TMaterial& material, const TKjerneMaal& maal, double zMin,
                     double zMax, double fFra, double fTil, double skala, double cpPF)
{
    const double l0 = BeregnL0(maal);
    if (!std::isfinite(l0) || !(fFra > 0.0) || !(fTil > fFra)) return NaN;
    const double lnFra = std::log(fFra);
    const double steg = (std::log(fTil) - lnFra) / (BaandPunkter - 1);
    // The first self-resonance, searched on the same grid up to fTil / 0.8.
    double fResonans = std::numeric_limits<double>::infinity();
    for (int i = 0;; ++i) {
        const double f = std::exp(lnFra + i * steg);
        if (f > fTil / 0.8 * (1.0 + 1e-12)) break;
        TKompleks z;
        if (ModellImpedans(material, f, l0, skala, cpPF, z) && z.imag() <= 0.0) {
            fResonans = f;
            break;
        }
    }
    int dekket = 0, inne = 0;
    for (int i = 0; i < BaandPunkter; ++i) {
        const double f = std::exp(lnFra + i * steg);
        TKompleks z;
        if (!ModellImpedans(material, f, l0, skala, cpPF, z)) continue;
        ++dekket;
        const double absz = Modulus(z);
        if (absz >= zMin && absz <= zMax && f <= 0.8 * fResonans) ++inne;
    }
    if (dekket < 5) return NaN;
    return static_cast<double>(inne) / dekket;
}

TPlan Planlegg(const TKjerneMaal& maal, TMaalemaate maate, double fFra, double fTil,
               const TMaterialer& materialer)
{
    TPlan plan;
    plan.Maate = maate;
    plan.FFra = fFra;
    plan.FTil = fTil;
    MetodensVindu(maate, plan.ZMin, plan.ZMax);
    plan.NMaks = PlanNMaks(maal);
    for (const TMaterialklasse klasse : Materialklasser) {
        std::vector<const TMaterial*> medlemmer;
        for (const auto& m : materialer) {
            if (KlasseFor(*m) == klasse) medlemmer.push_back(m.get());
        }
        if (medlemmer.empty()) continue;
        TPlanKlasse svar;
        svar.Klasse = klasse;
        std::vector<double> median(static_cast<std::size_t>(plan.NMaks) + 1, NaN);
        for (int n = 1; n <= plan.NMaks; ++n) {
            TKjerneMaal med_n = maal;
            med_n.N = n;
            std::vector<double> andeler;
            for (const TMaterial* m : medlemmer) {
                const double a = AndelIVinduet(*m, med_n, plan.ZMin, plan.ZMax, fFra, fTil);
                if (std::isfinite(a)) andeler.push_back(a);
            }
            if (n == 1) svar.AntMaterialer = static_cast<int>(andeler.size());
            median[static_cast<std::size_t>(n)] = MedianAv(andeler);
        }
        for (int n = 1; n <= plan.NMaks; ++n) {
            const double a = median[static_cast<std::size_t>(n)];
            if (std::isfinite(a) && a > svar.Andel) {
                svar.Andel = a;
                svar.NBest = n;
            }
        }
        if (svar.NBest > 0) {
            // The contiguous N around the best whose median is nearly as good.
            const auto naer = [&](int n) {
                const double a = median[static_cast<std::size_t>(n)];
                return std::isfinite(a) && a >= svar.Andel - 0.05;
            };
            svar.NFra = svar.NTil = svar.NBest;
            while (svar.NFra > 1 && naer(svar.NFra - 1)) --svar.NFra;
            while (svar.NTil < plan.NMaks && naer(svar.NTil + 1)) ++svar.NTil;
        }
        plan.Klasser.push_back(svar);
    }
    return plan;
}

std::string NTekst(const TPlanKlasse& k)
{
    if (k.NBest == 0) return "ingen N passer";
    if (k.NFra == k.NTil) return "N = " + std::to_string(k.NFra);
    return "N = " + std::to_string(k.NFra) + "\xE2\x80\x93" + std::to_string(k.NTil);
}

std::string PlanTekst(const TPlan& plan)
{
    std::string t = std::string("Forslag for ") + KortMaatenavn(plan.Maate) + " " +
                    BaandTekst(plan.FFra, plan.FTil) + ":";
    bool forste = true;
    for (const TPlanKlasse& k : plan.Klasser) {
        if (k.AntMaterialer == 0) continue;
        std::string n = NTekst(k);
        // "N =" once, at the first class that has an N.
        if (!forste && k.NBest > 0) n = n.substr(4);
        if (k.NBest > 0) forste = false;
        t += std::string(t.back() == ':' ? " " : ", ") + n + " for " + KlasseNavn(k.Klasse);
    }
    if (t.back() == ':') t += " ingen materialer dekker b\xC3\xA5ndet";
    return t;
}

std::string MaaleRaad(const TZPunkter& punkter, double fOvre, const TAnalyseOppsett& o,
                      const TMaterial* beste, double skala, double cpPF)
{
    // The analysed band: every converted point up to the upper frequency.
    std::vector<const TZPunkt*> baand;
    for (const TZPunkt& p : punkter) {
        if (!(p.Frekvens > 0.0) || !std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        if (std::isfinite(fOvre) && p.Frekvens > fOvre) continue;
        baand.push_back(&p);
    }
    if (baand.size() < 10) return {};
    // Each point stands for its share of the band in ln f (half the way to
    // each neighbour), so that a linear sweep counts its low decades fully.
    double lav = 0.0, hoy = 0.0, alt = 0.0;
    for (std::size_t i = 0; i < baand.size(); ++i) {
        const double ned = std::log(baand[i > 0 ? i - 1 : i]->Frekvens);
        const double opp = std::log(baand[i + 1 < baand.size() ? i + 1 : i]->Frekvens);
        const double w = 0.5 * (opp - ned);
        const double absz = Modulus(baand[i]->Z);
        alt += w;
        if (absz < o.ZMin) lav += w;
        if (absz > o.ZMax) hoy += w;
    }
    if (!(alt > 0.0) || lav + hoy < RaadAndel * alt) return {};
    const bool under = lav >= hoy;

    std::string linje;
    if (under) {
        // Up to the first point in the window after the last one below it.
        std::size_t siste = 0;
        for (std::size_t i = 0; i < baand.size(); ++i) {
            if (Modulus(baand[i]->Z) < o.ZMin) siste = i;
        }
        linje = siste + 1 < baand.size()
                    ? "Under " + FormaterFrekvens(baand[siste + 1]->Frekvens)
                    : "Opp til " + FormaterFrekvens(baand.back()->Frekvens);
        linje += " var |Z| under " + FormaterKort(o.ZMin, 3) + " \xCE\xA9: ";
    } else {
        std::size_t forste = baand.size() - 1;
        for (std::size_t i = baand.size(); i-- > 0;) {
            if (Modulus(baand[i]->Z) > o.ZMax) forste = i;
        }
        linje = forste > 0 ? "Over " + FormaterFrekvens(baand[forste - 1]->Frekvens)
                           : "Fra " + FormaterFrekvens(baand.front()->Frekvens);
        linje += " var |Z| over " + FormaterKort(o.ZMax, 0) + " \xCE\xA9: ";
    }

    std::vector<std::string> forslag;
    if (under && o.Maate != mmS21Shunt) forslag.emplace_back(KortMaatenavn(mmS21Shunt));
    if (!under && o.Maate != mmS21Serie) forslag.emplace_back(KortMaatenavn(mmS21Serie));

    // The N that keeps the found material's |Z| inside this method's window
    // over most of the analysed band.
    if (beste && !o.UkjenteMaal && GyldigeMaal(o.KjerneMaal) && std::isfinite(skala) &&
        std::isfinite(cpPF)) {
        const double fFra = baand.front()->Frekvens, fTil = baand.back()->Frekvens;
        const double naa = AndelIVinduet(*beste, o.KjerneMaal, o.ZMin, o.ZMax, fFra, fTil, skala, cpPF);
        int nBest = 0;
        double aBest = -1.0;
        const int nMaks = PlanNMaks(o.KjerneMaal);
        std::vector<double> andel(static_cast<std::size_t>(nMaks) + 1, -1.0);
        for (int n = 1; n <= nMaks; ++n) {
            TKjerneMaal m = o.KjerneMaal;
            m.N = n;
            const double a = AndelIVinduet(*beste, m, o.ZMin, o.ZMax, fFra, fTil, skala, cpPF);
            andel[static_cast<std::size_t>(n)] = std::isfinite(a) ? a : -1.0;
            if (andel[static_cast<std::size_t>(n)] > aBest) aBest = andel[static_cast<std::size_t>(n)];
        }
        // Of the N nearly as good as the best, the nearest to the turns wound.
        for (int n = 1; n <= nMaks; ++n) {
            if (andel[static_cast<std::size_t>(n)] < aBest - 0.02) continue;
            if (nBest == 0 || std::abs(n - o.KjerneMaal.N) < std::abs(nBest - o.KjerneMaal.N)) nBest = n;
        }
        if (nBest > 0 && nBest != o.KjerneMaal.N && (!std::isfinite(naa) || aBest >= naa + 0.1)) {
            forslag.push_back("N = " + std::to_string(nBest));
        }
    }
    if (forslag.empty()) return {};
    linje += forslag.front();
    if (forslag.size() > 1) linje += " eller " + forslag[1];
    return linje + " gir sikrere verdier der.";
}
