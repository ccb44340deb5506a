// The summary of one analysis run.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

struct TSammendrag {
    static constexpr double Ukjent = std::numeric_limits<double>::quiet_NaN();

    std::int32_t AntGyldige = 0;
    double FGyldigFra = Ukjent;   // Hz, first valid point
    double FGyldigTil = Ukjent;   // Hz, last valid point
    double MaaltMuI = Ukjent;     // measured initial permeability
    double MuIFrekvens = Ukjent;  // Hz, quoted with MaaltMuI
    double FRlikX = Ukjent;       // Hz, where R = X
    double FNullX = Ukjent;       // Hz, first zero crossing of X
    std::int32_t AntNegativR = 0;
    double FNegRFra = Ukjent;
    double FNegRTil = Ukjent;
    double FResonans = Ukjent;  // Hz, first resonance
    double FOvre = Ukjent;      // Hz, upper analysis frequency
    bool FOvreManuell = false;
    std::int32_t AntIAnalyse = 0;
    std::string Merknader;  // diagnostics, each line ending in CR LF
};
