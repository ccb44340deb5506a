#include "presentasjon.h"

#include "familie.h"
#include "fargekode.h"
#include "punkter.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
std::string BesteTreffLinje(const TResultat& b, const TAnalyseOppsett& o,
                            const std::string& navn)
{
    const TMaterial& m = *b.Material;
    // A name with its own parenthesis gets the type after a comma.
    const std::string type = navn.find('(') == std::string::npos ? " (" + m.Type + ")"
                                                                 : ", " + m.Type;
    std::string beste = "Beste treff: " + navn + type + ", avvik i |Z| " +
                        FormaterTall(b.ZAvvik * 100.0, 1) + " %, fasefeil " +
                        FormaterTall(b.Fasefeil, 1) + "°";
    if (!o.UkjenteMaal) beste += ", µ-skala " + FormaterTall(b.MuSkala, 2);
    beste += ", Cp " + FormaterTall(b.CpPF, 2) + " pF. Katalog: µi " +
             FormaterTall(KatalogMuI(m), 0);
    const double rx = KatalogRlikX(m);
    if (!std::isnan(rx)) beste += ", R = X ved " + FormaterFrekvens(rx);
    return beste + ".";
}

// A list of names "A, B og C", at most `maks` named, then "og N til".
std::string Liste(const std::vector<std::string>& navn, std::size_t maks, bool og = false)
{
    std::string linje;
    const std::size_t navngitt = std::min(navn.size(), maks);
    for (std::size_t i = 0; i < navngitt; ++i) {
        const bool siste = og && i + 1 == navngitt && navngitt == navn.size() && i > 0;
        linje += (i == 0 ? "" : (siste ? " og " : ", ")) + navn[i];
    }
    if (navn.size() > navngitt) linje += " og " + std::to_string(navn.size() - navngitt) + " til";
    return linje;
}

// " eller tilsvarende (TDK K10, …)", or empty without equivalents.
std::string TilsvarendeTekst(const std::vector<std::string>& tilsvarende)
{
    if (tilsvarende.empty()) return {};
    return " eller tilsvarende (" + Liste(tilsvarende, MaksIkkeSkillbareNavngitt) + ")";
}

// Whether the set holds a family that is neither the best's nor an
// equivalent of it.
bool SettetHarAndre(const TVurdering& v)
{
    for (const std::string& f : v.Sett) {
        if (f != v.Familie &&
            std::find(v.Tilsvarende.begin(), v.Tilsvarende.end(), f) == v.Tilsvarende.end()) {
            return true;
        }
    }
    return false;
}

// The line of the prediction set.
std::string SettLinje(const TVurdering& v)
{
    const std::string dekning = FormaterTall(100.0 * SettDekning, 0) + " %";
    if (!SettetHarAndre(v)) {
        return "Med " + dekning + " sikkerhet er kjernen " + v.Familie +
               (v.Tilsvarende.empty() ? "." : " eller et tilsvarende materiale.");
    }
    return "Med " + dekning + " sikkerhet er kjernen en av disse: " +
           Liste(v.Sett, MaksSettNavngitt) + ".";
}

