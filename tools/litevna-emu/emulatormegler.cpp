// emulator-megler: the analyser emulators for Windows tests under Wine.
//
// A Windows program under Wine cannot start a Unix program with pipes of its
// own, so its tests ask this broker instead (emulatorprosess_win.cpp). It
// listens on 127.0.0.1 and, for each connection, starts one litevna-emu or
// nanovna-emu through TEmulatorProsess, links a free COM port of the Wine
// prefix (dosdevices/comN, COM20 to COM99) to the emulator's pseudo-terminal
// and answers with the port's name. Then it carries the client's requests to
// the emulator (meglerprotokoll.h) until the client says "slutt" or hangs up,
// and then ends the emulator and removes the link. Windows paths in the
// options and in the commands (C:\…, Z:/…) become the Unix paths that the
// prefix's drive links point to.
//
//   emulator-megler --prefiks WINEPREFIKS [--port N]
//
// The first line on standard output is the address, "127.0.0.1:PORT" (port
// 0, the default, lets the system choose). SIGTERM and SIGINT end it: the
// clients' emulators are ended and their links removed first.
#include "emulatorprosess.h"
#include "meglerprotokoll.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int ForsteCom = 20;
constexpr int SisteCom = 99;

const char* BrukTekst =
    "Bruk: emulator-megler --prefiks WINEPREFIKS [--port N]\n"
    "Starter litevna-emu og nanovna-emu for Windows-tester under Wine: én\n"
    "emulator per tilkobling på 127.0.0.1, med COM-porten i prefiksets\n"
    "dosdevices lenket til emulatorens pseudoterminal. Første linje på\n"
    "standard ut er adressen (127.0.0.1:PORT).\n";

// Written to by the signal handler; the main loop waits on the other end.
int StoppSkriv = -1;

// Several clients' emulators started at the same moment would each inherit
// the others' pipe ends, so they start one at a time.
std::mutex StartLaas;

// The connections being served, shut down when the broker stops.
std::mutex KlientLaas;
std::set<int> Klienter;

bool LesTall(const std::string& tekst, int& tall)
{
    const char* slutt = tekst.data() + tekst.size();
    const auto [p, feil] = std::from_chars(tekst.data(), slutt, tall);
    return feil == std::errc() && p == slutt;
}

// A Windows path (a drive letter, a colon and a slash either way) as the
// Unix path its drive link in dosdevices points to; anything else as it is.
std::string UnixSti(const std::string& ord, const fs::path& dosdevices)
{
    if (ord.size() < 3 || !std::isalpha(static_cast<unsigned char>(ord[0])) || ord[1] != ':' ||
        (ord[2] != '/' && ord[2] != '\\')) {
        return ord;
    }
    std::error_code feil;
    const std::string stasjon(1, char(std::tolower(static_cast<unsigned char>(ord[0]))));
    const fs::path rot = fs::canonical(dosdevices / (stasjon + ":"), feil);
    if (feil) return ord;
    std::string resten = ord.substr(3);
    for (char& c : resten) {
        if (c == '\\') c = '/';
    }
    return (rot / resten).lexically_normal().string();
}

// Every Windows path among the words of a command line translated; the
// spaces between the words kept as they were.
std::string MedUnixStier(const std::string& linje, const fs::path& dosdevices)
{
    std::string ut;
    std::size_t i = 0;
    while (i < linje.size()) {
        const std::size_t start = i;
        const bool mellomrom = std::isspace(static_cast<unsigned char>(linje[i])) != 0;
        while (i < linje.size() &&
               (std::isspace(static_cast<unsigned char>(linje[i])) != 0) == mellomrom) {
            ++i;
        }
        const std::string del = linje.substr(start, i - start);
        ut += mellomrom ? del : UnixSti(del, dosdevices);
    }
    return ut;
}

// One client's connection: lines in, lines out.
class TKobling {
public:
    explicit TKobling(int fd) : Fd(fd) {}

