// nanovna-emu: a NanoVNA-H or NanoVNA-H4 on a pseudo-terminal, for trying
// Kjernfin without an analyser and for the tests of the text-shell link.
//
// It prints the path of its pseudo-terminal on the first line of standard
// output and answers the firmware's text shell as the NanoVNA-D family (and
// the maker's builds of it) or the original firmware does: echo, CR line
// ends, the "ch> " prompt, `info`, `version`, `scan`, `data`, `sweep`,
// `pause`, `resume`, `cal` and `bandwidth`, with the scan time of the
// firmware's constants. The device keeps a calibration of its own (a stored
// error model applied unless a scan skips it), sweeps for its screen until
// a scan pauses it, and puts a changeable device under test between its
// clamps (commands on standard input, one per line).
#include "emudut.h"
#include "emumodell.h"
#include "emupty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

using TKlokke = std::chrono::steady_clock;

const char* BrukTekst =
    "Bruk: nanovna-emu [VALG]\n"
    "Emulerer en NanoVNA-H eller NanoVNA-H4 (tekstskallet) på en pseudoterminal. Første\n"
    "linje på standard ut er terminalens sti. Kommandoer på standard inn: aapen, kort,\n"
    "last, thru, isolasjon, toroid FIL OD ID H N CP_PF, shunt, serie, status, avslutt.\n"
    "\n"
    "  --modell h|h4        NanoVNA-H (101 punkter) eller NanoVNA-H4 (401) (standard h4)\n"
    "  --fastvare d|hg|e|hg-gammel  NanoVNA-D 1.2.52, produsentens 1.2.43 (D-koden), den\n"
    "                       opprinnelige 0.8.0 (scan kjenner bare bit 0x07) eller produsentens\n"
    "                       fra 2020 (scan uten utdatamaske) (standard d)\n"
    "  --punkter N          største antall punkter per scan (standard etter modell)\n"
    "  --baandbredde K      IF-båndbredde 4000/(K+1) Hz (standard 3 = 1000 Hz)\n"
    "  --tempo F            tidsfaktor for sveipetiden (1 = fastvarens tid, 0 = straks)\n"
    "  --komma              desimalkomma i tallene (CONFIG → SEPARATOR)\n"
    "  --stoy S             normalfordelt støy med standardavvik S på hver verdi\n"
    "  --uten-kalibrering   enhetens egen kalibrering er av ved start\n"
    "  --dut NAVN           aapen, kort, last, thru eller isolasjon ved start (standard last)\n"
    "  --toroid 'FIL OD ID H N CP_PF'  en toroid mellom klemmene ved start\n"
    "  --shunt              klemmene fra gjennomgangen til jord (kommandoene shunt og serie)\n"
    "  --lenke STI          symbolsk lenke til terminalen (fjernes ved avslutning)\n"
    "  --logg FIL           skriver hver mottatt kommandolinje\n"
    "Feil (K = nummeret på scan-kommandoen, fra 1):\n"
    "  --forvreng K[+]      en linje (binært: et tall) i svaret på scan K (og hver senere,\n"
    "                       med +) er forvrengt\n"
    "  --dropp K            en linje (binært: et punkt) i svaret på scan K mangler\n"
    "  --stans K:MS         svaret på scan K kommer MS millisekunder for sent\n"
    "  --stans K:neste      svaret på scan K kommer først når verten skriver igjen\n"
    "  --ekstra-prompt K    en uoppfordret «ch> » midt i svaret på scan K\n"
    "  --fremmed-linje K    en fremmed linje foran ekkoet av scan K\n"
    "  --borte K            fra scan K av svarer enheten aldri mer\n"
    "  --stum               svarer aldri\n"
    "  --tinysa             info sier tinySA\n"
    "  --fremmed            svarer «ERROR» på hver linje (ikke et NanoVNA-skall)\n";

struct TValg {
    bool H4 = true;
    char Fastvare = 'd';
    int Punkter = 0;
    int Baandbredde = 3;
    double Tempo = 1.0;
    bool Komma = false;
    double Stoy = 0.0;
    bool UtenKalibrering = false;
    std::string Dut = "last";
    std::string Toroid;
    bool Shunt = false;
    std::string Lenke;
    std::string Logg;
    int Forvreng = 0;
    bool ForvrengFra = false;  // every scan from Forvreng on
    int Dropp = 0;
    int StansScan = 0;
    int StansMs = 0;
    bool StansTilNeste = false;  // the reply of StansScan waits for the host's next byte
    int FremmedLinje = 0;
    int EkstraPrompt = 0;
    int Borte = 0;
    bool Stum = false;
    bool TinySA = false;
    bool Fremmed = false;
};


