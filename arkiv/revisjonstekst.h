// What the window and the command line say of a core's revisions: what
// storing a new analysis over a stored one changes, whether it would lose
// an answer, and what the turn check said.
#pragma once

#include "arkiv.h"

#include <string>
#include <vector>

// The turns, with a second winding's "2 og 4".
std::string NTekst(const TInndata& inndata, const std::string& n2);

// The turn check's lines of an answer's summary (another number of turns
// fits clearly better, or leads explain the level as well), joined by a
// blank; empty when it said nothing.
std::string VindingssjekkTekst(const TArkivSvar& svar);

// The answer as SvarKort gives it, followed by the turn check's lines
// after " – " when it spoke.
std::string SvarMedVindingssjekk(const TArkivSvar& svar);

// What storing `ny` over `gammel` changes: one line each for the core, N,
// the method and the answer with its grade, "Kjerne: FT-37 → FT-240" or
// "N: 2 (uendret)", then the turn check's lines of the new answer when it
// spoke ("Vindingssjekken: …"), then, when the same measurement with
// another N gives another family, that the turns decide the answer
// (VindingeneAvgjoerLinje).
std::vector<std::string> Endringslinjer(const TArkivpost& gammel, const TArkivpost& ny);

// "Samme måling med N = 1: Fair-Rite 61 (svak), med N = 2: Micrometals -18
// (middels). Antall vindinger avgjør svaret her: tell dem før du lagrer." when
// `ny` holds the same measurement (bit for bit) as `gammel` with another N
// and its answer is of another family; else empty.
std::string VindingeneAvgjoerLinje(const TArkivpost& gammel, const TArkivpost& ny);

// True when `ny` has no answer where `gammel` has one: such an analysis is
// not stored over it unless the user says so.
bool MisterSvar(const TArkivSvar& gammel, const TArkivSvar& ny);
