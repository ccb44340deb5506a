#include "felles_analyse.h"

#include "felles_kjerner.h"

#include "felles_bibliotek.h"
#include "felles_utskrift.h"
#include "fargekode.h"
#include "kjernetype.h"
#include "inndata.h"
#include "inndatavurdering.h"
#include "kjernetekst.h"
#include "kjoring.h"
#include "presentasjon.h"
#include "filsett.h"
#include "toviklinger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

nlohmann::ordered_json SammendragJson(const TSammendrag& s)
{
    return {{"AntGyldige", s.AntGyldige},
            {"FGyldigFra", JsonTall(s.FGyldigFra)},
            {"FGyldigTil", JsonTall(s.FGyldigTil)},
            {"MaaltMuI", JsonTall(s.MaaltMuI)},
            {"MuIFrekvens", JsonTall(s.MuIFrekvens)},
            {"FRlikX", JsonTall(s.FRlikX)},
            {"FNullX", JsonTall(s.FNullX)},
            {"AntNegativR", s.AntNegativR},
            {"FNegRFra", JsonTall(s.FNegRFra)},
            {"FNegRTil", JsonTall(s.FNegRTil)},
            {"FResonans", JsonTall(s.FResonans)},
            {"FOvre", JsonTall(s.FOvre)},
            {"FOvreManuell", s.FOvreManuell},
            {"AntIAnalyse", s.AntIAnalyse},
            {"Merknader", s.Merknader}};
}

// The materials not tried, with the range their curves cover (Hz).
nlohmann::ordered_json IkkeProvdJson(const TVurdering& v)
{
    nlohmann::ordered_json liste = nlohmann::ordered_json::array();
    for (const TIkkeProvd& ip : v.IkkeProvd) {
        liste.push_back({{"navn", ip.Material->Navn}, {"fraHz", ip.FFra}, {"tilHz", ip.FTil}});
    }
    return liste;
}

// The answer with the suggested turns: best, family, the other families
// of the set and the grade; null without a suggestion.
nlohmann::ordered_json VedForeslaattNJson(const TVurdering& v)
{
    const TSvarVedN& svar = v.VedForeslaattN;
    if (v.ForeslaattN <= 0 || svar.Beste == nullptr) return nullptr;
    return {{"N", svar.N},
            {"beste", svar.Beste->Navn},
            {"familie", svar.Familie},
            {"tilsvarende", svar.Tilsvarende},
            {"ikkeSkillbare", svar.IkkeSkillbare},
            {"sikkerhet", SikkerhetOrd(svar.Sikkerhet)}};
}

// The joint answer's figures: the counts, the leads found, whether the
// counts fit and the pair that does; null with one winding.
nlohmann::ordered_json ToViklingerJson(const TToViklingerSvar* s)
{
    if (s == nullptr) return nullptr;
    return {{"n1", s->N1},
            {"n2", s->N2},
            {"brukt", s->Brukt},
            {"avvist", s->Brukt ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(s->Avvist)},
            {"lsNH", JsonTall(s->LsNH)},
            {"rsOhm", JsonTall(s->RsOhm)},
            {"lsSpredningNH", JsonTall(s->LsSpredningNH)},
            {"rsSpredningOhm", JsonTall(s->RsSpredningOhm)},
            {"fFra", JsonTall(s->FFra)},
            {"fTil", JsonTall(s->FTil)},
            {"antallPasser", s->AntallPasser},
            {"foreslaattPar", s->ForeslaattN1 > 0
                                  ? nlohmann::ordered_json::array({s->ForeslaattN1, s->ForeslaattN2})
                                  : nlohmann::ordered_json(nullptr)}};
}

}  // namespace

bool SjekkAndreVikling(const std::set<std::string>& gitt, const std::string& n2,
                       std::string& feiltekst)
{
    if (gitt.count("--n2") != gitt.count("--fil2")) {
        feiltekst = "--n2 og --fil2 h\xC3\xB8rer sammen (den andre viklingen og antallet "
                    "vindinger p\xC3\xA5 den).";
        return false;
    }
    if (gitt.count("--n2") && !GyldigeVindinger(n2)) {
        feiltekst = "--n2 m\xC3\xA5 v\xC3\xA6re et helt tall fra 1 til 999.";
        return false;
    }
    return true;
}

