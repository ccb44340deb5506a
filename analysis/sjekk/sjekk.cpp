#include "sjekk.h"

#include "familie.h"
#include "kontroll.h"
#include "punkter.h"
#include "tekstfil.h"
#include "tilpasning.h"
#include "vurdering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;

// ---------------------------------------------------------------- texts

// A value with three significant digits, decimal comma: 812, 10,2, 0,083.
std::string Tre(double v)
{
    if (!std::isfinite(v)) return "\xE2\x80\x93";
    if (v == 0.0) return "0";
    const int des = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::fabs(v)))), 0, 4);
    return FormaterKort(v, des);
}

std::string Verdi(const TKriterium& k, double v)
{
    return k.Slag == ksRlikX ? FormaterFrekvens(v) : Tre(v);
}

std::string Bandtekst(const TKriterium& k)
{
    const bool fra = std::isfinite(k.Fra), til = std::isfinite(k.Til);
    if (fra && til) return Verdi(k, k.Fra) + "\xE2\x80\x93" + Verdi(k, k.Til);
    if (fra) return "over " + Verdi(k, k.Fra);
    if (til) return "h\xC3\xB8yst " + Verdi(k, k.Til);
    return "\xE2\x80\x93";
}

std::string MaaltTekst(const TKriterium& k) { return Verdi(k, k.Maalt); }

void SettTekst(TKriterium& k)
{
    k.Tekst = k.Navn + " " + MaaltTekst(k);
    if (std::isfinite(k.Nominelt)) k.Tekst += " (nominelt " + Verdi(k, k.Nominelt) + ")";
    k.Tekst += ", b\xC3\xA5nd " + Bandtekst(k) + ": " + (k.Innenfor ? "innenfor" : "utenfor");
}

bool Innenfor(double v, double fra, double til)
{
    return (!std::isfinite(fra) || v >= fra) && (!std::isfinite(til) || v <= til);
}

// ---------------------------------------------------------------- claims

std::string Smaa(const std::string& t) { return AsciiSmaa(t); }

std::string SisteOrd(const std::string& navn)
{
    const auto p = navn.rfind(' ');
    return p == std::string::npos ? navn : navn.substr(p + 1);
}

// The families of the library in its order, each once.
std::vector<std::string> Familier(const TMaterialer& materialer)
{
    std::vector<std::string> f;
    for (const auto& m : materialer) {
        const std::string navn = MaterialFamilie(*m);
        if (std::find(f.begin(), f.end(), navn) == f.end()) f.push_back(navn);
    }
    return f;
}

std::vector<const TMaterial*> TabellerAv(const TMaterialer& materialer, const std::string& familie)
{
    std::vector<const TMaterial*> t;
    for (const auto& m : materialer) {
        if (MaterialFamilie(*m) == familie) t.push_back(m.get());
    }
    return t;
}

// The maker whose mixes a core of the list is made of, by its name.
std::string ProdusentForKjerne(const std::string& kjerne)
{
    if (kjerne.rfind("FT", 0) == 0) return "Fair-Rite ";
    if (kjerne.rfind("T-", 0) == 0) return "Micrometals -";
    return {};
}

// The mixes a core's remark names after "blanding": "43", "-2".
std::vector<std::string> BlandingerIMerknad(const std::string& merknad)
{
    std::vector<std::string> ut;
    const auto start = merknad.find("blanding");
    if (start == std::string::npos) return ut;
    for (std::size_t i = start; i < merknad.size();) {
        if (merknad[i] >= '0' && merknad[i] <= '9') {
            std::size_t j = i;
            while (j < merknad.size() && merknad[j] >= '0' && merknad[j] <= '9') ++j;
            ut.push_back(merknad.substr(i, j - i));
            i = j;
        } else {
            ++i;
        }
    }
    return ut;
}

// The family of a mix named by its short name; empty with the candidates in
// `flere` when several match and none exactly.
std::string FamilieForKortnavn(const std::vector<std::string>& familier, const std::string& tekst,
                               std::vector<std::string>& flere)
{
    flere.clear();
    const std::string smaa = Smaa(std::string(UtenBlanke(tekst)));
    const std::string norm = Normalisert(tekst);
    if (norm.empty()) return {};
    std::vector<std::string> noyaktig, loselig;
    for (const std::string& f : familier) {
        const std::string sist = SisteOrd(f);
        if (Smaa(sist) == smaa) noyaktig.push_back(f);
        if (Normalisert(sist) == norm || Normalisert(f) == norm) loselig.push_back(f);
    }
    if (noyaktig.size() == 1) return noyaktig.front();
    if (loselig.size() == 1) return loselig.front();
    flere = noyaktig.size() > 1 ? noyaktig : loselig;
    return {};
}

}  // namespace

const char* DomOrd(TDom dom)
{
    switch (dom) {
    case dmStemmer: return "stemmer";
    case dmStemmerIkke: return "stemmer ikke";
    default: return "uavklart";
    }
}

