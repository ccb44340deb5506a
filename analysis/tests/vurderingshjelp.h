// What the tests of the judgement build their cases from: the model's own
// impedance points, a result as the fit leaves it, and a search of the
// diagnostics.
#pragma once

#include "kjoring.h"
#include "tilpasning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// `antall` analysed impedance points of `m` wound with `n` turns on the core
// of `o`, the catalogue model itself from 100 kHz to 30 MHz, and their
// summary as far as the judgement reads it.
inline TZPunkter ModellPunkter(const TMaterial& m, const TAnalyseOppsett& o, int n, int antall,
                               TSammendrag& s)
{
    TKjerneMaal maal = o.KjerneMaal;
    maal.N = n;
    const double l0 = BeregnL0(maal);
    TZPunkter punkter;
    for (int i = 0; i < antall; ++i) {
        TZPunkt p;
        p.Frekvens = 1e5 * std::pow(300.0, i / double(antall - 1));
        EXPECT_TRUE(ModellImpedans(m, p.Frekvens, l0, 1.0, 0.0, p.Z));
        p.Gyldig = p.IAnalyse = true;
        punkter.push_back(p);
    }
    s = TSammendrag{};
    s.AntGyldige = s.AntIAnalyse = antall;
    return punkter;
}

// A fitted result as the fit leaves it, for the judgement alone.
inline TResultat TilpassetResultat(const TMaterial& m, double feil, double kostnad, double cpPF,
                                   double friMuSkala = std::numeric_limits<double>::quiet_NaN())
{
    TResultat r;
    r.Material = &m;
    r.Feil = r.FriFeil = feil;
    r.ZAvvik = r.Fasefeil = 0.0;
    r.Kostnad = kostnad;
    r.MuSkala = 1.0;
    r.CpPF = cpPF;
    r.Dekning = 1.0;
    r.FriMuSkala = friMuSkala;
    return r;
}

inline bool Har(const std::vector<std::string>& linjer, const std::string& tekst)
{
    return std::any_of(linjer.begin(), linjer.end(),
                       [&](const std::string& l) { return l.find(tekst) != std::string::npos; });
}
