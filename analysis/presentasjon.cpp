#include "presentasjon.h"

#include "fargekode.h"
#include "punkter.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Trim(const std::string& s)
{
    const char* blanke = " \t\r\n";
    const auto a = s.find_first_not_of(blanke);
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(blanke);
    return s.substr(a, b - a + 1);
}

// The specified best-match line: the best result's deviations, scale and
// capacitance and the material's catalogue figures.
std::string BesteTreffLinje(const TResultat& b, const TAnalyseOppsett& o)
{
    const TMaterial& m = *b.Material;
    std::string beste = "Beste treff: " + m.Navn + " (" + m.Type + "), avvik i |Z| " +
                        FormaterTall(b.ZAvvik * 100.0, 1) + " %, fasefeil " +
                        FormaterTall(b.Fasefeil, 1) + "°";
    if (!o.UkjenteMaal) beste += ", µ-skala " + FormaterTall(b.MuSkala, 2);
    beste += ", Cp " + FormaterTall(b.CpPF, 2) + " pF. Katalog: µi " +
             FormaterTall(KatalogMuI(m), 0);
    const double rx = KatalogRlikX(m);
    if (!std::isnan(rx)) beste += ", R = X ved " + FormaterFrekvens(rx);
    return beste + ".";
}

// The best-match line of the robust fit for a set of two or more, best first.
std::string IkkeSkillbarLinje(const std::vector<std::string>& settet)
{
    std::string linje = "Beste treff: " + settet[0] + " – kan ikke skilles fra ";
    const std::size_t andre = settet.size() - 1;
    const std::size_t navngitt = std::min(andre, MaksIkkeSkillbareNavngitt);
    for (std::size_t i = 0; i < navngitt; ++i) linje += (i > 0 ? ", " : "") + settet[i + 1];
    if (andre > navngitt) linje += " og " + std::to_string(andre - navngitt) + " til";
    return linje + " innenfor måleusikkerheten.";
}

// The confidence line: the grade, what the best fit's error says, why the
// grade was lowered, and number 2 when it is nearly as good.
std::string SikkerhetLinje(const TAnalyseKjoring& k, const TVurdering& v,
                           const TAnalyseOppsett& o)
{
    const TResultat& b = k.Resultater[0];
    if (v.Sikkerhet == skIngen) {
        return "Sikkerhet: ingen – for lite data til å avgjøre: " + v.ForLiteDataGrunn + ".";
    }
    std::string linje = std::string("Sikkerhet: ") + SikkerhetOrd(v.Sikkerhet) + " – ";
    switch (v.Grunnlag) {
    case skGod: linje += "målingen følger katalogkurven tett."; break;
    case skMiddels: linje += "kurveformen ligner, men avviker noe."; break;
    default:
        linje += "materialet finnes kanskje ikke i biblioteket, eller målingen har feil.";
        if (o.Robust) linje += " Kjernen følger ikke katalogkurven tett.";
        break;
    }
    std::vector<std::string> grunner;
    if (v.MarginForLiten && v.Grunnlag == skGod) {
        grunner.push_back("andre materialer passer nesten like godt");
    }
    if (v.CpPaaGrensen) grunner.push_back("Cp ligger på øvre grense");
    if (v.ForeslaattN > 0) grunner.push_back("antall vindinger ser ut til å være feil");
    if (v.Sikkerhet < v.Grunnlag && !grunner.empty()) {
        linje += " Senket fordi ";
        for (std::size_t i = 0; i < grunner.size(); ++i) {
            linje += (i == 0 ? "" : (i + 1 == grunner.size() ? " og " : ", ")) + grunner[i];
        }
        linje += ".";
    }
    if (k.Resultater.size() >= 2) {
        const TResultat& nr2 = k.Resultater[1];
        if (!std::isnan(nr2.Feil) && nr2.Kostnad < b.Kostnad * 1.25 + 0.01) {
            // A name with its own parentheses is set off by commas.
            const std::string& navn = nr2.Material->Navn;
            linje += navn.find('(') == std::string::npos
                         ? " Nr. 2 (" + navn + ") er nesten like god."
                         : " Nr. 2, " + navn + ", er nesten like god.";
        }
    }
    return linje;
}