bool TolkOppgitt(const std::string& tekst, const TMaterialer& materialer, const TKjerner& kjerner,
                 TOppgitt& o, std::string& feil)
{
    o = TOppgitt{};
    feil.clear();
    o.Tekst = std::string(UtenBlanke(tekst));
    const std::vector<std::string> familier = Familier(materialer);
    if (o.Tekst.empty()) {
        feil = "oppgitt materiale mangler.";
        return false;
    }
    // A name of the library: a table names itself, a family all its tables.
    for (const auto& m : materialer) {
        if (Smaa(m->Navn) == Smaa(o.Tekst)) {
            o.Familie = MaterialFamilie(*m);
            o.Tabeller = m->Navn == o.Familie ? TabellerAv(materialer, o.Familie)
                                              : std::vector<const TMaterial*>{m.get()};
            return true;
        }
    }
    std::vector<std::string> flere;
    // A part: a core of the list, "-", the mix.
    const auto strek = o.Tekst.rfind('-');
    if (strek != std::string::npos && strek > 0 && strek + 1 < o.Tekst.size()) {
        const std::string kjerne = o.Tekst.substr(0, strek);
        const std::string blanding(UtenBlanke(o.Tekst.substr(strek + 1)));
        const int k = FinnKjerneNavn(kjerner, kjerne);
        if (k >= 0) {
            const std::string& navn = kjerner[static_cast<std::size_t>(k)].Navn;
            const std::string produsent = ProdusentForKjerne(navn);
            std::string familie;
            if (!produsent.empty()) {
                const std::string f = produsent + blanding;
                if (std::find(familier.begin(), familier.end(), f) != familier.end()) familie = f;
            }
            if (familie.empty()) familie = FamilieForKortnavn(familier, blanding, flere);
            if (familie.empty()) {
                feil = "\xC2\xAB" + o.Tekst + "\xC2\xBB: blandingen \xC2\xAB" + blanding +
                       "\xC2\xBB finnes ikke i biblioteket" +
                       (flere.empty() ? std::string(".") : " entydig; mulige: ");
                for (std::size_t i = 0; i < flere.size(); ++i) feil += (i ? ", " : "") + flere[i];
                if (!flere.empty()) feil += ".";
                return false;
            }
            o.Familie = familie;
            o.Tabeller = TabellerAv(materialer, familie);
            o.Kjerne = k;
            o.Del = navn + "-" + blanding;
            return true;
        }
    }
    const std::string familie = FamilieForKortnavn(familier, o.Tekst, flere);
    if (!familie.empty()) {
        o.Familie = familie;
        o.Tabeller = TabellerAv(materialer, familie);
        return true;
    }
    if (!flere.empty()) {
        feil = "\xC2\xAB" + o.Tekst + "\xC2\xBB kan v\xC3\xA6re flere materialer: ";
        for (std::size_t i = 0; i < flere.size(); ++i) feil += (i ? ", " : "") + flere[i];
        feil += ". Skriv hele navnet.";
        return false;
    }
    std::vector<std::string> navn = familier;
    for (const std::string& f : familier) navn.push_back(SisteOrd(f));
    std::vector<std::string> naere;
    for (const std::string& n : NaereNavn(navn, o.Tekst, 10)) {
        // A short name stands for its family.
        std::vector<std::string> ingen;
        const std::string f = std::find(familier.begin(), familier.end(), n) != familier.end()
                                  ? n
                                  : FamilieForKortnavn(familier, n, ingen);
        if (!f.empty() && std::find(naere.begin(), naere.end(), f) == naere.end()) naere.push_back(f);
        if (naere.size() >= 5) break;
    }
    feil = "\xC2\xAB" + o.Tekst + "\xC2\xBB er ikke et materiale i biblioteket";
    if (naere.empty()) {
        feil += " (se kjernfin-cli materialer).";
    } else {
        feil += ". N\xC3\xA6rmeste navn: ";
        for (std::size_t i = 0; i < naere.size(); ++i) feil += (i ? ", " : "") + naere[i];
        feil += ".";
    }
    return false;
}

std::string OppgittNavn(const TOppgitt& o)
{
    if (!o.Del.empty()) return o.Del;
    if (o.Tabeller.size() == 1 && o.Tabeller.front()->Navn != o.Familie) return o.Tabeller.front()->Navn;
    return o.Familie;
}

std::string OppgittTekst(const TOppgitt& o)
{
    return o.Del.empty() ? o.Familie : o.Del + " (" + o.Familie + ")";
}

std::vector<std::string> OppgittValg(const TMaterialer& materialer, const TKjerner& kjerner)
{
    std::vector<std::string> valg = Familier(materialer);
    const std::vector<std::string> familier = valg;
    for (const TKjerne& k : kjerner) {
        const std::string produsent = ProdusentForKjerne(k.Navn);
        if (produsent.empty()) continue;
        for (const std::string& b : BlandingerIMerknad(k.Merknad)) {
            if (std::find(familier.begin(), familier.end(), produsent + b) == familier.end()) continue;
            const std::string del = k.Navn + "-" + b;
            if (std::find(valg.begin(), valg.end(), del) == valg.end()) valg.push_back(del);
        }
    }
    return valg;
}

// ---------------------------------------------------------------- the check