bool LesAndreVikling(const std::filesystem::path& fil, const std::string& n,
                     const std::optional<TMaalemaate>& maate, const std::optional<std::string>& z0,
                     TAndreVikling& andre, std::ostream& feil)
{
    const TLesteFiler lest = LesFiler({fil});
    for (const auto& f : lest.Feil) feil << f.Filnavn << ": " << f.Melding << "\n";
    if (!lest.Feil.empty() || lest.Punkter.empty()) return false;
    andre.Punkter = lest.Punkter;
    andre.Kildetekst = lest.Kildetekst;
    andre.N = n;
    andre.Maate = maate.value_or(lest.ManglerS21 ? mmS11Refleksjon : mmS21Serie);
    andre.Z0 = z0.value_or(FormaterTall(lest.Z0, 0));
    return true;
}

TInndata InndataFraValg(const TAnalyseValg& valg, TMaalemaate maate, const std::string& z0)
{
    const TZVindu vindu = StandardZVindu(maate);
    TInndata inn;
    inn.OD = valg.OD;
    inn.ID = valg.ID;
    inn.H = valg.H;
    inn.N = valg.N;
    inn.UkjenteMaal = valg.UkjenteMaal;
    inn.Maate = maate;
    inn.Z0 = z0;
    inn.ZMin = valg.ZMin.value_or(vindu.Fra);
    inn.ZMax = valg.ZMax.value_or(vindu.Til);
    inn.CpMaks = valg.CpMaks;
    inn.FMaksMHz = valg.FMaksMHz;
    inn.Robust = valg.Robust;
    inn.LsNH = valg.LsNH;
    // Checked when the options were read (GyldigAnalyseVerdi).
    LesFargekode(valg.Farge, inn.Fargekode);
    TKjernetype type = ktUkjent;
    LesKjernetype(valg.Type, type);
    inn.Kjernetype = type;
    UkjenteMaalUtenKjerne(inn);
    return inn;
}

void FyllOppsett(const TAnalyseValg& valg, TMaalemaate maate, const std::string& z0,
                 TAnalyseOppsett& oppsett)
{
    LesInndata(InndataFraValg(valg, maate, z0), oppsett);
}

bool GyldigAnalyseVerdi(const std::string& valg, const std::string& verdi,
                        std::string& feiltekst)
{
    static const char* const Tallvalg[] = {"--od",   "--id",      "--h",          "--n",
                                           "--z0",   "--zmin",    "--zmax",       "--cpmaks",
                                           "--fmaks-mhz", "--farge", "--type"};
    if (std::find(std::begin(Tallvalg), std::end(Tallvalg), valg) == std::end(Tallvalg)) return true;
    if (valg == "--type") {
        TKjernetype type = ktUkjent;
        if (!verdi.empty() && LesKjernetype(verdi, type)) return true;
        feiltekst = "--type: \xC2\xAB" + verdi + "\xC2\xBB er verken " + KjernetypeNavnListe() + ".";
        return false;
    }
    if (valg == "--farge") {
        int indeks = 0;
        if (LesFargekode(verdi, indeks)) return true;
        feiltekst = "--farge: \xC2\xAB" + verdi + "\xC2\xBB er ingen kjent fargekode (";
        for (std::size_t i = 1; i < Fargekoder.size(); ++i) {
            feiltekst += std::string(i > 1 ? ", " : "") + Fargekoder[i].Farge;
        }
        feiltekst += ", eller blandingen: -2, -52 …).";
        return false;
    }
    if (valg == "--fmaks-mhz" && verdi == "auto") return true;
    double v = 0.0;
    if (LesTall(verdi, v)) return true;
    feiltekst = valg + ": \xC2\xAB" + verdi + "\xC2\xBB er ikke et tall.";
    return false;
}

