#include "kjoring.h"

#include "fargekode.h"
#include "kjernetype.h"
#include "inndatavurdering.h"
#include "kontroll.h"
#include "planlegging.h"
#include "punkter.h"
#include "tilledning.h"
#include "toviklinger.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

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

namespace {

// Screens the converted points of `k`, fits, ranks and judges them, checks
// the method against `punkter` (the points measured; none for a core part
// that was never a measurement) and adds the diagnostics that follow the
// screening's. False when a colour code that no material of its mix fits
// asks for the run to be made again without it.
bool Fullfoer(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
              const TMaterialer& materialer, TAnalyseKjoring& k);

}  // namespace

void LeggTilMaaleRaad(const TAnalyseOppsett& oppsett, TAnalyseKjoring& k,
                      const TMaterialer* materialer)
{
    const TResultat* beste =
        (!k.Resultater.empty() && std::isfinite(k.Resultater[0].Kostnad)) ? &k.Resultater[0] : nullptr;
    // With another N suggested the advice is for the answer with it: its
    // material's class, and the µ measured with it.
    const TVurdering& v = k.Vurdering;
    const bool annenN = v.ForeslaattN > 0 && v.VedForeslaattN.Beste != nullptr;
    const TMaterial* material = annenN ? v.VedForeslaattN.Beste
                                       : (beste != nullptr ? beste->Material : nullptr);
    TAnalyseOppsett raad = oppsett;
    double mu = k.Sammendrag.MaaltMuI;
    if (annenN && oppsett.KjerneMaal.N > 0) {
        raad.KjerneMaal.N = v.ForeslaattN;
        const double forhold = static_cast<double>(oppsett.KjerneMaal.N) / v.ForeslaattN;
        mu *= forhold * forhold;
    }
    // The planner's N for the class of the best material, over the band measured.
    std::optional<TPlanKlasse> plan;
    double fFra = NAN, fTil = NAN;
    for (const TZPunkt& p : k.ZPunkter) {
        if (!(p.Frekvens > 0.0) || !std::isfinite(p.Z.real()) || !std::isfinite(p.Z.imag())) continue;
        if (std::isnan(fFra)) fFra = p.Frekvens;
        fTil = p.Frekvens;
    }
    if (materialer != nullptr && material != nullptr && !raad.UkjenteMaal &&
        GyldigeMaal(raad.KjerneMaal) && fTil > fFra) {
        if (const auto klasse = KlasseFor(*material)) {
            plan = PlanForKlasse(raad.KjerneMaal, raad.Maate, fFra, fTil, *materialer, *klasse);
        }
    }
    std::string& m = k.Sammendrag.Merknader;
    if (plan) {
        const std::string vinding =
            VindingRaad(mu, raad.KjerneMaal.N, *plan, raad.Maate, fFra, fTil);
        if (!vinding.empty()) m += vinding + "\r\n";
    }
    const std::string raadTekst = MaaleRaad(k.ZPunkter, k.Sammendrag.FOvre, raad, plan ? &*plan : nullptr);
    if (!raadTekst.empty()) m += raadTekst + "\r\n";
    // One winding whose answer two would settle (the joint analysis of two
    // checks the turns itself).
    if (oppsett.Vindingssjekk && !oppsett.UkjenteMaal) {
        const std::string andre =
            AndreViklingRaad(k.Vurdering, oppsett.KjerneMaal.N, plan ? &*plan : nullptr);
        if (!andre.empty()) m += andre + "\r\n";
    }
}

