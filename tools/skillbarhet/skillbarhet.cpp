/*
 * Tests whether each material can be told from the others: a sweep is synthesised from its own
 * table, analysed against the whole library, and the place of the true material among the answers
 * is recorded. VurderMaterial runs the chain for one material: it picks the turns, draws the
 * fixture, makes the noisy S-parameters, runs the analysis and collects the rivals that come
 * close. SkillbarhetRapport then sets the outcomes out as a table with summaries. Noise and
 * fixture are seeded from the material's name, so a material gets the same measurement wherever it
 * stands in the library.
 */
#include "skillbarhet.h"

#include "punkter.h"
#include "tilpasning.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Normally distributed numbers by the Box–Muller transform from mt19937,
// whose output the C++ standard fixes exactly, so that a seed gives the same
// noise everywhere (the library's distributions differ between implementations).
class Normalfordeling {
public:
    explicit Normalfordeling(std::uint32_t fro) : generator_(fro) {}

    std::pair<double, double> Par()
    {
        // The half step keeps u1 above zero, so the logarithm is finite. The smallest u1 is 2⁻³³,
        // which limits the numbers to about 6.76 standard deviations.
        const double u1 = (static_cast<double>(generator_()) + 0.5) / 4294967296.0;
        const double u2 = (static_cast<double>(generator_()) + 0.5) / 4294967296.0;
        const double r = std::sqrt(-2.0 * std::log(u1));
        return {r * std::cos(2.0 * Pi * u2), r * std::sin(2.0 * Pi * u2)};
    }

private:
    std::mt19937 generator_;
};

}  // namespace

// A text as wide as the column or wider is returned uncut and without a space after it. The dash
// "–" is three bytes but one character, so padding it to 6 adds five spaces.
std::string Fyll(const std::string& tekst, std::size_t bredde)
{
    // Width in characters, not bytes: UTF-8 continuation bytes do not count.
    std::size_t tegn = 0;
    for (unsigned char c : tekst) {
        if ((c & 0xC0) != 0x80) ++tegn;
    }
    return tegn >= bredde ? tekst : tekst + std::string(bredde - tegn, ' ');
}

bool NestenLikeGod(double kostnad, double bestKostnad)
{
    // The fixed 0.01 keeps some room when the best cost is close to zero: a best of 0.04 gives a
    // limit of 0.06, a best of 0 a limit of 0.01.
    return kostnad < bestKostnad * 1.25 + 0.01;
}

// The overlap of the table and the analyser's range; the table's frequencies must be ascending.
// True only when the overlap is wider than one point spacing (a factor 1.023 at 100 points a
// decade), which gives SyntetiserMaaling at least two points to divide the range between. `fra`
// and `til` are to be used only after true.
bool SveipOmraade(const TMaterial& material, const TSynteseOppsett& o, double& fra, double& til)
{
    if (material.Frekvenser.size() < 2) return false;
    fra = std::max(material.Frekvenser.front(), o.FMin);
    til = std::min(material.Frekvenser.back(), o.FMax);
    return til > fra * std::pow(10.0, 1.0 / o.PunkterPerDekade);
}

// Picks the count that brings |Z| nearest to ZMaal at the geometric middle of the sweep. The
// impedance of one turn is computed once and scaled by n², without stray capacitance or leads.
// With no usable sweep or model value the answer is NMin.
int VelgVindinger(const TMaterial& material, const TSynteseOppsett& o)
{
    double fra = 0.0, til = 0.0;
    if (!SveipOmraade(material, o, fra, til)) return o.NMin;
    const double fMidt = std::sqrt(fra * til);
    TKjerneMaal en = o.Kjerne;
    en.N = 1;
    TKompleks z{};
    if (!ModellImpedans(material, fMidt, BeregnL0(en), o.MuSkala, 0.0, z)) return o.NMin;
    const double zEn = Modulus(z);
    // Written as a negation so that NaN is caught along with zero, before the logarithm below.
    if (!(zEn > 0.0)) return o.NMaks;
    int best = o.NMin;
    double bestAvvik = INFINITY;
    for (int n = o.NMin; n <= o.NMaks; ++n) {
        // The distance is a ratio, so half and twice the target count as equally far. With 10 Ω
        // for one turn and a target of 500 Ω, 7 turns (490 Ω) win over 8 (640 Ω). On a tie the
        // lower count stays.
        const double avvik = std::fabs(std::log(zEn * n * n / o.ZMaal));
        if (avvik < bestAvvik) {
            bestAvvik = avvik;
            best = n;
        }
    }
    return best;
}

