#include "seriellport_win.h"

#ifdef _WIN32

#include "filer.h"
#include "plattform.h"

#include <algorithm>
#include <limits>

namespace {

constexpr DWORD LeseventMs = 200;
constexpr DWORD SkriveventMs = 1000;
constexpr DWORD MottaksBuffer = 65536;
constexpr DWORD SendeBuffer = 4096;

// Read: at once with what is waiting, else at most 200 ms for the first
// byte. Write: at most 1000 ms for the whole write.
COMMTIMEOUTS PortTidsgrenser()
{
    COMMTIMEOUTS t{};
    // MAXDWORD in both read fields with a constant: ReadFile returns at once
    // with what is buffered, else with the first bytes to arrive, else after
    // the constant with nothing.
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    t.ReadTotalTimeoutConstant = LeseventMs;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = SkriveventMs;
    return t;
}

class TWindowsSeriellPort final : public TSeriellPort {
public:
    ~TWindowsSeriellPort() override { Lukk(); }

    bool Aapne(const std::string& sti) override
    {
        Lukk();
        Feil = 0;
        NullstillSystemfeil();
        H = CreateFileW(Utf16Tekst(sti).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        if (H != INVALID_HANDLE_VALUE) return true;
        Feil = SisteSystemfeil();
        if (Feil == 0) Feil = SystemkodeFor(TPortfeil::Annen);
        return false;
    }

    int SisteFeil() const override { return Feil; }

    bool ErAapen() const override { return H != INVALID_HANDLE_VALUE; }

    void Konfigurer() override
    {
        // What the driver refuses is left as it was: a virtual port (USB CDC)
        // ignores the line settings, and the link works all the same.
        if (!ErAapen()) return;
        SetupComm(H, MottaksBuffer, SendeBuffer);
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (GetCommState(H, &dcb)) {
            SettLinjeoppsett(dcb);
            SetCommState(H, &dcb);
        }
        COMMTIMEOUTS tider = PortTidsgrenser();
        SetCommTimeouts(H, &tider);
        EscapeCommFunction(H, SETDTR);
        EscapeCommFunction(H, SETRTS);
    }

    bool Skriv(const std::uint8_t* data, std::size_t antall, std::size_t& skrevet) override
    {
        skrevet = 0;
        if (!ErAapen()) return false;
        const DWORD n = static_cast<DWORD>(
            std::min<std::size_t>(antall, std::numeric_limits<DWORD>::max()));
        DWORD ut = 0;
        const bool ok = WriteFile(H, data, n, &ut, nullptr) != 0;
        skrevet = ut;
        if (ok && ut == antall) return true;
        // What did not go out within the time-out is not sent later.
        PurgeComm(H, PURGE_TXABORT | PURGE_TXCLEAR);
        return false;
    }

    bool Les(std::uint8_t* buffer, std::size_t maks, std::size_t& lest) override
    {
        lest = 0;
        if (!ErAapen()) return false;
        const DWORD n = static_cast<DWORD>(
            std::min<std::size_t>(maks, std::numeric_limits<DWORD>::max()));
        DWORD inn = 0;
        if (!ReadFile(H, buffer, n, &inn, nullptr)) return false;
        lest = inn;
        return true;
    }

    void Toem(bool mottak, bool sending) override
    {
        if (!ErAapen()) return;
        DWORD flagg = 0;
        if (mottak) flagg |= PURGE_RXABORT | PURGE_RXCLEAR;
        if (sending) flagg |= PURGE_TXABORT | PURGE_TXCLEAR;
        if (flagg != 0) PurgeComm(H, flagg);
    }

    bool Finnes() override
    {
        // A removed USB serial device fails every call on its handle; the
        // state of the line is asked for, nothing is read.
        if (!ErAapen()) return false;
        DWORD feil = 0;
        COMSTAT status{};
        return ClearCommError(H, &feil, &status) != 0;
    }

    void Lukk() override
    {
        if (H == INVALID_HANDLE_VALUE) return;
        CloseHandle(H);
        H = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE H = INVALID_HANDLE_VALUE;
    int Feil = 0;
};

}  // namespace

void SettLinjeoppsett(DCB& dcb)
{
    dcb.BaudRate = CBR_115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
}

std::unique_ptr<TSeriellPort> LagWindowsSeriellPort()
{
    return std::make_unique<TWindowsSeriellPort>();
}

void ListWindowsPorter(std::vector<std::string>& liste)
{
    ListRegisterPorter(liste);
}

#endif
