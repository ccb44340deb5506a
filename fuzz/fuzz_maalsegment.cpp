// TLiteVNA::MaalSegment against a serial port that answers from the fuzz
// input: the first bytes choose the segment's point count and the number of
// sweeps, the rest is everything the "device" sends. A failure leaves the
// outputs untouched and gives a message; a success gives one finite value
// per point. Every FIFO read asks for 1 to 255 records.
#include "fuzzhjelp.h"
#include "litevna.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

// The link pauses after setting up a sweep and before closing, as the device
// needs; the scripted port answers at once, so the pauses are skipped while
// the target runs. This nanosleep takes the C library's place for the whole
// program; every other caller (libFuzzer's own threads) sleeps as usual.
thread_local bool HoppOverPauser = false;

}  // namespace

extern "C" int nanosleep(const struct timespec* tid, struct timespec* igjen)
{
    if (HoppOverPauser) return 0;
    return static_cast<int>(syscall(SYS_nanosleep, tid, igjen));
}

namespace {

class TSkriptetPort : public TSeriellPort {
public:
    TSkriptetPort(const std::uint8_t* data, std::size_t storrelse) : Data(data), Igjen(storrelse) {}

    bool Aapne(const std::string&) override { return true; }
    int SisteFeil() const override { return 0; }
    bool ErAapen() const override { return true; }
    void Konfigurer() override {}
    bool Skriv(const std::uint8_t* data, std::size_t antall, std::size_t& skrevet) override
    {
        if (antall >= 1 && data[0] == 0x18) {
            KREV(antall == 3 && data[1] == 0x30 && data[2] >= 1);
        }
        skrevet = antall;
        return true;
    }
    // The script's bytes in pieces of at most 97 bytes, so that records
    // arrive split; at its end the port fails, as a device that is gone.
    bool Les(std::uint8_t* buffer, std::size_t maks, std::size_t& lest) override
    {
        if (Igjen == 0) return false;
        lest = std::min({maks, Igjen, std::size_t{97}});
        std::copy(Data, Data + lest, buffer);
        Data += lest;
        Igjen -= lest;
        return true;
    }
    void Toem(bool, bool) override {}
    void Lukk() override {}

private:
    const std::uint8_t* Data;
    std::size_t Igjen;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t storrelse)
{
    if (storrelse < 3) return 0;
    struct TUtenPauser {
        TUtenPauser() { HoppOverPauser = true; }
        ~TUtenPauser() { HoppOverPauser = false; }
    } uten_pauser;
    TSegment segment;
    segment.StartHz = 100000;
    segment.StegHz = 1000;
    // Up to 600 points: more than two full blocks of 255 records.
    segment.Antall = static_cast<std::int32_t>((data[0] | (data[1] << 8)) % 601);
    const int snitt = static_cast<int>(data[2] % 5) - 1;  // -1 to 3; below 1 counts as 1

    TLiteVNA vna(std::make_unique<TSkriptetPort>(data + 3, storrelse - 3));
    const TKomplArr forrige = {{1.0, 2.0}, {3.0, 4.0}};
    TKomplArr s11 = forrige;
    TKomplArr s21 = forrige;
    std::string melding;
    const bool ok = vna.MaalSegment(segment, snitt, s11, s21, melding);
    if (!ok) {
        KREV(!melding.empty());
        KREV(s11 == forrige && s21 == forrige);
        return 0;
    }
    KREV(melding.empty());
    KREV(s11.size() == static_cast<std::size_t>(segment.Antall) && s21.size() == s11.size());
    for (std::size_t i = 0; i < s11.size(); ++i) {
        KREV(std::isfinite(s11[i].real()) && std::isfinite(s11[i].imag()));
        KREV(std::isfinite(s21[i].real()) && std::isfinite(s21[i].imag()));
    }
    return 0;
}
