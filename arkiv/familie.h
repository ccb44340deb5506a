// The family a material belongs to: the same mix published in more than one
// table (a maker's current table and an older one) is one family.
#pragma once

#include <string>

// The family of the material named `navn`: the name without a trailing
// remark in parentheses ("Fair-Rite 43 (eldre tabell)" → "Fair-Rite 43").
// Empty for an empty name.
std::string FamilieFor(const std::string& navn);
