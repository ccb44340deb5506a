// The shipped material library of the source tree, for the tests that need
// real entries (the test program defines KJERNFIN_KILDEMAPPE). Every file
// must read.
#pragma once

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
