// litevna-emu: a LiteVNA on a pseudo-terminal, for trying Kjernfin without an
// analyser and for the tests of the serial link.
//
// It prints the path of its pseudo-terminal on the first line of standard
// output, answers the binary register protocol, sweeps continuously at a set
// rate into a FIFO of 128 records and puts a changeable device under test
// between its clamps (commands on standard input, one per line).
#include "emudut.h"
#include "emupty.h"
#include "emumodell.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using TPost = std::array<std::uint8_t, 32>;
using TKlokke = std::chrono::steady_clock;

constexpr std::size_t RingStorrelse = 128;

const char* BrukTekst =
    "Bruk: litevna-emu [VALG]\n"
    "Emulerer en LiteVNA på en pseudoterminal. Første linje på standard ut er\n"
    "terminalens sti. Kommandoer på standard inn: aapen, kort, last, thru,\n"
    "isolasjon, toroid FIL OD ID H N CP_PF, shunt, serie, status, avslutt.\n"
    "\n"
    "  --lenke STI          symbolsk lenke til terminalen (fjernes ved avslutning)\n"
    "  --rate N             punkter per sekund (standard 20000)\n"
    "  --variant N          variantregisteret 0xF0 (standard 2)\n"
    "  --maskinvare N       maskinvareregisteret 0xF2 (standard 2)\n"
    "  --fastvare A.B       fastvareregistrene 0xF3, 0xF4 (standard 2.2; 255.x = bootlaster)\n"
    "  --dut NAVN           aapen, kort, last, thru eller isolasjon ved start (standard last)\n"
    "  --toroid 'FIL OD ID H N CP_PF'  en toroid mellom klemmene ved start\n"
    "  --shunt              klemmene fra gjennomgangen til jord (kommandoene shunt og serie)\n"
    "  --logg FIL           skriver hver mottatt kommando som heksadesimale byte\n"
    "  --uten-sjekksum      byte 31 i postene står som 0 (fastvare uten sjekksum)\n"
    "Feil:\n"
    "  --stum               svarer aldri\n"
    "  --indikasjon B       svarer B i stedet for '2' på 0x0D\n"
    "  --stum-register A    registeret A svarer aldri (kan gjentas)\n"
    "  --stopp-etter N      slutter å sende poster etter N poster\n"
    "  --lukk-etter N       lukker porten og avslutter etter N poster\n"
    "  --soppel             FIFO-lesinger gir tilfeldige byte\n"
    "  --forskyv N          N ekstra byte foran første FIFO-svar (forskjøvet strøm)\n"
    "  --gjenta K           hver K-te post følges av en gjentakelse av indeksen med gale verdier\n"
    "  --nullref I[:K[:G]]  punkt I får nullreferanse (bare i K-te sveip etter oppsett;\n"
    "                       bare de G første gangene i sveipet)\n"
    "  --gammel-fra K       hver FIFO-tømming etterfølges av gamle poster K..antall-1\n"
    "  --bare-indekser M    sveipet når bare indeksene 0..M-1\n"
    "  --fifo-omstart       FIFO-tømming starter også sveipet på indeks 0\n";

struct TValg {
    std::string Lenke;
    double Rate = 20000.0;
    int Variant = 2;
    int Maskinvare = 2;
    int FastvareHoved = 2;
    int FastvareUnder = 2;
    std::string Dut = "last";
    std::string Toroid;
    bool Shunt = false;
    std::string Logg;
    bool UtenSjekksum = false;
    bool Stum = false;
    int Indikasjon = '2';
    std::set<int> StummeRegistre;
    long long StoppEtter = -1;
    long long LukkEtter = -1;
    bool Soppel = false;
    int Forskyv = 0;
    int Gjenta = 0;
    int NullrefPunkt = -1;
    int NullrefSveip = 0;   // 0: every sweep
    int NullrefGanger = 0;  // 0: every time
    int GammelFra = -1;
    int BareIndekser = 0;
    bool FifoOmstart = false;
};


bool LesHeltall(const std::string& tekst, long long& verdi) { return EmuLesHeltall(tekst, verdi); }
bool LesDesimal(const std::string& tekst, double& verdi) { return EmuLesDesimal(tekst, verdi); }

class TEmulator {
public:
    explicit TEmulator(const TValg& valg) : Valg(valg), Tilfeldig(12345) {}

