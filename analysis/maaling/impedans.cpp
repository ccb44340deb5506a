/*
 * Turns a measured sweep into winding impedance, point by point, and into the core's µ where the
 * dimensions are known. BeregnImpedans picks the formula from the method, takes out the leads'
 * reactance, judges the |Z| window and the sign of R, and last divides by ωL0. NaN marks what
 * could not be converted, so flags and µ must be read together with it. The remaining functions
 * translate method names and indices and recognise a shunt connection from the raw S-parameters.
 */
#include "impedans.h"

#include "innstillinger.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double Mu0 = 4.0 * std::numbers::pi * 1e-7;  // H/m
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

bool GyldigeMaal(const TKjerneMaal& m)
{
    // Written so that a NaN in any field makes the test fail.
    return m.OD > 0.0 && m.ID > 0.0 && m.OD > m.ID && m.H > 0.0 && m.N >= 1;
}

double BeregnL0(const TKjerneMaal& m)
{
    if (!GyldigeMaal(m)) return NaN;
    // Squared in 64 bits: N = 50000 gives 2.5e9, beyond a 32-bit integer.
    const double n2 = static_cast<double>(static_cast<std::int64_t>(m.N) * m.N);
    // OD 20, ID 10, H 10 mm and N = 1 give 2e-7 · 0.01 · ln 2 ≈ 1.39 nH; N = 2 gives four times
    // that.
    return n2 * Mu0 * (m.H * 0.001) * std::log(m.OD / m.ID) / (std::numbers::pi * 2.0);
}

double L0ForTilpasning(const TAnalyseOppsett& o)
{
    // BeregnL0 would give NaN for invalid dimensions; the flag for unknown dimensions wins even
    // over valid ones.
    if (o.UkjenteMaal || !GyldigeMaal(o.KjerneMaal)) return 1e-9;
    return BeregnL0(o.KjerneMaal);
}

void BeregnImpedans(const TPunkter& punkter, const TAnalyseOppsett& o, std::string& melding,
                    TZPunkter& zpunkter)
{
    melding.clear();
    // One output per input at the same index, also for points that are skipped below.
    zpunkter.assign(punkter.size(), TZPunkt{});
    const bool kjente_maal = !o.UkjenteMaal && GyldigeMaal(o.KjerneMaal);
    const double l0 = BeregnL0(o.KjerneMaal);
    const TKompleks en{1.0, 0.0};
    const double ls = LsOppgitt(o) ? o.LsNH * 1e-9 : 0.0;

    for (size_t i = 0; i < punkter.size(); ++i) {
        const TPunkt& p = punkter[i];
        TZPunkt& zp = zpunkter[i];
        zp.Frekvens = p.Frekvens;
        zp.Gyldig = zp.NegativR = zp.IAnalyse = false;
        zp.Z = {NaN, NaN};
        zp.Mu1 = zp.Mu2 = NaN;

        TKompleks z{NaN, NaN};
        switch (o.Maate) {
        case mmS21Serie:
            if (!p.HarS21) {
                melding = "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-m\xC3\xA5lem\xC3\xA5te.";
                // Goes on to the next point of the sweep, not just out of the switch; this point
                // keeps NaN and false flags.
                continue;
            }
            if (Modulus(p.S21) < 1e-12) continue;
            // S21 = 0.5 with Z0 = 50 gives 100 Ω.
            z = Kvotient(2.0 * o.Z0 * (en - p.S21), p.S21);
            break;
        case mmS21Shunt:
            if (!p.HarS21) {
                melding = "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-m\xC3\xA5lem\xC3\xA5te.";
                continue;
            }
            z = ShuntImpedans(p.S21, o.Z0);
            break;
        case mmS11Refleksjon:
        case mmS11SerieLast:
            if (!p.HarS11) {
                melding = "Dataene har ikke S11.";
                continue;
            }
            if (Modulus(en - p.S11) < 1e-12) continue;
            z = Kvotient(o.Z0 * (en + p.S11), en - p.S11);
            // The reflection sees the load at port 2 in series with the winding: S11 = 0.5 gives
            // 150 Ω, less 50 is 100 Ω.
            if (o.Maate == mmS11SerieLast) z -= TKompleks{o.Z0, 0.0};
            break;
        default:
            break;
        }
        zp.Z = z;

        if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) continue;
        // ω = 0 would make µ a division by zero; Z itself is kept.
        if (!(p.Frekvens > 0.0)) continue;
        // The window of valid |Z| is the instrument's: it is judged on the
        // impedance as measured, before the leads are taken out.
        const double absMaalt = Modulus(z);
        if (ls > 0.0) {
            // The leads' series reactance jωLs is not the winding's.
            z -= TKompleks{0.0, 2.0 * std::numbers::pi * p.Frekvens * ls};
            zp.Z = z;
        }

        const double absz = Modulus(z);
        zp.Gyldig = (o.ZMin <= absMaalt) && (absMaalt <= o.ZMax);
        if (zp.Gyldig) {
            // The tolerance follows |Z| after the leads are out: at 10 Ω it is 0.5 Ω, so R = −0.6
            // is flagged. Only points inside the window can get NegativR here.
            if (z.real() < -NegativRToleranse(absz)) {
                zp.NegativR = true;
                zp.Gyldig = false;
            }
        }
        // A first value; KontrollerData narrows it to the upper frequency limit.
        zp.IAnalyse = zp.Gyldig;
        if (kjente_maal) {
            const double omega = 2.0 * std::numbers::pi * p.Frekvens;
            // From Z = jωL0·(µ1 − jµ2): the reactance gives µ1 and the resistance µ2, also for
            // points that are not Gyldig.
            zp.Mu1 = z.imag() / (l0 * omega);
            zp.Mu2 = z.real() / (l0 * omega);
        }
    }
}

