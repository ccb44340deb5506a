// A material of the user's own from a measurement of a core whose material,
// dimensions and turns are known.
#pragma once

#include "impedans.h"
#include "material.h"

#include <ctime>
#include <string>

// What the user says about the measurement beyond the analysis settings.
struct TEgetMaterialValg {
    std::string Navn;
    std::string Type = "egen måling";
    std::string Merknad;
    std::string Kildefil;   // the measurement's file name(s), as the source text
    std::string Tidspunkt;  // when it was measured or saved, as the user reads it
    double CpPF = 0.0;      // the winding's stray capacitance to take out (the fit's CpPF)
};

// A time as `kilde` gives it: "15.12.2026 10:43".
std::string TidspunktTekst(const std::tm& tid);

// The points per decade a material of one's own is thinned to.
inline constexpr int EgetMaterialPunkterPerDekade = 20;

// Turns the screened impedance points of a run (BeregnImpedans, with the
// lead inductance already taken out when given, and KontrollerData) into a
// material: for each point in the analysis (valid, up to the analysis
// limit), the winding's own impedance Zs = 1 / (1/Z − jωCp), and from it
// µ' = Im Zs / (ωL0) and µ'' = Re Zs / (ωL0). The points are gathered in
// bins of 1/20 decade (edges at whole multiples of 1/20 in log10 f); each
// bin gives one row with the mean of ln f, µ' and µ'' of its points, and
// the first and the last point add rows of their own, so that the material
// covers the whole range (negative µ' as 0; a µ'' of 0 or less takes the
// ratio µ''/µ' of the nearest row with a loss); frequencies are rounded to
// 7 significant digits and µ to 5. `kilde` says that the material was measured, when,
// from which file, with the core and what was taken out. Fails (with a
// Norwegian message) without known dimensions, without a name, or with
// fewer than 2 rows.
bool LagEgetMateriale(const TZPunkter& zpunkter, const TAnalyseOppsett& oppsett,
                      const TEgetMaterialValg& valg, TMaterial& material, std::string& melding);