// The colour code's line: which mix it leaves, or that the measurement or
// the library does not agree with it; empty without a colour code.
std::string FargeLinje(const TVurdering& v, const TSammendrag& s)
{
    if (v.Fargekode <= 0) return {};
    const TFargekode& f = Fargekoder[static_cast<std::size_t>(v.Fargekode)];
    const std::string kode = "fargekoden " + FargekodeTekst(v.Fargekode);
    if (!v.FargeIBiblioteket) {
        return "Biblioteket har ikke blandingen -" + std::to_string(f.Blanding) + " som " + kode +
               " viser til; jernpulverblandinger er ikke prøvd.";
    }
    if (v.FargeMotsies) {
        std::string linje = "Målingen passer ikke med " + kode;
        if (!std::isnan(s.MaaltMuI)) linje += ": µi ≈ " + FormaterTall(s.MaaltMuI, 0);
        return linje + ".";
    }
    return "Fargekode " + FargekodeTekst(v.Fargekode) +
           ": av jernpulverblandingene er bare -" + std::to_string(f.Blanding) + " prøvd.";
}

// A frequency in few characters for a range: "10 kHz", "2,5 MHz".
std::string KortFrekvens(double f)
{
    const char* enhet = "Hz";
    double v = f;
    if (f >= 1e9) {
        v = f / 1e9;
        enhet = "GHz";
    } else if (f >= 1e6) {
        v = f / 1e6;
        enhet = "MHz";
    } else if (f >= 1e3) {
        v = f / 1e3;
        enhet = "kHz";
    }
    return FormaterKort(v, v < 10.0 ? 2 : (v < 100.0 ? 1 : 0)) + " " + enhet;
}

}  // namespace

TResultatRad ResultatRad(int nr, const TResultat& r, bool ukjente_maal, bool ikke_skillbar)
{
    const TMaterial& m = *r.Material;
    TResultatRad rad;
    rad[0] = std::to_string(nr) + (ikke_skillbar ? IkkeSkillbarMerke : "");
    rad[1] = m.Navn;
    rad[2] = m.Type;
    rad[7] = FormaterTall(r.Dekning * 100.0, 0) + " %";
    rad[8] = std::isfinite(r.Kostnad) ? FormaterTall(r.Kostnad, 3) : "–";
    if (std::isnan(r.Feil)) {
        rad[3] = rad[4] = FormaterTall(r.Feil, 1);  // "–"
        rad[9] = "Materialdataene dekker for få av målepunktene. " + m.Merknad;
        return rad;
    }
    rad[3] = FormaterTall(r.ZAvvik * 100.0, 1) + " %";
    rad[4] = FormaterTall(r.Fasefeil, 1) + "°";
    rad[5] = ukjente_maal ? "–" : FormaterTall(r.MuSkala, 2);
    rad[6] = FormaterTall(r.CpPF, 2);
    rad[9] = m.Merknad;
    return rad;
}

std::vector<TResultatRad> ResultatRader(const TAnalyseKjoring& k, const TAnalyseOppsett& o)
{
    std::vector<TResultatRad> rader;
    rader.reserve(k.Resultater.size());
    const bool merk = k.AntIkkeSkillbare >= 2;
    for (std::size_t i = 0; i < k.Resultater.size(); ++i) {
        const int nr = static_cast<int>(i) + 1;
        rader.push_back(
            ResultatRad(nr, k.Resultater[i], o.UkjenteMaal, merk && nr <= k.AntIkkeSkillbare));
    }
    return rader;
}

std::vector<std::string> IkkeSkillbareNavn(const TAnalyseKjoring& k)
{
    std::vector<std::string> navn;
    for (int i = 0; i < k.AntIkkeSkillbare && i < static_cast<int>(k.Resultater.size()); ++i) {
        navn.push_back(k.Resultater[static_cast<std::size_t>(i)].Material->Navn);
    }
    return navn;
}