    // The next line without its line feed; false when the client has hung up.
    bool LesLinje(std::string& linje)
    {
        for (;;) {
            const auto slutt = Rest.find('\n');
            if (slutt != std::string::npos) {
                linje = Rest.substr(0, slutt);
                Rest.erase(0, slutt + 1);
                if (!linje.empty() && linje.back() == '\r') linje.pop_back();
                return true;
            }
            char buffer[4096];
            const ssize_t n = recv(Fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            Rest.append(buffer, std::size_t(n));
        }
    }

    bool Svar(const std::vector<std::string>& felter)
    {
        const std::string linje = MeglerLinje(felter);
        std::size_t sendt = 0;
        while (sendt < linje.size()) {
            const ssize_t n = send(Fd, linje.data() + sendt, linje.size() - sendt, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sendt += std::size_t(n);
        }
        return true;
    }

private:
    int Fd;
    std::string Rest;
};

// Links the first free COM port of the prefix to `terminal`; the port's name
// ("COM20") and its link, or an empty name when all are taken.
std::string LenkPort(const std::string& terminal, const fs::path& dosdevices, fs::path& lenke)
{
    for (int n = ForsteCom; n <= SisteCom; ++n) {
        const fs::path sti = dosdevices / ("com" + std::to_string(n));
        // symlink fails on a name that exists, also when another broker or
        // script took it a moment ago.
        if (symlink(terminal.c_str(), sti.c_str()) == 0) {
            lenke = sti;
            return "COM" + std::to_string(n);
        }
        if (errno != EEXIST) break;
    }
    return {};
}

std::vector<std::string> MedOk(std::vector<std::string> linjer)
{
    linjer.insert(linjer.begin(), "ok");
    return linjer;
}

// Serves one connection: at most one emulator, ended when the client says
// "slutt" or hangs up.
void Betjen(int fd, const fs::path& dosdevices)
{
    TKobling kobling(fd);
    std::unique_ptr<TEmulatorProsess> emu;
    fs::path lenke;
    const auto avslutt = [&] {
        emu.reset();
        std::error_code feil;
        if (!lenke.empty()) fs::remove(lenke, feil);
        lenke.clear();
    };
    std::string linje;
    while (kobling.LesLinje(linje)) {
        const std::vector<std::string> felter = MeglerFelter(linje);
        const std::string& hva = felter[0];
        int ms = 0;
        std::vector<std::string> svar;
        if (hva == "start" && felter.size() >= 2) {
            avslutt();
            const bool nano = felter[1] == "nanovna";
            std::vector<std::string> valg;
            for (std::size_t i = 2; i < felter.size(); ++i) {
                valg.push_back(MedUnixStier(felter[i], dosdevices));
            }
            if (!nano && felter[1] != "litevna") {
                svar = {"feil", "ukjent emulator: " + felter[1]};
            } else {
                {
                    std::lock_guard laas(StartLaas);
                    emu = std::make_unique<TEmulatorProsess>(
                        valg, nano ? TEmulatorProgram::NanoVna : TEmulatorProgram::LiteVna);
                }
                const std::string port =
                    emu->Sti().empty() ? std::string() : LenkPort(emu->Sti(), dosdevices, lenke);
                if (port.empty()) {
                    svar = {"feil", emu->Sti().empty() ? "emulatoren startet ikke"
                                                       : "ingen ledig COM-port i " + dosdevices.string()};
                    avslutt();
                } else {
                    svar = {"ok", port};
                }
            }
        } else if (hva == "slutt") {
            avslutt();
            svar = {"ok"};
        } else if (!emu) {
            svar = {"feil", "ingen emulator kjører"};
        } else if (hva == "kommando" && felter.size() == 2) {
            svar = {"ok", emu->Kommando(MedUnixStier(felter[1], dosdevices))};
        } else if (hva == "logg" && felter.size() == 1) {
            svar = MedOk(emu->Logg());
        } else if (hva == "loggmed" && felter.size() == 3 && LesTall(felter[1], ms)) {
            svar = MedOk(emu->LoggMed(felter[2], ms));
        } else if (hva == "vent" && felter.size() == 2 && LesTall(felter[1], ms)) {
            svar = {"ok", emu->VentPaaSlutt(ms) ? "ja" : "nei"};
        } else if (hva == "stans" && felter.size() == 2 && LesTall(felter[1], ms)) {
            emu->Stans(ms);
            svar = {"ok"};
        } else {
            svar = {"feil", "ugyldig forespørsel: " + hva};
        }
        if (!kobling.Svar(svar)) break;
    }
    avslutt();
    std::lock_guard laas(KlientLaas);
    Klienter.erase(fd);
    close(fd);
}

extern "C" void VedStopp(int)
{
    const char c = 0;
    [[maybe_unused]] const ssize_t n = write(StoppSkriv, &c, 1);
}

// A write to an emulator that has ended fails with EPIPE instead of ending
// the broker. A handler, not SIG_IGN: handlers do not pass through exec, so
// the emulators keep the default.
extern "C" void VedBruttRor(int) {}

void Fang(int signal, void (*handler)(int))
{
    struct sigaction s {};
    s.sa_handler = handler;
    sigemptyset(&s.sa_mask);
    s.sa_flags = SA_RESTART;
    sigaction(signal, &s, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path prefiks;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--prefiks" && i + 1 < argc) {
            prefiks = argv[++i];
        } else if (a == "--port" && i + 1 < argc && LesTall(argv[i + 1], port) && port >= 0 &&
                   port <= 65535) {
            ++i;
        } else {
            std::cerr << BrukTekst;
            return 2;
        }
    }
    const fs::path dosdevices = prefiks / "dosdevices";
    std::error_code feil;
    if (prefiks.empty() || !fs::is_directory(dosdevices, feil)) {
        std::cerr << "emulator-megler: " << dosdevices.string() << " finnes ikke\n" << BrukTekst;
        return 2;
    }

    int stopp[2];
    if (pipe(stopp) != 0) return 1;
    for (const int fd : stopp) fcntl(fd, F_SETFD, FD_CLOEXEC);
    StoppSkriv = stopp[1];
    Fang(SIGTERM, VedStopp);
    Fang(SIGINT, VedStopp);
    Fang(SIGPIPE, VedBruttRor);
#ifdef __linux__
    // A script that dies without stopping the broker stops it all the same.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif

    const int lytter = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int ja = 1;
    setsockopt(lytter, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(std::uint16_t(port));
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lengde = sizeof adresse;
    if (lytter < 0 || bind(lytter, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        listen(lytter, 64) != 0 ||
        getsockname(lytter, reinterpret_cast<sockaddr*>(&adresse), &lengde) != 0) {
        std::cerr << "emulator-megler: kan ikke lytte på 127.0.0.1:" << port << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    std::cout << "127.0.0.1:" << ntohs(adresse.sin_port) << std::endl;

    std::vector<std::thread> traader;
    for (;;) {
        pollfd p[2] = {{lytter, POLLIN, 0}, {stopp[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (p[1].revents != 0) break;
        if ((p[0].revents & POLLIN) == 0) continue;
        const int fd = accept4(lytter, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &ja, sizeof ja);
        {
            std::lock_guard laas(KlientLaas);
            Klienter.insert(fd);
        }
        traader.emplace_back(Betjen, fd, dosdevices);
    }
    close(lytter);
    // Each client's thread sees its connection end, ends its emulator and
    // removes its link.
    {
        std::lock_guard laas(KlientLaas);
        for (const int fd : Klienter) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : traader) t.join();
    return 0;
}
