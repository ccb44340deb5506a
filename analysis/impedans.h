// Measurement methods, analysis settings and the conversion of measured
// S-parameters into the winding's impedance.
#pragma once

#include "punkter.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

enum TMaalemaate : std::int32_t {
    mmS21Serie = 0,
    mmS11Refleksjon = 1,
    mmS11SerieLast = 2,
};

inline constexpr std::array<const char*, 3> MaalemaateTekster = {
    "S21 serie gjennom (Q7ZRV, anbefalt)",
    "S11 refleksjon (toroiden direkte p\xC3\xA5 port 1)",
    "S11 serie, port 2 som 50 \xCE\xA9-last",
};

struct TKjerneMaal {
    double OD = 0.0;  // mm
    double ID = 0.0;  // mm
    double H = 0.0;   // mm
    std::int32_t N = 0;
};

struct TAnalyseOppsett {
    TMaalemaate Maate = mmS21Serie;
    double Z0 = 50.0;    // ohm
    double ZMin = 0.0;   // ohm
    double ZMax = 1e12;  // ohm
    TKjerneMaal KjerneMaal;
    bool UkjenteMaal = false;
    double CpMaks = 0.0;  // pF
    double FMaks = 0.0;   // Hz, 0 = automatic
    // The robust fit: each fit point weighted by how far the fixture can be
    // trusted there, and a narrower free band of the µ-scale (tilpasning.h).
    bool Robust = false;
    // Series inductance of the fixture's leads, nH: jωLs is taken out of
    // every impedance point before anything else. NaN (or negative): not
    // given, nothing is taken out.
    double LsNH = std::numeric_limits<double>::quiet_NaN();
    // The core's colour code (an index of Fargekoder, 0: not known): only
    // the iron-powder mix of that colour stays a candidate among the iron
    // powders.
    std::int32_t Fargekode = 0;
};

// The least tolerance on negative R, ohm: the analyser's own noise in R at
// low |Z|. A NanoVNA-class analyser's trace noise of about 1e-3 in S11 or
// S21 near a short gives Z0·ΔS/2 ≈ 0.025 Ω (S11) to 2·Z0·ΔS ≈ 0.1 Ω (S21);
// R more negative than that is no noise.
inline constexpr double NegativRGulv = 0.05;

// How far below zero R may lie at |Z| = `absZ` before the point counts as
// negative R: 5 % of |Z|, at least NegativRGulv.
double NegativRToleranse(double absZ);

// True when the lead inductance is given (a number of 0 nH or more).
bool LsOppgitt(const TAnalyseOppsett& oppsett);

struct TZPunkt {
    double Frekvens = 0.0;
    TKompleks Z{0.0, 0.0};
    bool Gyldig = false;
    bool NegativR = false;
    bool IAnalyse = false;
    double Mu1 = 0.0;
    double Mu2 = 0.0;
};

using TZPunkter = std::vector<TZPunkt>;

// OD > 0, ID > 0, OD > ID, h > 0, N >= 1 (NaN fails).
bool GyldigeMaal(const TKjerneMaal& maal);

// Inductance per unit relative permeability, henry; NaN for invalid dimensions.
double BeregnL0(const TKjerneMaal& maal);

// L0 used by the fit and the model curves: 1 nH with unknown or invalid dimensions.
double L0ForTilpasning(const TAnalyseOppsett& oppsett);

// Converts every measured point into an impedance point for the chosen
// method; with the lead inductance given, jωLs is taken out of each Z (the
// |Z| window is judged on the impedance as measured, before that) before
// its flags and µ are decided. `melding` explains missing S-parameters and is empty otherwise.
void BeregnImpedans(const TPunkter& punkter, const TAnalyseOppsett& oppsett,
                    std::string& melding, TZPunkter& zpunkter);