    bool Start(std::string& feil);
    int Kjor();
    void Rydd();
    bool Kommando(const std::string& linje, std::string& svar);

private:
    // --- the pseudo-terminal ---
    bool LesFraVert();
    void SkrivTilVert();
    // --- protocol ---
    void Tolk();
    void LoggKommando(const std::uint8_t* data, std::size_t n);
    void SkrivRegister(int adresse, const std::uint8_t* data, int bredde);
    void Svar(const std::uint8_t* data, std::size_t n);
    // --- sweep ---
    void Omstart();
    void EgetSveip();
    void Generer();
    TPost PostFor(int indeks, bool gal);
    void SendFifo();
    std::uint64_t RegVerdi(int adresse, int bredde) const;

    TValg Valg;
    TPty Pty;
    int Master = -1;
    std::ofstream LoggFil;

    std::array<std::uint8_t, 256> Reg{};
    std::vector<std::uint8_t> Inn;
    std::vector<std::uint8_t> Ut;

    // The sweep: points come at Valg.Rate from T0 on.
    TKlokke::time_point T0;
    std::uint64_t Generert = 0;
    std::int64_t StartHz = 0;
    std::int64_t StegHz = 0;
    int Antall = 0;
    int Indeks = 0;
    int FifoTomminger = 0;
    int NullrefGitt = 0;  // zero references given in this sweep
    std::deque<TPost> Ring;
    std::deque<TPost> Foran;  // stale records sent before the ring's

    int FifoIgjen = 0;  // records the running FIFO read still owes
    long long SendtePoster = 0;
    bool Stoppet = false;
    bool Forskjovet = false;
    bool Slutt = false;

    TDut Dut;

    std::mt19937 Tilfeldig;
};

bool TEmulator::Start(std::string& feil)
{
    if (!AapnePty(Valg.Lenke, Valg.Logg, Pty, LoggFil, feil)) return false;
    Master = Pty.Master;

    // Identity as a LiteVNA reports it: variant 2, protocol version 1,
    // hardware revision 2.
    Reg[0xF0] = std::uint8_t(Valg.Variant);
    Reg[0xF1] = 1;
    Reg[0xF2] = std::uint8_t(Valg.Maskinvare);
    Reg[0xF3] = std::uint8_t(Valg.FastvareHoved);
    Reg[0xF4] = std::uint8_t(Valg.FastvareUnder);
    EgetSveip();

    std::string svar;
    Dut.Shunt = Valg.Shunt;
    if (!Valg.Toroid.empty()) {
        if (!Kommando("toroid " + Valg.Toroid, svar)) {
            feil = svar;
            return false;
        }
    } else if (!Kommando(Valg.Dut, svar)) {
        feil = svar;
        return false;
    }
    std::cout << Pty.Sti << std::endl;
    return true;
}

void TEmulator::Rydd()
{
    LukkPty(Pty);
    Master = -1;
}

bool TEmulator::Kommando(const std::string& linje, std::string& svar)
{
    std::istringstream ord(linje);
    std::string navn;
    ord >> navn;
    if (navn.empty()) {
        svar.clear();
        return true;
    }
    bool ok = false;
    if (DutKommando(linje, Dut, svar, ok)) return ok;
    if (navn == "status") {
        svar = "ok " + Dut.Navn + ", " + std::to_string(Antall) + " punkter fra " +
               std::to_string(StartHz) + " Hz, steg " + std::to_string(StegHz) + " Hz, " +
               std::to_string(SendtePoster) + " poster sendt";
        return true;
    }
    if (navn == "avslutt") {
        Slutt = true;
        svar = "ok avslutt";
        return true;
    }
    svar = "feil: ukjent kommando " + navn;
    return false;
}

std::uint64_t TEmulator::RegVerdi(int adresse, int bredde) const
{
    std::uint64_t v = 0;
    for (int i = 0; i < bredde; ++i) v |= std::uint64_t(Reg[(adresse + i) & 0xFF]) << (8 * i);
    return v;
}

// The analyser's own sweep, running from power-on and again once the host
// has left USB mode: 101 points from 200 kHz in steps of 1 MHz.
void TEmulator::EgetSveip()
{
    const std::uint64_t start = 200000, steg = 1000000;
    for (int i = 0; i < 8; ++i) {
        Reg[0x00 + i] = std::uint8_t(start >> (8 * i));
        Reg[0x10 + i] = std::uint8_t(steg >> (8 * i));
    }
    Reg[0x20] = 101;
    Reg[0x21] = 0;
    Reg[0x22] = 1;
    Reg[0x23] = 0;
    Ring.clear();
    Foran.clear();
    FifoTomminger = 0;
    NullrefGitt = 0;
    Omstart();
}

void TEmulator::Omstart()
{
    StartHz = static_cast<std::int64_t>(RegVerdi(0x00, 8));
    StegHz = static_cast<std::int64_t>(RegVerdi(0x10, 8));
    Antall = int(RegVerdi(0x20, 2));
    Indeks = 0;
    Generert = 0;
    T0 = TKlokke::now();
}