std::vector<std::string> SammendragLinjer(const TAnalyseKjoring& k, std::size_t antall_punkter,
                                          const std::string& kildetekst,
                                          const TAnalyseOppsett& o)
{
    if (!k.GyldigeMaal) return {TekstUgyldigeMaal};
    if (antall_punkter == 0) return {TekstIngenData};

    const TSammendrag& s = k.Sammendrag;
    std::vector<std::string> linjer;

    std::string data = "Data: " + kildetekst + " – " + std::to_string(antall_punkter) +
                       " punkter, " + std::to_string(s.AntGyldige) + " gyldige, " +
                       std::to_string(s.AntIAnalyse) + " brukt i analysen";
    if (s.AntGyldige > 0) {
        data += " (" + FormaterFrekvens(s.FGyldigFra) + " – " + FormaterFrekvens(s.FGyldigTil) + ")";
    }
    const int maate = MaateFraIndeks(o.Maate);
    data += std::string(". Målemåte: ") + MaalemaateTekster[maate] + ".";
    linjer.push_back(data);

    // A run put together without its judgement (KjorAnalyse always judges)
    // is judged here, by the same rules.
    TVurdering vurdert;
    if (!k.Vurdering.HarSvar) {
        Vurder(k.ZPunkter, s, k.Resultater, k.AntIkkeSkillbare, o, vurdert);
    }
    const TVurdering& v = k.Vurdering.HarSvar ? k.Vurdering : vurdert;
    std::string mu;
    if (!std::isnan(s.MaaltMuI)) {
        if (o.Robust && s.MuIFrekvens > MaksMuIFrekvens) {
            // So high up µ' is no longer the initial permeability.
            mu = "Målt µ' ≈ " + FormaterTall(s.MaaltMuI, 0) + " ved " +
                 FormaterFrekvens(s.MuIFrekvens) +
                 " (laveste brukbare frekvens; µi er ikke målt).  ";
        } else {
            mu = "Målt µi ≈ " + FormaterTall(s.MaaltMuI, 0) + " (µ' ved " +
                 FormaterFrekvens(s.MuIFrekvens) + ").  ";
        }
    }
    mu += std::isnan(s.FRlikX) ? "R = X finnes ikke i det gyldige området."
                               : "R = X ved " + FormaterFrekvens(s.FRlikX) + ".";
    linjer.push_back(mu);

    if (!k.Resultater.empty() && !std::isnan(k.Resultater[0].Feil)) {
        const TResultat& b = k.Resultater[0];
        const std::vector<std::string> settet = IkkeSkillbareNavn(k);
        if (v.ForLiteData) {
            linjer.push_back("Ikke noe sikkert treff: for lite data. Nærmest kommer " +
                             b.Material->Navn + " (" + b.Material->Type + ").");
        } else {
            linjer.push_back(o.Robust && settet.size() >= 2 ? IkkeSkillbarLinje(settet)
                                                            : BesteTreffLinje(b, o));
        }
        linjer.push_back(SikkerhetLinje(k, v, o));

        const double skala = o.Robust ? v.FriMuSkala : b.MuSkala;
        if (!o.UkjenteMaal && (skala < 0.74 || skala > 1.35)) {
            linjer.push_back("µ-skala langt fra 1: sjekk målene og antall vindinger.");
        }
    }

    const std::string farge = FargeLinje(v, s);
    if (!farge.empty()) linjer.push_back(farge);
    if (!v.IkkeProvd.empty()) {
        std::string linje = "Ikke prøvd (katalogkurven dekker ikke målingen): ";
        for (std::size_t i = 0; i < v.IkkeProvd.size(); ++i) {
            const TIkkeProvd& ip = v.IkkeProvd[i];
            linje += (i > 0 ? ", " : "") + ip.Material->Navn + " (" + KortFrekvens(ip.FFra) +
                     "–" + KortFrekvens(ip.FTil) + ")";
        }
        linjer.push_back(linje + ".");
    }

    const std::string merknader = Trim(s.Merknader);
    if (!merknader.empty()) linjer.push_back(merknader);
    return linjer;
}

std::string SammendragTekst(const TAnalyseKjoring& k, std::size_t antall_punkter,
                            const std::string& kildetekst, const TAnalyseOppsett& o)
{
    std::string tekst;
    for (const std::string& linje : SammendragLinjer(k, antall_punkter, kildetekst, o)) {
        if (!tekst.empty()) tekst += "\r\n";
        tekst += linje;
    }
    return tekst;
}
