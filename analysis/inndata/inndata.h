// The window's inputs as the user typed them, judged into the analysis
// settings. The window, `analyser` and `maal` all judge their inputs here.
#pragma once

#include "impedans.h"

#include <string>

// The inputs as texts, as the edit boxes hold them; the defaults are the
// window's at start.
struct TInndata {
    std::string OD = "61";
    std::string ID = "35,55";
    std::string H = "12,7";
    std::string N = "2";
    bool UkjenteMaal = false;
    int Maate = 0;  // selected index of the method list; negative counts as 0
    std::string Z0 = "50";
    std::string ZMin = "10";
    std::string ZMax = "20000";
    std::string CpMaks = "20";
    std::string FMaksMHz = "auto";
    bool Robust = true;   // "Robust tilpasning" ticked (the default)
    std::string LsNH;     // "Tilledning Ls (nH)"; empty: not given
    int Fargekode = 0;    // selected index of the colour list (Fargekoder); 0: "ukjent"
    int Kjernetype = 0;   // selected index of the kind list (TKjernetype); 0: "ukjent"
};

// Clears `oppsett` and fills it from the texts with the fallbacks for what
// does not parse (Z0 50, ZMin 0, ZMax 1e12, dimensions 0, N rounded half to
// even within 1 <= N < 1000 else 0, CpMaks >= 0, FMaks 0 = automatic,
// CpMaks above MaksCpPF 0, LsNH NaN = not given for an empty, unparsable,
// negative or too large text; LsFraTekst; the core's kind iron powder
// whenever a colour code is given, else the kind's index, outside the list
// ukjent).
// True when the dimensions may be used (BrukbareMaal: GyldigeMaal and within
// the limits of a toroid) or are not needed.
bool LesInndata(const TInndata& inn, TAnalyseOppsett& oppsett);

// Whether the inputs name no whole core: OD, ID, h or N is not given
// (empty or blank).
bool KjerneIkkeOppgitt(const TInndata& inn);

// A core is never assumed. Where the inputs come from no edit boxes (the
// command line, the archive and its import table), a core not given
// (KjerneIkkeOppgitt) is analysed with unknown dimensions: turns without
// dimensions, or dimensions without turns, give no level either.
void UkjenteMaalUtenKjerne(TInndata& inn);

// The line that says so after the summary's data line: what is missing, what
// was done, and `hvordan` (how the place the inputs came from takes the
// core). "Kjernen er ikke oppgitt (mangler N): analysert med ukjente mål,
// bare kurveformen er sammenlignet. " + hvordan; empty when the inputs name
// a whole core.
std::string KjerneIkkeOppgittLinje(const TInndata& inn, const std::string& hvordan);

// `hvordan` of the command line.
inline constexpr const char* KjerneHvordanKommandolinje =
    "Oppgi kjernen med --kjerne NAVN (eller --od, --id og --h) og --n for et sikrere svar.";

// The text of the L0 label under the check box: the shape-only text, the
// invalid-dimensions text or "L0 = µ0·N²·h·ln(OD/ID)/2π = … nH per µ".
std::string L0Tekst(const TInndata& inn);

// The default |Z| window of a method as the edit boxes show it:
// "10"/"20000" for S21 series-through, "2"/"2000" for the two S11 methods,
// "0,05"/"20" for S21 shunt.
struct TZVindu {
    const char* Fra;
    const char* Til;
};
TZVindu StandardZVindu(TMaalemaate maate);
