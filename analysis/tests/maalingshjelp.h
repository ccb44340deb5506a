// What the judgement's tests share: the shipped library, a material by
// name, the settings of a robust analysis on an FT-50, a winding measured as
// S21 with noise, a material of flat µ', the model's own impedance points,
// a result as the fit leaves it, and a search of the diagnostics.
#pragma once

#include "impedans.h"
#include "material.h"
#include "sammendrag.h"
#include "tilpasning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

inline const std::filesystem::path Bibliotek =
    std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer";

inline TMaterialer LesBiblioteket()
{
    TMaterialer m;
    std::string feiltekst;
    EXPECT_GT(LesMaterialer(Bibliotek, m, feiltekst), 80);
    EXPECT_EQ(feiltekst, "");
    return m;
}

// A material with flat µ' and µ'' = µ'/100 between two frequencies.
inline std::unique_ptr<TMaterial> Flat(const std::string& navn, const std::string& type, double mu,
                                double fra, double til)
{
    auto m = std::make_unique<TMaterial>();
    m->Navn = navn;
    m->Type = type;
    for (int i = 0; i <= 20; ++i) {
        m->Frekvenser.push_back(fra * std::pow(til / fra, i / 20.0));
        m->Mu1.push_back(mu);
        m->Mu2.push_back(mu / 100.0);
    }
    return m;
}

inline TAnalyseOppsett Oppsett(int n)
{
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.Z0 = 50;
    o.ZMin = 1;
    o.ZMax = 1e5;
    o.KjerneMaal = {12.7, 7.9, 6.35, n};  // FT-50
    o.CpMaks = 20;
    o.Robust = true;
    return o;
}

// What a fixture measures of a winding of `m` with `n` turns on the core of
// `o`: the catalogue model with µ-scale `skala` and stray capacitance `cpPF`,
// the leads' `lsNH` in series, as S21 with 0.3 % noise (fixed seed), at
// `antall` frequencies from f0 to f1.
inline TPunkter Maaling(const TMaterial& m, const TAnalyseOppsett& o, int n, double skala, double cpPF,
                 double lsNH, int antall = 300, double f0 = 1e5, double f1 = 5e7)
{
    TAnalyseOppsett sann = o;
    sann.KjerneMaal.N = n;
    const double l0 = BeregnL0(sann.KjerneMaal);
    std::mt19937_64 rng(17);
    std::normal_distribution<double> stoy(0.0, 0.003);
    TPunkter pk;
    for (int i = 0; i < antall; ++i) {
        TPunkt p;
        p.Frekvens = f0 * std::pow(f1 / f0, i / double(antall - 1));
        TKompleks z;
        // Where the curve has no data, neither has the measurement.
        if (!ModellImpedans(m, p.Frekvens, l0, skala, cpPF, z)) continue;
        z += TKompleks{0.0, 2 * std::numbers::pi * p.Frekvens * lsNH * 1e-9};
        z *= TKompleks{1.0 + stoy(rng), stoy(rng)};
        p.S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + z);
        p.HarS21 = true;
        pk.push_back(p);
    }
    return pk;
}

inline const TMaterial& Finn(const TMaterialer& bibliotek, const std::string& navn)
{
    const TMaterial* m = FinnMaterialNavn(bibliotek, navn);
    EXPECT_NE(m, nullptr) << navn;
    return *m;
}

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
