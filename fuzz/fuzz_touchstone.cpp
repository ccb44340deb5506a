// The Touchstone reader on any bytes as the text of an S1P, S2P or other
// file (LesTouchstoneTekst, the reading of LesTouchstone without the disk): a
// failure leaves no points and a message; a success gives sorted, finite
// points that the writer's text (TouchstoneTekst, what SkrivTouchstone
// writes) reads back equal (frequencies to the whole Hz, values to the
// writer's nine significant digits).
#include "fuzzhjelp.h"
#include "touchstone.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

bool Endelig(const TKompleks& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// The writer's nine significant digits, read back: within half a unit of
// the ninth digit (and exact below the smallest normal number's precision).
bool NestenLik(double a, double b)
{
    return std::fabs(a - b) <= 5.000001e-9 * std::fabs(a) + std::numeric_limits<double>::denorm_min();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    if (storrelse < 1) return 0;
    static const char* const Endelser[] = {"a.s1p", "a.s2p", "a.txt", "a.S2P"};
    const std::string navn = Endelser[data[0] % 4];
    const std::string_view tekst(reinterpret_cast<const char*>(data + 1), storrelse - 1);

    TPunkter punkter{TPunkt{}};
    double z0 = 0.0;
    std::string melding = "x";
    const bool ok = LesTouchstoneTekst(tekst, navn, punkter, z0, melding);
    KREV(std::isfinite(z0) && z0 > 0.0);
    if (!ok) {
        KREV(punkter.empty());
        KREV(!melding.empty());
        return 0;
    }
    KREV(melding.empty());
    KREV(!punkter.empty());
    const bool toport = punkter.front().HarS21;
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        const TPunkt& p = punkter[i];
        KREV(std::isfinite(p.Frekvens) && Endelig(p.S11) && Endelig(p.S21));
        KREV(p.HarS11 && p.HarS21 == toport);
        if (!toport) KREV(p.S21 == TKompleks(0.0, 0.0));
        if (i > 0) {
            const double f = p.Frekvens;
            KREV(f - punkter[i - 1].Frekvens > f * 1e-9 + 0.5);
        }
    }

    // Write and read back.
    const std::string skrevet = TouchstoneTekst(punkter, {"fuzz"}, z0);
    TPunkter lest;
    double z0_lest = 0.0;
    if (!LesTouchstoneTekst(skrevet, "tilbake.s2p", lest, z0_lest, melding)) Brudd(melding.c_str());
    KREV(std::fabs(z0_lest - z0) <= 5.000001e-6 * z0 + std::numeric_limits<double>::denorm_min());
    // Rounding every frequency to the whole Hz may bring two points within
    // the merge tolerance; the comparison point by point needs points far
    // enough apart for that not to happen.
    bool glissent = true;
    for (std::size_t i = 1; i < punkter.size(); ++i) {
        const double f = punkter[i].Frekvens;
        if (!(f - punkter[i - 1].Frekvens > 2.0 + 2e-9 * std::fabs(f))) glissent = false;
    }
    KREV(lest.size() <= punkter.size());
    if (!glissent) return 0;
    KREV(lest.size() == punkter.size());
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        const TPunkt& a = punkter[i];
        const TPunkt& b = lest[i];
        KREV(std::fabs(b.Frekvens - a.Frekvens) <= 0.5 + 1e-15 * std::fabs(a.Frekvens));
        KREV(b.HarS11 && b.HarS21);
        KREV(NestenLik(a.S11.real(), b.S11.real()) && NestenLik(a.S11.imag(), b.S11.imag()));
        KREV(NestenLik(a.S21.real(), b.S21.real()) && NestenLik(a.S21.imag(), b.S21.imag()));
    }
    return 0;
}
