// How well the library tells its materials apart: a measurement synthesised
// from each material's own curve, analysed against the whole library.
#pragma once

#include "kjoring.h"
#include "material.h"

#include <cstdint>
#include <string>
#include <vector>

// How a measurement is made up from a material's curve.
struct TSynteseOppsett {
    TKjerneMaal Kjerne{12.70, 7.15, 4.90, 0};  // FT-50; N = 0: chosen per material
    double MuSkala = 1.0;       // true scale of the core against the catalogue
    double CpPF = 3.0;          // stray capacitance of the winding
    double FMin = 10e3;         // the analyser's range, Hz
    double FMax = 1e9;
    int PunkterPerDekade = 50;  // logarithmic sweep
    double ZMaal = 200.0;       // N puts the catalogue |Z| in mid-range near this, ohm
    int NMin = 1;
    int NMaks = 25;
    double StoyRel = 0.003;     // relative noise on S21 (each part, 1 sigma)
    double StoyAbs = 1e-4;      // noise floor on S21 (each part, 1 sigma)
    double Z0 = 50.0;
    double LsNH = 0.0;          // series inductance of the fixture's leads, nH
    // A fixture per material: Ls drawn evenly from 5–30 nH and Cp from 1–5 pF
    // (instead of LsNH and CpPF) by a generator seeded with the material's name.
    bool Fikstur = false;
    bool Robust = true;         // analysed with the robust fit (the default)
    bool LsOppgitt = false;     // the analysis is given the leads' true Ls
};

// The ranges the fixture of a material is drawn from.
inline constexpr double FiksturLsFra = 5.0, FiksturLsTil = 30.0;  // nH
inline constexpr double FiksturCpFra = 1.0, FiksturCpTil = 5.0;   // pF

// The leads and stray capacitance of a material's synthetic measurement:
// LsNH and CpPF of `oppsett`, or with Fikstur the material's own draw.
void FiksturFor(const TMaterial& material, const TSynteseOppsett& oppsett, double& lsNH,
                double& cpPF);

// Turns for a material on the core: the integer in [NMin, NMaks] whose
// catalogue |Z| at the geometric middle of the swept range lies nearest ZMaal
// (on a log scale).
int VelgVindinger(const TMaterial& material, const TSynteseOppsett& oppsett);

// The swept range for a material: its data clipped to the analyser's range.
// False when less than that is left than one sweep step.
bool SveipOmraade(const TMaterial& material, const TSynteseOppsett& oppsett, double& fra,
                  double& til);

// A series-through measurement (S21, with S11 to match) of the material's
// model winding with `n` turns and the leads in series (oppsett.LsNH), from
// the low end of the swept range up to the winding's self-resonance (the
// first point where X is no longer positive).
// The noise is drawn from a generator seeded with `fro`, so that the same
// seed gives the same points on every platform.
TPunkter SyntetiserMaaling(const TMaterial& material, int n, const TSynteseOppsett& oppsett,
                           std::uint32_t fro);

// A seed from a material's name: the same material always gets the same noise,
// whatever else the library holds.
std::uint32_t FroForNavn(const std::string& navn);

// The analysis settings of the window for a series-through measurement:
// |Z| 10 to 20000 ohm, Cp up to 20 pF, automatic upper frequency.
TAnalyseOppsett VinduetsOppsett(const TKjerneMaal& kjerne);

// The outcome for one material on its own synthetic data.
struct TSkillbarhet {
    const TMaterial* Material = nullptr;
    int N = 0;
    int AntPunkter = 0;      // synthesised points
    int AntIAnalyse = 0;
    double FFra = 0.0;       // swept range actually used, Hz
    double FTil = 0.0;
    double SynteseLsNH = 0.0;  // the leads and the stray capacitance synthesised
    double SynteseCpPF = 0.0;
    int Plass = 0;           // rank of the true material, 1 = first; 0 = missing
    double Kostnad = 0.0;    // cost of the true material
    double MuSkala = 0.0;
    double CpPF = 0.0;
    const TMaterial* Nestbest = nullptr;  // the best other material
    double NestbestKostnad = 0.0;
    // Other materials close behind the true one (cost within TettAvstand of
    // its cost, or "nesten like god" by the summary's rule: below 1.25 × its
    // cost + 0.01), best first, with their costs.
    std::vector<std::pair<const TMaterial*, double>> Naboer;
    // With the robust fit: the size of the set that cannot be told apart,
    // and whether the true material is in it.
    int AntIkkeSkillbare = 0;
    bool ISettet = false;
};

// Cost gap below which two materials are reported as close.
inline constexpr double TettAvstand = 0.03;

// `tekst` padded with blanks to `bredde` characters (UTF-8 continuation
// bytes not counted), for the columns of the reports.
std::string Fyll(const std::string& tekst, std::size_t bredde);

// The summary's rule for "Nr. 2 (...) er nesten like god".
bool NestenLikeGod(double kostnad, double bestKostnad);

TSkillbarhet VurderMaterial(const TMaterial& material, const TMaterialer& bibliotek,
                            const TSynteseOppsett& oppsett);

// The report as text lines: one table row per material, then the materials
// that do not come first, then the nearly indistinguishable pairs; with the
// robust fit also the set each measurement cannot tell apart.
std::vector<std::string> SkillbarhetRapport(const std::vector<TSkillbarhet>& utfall,
                                            const TSynteseOppsett& oppsett);