namespace {

// The fit of one claimed table with its dispersion moved by a factor.
struct TSkiftTreff {
    double LnPhi = 0.0;
    bool Brukbar = false;
    double Feil = std::numeric_limits<double>::infinity();
    double Skala = NaN;
    double CpPF = NaN;
    int K = 0;
    double Dekning = 0.0;
};

struct TTabellTreff {
    const TMaterial* Tabell = nullptr;
    double LnPhiFra = 0.0, LnPhiTil = 0.0;  // the band of the shift
    TSkiftTreff Beste;                      // over every shift tried
    TSkiftTreff BesteIBandet;               // within the band
    bool Brukbar = false;
};

// The fit points and weights of a measurement, prepared once.
struct TSjekkGrunnlag {
    const TZPunkter* Punkter = nullptr;
    std::vector<std::size_t> Valgte;
    std::vector<double> Vekter;
    std::vector<double> CpGrid;
    double L0 = 1e-9;
};

TSkiftTreff TilpassSkiftet(const TMaterial& tabell, double lnPhi, const TSjekkGrunnlag& g,
                           TMaterial& skiftet, TTilpasningsArbeid& arbeid)
{
    const double phi = std::exp(lnPhi);
    for (std::size_t i = 0; i < tabell.Frekvenser.size(); ++i) {
        skiftet.Frekvenser[i] = tabell.Frekvenser[i] * phi;
    }
    TTilpasning t;
    // The level is left free (as with unknown dimensions): what the
    // measurement asks for is the question.
    TilpassMaterial(skiftet, *g.Punkter, g.Valgte, g.L0, g.CpGrid, true, arbeid, t, g.Vekter);
    TSkiftTreff s;
    s.LnPhi = lnPhi;
    s.K = t.K;
    s.Dekning = t.Dekning;
    if (t.Tilpasset && t.K >= MinPunkterForSvar && std::isfinite(t.Feil)) {
        s.Brukbar = true;
        s.Feil = t.Feil;
        s.Skala = t.MuSkala;
        s.CpPF = t.CpPF;
    }
    return s;
}

// The band of the shift of each table: the spread of the family's own
// tables (R = X) widened by the factor between cores of one mix.
struct TSkiftBaand {
    const TMaterial* Tabell = nullptr;
    double LnPhiFra = 0.0, LnPhiTil = 0.0;
};

std::vector<TSkiftBaand> SkiftBaand(const TOppgitt& oppgitt)
{
    std::vector<double> rlikx;
    for (const TMaterial* t : oppgitt.Tabeller) {
        const double f = KatalogRlikX(*t);
        if (std::isfinite(f)) rlikx.push_back(f);
    }
    const double lnB = std::log(SjekkFrekvensFaktor);
    std::vector<TSkiftBaand> baand;
    for (const TMaterial* t : oppgitt.Tabeller) {
        TSkiftBaand b{t, -lnB, lnB};
        const double f = KatalogRlikX(*t);
        if (std::isfinite(f)) {
            for (const double r : rlikx) {
                b.LnPhiFra = std::min(b.LnPhiFra, std::log(r / f) - lnB);
                b.LnPhiTil = std::max(b.LnPhiTil, std::log(r / f) + lnB);
            }
        }
        baand.push_back(b);
    }
    return baand;
}

// The level's factor at `tempC` for a table with a temperature coefficient.
double TemperaturFaktor(const TMaterial& t, double tempC)
{
    if (std::fabs(tempC - 25.0) <= 1e-9 || !std::isfinite(t.TempKoeffisient)) return 1.0;
    return std::clamp(1.0 + t.TempKoeffisient * (tempC - 25.0), 0.2, 3.0);
}

// The shift grid: ln φ over ±ln 8 in quarter octaves, the band's ends and
// 0; then the best of the grid refined between its neighbours.
void TilpassTabell(TTabellTreff& tt, const TSjekkGrunnlag& g)
{
    const TMaterial& tabell = *tt.Tabell;
    TMaterial skiftet = tabell;
    TTilpasningsArbeid arbeid;
    std::vector<double> grid;
    const double steg = std::log(2.0) / 4.0;
    for (int i = -12; i <= 12; ++i) grid.push_back(i * steg);
    grid.push_back(tt.LnPhiFra);
    grid.push_back(tt.LnPhiTil);
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end(),
                           [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
               grid.end());
    std::vector<TSkiftTreff> treff;
    treff.reserve(grid.size());
    for (const double l : grid) treff.push_back(TilpassSkiftet(tabell, l, g, skiftet, arbeid));
    // A shift that moves the table off part of the measurement is not
    // compared with one that covers it: only those covering nearly as many
    // points as the table does within its band.
    int kMaks = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const bool iBandet = grid[i] >= tt.LnPhiFra - 1e-9 && grid[i] <= tt.LnPhiTil + 1e-9;
        if (treff[i].Brukbar && iBandet) kMaks = std::max(kMaks, treff[i].K);
    }
    if (kMaks == 0) {
        for (const auto& s : treff) {
            if (s.Brukbar) kMaks = std::max(kMaks, s.K);
        }
    }
    const auto gyldig = [&](const TSkiftTreff& s) {
        return s.Brukbar && s.K >= static_cast<int>(std::ceil(0.9 * kMaks));
    };
    const auto forfin = [&](std::size_t i, double fra, double til) {
        // Golden-section search in ln φ between the neighbours of grid point i.
        double lo = std::max(fra, i > 0 ? grid[i - 1] : grid[i]);
        double hi = std::min(til, i + 1 < grid.size() ? grid[i + 1] : grid[i]);
        TSkiftTreff best = treff[i];
        if (!(hi > lo)) return best;
        const double r = (std::sqrt(5.0) - 1.0) / 2.0;
        double a = hi - r * (hi - lo), b = lo + r * (hi - lo);
        TSkiftTreff fa = TilpassSkiftet(tabell, a, g, skiftet, arbeid);
        TSkiftTreff fb = TilpassSkiftet(tabell, b, g, skiftet, arbeid);
        for (int it = 0; it < 8; ++it) {
            if ((gyldig(fa) ? fa.Feil : 1e300) < (gyldig(fb) ? fb.Feil : 1e300)) {
                hi = b;
                b = a;
                fb = fa;
                a = hi - r * (hi - lo);
                fa = TilpassSkiftet(tabell, a, g, skiftet, arbeid);
            } else {
                lo = a;
                a = b;
                fa = fb;
                b = lo + r * (hi - lo);
                fb = TilpassSkiftet(tabell, b, g, skiftet, arbeid);
            }
        }
        for (const TSkiftTreff* s : {&fa, &fb}) {
            if (gyldig(*s) && s->Feil < best.Feil) best = *s;
        }
        return best;
    };
    std::size_t iBest = grid.size(), iBand = grid.size();
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (!gyldig(treff[i])) continue;
        if (iBest == grid.size() || treff[i].Feil < treff[iBest].Feil) iBest = i;
        const bool iBandet = grid[i] >= tt.LnPhiFra - 1e-9 && grid[i] <= tt.LnPhiTil + 1e-9;
        if (iBandet && (iBand == grid.size() || treff[i].Feil < treff[iBand].Feil)) iBand = i;
    }
    if (iBest == grid.size()) return;
    tt.Brukbar = true;
    tt.Beste = forfin(iBest, -1e9, 1e9);
    if (iBand < grid.size()) tt.BesteIBandet = forfin(iBand, tt.LnPhiFra, tt.LnPhiTil);
}

// The relative error of L0 that the calipers give on the dimensions.
double L0Usikkerhet(const TKjerneMaal& k)
{
    const double ln = std::log(k.OD / k.ID);
    if (!(ln > 0.0) || !(k.H > 0.0)) return 0.0;
    return SjekkKaliperMM / k.H + (SjekkKaliperMM / k.OD + SjekkKaliperMM / k.ID) / ln;
}

// The measured impedance with a parallel capacitance taken out.
TKompleks UtenCp(const TZPunkt& p, double cpPF)
{
    if (!(cpPF > 0.0)) return p.Z;
    const double w = 2.0 * Pi * p.Frekvens;
    const TKompleks nevner = TKompleks{1.0, 0.0} - TKompleks{0.0, w * cpPF * 1e-12} * p.Z;
    return Kvotient(p.Z, nevner);
}

// The points of the analysis with Cp taken out: frequency and ln(R/X)
// (+inf where X is not positive), smoothed by a running median of five.
struct TTapPunkt {
    double F = 0.0;
    double LnQ = 0.0;   // ln(R/X)
    double AbsZ = 0.0;  // |Z| as measured
};

std::vector<TTapPunkt> Tapspunkter(const TZPunkter& punkter, double cpPF)
{
    std::vector<TTapPunkt> raa;
    for (const TZPunkt& p : punkter) {
        if (!p.IAnalyse) continue;
        const TKompleks z = UtenCp(p, cpPF);
        double lnq = std::numeric_limits<double>::infinity();
        if (z.imag() > 0.0) {
            lnq = z.real() > 0.0 ? std::log(z.real() / z.imag()) : -50.0;
        }
        raa.push_back({p.Frekvens, lnq, Modulus(p.Z)});
    }
    std::vector<TTapPunkt> glatt = raa;
    for (std::size_t i = 0; i < raa.size(); ++i) {
        std::vector<double> v;
        for (std::size_t j = i >= 2 ? i - 2 : 0; j < std::min(raa.size(), i + 3); ++j) {
            v.push_back(raa[j].LnQ);
        }
        glatt[i].LnQ = Median(v, v.size());
    }
    return glatt;
}

