/*
 * Draws pairs of windings on one core, synthesises a sweep of each, and tallies the joint analysis
 * against each winding analysed alone. LagParProever adds a second count to the single-winding
 * cases of LagProever and, where one can be formed, a wrong pair; VurderParProever measures and
 * analyses the cases; ParPaalitelighetRapport turns the tallies into text. The tallies are added
 * to a TParPaalitelighet owned by the caller and are not cleared here, so several ensembles can be
 * summed before the report.
 */
#include "parproever.h"

#include "kjernetype.h"
#include "punkter.h"
#include "skillbarhet.h"
#include "toviklinger.h"

#include <algorithm>
#include <cmath>

namespace {

// The counts users wind on one core: the first evenly in ln N, the second
// twice it, one more, or a few more; now and then the larger first.
void TrekkPar(TTrekk& t, int& n1, int& n2)
{
    // An even draw of the logarithm favours small counts: about 37 % of the draws round to 1 or 2
    // turns.
    n1 = std::clamp(static_cast<int>(std::lround(std::exp(t.Lik(0.0, std::log(ParNMaks))))), 1,
                    ParNMaks);
    const double u = t.Enhet();
    // Each branch gives n2 > n1, so the two counts always differ: n1 = 1 gives 2 or 3. With n1 at
    // most 12 the largest n2 is 24, so the cap below binds only if ParNMaks is raised.
    n2 = u < 0.4 ? 2 * n1 : u < 0.7 ? n1 + 1 : n1 + t.Heltall(2, std::max(2, n1));
    n2 = std::min(n2, ProeveNMaks);
    if (t.Enhet() < 0.25) std::swap(n1, n2);
}

// A wrong statement of the pair (n1, n2) of the kind `feil`: which count,
// and which way; the other way when that one gives no valid pair.
bool FeilPar(TTrekk& t, TParFeil feil, int n1, int n2, int& f1, int& f2)
{
    const bool forste = t.Enhet() < 0.5;
    const bool opp = t.Enhet() < 0.5;
    // From the pair (1, 2) with the first count chosen, one turn more gives (2, 2) and one less
    // gives (0, 2); both are rejected and the result is false. With the second count chosen, (1,
    // 3) is accepted.
    for (const bool retning : {opp, !opp}) {
        int n = forste ? n1 : n2;
        if (feil == pfEnVinding) {
            n += retning ? 1 : -1;
        } else if (retning) {
            n *= 2;
        } else if (n % 2 == 0) {
            n /= 2;
        } else {
            continue;
        }
        // Written before the check, so f1 and f2 may hold a rejected pair; only the return value
        // tells whether they can be used.
        f1 = forste ? n : n1;
        f2 = forste ? n2 : n;
        if (f1 >= 1 && f2 >= 1 && f1 != f2) return true;
    }
    return false;
}

// The dash for no cases also avoids a division by zero.
std::string Snitt(int sum, int antall)
{
    return antall > 0 ? FormaterTall(static_cast<double>(sum) / antall, 1) : "–";
}

}  // namespace

// The set sizes are tallied per grade, so the mean of a whole mode needs the sum over the four
// grades.
int SumSett(const TPaalitelighet& p)
{
    int sum = 0;
    for (const TGradTelling& g : p.Grad) sum += g.SumSett;
    return sum;
}

std::vector<TParProeve> LagParProever(const TMaterialer& bibliotek, int antall, std::uint32_t fro)
{
    std::vector<TParProeve> proever;
    // A generator of its own leaves the draws of LagProever as they are for the same seed. The
    // order of the draws below decides the pairs: moving or adding one changes every later case.
    TTrekk t(fro ^ 0x2B1D5EEDu);
    for (const TProeve& p : LagProever(bibliotek, antall, fro)) {
        TParProeve par;
        par.Proeve = p;
        par.Proeve.AvvikBareKjernen = true;
        par.Proeve.FeilN = 0;
        int n1 = 0, n2 = 0;
        TrekkPar(t, n1, n2);
        par.Proeve.Sann.N = n1;
        par.N2 = n2;
        // The more turns, the more capacitance across them.
        par.CpPF2 = p.CpPF * (n2 > n1 ? t.Lik(0.8, 1.5) : t.Lik(1.0 / 1.5, 1.25));
        par.Proeve.RsOhm = t.Lik(0.0, ParRsMaksProeveOhm);
        const TParFeil feil = t.Enhet() < 0.5 ? pfEnVinding : pfFaktor2;
        // When no wrong pair can be formed, Feil stays pfIngen and VurderParProever leaves the
        // case out of the wrong-pair tallies.
        if (FeilPar(t, feil, n1, n2, par.FeilN1, par.FeilN2)) par.Feil = feil;
        proever.push_back(par);
    }
    return proever;
}

// Only the turns and the stray capacitance change between the windings; core, leads and contact
// resistance come from the same case. The noise follows `fro` alone, so the two windings need
// different seeds.
TPunkter SyntetiserVikling(const TParProeve& p, int vikling, std::uint32_t fro)
{
    TProeve q = p.Proeve;
    if (vikling == 2) {
        q.Sann.N = p.N2;
        q.CpPF = p.CpPF2;
    }
    return SyntetiserProeve(q, fro);
}

