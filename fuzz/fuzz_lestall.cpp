// LesTall: any text either fails or gives a finite number; the shortest text
// of that number reads back as the same number; a text without anything
// LesTall tidies away (comma, blank, control character, U+2212) is judged
// exactly as the file readers' LesDesimaltall judges it.
#include "fuzzhjelp.h"
#include "punkter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    const std::string_view tekst(reinterpret_cast<const char*>(data), storrelse);
    double verdi = 12345.0;
    const bool ok = LesTall(tekst, verdi);
    if (!ok) {
        KREV(verdi == 12345.0);  // untouched on failure
    } else {
        KREV(std::isfinite(verdi));
        double tilbake = 0.0;
        KREV(LesTall(KortesteTekst(verdi), tilbake));
        KREV(tilbake == verdi);
        KREV(!FormaterTall(verdi, 3).empty());
    }

    bool ryddes = false;
    for (const char c : tekst) {
        if (c == ',' || static_cast<unsigned char>(c) <= 32) ryddes = true;
    }
    if (tekst.find("\xE2\x88\x92") != std::string_view::npos) ryddes = true;
    if (!ryddes) {
        double desimal = 0.0;
        const bool ok_desimal = LesDesimaltall(tekst, desimal);
        KREV(ok_desimal == ok);
        if (ok) KREV(std::memcmp(&desimal, &verdi, sizeof verdi) == 0);
    }
    return 0;
}
