// What the inputs did: which box holds a value the analysis cannot use and
// why, and which value was replaced or rounded by its rule. The window marks
// the boxes and shows the texts; the command line can print them.
#pragma once

#include "impedans.h"
#include "inndata.h"
#include "punkter.h"

#include <string>
#include <vector>

// The limits of a core a toroid can be. The standard cores of kjerner.txt
// span OD 1,27–132 mm (T-5 to T-520), ID 0,64–78 mm and h 0,64–33 mm (h
// 0,14–1 × OD); the limits leave room for the sizes beyond the list: OD
// from 1 mm to 500 mm, ID from 0,5 mm to below OD, h from 0,2 mm to OD.
inline constexpr double MinOD = 1.0;
inline constexpr double MaksOD = 500.0;
inline constexpr double MinID = 0.5;
inline constexpr double MinH = 0.2;
// The largest stray capacitance the fit may be given: a winding of a few
// turns has a few pF, a badly laid one some tens; 1000 pF is none.
inline constexpr double MaksCpPF = 1000.0;

// GyldigeMaal and within the limits above: dimensions the analysis uses.
bool BrukbareMaal(const TKjerneMaal& maal);

enum class TInndataFelt { OD, ID, H, N, Z0, ZMin, ZMax, CpMaks, FMaks, LsNH };

// The boxes of the core: its dimensions and turns.
inline bool Kjernefelt(TInndataFelt f)
{
    return f == TInndataFelt::OD || f == TInndataFelt::ID || f == TInndataFelt::H ||
           f == TInndataFelt::N;
}

struct TInndataFunn {
    TInndataFelt Felt;
    // The box holds a value the analysis cannot use (it is marked); false
    // for a value its rule fills in or rounds, which is only told.
    bool Ugyldig = false;
    std::string Tekst;  // "Ytre diameter OD: ugyldig tall"
};

// Every finding, in the order of the boxes. The dimension boxes are judged
// only when they are used (not with unknown dimensions); a box that is
// empty where its rule gives a default is told, not marked (Z0, |Z| bounds).
std::vector<TInndataFunn> VurderInndata(const TInndata& inn);

// As above, and a lead inductance that does not fit the measurement
// (LsForStor) is marked too.
std::vector<TInndataFunn> VurderInndata(const TInndata& inn, const TPunkter& punkter);

// The findings of inputs from a place without edit boxes (the command line,
// the archive): VurderInndata (with the lead inductance against `punkter`
// when given), and, where the dimensions are unknown only because the core
// is not given in full (KjerneIkkeOppgitt; `ukjente_valgt` false: unknown
// dimensions were not asked for), the dimensions and turns that are given,
// first, judged as if they were used. An empty box is no finding there: a
// value typed is refused as the window refuses it, a value not typed is
// not assumed.
std::vector<TInndataFunn> VurderInndataUtenBokser(const TInndata& inn, bool ukjente_valgt,
                                                  const TPunkter* punkter = nullptr);

// A value typed that the analysis goes without: a stray capacitance or a
// lead inductance it cannot use ("Tilledning Ls: negativ – brukes ikke").
// The command line refuses it; the window analyses without it and says so.
bool VerdiBrukesIkke(const TInndataFunn& funn);

// What the command line refuses: a core box holding a value that cannot be
// used, and VerdiBrukesIkke.
bool AvvisesAvKommandolinjen(const TInndataFunn& funn);

// The findings as one line for the status line: the texts joined by "; "
// and ended with "."; empty without findings.
std::string InndataLinje(const std::vector<TInndataFunn>& funn);