// The phase share an unknown lead inductance ΔL may take at a frequency:
// ΔL over the winding's inductance there.
double LedningsAndel(double deltaL, double l0Skala, double mu1)
{
    return l0Skala > 0.0 && mu1 > 0.0 ? deltaL / (l0Skala * mu1) : 0.0;
}

// tan δ = µ''/µ' of a table at f with its dispersion moved by φ; NaN
// outside its data. An assumed loss gives NaN.
double TapVed(const TMaterial& t, double f, double phi, double* mu1Ut = nullptr)
{
    double m1 = 0.0, m2 = 0.0;
    if (!MuVed(t, f / phi, m1, m2) || !(m1 > 0.0)) return NaN;
    if (mu1Ut) *mu1Ut = m1;
    return m2 / m1;
}

// The phase the core's own deviation from its table, the analyser's
// reference plane and the fit's capacitance may move at `f` (radians).
double FaseMargin(double f)
{
    return SjekkFaseMargin + 2.0 * 2.0 * Pi * f * SjekkReferanseplanPS * 1e-12;
}

// The first frequency of a table where the phase of its impedance comes
// within the phase margin of 45° (`over` false: µ''/µ' ≥ tan(45° − margin)),
// or passes beyond it (`over`: µ''/µ' ≥ tan(45° + margin) times 1 plus the
// leads' share there, since leads in series lower the measured R/X by that
// factor); NaN when it does not within the table.
double ForsteTap(const TMaterial& t, bool over, double deltaL, double l0Skala)
{
    const auto grense = [&](std::size_t i) {
        const double m = FaseMargin(t.Frekvenser[i]);
        return over ? std::tan(Pi / 4.0 + m) * (1.0 + LedningsAndel(deltaL, l0Skala, t.Mu1[i]))
                    : std::tan(Pi / 4.0 - m);
    };
    for (std::size_t i = 0; i < t.Frekvenser.size(); ++i) {
        const double m1 = t.Mu1[i];
        if (!(m1 > 0.0)) return t.Frekvenser[i];  // µ' gone: past any crossing
        const double g = grense(i);
        if (t.Mu2[i] / m1 >= g) {
            if (i == 0) return t.Frekvenser[0];
            // Interpolated in ln f between the rows.
            const double a = t.Mu2[i - 1] / t.Mu1[i - 1] - grense(i - 1), b = t.Mu2[i] / m1 - g;
            const double s = a < 0.0 && b >= 0.0 ? -a / (b - a) : 1.0;
            const double l0 = std::log(t.Frekvenser[i - 1]);
            return std::exp(l0 + s * (std::log(t.Frekvenser[i]) - l0));
        }
    }
    return NaN;
}

// The factors of level a miscount gives (or dimensions wrong by as much),
// with the turns that give it: the turns the analysis suggests, N ± 1, 2N
// and N/2.
struct TForklaring {
    double Faktor;
    int N;
    std::string Tekst;
};

std::vector<TForklaring> Forklaringer(const TAnalyseOppsett& o, const TVurdering& v)
{
    std::vector<TForklaring> f;
    const int n = o.KjerneMaal.N;
    const auto legg_til = [&](int nn) {
        if (nn < 1 || nn == n) return;
        for (const auto& x : f) {
            if (x.N == nn) return;
        }
        const double faktor = (static_cast<double>(nn) / n) * (static_cast<double>(nn) / n);
        f.push_back({faktor, nn,
                     "som med " + std::to_string(nn) + (nn == 1 ? " vinding" : " vindinger") +
                         " i stedet for " + std::to_string(n) + " (eller feil m\xC3\xA5l)"});
    };
    if (v.ForeslaattN > 0) legg_til(v.ForeslaattN);
    legg_til(n + 1);
    legg_til(n - 1);
    legg_til(2 * n);
    if (n % 2 == 0) legg_til(n / 2);
    return f;
}

// The short name of a family for "ikke med 43".
std::string Kortnavn(const std::string& familie) { return SisteOrd(familie); }

}  // namespace