// The settings file clamps its method to the same list.
static_assert(SisteMaate + 1 == static_cast<int>(MaalemaateTekster.size()));

TMaalemaate MaateFraIndeks(int indeks)
{
    if (indeks <= 0) return mmS21Serie;
    if (indeks >= SisteMaate) return static_cast<TMaalemaate>(SisteMaate);
    return static_cast<TMaalemaate>(indeks);
}

bool LesMaalemaate(const std::string& tekst, TMaalemaate& maate)
{
    for (std::size_t i = 0; i < MaalemaateNavn.size(); ++i) {
        if (tekst == MaalemaateNavn[i]) {
            // The cast relies on the names standing in enum order; `maate` is untouched when
            // nothing matches.
            maate = static_cast<TMaalemaate>(i);
            return true;
        }
    }
    return false;
}

std::string MaalemaateNavnListe()
{
    std::string t;
    for (std::size_t i = 0; i < MaalemaateNavn.size(); ++i) {
        t += i == 0 ? "" : i + 1 == MaalemaateNavn.size() ? " eller " : ", ";
        t += MaalemaateNavn[i];
    }
    return t;
}

bool BrukerS21(TMaalemaate maate) { return maate == mmS21Serie || maate == mmS21Shunt; }

TKompleks ShuntImpedans(TKompleks s21, double z0)
{
    const TKompleks en{1.0, 0.0};
    if (Modulus(en - s21) < 1e-12) return {NaN, NaN};
    return Kvotient(z0 * s21, 2.0 * (en - s21));
}

double NegativRToleranse(double absZ)
{
    // The two limits meet at |Z| = 1 Ω; a NaN |Z| gets the floor.
    return (0.05 * absZ > NegativRGulv) ? 0.05 * absZ : NegativRGulv;
}

bool LsOppgitt(const TAnalyseOppsett& oppsett)
{
    return std::isfinite(oppsett.LsNH) && oppsett.LsNH >= 0.0;
}

bool SerUtSomShunt(const TPunkter& punkter)
{
    std::size_t med_begge = 0, lav_s21 = 0, som_shunt = 0;
    for (const TPunkt& p : punkter) {
        if (!p.HarS11 || !p.HarS21) continue;
        ++med_begge;
        const double s21 = Modulus(p.S21);
        if (!(s21 < 0.5)) continue;
        ++lav_s21;
        const double s11pluss1 = Modulus(p.S11 + TKompleks{1.0, 0.0});
        // An ideal shunt element has S11 + 1 = S21, so the ratio would be 1; 0.3 leaves room for a
        // real fixture.
        if (s11pluss1 < 0.5 && s21 >= 0.3 * s11pluss1) ++som_shunt;
    }
    // The shares in whole numbers: of 100 points, 25 low ones are just enough, and 20 of those
    // must look like a shunt.
    return lav_s21 >= 5 && 4 * lav_s21 >= med_begge && 5 * som_shunt >= 4 * lav_s21;
}

std::string ShuntMerknad(const TPunkter& punkter, TMaalemaate maate)
{
    if (maate != mmS21Serie || !SerUtSomShunt(punkter)) return {};
    // The minus sign's literal is split before the 1, which the hex escape would otherwise take as
    // one more digit.
    return std::string("Målingen ser ut som en S21 shunt-måling (|S21| langt under 1, S11 nær "
                       "\xE2\x88\x92" "1): velg målemåten \xC2\xAB") +
           MaalemaateTekster[mmS21Shunt] + "\xC2\xBB hvis toroiden satt fra gjennomgangen til jord.";
}
