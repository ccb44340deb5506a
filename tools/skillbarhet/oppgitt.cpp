/*
 * Measures how often the check of a claimed material gives the right verdict on cores whose
 * material is known. LagEkteProever makes the cases; VurderOppgitt synthesises and analyses each
 * one once, then runs SjekkKjerne on that analysis for the core's own family and for others drawn
 * from its class. The verdicts gather in a TOppgittRater, by class and by pair of claimed and true
 * family, and OppgittRapport turns the counts into text. Cases, noise and drawn claims all follow
 * from the seed, so a run can be repeated with the same library and count.
 */
#include "oppgitt.h"

#include "familie.h"
#include "punkter.h"
#include "skillbarhet.h"

#include <algorithm>
#include <random>

// A verdict other than the two named ones lands in Uavklart, so each call raises Antall by one.
void TDomTelling::Tell(TDom dom)
{
    if (dom == dmStemmer) ++Stemmer;
    else if (dom == dmStemmerIkke) ++StemmerIkke;
    else ++Uavklart;
}

std::vector<TProeve> LagEkteProever(const TMaterialer& bibliotek, int antall, std::uint32_t fro)
{
    std::vector<TProeve> proever = LagProever(bibliotek, antall, fro);
    // A generator of its own, so that the cases stay those of LagProever
    // with the same seed.
    std::mt19937 g(fro ^ 0x9E3779B9u);
    for (TProeve& p : proever) {
        // The half step keeps u strictly between 0 and 1. With 0.2 under and 0.3 over, the span is
        // 0.8 to 1.3 and u = 0.5 gives 1.05. There is one draw per case, so a case keeps its µ
        // when the count is raised.
        const double u = (static_cast<double>(g()) + 0.5) / 4294967296.0;
        const double fra = 1.0 - p.Material->ToleranseUnder;
        const double til = 1.0 + p.Material->ToleranseOver;
        p.MuSkala = fra + (til - fra) * u;
    }
    return proever;
}

// One matching pair of tables, one from each family, is enough. A name that no table in the
// library carries gives false.
bool ErTilsvarende(const std::string& oppgitt, const std::string& sann, const TMaterialer& bibliotek)
{
    if (oppgitt == sann) return false;
    for (const auto& a : bibliotek) {
        if (MaterialFamilie(*a) != oppgitt) continue;
        for (const auto& b : bibliotek) {
            if (MaterialFamilie(*b) == sann && Tilsvarende(*a, *b)) return true;
        }
    }
    return false;
}

void VurderOppgitt(const std::vector<TProeve>& proever, const TMaterialer& bibliotek,
                   std::uint32_t fro, TOppgittRater& rater)
{
    // The families of each class, in library order.
    std::map<std::string, std::vector<std::string>> familier;
    // The order matters: the draws below pick by index, so the same seed picks other families if
    // the library is ordered differently.
    for (const auto& m : bibliotek) {
        auto& liste = familier[m->Type];
        const std::string f = MaterialFamilie(*m);
        if (std::find(liste.begin(), liste.end(), f) == liste.end()) liste.push_back(f);
    }
    std::mt19937 g(fro ^ 0x5A17C0DEu);
    const TKjerner ingenKjerner;
    TSjekkValg valg;
    valg.FinnPasserMed = false;
    for (std::size_t i = 0; i < proever.size(); ++i) {
        const TProeve& p = proever[i];
        const TPunkter punkter = SyntetiserProeve(p, fro + static_cast<std::uint32_t>(i));
        const TAnalyseOppsett o = ProeveOppsett(p, pmRobust, p.Sann.N);
        TAnalyseKjoring k;
        // One analysis serves all the claims of the case, as the claim does not enter the set-up;
        // SjekkKjerne alone is run again for each.
        KjorAnalyse(punkter, o, bibliotek, k);
        ++rater.Proever;
        const std::string klasse = p.Material->Type;
        std::vector<std::string> andre;
        for (const std::string& f : familier[klasse]) {
            if (f != p.Familie) andre.push_back(f);
        }
        // Index 0 is the genuine claim, and the loop over the claims tells it from the others by j
        // == 0 alone.
        std::vector<std::string> krav = {p.Familie};
        // Drawn without replacement: each pick is erased, so no family is claimed twice. A class
        // of three families has two others, and the loop then ends after two.
        for (int j = 0; j < OppgittAndreKrav && !andre.empty(); ++j) {
            const std::size_t n = g() % andre.size();
            krav.push_back(andre[n]);
            andre.erase(andre.begin() + static_cast<std::ptrdiff_t>(n));
        }
        for (std::size_t j = 0; j < krav.size(); ++j) {
            TOppgitt oppgitt;
            std::string feil;
            // A claim that cannot be interpreted is left out of every count, so Antall can be
            // below the number of claims made.
            if (!TolkOppgitt(krav[j], bibliotek, ingenKjerner, oppgitt, feil)) continue;
            TSjekk s;
            SjekkKjerne(punkter, o, k, bibliotek, oppgitt, valg, s);
            TOppgittKlasse& kl = rater.Klasser[klasse];
            if (j == 0) kl.Ekte.Tell(s.Dom);
            else if (ErTilsvarende(krav[j], p.Familie, bibliotek)) {
                kl.Tilsvarende.Tell(s.Dom);
                rater.TilsvarendePar.insert({krav[j], p.Familie});
            } else {
                kl.Annen.Tell(s.Dom);
            }
            rater.Par[{krav[j], p.Familie}].Tell(s.Dom);
            // True for the own family with any verdict but dmStemmer, unsettled ones included, and
            // for another family with dmStemmer, equivalents included.
            if ((j == 0) != (s.Dom == dmStemmer)) {
                std::string linje = "#" + std::to_string(i) + " " + p.Material->Navn + " N=" +
                                    std::to_string(p.Sann.N) + " s=" + FormaterTall(p.MuSkala, 2) +
                                    " fs=" + FormaterTall(p.FrekvensSkala, 2) + " Ls=" +
                                    FormaterTall(p.LsNH, 0) + " Cp=" + FormaterTall(p.CpPF, 1) +
                                    " avvik=" + FormaterTall(p.AvvikZ, 2) + "/" +
                                    FormaterTall(p.AvvikFase, 2) + " " +
                                    (p.Maate == mmS21Serie ? "S21" : "S11") + ": " + s.Linje;
                for (const std::string& kl : KriterieLinjer(s)) linje += "\n      " + kl;
                rater.Avvik.push_back(linje);
            }
        }
    }
}

