// What the fuzz targets share: the stop on a broken rule.
#pragma once

#include <cstdio>
#include <cstdlib>

// A broken rule is a finding: libFuzzer keeps the input that caused it.
[[noreturn]] inline void Brudd(const char* regel)
{
    std::fprintf(stderr, "Regelbrudd: %s\n", regel);
    std::abort();
}

#define KREV(uttrykk)                      \
    do {                                   \
        if (!(uttrykk)) Brudd(#uttrykk);   \
    } while (false)
