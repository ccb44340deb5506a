/*
 * Tests the material analysis on synthetic measurements whose answer is known. LagProever draws
 * cases from a seed, SyntetiserProeve turns a case into S-parameter points, ProeveOppsett sets up
 * the analysis, and Utfall compares the result with the truth. VurderProever runs this chain for
 * every mode and gathers the counts that PaalitelighetRapport prints, while KalibrerSett runs it
 * over several seeds to find the score limit that gives the material set a wanted coverage. The
 * library must outlive the cases, which point into it.
 */
#include "paalitelighet.h"

#include "familie.h"
#include "inndata.h"
#include "punkter.h"
#include "skillbarhet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>
#include <random>

namespace {

constexpr double Pi = std::numbers::pi;

// Common toroids, OD × ID × h in mm: ferrite FT37, FT50, FT82, FT114 and
// iron-powder T37, T50, T68, T80, T106.
constexpr TKjerneMaal Kjerner[] = {
    {9.53, 4.75, 3.18, 0},  {12.70, 7.15, 4.90, 0}, {21.0, 13.1, 6.35, 0},
    {29.0, 19.0, 7.50, 0},  {9.53, 5.21, 3.25, 0},  {12.70, 7.70, 4.83, 0},
    {17.50, 9.40, 4.83, 0}, {20.20, 12.60, 6.35, 0}, {26.90, 14.50, 11.10, 0},
};

}  // namespace

// The order of the draws is part of the result: each one moves the shared generator, so adding,
// removing or moving a draw changes the later values for a given seed. A larger count keeps the
// first cases unchanged.
std::vector<TProeve> LagProever(const TMaterialer& bibliotek, int antall, std::uint32_t fro)
{
    std::vector<TProeve> proever;
    if (bibliotek.empty()) return proever;
    TTrekk t(fro);
    for (int i = 0; i < antall; ++i) {
        TProeve p;
        p.Material = bibliotek[static_cast<std::size_t>(
                                   t.Heltall(0, static_cast<int>(bibliotek.size()) - 1))]
                         .get();
        p.Familie = MaterialFamilie(*p.Material);
        p.Sann = Kjerner[t.Heltall(0, static_cast<int>(std::size(Kjerner)) - 1)];
        // 1–25 turns, evenly in ln N.
        p.Sann.N = std::clamp(
            static_cast<int>(std::lround(std::exp(t.Lik(0.0, std::log(ProeveNMaks))))), 1,
            ProeveNMaks);
        // Copied after N is set, so the analysis gets the right turns and the dimensions alone
        // carry a caliper error; the synthesis goes on using Sann.
        p.Maalt = p.Sann;
        p.Maalt.OD += t.Lik(-ProeveSkyvelaerMM, ProeveSkyvelaerMM);
        p.Maalt.ID += t.Lik(-ProeveSkyvelaerMM, ProeveSkyvelaerMM);
        p.Maalt.H += t.Lik(-ProeveSkyvelaerMM, ProeveSkyvelaerMM);
        p.MuSkala = t.Lik(1.0 - ProeveMuToleranse, 1.0 + ProeveMuToleranse);
        p.FrekvensSkala = std::exp(t.Lik(-std::log1p(ProeveFrekvensSkift),
                                         std::log1p(ProeveFrekvensSkift)));
        p.LsNH = t.Lik(0.0, ProeveLsMaksNH);
        p.CpPF = t.Lik(0.0, ProeveCpMaksPF);
        p.AvvikZ = t.Lik(0.0, ProeveAvvikZ);
        p.AvvikFase = t.Lik(0.0, ProeveAvvikFase);
        p.AvvikFaseForskyvning = t.Lik(0.0, 2.0 * Pi);
        p.ReferanseplanPS = t.Lik(0.0, ProeveReferanseplanPS);
        p.StoyAbs = std::exp(t.Lik(std::log(ProeveStoyFra), std::log(ProeveStoyTil)));
        p.Maate = t.Enhet() < 0.5 ? mmS21Serie : mmS11Refleksjon;
        // A wrong count: one off either way, or a factor 2 either way.
        const int n = p.Sann.N;
        const int valg = t.Heltall(0, 3);
        // For n = 6 the four choices give 7, 5, 12 and 3. For n = 5 the halving is dropped because
        // 5 is odd, and for n = 1 both n - 1 and n / 2 are 0. FeilN = 0 means the case has no
        // wrong count, and TellFeilN skips it.
        p.FeilN = valg == 0 ? n + 1 : valg == 1 ? n - 1 : valg == 2 ? 2 * n : n / 2;
        if (p.FeilN < 1 || p.FeilN == n || (valg == 3 && n % 2 != 0)) p.FeilN = 0;
        proever.push_back(p);
    }
    return proever;
}