// Turns a name into a seed. Renaming a material therefore changes its noise and its drawn fixture,
// while adding or moving other materials does not.
std::uint32_t FroForNavn(const std::string& navn)
{
    // FNV-1a, 32 bits.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : navn) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void FiksturFor(const TMaterial& material, const TSynteseOppsett& o, double& lsNH, double& cpPF)
{
    // The values of the settings stand unless a fixture is to be drawn.
    lsNH = o.LsNH;
    cpPF = o.CpPF;
    if (!o.Fikstur) return;
    // A generator of its own, so that the noise of the measurement stays as
    // it is without the fixture.
    std::mt19937 generator(FroForNavn(material.Navn) ^ 0x5EEDF1C5u);
    const double u1 = (static_cast<double>(generator()) + 0.5) / 4294967296.0;
    const double u2 = (static_cast<double>(generator()) + 0.5) / 4294967296.0;
    // Evenly spread over the range: u1 = 0.25 lies a quarter of the way from FiksturLsFra to
    // FiksturLsTil.
    lsNH = FiksturLsFra + (FiksturLsTil - FiksturLsFra) * u1;
    cpPF = FiksturCpFra + (FiksturCpTil - FiksturCpFra) * u2;
}

// Sweeps upwards in even steps of log f and stops at the first frequency the model cannot give or
// where the winding stops being inductive. The result may therefore be shorter than the range, or
// empty, but has no gaps.
TPunkter SyntetiserMaaling(const TMaterial& material, int n, const TSynteseOppsett& o,
                           std::uint32_t fro)
{
    TPunkter punkter;
    double fra = 0.0, til = 0.0;
    if (!SveipOmraade(material, o, fra, til)) return punkter;
    TKjerneMaal kjerne = o.Kjerne;
    kjerne.N = n;
    const double l0 = BeregnL0(kjerne);
    const double dekader = std::log10(til / fra);
    // Rounded up so that the spacing is no wider than asked: 50 kHz–100 MHz is 3.301 decades,
    // which at 100 points a decade gives 331 steps and 332 points.
    const int antall = static_cast<int>(std::ceil(dekader * o.PunkterPerDekade)) + 1;
    Normalfordeling stoy(fro);
    for (int i = 0; i < antall; ++i) {
        // The last point is the end of the range exactly, inside the data.
        const double f = (i == antall - 1) ? til : fra * std::pow(til / fra, double(i) / (antall - 1));
        TKompleks z{};
        if (!ModellImpedans(material, f, l0, o.MuSkala, o.CpPF, z)) break;
        // The leads are added after the model has taken in Cp, so they lie in series outside the
        // capacitance. 10 nH is 6.28 Ω at 100 MHz.
        z += TKompleks{0.0, 2.0 * Pi * f * o.LsNH * 1e-9};
        if (!(z.imag() > 0.0)) break;  // self-resonance: the winding is no longer inductive
        // The transmission through a series impedance between two ports of Z0: with Z0 = 50 Ω, 100
        // Ω gives 0.5.
        const TKompleks s21 = Kvotient(TKompleks{2.0 * o.Z0, 0.0}, TKompleks{2.0 * o.Z0, 0.0} + z);
        // Four numbers are drawn for each point kept, so the noise of point i depends on the seed
        // and i alone, not on the impedance.
        const auto [a, b] = stoy.Par();
        const auto [c, d] = stoy.Par();
        TPunkt p;
        p.Frekvens = f;
        // The relative part follows the signal, while the absolute part remains when S21 is small
        // and so dominates at high impedance. For 19 900 Ω at Z0 = 50 Ω, S21 is 0.005, and a floor
        // of 0.0005 is a tenth of it.
        p.S21 = s21 * TKompleks{1.0 + o.StoyRel * a, o.StoyRel * b} +
                TKompleks{o.StoyAbs * c, o.StoyAbs * d};
        // Taken from the noisy S21, so S11 carries the same noise and adds no independent
        // information.
        p.S11 = TKompleks{1.0, 0.0} - p.S21;  // series element between two matched ports
        p.HarS21 = true;
        p.HarS11 = true;
        punkter.push_back(p);
    }
    return punkter;
}

// The impedance limits and the Cp limit are repeated as fixed text in the heading of
// SkillbarhetRapport and must be changed in both places.
TAnalyseOppsett VinduetsOppsett(const TKjerneMaal& kjerne)
{
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.Z0 = 50.0;
    o.ZMin = 10.0;
    o.ZMax = 20000.0;
    o.KjerneMaal = kjerne;
    o.UkjenteMaal = false;
    o.CpMaks = 20.0;
    o.FMaks = 0.0;
    return o;
}

// `material` must be the entry of `bibliotek` itself, since the answers are matched to it by
// address and a copy would not be found. The outcome keeps pointers to materials, so the library
// must outlive it.
TSkillbarhet VurderMaterial(const TMaterial& material, const TMaterialer& bibliotek,
                            const TSynteseOppsett& o)
{
    TSkillbarhet u;
    u.Material = &material;
    // A count in the settings overrides the choice by impedance.
    u.N = o.Kjerne.N > 0 ? o.Kjerne.N : VelgVindinger(material, o);
    // A copy, so that the drawn leads and capacitance replace those of the settings for this
    // material only.
    TSynteseOppsett syntese = o;
    FiksturFor(material, o, syntese.LsNH, syntese.CpPF);
    u.SynteseLsNH = syntese.LsNH;
    u.SynteseCpPF = syntese.CpPF;
    const TPunkter punkter =
        SyntetiserMaaling(material, u.N, syntese, FroForNavn(material.Navn));
    u.AntPunkter = static_cast<int>(punkter.size());
    if (!punkter.empty()) {
        u.FFra = punkter.front().Frekvens;
        u.FTil = punkter.back().Frekvens;
    }

    TKjerneMaal kjerne = o.Kjerne;
    kjerne.N = u.N;
    TAnalyseOppsett oppsett = VinduetsOppsett(kjerne);
    oppsett.Z0 = o.Z0;
    oppsett.Robust = o.Robust;
    // The analysis learns the true lead inductance only when asked to; the capacitance is not
    // passed on in either case.
    if (o.LsOppgitt) oppsett.LsNH = syntese.LsNH;
    TAnalyseKjoring k;
    KjorAnalyse(punkter, oppsett, bibliotek, k);
    u.AntIAnalyse = k.Sammendrag.AntIAnalyse;
    u.AntIkkeSkillbare = k.AntIkkeSkillbare;

    const auto& r = k.Resultater;
    // One pass finds both the true material and the first other one. If the truth leads, Nestbest
    // is the runner-up; otherwise it is the material at the very top. With the order B, A and A
    // true, Plass is 2 and Nestbest is B.
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i].Material == &material) {
            u.Plass = static_cast<int>(i) + 1;
            // The set is the first AntIkkeSkillbare answers, so the place alone decides
            // membership.
            u.ISettet = u.Plass <= u.AntIkkeSkillbare;
            u.Kostnad = r[i].Kostnad;
            u.MuSkala = r[i].MuSkala;
            u.CpPF = r[i].CpPF;
        } else if (u.Nestbest == nullptr) {
            u.Nestbest = r[i].Material;
            u.NestbestKostnad = r[i].Kostnad;
        }
    }
    // A second pass, because the limit depends on the cost of the true material, which may stand
    // anywhere in the list. Materials ahead of it pass the test as well, and answers whose Feil is
    // NaN are left out.
    if (u.Plass > 0 && std::isfinite(u.Kostnad)) {
        for (const auto& res : r) {
            if (res.Material != &material && !std::isnan(res.Feil) &&
                (res.Kostnad < u.Kostnad + TettAvstand || NestenLikeGod(res.Kostnad, u.Kostnad))) {
                u.Naboer.emplace_back(res.Material, res.Kostnad);
            }
        }
    }
    return u;
}

