// emulator-megler as the Windows tests use it, here from Linux: a real
// broker process on 127.0.0.1 with a Wine prefix of the test's own (only its
// dosdevices folder), real emulators behind its COM links, and the line
// protocol of meglerprotokoll.h.
#include "meglerprotokoll.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using TKlokke = std::chrono::steady_clock;

// A line from `fd` within `ms`, without its line feed; `rest` keeps what
// came after it. False at the end of the stream or after the deadline.
bool LesLinje(int fd, std::string& rest, std::string& linje, int ms = 15000)
{
    const auto frist = TKlokke::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto slutt = rest.find('\n');
        if (slutt != std::string::npos) {
            linje = rest.substr(0, slutt);
            rest.erase(0, slutt + 1);
            return true;
        }
        const auto igjen =
            std::chrono::duration_cast<std::chrono::milliseconds>(frist - TKlokke::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (igjen <= 0 || poll(&p, 1, int(igjen)) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        rest.append(buffer, std::size_t(n));
    }
}

// The broker as a child process on a prefix with an empty dosdevices.
class TMegler {
public:
    explicit TMegler(const fs::path& prefiks) : Dosdevices(prefiks / "dosdevices")
    {
        fs::create_directories(Dosdevices);
        int ut[2];
        if (pipe(ut) != 0) return;
        std::string program = EMULATOR_MEGLER, valg = "--prefiks", mappe = prefiks.string();
        char* argv[] = {program.data(), valg.data(), mappe.data(), nullptr};
        Pid = fork();
        if (Pid == 0) {
            dup2(ut[1], STDOUT_FILENO);
            close(ut[0]);
            close(ut[1]);
            execv(argv[0], argv);
            _exit(127);
        }
        close(ut[1]);
        std::string rest;
        LesLinje(ut[0], rest, Adresse);
        close(ut[0]);
    }
    ~TMegler()
    {
        // Stopped as the scripts stop it, so that it ends its emulators.
        if (Pid > 0 && Stopp() < 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    // Ends the broker with SIGTERM; its exit status, or -1 when it did not
    // end within five seconds.
    int Stopp()
    {
        kill(Pid, SIGTERM);
        const auto frist = TKlokke::now() + std::chrono::seconds(5);
        while (TKlokke::now() < frist) {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    const fs::path Dosdevices;
    std::string Adresse;  // "127.0.0.1:PORT"
    pid_t Pid = -1;
};

// A connection to the broker, as a Windows test has one.
class TKlient {
public:
    explicit TKlient(const std::string& adresse)
    {
        const auto kolon = adresse.rfind(':');
        if (kolon == std::string::npos) return;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(std::uint16_t(std::stoi(adresse.substr(kolon + 1))));
        if (inet_pton(AF_INET, adresse.substr(0, kolon).c_str(), &a.sin_addr) != 1) return;
        Fd = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Lukk();
    }
    ~TKlient() { Lukk(); }
    void Lukk()
    {
        if (Fd >= 0) close(Fd);
        Fd = -1;
    }
    bool Tilkoblet() const { return Fd >= 0; }

    // One request and the fields of its answer; {"(intet svar)"} without one.
    std::vector<std::string> Spor(const std::vector<std::string>& felter)
    {
        const std::string linje = MeglerLinje(felter);
        std::string svar;
        if (send(Fd, linje.data(), linje.size(), MSG_NOSIGNAL) != ssize_t(linje.size()) ||
            !LesLinje(Fd, Rest, svar)) {
            return {"(intet svar)"};
        }
        return MeglerFelter(svar);
    }

private:
    int Fd = -1;
    std::string Rest;
};

using TFelter = std::vector<std::string>;

// True once `sti` no longer exists (as a link or otherwise), at most `ms` later.
bool ErBorte(const fs::path& sti, int ms = 8000)
{
    const auto frist = TKlokke::now() + std::chrono::milliseconds(ms);
    std::error_code feil;
    while (fs::exists(fs::symlink_status(sti, feil))) {
        if (TKlokke::now() >= frist) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The material file of the source tree as a Windows path on drive Z:.
std::string PaaZ(const fs::path& sti)
{
    std::string tekst = "Z:" + sti.string();
    std::replace(tekst.begin(), tekst.end(), '/', '\\');
    return tekst;
}

const fs::path Materiale = fs::path(KJERNFIN_KILDEMAPPE) / "materialer" / "fair-rite-43.txt";

TEST(MeglerProtokoll, FelteneKommerTilbakeSomDeVar)
{
    const TFelter felter = {"kommando", "toroid C:\\a b\\c.txt", "", "tab\there", "cr\rlf\n", "\\t", ""};
    const std::string linje = MeglerLinje(felter);
    // One line: its only line feed is the last character, and the tabs in
    // the fields are escaped.
    ASSERT_EQ(linje.find('\n'), linje.size() - 1);
    EXPECT_EQ(std::count(linje.begin(), linje.end(), '\t'), long(felter.size() - 1));
    EXPECT_EQ(linje.find('\r'), std::string::npos);
    EXPECT_EQ(MeglerFelter(linje.substr(0, linje.size() - 1)), felter);
    EXPECT_EQ(MeglerFelter(""), TFelter{""});
    EXPECT_EQ(MeglerFelter("ok\t"), (TFelter{"ok", ""}));
}

TEST(EmulatorMegler, StarterEmulatorenBakEnComPortOgFjernerDenVedSlutt)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    ASSERT_EQ(megler.Adresse.rfind("127.0.0.1:", 0), 0u) << megler.Adresse;
    TKlient k(megler.Adresse);
    ASSERT_TRUE(k.Tilkoblet());
    EXPECT_EQ(k.Spor({"start", "nanovna", "--modell", "h4"}), (TFelter{"ok", "COM20"}));
    const fs::path lenke = megler.Dosdevices / "com20";
    ASSERT_TRUE(fs::is_symlink(lenke));
    const fs::path terminal = fs::read_symlink(lenke);
    EXPECT_EQ(terminal.string().rfind("/dev/pts/", 0), 0u) << terminal;
    EXPECT_TRUE(fs::is_character_file(terminal));

    // What the emulator answers comes back as it is.
    const TFelter status = k.Spor({"kommando", "status"});
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[1].rfind("ok kjorer, cal on, sweep 50000 900000000 101", 0), 0u) << status[1];
    EXPECT_EQ(k.Spor({"kommando", "tull"}), (TFelter{"ok", "feil: ukjent kommando tull"}));

    // The port is the emulator's: a command typed into it is in the log.
    const int port = open(lenke.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(port, 0);
    ASSERT_EQ(write(port, "version\r", 8), 8);
    const TFelter logg = k.Spor({"loggmed", "3000", "version"});
    close(port);
    ASSERT_FALSE(logg.empty());
    EXPECT_EQ(logg[0], "ok");
    EXPECT_NE(std::find(logg.begin() + 1, logg.end(), "version"), logg.end());
    EXPECT_EQ(k.Spor({"logg"}), logg);

    EXPECT_EQ(k.Spor({"slutt"}), TFelter{"ok"});
    EXPECT_FALSE(fs::exists(fs::symlink_status(lenke)));
    EXPECT_EQ(k.Spor({"kommando", "status"}), (TFelter{"feil", "ingen emulator kjører"}));
    EXPECT_EQ(megler.Stopp(), 0);
}

TEST(EmulatorMegler, HverKlientFaarSinPortOgEnTattPortHoppesOver)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    // COM20 is taken by someone else (a script's link): left alone.
    fs::create_symlink("/dev/null", megler.Dosdevices / "com20");
    TKlient a(megler.Adresse), b(megler.Adresse);
    EXPECT_EQ(a.Spor({"start", "litevna", "--rate", "50000"}), (TFelter{"ok", "COM21"}));
    EXPECT_EQ(b.Spor({"start", "nanovna"}), (TFelter{"ok", "COM22"}));
    EXPECT_NE(fs::read_symlink(megler.Dosdevices / "com21"), fs::read_symlink(megler.Dosdevices / "com22"));
    EXPECT_EQ(a.Spor({"kommando", "status"})[1].rfind("ok ", 0), 0u);
    EXPECT_EQ(b.Spor({"kommando", "status"})[1].rfind("ok kjorer", 0), 0u);

    // A client that hangs up ends its emulator; the other goes on.
    a.Lukk();
    EXPECT_TRUE(ErBorte(megler.Dosdevices / "com21"));
    EXPECT_TRUE(fs::is_symlink(megler.Dosdevices / "com22"));
    EXPECT_EQ(fs::read_symlink(megler.Dosdevices / "com20"), "/dev/null");
    EXPECT_EQ(b.Spor({"kommando", "status"})[1].rfind("ok kjorer", 0), 0u);
    // The freed port is given to the next one.
    TKlient c(megler.Adresse);
    EXPECT_EQ(c.Spor({"start", "litevna"}), (TFelter{"ok", "COM21"}));
}

TEST(EmulatorMegler, WindowsStierBlirStieneDriveneLenkerTil)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    fs::create_directory_symlink("/", megler.Dosdevices / "z:");
    TKlient k(megler.Adresse);
    // In an option: litevna-emu starts with the toroid of the Unix path.
    ASSERT_EQ(k.Spor({"start", "litevna", "--toroid", PaaZ(Materiale) + " 12.7 7.9 6.35 10 1.5"})[0], "ok");
    const TFelter status = k.Spor({"kommando", "status"});
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[1].rfind("ok toroid " + Materiale.string() + ", ", 0), 0u) << status[1];
    // In a command, the spaces between the words as they were.
    EXPECT_EQ(k.Spor({"kommando", "toroid " + PaaZ(Materiale) + "  12.7 7.9 6.35 10 1.5"}),
              (TFelter{"ok", "ok toroid"}));
    // A drive that the prefix does not have is passed on as it is.
    const std::string ukjent = "Q:\\materialer\\fair-rite-43.txt";
    const TFelter svar = k.Spor({"kommando", "toroid " + ukjent + " 12.7 7.9 6.35 10 1.5"});
    ASSERT_EQ(svar.size(), 2u);
    EXPECT_EQ(svar[1].rfind("feil: " + ukjent + ": ", 0), 0u) << svar[1];
}

TEST(EmulatorMegler, VenterPaaSluttOgStanserEmulatoren)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    TKlient k(megler.Adresse);
    ASSERT_EQ(k.Spor({"start", "nanovna"})[0], "ok");
    auto start = TKlokke::now();
    EXPECT_EQ(k.Spor({"stans", "300"}), TFelter{"ok"});
    EXPECT_GE(TKlokke::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(k.Spor({"vent", "100"}), (TFelter{"ok", "nei"}));
    EXPECT_EQ(k.Spor({"kommando", "avslutt"}), (TFelter{"ok", "ok avslutt"}));
    EXPECT_EQ(k.Spor({"vent", "5000"}), (TFelter{"ok", "ja"}));
}

// A second "start" on one connection ends the first emulator and removes
// its link before it starts the next: one link at a time, none after "slutt".
TEST(EmulatorMegler, EnNyStartPaaSammeTilkoblingLarIngenLenkeIgjen)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    TKlient k(megler.Adresse);
    for (const std::string program : {"litevna", "nanovna", "litevna", "nanovna"}) {
        SCOPED_TRACE(program);
        ASSERT_EQ(k.Spor({"start", program}), (TFelter{"ok", "COM20"}));
        EXPECT_EQ(std::distance(fs::directory_iterator(megler.Dosdevices), fs::directory_iterator()), 1);
        // The emulator behind the link is the one just started.
        const TFelter status = k.Spor({"kommando", "status"});
        ASSERT_EQ(status.size(), 2u);
        EXPECT_EQ(status[1].rfind("ok kjorer, ", 0) == 0, program == "nanovna") << status[1];
    }
    // A start that fails leaves no link either, and nothing runs after it.
    EXPECT_EQ(k.Spor({"start", "litevna", "--ukjent-valg"}), (TFelter{"feil", "emulatoren startet ikke"}));
    EXPECT_TRUE(fs::is_empty(megler.Dosdevices));
    EXPECT_EQ(k.Spor({"kommando", "status"}), (TFelter{"feil", "ingen emulator kjører"}));
    ASSERT_EQ(k.Spor({"start", "nanovna"}), (TFelter{"ok", "COM20"}));
    EXPECT_EQ(k.Spor({"slutt"}), TFelter{"ok"});
    EXPECT_TRUE(fs::is_empty(megler.Dosdevices));
    EXPECT_EQ(megler.Stopp(), 0);
}

// A command to an emulator that has ended by itself finds its pipe closed:
// the broker answers it (with no answer from the emulator) and goes on, and
// "slutt" removes the link.
TEST(EmulatorMegler, EnKommandoEtterAtEmulatorenEndteTarIkkeMegleren)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    TKlient k(megler.Adresse);
    ASSERT_EQ(k.Spor({"start", "nanovna"}), (TFelter{"ok", "COM20"}));
    EXPECT_EQ(k.Spor({"kommando", "avslutt"}), (TFelter{"ok", "ok avslutt"}));
    ASSERT_EQ(k.Spor({"vent", "5000"}), (TFelter{"ok", "ja"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(k.Spor({"kommando", "status"}), (TFelter{"ok", ""}));
    EXPECT_EQ(k.Spor({"slutt"}), TFelter{"ok"});
    EXPECT_TRUE(fs::is_empty(megler.Dosdevices));
    // The broker still serves.
    TKlient ny(megler.Adresse);
    EXPECT_EQ(ny.Spor({"start", "litevna"}), (TFelter{"ok", "COM20"}));
    EXPECT_EQ(megler.Stopp(), 0);
    EXPECT_TRUE(fs::is_empty(megler.Dosdevices));
}

TEST(EmulatorMegler, GaleForespoerslerFaarFeil)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    TKlient k(megler.Adresse);
    EXPECT_EQ(k.Spor({"kommando", "status"}), (TFelter{"feil", "ingen emulator kjører"}));
    EXPECT_EQ(k.Spor({"start", "minivna"}), (TFelter{"feil", "ukjent emulator: minivna"}));
    EXPECT_EQ(k.Spor({"start", "litevna", "--ukjent-valg"}), (TFelter{"feil", "emulatoren startet ikke"}));
    EXPECT_TRUE(fs::is_empty(megler.Dosdevices));
    ASSERT_EQ(k.Spor({"start", "litevna"})[0], "ok");
    EXPECT_EQ(k.Spor({"vent", "lenge"}), (TFelter{"feil", "ugyldig forespørsel: vent"}));
    EXPECT_EQ(k.Spor({"hopp"}), (TFelter{"feil", "ugyldig forespørsel: hopp"}));
    // The emulator is still there after them.
    EXPECT_EQ(k.Spor({"kommando", "status"})[1].rfind("ok ", 0), 0u);
}

TEST(EmulatorMegler, StoppetMeglerEnderEmulatoreneOgFjernerLenkene)
{
    TMidlertidigMappe mappe;
    TMegler megler(mappe.Sti);
    TKlient a(megler.Adresse), b(megler.Adresse);
    ASSERT_EQ(a.Spor({"start", "litevna"})[0], "ok");
    ASSERT_EQ(b.Spor({"start", "nanovna"})[0], "ok");
    ASSERT_FALSE(fs::is_empty(megler.Dosdevices));
    EXPECT_EQ(megler.Stopp(), 0);
    EXPECT_TRUE(fs::is_empty(megler.Dosdevices));
    EXPECT_EQ(a.Spor({"kommando", "status"}), TFelter{"(intet svar)"});
}

TEST(EmulatorMegler, PrefiksUtenDosdevicesAvvises)
{
    TMidlertidigMappe mappe;
    std::string program = EMULATOR_MEGLER, valg = "--prefiks", sti = (mappe.Sti / "ingen").string();
    const std::string kommando = program + " " + valg + " " + sti + " >/dev/null 2>&1";
    const int status = std::system(kommando.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
