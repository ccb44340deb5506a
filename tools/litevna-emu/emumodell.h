// What the LiteVNA emulator puts between its clamps and how its fixture
// distorts it: the device under test as S-parameters, the fixed fixture
// error model, and the 32-byte FIFO record with its checksum.
#pragma once

#include "kompleks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

inline constexpr double EmuZ0 = 50.0;

// S11 as a one-port directly on port 1, S21 as a series element between the
// two ports.
struct TDutS {
    TKompleks S11{0.0, 0.0};
    TKompleks S21{0.0, 0.0};
};

// µ' and µ'' of a material at a frequency in Hz; false when not covered.
using TMuOppslag = std::function<bool(double frekvens, double& mu1, double& mu2)>;

struct TToroidModell {
    TMuOppslag Mu;
    double L0 = 0.0;    // henry, as the analysis computes it from OD, ID, h and N
    double CpPF = 0.0;  // stray capacitance in parallel with the winding
};

// The winding's impedance Zs = jωL0·(µ' − jµ'') in parallel with Cp; false
// when the material gives no µ at this frequency.
bool ToroidImpedans(const TToroidModell& toroid, double frekvens, TKompleks& z);

// S-parameters of an impedance Z in the clamps.
TDutS DutFraImpedans(TKompleks z);

// S-parameters of an impedance Z from the through line to ground (the shunt
// fixture, port 2 terminated in Z0): S21 = 2Z/(2Z + Z0), S11 = −Z0/(2Z + Z0).
// Z = NaN (nothing in the clamps) gives the bare through line.
TDutS ShuntDutFraImpedans(TKompleks z);

// The fixed standards between the clamps.
enum class TStandard { Aapen, Kort, Last, Thru, Isolasjon };
TDutS DutStandard(TStandard standard);
// The standards in the shunt fixture: what is between the clamps (open: the
// bare through line; short: the line shorted to ground). "thru" and
// "isolasjon" name the standards of this connection: the clamps open and the
// clamps shorted.
TDutS ShuntDutStandard(TStandard standard);
bool StandardFraNavn(const std::string& navn, TStandard& standard);

// Raw (uncorrected) values as the emulated receiver sees them: directivity,
// source match and reflection tracking on port 1, transmission tracking and
// an isolation leak on port 2.
TDutS MedFeilmodell(const TDutS& dut, double frekvens);

// Reference channel of the receiver at a frequency (never zero).
TKompleks Referanse(double frekvens);

// Checksum of a record: start 0x46; for each of bytes 0..30
// c = (c XOR ((c << 1) | 1)) XOR byte, kept to 8 bits.
std::uint8_t Sjekksum(const std::uint8_t* post);

// One FIFO record for raw values `raa` at point `indeks`, reference `ref`.
std::array<std::uint8_t, 32> LagPost(const TDutS& raa, TKompleks ref, std::uint16_t indeks);
