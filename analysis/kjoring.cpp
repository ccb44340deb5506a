#include "kjoring.h"

#include "fargekode.h"
#include "inndatavurdering.h"
#include "kontroll.h"
#include "planlegging.h"
#include "punkter.h"
#include "tilledning.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// Screens the converted points of `k`, fits, ranks and judges them, and
// adds the diagnostics that follow the screening's.
void Fullfoer(const TAnalyseOppsett& oppsett, const TMaterialer& materialer, TAnalyseKjoring& k);

}  // namespace

std::string TilledningsMerknad(const TZPunkter& punkter, const TAnalyseOppsett& oppsett)
{
    if (!oppsett.Robust && !LsOppgitt(oppsett)) return {};
    for (const TZPunkt& p : punkter) {
        if (!p.IAnalyse) continue;
        // The points are in ascending frequency: the first in the analysis
        // is the lowest.
        const double omega = 2.0 * std::numbers::pi * p.Frekvens;
        if (omega * RobustDeltaLFor(oppsett) / Modulus(p.Z) > 0.1) {
            std::string linje =
                "Tilledningene kan utgjøre en tidel eller mer av den målte induktansen ved " +
                FormaterFrekvens(p.Frekvens) + ". Flere vindinger hjelper.";
            if (!LsOppgitt(oppsett)) {
                linje += " Eller mål tilledningene med Verktøy → Mål Ls fra to viklinger "
                         "(kjernfin-cli tilledning) og oppgi Ls.";
            }
            return linje;
        }
        return {};
    }
    return {};
}

void LeggTilMaaleRaad(const TAnalyseOppsett& oppsett, TAnalyseKjoring& k,
                      const TMaterialer* materialer)
{
    const TResultat* beste =
        (!k.Resultater.empty() && std::isfinite(k.Resultater[0].Kostnad)) ? &k.Resultater[0] : nullptr;
    // The planner's N for the class of the best material, over the band measured.
    std::optional<TPlanKlasse> plan;
    double fFra = NAN, fTil = NAN;
    for (const TZPunkt& p : k.ZPunkter) {
        if (!(p.Frekvens > 0.0) || !std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        if (std::isnan(fFra)) fFra = p.Frekvens;
        fTil = p.Frekvens;
    }
    if (materialer != nullptr && beste != nullptr && !oppsett.UkjenteMaal &&
        GyldigeMaal(oppsett.KjerneMaal) && fTil > fFra) {
        if (const auto klasse = KlasseFor(*beste->Material)) {
            plan = PlanForKlasse(oppsett.KjerneMaal, oppsett.Maate, fFra, fTil, *materialer, *klasse);
        }
    }
    std::string& m = k.Sammendrag.Merknader;
    if (plan) {
        const std::string vinding = VindingRaad(k.Sammendrag.MaaltMuI, oppsett.KjerneMaal.N, *plan,
                                                oppsett.Maate, fFra, fTil);
        if (!vinding.empty()) m += vinding + "\r\n";
    }
    const std::string raad =
        MaaleRaad(k.ZPunkter, k.Sammendrag.FOvre, oppsett, plan ? &*plan : nullptr);
    if (!raad.empty()) m += raad + "\r\n";
}

void KjorAnalyse(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
                 const TMaterialer& materialer, TAnalyseKjoring& k)
{
    // A lead inductance that turns the winding into a capacitor is not
    // used; the summary says why.
    if (std::string grunn = LsForStor(punkter, oppsett); !grunn.empty()) {
        TAnalyseOppsett uten = oppsett;
        uten.LsNH = std::numeric_limits<double>::quiet_NaN();
        KjorAnalyse(punkter, uten, materialer, k);
        k.Sammendrag.Merknader = grunn + ".\r\n" + k.Sammendrag.Merknader;
        return;
    }
    k = TAnalyseKjoring{};
    k.GyldigeMaal = oppsett.UkjenteMaal || BrukbareMaal(oppsett.KjerneMaal);
    if (punkter.empty()) return;
    if (!k.GyldigeMaal) {
        // The measured impedance does not depend on the dimensions: it is
        // converted and screened as with unknown dimensions, and not fitted.
        TAnalyseOppsett uten = oppsett;
        uten.UkjenteMaal = true;
        BeregnImpedans(punkter, uten, k.Melding, k.ZPunkter);
        KontrollerData(k.ZPunkter, uten, k.Sammendrag);
        return;
    }

    BeregnImpedans(punkter, oppsett, k.Melding, k.ZPunkter);
    Fullfoer(oppsett, materialer, k);
    if (!k.Melding.empty()) {
        k.Sammendrag.Merknader = k.Melding + "\r\n" + k.Sammendrag.Merknader;
    }
    if (const std::string shunt = ShuntMerknad(punkter, oppsett.Maate); !shunt.empty()) {
        k.Sammendrag.Merknader = shunt + "\r\n" + k.Sammendrag.Merknader;
    }
}

void KjorAnalyseAvImpedans(const TZPunkter& zpunkter, const TAnalyseOppsett& oppsett,
                           const TMaterialer& materialer, TAnalyseKjoring& k)
{
    k = TAnalyseKjoring{};
    k.GyldigeMaal = oppsett.UkjenteMaal || BrukbareMaal(oppsett.KjerneMaal);
    k.ZPunkter = zpunkter;
    if (zpunkter.empty() || !k.GyldigeMaal) return;
    Fullfoer(oppsett, materialer, k);
}

namespace {

void Fullfoer(const TAnalyseOppsett& oppsett, const TMaterialer& materialer, TAnalyseKjoring& k)
{
    KontrollerData(k.ZPunkter, oppsett, k.Sammendrag);
    std::vector<const TMaterial*> kandidater;
    kandidater.reserve(materialer.size());
    for (const auto& m : materialer) {
        if (KandidatForFarge(*m, oppsett.Fargekode)) kandidater.push_back(m.get());
    }
    TilpassMaterialer(k.ZPunkter, kandidater, oppsett, k.Resultater);
    if (oppsett.Robust) k.AntIkkeSkillbare = AntallIkkeSkillbare(k.Resultater);
    Vurder(k.ZPunkter, k.Sammendrag, k.Resultater, k.AntIkkeSkillbare, oppsett, k.Vurdering);
    const std::string tilledning = TilledningsMerknad(k.ZPunkter, oppsett);
    if (!tilledning.empty()) k.Sammendrag.Merknader += tilledning + "\r\n";
    for (const std::string& linje : k.Vurdering.Merknader) {
        k.Sammendrag.Merknader += linje + "\r\n";
    }
    LeggTilMaaleRaad(oppsett, k, &materialer);
}

}  // namespace