TPost TEmulator::PostFor(int indeks, bool gal)
{
    const double f = double(StartHz + std::int64_t(indeks) * StegHz);
    TDutS dut;
    if (gal) {
        dut = {{0.5, 0.5}, {0.5, -0.5}};
    } else {
        dut = Dut.Ved(f);
    }
    TPost p = LagPost(gal ? dut : MedFeilmodell(dut, f), Referanse(f), std::uint16_t(indeks));
    if (indeks == Valg.NullrefPunkt &&
        (Valg.NullrefSveip == 0 || Valg.NullrefSveip == FifoTomminger) &&
        (Valg.NullrefGanger == 0 || NullrefGitt < Valg.NullrefGanger)) {
        ++NullrefGitt;
        // The receiver channels still carry something; only the reference is gone.
        std::fill(p.begin(), p.begin() + 8, std::uint8_t(0));
    }
    // The firmware sets the checksum; --uten-sjekksum models one that leaves
    // the byte at 0.
    p[31] = Valg.UtenSjekksum ? 0 : Sjekksum(p.data());
    return p;
}

void TEmulator::Generer()
{
    if (Antall <= 0 || Stoppet) return;
    const double sekunder = std::chrono::duration<double>(TKlokke::now() - T0).count();
    const auto skyldig = static_cast<std::uint64_t>(sekunder * Valg.Rate);
    const int ende = Valg.BareIndekser > 0 ? std::min(Valg.BareIndekser, Antall) : Antall;
    while (Generert < skyldig && !Stoppet && !Slutt) {
        // While a FIFO read is pending the device streams each new point to
        // the host as it comes. Catching up after this process has been kept
        // from running must do the same; otherwise a busy machine would look
        // like a host that did not read, and the ring would overflow.
        if (FifoIgjen > 0) SendFifo();
        if (Stoppet || Slutt) break;
        if (Ring.size() >= RingStorrelse) {
            // Full: the new points are lost; the sweep goes on regardless.
            const std::uint64_t tapt = skyldig - Generert;
            Indeks = int((std::uint64_t(Indeks) + tapt) % std::uint64_t(ende));
            Generert = skyldig;
            break;
        }
        Ring.push_back(PostFor(Indeks, false));
        ++Generert;
        if (Valg.Gjenta > 0 && Generert % std::uint64_t(Valg.Gjenta) == 0 &&
            Ring.size() < RingStorrelse) {
            Ring.push_back(PostFor(Indeks, true));
        }
        Indeks = (Indeks + 1) % ende;
    }
}

void TEmulator::Svar(const std::uint8_t* data, std::size_t n) { Ut.insert(Ut.end(), data, data + n); }

void TEmulator::SendFifo()
{
    while (FifoIgjen > 0 && !Stoppet) {
        if (Valg.StoppEtter >= 0 && SendtePoster >= Valg.StoppEtter) {
            Stoppet = true;
            std::cerr << "litevna-emu: stopper etter " << SendtePoster << " poster\n";
            return;
        }
        if (Valg.LukkEtter >= 0 && SendtePoster >= Valg.LukkEtter) {
            std::cerr << "litevna-emu: lukker porten etter " << SendtePoster << " poster\n";
            SkrivTilVert();
            Slutt = true;
            return;
        }
        TPost post;
        if (Valg.Soppel) {
            for (auto& b : post) b = std::uint8_t(Tilfeldig());
        } else if (!Foran.empty()) {
            post = Foran.front();
            Foran.pop_front();
        } else if (!Ring.empty()) {
            post = Ring.front();
            Ring.pop_front();
        } else {
            return;  // wait for the sweep
        }
        if (Valg.Forskyv > 0 && !Forskjovet) {
            Forskjovet = true;
            std::vector<std::uint8_t> ekstra(std::size_t(Valg.Forskyv), 0xA5);
            Svar(ekstra.data(), ekstra.size());
        }
        Svar(post.data(), post.size());
        ++SendtePoster;
        --FifoIgjen;
    }
}

