#include "emumodell.h"

#include <cmath>
#include <numbers>

namespace {

TKompleks Fasor(double modul, double frekvens, double forsinkelse_ns)
{
    return std::polar(modul, -2.0 * std::numbers::pi * frekvens * forsinkelse_ns * 1e-9);
}

std::int32_t Heltall(double x) { return static_cast<std::int32_t>(std::llround(x)); }

void SkrivI32(std::uint8_t* p, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t((u >> (8 * i)) & 0xFF);
}

}  // namespace

bool ToroidImpedans(const TToroidModell& toroid, double frekvens, TKompleks& z)
{
    double mu1 = 0.0, mu2 = 0.0;
    if (!toroid.Mu || !toroid.Mu(frekvens, mu1, mu2)) return false;
    const double omega = 2.0 * std::numbers::pi * frekvens;
    const TKompleks zs(omega * toroid.L0 * mu2, omega * toroid.L0 * mu1);
    const TKompleks jwc(0.0, omega * toroid.CpPF * 1e-12);
    z = Kvotient(zs, TKompleks(1.0, 0.0) + jwc * zs);
    return true;
}

TDutS DutFraImpedans(TKompleks z)
{
    TDutS s;
    s.S11 = Kvotient(z - EmuZ0, z + EmuZ0);
    s.S21 = Kvotient(TKompleks(2.0 * EmuZ0, 0.0), TKompleks(2.0 * EmuZ0, 0.0) + z);
    return s;
}

TDutS ShuntDutFraImpedans(TKompleks z)
{
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return {{0.0, 0.0}, {1.0, 0.0}};
    const TKompleks nevner = 2.0 * z + TKompleks(EmuZ0, 0.0);
    return {Kvotient(TKompleks(-EmuZ0, 0.0), nevner), Kvotient(2.0 * z, nevner)};
}

TDutS ShuntDutStandard(TStandard standard)
{
    switch (standard) {
    case TStandard::Aapen:
    case TStandard::Thru: return {{0.0, 0.0}, {1.0, 0.0}};
    case TStandard::Kort:
    case TStandard::Isolasjon: return {{-1.0, 0.0}, {0.0, 0.0}};
    case TStandard::Last: return ShuntDutFraImpedans({EmuZ0, 0.0});
    }
    return {};
}

TDutS DutStandard(TStandard standard)
{
    switch (standard) {
    case TStandard::Aapen:
    case TStandard::Isolasjon: return {{1.0, 0.0}, {0.0, 0.0}};
    case TStandard::Kort:
    case TStandard::Thru: return {{-1.0, 0.0}, {1.0, 0.0}};
    case TStandard::Last: return DutFraImpedans({EmuZ0, 0.0});
    }
    return {};
}

bool StandardFraNavn(const std::string& navn, TStandard& standard)
{
    if (navn == "aapen") standard = TStandard::Aapen;
    else if (navn == "kort") standard = TStandard::Kort;
    else if (navn == "last") standard = TStandard::Last;
    else if (navn == "thru") standard = TStandard::Thru;
    else if (navn == "isolasjon") standard = TStandard::Isolasjon;
    else return false;
    return true;
}

TDutS MedFeilmodell(const TDutS& dut, double f)
{
    const TKompleks e00 = Fasor(0.04, f, 0.3) + TKompleks(0.01, 0.005);
    const TKompleks e11 = Fasor(0.06, f, 0.5);
    const TKompleks refleksjon = Fasor(0.92, f, 0.8);
    const TKompleks transmisjon = Fasor(0.88, f, 0.8);
    const TKompleks lekkasje = Fasor(5e-4, f, -0.2);
    TDutS raa;
    raa.S11 = e00 + Kvotient(refleksjon * dut.S11, TKompleks(1.0, 0.0) - e11 * dut.S11);
    raa.S21 = lekkasje + transmisjon * dut.S21;
    return raa;
}

TKompleks Referanse(double f) { return Fasor(4e8, f, 1.0); }

std::uint8_t Sjekksum(const std::uint8_t* post)
{
    unsigned c = 0x46;
    for (int i = 0; i < 31; ++i) c = ((c ^ ((c << 1) | 1u)) ^ post[i]) & 0xFFu;
    return std::uint8_t(c);
}

std::array<std::uint8_t, 32> LagPost(const TDutS& raa, TKompleks ref, std::uint16_t indeks)
{
    std::array<std::uint8_t, 32> p{};
    const TKompleks a = raa.S11 * ref;
    const TKompleks b = raa.S21 * ref;
    SkrivI32(&p[0], Heltall(ref.real()));
    SkrivI32(&p[4], Heltall(ref.imag()));
    SkrivI32(&p[8], Heltall(a.real()));
    SkrivI32(&p[12], Heltall(a.imag()));
    SkrivI32(&p[16], Heltall(b.real()));
    SkrivI32(&p[20], Heltall(b.imag()));
    p[24] = std::uint8_t(indeks & 0xFF);
    p[25] = std::uint8_t(indeks >> 8);
    p[31] = Sjekksum(p.data());
    return p;
}
