// The material reader on any bytes as a file's text (LesMaterialTekst, the
// reading of LesMaterial without the disk): a failure gives no material and a reason; a
// material has at least two points with increasing positive frequencies
// and finite, non-negative µ' and µ'', and MuVed gives its own values at
// its own frequencies.
#include "fuzzhjelp.h"
#include "material.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    const std::string_view tekst(reinterpret_cast<const char*>(data), storrelse);
    std::unique_ptr<TMaterial> m;
    std::string grunn;
    if (!LesMaterialTekst(tekst, "materialer/m.txt", m, grunn)) {
        KREV(m == nullptr);
        KREV(!grunn.empty());
        return 0;
    }
    KREV(m != nullptr && grunn.empty());
    const std::size_t n = m->Frekvenser.size();
    KREV(n >= 2 && m->Mu1.size() == n && m->Mu2.size() == n);
    for (std::size_t i = 0; i < n; ++i) {
        const double f = m->Frekvenser[i];
        KREV(std::isfinite(f) && f > 0.0);
        if (i > 0) KREV(f > m->Frekvenser[i - 1]);
        KREV(std::isfinite(m->Mu1[i]) && m->Mu1[i] >= 0.0);
        KREV(std::isfinite(m->Mu2[i]) && m->Mu2[i] >= 0.0);
        double mu1 = 0.0, mu2 = 0.0;
        KREV(MuVed(*m, f, mu1, mu2));
        KREV(mu1 == m->Mu1[i] && mu2 == m->Mu2[i]);
    }
    // Between two neighbours the interpolation stays between their values.
    for (std::size_t i = 1; i < n; ++i) {
        const double f = std::sqrt(m->Frekvenser[i - 1]) * std::sqrt(m->Frekvenser[i]);
        double mu1 = 0.0, mu2 = 0.0;
        if (!MuVed(*m, f, mu1, mu2)) continue;
        const double lav1 = std::fmin(m->Mu1[i - 1], m->Mu1[i]);
        const double hoy1 = std::fmax(m->Mu1[i - 1], m->Mu1[i]);
        KREV(!(mu1 < lav1 * (1 - 1e-12) - 1e-300) && !(mu1 > hoy1 * (1 + 1e-12) + 1e-300));
    }
    const double rx = KatalogRlikX(*m);
    KREV(std::isnan(rx) ||
         (rx >= m->Frekvenser.front() * (1 - 1e-12) && rx <= m->Frekvenser.back() * (1 + 1e-12)));
    KREV(KatalogMuI(*m) == m->Mu1.front());
    return 0;
}
