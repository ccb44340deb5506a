// How far the check of a claimed material can be trusted: the calibration
// ensemble's cores, each made within its own maker's tolerance, checked
// against their own family (genuine) and against other families of the
// same class (another material sold as this one).
#pragma once

#include "paalitelighet.h"
#include "sjekk.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The ensemble's cases with each core's µ redrawn within its own maker's
// tolerance (evenly in [1 − under, 1 + over]): genuine cores of their mix.
std::vector<TProeve> LagEkteProever(const TMaterialer& bibliotek, int antall, std::uint32_t fro);

// The verdicts of one group of claims.
struct TDomTelling {
    int Stemmer = 0;
    int StemmerIkke = 0;
    int Uavklart = 0;
    int Antall() const { return Stemmer + StemmerIkke + Uavklart; }
    void Tell(TDom dom);
};

// The class of a material (its type: NiZn, MnZn, MgZn, jernpulver).
struct TOppgittKlasse {
    TDomTelling Ekte;         // claimed as its own family
    TDomTelling Annen;        // claimed as another family of the class
    TDomTelling Tilsvarende;  // claimed as another family that is its equivalent
};

struct TOppgittRater {
    std::map<std::string, TOppgittKlasse> Klasser;
    // Claimed family, true family: the verdicts.
    std::map<std::pair<std::string, std::string>, TDomTelling> Par;
    std::set<std::pair<std::string, std::string>> TilsvarendePar;  // of them, the equivalents
    int Proever = 0;
    // One line per genuine core not judged "stemmer" and per other family
    // judged "stemmer": the case and the verdict line.
    std::vector<std::string> Avvik;
};

// How many other families of its class each case is claimed as.
inline constexpr int OppgittAndreKrav = 3;

// Whether another family counts as the claimed one's equivalent: a table of
// each is Tilsvarende the other (familie.h: the same class, µi within each
// other's tolerance, curves as close as two tables of one mix).
bool ErTilsvarende(const std::string& oppgitt, const std::string& sann, const TMaterialer& bibliotek);

// Checks every case (robust fit, the right turns) against its own family
// and OppgittAndreKrav other families of its class, drawn with `fro`.
void VurderOppgitt(const std::vector<TProeve>& proever, const TMaterialer& bibliotek,
                   std::uint32_t fro, TOppgittRater& rater);

// The rates as text lines: per class, genuine cores and other families;
// then the claimed-against-true table of the pairs judged "stemmer".
std::vector<std::string> OppgittRapport(const TOppgittRater& rater, int antall, std::uint32_t fro);
