// Runs litevna-emu or nanovna-emu as a child process on a pseudo-terminal
// for a test. On Windows (a test under Wine) emulator-megler runs it on the
// Linux side instead, at the address in KJERNFIN_EMULATOR_MEGLER, with a COM
// port of the Wine prefix linked to its terminal (emulatorprosess_win.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TEmulatorProgram { LiteVna, NanoVna };

class TEmulatorProsess {
public:
    // Starts the emulator with `valg` and a command log in a temporary file;
    // Sti() is empty when it did not come up. Sti() is the terminal's path,
    // or on Windows the COM port ("COM20").
    explicit TEmulatorProsess(std::vector<std::string> valg = {},
                              TEmulatorProgram program = TEmulatorProgram::LiteVna);
    ~TEmulatorProsess();
    TEmulatorProsess(const TEmulatorProsess&) = delete;
    TEmulatorProsess& operator=(const TEmulatorProsess&) = delete;

    const std::string& Sti() const { return PortSti; }
    // Sends a control command and gives the emulator's answer line.
    std::string Kommando(const std::string& linje);
    // The commands received so far: one line of hex bytes each from
    // litevna-emu, the command lines as received from nanovna-emu.
    std::vector<std::string> Logg() const;
    // The log once it holds `linje` (at most `ms` later). Commands that get
    // no answer may still be on their way to the emulator when the sender
    // returns; this waits for them.
    std::vector<std::string> LoggMed(const std::string& linje, int ms = 2000) const;
    // Waits until the emulator has exited by itself; false after `ms`.
    bool VentPaaSlutt(int ms);
    // Stops the emulator process for `ms` milliseconds, as a busy machine
    // may keep it from running.
    void Stans(int ms);

private:
    std::string PortSti;
#ifdef _WIN32
    // One request to the broker; `svar` gets the fields of its answer after
    // "ok". False when there was no such answer; `ms` is how long the
    // request itself may take.
    bool Spor(const std::vector<std::string>& felter, std::vector<std::string>& svar, int ms = 0) const;

    mutable std::uintptr_t Kobling = ~std::uintptr_t(0);  // the socket to emulator-megler (INVALID_SOCKET)
    mutable std::string Rest;
#else
    std::string LesLinje();

    int Pid = -1;
    int Inn = -1;   // its standard input
    int Ut = -1;    // its standard output
    std::string LoggSti;
    std::string Rest;
#endif
};
