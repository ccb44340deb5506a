#include "inndatavurdering.h"

#include "punkter.h"
#include "tekstfil.h"
#include "tilledning.h"

#include <algorithm>
#include <cctype>
#include <cmath>

bool BrukbareMaal(const TKjerneMaal& m)
{
    return GyldigeMaal(m) && m.OD >= MinOD && m.OD <= MaksOD && m.ID >= MinID && m.H >= MinH &&
           m.H <= m.OD;
}

namespace {

bool Tom(const std::string& t) { return UtenBlanke(t).empty(); }

struct TVurdering {
    std::vector<TInndataFunn> Funn;
    void Ugyldig(TInndataFelt f, std::string t) { Funn.push_back({f, true, std::move(t)}); }
    void Fortell(TInndataFelt f, std::string t) { Funn.push_back({f, false, std::move(t)}); }
};

// A dimension box: its value when it parses and is above 0, else the finding.
bool Maal(TVurdering& v, TInndataFelt felt, const char* navn, const std::string& tekst,
          double& verdi)
{
    if (!LesTall(tekst, verdi)) {
        v.Ugyldig(felt, std::string(navn) + (Tom(tekst) ? ": tom" : ": ugyldig tall"));
        return false;
    }
    if (!(verdi > 0.0)) {
        v.Ugyldig(felt, std::string(navn) + ": må være over 0 mm");
        return false;
    }
    return true;
}

void Dimensjoner(TVurdering& v, const TInndata& inn)
{
    double od = 0.0, id = 0.0, h = 0.0, n = 0.0;
    const bool harOd = Maal(v, TInndataFelt::OD, "Ytre diameter OD", inn.OD, od);
    if (harOd && od > MaksOD) {
        v.Ugyldig(TInndataFelt::OD, "Ytre diameter OD: over " + FormaterKort(MaksOD, 0) +
                                        " mm er ingen toroid");
    } else if (harOd && od < MinOD) {
        v.Ugyldig(TInndataFelt::OD, "Ytre diameter OD: under " + FormaterKort(MinOD, 0) +
                                        " mm er ingen toroid");
    }
    if (Maal(v, TInndataFelt::ID, "Indre diameter ID", inn.ID, id)) {
        if (id < MinID) {
            v.Ugyldig(TInndataFelt::ID, "Indre diameter ID: under " + FormaterKort(MinID, 1) + " mm");
        } else if (harOd && id >= od) {
            v.Ugyldig(TInndataFelt::ID, "Indre diameter ID: må være mindre enn OD");
        }
    }
    if (Maal(v, TInndataFelt::H, "Høyde h", inn.H, h)) {
        if (h < MinH) {
            v.Ugyldig(TInndataFelt::H, "Høyde h: under " + FormaterKort(MinH, 1) + " mm er ingen toroid");
        } else if (harOd && h > od) {
            v.Ugyldig(TInndataFelt::H, "Høyde h: større enn OD");
        }
    }
    if (!LesTall(inn.N, n)) {
        v.Ugyldig(TInndataFelt::N, Tom(inn.N) ? "Vindinger N: tom" : "Vindinger N: ugyldig tall");
    } else if (!(n >= 1.0 && n < 1000.0)) {
        v.Ugyldig(TInndataFelt::N, "Vindinger N: må være fra 1 til 999");
    } else {
        TAnalyseOppsett o;
        LesInndata(inn, o);
        if (static_cast<double>(o.KjerneMaal.N) != n) {
            v.Fortell(TInndataFelt::N, "Vindinger N: " + std::string(UtenBlanke(inn.N)) + " avrundet til " +
                                           std::to_string(o.KjerneMaal.N));
        }
    }
}

bool ErAuto(const std::string& t)
{
    std::string s(UtenBlanke(t));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s.empty() || s == "auto";
}

}  // namespace