// The confidence line: the grade, what it means, why it was lowered, and
// the next family when it is nearly as good.
std::string SikkerhetLinje(const TAnalyseKjoring& k, const TVurdering& v,
                           const TAnalyseOppsett& o)
{
    if (v.Sikkerhet == skIngen) {
        if (v.MaateMotsagt) {
            return "Sikkerhet: ingen – dataene passer ikke med målemåten: " + v.MaateGrunn + ".";
        }
        return "Sikkerhet: ingen – for lite data til å avgjøre: " + v.ForLiteDataGrunn + ".";
    }
    const TResultat& b = k.Resultater[0];
    std::string linje = std::string("Sikkerhet: ") + SikkerhetOrd(v.Sikkerhet) + " – ";
    // The robust grades say what the calibration found for the grade shown;
    // the classic ones describe the fit the grade came from.
    if (o.Robust) {
        switch (v.Sikkerhet) {
        case skGod: linje += GodForklaring; break;
        case skMiddels: linje += MiddelsForklaring; break;
        default:
            if (SettetHarAndre(v)) linje += EnGjetningBlant;
            linje += o.UkjenteMaal ? SvakUkjenteMaalForklaring : SvakForklaring;
            break;
        }
    } else switch (v.Grunnlag) {
    case skGod: linje += "målingen følger katalogkurven tett."; break;
    case skMiddels: linje += "kurveformen ligner, men avviker noe."; break;
    default:
        linje += "materialet finnes kanskje ikke i biblioteket, eller målingen har feil.";
        break;
    }
    std::vector<std::string> grunner;
    if (v.MarginForLiten && v.Grunnlag == skGod) {
        grunner.push_back("andre materialer passer nesten like godt");
    }
    if (!v.NivaaSosken.empty() && v.Grunnlag == skGod) {
        grunner.push_back("bare µ-nivået skiller den fra kurver med samme form");
    }
    if (v.TilledningUkjent && !o.UkjenteMaal && (o.Robust ? v.Grunnlag > skSvak : v.Grunnlag == skGod)) {
        grunner.push_back("tilledningene kan være en stor del av målingen og Ls ikke er oppgitt");
    }
    if (v.SkalaLangtFra1) grunner.push_back("µ-nivået ikke passer med materialet");
    if (v.CpPaaGrensen) grunner.push_back("Cp ligger på øvre grense");
    if (v.PasserIkke) grunner.push_back("ingen av materialene passer godt");
    if (v.ForeslaattN > 0) grunner.push_back("antall vindinger ser ut til å være feil");
    if (v.Sikkerhet < v.Grunnlag && !grunner.empty()) {
        linje += " Senket fordi ";
        for (std::size_t i = 0; i < grunner.size(); ++i) {
            linje += (i == 0 ? "" : (i + 1 == grunner.size() ? " og " : ", ")) + grunner[i];
        }
        linje += ".";
    }
    // The next family: a second table of the same mix is no rival, and with
    // the robust fit neither is an equivalent. It is named as the table's
    // row of it is.
    const std::size_t i = o.Robust ? NesteAndre(k.Resultater, v.Tilsvarende)
                                   : NesteFamilie(k.Resultater);
    // With the robust fit the set says who is nearly as good: the next
    // family is named only when it is in it.
    if (i < k.Resultater.size() && (!o.Robust || static_cast<int>(i) < v.AntISettet)) {
        const TResultat& nr2 = k.Resultater[i];
        if (!std::isnan(nr2.Feil) && nr2.Kostnad < b.Kostnad * 1.25 + 0.01) {
            linje += " Neste familie, " + nr2.Material->Navn + ", er nesten like god (nr. " +
                     std::to_string(i + 1) + " i tabellen).";
        }
    }
    return linje;
}

// The line for iron-powder curves of one shape in the set: the shape
// cannot tell them apart, the level decides, and how far the measured level
// is from each (the µ-scale the measurement asks for); empty when the best
// shares its shape with no other curve of the set.
std::string BareNivaaLinje(const TAnalyseKjoring& k, const TAnalyseOppsett& o)
{
    if (!o.Robust || k.Resultater.empty() || k.Resultater[0].Material == nullptr) return {};
    const TResultat& b = k.Resultater[0];
    std::vector<const TResultat*> like{&b};
    for (int i = 1; i < k.AntIkkeSkillbare && i < static_cast<int>(k.Resultater.size()); ++i) {
        const TResultat& r = k.Resultater[static_cast<std::size_t>(i)];
        if (BareNivaa(*b.Material, *r.Material)) like.push_back(&r);
    }
    // Curves of the same shape outside the set whose level lies near: the
    // answer rests on the level even so.
    for (const std::size_t i : k.Vurdering.NivaaSosken) {
        const TResultat* r = &k.Resultater[i];
        if (std::find(like.begin(), like.end(), r) == like.end()) like.push_back(r);
    }
    if (like.size() < 2) return {};
    std::string linje = "Kurveformen skiller ikke ";
    for (std::size_t i = 0; i < like.size(); ++i) {
        linje += (i == 0 ? "" : (i + 1 == like.size() ? " og " : ", ")) + like[i]->Material->Navn;
    }
    if (o.UkjenteMaal) {
        return linje + ": bare µ-nivået skiller dem, og med ukjente mål er det ikke kjent.";
    }
    linje += ": µ-nivået avgjør. Målingen ber om µ-skala ";
    for (std::size_t i = 0; i < like.size(); ++i) {
        const double s = std::isfinite(like[i]->FriMuSkala) ? like[i]->FriMuSkala
                                                              : like[i]->MuSkala;
        linje += (i == 0 ? "" : (i + 1 == like.size() ? " og " : ", ")) + FormaterTall(s, 2) +
                 " for " + like[i]->Material->Navn;
    }
    return linje + " (1 er katalogens nivå).";
}

