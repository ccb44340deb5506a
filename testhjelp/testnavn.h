// The name of a parameterised test case made from its program options, so
// that ctest lists it by what it tries (`ctest -R bare_indekser`) and not by
// the bytes of its parameter, which change from build to build.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// "--bare-indekser", "7" gives "bare_indekser_7": ASCII letters and digits,
// every other run of characters one "_"; no options give "standard".
inline std::string TestNavn(const std::vector<std::string>& valg)
{
    std::string navn;
    for (const std::string& v : valg) {
        for (const char c : v) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                navn += c;
            } else if (!navn.empty() && navn.back() != '_') {
                navn += '_';
            }
        }
        if (!navn.empty() && navn.back() != '_') navn += '_';
    }
    while (!navn.empty() && navn.back() == '_') navn.pop_back();
    return navn.empty() ? "standard" : navn;
}

// The options as they are given, for a case's PrintTo: ctest shows a
// parameter that has no PrintTo as its bytes, which differ from build to
// build.
inline void SkrivValg(const std::vector<std::string>& valg, std::ostream* ut)
{
    for (std::size_t i = 0; i < valg.size(); ++i) *ut << (i ? " " : "") << valg[i];
}