void SjekkKjerne(const TPunkter& punkter, const TAnalyseOppsett& o, const TAnalyseKjoring& k,
                 const TMaterialer& materialer, const TOppgitt& oppgitt, const TSjekkValg& valg,
                 TSjekk& s)
{
    s = TSjekk{};
    s.Familie = oppgitt.Familie;
    s.Oppgitt = OppgittTekst(oppgitt);
    s.TempC = valg.TempC;
    const auto avslutt = [&](TDom dom, const std::string& grunn) {
        s.Dom = dom;
        if (!grunn.empty()) s.Grunn = grunn;
        std::string linje = "Oppgitt " + s.Oppgitt + ": " + DomOrd(s.Dom);
        if (!s.Grunn.empty()) linje += " \xE2\x80\x93 " + s.Grunn;
        if (linje.back() != '.') linje += ".";
        s.Linje = linje;
    };

    if (oppgitt.Tabeller.empty()) return avslutt(dmUavklart, "ingen tabell for materialet");
    if (!ShuntMerknad(punkter, o.Maate).empty()) {
        return avslutt(dmUavklart, "m\xC3\xA5lingen motsier m\xC3\xA5lem\xC3\xA5ten (den ser ut "
                                   "som en S21 shunt-m\xC3\xA5ling)");
    }
    if (!k.GyldigeMaal) return avslutt(dmUavklart, "kjernens m\xC3\xA5l er ugyldige");
    if (k.ZPunkter.empty() || k.Sammendrag.AntIAnalyse < MinPunkterForSvar) {
        return avslutt(dmUavklart, "for f\xC3\xA5 punkter i analysen");
    }
    if (k.Vurdering.ForLiteData) return avslutt(dmUavklart, k.Vurdering.ForLiteDataGrunn);

    TSjekkGrunnlag g;
    g.Punkter = &k.ZPunkter;
    g.Valgte = VelgFitPunkter(k.ZPunkter);
    g.Vekter = RobustVekter(k.ZPunkter, g.Valgte, RobustDeltaLFor(o));
    // The leads the criteria allow for: those of the fixtures in use when
    // none are given, what is left after a measured Ls otherwise.
    const double deltaL = LsOppgitt(o) ? RobustDeltaLMaalt : SjekkLedningMaksNH * 1e-9;
    g.CpGrid = ByggCpGrid(o.CpMaks);
    g.L0 = L0ForTilpasning(o);

    std::vector<TTabellTreff> treff;
    for (const TSkiftBaand& b : SkiftBaand(oppgitt)) {
        TTabellTreff tt;
        tt.Tabell = b.Tabell;
        tt.LnPhiFra = b.LnPhiFra;
        tt.LnPhiTil = b.LnPhiTil;
        TilpassTabell(tt, g);
        treff.push_back(tt);
    }
    const TTabellTreff* beste = nullptr;   // best shape over every shift
    const TTabellTreff* iBandet = nullptr;  // best shape within the band
    for (const TTabellTreff& tt : treff) {
        if (!tt.Brukbar) continue;
        if (!beste || tt.Beste.Feil < beste->Beste.Feil) beste = &tt;
        if (tt.BesteIBandet.Brukbar &&
            (!iBandet || tt.BesteIBandet.Feil < iBandet->BesteIBandet.Feil)) {
            iBandet = &tt;
        }
    }
    if (!beste) {
        return avslutt(dmUavklart, "materialets tabeller dekker for lite av m\xC3\xA5lingen");
    }
    // The level is read where the shape fits within the band; only when no
    // shift within the band fits does it come from the best shift at all
    // (where the measurement covers only the dispersion, level and shift
    // trade against each other).
    // (The shape limit grows with the share of the inductance that unknown
    // leads may make up, since they bend the shape by about that share.)
    const auto formgrense = [&](const TTabellTreff& tt, double skala) {
        return std::hypot(SjekkMaksFormfeil,
                          std::log1p(LedningsAndel(deltaL, g.L0 * skala, KatalogMuI(*tt.Tabell))));
    };
    const bool formIBandet =
        iBandet && iBandet->BesteIBandet.Feil <= formgrense(*iBandet, iBandet->BesteIBandet.Skala);
    const TTabellTreff* nivaa = formIBandet ? iBandet : beste;
    const TSkiftTreff& nivaaTreff = formIBandet ? iBandet->BesteIBandet : beste->Beste;
    s.Tabell = nivaa->Tabell;
    s.FrekvensSkala = std::exp(nivaaTreff.LnPhi);
    const double skala = nivaaTreff.Skala;
    // The winding's inductance per unit µ as the fit scales it (with unknown
    // dimensions L0 is a nominal 1 nH and the scale makes up the rest).
    const double l0Skala = g.L0 * skala;

    // The share of the winding's inductance unknown leads may make up.
    const double andelLedning = LedningsAndel(deltaL, l0Skala, KatalogMuI(*nivaa->Tabell));

    std::vector<std::string> ikkeVurdert;
    bool nivaaVurdert = false;

    // The level.
    if (!o.UkjenteMaal) {
        TKriterium n;
        n.Slag = ksNivaa;
        n.Navn = "\xC2\xB5i";
        const TMaterial& t = *nivaa->Tabell;
        const double tempFaktor = TemperaturFaktor(t, valg.TempC);
        n.Nominelt = KatalogMuI(t) * tempFaktor;
        n.Maalt = skala * KatalogMuI(t);
        s.MuI = n.Maalt;
        const double a = (1.0 + L0Usikkerhet(o.KjerneMaal)) * (1.0 + SjekkNivaaMargin);
        const double l0 = BeregnL0(o.KjerneMaal);
        const double ledning = l0 > 0.0 ? deltaL / l0 : 0.0;
        n.Fra = n.Nominelt * (1.0 - t.ToleranseUnder) / a;
        n.Til = (n.Nominelt * (1.0 + t.ToleranseOver) + ledning) * a;
        n.Innenfor = Innenfor(n.Maalt, n.Fra, n.Til);
        SettTekst(n);
        if (std::fabs(tempFaktor - 1.0) > 1e-12) {
            n.Tekst += " (ved " + FormaterKort(valg.TempC, 1) + " \xC2\xB0" "C)";
        }
        s.Kriterier.push_back(n);
        // Inside only because leads could double the level: that proves
        // nothing.
        if (n.Innenfor && ledning > n.Nominelt * (1.0 + t.ToleranseOver)) {
            ikkeVurdert.push_back("tilledningene kan utgj\xC3\xB8re det meste av niv\xC3\xA5" "et "
                                  "(oppgi Ls eller vikle flere vindinger)");
        } else {
            nivaaVurdert = true;
        }
    } else {
        ikkeVurdert.push_back("uten kjernens m\xC3\xA5l og antall vindinger kan niv\xC3\xA5" "et ikke "
                              "pr\xC3\xB8ves");
    }

    // R = X and the loss tangent, measured with the stray capacitance of
    // the claimed table's fit taken out, up to half the winding's
    // self-resonance (beyond it the capacitance decides R/X).
    // When the claimed tables do not fit, their capacitance means nothing:
    // the analysis' best fit's is taken.
    double cp = formIBandet && std::isfinite(nivaaTreff.CpPF) ? nivaaTreff.CpPF : NaN;
    if (!std::isfinite(cp) && !k.Resultater.empty() && std::isfinite(k.Resultater[0].CpPF)) {
        cp = k.Resultater[0].CpPF;
    }
    if (!std::isfinite(cp)) cp = 0.0;
    std::vector<TTapPunkt> tap = Tapspunkter(k.ZPunkter, cp);
    if (std::isfinite(k.Sammendrag.FResonans)) {
        const double grense = SjekkResonansAndel * k.Sammendrag.FResonans;
        tap.erase(std::remove_if(tap.begin(), tap.end(),
                                 [&](const TTapPunkt& p) { return p.F > grense; }),
                  tap.end());
    }
    bool tapMaalt = true;
    for (const TMaterial* t : oppgitt.Tabeller) tapMaalt = tapMaalt && !TapAnslag(*t);
    bool rxMaalt = false;
    if (tap.size() >= static_cast<std::size_t>(MinPunkterForSvar)) {
        // The first crossing of R/X through 1 in the measurement.
        double f = NaN;
        for (std::size_t i = 1; i < tap.size(); ++i) {
            if (tap[i - 1].LnQ < 0.0 && tap[i].LnQ >= 0.0) {
                f = std::isfinite(tap[i].LnQ)
                        ? Nullgjennomgang(tap[i].LnQ, tap[i - 1].LnQ, tap[i].F, tap[i - 1].F)
                        : tap[i].F;
                break;
            }
        }
        if (std::isfinite(f)) {
            TKriterium r;
            r.Slag = ksRlikX;
            r.Navn = "R = X";
            r.Nominelt = KatalogRlikX(*nivaa->Tabell);
            double fra = std::numeric_limits<double>::infinity();
            double til = 0.0;
            for (const TTabellTreff& tt : treff) {
                const TMaterial& t = *tt.Tabell;
                const double top = t.Frekvenser.back();
                // An assumed loss says nothing of where R = X lies, except
                // that it is not within the table's range.
                const bool anslag = TapAnslag(t);
                const double a = anslag ? NaN : ForsteTap(t, false, 0.0, 0.0);
                const double b = anslag ? NaN : ForsteTap(t, true, RobustDeltaLFor(o), l0Skala);
                fra = std::min(fra, std::isfinite(a) ? a : top);
                til = std::max(til, std::isfinite(b) ? b : std::numeric_limits<double>::infinity());
            }
            r.Fra = fra / SjekkFrekvensFaktor;
            r.Til = std::isfinite(til) ? til * SjekkFrekvensFaktor : NaN;
            r.Maalt = f;
            r.Innenfor = Innenfor(f, r.Fra, r.Til);
            s.FRlikX = f;
            SettTekst(r);
            s.Kriterier.push_back(r);
            rxMaalt = true;
        }
    }

    // Without R = X in the measurement: the loss tangent at up to three
    // frequencies where the measurement and the tables cover them (not for
    // an assumed loss).
    if (!rxMaalt && tapMaalt && tap.size() >= static_cast<std::size_t>(MinPunkterForSvar)) {
        double fra = tap.front().F, til = tap.back().F;
        double tFra = std::numeric_limits<double>::infinity(), tTil = 0.0;
        for (const TMaterial* t : oppgitt.Tabeller) {
            tFra = std::min(tFra, t->Frekvenser.front());
            tTil = std::max(tTil, t->Frekvenser.back());
        }
        fra = std::max(fra, tFra);
        til = std::min(til, tTil);
        if (til > fra * 1.5) {
            for (const double andel : {0.2, 0.5, 0.8}) {
                const double f = std::exp(std::log(fra) + andel * std::log(til / fra));
                std::vector<double> naer, absZ;
                for (const TTapPunkt& p : tap) {
                    if (std::fabs(std::log10(p.F / f)) <= 0.05 && std::isfinite(p.LnQ)) {
                        naer.push_back(p.LnQ);
                        absZ.push_back(p.AbsZ);
                    }
                }
                if (naer.size() < 3) continue;
                TKriterium t;
                t.Slag = ksTapstangens;
                t.Navn = "tan \xCE\xB4 ved " + FormaterFrekvens(f);
                t.Maalt = std::exp(Median(naer, naer.size()));
                double dMin = Pi / 2.0, dMax = 0.0, mu1 = 0.0;
                for (const TTabellTreff& tt : treff) {
                    for (int j = 0; j <= 8; ++j) {
                        const double lp = tt.LnPhiFra + (tt.LnPhiTil - tt.LnPhiFra) * j / 8.0;
                        double m1 = 0.0;
                        const double q = TapVed(*tt.Tabell, f, std::exp(lp), &m1);
                        if (!std::isfinite(q)) continue;
                        if (std::atan(q) < dMin) {
                            dMin = std::atan(q);
                            mu1 = m1;
                        }
                        dMax = std::max(dMax, std::atan(q));
                    }
                }
                if (!(dMax >= dMin)) continue;
                t.Nominelt = TapVed(*nivaa->Tabell, f, 1.0);
                // Leads in series lower the measured R/X.
                const double andelL = LedningsAndel(deltaL, l0Skala, mu1);
                const double stoy = SjekkRStoyOhm / Median(absZ, absZ.size());
                t.Fra = std::max(std::tan(std::max(dMin - FaseMargin(f), 0.0)) / (1.0 + andelL) - stoy,
                                 0.0);
                t.Til = std::tan(std::min(dMax + FaseMargin(f), Pi / 2.0 - 0.01)) + stoy;
                t.Innenfor = Innenfor(t.Maalt, t.Fra, t.Til);
                SettTekst(t);
                s.Kriterier.push_back(t);
            }
        }
    }

    // The shape against the claimed tables, within the band of the shift.
    if (iBandet) {
        TKriterium f;
        f.Slag = ksKurveform;
        f.Navn = "kurveform";
        f.Maalt = iBandet->BesteIBandet.Feil;
        f.Nominelt = 0.0;
        f.Fra = NaN;
        f.Til = formgrense(*iBandet, iBandet->BesteIBandet.Skala);
        f.Innenfor = f.Maalt <= f.Til;
        f.Tekst = "kurveform: avvik " + Tre(f.Maalt) + " mot " + iBandet->Tabell->Navn +
                  " (h\xC3\xB8yst " + Tre(f.Til) + "): " + (f.Innenfor ? "innenfor" : "utenfor");
        s.Kriterier.push_back(f);
    } else {
        TKriterium f;
        f.Slag = ksKurveform;
        f.Navn = "kurveform";
        f.Maalt = NaN;
        f.Til = SjekkMaksFormfeil;
        f.Innenfor = false;
        f.Tekst = "kurveform: ingen tabell av materialet passer innenfor b\xC3\xA5ndet: utenfor";
        s.Kriterier.push_back(f);
    }

    // The verdict.
    std::vector<const TKriterium*> utenfor;
    for (const TKriterium& kr : s.Kriterier) {
        if (!kr.Innenfor) utenfor.push_back(&kr);
    }
    std::string ikke;
    for (std::size_t i = 0; i < ikkeVurdert.size(); ++i) ikke += (i ? "; " : "") + ikkeVurdert[i];
    if (utenfor.empty()) {
        if (!nivaaVurdert) return avslutt(dmUavklart, ikke + "; formen passer");
        std::string grunn;
        for (const TKriterium& kr : s.Kriterier) {
            if (kr.Slag == ksNivaa) grunn = "\xC2\xB5i " + Tre(kr.Maalt) + " innenfor " + Bandtekst(kr);
        }
        for (const TMaterial* t : oppgitt.Tabeller) {
            for (const std::string& f : TilsvarendeFamilier(*t, materialer)) {
                if (f != oppgitt.Familie &&
                    std::find(s.Tilsvarende.begin(), s.Tilsvarende.end(), f) == s.Tilsvarende.end()) {
                    s.Tilsvarende.push_back(f);
                }
            }
        }
        if (!s.Tilsvarende.empty()) {
            grunn += " (eller tilsvarende: ";
            for (std::size_t i = 0; i < s.Tilsvarende.size(); ++i) {
                grunn += (i ? ", " : "") + s.Tilsvarende[i];
            }
            grunn += ")";
        }
        return avslutt(dmStemmer, grunn);
    }
    // Leads that may make up a good part of the inductance raise the level,
    // lower R/X and bend the shape: such deviations are not held against
    // the core.
    if (andelLedning >= SjekkLedningAndel) {
        // A level read from a shape the leads have bent says nothing either.
        const bool formUtenfor = std::any_of(
            s.Kriterier.begin(), s.Kriterier.end(), [](const TKriterium& kr) {
                return kr.Slag == ksKurveform && !(kr.Maalt <= SjekkMaksFormfeil);
            });
        bool ledningene = true;
        for (const TKriterium* kr : utenfor) {
            const bool over = std::isfinite(kr->Til) && kr->Maalt > kr->Til;
            const bool under = std::isfinite(kr->Fra) && kr->Maalt < kr->Fra;
            if ((kr->Slag == ksNivaa && !over && !formUtenfor) || (kr->Slag == ksRlikX && !over) ||
                (kr->Slag == ksTapstangens && !under)) {
                ledningene = false;
            }
        }
        if (ledningene) {
            return avslutt(dmUavklart,
                           "tilledningene kan utgj\xC3\xB8re " +
                               FormaterKort(100.0 * std::min(andelLedning, 9.99), 0) +
                               " % av induktansen og forklare avviket (oppgi Ls eller vikle "
                               "flere vindinger)");
        }
    }
    if (utenfor.size() == 1 && utenfor.front()->Slag == ksNivaa) {
        const TKriterium& n = *utenfor.front();
        const double r = n.Maalt / n.Nominelt;
        const std::vector<TForklaring> forklaringer = Forklaringer(o, k.Vurdering);
        const TForklaring* best = nullptr;
        // A factor explains the level when it is larger than the makers'
        // tolerance can be told from, and the level without it lies within
        // the maker's own tolerance.
        const double under = n.Nominelt * (1.0 - s.Tabell->ToleranseUnder);
        const double over = n.Nominelt * (1.0 + s.Tabell->ToleranseOver);
        for (const TForklaring& f : forklaringer) {
            if (std::fabs(std::log(f.Faktor)) < std::log(SjekkMinForklaring)) continue;
            if (!Innenfor(n.Maalt / f.Faktor, under, over)) continue;
            if (!best || std::fabs(std::log(r / f.Faktor)) < std::fabs(std::log(r / best->Faktor))) {
                best = &f;
            }
        }
        if (best) {
            s.NivaaFaktor = r;
            s.ForklaringN = best->N;
            return avslutt(dmUavklart, "formen passer, men niv\xC3\xA5" "et er " + Tre(r) +
                                           " ganger det nominelle, " + best->Tekst +
                                           ": sjekk vindingene og m\xC3\xA5lene");
        }
    }
    std::string grunn;
    for (std::size_t i = 0; i < utenfor.size(); ++i) {
        const TKriterium& kr = *utenfor[i];
        grunn += (i ? ", " : "") + kr.Navn + " " + MaaltTekst(kr) + " utenfor " + Bandtekst(kr);
    }
    // What the measurement fits instead: the first of the analysis' best
    // families that passes the same check.
    if (valg.FinnPasserMed) {
        TSjekkValg v2 = valg;
        v2.FinnPasserMed = false;
        int provd = 0;
        std::vector<std::string> sett;
        for (const TResultat& r : k.Resultater) {
            if (provd >= 3 || !r.Material || !std::isfinite(r.Kostnad)) break;
            const std::string fam = MaterialFamilie(*r.Material);
            if (fam == oppgitt.Familie ||
                std::find(sett.begin(), sett.end(), fam) != sett.end()) {
                continue;
            }
            sett.push_back(fam);
            ++provd;
            TOppgitt annen;
            annen.Familie = fam;
            annen.Tabeller = TabellerAv(materialer, fam);
            TSjekk s2;
            SjekkKjerne(punkter, o, k, materialer, annen, v2, s2);
            if (s2.Dom == dmStemmer) {
                s.PasserMed = fam;
                break;
            }
        }
    }
    if (!s.PasserMed.empty()) {
        grunn += "; passer med " + s.PasserMed + ", ikke med " + Kortnavn(oppgitt.Familie);
    }
    return avslutt(dmStemmerIkke, grunn);
}

