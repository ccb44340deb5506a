// Measuring a whole scan plan with an analyser, sweep by sweep, as the
// window and the command line both do it.
#pragma once

#include "analysator.h"
#include "kalibrering.h"
#include "litevna.h"
#include "skanneplan.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

// The number of sweeps to average from its typed text: unreadable, below 1
// or above 50 gives 1; otherwise rounded to the nearest integer, ties to even.
int SnittFraTekst(std::string_view tekst);

// "Måler 100,0 kHz – 991,0 kHz (1 av 4) …" for segment `nr` (from 1) of `antall`.
std::string SegmentStatusTekst(const TSegment& segment, int nr, int antall);

// What a run over the whole plan tells its caller as it goes. Every member
// may be empty.
struct TSveipVarsling {
    // The progress text before each segment, "Måling ferdig: N punkter." at
    // the end.
    std::function<void(const std::string&)> Status;
    // After each segment: the points measured so far and all of the plan's.
    std::function<void(std::size_t ferdig, std::size_t alle)> Fremdrift;
    // Asked after each segment; true stops the run there.
    std::function<bool()> Avbryt;
};

// The text of a run stopped by the user.
inline constexpr const char* TekstMaalingAvbrutt = "Målingen ble avbrutt.";

// Sweeps the whole plan in order, each segment cut into the analyser's
// sweeps (DelISveip with its most points per sweep), and joins the raw
// values, one per frequency of the plan. The status text, the progress and
// the stop request come once per sweep. On failure the outputs are empty and
// `melding` is "Målingen feilet: " and the reason, or TekstMaalingAvbrutt
// with `avbrutt` set when the caller stopped the run. A sweep that fails
// closes the link (the analyser may be gone, or half an answer may still be
// on its way); a run stopped by the caller leaves it connected.
bool MaalSegmenter(TAnalysator& vna, const TSegmenter& segmenter, int snitt,
                   const TSveipVarsling& varsling, TKomplArr& s11, TKomplArr& s21,
                   std::string& melding, bool* avbrutt = nullptr);

// The source text of a measurement with the analyser of kind `art` taken at
// `tid` (local time): "LiteVNA dd.mm.yyyy hh:nn", "NanoVNA-H4 dd.mm.yyyy hh:nn".
std::string AnalysatorKilde(const std::string& art, const std::tm& tid);
inline std::string LiteVnaKilde(const std::tm& tid) { return AnalysatorKilde("LiteVNA", tid); }

// The scan description for the connected analyser: ScanBeskrivelse, and for
// an analyser other than the LiteVNA how many sweeps the plan takes on it
// (" 4 sveip på NanoVNA-H."). Without a connection ScanBeskrivelse alone.
std::string ScanBeskrivelseFor(const TDoubleArr& frekvenser, const TSegmenter& segmenter,
                               const TAnalysator* vna);

// Why the calibration cannot be used with the connected analyser: it was
// made with another kind ("Kalibreringen er laget med NanoVNA-H4, men
// tilkoblet analysator er LiteVNA. Kalibrer på nytt."). Empty when it can,
// or when either side does not say.
std::string AnnenAnalysatorTekst(const std::string& kalibreringens, const std::string& tilkoblet);

// The calibration line of the analyser page for the analyser connected now
// (`vna` null or not connected: none): AnnenAnalysatorTekst when the
// calibration was made with another kind, else KalibreringTilstandTekst for
// the plan's frequencies.
std::string KalibreringTekstFor(const TKalibrering& kalibrering, const TDoubleArr& frekvenser,
                                const TAnalysator* vna);
