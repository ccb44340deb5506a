// An analyser that sweeps a list of frequencies and returns raw S11 and S21:
// the interface the measurement, the calibration, the command line and the
// window use, with what every analyser's link shares: the opening of the
// chosen port (its name and the clock of every deadline are plattform.h's)
// and the probe that tells the analysers apart by their answer. The choice of analyser, which
// knows them all, is analysatorvalg.h.
#pragma once

#include "kompleks.h"
#include "plattform.h"
#include "seriellport.h"
#include "skanneplan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using TKomplArr = std::vector<TKompleks>;

class TAnalysator {
public:
    virtual ~TAnalysator() = default;

    virtual bool Tilkoblet() const = 0;
    // Opens, identifies and keeps the port of the selector text; the message
    // is the greeting on success, the reason on failure.
    virtual bool KobleTil(const std::string& valg, std::string& melding) = 0;
    // Closes the connection, leaving the device as it was found. Safe when
    // not connected.
    virtual void KobleFra() = 0;

    // The kind a calibration records: "LiteVNA", "NanoVNA-H", "NanoVNA-H4".
    virtual std::string Art() const = 0;
    // The port of the connection; empty when not connected.
    virtual std::string Port() const = 0;
    // Model, firmware and what else identifies the device, for messages.
    virtual std::string Beskrivelse() const = 0;
    // The firmware version ("2.2", "1.2.43"); empty when not connected.
    virtual std::string Fastvare() const = 0;
    // The most points of one sweep, and the lowest and highest frequency the
    // device sweeps (whole hertz; every sweep is on the integer-hertz grid
    // start + i·step).
    virtual int MaksPunkter() const = 0;
    virtual std::int64_t LavesteHz() const = 0;
    virtual std::int64_t HoyesteHz() const = 0;

    // Raw S11 and S21 of one linear sweep of at most MaksPunkter points,
    // averaged over `snitt` sweeps (below 1 counts as 1). The outputs are
    // only set on success; a failure leaves a message and nothing else.
    // `avbryt`, when set, is asked between repeated sweeps; true ends the
    // call with a failure and the message TekstSveipAvbrutt.
    virtual bool MaalSegment(const TSegment& segment, int snitt, TKomplArr& s11, TKomplArr& s21,
                             std::string& melding,
                             const std::function<bool()>& avbryt = nullptr) = 0;

    // Looked at while idle: whether the port of the connection went away.
    // Then the connection is closed and `melding` says so as a measurement
    // would ("LiteVNA på … er borte (kabelen trukket ut …"); false, and
    // nothing changed, while it is there or when not connected.
    virtual bool PortenErBorte(std::string& melding) = 0;
};

// The message for an analyser whose port went away: "LiteVNA på COM7 er
// borte (kabelen trukket ut eller analysatoren slått av). Koble den til
// igjen (USB) og koble til på nytt."
std::string PortBorteTekst(const std::string& art, const std::string& port);

// The message of a sweep stopped through its stop request.
inline constexpr const char* TekstSveipAvbrutt = "avbrutt";

// Each segment cut into linear sweeps of at most `maks` points (at least 2
// each, as even as possible) on the segment's own grid: the frequencies of
// the sweeps, in order, are exactly those of the segments.
TSegmenter DelISveip(const TSegmenter& segmenter, int maks);

// What answered on a port to the probe (eight no-operations, then 0x0D).
enum class TProeveSvar { LiteVNA, Tekstskall, Stille, Annet };

// Probes the open port once: the binary indication '2' is a LiteVNA, a
// reply with the shell's prompt "ch>" a NanoVNA text shell. `svar` gets
// the reply's bytes as shown to the user (printable text, other bytes as
// \xNN, at most 40 characters).
TProeveSvar ProevPort(TSeriellPort& port, std::string& svar);

// The text of what answered, for a refusal: "svarer ikke" or "svarer
// «...», som verken er en LiteVNA eller en NanoVNA".
std::string ProeveTekst(const std::string& navn, TProeveSvar art, const std::string& svar);

// Opens the port named by the selector text (its port name in `navn`) and
// sets it up; on failure the message says why: "Velg en COM-port." for no
// name, otherwise the system's code and the programs that may hold the port.
bool AapneValgtPort(TSeriellPort* port, const std::string& valg, std::string& navn,
                    std::string& melding);

// The count of a port listing: "1 COM-port funnet.", "3 COM-porter funnet.".
std::string PorterFunnetTekst(std::size_t antall);