void SjekkPunkter(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
                  const TMaterialer& materialer, const TOppgitt& oppgitt, const TSjekkValg& valg,
                  TAnalyseKjoring& kjoring, TSjekk& sjekk)
{
    KjorAnalyse(punkter, oppsett, materialer, kjoring);
    SjekkKjerne(punkter, oppsett, kjoring, materialer, oppgitt, valg, sjekk);
}

TToleranseBaand ToleranseBaand(const TOppgitt& oppgitt, double fFra, double fTil, double tempC,
                               int antall)
{
    TToleranseBaand b;
    if (!(fFra > 0.0) || !(fTil > fFra) || antall < 2) return b;
    const std::vector<TSkiftBaand> skift = SkiftBaand(oppgitt);
    for (int i = 0; i < antall; ++i) {
        const double f = fFra * std::pow(fTil / fFra, double(i) / (antall - 1));
        double m1Fra = std::numeric_limits<double>::infinity(), m1Til = 0.0;
        double m2Fra = m1Fra, m2Til = 0.0;
        for (const TSkiftBaand& sb : skift) {
            const TMaterial& t = *sb.Tabell;
            const double k = TemperaturFaktor(t, tempC);
            for (int j = 0; j <= 8; ++j) {
                const double phi = std::exp(sb.LnPhiFra + (sb.LnPhiTil - sb.LnPhiFra) * j / 8.0);
                double mu1 = 0.0, mu2 = 0.0;
                if (!MuVed(t, f / phi, mu1, mu2)) continue;
                m1Fra = std::min(m1Fra, mu1 * k * (1.0 - t.ToleranseUnder));
                m1Til = std::max(m1Til, mu1 * k * (1.0 + t.ToleranseOver));
                m2Fra = std::min(m2Fra, mu2 * k * (1.0 - t.ToleranseUnder));
                m2Til = std::max(m2Til, mu2 * k * (1.0 + t.ToleranseOver));
            }
        }
        if (!std::isfinite(m1Fra)) continue;
        b.FMHz.push_back(f / 1e6);
        b.Mu1Fra.push_back(m1Fra);
        b.Mu1Til.push_back(m1Til);
        b.Mu2Fra.push_back(m2Fra);
        b.Mu2Til.push_back(m2Til);
    }
    return b;
}

