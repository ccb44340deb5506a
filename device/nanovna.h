// The NanoVNA-H and NanoVNA-H4 through their text shell: identification,
// raw scans on the device's integer-hertz grid, strict reading with
// resynchronisation and retries, and leaving the device as it was found.
#pragma once

#include "analysator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What `info` tells about a NanoVNA.
struct TNanoIdentitet {
    std::string Modell;   // "NanoVNA-H" or "NanoVNA-H4"
    std::string Versjon;  // "1.2.52", or the git description of older firmware
    int Punkter = 101;    // the most points of one scan
    // Firmware of the NanoVNA-D family (also the maker's builds since 2021):
    // `scan` takes the output bits that skip the device's calibration,
    // electrical delay and S21 offset. Older firmware only knows 0x07.
    bool FullMaske = false;
};

// Reads the lines of `info` (without echo and prompt). False with the
// reason (the words after the port name) for a device that is no NanoVNA.
bool TolkInfo(const std::vector<std::string>& linjer, TNanoIdentitet& id, std::string& feil);

// The frequency of point `i` of `scan start stop n`, as the firmware
// computes its grid in integer arithmetic.
std::uint32_t NanoFrekvens(std::uint32_t start, std::uint32_t stopp, int n, int i);

// Reads the text lines of `scan a b n 0x07` (or more bits): exactly
// `segment.Antall` lines of frequency, S11 and S21 (a decimal comma is
// accepted), every number finite with |x| < 10, every frequency on the
// requested grid. False with the reason otherwise; the outputs are only set
// on success.
bool TolkSkann(const std::vector<std::string>& linjer, const TSegment& segment, TKomplArr& s11,
               TKomplArr& s21, std::string& feil);

// Output bits of `scan`: frequency, S11 and S21; 0x38 skips the device's
// calibration, electrical delay and S21 offset; 0x80 asks for binary output.
inline constexpr int NanoMaskeData = 0x07;
inline constexpr int NanoMaskeRaa = 0x3F;
inline constexpr int NanoMaskeBinaer = 0x80;

// The bytes of the binary reply of `scan a b n maske` (maske with 0x80 and
// the bits 0x07): a header of the mask and the point count (uint16 each),
// then per point the frequency (uint32), S11 and S21 (two float32 each),
// all little endian.
std::size_t NanoBinaerLengde(int n);

// Reads the binary reply (what stands between the echo line and the
// prompt): exactly NanoBinaerLengde(segment.Antall) bytes, the header
// repeating `maske` and the point count, every frequency on the requested
// grid, every number finite with |x| < 10. False with the reason
// otherwise; the outputs are only set on success.
bool TolkSkannBinaer(std::string_view data, const TSegment& segment, int maske, TKomplArr& s11,
                     TKomplArr& s21, std::string& feil);

// Reads what the 2019–2020 firmware gives for `scan a b n` (which prints
// nothing): the lines of `frequencies` and of `data 0` and `data 1`, as many
// each as the device's sweep has points (at least `segment.Antall`); the
// first `segment.Antall` frequencies must be the requested grid and their
// values finite with |x| < 10. False with the reason otherwise; the outputs
// are only set on success.
bool TolkGammelSkann(const std::vector<std::string>& frekvenser, const std::vector<std::string>& data0,
                     const std::vector<std::string>& data1, const TSegment& segment, TKomplArr& s11,
                     TKomplArr& s21, std::string& feil);

// Reads one `re im` line of `data`; false for anything else.
bool TolkDataLinje(std::string_view linje, TKompleks& verdi);

// The longest a scan of `n` points may take before its reply counts as
// late: 1 s plus three times the device's own time at IF bandwidth index
// `k` (4000/(k+1) Hz), plus the transfer of the text.
std::int64_t SkannFristMs(int n, int k);

class TNanoVNA : public TAnalysator {
public:
    explicit TNanoVNA(std::unique_ptr<TSeriellPort> port);
    ~TNanoVNA() override;
    TNanoVNA(const TNanoVNA&) = delete;
    TNanoVNA& operator=(const TNanoVNA&) = delete;

