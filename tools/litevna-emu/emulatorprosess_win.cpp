// TEmulatorProsess in a Windows test under Wine. Wine starts a Unix program
// but gives it none of a Windows program's pipes, so the emulator is started
// on the Linux side by emulator-megler (emulatormegler.cpp), reached over
// 127.0.0.1 at the address in KJERNFIN_EMULATOR_MEGLER (set by
// scripts/windows-test.sh). The broker links a COM port of the Wine prefix to
// the emulator's terminal: Sti() is that port, "COM20", which the test opens
// through the Win32 serial port as a user would. Every other call is one
// request to the broker (meglerprotokoll.h).
#include "emulatorprosess.h"
#include "meglerprotokoll.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

// How long an answer may take beyond the time the request itself asks for:
// the broker starts and ends emulators within 5 s each.
constexpr int SvarfristMs = 10000;

SOCKET Sokkel(std::uintptr_t kobling) { return static_cast<SOCKET>(kobling); }

bool WinsockStartet()
{
    static const bool startet = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return startet;
}

// A connection to the broker at "VERT:PORT", or INVALID_SOCKET.
SOCKET Koble(const std::string& adresse)
{
    const auto kolon = adresse.rfind(':');
    if (kolon == std::string::npos || !WinsockStartet()) return INVALID_SOCKET;
    addrinfo hint{};
    hint.ai_family = AF_INET;
    hint.ai_socktype = SOCK_STREAM;
    hint.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* funnet = nullptr;
    if (getaddrinfo(adresse.substr(0, kolon).c_str(), adresse.substr(kolon + 1).c_str(), &hint,
                    &funnet) != 0) {
        return INVALID_SOCKET;
    }
    SOCKET s = socket(funnet->ai_family, funnet->ai_socktype, funnet->ai_protocol);
    if (s != INVALID_SOCKET && connect(s, funnet->ai_addr, int(funnet->ai_addrlen)) != 0) {
        closesocket(s);
        s = INVALID_SOCKET;
    }
    freeaddrinfo(funnet);
    if (s != INVALID_SOCKET) {
        // Each request waits for its answer: nothing is gained by holding
        // small writes back.
        const BOOL ja = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&ja), sizeof ja);
    }
    return s;
}

}  // namespace

TEmulatorProsess::TEmulatorProsess(std::vector<std::string> valg, TEmulatorProgram program)
{
    const char* adresse = std::getenv(MeglerAdresseVariabel);
    if (adresse == nullptr || *adresse == '\0') {
        std::cerr << "TEmulatorProsess: " << MeglerAdresseVariabel
                  << " er ikke satt (scripts/windows-test.sh starter emulator-megler)\n";
        return;
    }
    Kobling = static_cast<std::uintptr_t>(Koble(adresse));
    if (Sokkel(Kobling) == INVALID_SOCKET) {
        std::cerr << "TEmulatorProsess: får ikke kontakt med emulator-megler på " << adresse << "\n";
        return;
    }
    valg.insert(valg.begin(), {"start", program == TEmulatorProgram::NanoVna ? "nanovna" : "litevna"});
    std::vector<std::string> svar;
    if (Spor(valg, svar) && svar.size() == 1) PortSti = svar[0];
}

TEmulatorProsess::~TEmulatorProsess()
{
    if (Sokkel(Kobling) == INVALID_SOCKET) return;
    // The emulator has ended and its port is gone when this returns, as when
    // the process is ended on Linux.
    std::vector<std::string> svar;
    Spor({"slutt"}, svar);
    closesocket(Sokkel(Kobling));
}

bool TEmulatorProsess::Spor(const std::vector<std::string>& felter, std::vector<std::string>& svar,
                            int ms) const
{
    svar.clear();
    const SOCKET s = Sokkel(Kobling);
    if (s == INVALID_SOCKET) return false;
    const std::string linje = MeglerLinje(felter);
    // A request that got no answer leaves the connection out of step: it is
    // closed (the broker ends the emulator), and every later call fails.
    const auto brutt = [&] {
        closesocket(s);
        Kobling = static_cast<std::uintptr_t>(INVALID_SOCKET);
        std::cerr << "emulator-megler: intet svar på " << felter[0] << "\n";
        return false;
    };
    for (std::size_t sendt = 0; sendt < linje.size();) {
        const int n = send(s, linje.data() + sendt, int(linje.size() - sendt), 0);
        if (n <= 0) return brutt();
        sendt += std::size_t(n);
    }
    const auto frist =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ms + SvarfristMs);
    std::size_t slutt;
    while ((slutt = Rest.find('\n')) == std::string::npos) {
        const auto igjen = std::chrono::duration_cast<std::chrono::microseconds>(
                               frist - std::chrono::steady_clock::now())
                               .count();
        if (igjen <= 0) return brutt();
        fd_set lesbare;
        FD_ZERO(&lesbare);
        FD_SET(s, &lesbare);
        timeval vent{long(igjen / 1000000), long(igjen % 1000000)};
        if (select(0, &lesbare, nullptr, nullptr, &vent) <= 0) return brutt();
        char buffer[4096];
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) return brutt();
        Rest.append(buffer, std::size_t(n));
    }
    std::vector<std::string> mottatt = MeglerFelter(Rest.substr(0, slutt));
    Rest.erase(0, slutt + 1);
    if (mottatt[0] != "ok") {
        std::cerr << "emulator-megler: " << (mottatt.size() > 1 ? mottatt[1] : mottatt[0]) << "\n";
        return false;
    }
    svar.assign(mottatt.begin() + 1, mottatt.end());
    return true;
}

std::string TEmulatorProsess::Kommando(const std::string& linje)
{
    std::vector<std::string> svar;
    return Spor({"kommando", linje}, svar) && svar.size() == 1 ? svar[0] : std::string();
}

std::vector<std::string> TEmulatorProsess::Logg() const
{
    std::vector<std::string> linjer;
    Spor({"logg"}, linjer);
    return linjer;
}

std::vector<std::string> TEmulatorProsess::LoggMed(const std::string& linje, int ms) const
{
    std::vector<std::string> linjer;
    Spor({"loggmed", std::to_string(ms), linje}, linjer, ms);
    return linjer;
}

bool TEmulatorProsess::VentPaaSlutt(int ms)
{
    if (PortSti.empty()) return true;
    std::vector<std::string> svar;
    return Spor({"vent", std::to_string(ms)}, svar, ms) && svar.size() == 1 && svar[0] == "ja";
}

void TEmulatorProsess::Stans(int ms)
{
    if (PortSti.empty()) return;
    std::vector<std::string> svar;
    Spor({"stans", std::to_string(ms)}, svar, ms);
}
