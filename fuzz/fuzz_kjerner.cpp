// The standard core list on any bytes: LesKjernerTekst and the lookups the
// window and the command line make in what it gives.
#include "fuzzhjelp.h"
#include "kjerner.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    const TKjerner kjerner =
        LesKjernerTekst(std::string_view(reinterpret_cast<const char*>(data), storrelse));
    for (std::size_t i = 0; i < kjerner.size(); ++i) {
        const TKjerne& k = kjerner[i];
        KREV(std::isfinite(k.OD) && std::isfinite(k.ID) && std::isfinite(k.H));
        KREV(!KjerneHint(k).empty());
        // The lookups scan the whole list; checking them for every core of a
        // long list would make each run quadratic and the fuzzing slow.
        if (i >= 64 && i + 1 != kjerner.size()) continue;
        const int funnet = FinnKjerne(kjerner, k.OD, k.ID, k.H);
        KREV(funnet >= 0 && funnet <= static_cast<int>(i));
        const int navn = FinnKjerneNavn(kjerner, k.Navn);
        KREV(navn >= 0 && navn <= static_cast<int>(i) && kjerner[static_cast<std::size_t>(navn)].Navn == k.Navn);
    }
    if (storrelse > 0) {
        const std::string_view navn(reinterpret_cast<const char*>(data), storrelse % 40);
        const int i = FinnKjerneNavn(kjerner, navn);
        KREV(i >= -1 && i < static_cast<int>(kjerner.size()));
        KREV(NaereKjernenavn(kjerner, navn, 3).size() <= 3);
    }
    return 0;
}
