// The line protocol between emulator-megler (Linux) and TEmulatorProsess in
// a Windows test under Wine, shared by both sides.
//
// One request or answer per line: fields separated by tabs, each field with
// backslash, tab, carriage return and line feed escaped (\\, \t, \r, \n).
//
//   start PROGRAM VALG...   litevna or nanovna with its options
//                           -> ok COMn        (the port linked to its terminal)
//   kommando LINJE          -> ok SVAR        (the emulator's answer line)
//   logg                    -> ok LINJE...    (its command log)
//   loggmed MS LINJE        -> ok LINJE...    (the log once it holds LINJE)
//   vent MS                 -> ok ja | ok nei (ended by itself within MS)
//   stans MS                -> ok             (after being stopped for MS)
//   slutt                   -> ok             (the emulator has ended, the link is gone)
//
// A request that cannot be carried out gets "feil MELDING". A client that
// hangs up ends its emulator as "slutt" does.
#pragma once

#include <string>
#include <vector>

// The environment variable with the broker's address, "127.0.0.1:PORT".
inline constexpr const char* MeglerAdresseVariabel = "KJERNFIN_EMULATOR_MEGLER";

// The fields as one line, with its line feed.
inline std::string MeglerLinje(const std::vector<std::string>& felter)
{
    std::string linje;
    for (std::size_t i = 0; i < felter.size(); ++i) {
        if (i > 0) linje += '\t';
        for (const char c : felter[i]) {
            switch (c) {
            case '\\': linje += "\\\\"; break;
            case '\t': linje += "\\t"; break;
            case '\r': linje += "\\r"; break;
            case '\n': linje += "\\n"; break;
            default: linje += c;
            }
        }
    }
    linje += '\n';
    return linje;
}

// The fields of a line (without its line feed). An empty line has one empty
// field; an unknown escape keeps the character after the backslash.
inline std::vector<std::string> MeglerFelter(const std::string& linje)
{
    std::vector<std::string> felter(1);
    for (std::size_t i = 0; i < linje.size(); ++i) {
        const char c = linje[i];
        if (c == '\t') {
            felter.emplace_back();
        } else if (c == '\\' && i + 1 < linje.size()) {
            const char neste = linje[++i];
            felter.back() += neste == 't' ? '\t' : neste == 'r' ? '\r' : neste == 'n' ? '\n' : neste;
        } else {
            felter.back() += c;
        }
    }
    return felter;
}
