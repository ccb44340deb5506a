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

// ---------------------------------------------------------------------------
// Equivalents: materials a user can use in one another's place. Two
// materials of different families are equivalents when
// - they are of one class (the files' `type`: NiZn, MnZn, jernpulver …),
// - each one's catalogue µi lies inside the other's maker's tolerance band,
// - and their curves lie no further apart than the two published tables of
//   one mix do: KurveAvstand at most TilsvarendeAvstand.
// The rule is the same for a material of one's own. Two tables of one
// family are always equivalents of each other.

// The band the curves are compared over (Hz): what an analyser of this
// class sweeps on a toroid, and where the calibration ensemble measures.
inline constexpr double TilsvarendeFra = 50e3;
inline constexpr double TilsvarendeTil = 100e6;
// The distance between the library's two tables of Fair-Rite 43 (0,277),
// the furthest apart of the shipped tables of one mix (the two 61 tables
// lie 0,119 apart), rounded up.
inline constexpr double TilsvarendeAvstand = 0.28;

// The RMS over TilsvarendeFra–TilsvarendeTil (where both curves have data;
// 60 points even in ln f) of |ln µa − ln µb| for the complex µ = µ' − jµ'':
// the level and the shape of the curves at once (0,1 is about 10 % in |µ|
// or 6° in the loss angle). NaN when the curves share less than a factor
// 1,5 of frequency in the band.
double KurveAvstand(const TMaterial& a, const TMaterial& b);

// Whether `b`'s catalogue µi lies inside `a`'s tolerance band and `a`'s
// inside `b`'s.
bool InnenforToleransen(const TMaterial& a, const TMaterial& b);

// Whether two materials are equivalents (one family counts as equivalent).
bool Tilsvarende(const TMaterial& a, const TMaterial& b);

// The families of `materialer` that are equivalents of `m` (other than its
// own), each once, in the order of the list.
std::vector<std::string> TilsvarendeFamilier(const TMaterial& m,
                                             const std::vector<const TMaterial*>& materialer);
std::vector<std::string> TilsvarendeFamilier(const TMaterial& m, const TMaterialer& materialer);