namespace {

struct TViklingTall {
    int Konvertert = 0;
    int NegativR = 0;
    int Lave = 0;        // the lowest fifth of the converted points
    int NegativXLave = 0;
};

// Below this |Z| (ohm) the sign of X is within the trace noise of a
// NanoVNA-class analyser (10 × NegativRGulv).
constexpr double ViklingZGulv = 10.0 * NegativRGulv;

bool Telles(const TZPunkt& p)
{
    return std::isfinite(p.Z.real()) && std::isfinite(p.Z.imag()) && Modulus(p.Z) >= ViklingZGulv;
}

TViklingTall TellVikling(const TZPunkter& punkter)
{
    TViklingTall t;
    for (const TZPunkt& p : punkter) {
        if (Telles(p)) ++t.Konvertert;
    }
    const int lave = t.Konvertert / 5;
    int i = 0;
    for (const TZPunkt& p : punkter) {
        if (!Telles(p)) continue;
        if (p.Z.real() < -NegativRToleranse(Modulus(p.Z))) ++t.NegativR;
        if (i++ < lave) {
            ++t.Lave;
            if (p.Z.imag() < 0.0) ++t.NegativXLave;
        }
    }
    return t;
}

bool Mulig(const TViklingTall& t)
{
    if (t.Konvertert < MinPunkterForSvar) return true;
    if (static_cast<double>(t.NegativR) >= MaksAndelNegativR * t.Konvertert) return false;
    return !(t.Lave >= 2 && 2 * t.NegativXLave > t.Lave);
}

}  // namespace

bool MuligVikling(const TZPunkter& punkter)
{
    return Mulig(TellVikling(punkter));
}

void SjekkMaaten(const TPunkter& punkter, const TAnalyseOppsett& o, TAnalyseKjoring& k)
{
    const TViklingTall t = TellVikling(k.ZPunkter);
    if (Mulig(t)) return;
    TVurdering& v = k.Vurdering;
    v.MaateMotsagt = true;
    const std::string maate = MaalemaateTekster[static_cast<std::size_t>(MaateFraIndeks(o.Maate))];
    if (v.ForLiteData && !v.ForLiteDataGrunn.empty()) {
        v.MaateGrunn = v.ForLiteDataGrunn;  // the judgement's own count of negative R
    } else if (t.Lave >= 2 && 2 * t.NegativXLave > t.Lave) {
        v.MaateGrunn = "med målemåten «" + maate + "» er reaktansen negativ (µ' < 0) i " +
                       std::to_string(t.NegativXLave) + " av de " + std::to_string(t.Lave) +
                       " laveste punktene, og en vikling er induktiv under egenresonansen";
    } else {
        v.MaateGrunn = "med målemåten «" + maate + "» er R negativ i " +
                       std::to_string(t.NegativR) + " av " + std::to_string(t.Konvertert) +
                       " punkter";
    }
    bool harS11 = false, harS21 = false;
    for (const TPunkt& p : punkter) {
        harS11 = harS11 || p.HarS11;
        harS21 = harS21 || p.HarS21;
    }
    // The other methods of the same connection: one who measured through
    // the fixture did not measure a reflection, and the S11 of a through
    // measurement can look like a winding in series with a load.
    const bool valgtS21 = o.Maate == mmS21Serie || o.Maate == mmS21Shunt;
    for (const TMaalemaate m : {mmS21Serie, mmS21Shunt, mmS11Refleksjon, mmS11SerieLast}) {
        if (m == o.Maate) continue;
        const bool s21 = m == mmS21Serie || m == mmS21Shunt;
        if (s21 != valgtS21 || (s21 ? !harS21 : !harS11)) continue;
        TAnalyseOppsett annen = o;
        annen.Maate = m;
        std::string melding;
        TZPunkter z;
        BeregnImpedans(punkter, annen, melding, z);
        const TViklingTall a = TellVikling(z);
        if (a.Konvertert >= MinPunkterForSvar && Mulig(a)) v.MaaterSomPasser.push_back(m);
    }
    v.ForLiteData = true;
    if (v.ForLiteDataGrunn.empty()) v.ForLiteDataGrunn = v.MaateGrunn;
    v.Sikkerhet = skIngen;
    v.ForeslaattN = 0;
    v.VedForeslaattN = TSvarVedN{};
}