void TEmulator::SkrivRegister(int adresse, const std::uint8_t* data, int bredde)
{
    for (int i = 0; i < bredde; ++i) Reg[(adresse + i) & 0xFF] = data[i];
    switch (adresse) {
    case 0x00:
    case 0x10:
    case 0x20:
    case 0x22:
        FifoTomminger = 0;
        NullrefGitt = 0;
        Omstart();
        break;
    case 0x30:
        Ring.clear();
        Foran.clear();
        ++FifoTomminger;
        NullrefGitt = 0;
        if (Valg.FifoOmstart) Omstart();
        if (Valg.GammelFra >= 0) {
            for (int i = Valg.GammelFra; i < Antall; ++i) Foran.push_back(PostFor(i, true));
            Omstart();
        }
        break;
    case 0x26:
        // Leaving USB mode: the analyser goes back to its own sweep and
        // forgets the one the host set.
        if (data[0] == 2) {
            std::cerr << "litevna-emu: forlater USB-modus\n";
            EgetSveip();
        }
        break;
    default:
        break;
    }
}

void TEmulator::LoggKommando(const std::uint8_t* data, std::size_t n)
{
    if (!LoggFil) return;
    char tekst[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(tekst, sizeof tekst, "%02x", data[i]);
        LoggFil << (i ? " " : "") << tekst;
    }
    LoggFil << '\n';
    LoggFil.flush();
}

void TEmulator::Tolk()
{
    std::size_t pos = 0;
    while (pos < Inn.size() && FifoIgjen == 0 && !Slutt) {
        const std::uint8_t* k = Inn.data() + pos;
        const std::size_t har = Inn.size() - pos;
        // As the firmware's parser: no-operation and identify are one byte;
        // every other opcode takes an address, the reads nothing more, the
        // writes their value, a FIFO write its count and data, and any
        // other opcode one more byte, which is swallowed with it.
        std::size_t lengde = 3;
        switch (k[0]) {
        case 0x00: case 0x0D: lengde = 1; break;
        case 0x10: case 0x11: case 0x12: case 0x13: lengde = 2; break;
        case 0x21: lengde = 4; break;
        case 0x22: lengde = 6; break;
        case 0x23: lengde = 10; break;
        case 0x28: lengde = har >= 3 ? 3 + std::size_t(k[2]) : 3; break;
        default: break;
        }
        if (har < lengde) break;
        LoggKommando(k, lengde);
        pos += lengde;
        if (Valg.Stum) continue;
        switch (k[0]) {
        case 0x0D: {
            const std::uint8_t b = std::uint8_t(Valg.Indikasjon);
            Svar(&b, 1);
            break;
        }
        case 0x10: case 0x11: case 0x12: case 0x13: {
            if (Valg.StummeRegistre.count(k[1])) break;
            const int bredde = 1 << (k[0] - 0x10);
            for (int i = 0; i < bredde; ++i) Svar(&Reg[(k[1] + i) & 0xFF], 1);
            break;
        }
        case 0x18:
            if (k[1] == 0x30) {
                Generer();
                FifoIgjen = k[2];
                SendFifo();
            }
            break;
        case 0x20: SkrivRegister(k[1], k + 2, 1); break;
        case 0x21: SkrivRegister(k[1], k + 2, 2); break;
        case 0x22: SkrivRegister(k[1], k + 2, 4); break;
        case 0x23: SkrivRegister(k[1], k + 2, 8); break;
        default: break;
        }
    }
    Inn.erase(Inn.begin(), Inn.begin() + std::ptrdiff_t(pos));
}

bool TEmulator::LesFraVert()
{
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = read(Master, buffer, sizeof buffer);
        if (n > 0) {
            Inn.insert(Inn.end(), buffer, buffer + n);
            continue;
        }
        // EIO: no client has the terminal open at the moment.
        return n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EIO || errno == EINTR;
    }
}

void TEmulator::SkrivTilVert()
{
    while (!Ut.empty()) {
        const ssize_t n = write(Master, Ut.data(), Ut.size());
        if (n > 0) {
            Ut.erase(Ut.begin(), Ut.begin() + n);
            continue;
        }
        return;
    }
}

int TEmulator::Kjor()
{
    std::string kontrollinje;
    bool stdinApen = true;
    while (!Slutt && !EmuAvbrutt) {
        Generer();
        if (FifoIgjen > 0 && !Slutt) SendFifo();
        if (FifoIgjen == 0) Tolk();
        SkrivTilVert();
        if (Slutt) break;

        pollfd fd[2]{};
        fd[0].fd = Master;
        fd[0].events = POLLIN | (Ut.empty() ? 0 : POLLOUT);
        fd[1].fd = stdinApen ? STDIN_FILENO : -1;
        fd[1].events = POLLIN;
        int vent = 20;
        if (FifoIgjen > 0 && !Stoppet) {
            // Wake for the next point of the sweep.
            const double neste = double(Generert + 1) / Valg.Rate;
            const double naa = std::chrono::duration<double>(TKlokke::now() - T0).count();
            vent = std::clamp(int(std::ceil((neste - naa) * 1000.0)), 1, 20);
        }
        if (poll(fd, 2, vent) < 0 && errno != EINTR) break;
        if (fd[0].revents & POLLIN) LesFraVert();
        if (fd[1].revents & (POLLIN | POLLHUP)) {
            LesKontrollinjer(kontrollinje, stdinApen,
                             [this](const std::string& l, std::string& s) { return Kommando(l, s); });
        }
    }
    SkrivTilVert();
    return 0;
}