// The lines that lead the summary when another number of turns fits
// clearly better: the suggestion, and the answer with it.
std::vector<std::string> VindingLinjer(const TVurdering& v, const TAnalyseOppsett& o)
{
    std::vector<std::string> linjer;
    const std::string ny = std::to_string(v.ForeslaattN);
    linjer.push_back("Antall vindinger ser feil ut: målingen passer mye bedre med N = " + ny +
                     " enn med N = " + std::to_string(o.KjerneMaal.N) + ".");
    const TSvarVedN& svar = v.VedForeslaattN;
    if (svar.N <= 0 || svar.Beste == nullptr) return linjer;
    std::string linje = "Med N = " + ny + ": " + svar.FamilieVisning +
                        TilsvarendeTekst(svar.Tilsvarende) + ", sikkerhet " +
                        SikkerhetOrd(svar.Sikkerhet);
    linjer.push_back(linje + ". Sett N = " + ny + " for hele svaret.");
    return linjer;
}

// The colour code's line: which mix it leaves, or that the measurement or
// the library does not agree with it; empty without a colour code.
std::string FargeLinje(const TVurdering& v, const TSammendrag& s)
{
    if (v.FargeUtenTreff > 0) {
        std::string linje = "Ingen blanding med fargekoden " + FargekodeTekst(v.FargeUtenTreff) +
                            " passer målingen";
        if (!std::isnan(s.MaaltMuI) && s.MaaltMuI > 0.0) {
            linje += " (målt µi ≈ " + FormaterTall(s.MaaltMuI, 0) + ")";
        }
        return linje + ": svaret er gitt uten fargekoden.";
    }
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

// The lines that lead when nothing fits well: which shape fits best, and
// at what level, with the turns that level points to.
std::vector<std::string> PasserIkkeLinjer(const TAnalyseKjoring& k, const TVurdering& v,
                                          const TAnalyseOppsett& o)
{
    std::vector<std::string> linjer;
    const TResultat& b = k.Resultater[0];
    const std::string avvik = " (beste treff: avvik i |Z| " + FormaterTall(b.ZAvvik * 100.0, 0) +
                              " %, fasefeil " + FormaterTall(b.Fasefeil, 0) + "°)";
    if (o.UkjenteMaal) {
        linjer.push_back("Ingen av materialene passer godt med kurveformen i målingen" + avvik +
                         ": materialet finnes kanskje ikke i biblioteket, eller målingen har feil.");
        return linjer;
    }
    linjer.push_back("Ingen av materialene passer godt med disse målene og vindingene" + avvik + ".");
    if (v.FormBeste == nullptr || !(v.FormNivaa > 0.0)) return linjer;
    const double s = v.FormNivaa;
    std::string linje = "Kurveformen passer best med " + v.FormBeste->Navn;
    if (std::fabs(std::log(s)) <= std::log(VindingSkalaToleranse)) {
        return {linjer[0], linje + " på katalogens nivå: materialet finnes kanskje ikke i "
                                   "biblioteket, eller målingen har feil (målemåten, kalibreringen)."};
    }
    const double faktor = s >= 1.0 ? s : 1.0 / s;
    linje += ", men bare med µ-nivå " + FormaterTall(faktor, faktor < 10.0 ? 1 : 0) + " × " +
             (s >= 1.0 ? "høyere" : "lavere") + ": sjekk N";
    const int n = o.KjerneMaal.N;
    const long nn = std::lround(n * std::sqrt(s));
    if (nn >= 1 && nn != n) linje += " (" + std::to_string(nn) + "?)";
    linjer.push_back(linje + " og målene.");
    return linjer;
}

// The standard cores whose L0 explains the level with the turns given.
std::string KjerneLinje(const TVurdering& v, const TAnalyseOppsett& o)
{
    std::string liste;
    for (std::size_t i = 0; i < v.AndreKjerner.size(); ++i) {
        liste += (i == 0 ? "" : (i + 1 == v.AndreKjerner.size() ? " eller " : ", ")) +
                 v.AndreKjerner[i];
    }
    return "Eller er målene feil: med N = " + std::to_string(o.KjerneMaal.N) +
           " passer nivået med en kjerne med " + FormaterTall(v.KjerneNivaa, 1) +
           " × så stor L0 som den oppgitte, f.eks. " + liste +
           ". Sjekk at kjernen i boksene er den som ble målt.";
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

TResultatRad ResultatRad(int nr, const TResultat& r, bool ukjente_maal, bool ikke_skillbar,
                         bool robust)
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
    if (robust && TapAnslag(m)) rad[9] += " " + std::string(TapAnslagMerknad);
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
            ResultatRad(nr, k.Resultater[i], o.UkjenteMaal, merk && nr <= k.AntIkkeSkillbare,
                        o.Robust));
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

TMuIVisning MuIVisning(const TSammendrag& s, const TVurdering& v, const TAnalyseOppsett& o)
{
    // A µ that is not positive is no permeability: the method or the
    // calibration is wrong, which the summary's other lines say.
    if (std::isnan(s.MaaltMuI) || s.MaaltMuI <= 0.0 || v.MaateMotsagt) return mvIngen;
    // So high up µ' is no longer the initial permeability.
    if (o.Robust && s.MuIFrekvens > MaksMuIFrekvens) return mvBareMu;
    return mvMuI;
}

double MaaltMuI(const TAnalyseKjoring& k, const TAnalyseOppsett& o)
{
    return MuIVisning(k.Sammendrag, k.Vurdering, o) == mvMuI ? k.Sammendrag.MaaltMuI
                                                              : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::string> SammendragLinjer(const TAnalyseKjoring& k, std::size_t antall_punkter,
                                          const std::string& kildetekst,
                                          const TAnalyseOppsett& o)
{
    if (!k.GyldigeMaal) return {TekstUgyldigeMaal};
    if (antall_punkter == 0) return {TekstIngenData};

    const TSammendrag& s = k.Sammendrag;
    std::vector<std::string> linjer = k.Innledning;

    // A run put together without its judgement (KjorAnalyse always judges)
    // is judged here, by the same rules.
    TVurdering vurdert;
    if (!k.Vurdering.HarSvar && !k.Vurdering.ForLiteData && !k.Vurdering.MaateMotsagt) {
        Vurder(k.ZPunkter, s, k.Resultater, o, vurdert);
    }
    const TVurdering& v =
        (k.Vurdering.HarSvar || k.Vurdering.ForLiteData || k.Vurdering.MaateMotsagt) ? k.Vurdering
                                                                                      : vurdert;
    const bool harTreff = !k.Resultater.empty() && !std::isnan(k.Resultater[0].Feil);

    // What leads: a method the data contradict; a better number of turns
    // (the answer with it first, then the answer with the turns given,
    // marked as such); a fit that fits nothing.
    if (v.MaateMotsagt) {
        std::string linje = "Dataene ser ikke ut som en måling med målemåten «" +
                            std::string(MaalemaateTekster[static_cast<std::size_t>(
                                MaateFraIndeks(o.Maate))]) +
                            "»";
        if (!v.MaaterSomPasser.empty()) {
            std::vector<std::string> navn;
            for (const TMaalemaate m : v.MaaterSomPasser) {
                navn.push_back("«" + std::string(MaalemaateTekster[static_cast<std::size_t>(m)]) + "»");
            }
            linje += ". De ser ut som " + Liste(navn, navn.size(), true) + ": velg målemåten som ble brukt.";
        } else {
            linje += ", og ikke som noen annen målemåte heller: sjekk kalibreringen og fiksturen.";
        }
        linjer.push_back(linje);
    } else if (v.ForeslaattN > 0) {
        for (const std::string& linje : VindingLinjer(v, o)) linjer.push_back(linje);
    } else if (v.PasserIkke && harTreff) {
        for (const std::string& linje : PasserIkkeLinjer(k, v, o)) linjer.push_back(linje);
    }
    if (!v.AndreKjerner.empty() && !v.MaateMotsagt) linjer.push_back(KjerneLinje(v, o));

    // The data line: the analysed range, and the valid one where it differs.
    double fraA = 0.0, tilA = 0.0;
    for (const TZPunkt& p : k.ZPunkter) {
        if (!p.IAnalyse) continue;
        if (fraA == 0.0) fraA = p.Frekvens;
        tilA = p.Frekvens;
    }
    std::string data = "Data: " + kildetekst + " – " + std::to_string(antall_punkter) +
                       " punkter, " + std::to_string(s.AntGyldige) + " gyldige, " +
                       std::to_string(s.AntIAnalyse) + " brukt i analysen";
    if (s.AntIAnalyse > 0 && tilA > 0.0) {
        data += " (" + FormaterFrekvens(fraA) + " – " + FormaterFrekvens(tilA);
        if (s.AntGyldige > 0 && (s.FGyldigFra != fraA || s.FGyldigTil != tilA)) {
            data += "; gyldige " + FormaterFrekvens(s.FGyldigFra) + " – " +
                    FormaterFrekvens(s.FGyldigTil);
        }
        data += ")";
    } else if (s.AntGyldige > 0) {
        data += " (gyldige " + FormaterFrekvens(s.FGyldigFra) + " – " + FormaterFrekvens(s.FGyldigTil) + ")";
    }
    const int maate = MaateFraIndeks(o.Maate);
    data += std::string(". Målemåte: ") + MaalemaateTekster[maate] + ".";
    linjer.push_back(data);

    // The lowest usable µ', as µi only where it is one (MuIVisning).
    std::string mu;
    const TMuIVisning muVisning = MuIVisning(s, v, o);
    if (muVisning == mvBareMu) {
        mu = "Målt µ' ≈ " + FormaterTall(s.MaaltMuI, 0) + " ved " + FormaterFrekvens(s.MuIFrekvens) +
             " (laveste brukbare frekvens; µi er ikke målt).  ";
    } else if (muVisning == mvMuI) {
        mu = "Målt µi ≈ " + FormaterTall(s.MaaltMuI, 0) + " (µ' ved " +
             FormaterFrekvens(s.MuIFrekvens) + ").  ";
    }
    mu += std::isnan(s.FRlikX) ? "R = X finnes ikke i det gyldige området."
                               : "R = X ved " + FormaterFrekvens(s.FRlikX) + ".";
    linjer.push_back(mu);

    if (v.MaateMotsagt) {
        linjer.push_back("Ikke noe treff: med denne målemåten kan dataene ikke sammenlignes med "
                         "materialene.");
        linjer.push_back(SikkerhetLinje(k, v, o));
    } else if (harTreff) {
        const TResultat& b = k.Resultater[0];
        if (v.ForeslaattN > 0) {
            linjer.push_back("Svaret under gjelder N = " + std::to_string(o.KjerneMaal.N) +
                             " som oppgitt:");
        }
        if (v.ForLiteData) {
            linjer.push_back("Ikke noe sikkert treff: for lite data. Nærmest kommer " +
                             b.Material->Navn + " (" + b.Material->Type + ").");
        } else {
            const std::string navn = v.FamilieVisning + TilsvarendeTekst(v.Tilsvarende);
            linjer.push_back(o.Robust ? "Beste treff: " + navn + "." : BesteTreffLinje(b, o, navn));
            linjer.push_back(SettLinje(v));
        }
        linjer.push_back(SikkerhetLinje(k, v, o));

        const std::string nivaa = BareNivaaLinje(k, o);
        if (!nivaa.empty()) linjer.push_back(nivaa);

        const double skala = o.Robust ? v.FriMuSkala : b.MuSkala;
        if (!o.UkjenteMaal && (skala < SkalaLangtFraUnder || skala > SkalaLangtFraOver)) {
            linjer.push_back("µ-skala langt fra 1: sjekk målene og antall vindinger.");
        }
    } else if (v.ForLiteData) {
        // Nothing could be fitted: no answer, and why.
        linjer.push_back(SikkerhetLinje(k, v, o));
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
