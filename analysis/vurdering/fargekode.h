// The colour codes of iron-powder cores: the makers paint each mix in a
// colour of its own (one or two colours), so a painted core names its mix.
// Ferrites are not colour-coded.
#pragma once

#include "material.h"

#include <array>
#include <string>

struct TFargekode {
    const char* Farge;  // as the user picks it: "rød", "gul/hvit"
    int Blanding;       // the mix it marks: 2 for -2
};

// Index 0 is "not known"; the others in the order the lists show them.
inline constexpr std::array<TFargekode, 13> Fargekoder = {{
    {"ukjent", 0},
    {"blå", 1},
    {"rød", 2},
    {"grå", 3},
    {"gul", 6},
    {"hvit", 7},
    {"gul/rød", 8},
    {"svart", 10},
    {"blå/gul", 17},
    {"grønn/rød", 18},
    {"gul/hvit", 26},
    {"grønn/gul", 40},
    {"grønn/blå", 52},
}};

// "rød (-2)" for a colour, "ukjent" for index 0, as the lists show them.
std::string FargekodeTekst(int indeks);

// The index of a colour typed as the list shows it, as the colour alone
// ("rød", "Gul/Hvit": case of a–z and Æ/Ø/Å ignored, blanks around "/"
// ignored) or as the mix ("-2", "2"); "" and "ukjent" give 0. Two colours
// match in either order and joined by "/", "-", "+", "," or "og"
// ("rød/grønn" is "grønn/rød"), and the usual spellings without æ ø å
// ("rod", "roed", "blaa", "gronn", "graa") and "sort" for "svart" are
// understood. False for any other text.
bool LesFargekode(const std::string& tekst, int& indeks);

// The iron-powder mix of a material of the library ("Micrometals -52" of
// type "jernpulver" gives 52); 0 for a material that is not iron powder or
// whose name carries no mix.
int JernpulverBlanding(const TMaterial& material);

// Whether a material stays a candidate with colour code `indeks`: every
// material that is not iron powder does; an iron-powder mix only when the
// colour marks it. Every material does with index 0.
bool KandidatForFarge(const TMaterial& material, int indeks);
