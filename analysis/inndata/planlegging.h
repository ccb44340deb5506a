// Advice on turns and method: before measuring, from the core, the method
// and the analyser's band (which N keeps |Z| inside the method's accurate
// window for each material class of the library); after measuring, from
// the impedance measured and the material found.
#pragma once

#include "impedans.h"
#include "material.h"

#include <optional>
#include <string>
#include <vector>

// The material classes the planner speaks of, by the library's `type`.
enum TMaterialklasse { mkNiZn, mkMnZn, mkJernpulver };
inline constexpr TMaterialklasse Materialklasser[] = {mkNiZn, mkMnZn, mkJernpulver};
const char* KlasseNavn(TMaterialklasse klasse);  // "NiZn", "MnZn", "jernpulver"
// The class of a material from its type ("NiZn", "MnZn", "jernpulver"; case
// ignored); none for any other type.
std::optional<TMaterialklasse> KlasseFor(const TMaterial& material);

// The short name of a method in advice texts: "S21 serie", "S11 refleksjon",
// "S11 serie med last", "S21 shunt".
const char* KortMaatenavn(TMaalemaate maate);

// The winding's own capacitance the planner puts across every winding, pF:
// the stray capacitance the robust fit's error model allows for (2 pF); the
// fits of real windings in the library's tests land between 0 and 2 pF.
inline constexpr double PlanViklingCpPF = 2.0;

// The most turns the planner considers: one layer of 0.4 mm wire around the
// inside of the core (π·ID / 0.4 mm), at least 1, at most 100.
int PlanNMaks(const TKjerneMaal& maal);

// The share of a band (60 points, even in log f) in which a winding of the
// material (µ-scale `skala`, `cpPF` across it) on `maal` has |Z| inside
// [zMin, zMax] and lies below 0.8 × its first self-resonance (the first
// frequency where X ≤ 0). Only the points the material's curve covers
// count; NaN when it covers fewer than five.
double AndelIVinduet(const TMaterial& material, const TKjerneMaal& maal, double zMin,
                     double zMax, double fFra, double fTil, double skala = 1.0,
                     double cpPF = PlanViklingCpPF);

// The planner's answer for one class.
struct TPlanKlasse {
    TMaterialklasse Klasse = mkNiZn;
    int AntMaterialer = 0;  // materials of the class that cover the band
    int NBest = 0;          // 0: no N puts any point inside the window
    int NFra = 0, NTil = 0; // the N whose median share is within 0.05 of the best
    double Andel = 0.0;     // the median share at NBest
};

struct TPlan {
    TMaalemaate Maate = mmS21Serie;
    double FFra = 0.0, FTil = 0.0;  // Hz
    double ZMin = 0.0, ZMax = 0.0;  // the method's default window, Ω
    int NMaks = 0;
    std::vector<TPlanKlasse> Klasser;  // the classes the library holds, in the order above
};

// For each class: the N (1 … PlanNMaks) that keeps the median over the
// class's materials of AndelIVinduet highest, and the range of N nearly as
// good. The dimensions must be GyldigeMaal (N is ignored).
TPlan Planlegg(const TKjerneMaal& maal, TMaalemaate maate, double fFra, double fTil,
               const TMaterialer& materialer);

// The same for one class (Planlegg gives it for each class the library
// holds).
TPlanKlasse PlanForKlasse(const TKjerneMaal& maal, TMaalemaate maate, double fFra, double fTil,
                          const TMaterialer& materialer, TMaterialklasse klasse);

// "N = 3–5" (or "N = 4"), or "ingen N passer".
std::string NTekst(const TPlanKlasse& klasse);

// One line: "Forslag for S11 refleksjon 0,1–100 MHz: N = 3–5 for NiZn,
// 8–12 for jernpulver, ingen N passer for MnZn".
std::string PlanTekst(const TPlan& plan);

// Advice after a measurement, for the diagnostics: when a fifth or more of
// the analysed band (the converted points up to the upper analysis
// frequency, each point weighted by its share of the band in ln f) lay
// outside the method's |Z| window, which method or N would measure this core
// better: S21 shunt below the window, S21 serie above it, and the planner's
// N for the class found (`plan`, PlanForKlasse) when the turns wound lie
// outside it: "Under 346,0 kHz var |Z| under 2 Ω: S21 shunt eller N = 3–7
// gir sikrere verdier der." Empty when there is no such advice.
std::string MaaleRaad(const TZPunkter& punkter, double fOvre, const TAnalyseOppsett& oppsett,
                      const TPlanKlasse* plan);

// The advice on turns from the measured µi, in the planner's words: with µi
// under 150 and fewer turns than the planner's range, "µi er lav (under
// 150). Vikle gjerne N = 10–18 (forslaget for jernpulver med S11
// refleksjon 0,1–100 MHz) og mål på nytt, så blir lavfrekvensdelen
// sikrere."; with µi over 300 and more turns than it, "Høy µ med mange
// vindinger gir tidlig egenresonans. N = 2–4 anbefales (forslaget for …).";
// empty otherwise (also inside the range, and when no N passes).
std::string VindingRaad(double muI, int n, const TPlanKlasse& plan, TMaalemaate maate,
                        double fFra, double fTil);