void VurderParProever(const std::vector<TParProeve>& proever, const TMaterialer& bibliotek,
                      std::uint32_t fro, TParPaalitelighet& u, bool medKjernetype)
{
    for (std::size_t i = 0; i < proever.size(); ++i) {
        const TParProeve& p = proever[i];
        // Two seeds per case, one for each sweep: case 0 takes fro and fro + 1, case 1 takes fro +
        // 2 and fro + 3, so no two sweeps of a run share their noise.
        const std::uint32_t f = fro + 2 * static_cast<std::uint32_t>(i);
        TVikling v1{SyntetiserVikling(p, 1, f), ProeveOppsett(p.Proeve, pmRobust, p.Proeve.Sann.N),
                    "A"};
        TVikling v2{SyntetiserVikling(p, 2, f + 1), ProeveOppsett(p.Proeve, pmRobust, p.N2), "B"};
        if (medKjernetype) {
            v1.Oppsett.Kjernetype = v2.Oppsett.Kjernetype = KjernetypeFor(*p.Proeve.Material);
        }
        TToViklingerSvar svar;
        KjorToViklinger(v1, v2, bibliotek, svar);
        // Counted whether or not the joint analysis was refused, so the grades of Felles cover the
        // refused pairs too.
        Tell(u.Felles, Utfall(svar.Kjoring, *p.Proeve.Material, bibliotek));
        u.Avvist += svar.Brukt ? 0 : 1;
        ++u.RiktigParGitt;
        u.FalskeForslag += svar.ForeslaattN1 > 0 ? 1 : 0;
        // Exclusive of the line above: the counts were found not to fit, but no other pair was
        // suggested.
        u.FalskeAvvik += !svar.AntallPasser && svar.ForeslaattN1 == 0 ? 1 : 0;

        // Each winding alone uses the same sweep and settings as in the joint analysis, so the
        // difference in grades comes from joining them. This must come before the stated counts
        // are overwritten below.
        TAnalyseKjoring k;
        KjorAnalyse(v1.Punkter, v1.Oppsett, bibliotek, k);
        Tell(u.Forste, Utfall(k, *p.Proeve.Material, bibliotek));
        KjorAnalyse(v2.Punkter, v2.Oppsett, bibliotek, k);
        Tell(u.Andre, Utfall(k, *p.Proeve.Material, bibliotek));

        if (p.Feil == pfIngen) continue;
        // Only the stated counts change; the sweeps remain those of the right pair. `svar` is
        // reused, so the tallies of the right pair must already be taken.
        v1.Oppsett.KjerneMaal.N = p.FeilN1;
        v2.Oppsett.KjerneMaal.N = p.FeilN2;
        KjorToViklinger(v1, v2, bibliotek, svar);
        ++u.FeilGitt[p.Feil];
        // At most one of the three outcomes is counted; a pair that was used but gave no
        // suggestion shows up only in FeilGitt. Both counts must match in their order: (2, 1) for
        // a true (1, 2) is another pair.
        if (!svar.Brukt) {
            ++u.FeilAvvist[p.Feil];
        } else if (svar.ForeslaattN1 == p.Proeve.Sann.N && svar.ForeslaattN2 == p.N2) {
            ++u.RiktigeForslag[p.Feil];
        } else if (svar.ForeslaattN1 > 0) {
            ++u.AndreForslag[p.Feil];
        }
    }
}

std::vector<std::string> ParPaalitelighetRapport(const TParPaalitelighet& u, int antall,
                                                 std::uint32_t fro, bool medKjernetype)
{
    std::vector<std::string> linjer;
    linjer.push_back("To viklinger: " + std::to_string(antall) +
                     " syntetiske par (samme kjerne og fikstur), frø " + std::to_string(fro) +
                     ", robust tilpasning med kjente mål" +
                     (medKjernetype ? ", kjernetypen oppgitt." : "."));
    const std::pair<const char*, const TPaalitelighet*> moduser[] = {
        {"to viklinger sammen", &u.Felles},
        {"første vikling alene", &u.Forste},
        {"andre vikling alene", &u.Andre}};
    // In the same order as `moduser`, since both are read with the index m.
    const int sett[] = {SumSett(u.Felles), SumSett(u.Forste), SumSett(u.Andre)};
    for (std::size_t m = 0; m < std::size(moduser); ++m) {
        const TPaalitelighet& p = *moduser[m].second;
        linjer.push_back("");
        std::string tittel = std::string("Modus: ") + moduser[m].first + " (settet S holder i snitt " +
                             Snitt(sett[m], p.Totalt) + " familier";
        if (m == 0) tittel += "; avvist i " + Prosent(u.Avvist, p.Totalt);
        linjer.push_back(tittel + ")");
        for (const std::string& l : GradRader(p)) linjer.push_back(l);
    }
    linjer.push_back("");
    const char* navn[] = {"", "ett antall én vinding feil", "ett antall dobbelt eller halvt"};
    for (int f = pfEnVinding; f <= pfFaktor2; ++f) {
        // The rate is given against all wrong pairs and against those analysed jointly: 15 right
        // of 40 given with 10 refused is 37,5 % of 40 and 50 % of 30.
        const int brukt = u.FeilGitt[f] - u.FeilAvvist[f];
        linjer.push_back("Parsjekken, " + std::string(navn[f]) + ": riktig par foreslått i " +
                         Prosent(u.RiktigeForslag[f], u.FeilGitt[f]) + " av " +
                         std::to_string(u.FeilGitt[f]) + " (annet par: " +
                         Prosent(u.AndreForslag[f], u.FeilGitt[f]) + ", avvist: " +
                         Prosent(u.FeilAvvist[f], u.FeilGitt[f]) + "; " +
                         Prosent(u.RiktigeForslag[f], brukt) + " av de " + std::to_string(brukt) +
                         " der to viklinger ble brukt).");
    }
    linjer.push_back("Parsjekken med riktig par: falskt forslag i " +
                     Prosent(u.FalskeForslag, u.RiktigParGitt) + " av " +
                     std::to_string(u.RiktigParGitt) + ", «passer ikke» uten forslag i " +
                     Prosent(u.FalskeAvvik, u.RiktigParGitt) + ".");
    return linjer;
}
