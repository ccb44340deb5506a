// The reliability ensemble with the core's kind given (kjernetype.h): each
// case of LagProever analysed with the robust fit and known dimensions
// without a kind, with its own kind and with the other kind, and with its
// wrong N without and with its own kind. The table says how the grades and
// the turn check hold when the user names the kind, and how often a wrong
// kind is said to be contradicted.
#pragma once

#include "paalitelighet.h"

#include <cstdint>
#include <string>
#include <vector>

struct TKjernetypePaalitelighet {
    // The grades and the turn check without a kind and with the right kind.
    TPaalitelighet Uten, Riktig;
    // With the other kind given: the grades, the cases, those whose summary
    // said that the measurement does not fit the kind (the answer of the
    // true kind), and those whose answer was nevertheless right.
    TPaalitelighet Feil;
    int FeilGitt = 0, FeilMotsagt = 0, FeilRiktigSvar = 0;
    // With the right kind: the summary said that it does not fit.
    int RiktigMotsagt = 0;
    // The cases whose answer (the one the summary leads with) is a
    // material of the other kind than the truth's: without a kind, with the
    // right one, with the wrong one.
    int AnnenTypeUten = 0, AnnenTypeRiktig = 0, AnnenTypeFeil = 0;
};

// Analyses every case of a kind (a material of the library without one,
// such as one's own, is left out).
void VurderKjernetypeProever(const std::vector<TProeve>& proever, const TMaterialer& bibliotek,
                             std::uint32_t fro, TKjernetypePaalitelighet& utfall);

// The table as text lines.
std::vector<std::string> KjernetypeRapport(const TKjernetypePaalitelighet& utfall, int antall,
                                           std::uint32_t fro);