// Builds the impedance from the core outwards: the scaled curve, the capacitance across it, the
// series leads, then the S-parameters with delay and noise. It uses the true dimensions and turns,
// not the measured ones.
TPunkter SyntetiserProeve(const TProeve& p, std::uint32_t fro)
{
    TPunkter punkter;
    TTrekk stoy(fro);
    const double l0 = BeregnL0(p.Sann);
    constexpr double Fra = 50e3, Til = 100e6;
    constexpr int PrDekade = 100;
    // From 50 kHz to 100 MHz is 3.301 decades, which gives 331 steps and 332 points, both ends
    // included.
    const int antall = static_cast<int>(std::ceil(std::log10(Til / Fra) * PrDekade)) + 1;
    for (int i = 0; i < antall; ++i) {
        const double f = Fra * std::pow(Til / Fra, double(i) / (antall - 1));
        double mu1 = 0.0, mu2 = 0.0;
        // Reading the table at f / FrekvensSkala moves the curve up by the scale: with 1.1 a
        // feature at 1 MHz shows at 1.1 MHz. A frequency for which MuVed gives no value yields no
        // point and draws no noise.
        if (!MuVed(*p.Material, f / p.FrekvensSkala, mu1, mu2)) continue;
        const double w = 2.0 * Pi * f;
        // From Z = jωL0(µ' − jµ''): the loss part mu2 becomes the resistance and mu1 the
        // reactance. MuSkala multiplies both, so the loss angle is unchanged.
        TKompleks zs{w * l0 * mu2 * p.MuSkala, w * l0 * mu1 * p.MuSkala};
        // The core's own deviation from its table: slow in log f, period
        // two decades.
        const double fase = Pi * std::log10(f) + p.AvvikFaseForskyvning;
        const TKompleks avvik =
            std::polar(std::exp(p.AvvikZ * std::sin(fase)), p.AvvikFase * std::sin(fase + 1.0));
        // AvvikBareKjernen decides whether the deviation touches just the core, before capacitance
        // and leads are added, or the finished impedance further down; exactly one of the two
        // places applies it.
        if (p.AvvikBareKjernen) zs *= avvik;
        // The capacitance lies in parallel with the winding, z / (1 + jωCz). It is applied before
        // the series resistance and inductance, which thus stay outside it.
        TKompleks z = Kvotient(zs, TKompleks{1.0, 0.0} + TKompleks{0.0, w * p.CpPF * 1e-12} * zs);
        z += TKompleks{p.RsOhm, w * p.LsNH * 1e-9};
        if (!p.AvvikBareKjernen) z *= avvik;
        const double tau = p.ReferanseplanPS * 1e-12;
        TPunkt pk;
        pk.Frekvens = f;
        // Four normal draws per point, in a fixed order because braced initialisers are evaluated
        // left to right. The first pair scales with the signal; the second is a floor that remains
        // when the signal is near zero.
        const TKompleks stoyS{0.003 * stoy.Normal(), 0.003 * stoy.Normal()};
        const TKompleks gulv{p.StoyAbs * stoy.Normal(), p.StoyAbs * stoy.Normal()};
        if (p.Maate == mmS21Serie) {
            // A series impedance between 50 Ω ports gives S21 = 100 / (100 + Z), so Z = 100 Ω
            // gives 0.5. S11 is 1 − S21 for such an element and is formed from the value without
            // delay and noise.
            const TKompleks s21 = Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + z);
            pk.S21 = s21 * std::polar(1.0, -w * tau) * (TKompleks{1.0, 0.0} + stoyS) + gulv;
            pk.S11 = TKompleks{1.0, 0.0} - s21;
            pk.HarS21 = pk.HarS11 = true;
        } else {
            const TKompleks s11 = Kvotient(z - TKompleks{50.0, 0.0}, z + TKompleks{50.0, 0.0});
            // In reflection the wave passes the stretch to the reference plane twice, hence 2ωτ
            // against ωτ in transmission. At Z = 50 Ω s11 is 0 and the noise floor is what is
            // left.
            pk.S11 = s11 * std::polar(1.0, -2.0 * w * tau) * (TKompleks{1.0, 0.0} + stoyS) + gulv;
            pk.HarS11 = true;
            pk.HarS21 = false;
        }
        punkter.push_back(pk);
    }
    return punkter;
}

