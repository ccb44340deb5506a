// The analysis options shared by the commands that analyse a measurement,
// and the analysis printed as text or as one JSON object.
#pragma once

#include "impedans.h"
#include "inndata.h"
#include "inndatavurdering.h"
#include "punkter.h"
#include "toviklinger.h"

#include <filesystem>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

// The inputs as typed texts; what is not given holds the window's default,
// except the core: its dimensions and turns are empty until given, and a
// core not given is never assumed (UkjenteMaalUtenKjerne).
struct TAnalyseValg {
    std::string OD;
    std::string ID;
    std::string H;
    std::string N;
    bool UkjenteMaal = false;
    std::optional<TMaalemaate> Maate;
    std::optional<std::string> Z0;
    std::optional<std::string> ZMin;
    std::optional<std::string> ZMax;
    std::string CpMaks = "20";
    std::string FMaksMHz = "auto";
    bool Robust = true;    // false with --klassisk
    std::string Farge;     // --farge, as typed; empty: not known
    std::string Type;      // --type, as typed; empty: ukjent
    std::string LsNH;  // empty: not given
    std::filesystem::path Materialer;
    std::filesystem::path Brukermaterialer;  // empty: as LesBibliotek decides
    bool Json = false;
};

// The texts of the options as the window's edit boxes would hold them, with
// unknown dimensions where the core is not given (UkjenteMaalUtenKjerne).
TInndata InndataFraValg(const TAnalyseValg& valg, TMaalemaate maate, const std::string& z0);

// The settings from the texts, judged as the window judges its edit boxes;
// `z0` is the text of the Z0 box. Without a given |Z| window the method's
// default applies.
void FyllOppsett(const TAnalyseValg& valg, TMaalemaate maate, const std::string& z0,
                 TAnalyseOppsett& oppsett);

// Whether the text of a numeric analysis option parses as the command line
// demands (the window falls back instead): a number for --od, --id, --h,
// --n, --z0, --zmin, --zmax and --cpmaks, a number or "auto" for
// --fmaks-mhz, a colour code for --farge, a kind for --type (ukjent,
// ferritt, jernpulver). Other options pass. On failure `feiltekst` is
// "<option>: «<text>» er ikke et tall." (for --farge: the colours there
// are; for --type: the kinds).
bool GyldigAnalyseVerdi(const std::string& valg, const std::string& verdi,
                        std::string& feiltekst);

// Whether the kind typed for --type goes with the colour typed for --farge:
// a colour code is an iron powder's, so ferritt does not. On failure
// `feiltekst` says so.
bool KjernetypeMedFarge(const std::string& type, const std::string& farge,
                        std::string& feiltekst);

// The findings of the options (VurderInndataUtenBokser: the dimensions
// given are judged also where the core is not given in full), with the
// lead inductance against `punkter` when given.
std::vector<TInndataFunn> VurderValg(const TAnalyseValg& valg, TMaalemaate maate,
                                     const std::string& z0, const TPunkter* punkter = nullptr);

// The inputs the command line refuses where the window marks them: a core
// no toroid can be and turns out of range (when the dimensions are used), a
// stray capacitance or lead inductance the analysis cannot use. Each reason
// goes on `feil` as "kjernfin-cli <kommando>: <reason>."; true when there
// was one (a usage error, status 2).
bool AvvisInndata(const std::vector<TInndataFunn>& funn, const std::string& kommando,
                  std::ostream& feil);

// A second winding of the same core, analysed together with the first
// (toviklinger.h): its points, their source, its turns as typed, its own
// method and the text of its Z0.
struct TAndreVikling {
    TPunkter Punkter;
    std::string Kildetekst;
    std::string N;
    TMaalemaate Maate = mmS21Serie;
    std::string Z0;
};

// The rule for the second winding's options among those `gitt`: --n2 and
// --fil2 together or not at all, --n2 a whole number from 1 to 999. False
// with the usage error in `feiltekst`.
bool SjekkAndreVikling(const std::set<std::string>& gitt, const std::string& n2,
                       std::string& feiltekst);

// Reads the second winding's file for --fil2 as the first's are read: its
// own Z0 (unless `z0` is given) and method (the one given, else S21 series
// or, for a file without S21, S11 reflection). False, with the reader's
// message on `feil`, when it cannot be read.
bool LesAndreVikling(const std::filesystem::path& fil, const std::string& n,
                     const std::optional<TMaalemaate>& maate, const std::optional<std::string>& z0,
                     TAndreVikling& andre, std::ostream& feil);

// Analyses `punkter` as the window does with the library of `valg` and
// prints the summary and the results table, or with Json one object. A core
// not given is said after the data line (KjerneIkkeOppgittLinje). An
// unreadable material file, names several materials share or an empty
// library is said on `feil`. False when nothing could be analysed (invalid
// dimensions, no point in the analysis); the summary is printed all the same.
// With `andre` the two windings are analysed together (KjorToViklinger) and
// the JSON object has "toViklinger" (null without it).
bool SkrivAnalyse(const TPunkter& punkter, const std::string& kildetekst, TMaalemaate maate,
                  const std::string& z0, const TAnalyseValg& valg, std::ostream& ut,
                  std::ostream& feil, const TAndreVikling* andre = nullptr);
