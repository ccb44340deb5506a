// kjernfin-cli: the command-line front end of Kjernfin.
#include "filer.h"
#include "kommando.h"
#include "versjon.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// The program writes UTF-8. A console shows it so only with its output code
// page set to UTF-8; the console gets its own code page back at the end.
// Output to a file or a pipe is the same bytes either way.
struct TKonsollTegnsett {
    TKonsollTegnsett() : Forrige(GetConsoleOutputCP())
    {
        if (Forrige != 0) SetConsoleOutputCP(CP_UTF8);
    }
    ~TKonsollTegnsett()
    {
        std::cout.flush();
        std::fflush(stdout);
        if (Forrige != 0) SetConsoleOutputCP(Forrige);
    }
    TKonsollTegnsett(const TKonsollTegnsett&) = delete;
    TKonsollTegnsett& operator=(const TKonsollTegnsett&) = delete;
    const UINT Forrige;
};
#endif

void SkrivHjelp(std::ostream& ut)
{
    ut << "Bruk: kjernfin-cli KOMMANDO [VALG] ...\n"
          "Finn kjernematerialet i en ukjent toroid fra kommandolinjen.\n\n"
          "Kommandoer:\n";
    for (const auto& k : Kommandoer()) {
        ut << "  " << k.Bruk << "\n      " << k.Hjelp << "\n";
    }
    ut << "\n  kjernfin-cli --help       denne teksten\n"
          "  kjernfin-cli --version    programversjonen\n"
          "  kjernfin-cli KOMMANDO --help   hjelp til én kommando\n";
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    const TKonsollTegnsett konsoll;
#endif
    // Arguments are UTF-8 text, also file names outside the ANSI code page.
    const std::vector<std::string> argumenter = ProgramArgumenter(argc, argv);
    if (argumenter.empty()) {
        SkrivHjelp(std::cerr);
        return 2;
    }
    const std::string& forste = argumenter.front();
    if (forste == "--help" || forste == "-h" || forste == "hjelp") {
        SkrivHjelp(std::cout);
        return 0;
    }
    if (forste == "--version" || forste == "-V") {
        std::cout << "kjernfin-cli " << KjernfinVersjon << "\n";
        return 0;
    }
    for (const auto& k : Kommandoer()) {
        if (k.Navn != forste) continue;
        std::vector<std::string> resten(argumenter.begin() + 1, argumenter.end());
        if (!resten.empty() && (resten.front() == "--help" || resten.front() == "-h")) {
            std::cout << "Bruk: " << k.Bruk << "\n" << k.Hjelp << "\n";
            return 0;
        }
        return k.Kjor(resten, std::cout, std::cerr);
    }
    std::cerr << "kjernfin-cli: ukjent kommando «" << forste << "». Se kjernfin-cli --help.\n";
    return 2;
}