const char* ProeveModusNavn(TProeveModus modus)
{
    switch (modus) {
    case pmKlassisk: return "--klassisk";
    case pmUkjenteMaal: return "ukjente mål";
    default: return "robust (standard)";
    }
}

// Gives the analysis the caliper dimensions and the turns n, but none of the true scales, leads or
// deviation of the case. Z0 must stay at the 50 Ω built into SyntetiserProeve.
TAnalyseOppsett ProeveOppsett(const TProeve& p, TProeveModus modus, int n)
{
    TAnalyseOppsett o;
    o.Maate = p.Maate;
    o.Z0 = 50.0;
    const TZVindu vindu = StandardZVindu(p.Maate);
    double fra = 0.0, til = 0.0;
    LesTall(vindu.Fra, fra);
    LesTall(vindu.Til, til);
    o.ZMin = fra;
    o.ZMax = til;
    o.KjerneMaal = p.Maalt;
    o.KjerneMaal.N = n;
    o.UkjenteMaal = modus == pmUkjenteMaal;
    o.CpMaks = 20.0;
    o.FMaks = 0.0;
    o.Robust = modus != pmKlassisk;
    return o;
}

bool SannEllerTilsvarende(const TMaterial& sann, const std::string& familie,
                          const TMaterialer& bibliotek)
{
    if (MaterialFamilie(sann) == familie) return true;
    for (const auto& m : bibliotek) {
        if (MaterialFamilie(*m) == familie && Tilsvarende(sann, *m)) return true;
    }
    return false;
}

TProeveUtfall Utfall(const TAnalyseKjoring& k, const TMaterial& sann, const TMaterialer& bibliotek)
{
    TProeveUtfall u;
    u.HarSvar = k.Vurdering.HarSvar;
    if (!u.HarSvar) return u;
    const TVurdering& v = k.Vurdering;
    u.Sikkerhet = v.Sikkerhet;
    const std::string familie = MaterialFamilie(sann);
    u.RiktigFamilie = v.Familie == familie;
    u.RiktigSvar = u.RiktigFamilie || std::find(v.Tilsvarende.begin(), v.Tilsvarende.end(),
                                                familie) != v.Tilsvarende.end();
    u.Settstorrelse = static_cast<int>(v.Sett.size());
    std::vector<std::string> sanne = TilsvarendeFamilier(sann, bibliotek);
    sanne.push_back(familie);
    auto erSann = [&sanne](const std::string& f) {
        return std::find(sanne.begin(), sanne.end(), f) != sanne.end();
    };
    for (const std::string& f : v.Sett) {
        if (erSann(f)) u.FamilieISettet = true;
    }
    u.Tilledning = v.TilledningUkjent;
    // Poeng is how far the best table of the true family or an equivalent lies behind the winner,
    // relative to the winner's cost plus SettKappa. It is 0 when the winner is such a table and
    // stays infinite when no usable one was ranked.
    u.Poeng = std::numeric_limits<double>::infinity();
    const double beste = k.Resultater.front().Kostnad;
    for (const TResultat& r : k.Resultater) {
        if (r.Material == nullptr || !std::isfinite(r.Kostnad) || std::isnan(r.Feil)) continue;
        if (!erSann(MaterialFamilie(*r.Material))) continue;
        u.Poeng = (r.Kostnad - beste) / (beste + SettKappa);
        break;  // ranked: the first is the least
    }
    return u;
}


