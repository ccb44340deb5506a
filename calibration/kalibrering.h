// The fixture calibration: raw sweeps of the measured standards on the
// frequency list of a scan plan, the correction of raw S11 and S21 with them,
// and the calibration file (.kal).
#pragma once

#include "kompleks.h"
#include "punkter.h"
#include "skanneplan.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using TKomplArr = std::vector<TKompleks>;

// The fixture the S21 standards were measured in: THRU and isolation are
// connected otherwise for S21 serie than for S21 shunt.
enum TKalFikstur { kfUkjent, kfSerie, kfShunt };

// The five standards in the order of the window's buttons.
enum TKalStandard { ksThru, ksIsolasjon, ksAapen, ksKort, ksLast };

class TKalibrering {
public:
    TDoubleArr Frekvenser;  // Hz, the list the standards were measured on
    TKomplArr Thru;         // raw S21, clamps shorted
    TKomplArr Iso;          // raw S21, clamps open
    TKomplArr Aapen;        // raw S11, open
    TKomplArr Kort;         // raw S11, short
    TKomplArr Last;         // raw S11, 50 ohm load
    bool HarThru = false;
    bool HarIso = false;
    bool HarAapen = false;
    bool HarKort = false;
    bool HarLast = false;
    // The kind of analyser that measured the standards ("LiteVNA",
    // "NanoVNA-H4"); empty when not known. The file keeps it in its first
    // line, a comment that every reader of the format skips.
    std::string Analysator;
    // The fixture of THRU and isolation (kfUkjent without them, or from a
    // file that does not say). The file keeps it in a comment line.
    TKalFikstur S21Fikstur = kfUkjent;

    // Takes `frekvenser` as the list, sizes the five standards to it and
    // clears all flags.
    void Nullstill(const TDoubleArr& frekvenser);

    // True when the list is the one the calibration was made on (same length,
    // every frequency within 0.5 Hz).
    bool PasserTil(const TDoubleArr& frekvenser) const;

    // Open, short and load are all present.
    bool S11Kalibrert() const;

    // Corrected S11 / S21 of a raw value measured at point i of Frekvenser.
    // Without the needed standards, when the correction would divide by
    // (nearly) zero, or when i lies outside the stored sweeps, the raw value
    // comes back unchanged.
    TKompleks KorrigerS11(std::size_t i, TKompleks m) const;
    TKompleks KorrigerS21(std::size_t i, TKompleks m) const;

    // "Ingen kalibrering" or "Kalibrert: THRU, åpen, ... (331 punkter)".
    std::string StatusTekst() const;

    // Removes THRU and isolation when they were measured in the other
    // fixture than the one of the method (`shunt` or serie), and tells what
    // was removed ("isolasjon fra seriefiksturen", "THRU og isolasjon fra
    // shuntfiksturen"); empty when nothing was.
    std::string ForkastAnnenFikstur(bool shunt);

    // Keeps the raw sweep of a standard just measured, with the fixture of
    // the method for THRU and isolation; S21 standards of the other fixture
    // are removed first (ForkastAnnenFikstur).
    void SettStandard(TKalStandard standard, bool shunt, const TKomplArr& s11, const TKomplArr& s21);

    // Writes the calibration file, replacing `filnavn` only once the whole
    // file has been written. On failure returns false and the system's
    // message in `melding`; an existing file is then left as it was.
    bool LagreFil(const std::filesystem::path& filnavn, std::string& melding) const;

    // The text LagreFil writes.
    std::string Tekst() const;

    // Reads a calibration file. On success the calibration is replaced by the
    // file's contents and `melding` is empty. On failure (the file cannot be
    // read, or is not a valid calibration file) returns false with the reason
    // in `melding` and leaves the calibration exactly as it was.
    bool LesFil(const std::filesystem::path& filnavn, std::string& melding);
    // The same reading of a calibration file's whole text.
    bool LesTekst(std::string_view tekst, std::string& melding);
};

// The measured points of a sweep: each raw value corrected with the
// calibration (raw where its standards are missing), S11 marked present when
// open, short and load are there and S21 when THRU is.
TPunkter KorrigertMaaling(const TKalibrering& kalibrering, const TDoubleArr& frekvenser,
                          const TKomplArr& s11, const TKomplArr& s21);

// Why a toroid cannot be measured with this calibration on this scan list:
// the calibration does not fit the list, an S21 method (series-through, or
// shunt with `shunt`) without THRU, or an S11 method without open, short and
// load. Empty when it can.
std::string KalibreringMangler(const TKalibrering& kalibrering, const TDoubleArr& frekvenser,
                               bool s21, bool shunt = false);

// What the status line says once a standard is measured: "Kalibrering:
// kort målt. Kalibrert: åpen, kort (201 punkter)."
std::string StandardMaaltTekst(TKalStandard standard, const TKalibrering& kalibrering);

// What a standard's button says and how to connect the fixture for it. The
// S21 standards depend on the connection: in series the THRU shorts the
// clamps and the isolation leaves them open; in shunt (the toroid from the
// through line to ground) the THRU leaves the clamps open on the through
// line and the isolation shorts them to ground.
struct TStandardTekst {
    const char* Knapp;     // the button's caption
    const char* Instruks;  // the instruction shown before measuring
};
TStandardTekst StandardTekst(TKalStandard standard, bool shunt);

// The four comment lines a saved measurement starts with: its source, the
// core as typed, the method's text, and the calibration at the time of
// saving with the columns of `punkter` that were not measured and are
// written as 0 ("S21 er ikke målt og er satt til 0."). A dimension or N not
// given is written "?".
std::vector<std::string> MaalingKommentarer(const std::string& kilde, const std::string& od,
                                            const std::string& id, const std::string& h,
                                            const std::string& n, const std::string& maatetekst,
                                            const TKalibrering& kalibrering,
                                            const TPunkter& punkter);

// What the calibration state label shows for the current scan list: the
// mismatch text when the calibration holds a list that does not fit
// `frekvenser`, otherwise StatusTekst.
std::string KalibreringTilstandTekst(const TKalibrering& kalibrering,
                                     const TDoubleArr& frekvenser);