bool LesValg(int argc, char** argv, TValg& valg, std::string& feil)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto verdi = [&](std::string& ut) {
            if (i + 1 >= argc) {
                feil = a + " mangler verdi";
                return false;
            }
            ut = argv[++i];
            return true;
        };
        auto heltall = [&](long long& ut) {
            std::string t;
            if (!verdi(t)) return false;
            if (!LesHeltall(t, ut)) {
                feil = a + ": ugyldig tall " + t;
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string t;
        if (a == "--help" || a == "-h") {
            std::cout << BrukTekst;
            std::exit(0);
        } else if (a == "--lenke") {
            if (!verdi(valg.Lenke)) return false;
        } else if (a == "--rate") {
            if (!verdi(t)) return false;
            if (!LesDesimal(t, valg.Rate) || valg.Rate <= 0) {
                feil = "--rate: ugyldig rate " + t;
                return false;
            }
        } else if (a == "--variant") {
            if (!heltall(n)) return false;
            valg.Variant = int(n);
        } else if (a == "--maskinvare") {
            if (!heltall(n)) return false;
            valg.Maskinvare = int(n);
        } else if (a == "--fastvare") {
            if (!verdi(t)) return false;
            const auto punkt = t.find('.');
            long long h = 0, u = 0;
            if (punkt == std::string::npos || !LesHeltall(t.substr(0, punkt), h) ||
                !LesHeltall(t.substr(punkt + 1), u)) {
                feil = "--fastvare: bruk A.B";
                return false;
            }
            valg.FastvareHoved = int(h);
            valg.FastvareUnder = int(u);
        } else if (a == "--dut") {
            if (!verdi(valg.Dut)) return false;
        } else if (a == "--toroid") {
            if (!verdi(valg.Toroid)) return false;
        } else if (a == "--shunt") {
            valg.Shunt = true;
        } else if (a == "--logg") {
            if (!verdi(valg.Logg)) return false;
        } else if (a == "--uten-sjekksum") {
            valg.UtenSjekksum = true;
        } else if (a == "--stum") {
            valg.Stum = true;
        } else if (a == "--indikasjon") {
            if (!heltall(n)) return false;
            valg.Indikasjon = int(n);
        } else if (a == "--stum-register") {
            if (!heltall(n)) return false;
            valg.StummeRegistre.insert(int(n));
        } else if (a == "--stopp-etter") {
            if (!heltall(valg.StoppEtter)) return false;
        } else if (a == "--lukk-etter") {
            if (!heltall(valg.LukkEtter)) return false;
        } else if (a == "--soppel") {
            valg.Soppel = true;
        } else if (a == "--forskyv") {
            if (!heltall(n)) return false;
            valg.Forskyv = int(n);
        } else if (a == "--gjenta") {
            if (!heltall(n)) return false;
            valg.Gjenta = int(n);
        } else if (a == "--nullref") {
            if (!verdi(t)) return false;
            // I, I:K or I:K:G
            std::vector<long long> felt;
            std::size_t fra = 0;
            bool ok = true;
            for (;;) {
                const auto kolon = t.find(':', fra);
                long long v = 0;
                ok = ok && LesHeltall(t.substr(fra, kolon - fra), v);
                felt.push_back(v);
                if (kolon == std::string::npos) break;
                fra = kolon + 1;
            }
            if (!ok || felt.size() > 3) {
                feil = "--nullref: bruk I, I:K eller I:K:G";
                return false;
            }
            felt.resize(3, 0);
            valg.NullrefPunkt = int(felt[0]);
            valg.NullrefSveip = int(felt[1]);
            valg.NullrefGanger = int(felt[2]);
        } else if (a == "--gammel-fra") {
            if (!heltall(n)) return false;
            valg.GammelFra = int(n);
        } else if (a == "--bare-indekser") {
            if (!heltall(n)) return false;
            valg.BareIndekser = int(n);
        } else if (a == "--fifo-omstart") {
            valg.FifoOmstart = true;
        } else {
            feil = "ukjent valg " + a;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    return KjorEmulator<TValg, TEmulator>("litevna-emu", BrukTekst, argc, argv, LesValg);
}
