/*
 * Trims trailing spaces, then cuts one closing remark, unless that would leave the name empty.
 */
#include "familie.h"

std::string FamilieFor(const std::string& navn)
{
    std::string f = navn;
    while (!f.empty() && f.back() == ' ') f.pop_back();
    if (!f.empty() && f.back() == ')') {
        const std::size_t start = f.rfind(" (");
        if (start != std::string::npos && start > 0) f.erase(start);
    }
    return f;
}
