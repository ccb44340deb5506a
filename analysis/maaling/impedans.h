// Measurement methods, analysis settings and the conversion of measured
// S-parameters into the winding's impedance.
#pragma once

#include "kjernetype.h"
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
    // The winding from the through line between the ports to ground, read
    // from S21: the method for low impedances (a few turns, low frequencies).
    mmS21Shunt = 3,
};

inline constexpr std::array<const char*, 4> MaalemaateTekster = {
    "S21 serie gjennom (Q7ZRV, anbefalt)",
    "S11 refleksjon (toroiden direkte p\xC3\xA5 port 1)",
    "S11 serie, port 2 som 50 \xCE\xA9-last",
    "S21 shunt (toroiden fra gjennomgangen til jord)",
};

// The methods' names on the command line and in an import table, in the
// order of MaalemaateTekster.
inline constexpr std::array<const char*, 4> MaalemaateNavn = {"s21", "s11", "s11last", "s21shunt"};
static_assert(MaalemaateNavn.size() == MaalemaateTekster.size());

// The method of a list index (the method box, the settings file, the
// archive): an index outside the list takes the nearest entry.
TMaalemaate MaateFraIndeks(int indeks);

// The method a name of MaalemaateNavn stands for; false for any other text.
bool LesMaalemaate(const std::string& tekst, TMaalemaate& maate);

// The names for a message: "s21, s11, s11last eller s21shunt".
std::string MaalemaateNavnListe();

// True for the methods that read S21 (series-through and shunt): they need
// the THRU calibration and a two-port measurement.
bool BrukerS21(TMaalemaate maate);

// The impedance of a winding from the through line to ground between two
// ports of reference impedance z0: S21 = 2Z/(2Z + Z0), so
// Z = Z0·S21/(2·(1 − S21)). NaN + jNaN when |1 − S21| < 1e-12 (nothing in
// the clamps: Z is unbounded); S21 = 0 is a short, Z = 0.
TKompleks ShuntImpedans(TKompleks s21, double z0);

struct TKjerne;  // kjerner.h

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
    // The core's kind as the user gave it (kjernetype.h): the materials of
    // the other kind are held down, not left out.
    TKjernetype Kjernetype = ktUkjent;
    // The judgement's turn check (vurdering.h) runs; off where the caller
    // checks the turns itself (two windings of one core).
    bool Vindingssjekk = true;
    // The standard cores, for the judgement's check of the dimensions (a
    // standard core whose L0 explains a level that does not fit the core
    // given); null: not checked. Not owned.
    const std::vector<TKjerne>* Kjerner = nullptr;
};

// The least tolerance on negative R, ohm: the analyser's own noise in R at
// low |Z|. A NanoVNA-class analyser's trace noise of about 1e-3 in S11 or
// S21 near a short gives Z0·ΔS/2 ≈ 0.025 Ω (S11) to 2·Z0·ΔS ≈ 0.1 Ω (S21);
// R more negative than that is no noise.
inline constexpr double NegativRGulv = 0.05;

// How far below zero R may lie at |Z| = `absZ` before the point counts as
// negative R: 5 % of |Z|, at least NegativRGulv.
double NegativRToleranse(double absZ);

// True when a two-port measurement looks like the shunt connection: a
// quarter or more of its points with S11 and S21 (at least five) have |S21|
// far below 1 (under 0.5), and at least four in five of those have S11 near
// −1 (|S11 + 1| under 0.5) with an S21 that follows S11 + 1 as a winding
// across the line gives it (|S21| at least 0.3·|S11 + 1|; a one-port
// measurement with port 2 idle has S21 near 0, a series element of large
// impedance S11 near +1). Above its self-resonance a shunt winding lets the
// through line pass (S21 near 1); those points are not judged.
bool SerUtSomShunt(const TPunkter& punkter);

// The diagnostics line for a measurement analysed as series-through that
// looks like the shunt connection (SerUtSomShunt), or empty. The method is
// never changed by itself.
std::string ShuntMerknad(const TPunkter& punkter, TMaalemaate maate);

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