namespace {

std::string Prosent(int del, int av)
{
    return av > 0 ? FormaterTall(100.0 * del / av, 1) + " %" : "\xE2\x80\x93";
}

// The widths 7 and 10 match the headings in OppgittRapport; change both together.
std::string Rader(const TDomTelling& t)
{
    return Fyll(std::to_string(t.Antall()), 7) + Fyll(Prosent(t.Stemmer, t.Antall()), 10) +
           Fyll(Prosent(t.Uavklart, t.Antall()), 10) + Prosent(t.StemmerIkke, t.Antall());
}

}  // namespace

std::vector<std::string> OppgittRapport(const TOppgittRater& r, int antall, std::uint32_t fro)
{
    std::vector<std::string> l;
    l.push_back("Oppgitt materiale: " + std::to_string(antall) +
                " syntetiske kjerner innenfor sin egen toleranse, fr\xC3\xB8 " + std::to_string(fro) +
                "; hver sjekket mot egen familie og " + std::to_string(OppgittAndreKrav) +
                " andre familier i samme klasse.");
    l.push_back("");
    l.push_back(Fyll("Klasse", 12) + Fyll("Oppgitt som", 22) + Fyll("Antall", 7) +
                Fyll("stemmer", 10) + Fyll("uavklart", 10) + "stemmer ikke");
    TDomTelling ekte, annen, tilsv;
    for (const auto& [klasse, k] : r.Klasser) {
        l.push_back(Fyll(klasse, 12) + Fyll("egen familie", 22) + Rader(k.Ekte));
        l.push_back(Fyll("", 12) + Fyll("annen familie", 22) + Rader(k.Annen));
        if (k.Tilsvarende.Antall() > 0) {
            l.push_back(Fyll("", 12) + Fyll("tilsvarende familie", 22) + Rader(k.Tilsvarende));
        }
        // Pointers, so that the sums reach the totals of the whole table. The first pair is
        // spelled out because the type of the list is deduced from it.
        for (auto [fra, til] : {std::pair{&k.Ekte, &ekte}, {&k.Annen, &annen},
                                {&k.Tilsvarende, &tilsv}}) {
            til->Stemmer += fra->Stemmer;
            til->StemmerIkke += fra->StemmerIkke;
            til->Uavklart += fra->Uavklart;
        }
    }
    l.push_back(Fyll("alle", 12) + Fyll("egen familie", 22) + Rader(ekte));
    l.push_back(Fyll("", 12) + Fyll("annen familie", 22) + Rader(annen));
    if (tilsv.Antall() > 0) l.push_back(Fyll("", 12) + Fyll("tilsvarende familie", 22) + Rader(tilsv));
    l.push_back("");
    l.push_back("Oppgitt mot sann familie der en annen familie ble \xC2\xABstemmer\xC2\xBB "
                "(stemmer av antall):");
    // Par also holds the own-family pairs; they are passed over here and taken by the next loop.
    for (const auto& [par, t] : r.Par) {
        if (par.first == par.second || t.Stemmer == 0) continue;
        l.push_back("  " + Fyll(par.first, 22) + " sann " + Fyll(par.second, 22) +
                    std::to_string(t.Stemmer) + " av " + std::to_string(t.Antall()) +
                    (r.TilsvarendePar.count(par) ? " (tilsvarende)" : ""));
    }
    l.push_back("Egen familie \xC2\xABstemmer ikke\xC2\xBB:");
    for (const auto& [par, t] : r.Par) {
        if (par.first != par.second || t.StemmerIkke == 0) continue;
        l.push_back("  " + Fyll(par.first, 22) + std::to_string(t.StemmerIkke) + " av " +
                    std::to_string(t.Antall()));
    }
    return l;
}