TKompleks Fasor(double modul, double f, double forsinkelse_ns)
{
    return std::polar(modul, -2.0 * std::numbers::pi * f * forsinkelse_ns * 1e-9);
}

// my_atoui of the firmware: decimal or 0x/0o/0b, stopping at the first
// character that does not belong.
std::uint32_t LesUint(const std::string& t)
{
    std::uint32_t v = 0;
    std::size_t i = 0;
    int grunntall = 10;
    if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'o' || t[1] == 'b')) {
        grunntall = t[1] == 'x' ? 16 : t[1] == 'o' ? 8 : 2;
        i = 2;
    }
    for (; i < t.size(); ++i) {
        int d;
        const char c = t[i];
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= grunntall) break;
        v = v * std::uint32_t(grunntall) + std::uint32_t(d);
    }
    return v;
}

class TEmulator {
public:
    explicit TEmulator(const TValg& valg) : Valg(valg), Tilfeldig(4711) {}

    bool Start(std::string& feil);
    int Kjor();
    void Rydd() { LukkPty(Pty); }
    bool Kommando(const std::string& linje, std::string& svar);

private:
    int MaksPunkter() const { return Valg.Punkter > 0 ? Valg.Punkter : (Valg.H4 ? 401 : 101); }
    std::string GammelVersjon() const { return Valg.Fastvare == 'g' ? "0.4.5-23-g587ad32ab" : "0.8.0"; }
    bool DFamilie() const { return Valg.Fastvare == 'd' || Valg.Fastvare == 'h'; }
    void TaImot(std::uint8_t c);
    void Utfor(const std::string& linje);
    void Skriv(const std::string& t) { Ut += t; }
    std::string Tall(double v) const;
    // The values the device reports at f: raw, or corrected by its own
    // calibration.
    TDutS Maalt(double f, bool raa);
    double PunktMs() const;
    void Scan(const std::vector<std::string>& arg);
    void Info();
    void Data(const std::vector<std::string>& arg);
    void Cal(const std::vector<std::string>& arg);
    void Bandwidth(const std::vector<std::string>& arg);
    void SweepKommando(const std::vector<std::string>& arg);
    void Ferdig();
    void SkrivTilVert();

    TValg Valg;
    TPty Pty;
    std::ofstream LoggFil;
    std::string Inn;     // received, not yet read by the shell
    std::string Linje;   // the line being typed
    std::string Ut;
    std::mt19937 Tilfeldig;

    // A command that takes time (a scan): its output and when it is done.
    bool Opptatt = false;
    TKlokke::time_point FerdigTid;
    bool VentPaaVert = false;  // done only once the host has written again
    std::string Ventende;

    // The device.
    TDut Dut;
    bool Kjorer = true;       // sweeping for its screen
    bool KalibreringPaa = true;
    int Baandbredde = 3;
    std::uint32_t SveipStart = 50000, SveipStopp = 900000000;
    int SveipPunkter = 101;
    std::vector<std::uint32_t> Frekvenser;
    std::vector<TDutS> Verdier;
    int Scans = 0;
    bool ErBorte = false;
    bool Slutt = false;
};

