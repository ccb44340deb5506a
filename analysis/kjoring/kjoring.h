// One analysis run, from measured points to ranked results and the summary,
// as the window and the command line run it.
#pragma once

#include "impedans.h"
#include "material.h"
#include "sammendrag.h"
#include "tilpasning.h"
#include "vurdering.h"

#include <string>
#include <vector>

struct TAnalyseKjoring {
    bool GyldigeMaal = false;  // false: dimensions invalid and not "unknown dimensions"
    TZPunkter ZPunkter;
    TResultater Resultater;
    TSammendrag Sammendrag;
    std::string Melding;  // conversion message (missing S21 or S11), or empty
    // How many of the first results form the prediction set (the materials
    // the measurement cannot tell apart, TVurdering::AntISettet); 0 when
    // nothing was fitted.
    int AntIkkeSkillbare = 0;
    // The judgement of the fit: grade, turns, what was not tried, colour.
    TVurdering Vurdering;
    // Lines that lead the summary before its data line (the joint answer
    // of two windings, toviklinger.h; a core's kind the measurement
    // contradicts); empty for one measurement.
    std::vector<std::string> Innledning;
    // The core's kind given that the measurement contradicted: the run is
    // the one without it (kjernetype.h); ukjent otherwise.
    TKjernetype MotsagtKjernetype = ktUkjent;
};

// The diagnostics line about the leads, or empty: with the robust fit or a
// given lead inductance, when ω·ΔL/|Z| exceeds 0.1 at the lowest frequency
// of the analysis (ΔL as the robust weights take it). Without a given lead
// inductance the line says how to measure it.
std::string TilledningsMerknad(const TZPunkter& punkter, const TAnalyseOppsett& oppsett);

// The advice after a measurement appended to the diagnostics: on turns from
// the measured µi (VindingRaad) and on method and turns from the band
// outside the |Z| window (MaaleRaad), both with the planner's N for the
// class of the best material (PlanForKlasse over the band measured, the
// library `materialer`; without it, or without a fitted best, no N). Where
// the turn check suggests another N, the advice is for the answer with it:
// its material's class, and the µ the measurement gives with that N.
void LeggTilMaaleRaad(const TAnalyseOppsett& oppsett, TAnalyseKjoring& kjoring,
                      const TMaterialer* materialer = nullptr);

// Whether the converted impedance of a method can be a winding's. Of the
// converted points with |Z| of 0,5 Ω or more (below that the sign of X is
// trace noise), R must not be negative (NegativRToleranse) at nine in ten
// or more, and X must be positive (inductive) at most of the lowest fifth,
// as a winding is below its self-resonance. Fewer than MinPunkterForSvar
// such points say nothing (true).
bool MuligVikling(const TZPunkter& punkter);

// Checks the method against the data: when the impedance under the method
// chosen cannot be a winding's (MuligVikling), the judgement gets
// MaateMotsagt with the reason and the other methods the data allow whose
// impedance can; the answer is then "ingen" and no material is named.
void SjekkMaaten(const TPunkter& punkter, const TAnalyseOppsett& oppsett, TAnalyseKjoring& kjoring);

// Converts, screens, fits and ranks. With dimensions that are not
// BrukbareMaal (and unknown dimensions not chosen) the points are converted
// and screened as with unknown dimensions, so that the measured curves can
// be drawn, but nothing is fitted; with no points nothing is done.
// The conversion message, when there is one, is put in front of the
// diagnostics of the summary; the lead line (TilledningsMerknad) follows
// the screening's diagnostics. With the robust fit the set of materials
// that cannot be told apart is counted. With a colour code the iron-powder
// mixes of other colours are left out of the fit. With the core's kind the
// other kind's materials are held down (kjernetype.h); a measurement that
// contradicts the kind leads the summary (KjernetypeMotsagtLinje), and
// where the kind decided the answer the notes say so. A kind the
// measurement contradicts (KjernetypeMotsagt) gives the answer without it,
// led by the line that says why. The fit is judged
// (Vurder) and the judgement's diagnostics follow the lead line, then the
// advice on method and turns (LeggTilMaaleRaad, with the planner's N).
// Data that contradict the method name no material (SjekkMaaten). A colour
// code whose mix does not fit the measurement is left out: the run is made
// without it and says so (TVurdering::FargeUtenTreff).
void KjorAnalyse(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
                 const TMaterialer& materialer, TAnalyseKjoring& kjoring);

// The same from impedance points already converted (the flags Gyldig and
// NegativR set, µ filled as BeregnImpedans fills it): screened, fitted,
// ranked and judged as KjorAnalyse does. Nothing is fitted with
// dimensions that are not BrukbareMaal (and unknown dimensions not chosen).
void KjorAnalyseAvImpedans(const TZPunkter& zpunkter, const TAnalyseOppsett& oppsett,
                           const TMaterialer& materialer, TAnalyseKjoring& kjoring);
