// The LiteVNA link: connection and identification, the register protocol,
// and the reading of one linear sweep.
#pragma once

#include "analysator.h"
#include "kompleks.h"
#include "seriellport.h"
#include "skanneplan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Length of one FIFO record of a sweep.
inline constexpr std::size_t PostLengde = 32;

// The checksum a firmware that sets it writes into byte 31 of a FIFO
// record: from 0x46, c = (c XOR ((c << 1) | 1)) XOR b for bytes 0..30,
// kept to 8 bits.
std::uint8_t PostSjekksum(const std::uint8_t* post);

// Byte 31 of the record is 0 (firmware that leaves it unset) or its
// checksum. Anything else means a corrupted or shifted stream.
bool PostSjekksumGodtatt(const std::uint8_t* post);

class TLiteVNA : public TAnalysator {
public:
    // The link owns its serial port and opens nothing yet.
    explicit TLiteVNA(std::unique_ptr<TSeriellPort> port);
    ~TLiteVNA() override;
    TLiteVNA(const TLiteVNA&) = delete;
    TLiteVNA& operator=(const TLiteVNA&) = delete;

    bool Tilkoblet() const override;
    bool KobleTil(const std::string& valg, std::string& melding) override;
    void KobleFra() override;
    // Takes over a port `navn` that is open and has answered the indication
    // byte with '2', and reads the identity registers as KobleTil does.
    void Overta(std::unique_ptr<TSeriellPort> port, const std::string& navn,
                std::string& melding);

    std::string Art() const override { return "LiteVNA"; }
    std::string Port() const override { return PortNavn; }
    std::string Beskrivelse() const override { return Info; }
    std::string Fastvare() const override { return Tilkoblet() ? FastvareVersjon : std::string(); }
    bool PortenErBorte(std::string& melding) override;
    // A sweep holds at most 65535 points; the frequencies are those the scan
    // settings accept.
    int MaksPunkter() const override { return 65535; }
    std::int64_t LavesteHz() const override { return 10000; }
    std::int64_t HoyesteHz() const override { return 6310000000LL; }

    bool Skriv(const std::vector<std::uint8_t>& data);
    // Exactly `antall` bytes before the clock passes `frist`.
    bool Les(std::uint8_t* buffer, std::size_t antall, std::int64_t frist);

    bool LesRegister(std::uint8_t adresse, std::uint8_t& verdi);
    bool SkrivRegister1(std::uint8_t adresse, std::uint8_t verdi);
    bool SkrivRegister2(std::uint8_t adresse, std::uint16_t verdi);
    bool SkrivRegister8(std::uint8_t adresse, std::uint64_t verdi);

    // Raw S11 and S21 of one linear scan, averaged coherently over `snitt`
    // sweeps (below 1 counts as 1). Each point is the mean of the sweeps
    // that delivered it with a usable reference; a point that none
    // delivered fails the call. A block holding a record with a bad
    // checksum is thrown away and collection starts again at the next
    // index 0. The outputs are only set on success.
    bool MaalSegment(const TSegment& segment, int snitt, TKomplArr& s11, TKomplArr& s21,
                     std::string& melding, const std::function<bool()>& avbryt = nullptr) override;

    std::string PortNavn;  // empty when not connected
    std::string Info;      // "variant 2, maskinvare 2, fastvare 2.2"
    std::string FastvareVersjon;  // "2.2"

private:
    void LesIdentitet(const std::string& navn, std::string& melding);

    std::unique_ptr<TSeriellPort> SPort;
    // The port itself failed on the last read (the analyser unplugged or
    // switched off), as against no answer in time.
    bool PortFeilet_ = false;
    // The message for a failed read: the analyser gone, or `tidsavbrudd`.
    std::string Lesefeil(const std::string& tidsavbrudd) const;
};
