// Running a registered kjernfin-cli command in-process; TMidlertidigMappe is
// the scratch folder of a test.
#pragma once

#include "kommando.h"
#include "midlertidig_mappe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

struct Utfall {
    int status;
    std::string ut, feil;
};

inline Utfall KjorKommando(const std::string& navn, const std::vector<std::string>& argumenter)
{
    for (const auto& k : Kommandoer()) {
        if (k.Navn != navn) continue;
        std::ostringstream ut, feil;
        const int status = k.Kjor(argumenter, ut, feil);
        return {status, ut.str(), feil.str()};
    }
    ADD_FAILURE() << navn << " er ikke registrert";
    return {-1, "", ""};
}