// Builds the table, then the summaries: who comes first, who is in the set (robust only) and the
// close pairs.
std::vector<std::string> SkillbarhetRapport(const std::vector<TSkillbarhet>& utfall,
                                            const TSynteseOppsett& o)
{
    std::vector<std::string> linjer;
    std::string fikstur = ", Cp " + FormaterTall(o.CpPF, 1) + " pF";
    if (o.Fikstur) {
        fikstur = ", tilledning " + FormaterTall(FiksturLsFra, 0) + "–" +
                  FormaterTall(FiksturLsTil, 0) + " nH og Cp " + FormaterTall(FiksturCpFra, 0) +
                  "–" + FormaterTall(FiksturCpTil, 0) + " pF trukket per materiale";
    } else if (o.LsNH > 0.0) {
        fikstur += ", tilledning " + FormaterTall(o.LsNH, 1) + " nH";
    }
    linjer.push_back("Skillbarhet: hvert materiale syntetisert på " + FormaterTall(o.Kjerne.OD, 2) +
                     " × " + FormaterTall(o.Kjerne.ID, 2) + " × " + FormaterTall(o.Kjerne.H, 2) +
                     " mm, µ-skala " + FormaterTall(o.MuSkala, 2) + fikstur + ", støy " +
                     FormaterTall(o.StoyRel * 100.0, 1) + " % + " + FormaterTall(o.StoyAbs, 4) +
                     " på S21, " + std::to_string(o.PunkterPerDekade) + " punkter/dekade, " +
                     FormaterFrekvens(o.FMin) + " – " + FormaterFrekvens(o.FMax) +
                     " til egenresonansen; S21 serie, |Z| 10–20000 Ω, Cp ≤ 20 pF, automatisk øvre grense" +
                     (o.LsOppgitt ? ", Ls oppgitt" : "") + (o.Robust ? ", robust tilpasning." : "."));
    linjer.push_back("");
    // The widths here must match those of the rows below, including the columns that appear only
    // with a fixture or the robust fit.
    linjer.push_back(Fyll("Materiale", 28) + Fyll("N", 4) +
                     (o.Fikstur ? Fyll("Ls nH", 7) + Fyll("Cp pF", 7) : "") + Fyll("Område", 26) +
                     Fyll("Pkt", 5) + Fyll("Plass", 6) + Fyll("Kostnad", 9) +
                     (o.Robust ? Fyll("S", 4) : "") + Fyll("Nr. 2 / foran", 28) +
                     Fyll("Kostnad", 9) + "Avstand");
    int forst = 0;
    int iSettet = 0;
    int sumSett = 0;
    int storsteSett = 0;
    int medSett = 0;
    for (const auto& u : utfall) {
        std::string rad = Fyll(u.Material->Navn, 28) + Fyll(std::to_string(u.N), 4);
        if (o.Fikstur) {
            rad += Fyll(FormaterTall(u.SynteseLsNH, 1), 7) + Fyll(FormaterTall(u.SynteseCpPF, 2), 7);
        }
        if (u.AntPunkter == 0) {
            // A material without points gets a short row and adds nothing to the tallies, but
            // still counts in the totals taken from utfall.size().
            linjer.push_back(rad + "ingen punkter i analysatorens område");
            continue;
        }
        rad += Fyll(FormaterFrekvens(u.FFra) + " – " + FormaterFrekvens(u.FTil), 26) +
               Fyll(std::to_string(u.AntIAnalyse), 5) +
               Fyll(u.Plass > 0 ? std::to_string(u.Plass) : "–", 6) +
               Fyll(FormaterTall(u.Kostnad, 4), 9);
        if (o.Robust) {
            // The set's size; "!" when the true material is not in it.
            rad += Fyll(std::to_string(u.AntIkkeSkillbare) + (u.ISettet ? "" : "!"), 4);
            if (u.AntIkkeSkillbare > 0) {
                ++medSett;
                sumSett += u.AntIkkeSkillbare;
                storsteSett = std::max(storsteSett, u.AntIkkeSkillbare);
            }
            if (u.ISettet) ++iSettet;
        }
        if (u.Nestbest != nullptr) {
            // The gap is positive when the true material is first and negative when another has a
            // lower cost: 0.0150 against 0.0120 gives 0.0030.
            rad += Fyll(u.Nestbest->Navn, 28) + Fyll(FormaterTall(u.NestbestKostnad, 4), 9) +
                   FormaterTall(u.NestbestKostnad - u.Kostnad, 4);
        }
        if (u.Plass == 1) ++forst;
        linjer.push_back(rad);
    }
    linjer.push_back("");
    linjer.push_back(std::to_string(forst) + " av " + std::to_string(utfall.size()) +
                     " materialer kommer først på egne data.");
    for (const auto& u : utfall) {
        if (u.Plass != 1) {
            linjer.push_back("  Ikke først: " + u.Material->Navn + " (plass " +
                             (u.Plass > 0 ? std::to_string(u.Plass) : "–") + ", foran: " +
                             (u.Nestbest ? u.Nestbest->Navn : "–") + ")");
        }
    }
    if (o.Robust) {
        linjer.push_back(std::to_string(iSettet) + " av " + std::to_string(utfall.size()) +
                         " er i settet som målingen ikke kan skille fra det beste (kalibrert for " +
                         FormaterTall(100.0 * SettDekning, 0) + " % dekning); settet holder i snitt " +
                         FormaterTall(medSett > 0 ? double(sumSett) / medSett : NAN, 1) +
                         " materialer, høyst " + std::to_string(storsteSett) + ".");
        for (const auto& u : utfall) {
            // Materials without points were not measured and are not listed as missing from the
            // set.
            if (u.AntPunkter > 0 && !u.ISettet) {
                linjer.push_back("  Ikke i settet: " + u.Material->Navn + " (plass " +
                                 (u.Plass > 0 ? std::to_string(u.Plass) : "–") + ", settet: " +
                                 std::to_string(u.AntIkkeSkillbare) + ")");
            }
        }
    }

    linjer.push_back("");
    // The text repeats the factor and the addend of NestenLikeGod, so the two must be changed
    // together.
    linjer.push_back("Tette par: andre materialer under " + FormaterTall(TettAvstand, 2) +
                     " over riktig materiales kostnad; * = «nesten like god» i sammendraget "
                     "(under 1,25 × kostnaden + 0,01):");
    bool noen = false;
    for (const auto& u : utfall) {
        if (u.Naboer.empty()) continue;
        noen = true;
        std::string rad = "  " + u.Material->Navn + " (" + FormaterTall(u.Kostnad, 4) + "): ";
        for (std::size_t i = 0; i < u.Naboer.size(); ++i) {
            const auto& [nabo, kostnad] = u.Naboer[i];
            if (i > 0) rad += ", ";
            // A material ahead of the true one has a negative gap.
            const double gap = kostnad - u.Kostnad;
            // An entry without the star is listed only because its gap is below TettAvstand.
            rad += nabo->Navn + (gap < 0.0 ? " " : " +") + FormaterTall(gap, 4) +
                   (NestenLikeGod(kostnad, u.Kostnad) ? "*" : "");
        }
        linjer.push_back(rad);
    }
    if (!noen) linjer.push_back("  ingen");
    return linjer;
}