std::vector<TInndataFunn> VurderInndata(const TInndata& inn)
{
    TVurdering v;
    if (!inn.UkjenteMaal) Dimensjoner(v, inn);

    double z0 = 0.0;
    if (!LesTall(inn.Z0, z0) || !(z0 > 0.0)) {
        TInndataFunn f{TInndataFelt::Z0, !Tom(inn.Z0), "Z0 tom eller ugyldig: bruker 50 Ω"};
        v.Funn.push_back(f);
    }
    double zmin = 0.0, zmax = 0.0;
    const bool harZmin = LesTall(inn.ZMin, zmin);
    if (!harZmin) {
        v.Funn.push_back({TInndataFelt::ZMin, !Tom(inn.ZMin),
                          Tom(inn.ZMin) ? "Gyldig |Z| fra tom: bruker 0 Ω"
                                        : "Gyldig |Z| fra: ugyldig tall – bruker 0 Ω"});
        zmin = 0.0;
    }
    if (!LesTall(inn.ZMax, zmax)) {
        v.Funn.push_back({TInndataFelt::ZMax, !Tom(inn.ZMax),
                          Tom(inn.ZMax) ? "|Z| til tom: ingen øvre grense"
                                        : "|Z| til: ugyldig tall – ingen øvre grense"});
    } else if (!(zmax > zmin)) {
        v.Ugyldig(TInndataFelt::ZMax, "|Z| til: ikke over «fra» – ingen øvre grense");
    }
    double cp = 0.0;
    if (!LesTall(inn.CpMaks, cp)) {
        v.Ugyldig(TInndataFelt::CpMaks, Tom(inn.CpMaks)
                                            ? "Største strøkapasitans: tom – bruker 0 pF"
                                            : "Største strøkapasitans: ugyldig tall – bruker 0 pF");
    } else if (cp < 0.0) {
        v.Ugyldig(TInndataFelt::CpMaks, "Største strøkapasitans: negativ – bruker 0 pF");
    } else if (cp > MaksCpPF) {
        v.Ugyldig(TInndataFelt::CpMaks, "Største strøkapasitans: over " + FormaterKort(MaksCpPF, 0) +
                                            " pF – bruker 0 pF");
    }
    double fmaks = 0.0;
    if (!ErAuto(inn.FMaksMHz)) {
        if (!LesTall(inn.FMaksMHz, fmaks)) {
            v.Ugyldig(TInndataFelt::FMaks, "Analyser opp til: ugyldig tall – bruker auto");
        } else if (!(fmaks > 0.0)) {
            v.Fortell(TInndataFelt::FMaks, "Analyser opp til: 0 eller mindre – bruker auto");
        }
    }
    if (!Tom(inn.LsNH) && std::isnan(LsFraTekst(inn.LsNH))) {
        double ls = 0.0;
        v.Ugyldig(TInndataFelt::LsNH, !LesTall(inn.LsNH, ls) ? "Tilledning Ls: ugyldig tall – brukes ikke"
                                      : ls < 0.0 ? "Tilledning Ls: negativ – brukes ikke"
                                                 : "Tilledning Ls: over " + FormaterKort(MaksLsNH, 0) +
                                                       " nH – brukes ikke");
    }
    return v.Funn;
}

std::vector<TInndataFunn> VurderInndata(const TInndata& inn, const TPunkter& punkter)
{
    std::vector<TInndataFunn> funn = VurderInndata(inn);
    TAnalyseOppsett oppsett;
    LesInndata(inn, oppsett);
    if (std::string grunn = LsForStor(punkter, oppsett); !grunn.empty()) {
        funn.push_back({TInndataFelt::LsNH, true, std::move(grunn)});
    }
    return funn;
}

std::vector<TInndataFunn> VurderInndataUtenBokser(const TInndata& inn, bool ukjente_valgt,
                                                  const TPunkter* punkter)
{
    std::vector<TInndataFunn> funn = punkter ? VurderInndata(inn, *punkter) : VurderInndata(inn);
    if (ukjente_valgt || !inn.UkjenteMaal || !KjerneIkkeOppgitt(inn)) return funn;
    TVurdering gitt;
    Dimensjoner(gitt, inn);
    const std::string TInndata::*boks[] = {&TInndata::OD, &TInndata::ID, &TInndata::H, &TInndata::N};
    std::vector<TInndataFunn> alle;
    for (const TInndataFunn& f : gitt.Funn) {
        if (!Tom(inn.*boks[static_cast<int>(f.Felt)])) alle.push_back(f);
    }
    alle.insert(alle.end(), funn.begin(), funn.end());
    return alle;
}

bool VerdiBrukesIkke(const TInndataFunn& f)
{
    return f.Ugyldig && (f.Felt == TInndataFelt::CpMaks || f.Felt == TInndataFelt::LsNH);
}

bool AvvisesAvKommandolinjen(const TInndataFunn& f)
{
    return (f.Ugyldig && Kjernefelt(f.Felt)) || VerdiBrukesIkke(f);
}

std::string InndataLinje(const std::vector<TInndataFunn>& funn)
{
    std::string linje;
    for (const TInndataFunn& f : funn) {
        if (!linje.empty()) linje += "; ";
        linje += f.Tekst;
    }
    return linje.empty() ? linje : linje + ".";
}
