// The check of a claimed material on the command line: its options, the
// check of one measurement, and the verdicts as text or JSON (kjernfin-cli
// sjekk and arkiv sjekk).
#pragma once

#include "felles_analyse.h"
#include "felles_bibliotek.h"
#include "felles_kjerner.h"
#include "felles_valg.h"
#include "filsett.h"
#include "sjekk.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Everything a check needs, read from the options once. The claim points
// into the library held here.
struct TSjekkOppsett {
    TAnalyseValg Valg;
    std::optional<TMaalemaate> Maate;
    TLestBibliotek Bibliotek;
    TKjerneliste Kjerner;
    TOppgitt Oppgitt;
    TSjekkValg SjekkValg;
    bool Json = false;
    // The options of the analysis that were given (a part's core fills the
    // dimensions that were not).
    std::set<std::string> Gitt;
};

// The options of a check: the analysis options of `analyser`, --oppgitt,
// --temp and --json.
void LeggTilSjekkValg(TKommandolinje& k);

// Reads the options into `oppsett`, with the library and the core list.
// 0 when done; 2 for a usage error (an unknown claim with the close names,
// a value that does not parse, a missing library folder), the reason on
// `feil` after "kjernfin-cli <kommando>: ".
int LesSjekkValg(TKommandolinje& k, const std::string& kommando, const std::string& bruk,
                 TSjekkOppsett& oppsett, std::ostream& feil);

// Analyses the measurement of `lest` and checks it. 0 when done; 2 when the
// inputs are refused as `analyser` refuses them.
int SjekkMaaling(const TLesteFiler& lest, const TSjekkOppsett& oppsett, TSjekk& sjekk,
                 std::ostream& feil);

// One file's verdict: {"fil", "oppgitt", "dom", "kriterier": [{"navn",
// "maalt", "nominelt", "fra", "til", "innenfor"}], "passerMed", ...}.
nlohmann::ordered_json SjekkJson(const TSjekk& sjekk, const std::string& fil);

// The delivery: {"antall", "muI": {"snitt", "std"}, "rLikX": {...},
// "skillerSegUt": [the cores' names], ...}.
nlohmann::ordered_json LeveranseJson(const TLeveranse& leveranse,
                                     const std::vector<std::string>& navn);

// "<fil>: <the verdict line>" and the criteria indented below.
void SkrivSjekk(const TSjekk& sjekk, const std::string& fil, std::ostream& ut);

// 0 when every core "stemmer", 1 when any "stemmer ikke", else 3.
int SjekkStatus(const std::vector<TSjekk>& sjekker);
