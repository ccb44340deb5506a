#include "emulatorprosess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

extern char** environ;

namespace {

// The environment of the emulator: this process's, with leak detection off
// in a build with the address sanitizer. The emulator ends on a signal
// while the test waits for it, and the leak check at its exit could stall
// that exit.
std::vector<std::string> EmulatorensMiljo()
{
    std::vector<std::string> miljo;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string linje = *e;
        if (linje.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = linje + ":";
        } else {
            miljo.push_back(linje);
        }
    }
    miljo.push_back(asan + "detect_leaks=0");
    return miljo;
}

}  // namespace

TEmulatorProsess::TEmulatorProsess(std::vector<std::string> valg, TEmulatorProgram program)
{
    std::string mal = (std::filesystem::temp_directory_path() / "litevna-logg-XXXXXX").string();
    const int fd = mkstemp(mal.data());
    if (fd >= 0) close(fd);
    LoggSti = mal;
    valg.insert(valg.begin(), {program == TEmulatorProgram::NanoVna ? NANOVNA_EMU : LITEVNA_EMU,
                               "--logg", LoggSti});

    // Everything the child needs is made before the fork: after it the child
    // only calls what is safe in a copy of a process with several threads.
    std::vector<char*> argv;
    for (auto& a : valg) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> miljo = EmulatorensMiljo();
    std::vector<char*> envp;
    for (auto& m : miljo) envp.push_back(m.data());
    envp.push_back(nullptr);

    int inn[2], ut[2];
    if (pipe(inn) != 0 || pipe(ut) != 0) return;
    // Only this emulator gets these pipes (its own ends as its standard input
    // and output, through dup2): not one started later beside it, as
    // emulator-megler does.
    for (const int fd : {inn[0], inn[1], ut[0], ut[1]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    Pid = fork();
    if (Pid == 0) {
#ifdef __linux__
        prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        dup2(inn[0], STDIN_FILENO);
        dup2(ut[1], STDOUT_FILENO);
        close(inn[0]);
        close(inn[1]);
        close(ut[0]);
        close(ut[1]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(inn[0]);
    close(ut[1]);
    Inn = inn[1];
    Ut = ut[0];
    PortSti = LesLinje();
}

TEmulatorProsess::~TEmulatorProsess()
{
    if (Inn >= 0) close(Inn);
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        kill(Pid, SIGCONT);  // a stopped process only acts on SIGTERM once continued
        // An emulator that does not end within the deadline is killed, so
        // that a stuck child never holds up the test.
        if (!VentPaaSlutt(5000)) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    if (Ut >= 0) close(Ut);
    std::error_code feil;
    std::filesystem::remove(LoggSti, feil);
}

std::string TEmulatorProsess::LesLinje()
{
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const auto slutt = Rest.find('\n');
        if (slutt != std::string::npos) {
            std::string linje = Rest.substr(0, slutt);
            Rest.erase(0, slutt + 1);
            return linje;
        }
        const auto igjen = std::chrono::duration_cast<std::chrono::milliseconds>(
                               frist - std::chrono::steady_clock::now())
                               .count();
        if (igjen <= 0) return {};
        pollfd p{Ut, POLLIN, 0};
        if (poll(&p, 1, int(igjen)) <= 0) return {};
        char buffer[256];
        const ssize_t n = read(Ut, buffer, sizeof buffer);
        if (n <= 0) return {};
        Rest.append(buffer, std::size_t(n));
    }
}

std::string TEmulatorProsess::Kommando(const std::string& linje)
{
    const std::string tekst = linje + "\n";
    if (write(Inn, tekst.data(), tekst.size()) != ssize_t(tekst.size())) return {};
    return LesLinje();
}

std::vector<std::string> TEmulatorProsess::Logg() const
{
    std::vector<std::string> linjer;
    std::ifstream fil(LoggSti);
    for (std::string l; std::getline(fil, l);) linjer.push_back(l);
    return linjer;
}

std::vector<std::string> TEmulatorProsess::LoggMed(const std::string& linje, int ms) const
{
    const auto frist = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto logg = Logg();
        if (std::find(logg.begin(), logg.end(), linje) != logg.end() ||
            std::chrono::steady_clock::now() >= frist) {
            return logg;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TEmulatorProsess::VentPaaSlutt(int ms)
{
    if (Pid <= 0) return true;
    const auto frist = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < frist) {
        int status = 0;
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void TEmulatorProsess::Stans(int ms)
{
    if (Pid <= 0) return;
    kill(Pid, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(Pid, SIGCONT);
}