namespace {

// A run with the core's kind given that may contradict it is run again
// without the kind (`kjor`); where that run leads with a material of the
// other kind, it is the answer, led by the line that says why.
template <class TKjor>
void UtenMotsagtKjernetype(const TAnalyseOppsett& oppsett, TAnalyseKjoring& k, TKjor kjor)
{
    if (oppsett.Kjernetype == ktUkjent || !KjernetypeMotsagt(k, oppsett)) return;
    TAnalyseOppsett uten = oppsett;
    uten.Kjernetype = ktUkjent;
    TAnalyseKjoring u;
    kjor(uten, u);
    std::string linje = KjernetypeMotsagtLinje(u, oppsett.KjerneMaal.N, oppsett.Kjernetype);
    if (linje.empty()) return;
    k = std::move(u);
    k.MotsagtKjernetype = oppsett.Kjernetype;
    k.Innledning.insert(k.Innledning.begin(), std::move(linje));
}

}  // namespace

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
    if (!Fullfoer(punkter, oppsett, materialer, k)) {
        TAnalyseOppsett uten = oppsett;
        uten.Fargekode = 0;
        KjorAnalyse(punkter, uten, materialer, k);
        k.Vurdering.FargeUtenTreff = oppsett.Fargekode;
        return;
    }
    if (!k.Melding.empty()) {
        k.Sammendrag.Merknader = k.Melding + "\r\n" + k.Sammendrag.Merknader;
    }
    if (const std::string shunt = ShuntMerknad(punkter, oppsett.Maate); !shunt.empty()) {
        k.Sammendrag.Merknader = shunt + "\r\n" + k.Sammendrag.Merknader;
    }
    UtenMotsagtKjernetype(oppsett, k, [&](const TAnalyseOppsett& uten, TAnalyseKjoring& u) {
        KjorAnalyse(punkter, uten, materialer, u);
    });
}

void KjorAnalyseAvImpedans(const TZPunkter& zpunkter, const TAnalyseOppsett& oppsett,
                           const TMaterialer& materialer, TAnalyseKjoring& k)
{
    k = TAnalyseKjoring{};
    k.GyldigeMaal = oppsett.UkjenteMaal || BrukbareMaal(oppsett.KjerneMaal);
    k.ZPunkter = zpunkter;
    if (zpunkter.empty() || !k.GyldigeMaal) return;
    if (!Fullfoer({}, oppsett, materialer, k)) {
        TAnalyseOppsett uten = oppsett;
        uten.Fargekode = 0;
        KjorAnalyseAvImpedans(zpunkter, uten, materialer, k);
        k.Vurdering.FargeUtenTreff = oppsett.Fargekode;
        return;
    }
    UtenMotsagtKjernetype(oppsett, k, [&](const TAnalyseOppsett& uten, TAnalyseKjoring& u) {
        KjorAnalyseAvImpedans(zpunkter, uten, materialer, u);
    });
}

namespace {

bool Fullfoer(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
              const TMaterialer& materialer, TAnalyseKjoring& k)
{
    KontrollerData(k.ZPunkter, oppsett, k.Sammendrag);
    std::vector<const TMaterial*> kandidater;
    kandidater.reserve(materialer.size());
    for (const auto& m : materialer) {
        if (KandidatForFarge(*m, oppsett.Fargekode)) kandidater.push_back(m.get());
    }
    TilpassMaterialer(k.ZPunkter, kandidater, oppsett, k.Resultater);
    Vurder(k.ZPunkter, k.Sammendrag, k.Resultater, oppsett, k.Vurdering);
    k.AntIkkeSkillbare = k.Vurdering.AntISettet;
    // A colour code that no material of its mix fits: the answer without it.
    if (oppsett.Fargekode > 0 && k.Vurdering.FargeIBiblioteket && k.Vurdering.FargeMotsies) {
        return false;
    }
    SjekkMaaten(punkter, oppsett, k);
    // With the method contradicted no material is named, and no advice is
    // given on a fit that means nothing: the screening's findings stay.
    if (!k.Vurdering.MaateMotsagt) {
        const std::string tilledning = TilledningsMerknad(k.ZPunkter, oppsett);
        if (!tilledning.empty()) k.Sammendrag.Merknader += tilledning + "\r\n";
        for (const std::string& linje : k.Vurdering.Merknader) {
            k.Sammendrag.Merknader += linje + "\r\n";
        }
        // Where the core's kind decided the answer, the notes say so.
        if (std::string linje = KjernetypeAvgjoerLinje(k, oppsett); !linje.empty()) {
            k.Sammendrag.Merknader += linje + "\r\n";
        }
        LeggTilMaaleRaad(oppsett, k, &materialer);
    }
    return true;
}

}  // namespace
