// Materials of one mix: the families of the library. Two published tables
// of the same mix (Fair-Rite 43 and "Fair-Rite 43 (eldre tabell)") are one
// candidate for the judgement, and iron-powder curves that share one
// published shape differ in level only. Everything here is derived from
// what the library holds, so a material file of one's own needs nothing new.
#pragma once

#include "material.h"
#include "tilpasning.h"

#include <string>
#include <vector>

// The family of a material: its name without a trailing parenthesis that
// names a table ("Fair-Rite 43 (eldre tabell)" gives "Fair-Rite 43"); the
// name itself for every other material.
std::string MaterialFamilie(const TMaterial& material);

// The same rule on a material's name alone, for answers kept as text.
std::string FamilieAvNavn(const std::string& navn);

// Whether two materials are one family.
bool SammeFamilie(const TMaterial& a, const TMaterial& b);

// Whether the µ'' of a material is an assumption rather than a measurement:
// an iron powder whose µ''/µ' is the same (within 1 %) in every row, as the
// catalogue entries built from µ' and a typical Q are.
bool TapAnslag(const TMaterial& material);

// The loss ratio µ''/µ' an assumed loss is left free within when a
// material is fitted: Q from 1 to 1000.
inline constexpr double AnslagTapMin = 1e-3;
inline constexpr double AnslagTapMaks = 1.0;

// Whether two iron-powder curves differ in level only: µ'a/µ'b the same
// (within 1 %) at every frequency of `a` inside both, at least three of them.
bool BareNivaa(const TMaterial& a, const TMaterial& b);

// One family among the first `antall` results (the set S): its name, the
// results of it (rank order, indices into the results), and its name as
// the summary gives it ("Fair-Rite 43 (begge tabellene passer)" when two
// tables of it are in the set, the material's own name when one is).
struct TFamilie {
    std::string Navn;
    std::vector<std::size_t> Medlemmer;
    std::string Visning;
};

// The families of the first `antall` results, in the rank order of their
// best member.
std::vector<TFamilie> FamilierISettet(const TResultater& resultater, int antall);

// The index of the first fitted result of another family than the best,
// or the number of results when there is none.
std::size_t NesteFamilie(const TResultater& resultater);
