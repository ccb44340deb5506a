// The settings file on any bytes: TIniFil::LesTekst and LesInnstillinger.
// The text the file writes reads back as the same sections, keys and values;
// the settings read stay within their clamps; and what SkrivInnstillinger
// writes, LesInnstillinger reads back unchanged, the port as its name
// before the first blank.
#include "fuzzhjelp.h"
#include "innstillinger.h"
#include "tekstfil.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool SammeInnhold(const TIniFil& a, const TIniFil& b)
{
    const auto& x = a.Seksjoner();
    const auto& y = b.Seksjoner();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].Navn != y[i].Navn || x[i].Nokler.size() != y[i].Nokler.size()) return false;
        for (std::size_t k = 0; k < x[i].Nokler.size(); ++k) {
            if (x[i].Nokler[k].Navn != y[i].Nokler[k].Navn ||
                x[i].Nokler[k].Verdi != y[i].Nokler[k].Verdi) {
                return false;
            }
        }
    }
    return true;
}

bool Lik(const TInnstillinger& a, const TInnstillinger& b)
{
    return a.OD == b.OD && a.ID == b.ID && a.H == b.H && a.N == b.N &&
           a.UkjenteMaal == b.UkjenteMaal && a.Maate == b.Maate && a.Z0 == b.Z0 &&
           a.ZMin == b.ZMin && a.ZMax == b.ZMax && a.CpMaks == b.CpMaks &&
           a.FMaksMHz == b.FMaksMHz && a.StartkHz == b.StartkHz && a.StoppMHz == b.StoppMHz &&
           a.PrDekade == b.PrDekade && a.Snitt == b.Snitt && a.Port == b.Port &&
           a.Mappe == b.Mappe && a.S2PMappe == b.S2PMappe && a.Kilde == b.Kilde &&
           a.Graf == b.Graf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    TIniFil fil;
    fil.LesTekst(std::string_view(reinterpret_cast<const char*>(data), storrelse));
    TIniFil igjen;
    igjen.LesTekst(fil.Tekst());
    KREV(SammeInnhold(fil, igjen));

    TInnstillinger inn;
    LesInnstillinger(fil, inn);
    KREV(inn.Maate >= 0 && inn.Maate <= SisteMaate);
    KREV(inn.Kilde >= 0 && inn.Kilde <= 2);
    KREV(inn.Graf >= 0 && inn.Graf <= 2);

    TIniFil skrevet;
    SkrivInnstillinger(inn, skrevet);
    TIniFil lest_fil;
    lest_fil.LesTekst(skrevet.Tekst());
    TInnstillinger lest;
    LesInnstillinger(lest_fil, lest);
    // The port is kept as the name before its first blank (the port list
    // shows "COM3 (USBSER000)"); what that leaves is trimmed as any value.
    KREV(lest.Port == UtenBlanke(std::string_view(inn.Port).substr(0, inn.Port.find(' '))));
    lest.Port = inn.Port;
    KREV(Lik(inn, lest));
    return 0;
}