void Tell(TPaalitelighet& p, const TProeveUtfall& u)
{
    ++p.Totalt;
    // Unanswered cases go under skIngen whatever Sikkerhet holds, so the grades add up to Totalt.
    TGradTelling& g = p.Grad[u.HarSvar ? u.Sikkerhet : skIngen];
    ++g.Antall;
    g.Riktig += u.RiktigSvar ? 1 : 0;
    g.RiktigFamilie += u.RiktigFamilie ? 1 : 0;
    g.ISettet += u.FamilieISettet ? 1 : 0;
    g.SumSett += u.Settstorrelse;
}

std::string Prosent(int del, int av)
{
    return av > 0 ? FormaterTall(100.0 * del / av, 1) + " %" : "–";
}

void VurderProever(const std::vector<TProeve>& proever, const TMaterialer& bibliotek,
                   std::uint32_t fro, TPaalitelighet (&utfall)[AntProeveModi],
                   const TKjerner* kjerner)
{
    for (std::size_t i = 0; i < proever.size(); ++i) {
        const TProeve& p = proever[i];
        // Synthesised once per case, so the modes are compared on the same points, noise included.
        // KalibrerSett numbers the noise the same way.
        const TPunkter punkter = SyntetiserProeve(p, fro + static_cast<std::uint32_t>(i));
        for (int m = 0; m < AntProeveModi; ++m) {
            const auto modus = static_cast<TProeveModus>(m);
            TAnalyseKjoring k;
            TAnalyseOppsett oppsett = ProeveOppsett(p, modus, p.Sann.N);
            oppsett.Kjerner = kjerner;
            KjorAnalyse(punkter, oppsett, bibliotek, k);
            const TProeveUtfall u = Utfall(k, *p.Material, bibliotek);
            Tell(utfall[m], u);
            if (modus != pmRobust) continue;
            // Handed to TellFeilN: whether the right turns give a right answer of at least medium
            // grade, so that the turns check can also be judged on the cases the analysis can
            // solve.
            const bool kjent = u.HarSvar && u.RiktigSvar && u.Sikkerhet >= skMiddels;
            TPaalitelighet& r = utfall[m];
            ++r.RiktigNGitt;
            if (k.Vurdering.ForeslaattN > 0) ++r.FalskeForslag;
            if (!k.Vurdering.AndreKjerner.empty()) ++r.FalskeKjerneForslag;
            if (kjerner != nullptr) {
                // The same winding analysed as another core.
                const bool t106 = p.Sann.OD == Kjerner[8].OD && p.Sann.ID == Kjerner[8].ID;
                // A T106 is analysed as an FT37 and the other cores as a T106, to get a clear
                // error in L0. h · ln(OD / ID) is 6.86 mm for T106 and at most 3.17 mm for the
                // others, a factor of at least 2.16.
                TAnalyseOppsett feil = oppsett;
                feil.KjerneMaal = t106 ? Kjerner[0] : Kjerner[8];
                feil.KjerneMaal.N = p.Sann.N;
                TAnalyseKjoring f;
                KjorAnalyse(punkter, feil, bibliotek, f);
                ++r.FeilMaalGitt;
                const TVurdering& fv = f.Vurdering;
                r.FeilMaalVarslet += fv.ForeslaattN > 0 || fv.SkalaLangtFra1 || fv.PasserIkke ||
                                             !fv.AndreKjerner.empty() || fv.MaalLsFoerst
                                         ? 1
                                         : 0;
                const double sann = BeregnL0(p.Sann);
                for (const std::string& navn : fv.AndreKjerner) {
                    const int i = FinnKjerneNavn(*kjerner, navn);
                    if (i < 0) continue;
                    const TKjerne& kj = (*kjerner)[static_cast<std::size_t>(i)];
                    const double l0 = BeregnL0({kj.OD, kj.ID, kj.H, p.Sann.N});
                    // Both L0 use the same turns, so they compare the dimensions alone. The
                    // logarithm makes the limit the same factor either way, 1 / 1.1 to 1.1, and
                    // the break counts a case once however many named cores fit.
                    if (std::fabs(std::log(l0 / sann)) <= std::log(1.1)) {
                        ++r.FeilMaalKjerne;
                        break;
                    }
                }
            }
            TellFeilN(p, punkter, oppsett, kjent, bibliotek, r);
        }
    }
}

