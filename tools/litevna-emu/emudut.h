// The device between an emulator's clamps, as its control commands set it:
// a standard or a toroid of a material file. Shared by both emulators.
#pragma once

#include "emumodell.h"

#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

struct TDut {
    std::optional<TStandard> Standard;
    TToroidModell Toroid;
    std::string Navn;
    // The fixture: the device in series between the ports (S21) and as a
    // one-port on port 1 (S11), or from the through line to ground.
    bool Shunt = false;

    // The S-parameters in the clamps at `frekvens`: the standard, or the
    // toroid (open where its material gives no µ).
    TDutS Ved(double frekvens) const;
};

// Reads a whole decimal integer (0x… and 0… prefixes too) or a finite
// decimal number; false for anything else.
bool EmuLesHeltall(const std::string& tekst, long long& verdi);
bool EmuLesDesimal(const std::string& tekst, double& verdi);

// A control command that sets the device: "aapen", "kort", "last", "thru",
// "isolasjon" or "toroid FIL OD ID H N CP_PF", or the fixture: "shunt" (the
// clamps from the through line to ground) or "serie". False when the line is none
// of them; otherwise `svar` is "ok …" or "feil: …" and `ok` says which.
bool DutKommando(const std::string& linje, TDut& dut, std::string& svar, bool& ok);

// Reads what waits on standard input and hands each whole line (a final CR
// removed) to `kommando`, printing its answer on standard output; `apen`
// becomes false at the end of the input.
void LesKontrollinjer(std::string& buffer, bool& apen,
                      const std::function<bool(const std::string&, std::string&)>& kommando);

// Set by SIGINT and SIGTERM; an emulator's loop ends on it.
extern volatile std::sig_atomic_t EmuAvbrutt;

// Stops on SIGINT and SIGTERM (through EmuAvbrutt) and ignores SIGPIPE.
void InstallerSignaler();

// The main program of an emulator: reads its options, starts it on its
// terminal and runs it until it ends or is stopped.
template <class TValgT, class TEmulatorT>
int KjorEmulator(const char* navn, const char* bruk, int argc, char** argv,
                 bool (*lesvalg)(int, char**, TValgT&, std::string&))
{
    TValgT valg;
    std::string feil;
    if (!lesvalg(argc, argv, valg, feil)) {
        std::cerr << navn << ": " << feil << "\n" << bruk;
        return 2;
    }
    InstallerSignaler();
    TEmulatorT emu(valg);
    if (!emu.Start(feil)) {
        std::cerr << navn << ": " << feil << "\n";
        emu.Rydd();
        return 1;
    }
    const int status = emu.Kjor();
    emu.Rydd();
    return status;
}