std::vector<std::string> KriterieLinjer(const TSjekk& s)
{
    std::vector<std::string> l;
    for (const TKriterium& k : s.Kriterier) l.push_back(k.Tekst);
    return l;
}

// ---------------------------------------------------------------- a delivery

TSpredning Spredning(const std::vector<double>& verdier)
{
    TSpredning s;
    double sum = 0.0;
    for (const double v : verdier) {
        if (!std::isfinite(v)) continue;
        ++s.Antall;
        sum += v;
    }
    if (s.Antall == 0) return s;
    s.Snitt = sum / s.Antall;
    if (s.Antall < 2) return s;
    double kv = 0.0;
    for (const double v : verdier) {
        if (std::isfinite(v)) kv += (v - s.Snitt) * (v - s.Snitt);
    }
    s.Std = std::sqrt(kv / (s.Antall - 1));
    return s;
}

TLeveranse OppsummerLeveranse(const std::vector<TSjekk>& sjekker, const std::vector<std::string>& navn)
{
    TLeveranse l;
    l.Antall = static_cast<int>(sjekker.size());
    std::vector<double> mu, lnrx, rx;
    for (const TSjekk& s : sjekker) {
        l.AntStemmer += s.Dom == dmStemmer;
        l.AntStemmerIkke += s.Dom == dmStemmerIkke;
        l.AntUavklart += s.Dom == dmUavklart;
        mu.push_back(s.MuI);
        rx.push_back(s.FRlikX);
        lnrx.push_back(std::isfinite(s.FRlikX) && s.FRlikX > 0.0 ? std::log(s.FRlikX) : NaN);
    }
    l.Dom = l.AntStemmerIkke > 0 ? dmStemmerIkke : l.AntUavklart > 0 ? dmUavklart : dmStemmer;
    l.MuI = Spredning(mu);
    l.RlikX = Spredning(rx);
    const auto kjernenavn = [&](std::size_t i) {
        return i < navn.size() && !navn[i].empty() ? navn[i] : "kjerne " + std::to_string(i + 1);
    };
    // The cores a core is compared with: the others that stemmer (a core of
    // another mix in the bag would widen the spread), or all others when
    // fewer than UtskillerMinAndre do.
    int antStemmer = 0;
    for (const TSjekk& s : sjekker) antStemmer += s.Dom == dmStemmer;
    for (std::size_t i = 0; i < sjekker.size(); ++i) {
        std::vector<std::string> deler;
        const bool bareStemmer = antStemmer - (sjekker[i].Dom == dmStemmer ? 1 : 0) >= UtskillerMinAndre;
        const auto medIRef = [&](std::size_t j) {
            return j != i && (!bareStemmer || sjekker[j].Dom == dmStemmer);
        };
        // The others' mean and spread, without the core itself.
        const auto andre = [&](const std::vector<double>& v) {
            std::vector<double> a;
            for (std::size_t j = 0; j < v.size(); ++j) {
                if (medIRef(j)) a.push_back(v[j]);
            }
            return Spredning(a);
        };
        if (std::isfinite(mu[i])) {
            const TSpredning a = andre(mu);
            if (a.Antall >= UtskillerMinAndre &&
                std::fabs(mu[i] - a.Snitt) > std::max(UtskillerStd * a.Std, UtskillerMin * a.Snitt)) {
                deler.push_back("\xC2\xB5i " + Tre(mu[i]) + " mot " + Tre(a.Snitt) + " \xC2\xB1 " +
                                Tre(a.Std) + " for de andre");
            }
        }
        if (std::isfinite(lnrx[i])) {
            const TSpredning a = andre(lnrx);
            if (a.Antall >= UtskillerMinAndre &&
                std::fabs(lnrx[i] - a.Snitt) >
                    std::max(UtskillerStd * a.Std, std::log1p(UtskillerMin))) {
                std::vector<double> rxAndre;
                for (std::size_t j = 0; j < rx.size(); ++j) {
                    if (medIRef(j)) rxAndre.push_back(rx[j]);
                }
                const TSpredning ra = Spredning(rxAndre);
                deler.push_back("R = X " + FormaterFrekvens(rx[i]) + " mot " +
                                FormaterFrekvens(ra.Snitt) + " \xC2\xB1 " + FormaterFrekvens(ra.Std) +
                                " for de andre");
            }
        }
        if (deler.empty()) continue;
        TUtskiller u;
        u.Indeks = i;
        u.Tekst = kjernenavn(i) + " skiller seg ut: ";
        for (std::size_t d = 0; d < deler.size(); ++d) u.Tekst += (d ? "; " : "") + deler[d];
        l.SkillerSegUt.push_back(u);
    }
    const std::string oppgitt = sjekker.empty() ? std::string() : sjekker.front().Oppgitt;
    l.Linjer.push_back("Leveranse: " + std::to_string(l.Antall) + " kjerner oppgitt som " + oppgitt +
                       ": " + std::to_string(l.AntStemmer) + " stemmer, " +
                       std::to_string(l.AntStemmerIkke) + " stemmer ikke, " +
                       std::to_string(l.AntUavklart) + " uavklart.");
    if (l.MuI.Antall > 0) {
        l.Linjer.push_back("\xC2\xB5i " + Tre(l.MuI.Snitt) +
                           (std::isfinite(l.MuI.Std) ? " \xC2\xB1 " + Tre(l.MuI.Std) : std::string()) +
                           " (snitt \xC2\xB1 standardavvik, " + std::to_string(l.MuI.Antall) +
                           " kjerner)");
    }
    if (l.RlikX.Antall > 0) {
        l.Linjer.push_back("R = X " + FormaterFrekvens(l.RlikX.Snitt) +
                           (std::isfinite(l.RlikX.Std) ? " \xC2\xB1 " + FormaterFrekvens(l.RlikX.Std)
                                                       : std::string()) +
                           " (" + std::to_string(l.RlikX.Antall) + " kjerner)");
    }
    for (const TUtskiller& u : l.SkillerSegUt) l.Linjer.push_back(u.Tekst);
    return l;
}