bool KjernetypeMedFarge(const std::string& type, const std::string& farge,
                        std::string& feiltekst)
{
    TKjernetype t = ktUkjent;
    int indeks = 0;
    if (!LesKjernetype(type, t) || t != ktFerritt || !LesFargekode(farge, indeks) || indeks <= 0) {
        return true;
    }
    feiltekst = "--type ferritt passer ikke med --farge: en fargekode er jernpulverets.";
    return false;
}

std::vector<TInndataFunn> VurderValg(const TAnalyseValg& valg, TMaalemaate maate,
                                     const std::string& z0, const TPunkter* punkter)
{
    return VurderInndataUtenBokser(InndataFraValg(valg, maate, z0), valg.UkjenteMaal, punkter);
}

bool AvvisInndata(const std::vector<TInndataFunn>& funn, const std::string& kommando,
                  std::ostream& feil)
{
    bool avvist = false;
    for (const TInndataFunn& f : funn) {
        if (AvvisesAvKommandolinjen(f)) {
            feil << "kjernfin-cli " << kommando << ": " << f.Tekst << ".\n";
            avvist = true;
        }
    }
    return avvist;
}

bool SkrivAnalyse(const TPunkter& punkter, const std::string& kildetekst0, TMaalemaate maate,
                  const std::string& z0, const TAnalyseValg& valg, std::ostream& ut,
                  std::ostream& feil, const TAndreVikling* andre)
{
    const TInndata inn = InndataFraValg(valg, maate, z0);
    TAnalyseOppsett oppsett;
    LesInndata(inn, oppsett);
    std::string kildetekst = kildetekst0;
    // What the inputs did, as the window's status line tells it.
    if (const std::string linje = InndataLinje(VurderValg(valg, maate, z0)); !linje.empty()) {
        feil << linje << "\n";
    }
    const TLestBibliotek bibliotek = LesBibliotek(valg.Materialer, valg.Brukermaterialer);
    MeldUleseligeMaterialer(bibliotek, feil);
    if (bibliotek.Materialer.empty()) {
        feil << "Fant ingen materialfiler i " << StiTekst(bibliotek.Mappe) << "\n";
    }

    // The standard cores, for the judgement's check of the dimensions.
    const TKjerneliste kjerner = LesKjernelisten();
    if (kjerner.Lest) oppsett.Kjerner = &kjerner.Kjerner;

    TAnalyseKjoring kjoring;
    std::unique_ptr<TToViklingerSvar> par;
    std::size_t antall = punkter.size();
    if (andre != nullptr) {
        // The second winding: its own turns, method, Z0 and window.
        TVikling v1{punkter, oppsett, kildetekst};
        TVikling v2{andre->Punkter, {}, andre->Kildetekst};
        LesInndata(AndreViklingInndata(inn, andre->N, andre->Maate, andre->Z0), v2.Oppsett);
        par = std::make_unique<TToViklingerSvar>();
        KjorToViklinger(v1, v2, bibliotek.Materialer, *par);
        kjoring = std::move(par->Kjoring);
        oppsett = par->Oppsett;
        if (par->Brukt) {
            kildetekst = ToViklingerKildetekst(v1, v2);
            antall = kjoring.ZPunkter.size();
            if (LsOppgitt(v1.Oppsett)) {
                feil << "--ls-nh brukes ikke med to viklinger: de m\xC3\xA5ler tilledningene selv.\n";
            }
        }
    } else {
        KjorAnalyse(punkter, oppsett, bibliotek.Materialer, kjoring);
    }
    const TResultater& resultater = kjoring.Resultater;
    const std::vector<std::string> linjer =
        EtterDatalinjen(SammendragLinjer(kjoring, antall, kildetekst, oppsett),
                        KjerneIkkeOppgittLinje(inn, KjerneHvordanKommandolinje));
    const TVurdering& v = kjoring.Vurdering;

    if (valg.Json) {
        nlohmann::ordered_json liste = nlohmann::ordered_json::array();
        for (const TResultat& r : resultater) {
            liste.push_back({{"Navn", r.Material->Navn},
                             {"Type", r.Material->Type},
                             {"Merknad", r.Material->Merknad},
                             {"Feil", JsonTall(r.Feil)},
                             {"ZAvvik", JsonTall(r.ZAvvik)},
                             {"Fasefeil", JsonTall(r.Fasefeil)},
                             {"Kostnad", JsonTall(r.Kostnad)},
                             {"MuSkala", JsonTall(r.MuSkala)},
                             {"CpPF", JsonTall(r.CpPF)},
                             {"Dekning", JsonTall(r.Dekning)}});
        }
        const double l0 = oppsett.UkjenteMaal ? NAN : BeregnL0(oppsett.KjerneMaal);
        const nlohmann::ordered_json svar = {
            {"kilde", kildetekst},
            {"robust", oppsett.Robust},
            {"ikkeSkillbare", IkkeSkillbareNavn(kjoring)},
            {"familie", v.HarSvar && !v.MaateMotsagt ? nlohmann::ordered_json(v.Familie)
                                                     : nlohmann::ordered_json(nullptr)},
            {"tilsvarende", v.Tilsvarende},
            {"sett", v.MaateMotsagt ? std::vector<std::string>{} : v.Sett},
            {"settDekning", SettDekning},
            // No answer for lack of usable data is the grade "ingen" too.
            {"sikkerhet", v.HarSvar || v.ForLiteData
                              ? nlohmann::ordered_json(SikkerhetOrd(v.Sikkerhet))
                              : nlohmann::ordered_json(nullptr)},
            {"passerIkke", v.PasserIkke},
            {"maateMotsagt", v.MaateMotsagt},
            {"andreKjerner", v.AndreKjerner},
            {"foreslaattN", kjoring.Vurdering.ForeslaattN > 0
                                ? nlohmann::ordered_json(kjoring.Vurdering.ForeslaattN)
                                : nlohmann::ordered_json(nullptr)},
            {"vedForeslaattN", VedForeslaattNJson(kjoring.Vurdering)},
            {"ikkeProvd", IkkeProvdJson(kjoring.Vurdering)},
            {"fargekode", kjoring.Vurdering.Fargekode > 0
                              ? nlohmann::ordered_json(FargekodeTekst(kjoring.Vurdering.Fargekode))
                              : nlohmann::ordered_json(nullptr)},
            {"fargekodeUtenTreff", v.FargeUtenTreff > 0
                                       ? nlohmann::ordered_json(FargekodeTekst(v.FargeUtenTreff))
                                       : nlohmann::ordered_json(nullptr)},
            {"kjernetype", KjernetypeNavn(oppsett.Kjernetype)},
            {"kjernetypeMotsagt", kjoring.MotsagtKjernetype != ktUkjent},
            {"toViklinger", ToViklingerJson(par.get())},
            {"punkter", antall},
            {"maalemaate", MaalemaateTekster[static_cast<size_t>(oppsett.Maate)]},
            {"L0", JsonTall(l0)},
            {"kjerneOppgitt", !KjerneIkkeOppgitt(inn)},
            {"melding", kjoring.Melding},
            {"sammendrag", SammendragJson(kjoring.Sammendrag)},
            {"resultater", liste},
            {"tekst", LinjeTekst(linjer)}};
        ut << svar.dump(2) << "\n";
    } else {
        for (const std::string& linje : linjer) ut << UtenCr(linje) << "\n";
        std::string overskrift;
        for (const TKolonne& k : ResultatKolonner) {
            overskrift += (overskrift.empty() ? "" : " | ") + std::string(k.Tittel);
        }
        ut << overskrift << "\n";
        for (const TResultatRad& rad : ResultatRader(kjoring, oppsett)) {
            for (size_t c = 0; c < rad.size(); ++c) ut << (c ? " | " : "") << rad[c];
            ut << "\n";
        }
    }
    return kjoring.GyldigeMaal && kjoring.Sammendrag.AntIAnalyse > 0;
}
