// The shipped material library and standard core list of the source tree,
// for the tests that need real entries (the test program defines
// KJERNFIN_KILDEMAPPE). Every file must read.
#pragma once

#include "kjerner.h"
#include "material.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline TMaterialer LesKildebiblioteket()
{
    TMaterialer m;
    std::string feiltekst;
    LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", m, feiltekst);
    EXPECT_EQ(feiltekst, "");
    return m;
}

// The library read once for the whole test program.
inline const TMaterialer& Kildebiblioteket()
{
    static const TMaterialer b = LesKildebiblioteket();
    return b;
}

// The standard cores of the source tree's kjerner.txt, read once.
inline const TKjerner& Kildekjernene()
{
    static const TKjerner k = [] {
        TKjerner kj;
        EXPECT_TRUE(LesKjerner(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "kjerner.txt", kj));
        return kj;
    }();
    return k;
}
