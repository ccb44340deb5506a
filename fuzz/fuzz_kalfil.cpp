// The calibration file reader on any bytes as a file's text
// (TKalibrering::LesTekst, the reading of LesFil without the disk): a failure
// leaves the calibration exactly as it was and gives a message; a success
// gives five standards of the length of the frequency list, whose written
// text (Tekst, what LagreFil writes) reads back equal (frequencies to the
// whole Hz, values to ten significant digits).
#include "fuzzhjelp.h"
#include "kalibrering.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// A calibration whose every field differs from what a file can give.
TKalibrering Forrige()
{
    TKalibrering kal;
    kal.Frekvenser = {-1.5, 2.25};
    kal.Thru = {{1.0, 2.0}, {3.0, 4.0}};
    kal.Iso = {{5.0, 6.0}};
    kal.Aapen = {};
    kal.Kort = {{7.0, 8.0}, {9.0, 10.0}, {11.0, 12.0}};
    kal.Last = {{13.0, 14.0}, {15.0, 16.0}};
    kal.HarThru = true;
    kal.HarKort = true;
    return kal;
}

bool SammeBiter(const TKomplArr& a, const TKomplArr& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TKompleks)) == 0);
}

bool Lik(const TKalibrering& a, const TKalibrering& b)
{
    return a.Frekvenser.size() == b.Frekvenser.size() &&
           (a.Frekvenser.empty() || std::memcmp(a.Frekvenser.data(), b.Frekvenser.data(),
                                                a.Frekvenser.size() * sizeof(double)) == 0) &&
           SammeBiter(a.Thru, b.Thru) && SammeBiter(a.Iso, b.Iso) && SammeBiter(a.Aapen, b.Aapen) &&
           SammeBiter(a.Kort, b.Kort) && SammeBiter(a.Last, b.Last) && a.HarThru == b.HarThru &&
           a.HarIso == b.HarIso && a.HarAapen == b.HarAapen && a.HarKort == b.HarKort &&
           a.HarLast == b.HarLast;
}

bool NestenLik(double a, double b)
{
    return std::fabs(a - b) <= 5.000001e-10 * std::fabs(a) + std::numeric_limits<double>::denorm_min();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    const std::string_view tekst(reinterpret_cast<const char*>(data), storrelse);
    TKalibrering kal = Forrige();
    std::string melding;
    if (!kal.LesTekst(tekst, melding)) {
        KREV(!melding.empty());
        KREV(Lik(kal, Forrige()));
        return 0;
    }
    KREV(melding.empty());
    const std::size_t n = kal.Frekvenser.size();
    KREV(n >= 1);
    KREV(kal.Thru.size() == n && kal.Iso.size() == n && kal.Aapen.size() == n &&
         kal.Kort.size() == n && kal.Last.size() == n);
    for (std::size_t i = 0; i < n; ++i) {
        KREV(std::isfinite(kal.Frekvenser[i]));
        for (const TKomplArr* a : {&kal.Thru, &kal.Iso, &kal.Aapen, &kal.Kort, &kal.Last}) {
            KREV(std::isfinite((*a)[i].real()) && std::isfinite((*a)[i].imag()));
        }
    }

    // Write and read back.
    TKalibrering lest;
    if (!lest.LesTekst(kal.Tekst(), melding)) Brudd(melding.c_str());
    KREV(lest.Frekvenser.size() == n);
    KREV(lest.HarThru == kal.HarThru && lest.HarIso == kal.HarIso && lest.HarAapen == kal.HarAapen &&
         lest.HarKort == kal.HarKort && lest.HarLast == kal.HarLast);
    for (std::size_t i = 0; i < n; ++i) {
        KREV(std::fabs(lest.Frekvenser[i] - kal.Frekvenser[i]) <=
             0.5 + 1e-15 * std::fabs(kal.Frekvenser[i]));
        const TKomplArr* par[5][2] = {{&kal.Thru, &lest.Thru}, {&kal.Iso, &lest.Iso},
                                      {&kal.Aapen, &lest.Aapen}, {&kal.Kort, &lest.Kort},
                                      {&kal.Last, &lest.Last}};
        for (const auto& p : par) {
            KREV(NestenLik((*p[0])[i].real(), (*p[1])[i].real()));
            KREV(NestenLik((*p[0])[i].imag(), (*p[1])[i].imag()));
        }
    }
    return 0;
}
