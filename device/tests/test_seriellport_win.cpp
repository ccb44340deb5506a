// The Win32 serial port where no device is needed: opening a port that is
// not there, the closed port, and the line settings that Konfigurer gives
// the driver. And, under Wine with a COM port linked to a pseudo-terminal
// that nobody reads (scripts/wine-analysator.sh), the time-outs of a read
// and of a write the port takes only in part.
#include "analysatorvalg.h"
#include "litevna.h"
#include "seriellport_win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(WindowsPort, ManglendePortGirSystemetsKodeOgMelding)
{
    // A COM port number no machine here has, and a device name that is no
    // port at all: both are "not found" to the system.
    for (const std::string valg : {"COM97 (USBSER097)", "COM231", "KJERNFIN-FINNES-IKKE"}) {
        auto port = LagWindowsSeriellPort();
        std::string navn;
        std::string melding;
        EXPECT_FALSE(AapneValgtPort(port.get(), valg, navn, melding)) << valg;
        EXPECT_FALSE(port->ErAapen()) << valg;
        EXPECT_EQ(port->SisteFeil(), ERROR_FILE_NOT_FOUND) << valg;
        EXPECT_EQ(melding, "Kunne ikke åpne " + navn +
                               ": porten finnes ikke (feil 2). Sjekk at analysatoren er koblet "
                               "til og at portnavnet er riktig.")
            << valg;
    }
}

TEST(WindowsPort, ProevingAvManglendePortSierAtDenIkkeKanAapnes)
{
    const std::string svar = ProevAnalysator(LagWindowsSeriellPort, "COM97 (USBSER097)");
    EXPECT_NE(svar.find("Kunne ikke åpne COM97: porten finnes ikke (feil 2)"), std::string::npos)
        << svar;
}

TEST(WindowsPort, LukketPortLeserOgSkriverIkke)
{
    auto port = LagWindowsSeriellPort();
    EXPECT_FALSE(port->ErAapen());
    EXPECT_EQ(port->SisteFeil(), 0);
    const std::uint8_t data[] = {'i', 'n', 'f', 'o', '\r'};
    std::size_t antall = 99;
    EXPECT_FALSE(port->Skriv(data, sizeof data, antall));
    EXPECT_EQ(antall, 0u);
    std::uint8_t buffer[16];
    antall = 99;
    EXPECT_FALSE(port->Les(buffer, sizeof buffer, antall));
    EXPECT_EQ(antall, 0u);
    // Harmless on a closed port, also twice.
    port->Konfigurer();
    port->Toem(true, true);
    port->Lukk();
    port->Lukk();
    EXPECT_FALSE(port->ErAapen());
}

TEST(WindowsPort, LinjeoppsettOverstyrerDriverensOgBeholderResten)
{
    // What a driver may hand over: 9600 7E2, every kind of flow control, the
    // error character, abort on error, and characters of its own.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    dcb.fBinary = FALSE;
    dcb.fParity = TRUE;
    dcb.fOutxCtsFlow = TRUE;
    dcb.fOutxDsrFlow = TRUE;
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    dcb.fDsrSensitivity = TRUE;
    dcb.fOutX = TRUE;
    dcb.fInX = TRUE;
    dcb.fErrorChar = TRUE;
    dcb.fNull = TRUE;
    dcb.fAbortOnError = TRUE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.EofChar = 0x1A;
    dcb.XonLim = 123;
    SettLinjeoppsett(dcb);

    EXPECT_EQ(dcb.BaudRate, 115200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_TRUE(dcb.fBinary);
    EXPECT_FALSE(dcb.fParity);
    EXPECT_FALSE(dcb.fOutxCtsFlow);
    EXPECT_FALSE(dcb.fOutxDsrFlow);
    EXPECT_EQ(dcb.fDtrControl, DWORD(DTR_CONTROL_ENABLE));
    EXPECT_EQ(dcb.fRtsControl, DWORD(RTS_CONTROL_ENABLE));
    EXPECT_FALSE(dcb.fDsrSensitivity);
    EXPECT_FALSE(dcb.fOutX);
    EXPECT_FALSE(dcb.fInX);
    EXPECT_FALSE(dcb.fErrorChar);
    EXPECT_FALSE(dcb.fNull);
    EXPECT_FALSE(dcb.fAbortOnError);
    EXPECT_EQ(dcb.DCBlength, sizeof dcb);
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
    EXPECT_EQ(dcb.EofChar, 0x1A);
    EXPECT_EQ(dcb.XonLim, 123);
}

// The COM port behind a terminal that nobody reads, named by the script
// that links it.
std::unique_ptr<TSeriellPort> PortUtenLeser()
{
    const char* com = std::getenv("KJERNFIN_COM_UTEN_LESER");
    if (com == nullptr) {
        ADD_FAILURE() << "KJERNFIN_COM_UTEN_LESER mangler (scripts/wine-analysator.sh setter den)";
        return nullptr;
    }
    auto port = LagWindowsSeriellPort();
    std::string navn, melding;
    EXPECT_TRUE(AapneValgtPort(port.get(), com, navn, melding)) << melding;
    return port;
}

// Nothing to read: the read returns, without error and without bytes,
// after its wait for the first byte.
TEST(WindowsPortMotTerminal, LesingUtenDataGirIngentingEtterVentetiden)
{
    auto port = PortUtenLeser();
    ASSERT_TRUE(port && port->ErAapen());
    std::uint8_t buffer[64];
    std::size_t lest = 99;
    const auto start = Millisekunder();
    EXPECT_TRUE(port->Les(buffer, sizeof buffer, lest));
    EXPECT_EQ(lest, 0u);
    EXPECT_GE(Millisekunder() - start, 150);
}

// A write larger than the terminal and the driver hold goes out only in
// part within the write time-out: it fails and says how much went, and
// the port stays usable.
TEST(WindowsPortMotTerminal, DelvisSkrivingFeiler)
{
    auto port = PortUtenLeser();
    ASSERT_TRUE(port && port->ErAapen());
    const std::vector<std::uint8_t> data(std::size_t(1) << 20, 0x55);
    std::size_t skrevet = 0;
    EXPECT_FALSE(port->Skriv(data.data(), data.size(), skrevet));
    EXPECT_GT(skrevet, 0u);
    EXPECT_LT(skrevet, data.size());
    EXPECT_TRUE(port->ErAapen());
    std::uint8_t buffer[16];
    std::size_t lest = 99;
    EXPECT_TRUE(port->Les(buffer, sizeof buffer, lest));
    EXPECT_EQ(lest, 0u);
}

}  // namespace