// The set-up is taken by value, so the wrong turns do not reach the caller.
void TellFeilN(const TProeve& p, const TPunkter& punkter, TAnalyseOppsett oppsett, bool kjent,
               const TMaterialer& bibliotek, TPaalitelighet& r)
{
    if (p.FeilN <= 0) return;
    oppsett.KjerneMaal.N = p.FeilN;
    TAnalyseKjoring k;
    KjorAnalyse(punkter, oppsett, bibliotek, k);
    ++r.FeilNGitt;
    // Impedance goes with N², hence the factor 2 below: 10 turns claimed as 20 change the level by
    // a factor 4, claimed as 11 by 1.21. The absolute value treats too many and too few turns
    // alike.
    const double forhold = static_cast<double>(p.Sann.N) / p.FeilN;
    const bool paavisbar = std::fabs(2.0 * std::log(forhold)) >= std::log(ProevePaavisbar);
    r.FeilNPaavisbar += paavisbar ? 1 : 0;
    r.FeilNKjent += paavisbar && kjent ? 1 : 0;
    if (k.Vurdering.ForeslaattN == p.Sann.N) {
        ++r.RiktigeForslag;
        r.RiktigePaavisbar += paavisbar ? 1 : 0;
        r.RiktigeKjent += paavisbar && kjent ? 1 : 0;
    } else if (k.Vurdering.ForeslaattN > 0) {
        ++r.AndreForslag;
    }
}

std::vector<std::string> GradRader(const TPaalitelighet& p)
{
    std::vector<std::string> linjer;
    linjer.push_back(Fyll("Grad", 10) + Fyll("Andel", 10) + Fyll("Riktig svar", 14) +
                     Fyll("Riktig familie", 17) + Fyll("Sann i settet", 16) + "Settstørrelse");
    int godOgMiddels = 0;
    // Runs from the best grade down, which needs the grades to be consecutive integers from
    // skIngen to skGod. Andel is a share of all cases; the columns after it are shares of the
    // cases with that grade.
    for (int g = skGod; g >= skIngen; --g) {
        const TGradTelling& t = p.Grad[g];
        if (g >= skMiddels) godOgMiddels += t.Antall;
        linjer.push_back(Fyll(SikkerhetOrd(static_cast<TSikkerhet>(g)), 10) +
                         Fyll(Prosent(t.Antall, p.Totalt), 10) +
                         Fyll(Prosent(t.Riktig, t.Antall), 14) +
                         Fyll(Prosent(t.RiktigFamilie, t.Antall), 17) +
                         Fyll(Prosent(t.ISettet, t.Antall), 16) +
                         (t.Antall > 0 ? FormaterTall(double(t.SumSett) / t.Antall, 1) : "–"));
    }
    linjer.push_back("God eller middels: " + Prosent(godOgMiddels, p.Totalt) + ".");
    return linjer;
}

// With 100 wrong counts, 60 answered with the right N and 20 with another, it gives 60 % and 20 %,
// and at the end 75 %: the right ones among the 80 proposals made.
std::string VindingssjekkLinje(const TPaalitelighet& p)
{
    return "Vindingssjekken: riktig N foreslått i " + Prosent(p.RiktigeForslag, p.FeilNGitt) +
           " av " + std::to_string(p.FeilNGitt) + " prøver med feil N (annen N: " +
           Prosent(p.AndreForslag, p.FeilNGitt) + "; " +
           Prosent(p.RiktigePaavisbar, p.FeilNPaavisbar) + " av " +
           std::to_string(p.FeilNPaavisbar) + " der nivået endres minst " +
           FormaterTall(ProevePaavisbar, 1) + " ganger, " + Prosent(p.RiktigeKjent, p.FeilNKjent) +
           " av " + std::to_string(p.FeilNKjent) +
           " av dem der riktig N gir riktig familie som god eller middels); falskt forslag i " +
           Prosent(p.FalskeForslag, p.RiktigNGitt) + " av " + std::to_string(p.RiktigNGitt) +
           " med riktig N. Av forslagene med feil N var " +
           Prosent(p.RiktigeForslag, p.RiktigeForslag + p.AndreForslag) + " riktige.";
}