bool TEmulator::Start(std::string& feil)
{
    if (!AapnePty(Valg.Lenke, Valg.Logg, Pty, LoggFil, feil)) return false;
    Baandbredde = Valg.Baandbredde;
    KalibreringPaa = !Valg.UtenKalibrering;
    std::string svar;
    Dut.Shunt = Valg.Shunt;
    if (!Kommando(Valg.Toroid.empty() ? Valg.Dut : "toroid " + Valg.Toroid, svar)) {
        feil = svar;
        return false;
    }
    // The banner of a USB connection waits in the device's queue until a
    // host opens the port.
    if (!Valg.Stum && !Valg.Fremmed) Skriv("\r\nNanoVNA Shell\r\nch> ");
    SkrivTilVert();
    std::cout << Pty.Sti << std::endl;
    return true;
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
        svar = std::string("ok ") + (Kjorer ? "kjorer" : "pauset") + ", cal " +
               (KalibreringPaa ? "on" : "off") + ", sweep " + std::to_string(SveipStart) + " " +
               std::to_string(SveipStopp) + " " + std::to_string(SveipPunkter) + ", bandwidth " +
               std::to_string(Baandbredde) + ", " + std::to_string(Scans) + " scan";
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

std::string TEmulator::Tall(double v) const
{
    // %f of the firmware: 9 decimals computed in float32.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9f", double(float(v)));
    std::string t = buf;
    if (Valg.Komma) std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

TDutS TEmulator::Maalt(double f, bool raa)
{
    TDutS m = MedFeilmodell(Dut.Ved(f), f);
    if (Valg.Stoy > 0.0) {
        std::normal_distribution<double> n(0.0, Valg.Stoy);
        m.S11 += TKompleks(n(Tilfeldig), n(Tilfeldig));
        m.S21 += TKompleks(n(Tilfeldig), n(Tilfeldig));
    }
    if (raa || !KalibreringPaa) return m;
    // The device's own calibration, made at its connectors: directivity,
    // source match and tracking on port 1, isolation and tracking on port 2.
    const TKompleks ed = Fasor(0.035, f, 0.25);
    const TKompleks es = Fasor(0.05, f, 0.4);
    const TKompleks er = Fasor(0.95, f, 0.7);
    const TKompleks ex = Fasor(4e-4, f, -0.1);
    const TKompleks et = Fasor(1.08, f, -0.7);
    TDutS k;
    k.S11 = (m.S11 - ed) / (er + es * (m.S11 - ed));
    k.S21 = (m.S21 - ex) * et;
    return k;
}

double TEmulator::PunktMs() const
{
    if (!DFamilie()) return 5.5;
    const double k = Baandbredde;
    return 2.0 * ((k + 2) * 0.25 + 0.1 + 0.125) + (Valg.H4 ? 0.45 : 0.2);
}

void TEmulator::Info()
{
    if (Valg.TinySA) {
        Skriv("tinySA ULTRA\r\n2019-2024 Copyright @Erik Kaashoek\r\nVersion: tinySA4_v1.4-143\r\n");
        return;
    }
    if (!DFamilie()) {
        Skriv("NanoVNA\r\n2016-2020 Copyright @edy555\r\nLicensed under GPL. See: "
              "https://github.com/ttrftech/NanoVNA\r\nVersion: " + GammelVersjon() + "\r\nBuild Time: Nov  1 2020 - "
              "10:00:00\r\nKernel: 4.0.0\r\nCompiler: GCC 7.2.1\r\nArchitecture: ARMv6-M Core "
              "Variant: Cortex-M0\r\nPort Info: Preemption through NMI\r\nPlatform: STM32F072xB "
              "Entry Level Medium Density devices\r\n");
        return;
    }
    const bool hg = Valg.Fastvare == 'h';
    const std::string tavle = Valg.H4 ? "NanoVNA-H 4" : (hg ? "NanoVNA-H" : "NanoVNA");
    const std::string versjon = hg ? "1.2.43" : "1.2.52";
    const std::string p = std::to_string(MaksPunkter());
    Skriv("Board: " + tavle + "\r\n2019-2024 Copyright NanoVNA.com\r\nbased on @DiSlord "
          "@edy555 ... source\r\nLicensed under GPL.\r\n  https://github.com/DiSlord/NanoVNA-D\r\n"
          "Version: " + versjon + " [p:" + p + ", IF:12k, ADC:384k, Lcd:" +
          (Valg.H4 ? "480x320" : "320x240") + "]\r\nBuild Time: Jan 10 2024 - 10:00:00\r\n");
    if (Valg.H4) {
        Skriv("Architecture: ARMv7E-M Core Variant: Cortex-M4F\r\nPlatform: STM32F303xC Analog & "
              "DSP\r\n");
    } else {
        Skriv("Architecture: ARMv6-M Core Variant: Cortex-M0\r\nPlatform: STM32F072xB Entry Level "
              "Medium Density devices\r\n");
    }
}

void TEmulator::Scan(const std::vector<std::string>& arg)
{
    ++Scans;
    if (Valg.Borte > 0 && Scans >= Valg.Borte) {
        ErBorte = true;
        std::cerr << "nanovna-emu: svarer ikke lenger (scan " << Scans << ")\n";
        return;
    }
    // The maker's 2019–2020 firmware: `scan start stop [points]`, at most
    // the points of the running sweep, which it keeps; it prints nothing.
    const bool gammel = Valg.Fastvare == 'g';
    if (arg.size() < 3 || arg.size() > (gammel ? 4 : 5)) {
        Skriv(gammel ? "usage: scan {start(Hz)} {stop(Hz)} [points]\r\n"
                     : "usage: scan {start(Hz)} {stop(Hz)} [points] [outmask]\r\n");
        return;
    }
    const std::uint32_t start = LesUint(arg[1]);
    const std::uint32_t stopp = LesUint(arg[2]);
    if (start == 0 || stopp == 0 || start > stopp) {
        Skriv("frequency range is invalid\r\n");
        return;
    }
    int n = SveipPunkter;
    if (arg.size() >= 4) {
        n = int(LesUint(arg[3]));
        if (gammel && (n <= 0 || n > SveipPunkter)) {
            Skriv("sweep points exceeds range\r\n");
            return;
        }
        if (n <= 0 || n > MaksPunkter()) {
            Skriv("sweep points exceeds range " + std::to_string(MaksPunkter()) + "\r\n");
            return;
        }
    }
    int maske = arg.size() >= 5 ? int(LesUint(arg[4])) : 0;
    if (!DFamilie()) maske &= 0x07;  // the original firmware knows only these bits
    const bool raa = (maske & 0x08) != 0;

    // The scan breaks the running sweep, measures every point and leaves
    // the analyser paused with its point count set.
    Kjorer = false;
    // The old firmware sweeps all its points, those past the scan's at 0 Hz
    // (left as zeros here).
    if (!gammel) SveipPunkter = n;
    Frekvenser.assign(std::size_t(SveipPunkter), 0);
    Verdier.assign(std::size_t(SveipPunkter), TDutS{});
    for (int i = 0; i < n; ++i) {
        std::uint32_t f = start;
        if (n > 1) {
            const std::uint32_t d = (stopp - start) / std::uint32_t(n - 1);
            const std::uint32_t e = (stopp - start) % std::uint32_t(n - 1);
            f = start + d * std::uint32_t(i) +
                (std::uint32_t(n - 1) / 2 + e * std::uint32_t(i)) / std::uint32_t(n - 1);
        }
        Frekvenser[std::size_t(i)] = f;
        Verdier[std::size_t(i)] = Maalt(double(f), raa);
    }
    // The faults of the reply: a garbled value on the third point, the
    // second point missing, a prompt before the third point.
    const bool forvreng =
        Valg.Forvreng > 0 && (Scans == Valg.Forvreng || (Valg.ForvrengFra && Scans > Valg.Forvreng));
    const bool dropp = Scans == Valg.Dropp;
    const bool ekstra_prompt = Scans == Valg.EkstraPrompt;
    std::string ut;
    if (maske & 0x80) {
        const auto u16 = [&](std::uint16_t v) { ut.append(reinterpret_cast<const char*>(&v), 2); };
        const auto u32 = [&](std::uint32_t v) { ut.append(reinterpret_cast<const char*>(&v), 4); };
        const auto f32 = [&](double v) {
            const float x = float(v);
            ut.append(reinterpret_cast<const char*>(&x), 4);
        };
        u16(std::uint16_t(maske));
        u16(std::uint16_t(n));
        for (int i = 0; i < n; ++i) {
            const TDutS& v = Verdier[std::size_t(i)];
            if (dropp && i == 1) continue;
            if (ekstra_prompt && i == 2) ut += "ch> ";
            if (maske & 0x01) u32(Frekvenser[std::size_t(i)]);
            if (maske & 0x02) { f32(v.S11.real()); f32(v.S11.imag()); }
            // A garbled byte: the top byte of S21's real part, which makes
            // it huge or not a number.
            if (maske & 0x04) {
                f32(v.S21.real());
                if (forvreng && i == 2) ut.back() = char(0x7F);
                f32(v.S21.imag());
            }
        }
    } else if (maske & 0x07) {
        for (int i = 0; i < n; ++i) {
            const TDutS& v = Verdier[std::size_t(i)];
            std::string l;
            if (maske & 0x01) l += std::to_string(Frekvenser[std::size_t(i)]) + " ";
            if (maske & 0x02) l += Tall(v.S11.real()) + " " + Tall(v.S11.imag()) + " ";
            if (maske & 0x04) l += Tall(v.S21.real()) + " " + Tall(v.S21.imag()) + " ";
            if (forvreng && i == 2) l[l.size() / 2] = '#';
            if (dropp && i == 1) continue;
            if (ekstra_prompt && i == 2) ut += "ch> ";
            ut += l + "\r\n";
        }
    }
    // Every point waits for both channels; the first point and the band
    // set-up take a little more.
    double ms = (gammel ? SveipPunkter : n) * PunktMs() + (Valg.H4 ? 2.0 : 0.1);
    if (Scans == Valg.StansScan) ms += Valg.StansMs / std::max(Valg.Tempo, 1e-9);
    VentPaaVert = Scans == Valg.StansScan && Valg.StansTilNeste;
    Opptatt = true;
    FerdigTid = TKlokke::now() + std::chrono::microseconds(std::int64_t(ms * 1000.0 * Valg.Tempo));
    Ventende = ut;
}

void TEmulator::Data(const std::vector<std::string>& arg)
{
    const int nr = arg.size() > 1 ? int(LesUint(arg[1])) : 0;
    if (nr > 1) {
        // The stored error terms are not modelled beyond their count.
        for (int i = 0; i < SveipPunkter; ++i) Skriv(Tall(0.0) + " " + Tall(0.0) + "\r\n");
        return;
    }
    if (Kjorer || Verdier.size() != std::size_t(SveipPunkter)) {
        // The running sweep: a fresh measurement on the device's own grid.
        Frekvenser.assign(std::size_t(SveipPunkter), 0);
        Verdier.assign(std::size_t(SveipPunkter), TDutS{});
        for (int i = 0; i < SveipPunkter; ++i) {
            const double f = SveipStart + (double(SveipStopp) - SveipStart) * i /
                                              std::max(SveipPunkter - 1, 1);
            Frekvenser[std::size_t(i)] = std::uint32_t(f);
            Verdier[std::size_t(i)] = Maalt(f, false);
        }
    }
    for (const auto& v : Verdier) {
        const TKompleks z = nr == 0 ? v.S11 : v.S21;
        Skriv(Tall(z.real()) + " " + Tall(z.imag()) + "\r\n");
    }
}

void TEmulator::Cal(const std::vector<std::string>& arg)
{
    if (arg.size() == 1) {
        Skriv(std::string("load open short thru isoln Es Er Et ") + (KalibreringPaa ? "cal'ed " : "") +
              "\r\n");
        return;
    }
    if (arg[1] == "on") KalibreringPaa = true;
    else if (arg[1] == "off") KalibreringPaa = false;
    else if (arg[1] == "reset") KalibreringPaa = false;
}

void TEmulator::Bandwidth(const std::vector<std::string>& arg)
{
    if (!DFamilie()) {
        if (arg.size() > 1) Baandbredde = std::max(0, int(4000 / std::max(1u, LesUint(arg[1]))) - 1);
        return;
    }
    if (arg.size() > 1) {
        std::uint32_t k = LesUint(arg[1]);
        if (arg.size() > 2 && arg[2] == "hz") k = 4000 / std::max(1u, k) - 1;
        Baandbredde = int(std::min<std::uint32_t>(k, 511));
    }
    Skriv("bandwidth " + std::to_string(Baandbredde) + " (" +
          std::to_string(4000 / (Baandbredde + 1)) + "Hz)\r\n");
}

void TEmulator::SweepKommando(const std::vector<std::string>& arg)
{
    if (arg.size() == 1) {
        Skriv(std::to_string(SveipStart) + " " + std::to_string(SveipStopp) + " " +
              std::to_string(SveipPunkter) + "\r\n");
        return;
    }
    const std::uint32_t minst = DFamilie() ? 600 : 50000;
    SveipStart = std::max(LesUint(arg[1]), minst);
    if (arg.size() > 2) SveipStopp = std::max(LesUint(arg[2]), SveipStart);
    if (arg.size() > 3) SveipPunkter = std::clamp(int(LesUint(arg[3])), 21, MaksPunkter());
}

void TEmulator::Utfor(const std::string& linje)
{
    if (LoggFil) {
        LoggFil << linje << '\n';
        LoggFil.flush();
    }
    std::vector<std::string> arg;
    std::istringstream ord(linje);
    for (std::string a; ord >> a;) arg.push_back(a);
    if (arg.empty()) return;
    if (arg.size() > 5) {
        Skriv("too many arguments, max 4\r\n");
        return;
    }
    const std::string& k = arg[0];
    if (k == "info") Info();
    else if (k == "version") Skriv(DFamilie() ? (Valg.Fastvare == 'h' ? "1.2.43\r\n" : "1.2.52\r\n")
                                              : GammelVersjon() + "\r\n");
    else if (k == "help") Skriv("Commands: scan scan_bin data frequencies sweep pause resume cal "
                                "bandwidth info version help\r\n");
    else if (k == "scan") Scan(arg);
    else if (k == "scan_bin" && DFamilie()) {
        if (arg.size() == 5) arg[4] = std::to_string(LesUint(arg[4]) | 0x80);
        Scan(arg);
    }
    else if (k == "data") Data(arg);
    else if (k == "frequencies") {
        for (auto f : Frekvenser) Skriv(std::to_string(f) + "\r\n");
    }
    else if (k == "pause") Kjorer = false;
    else if (k == "resume") {
        Kjorer = true;
        Verdier.clear();
    }
    else if (k == "cal") Cal(arg);
    else if (k == "bandwidth") Bandwidth(arg);
    else if (k == "sweep") SweepKommando(arg);
    else Skriv(k + "?\r\n");
}

void TEmulator::TaImot(std::uint8_t c)
{
    if (c == '\r') {
        Skriv("\r\n");
        const std::string linje = Linje;
        Linje.clear();
        if (Valg.Fremmed) {
            Skriv("ERROR\r\n");
            return;
        }
        Utfor(linje);
        if (!Opptatt && !ErBorte) Skriv("ch> ");
        return;
    }
    if (c == 8 || c == 0x7F) {
        if (!Linje.empty()) {
            Linje.pop_back();
            Skriv("\b \b");
        }
        return;
    }
    if (c < 0x20) return;
    const std::size_t maks = DFamilie() ? 64 : 48;
    if (Linje.size() + 1 >= maks) return;
    Linje += char(c);
    Skriv(std::string(1, char(c)));
}

void TEmulator::Ferdig()
{
    Opptatt = false;
    VentPaaVert = false;
    Skriv(Ventende);
    Ventende.clear();
    Skriv("ch> ");
}

void TEmulator::SkrivTilVert()
{
    while (!Ut.empty()) {
        const ssize_t n = write(Pty.Master, Ut.data(), Ut.size());
        if (n <= 0) return;
        Ut.erase(0, std::size_t(n));
    }
}

int TEmulator::Kjor()
{
    std::string kontrollinje;
    bool stdinApen = true;
    while (!Slutt && !EmuAvbrutt) {
        if (Opptatt && TKlokke::now() >= FerdigTid && (!VentPaaVert || !Inn.empty())) Ferdig();
        // The shell reads what was typed only while no command runs.
        std::size_t brukt = 0;
        while (!Opptatt && !ErBorte && brukt < Inn.size()) {
            // Output of something else (a stale data line) ahead of the
            // echo of scan K.
            if (Linje.empty() && Valg.FremmedLinje == Scans + 1 &&
                Inn.compare(brukt, 5, "scan ") == 0) {
                Skriv(Tall(0.5) + " " + Tall(-0.25) + "\r\n");
            }
            const auto c = std::uint8_t(Inn[brukt++]);
            if (!Valg.Stum) TaImot(c);
        }
        Inn.erase(0, brukt);
        if (ErBorte) Inn.clear();
        SkrivTilVert();

        pollfd fd[2]{};
        fd[0].fd = Pty.Master;
        fd[0].events = POLLIN | (Ut.empty() ? 0 : POLLOUT);
        fd[1].fd = stdinApen ? STDIN_FILENO : -1;
        fd[1].events = POLLIN;
        int vent = 20;
        if (Opptatt) {
            const auto igjen = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   FerdigTid - TKlokke::now())
                                   .count();
            vent = int(std::clamp<long long>(igjen, 0, 20));
        }
        if (poll(fd, 2, vent) < 0 && errno != EINTR) break;
        if (fd[0].revents & POLLIN) {
            char buffer[4096];
            for (;;) {
                const ssize_t n = read(Pty.Master, buffer, sizeof buffer);
                if (n <= 0) break;
                Inn.append(buffer, std::size_t(n));
            }
        }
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
        auto heltall = [&](int& ut) {
            std::string t;
            long long n = 0;
            if (!verdi(t)) return false;
            if (!EmuLesHeltall(t, n) || n < 0) {
                feil = a + ": ugyldig tall " + t;
                return false;
            }
            ut = int(n);
            return true;
        };
        std::string t;
        if (a == "--help" || a == "-h") {
            std::cout << BrukTekst;
            std::exit(0);
        } else if (a == "--modell") {
            if (!verdi(t)) return false;
            if (t != "h" && t != "h4") {
                feil = "--modell: h eller h4";
                return false;
            }
            valg.H4 = t == "h4";
        } else if (a == "--fastvare") {
            if (!verdi(t)) return false;
            if (t != "d" && t != "hg" && t != "e" && t != "hg-gammel") {
                feil = "--fastvare: d, hg, e eller hg-gammel";
                return false;
            }
            valg.Fastvare = t == "hg" ? 'h' : t == "hg-gammel" ? 'g' : t[0];
        } else if (a == "--punkter") {
            if (!heltall(valg.Punkter)) return false;
        } else if (a == "--baandbredde") {
            if (!heltall(valg.Baandbredde)) return false;
        } else if (a == "--tempo") {
            if (!verdi(t) || !EmuLesDesimal(t, valg.Tempo) || valg.Tempo < 0) {
                feil = "--tempo: ugyldig faktor";
                return false;
            }
        } else if (a == "--stoy") {
            if (!verdi(t) || !EmuLesDesimal(t, valg.Stoy) || valg.Stoy < 0) {
                feil = "--stoy: ugyldig standardavvik";
                return false;
            }
        } else if (a == "--komma") {
            valg.Komma = true;
        } else if (a == "--uten-kalibrering") {
            valg.UtenKalibrering = true;
        } else if (a == "--dut") {
            if (!verdi(valg.Dut)) return false;
        } else if (a == "--toroid") {
            if (!verdi(valg.Toroid)) return false;
        } else if (a == "--shunt") {
            valg.Shunt = true;
        } else if (a == "--lenke") {
            if (!verdi(valg.Lenke)) return false;
        } else if (a == "--logg") {
            if (!verdi(valg.Logg)) return false;
        } else if (a == "--forvreng") {
            // K, or K+ for every scan from K on.
            if (i + 1 < argc && std::string(argv[i + 1]).ends_with('+')) {
                std::string k = argv[++i];
                k.pop_back();
                long long n = 0;
                if (!EmuLesHeltall(k, n) || n < 1) {
                    feil = "--forvreng: bruk K eller K+";
                    return false;
                }
                valg.Forvreng = int(n);
                valg.ForvrengFra = true;
            } else if (!heltall(valg.Forvreng)) {
                return false;
            }
        } else if (a == "--dropp") {
            if (!heltall(valg.Dropp)) return false;
        } else if (a == "--stans") {
            if (!verdi(t)) return false;
            const auto kolon = t.find(':');
            long long k = 0, ms = 0;
            const bool neste = kolon != std::string::npos && t.substr(kolon + 1) == "neste";
            if (kolon == std::string::npos || !EmuLesHeltall(t.substr(0, kolon), k) ||
                (!neste && !EmuLesHeltall(t.substr(kolon + 1), ms))) {
                feil = "--stans: bruk K:MS eller K:neste";
                return false;
            }
            valg.StansScan = int(k);
            valg.StansMs = int(ms);
            valg.StansTilNeste = neste;
        } else if (a == "--ekstra-prompt") {
            if (!heltall(valg.EkstraPrompt)) return false;
        } else if (a == "--fremmed-linje") {
            if (!heltall(valg.FremmedLinje)) return false;
        } else if (a == "--borte") {
            if (!heltall(valg.Borte)) return false;
        } else if (a == "--stum") {
            valg.Stum = true;
        } else if (a == "--tinysa") {
            valg.TinySA = true;
        } else if (a == "--fremmed") {
            valg.Fremmed = true;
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
    return KjorEmulator<TValg, TEmulator>("nanovna-emu", BrukTekst, argc, argv, LesValg);
}