    bool Tilkoblet() const override;
    // Opens the port, probes it and identifies the NanoVNA.
    bool KobleTil(const std::string& valg, std::string& melding) override;
    // Identifies the device on a port `navn` that is open and has answered
    // the probe with the shell's prompt. False (the port closed) when it is
    // no NanoVNA.
    bool Overta(std::unique_ptr<TSeriellPort> port, const std::string& navn,
                std::string& melding);
    void KobleFra() override;

    std::string Art() const override { return Id.Modell; }
    std::string Port() const override { return PortNavn; }
    std::string Beskrivelse() const override;
    std::string Fastvare() const override { return Tilkoblet() ? Id.Versjon : std::string(); }
    bool PortenErBorte(std::string& melding) override;
    int MaksPunkter() const override { return Id.Punkter; }
    std::int64_t LavesteHz() const override;
    std::int64_t HoyesteHz() const override;

    bool MaalSegment(const TSegment& segment, int snitt, TKomplArr& s11, TKomplArr& s21,
                     std::string& melding, const std::function<bool()>& avbryt = nullptr) override;

    const TNanoIdentitet& Identitet() const { return Id; }

    // The output of `scan`: binary where the firmware has it (the NanoVNA-D
    // family), which is the default; text when `tekst` is set, and always on
    // older firmware.
    void BrukTekst(bool tekst) { KunTekst = tekst; }
    bool Binaer() const { return Id.FullMaske && !KunTekst; }

    // One command and its reply lines (the echo and the prompt removed),
    // read until the prompt or the deadline. False for a reply that is late
    // or does not begin with the command's echo.
    bool Utveksle(const std::string& kommando, std::vector<std::string>& linjer,
                  std::int64_t frist);

private:
    bool Identifiser(std::string& melding);
    // Reads until the reply ends with the prompt; false at the deadline.
    bool LesTilPrompt(std::string& svar, std::int64_t frist);
    // Sends the command and reads its binary reply: the echo line, then
    // `lengde` bytes and the prompt. False for a reply that is late, does
    // not begin with the echo, or is shorter or longer than `lengde` (the
    // prompt then stands elsewhere); `data` gets the bytes between echo
    // and prompt.
    bool UtveksleBinaer(const std::string& kommando, std::size_t lengde, std::string& data,
                        std::int64_t frist);
    // Writes the command and its CR, the receive buffer emptied first.
    bool Send(const std::string& kommando);
    // Drains the port until it is quiet (at most `vent_ms`), sends CR and
    // waits for the prompt, at most twice `vent_ms` (and at least 1 s) for
    // the device to finish what it is doing.
    bool Resynkroniser(std::int64_t vent_ms);
    // One raw scan of the segment, retried twice after a garbled, short or
    // late reply. `borte` is set when the device no longer answers at all.
    bool EttSkann(const TSegment& segment, TKomplArr& s11, TKomplArr& s21, std::string& melding);
    bool SkannForsok(const TSegment& segment, TKomplArr& s11, TKomplArr& s21, std::string& feil,
                     bool& sen);
    // The same on firmware whose `scan` takes no output bits: `scan a b n`,
    // then `frequencies`, `data 0` and `data 1`.
    bool GammelSkann(const TSegment& segment, TKomplArr& s11, TKomplArr& s21, std::string& feil,
                     bool& sen);
    // Puts the device back as found: its calibration on, its own sweep
    // running on its own settings.
    void Tilbakestill();
    std::string Navn() const;

    std::unique_ptr<TSeriellPort> SPort;
    std::string PortNavn;
    TNanoIdentitet Id;
    int Baandbredde = 3;        // IF bandwidth index k
    std::string EgetSveip;      // "start stop points" of the device's own sweep
    bool KalibreringPaa = false;  // older firmware: the device's calibration was on
    bool Borte = false;
    bool ForGammel = false;  // `scan` takes no output bits
    bool KunTekst = false;
};