std::vector<std::string> PaalitelighetRapport(const TPaalitelighet (&utfall)[AntProeveModi],
                                              int antall, std::uint32_t fro)
{
    std::vector<std::string> linjer;
    linjer.push_back("Pålitelighet: " + std::to_string(antall) + " syntetiske prøver, frø " +
                     std::to_string(fro) + ".");
    for (int m = 0; m < AntProeveModi; ++m) {
        const TPaalitelighet& p = utfall[m];
        linjer.push_back("");
        linjer.push_back(std::string("Modus: ") + ProeveModusNavn(static_cast<TProeveModus>(m)));
        for (const std::string& linje : GradRader(p)) linjer.push_back(linje);
        if (m == pmRobust) {
            linjer.push_back(VindingssjekkLinje(p));
            linjer.push_back("Målsjekken: andre standardkjerner nevnt i " +
                             Prosent(p.FalskeKjerneForslag, p.RiktigNGitt) + " av " +
                             std::to_string(p.RiktigNGitt) + " prøver med riktige mål og N.");
            if (p.FeilMaalGitt > 0) {
                linjer.push_back("Med målene til en annen kjerne (L0 minst 2 × feil): varslet i " +
                                 Prosent(p.FeilMaalVarslet, p.FeilMaalGitt) + " av " +
                                 std::to_string(p.FeilMaalGitt) +
                                 ", en standardkjerne med riktig L0 (±10 %) nevnt i " +
                                 Prosent(p.FeilMaalKjerne, p.FeilMaalGitt) + ".");
            }
        }
    }
    return linjer;
}

TSettKalibrering KalibrerSett(const TMaterialer& bibliotek, int antall,
                              const std::vector<std::uint32_t>& fro, double dekning)
{
    // Scores by mode and by whether the leads were judged unknown, since each combination gets a
    // limit of its own.
    std::vector<double> poeng[AntProeveModi][2];
    for (const std::uint32_t f : fro) {
        const std::vector<TProeve> proever = LagProever(bibliotek, antall, f);
        for (std::size_t i = 0; i < proever.size(); ++i) {
            const TProeve& p = proever[i];
            const TPunkter punkter = SyntetiserProeve(p, f + static_cast<std::uint32_t>(i));
            for (int m = 0; m < AntProeveModi; ++m) {
                TAnalyseKjoring k;
                KjorAnalyse(punkter, ProeveOppsett(p, static_cast<TProeveModus>(m), p.Sann.N),
                            bibliotek, k);
                // Cases without an answer have no set.
                if (!k.Vurdering.HarSvar || k.Vurdering.ForLiteData) continue;
                const TProeveUtfall u = Utfall(k, *p.Material, bibliotek);
                poeng[m][u.Tilledning ? 1 : 0].push_back(u.Poeng);
            }
        }
    }
    TSettKalibrering k;
    for (int m = 0; m < AntProeveModi; ++m) {
        for (int g = 0; g < 2; ++g) {
            std::vector<double>& v = poeng[m][g];
            k.Antall[m][g] = static_cast<int>(v.size());
            if (v.empty()) {
                k.Q[m][g] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            std::sort(v.begin(), v.end());
            const std::size_t n = v.size();
            // Picks the score at place ceil((n + 1) · dekning), counted from the smallest: 99
            // scores at 0.95 give the 95th, while 10 scores give place 11, which is cut to the
            // largest. Subtracting 1e-9 keeps rounding from lifting a whole product one place.
            const auto plass = static_cast<std::size_t>(
                std::ceil((static_cast<double>(n) + 1.0) * dekning - 1e-9));
            k.Q[m][g] = v[std::min(n, std::max<std::size_t>(plass, 1)) - 1];
        }
    }
    return k;
}

std::vector<std::string> SettKalibreringRapport(const TSettKalibrering& k, double dekning)
{
    std::vector<std::string> linjer;
    linjer.push_back("Settet for " + FormaterTall(100.0 * dekning, 0) +
                     " % dekning (q i AntallISettet):");
    for (int m = 0; m < AntProeveModi; ++m) {
        for (int g = 0; g < 2; ++g) {
            linjer.push_back(std::string("  ") + ProeveModusNavn(static_cast<TProeveModus>(m)) +
                             (g ? ", tilledningene ukjente: " : ": ") + "q = " +
                             FormaterTall(k.Q[m][g], 3) + " (" + std::to_string(k.Antall[m][g]) +
                             " prøver)");
        }
    }
    return linjer;
}
