#include "nanovna.h"

#include "punkter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* Prompt = "ch> ";
constexpr int Forsok = 3;
// Bytes of one point of the binary reply: frequency, S11 and S21.
constexpr std::size_t BinaerPost = 4 + 8 + 8;

bool SlutterMed(const std::string& s, std::string_view slutt)
{
    return s.size() >= slutt.size() && s.compare(s.size() - slutt.size(), slutt.size(), slutt) == 0;
}

std::vector<std::string_view> Felt(std::string_view linje)
{
    std::vector<std::string_view> felt;
    std::size_t i = 0;
    while (i < linje.size()) {
        while (i < linje.size() && linje[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < linje.size() && linje[i] != ' ') ++i;
        if (i > start) felt.push_back(linje.substr(start, i - start));
    }
    return felt;
}

bool LesDesimal(std::string_view tekst, double& verdi)
{
    std::string t(tekst);
    std::replace(t.begin(), t.end(), ',', '.');
    const char* slutt = t.data() + t.size();
    const auto [p, feil] = std::from_chars(t.data(), slutt, verdi, std::chars_format::fixed);
    return feil == std::errc() && p == slutt && std::isfinite(verdi);
}

bool LesHeltall(std::string_view tekst, std::uint64_t& verdi)
{
    const char* slutt = tekst.data() + tekst.size();
    const auto [p, feil] = std::from_chars(tekst.data(), slutt, verdi);
    return feil == std::errc() && p == slutt && !tekst.empty();
}

bool Rimelig(double x) { return std::fabs(x) < 10.0; }

// The four values of one point (S11 and S21, real and imaginary), each
// read by `les` and finite with |x| < 10; the message names the point and
// the value as `les` shows it.
template <typename TLes>
bool LesPunkt(const TLes& les, const std::string& nr, TKompleks& s11, TKompleks& s21, std::string& feil)
{
    double v[4];
    for (std::size_t k = 0; k < 4; ++k) {
        std::string vist;
        if (!les(k, v[k], vist) || !Rimelig(v[k])) {
            feil = nr + ": ugyldig tall " + vist;
            return false;
        }
    }
    s11 = TKompleks(v[0], v[1]);
    s21 = TKompleks(v[2], v[3]);
    return true;
}

std::uint32_t LesLE(std::string_view data, std::size_t pos, std::size_t bytes)
{
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < bytes; ++k) {
        v |= std::uint32_t(static_cast<unsigned char>(data[pos + k])) << (8 * k);
    }
    return v;
}

// What stands before the echo of a command: nothing but line ends and
// prompts left from before.
bool BareRester(std::string_view foran)
{
    std::size_t i = 0;
    while (i < foran.size()) {
        if (foran.substr(i, 2) == "\r\n") i += 2;
        else if (foran.substr(i, 4) == Prompt) i += 4;
        else return false;
    }
    return true;
}

}  // namespace

bool TolkInfo(const std::vector<std::string>& linjer, TNanoIdentitet& id, std::string& feil)
{
    std::string alt;
    for (const auto& l : linjer) alt += l + "\n";
    if (alt.find("tinySA") != std::string::npos) {
        feil = "svarer, men er en tinySA, ikke en NanoVNA.";
        return false;
    }
    if (alt.find("NanoVNA") == std::string::npos) {
        const std::string forste = linjer.empty() ? std::string() : linjer.front().substr(0, 40);
        feil = "svarer med et tekstskall, men er ikke en NanoVNA («" + forste + "»).";
        return false;
    }
    TNanoIdentitet ny;
    for (const auto& l : linjer) {
        if (l.rfind("Version:", 0) != 0) continue;
        std::string v = l.substr(8);
        v.erase(0, v.find_first_not_of(' '));
        ny.Versjon = v.substr(0, v.find(' '));
    }
    const auto p = alt.find("[p:");
    if (p != std::string::npos) {
        ny.FullMaske = true;
        std::size_t slutt = p + 3;
        while (slutt < alt.size() && alt[slutt] >= '0' && alt[slutt] <= '9') ++slutt;
        std::uint64_t n = 0;
        if (LesHeltall(std::string_view(alt).substr(p + 3, slutt - p - 3), n) && n >= 2 &&
            n <= 10000) {
            ny.Punkter = int(n);
        }
    }
    const bool h4 = alt.find("NanoVNA-H 4") != std::string::npos ||
                    alt.find("STM32F303") != std::string::npos || ny.Punkter > 101;
    ny.Modell = h4 ? "NanoVNA-H4" : "NanoVNA-H";
    id = ny;
    return true;
}

std::uint32_t NanoFrekvens(std::uint32_t start, std::uint32_t stopp, int n, int i)
{
    if (n <= 1) return start;
    const std::uint32_t span = stopp - start;
    const std::uint32_t d = span / std::uint32_t(n - 1);
    const std::uint32_t e = span % std::uint32_t(n - 1);
    return start + d * std::uint32_t(i) +
           (std::uint32_t(n - 1) / 2 + e * std::uint32_t(i)) / std::uint32_t(n - 1);
}

bool TolkDataLinje(std::string_view linje, TKompleks& verdi)
{
    const auto felt = Felt(linje);
    double re = 0, im = 0;
    if (felt.size() != 2 || !LesDesimal(felt[0], re) || !LesDesimal(felt[1], im) || !Rimelig(re) ||
        !Rimelig(im)) {
        return false;
    }
    verdi = TKompleks(re, im);
    return true;
}

bool TolkSkann(const std::vector<std::string>& linjer, const TSegment& segment, TKomplArr& s11,
               TKomplArr& s21, std::string& feil)
{
    const int n = segment.Antall;
    if (int(linjer.size()) != n) {
        feil = "fikk " + std::to_string(linjer.size()) + " av " + std::to_string(n) + " linjer";
        return false;
    }
    const auto start = std::uint32_t(segment.StartHz);
    const auto stopp = std::uint32_t(segment.StartHz + std::int64_t(n - 1) * segment.StegHz);
    TKomplArr a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto felt = Felt(linjer[std::size_t(i)]);
        const std::string nr = "linje " + std::to_string(i + 1);
        if (felt.size() != 5) {
            feil = nr + " har " + std::to_string(felt.size()) + " felt, ikke 5";
            return false;
        }
        std::uint64_t f = 0;
        if (!LesHeltall(felt[0], f) || f != NanoFrekvens(start, stopp, n, i)) {
            feil = nr + ": frekvensen «" + std::string(felt[0]) + "» er ikke " +
                   std::to_string(NanoFrekvens(start, stopp, n, i)) + " Hz";
            return false;
        }
        const auto les = [&](std::size_t k, double& x, std::string& vist) {
            vist = "«" + std::string(felt[k + 1]) + "»";
            return LesDesimal(felt[k + 1], x);
        };
        if (!LesPunkt(les, nr, a[std::size_t(i)], b[std::size_t(i)], feil)) return false;
    }
    s11 = std::move(a);
    s21 = std::move(b);
    return true;
}

bool TolkGammelSkann(const std::vector<std::string>& frekvenser, const std::vector<std::string>& data0,
                     const std::vector<std::string>& data1, const TSegment& segment, TKomplArr& s11,
                     TKomplArr& s21, std::string& feil)
{
    const int n = segment.Antall;
    if (int(frekvenser.size()) < n || data0.size() != frekvenser.size() ||
        data1.size() != frekvenser.size()) {
        feil = "fikk " + std::to_string(frekvenser.size()) + " frekvenser og " +
               std::to_string(data0.size()) + " og " + std::to_string(data1.size()) +
               " verdier for " + std::to_string(n) + " punkter";
        return false;
    }
    const auto start = std::uint32_t(segment.StartHz);
    const auto stopp = std::uint32_t(segment.StartHz + std::int64_t(n - 1) * segment.StegHz);
    TKomplArr a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto k = std::size_t(i);
        const std::string nr = "linje " + std::to_string(i + 1);
        const auto felt = Felt(frekvenser[k]);
        std::uint64_t f = 0;
        if (felt.size() != 1 || !LesHeltall(felt[0], f) || f != NanoFrekvens(start, stopp, n, i)) {
            feil = nr + ": frekvensen «" + frekvenser[k] + "» er ikke " +
                   std::to_string(NanoFrekvens(start, stopp, n, i)) + " Hz";
            return false;
        }
        if (!TolkDataLinje(data0[k], a[k]) || !TolkDataLinje(data1[k], b[k])) {
            feil = nr + ": ugyldige verdier «" + data0[k] + "» / «" + data1[k] + "»";
            return false;
        }
    }
    s11 = std::move(a);
    s21 = std::move(b);
    return true;
}

std::size_t NanoBinaerLengde(int n) { return 4 + BinaerPost * std::size_t(std::max(n, 0)); }

bool TolkSkannBinaer(std::string_view data, const TSegment& segment, int maske, TKomplArr& s11,
                     TKomplArr& s21, std::string& feil)
{
    const int n = segment.Antall;
    if (n < 1 || data.size() != NanoBinaerLengde(n)) {
        feil = "fikk " + std::to_string(data.size()) + " av " +
               std::to_string(NanoBinaerLengde(n)) + " byte";
        return false;
    }
    const std::uint32_t hode_maske = LesLE(data, 0, 2);
    const std::uint32_t hode_n = LesLE(data, 2, 2);
    if (hode_maske != std::uint32_t(maske & 0xFFFF) || hode_n != std::uint32_t(n)) {
        feil = "hodet sier maske " + std::to_string(hode_maske) + " og " +
               std::to_string(hode_n) + " punkter, ikke " + std::to_string(maske & 0xFFFF) +
               " og " + std::to_string(n);
        return false;
    }
    const auto start = std::uint32_t(segment.StartHz);
    const auto stopp = std::uint32_t(segment.StartHz + std::int64_t(n - 1) * segment.StegHz);
    TKomplArr a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::size_t pos = 4 + BinaerPost * std::size_t(i);
        const std::string nr = "punkt " + std::to_string(i + 1);
        const std::uint32_t f = LesLE(data, pos, 4);
        if (f != NanoFrekvens(start, stopp, n, i)) {
            feil = nr + ": frekvensen " + std::to_string(f) + " er ikke " +
                   std::to_string(NanoFrekvens(start, stopp, n, i)) + " Hz";
            return false;
        }
        const auto les = [&](std::size_t k, double& x, std::string& vist) {
            x = double(std::bit_cast<float>(LesLE(data, pos + 4 + 4 * k, 4)));
            vist = std::to_string(x);
            return std::isfinite(x);
        };
        if (!LesPunkt(les, nr, a[std::size_t(i)], b[std::size_t(i)], feil)) return false;
    }
    s11 = std::move(a);
    s21 = std::move(b);
    return true;
}

std::int64_t SkannFristMs(int n, int k)
{
    // Per point both channels wait k+2 blocks of 0.25 ms plus settling;
    // about 50 bytes of text per point at 50 µs each.
    const double punkt_ms = 2.0 * ((k + 2) * 0.25 + 0.1 + 0.125) + 0.45;
    return 1000 + std::int64_t(std::ceil(3.0 * n * punkt_ms + n * 50 * 0.05));
}

TNanoVNA::TNanoVNA(std::unique_ptr<TSeriellPort> port) : SPort(std::move(port)) {}

TNanoVNA::~TNanoVNA() { KobleFra(); }

bool TNanoVNA::Tilkoblet() const { return SPort && SPort->ErAapen(); }

std::string TNanoVNA::Navn() const { return Id.Modell.empty() ? "NanoVNA" : Id.Modell; }

std::string TNanoVNA::Beskrivelse() const
{
    if (!Tilkoblet()) return {};
    return "fastvare " + Id.Versjon + (Id.FullMaske ? "" : " (eldre fastvare)") + ", " +
           std::to_string(Id.Punkter) + " punkter per sveip";
}

// The maker's builds sweep from 1600 Hz (600 Hz with newer mixers) to
// 2 GHz; the original firmware from 50 kHz.
std::int64_t TNanoVNA::LavesteHz() const { return Id.FullMaske ? 1600 : 50000; }

std::int64_t TNanoVNA::HoyesteHz() const { return 2000000000; }

bool TNanoVNA::KobleTil(const std::string& valg, std::string& melding)
{
    KobleFra();
    std::string navn;
    if (!AapneValgtPort(SPort.get(), valg, navn, melding)) return false;
    std::string svar;
    const TProeveSvar art = ProevPort(*SPort, svar);
    if (art != TProeveSvar::Tekstskall) {
        SPort->Lukk();
        melding = art == TProeveSvar::LiteVNA ? navn + " er en LiteVNA, ikke en NanoVNA."
                                              : ProeveTekst(navn, art, svar);
        return false;
    }
    PortNavn = navn;
    return Identifiser(melding);
}

bool TNanoVNA::Overta(std::unique_ptr<TSeriellPort> port, const std::string& navn,
                      std::string& melding)
{
    KobleFra();
    SPort = std::move(port);
    PortNavn = navn;
    return Identifiser(melding);
}

bool TNanoVNA::Identifiser(std::string& melding)
{
    Borte = false;
    ForGammel = false;
    Id = TNanoIdentitet{};
    std::vector<std::string> linjer;
    bool ok = Utveksle("info", linjer, Millisekunder() + 2000);
    if (!ok && Resynkroniser(1000)) ok = Utveksle("info", linjer, Millisekunder() + 2000);
    std::string feil;
    if (!ok) feil = "svarer med et tekstskall, men ikke på «info».";
    if (ok && !TolkInfo(linjer, Id, feil)) ok = false;
    if (!ok) {
        melding = PortNavn + " " + feil;
        SPort->Lukk();
        PortNavn.clear();
        Id = TNanoIdentitet{};
        return false;
    }
    // The IF bandwidth sets how long a scan takes; the firmware of the D
    // family prints "bandwidth 3 (1000Hz)".
    Baandbredde = Id.FullMaske ? 3 : 23;
    if (Id.FullMaske && Utveksle("bandwidth", linjer, Millisekunder() + 1000) && linjer.size() == 1 &&
        linjer[0].rfind("bandwidth ", 0) == 0) {
        std::uint64_t k = 0;
        const std::string tall = linjer[0].substr(10, linjer[0].find(' ', 10) - 10);
        if (LesHeltall(tall, k) && k < 512) Baandbredde = int(k);
    }
    // The device's own sweep, to be set again after the scans (a scan
    // changes its point count).
    EgetSveip.clear();
    if (Utveksle("sweep", linjer, Millisekunder() + 1000) && linjer.size() == 1) {
        const auto felt = Felt(linjer[0]);
        std::uint64_t v = 0;
        if (felt.size() == 3 && std::all_of(felt.begin(), felt.end(), [&](std::string_view f) {
                return LesHeltall(f, v);
            })) {
            EgetSveip = linjer[0];
        }
    }
    // Older firmware cannot skip the device's calibration in a scan; it is
    // switched off for the run and on again afterwards.
    KalibreringPaa = false;
    if (!Id.FullMaske && Utveksle("cal", linjer, Millisekunder() + 1000)) {
        for (const auto& l : linjer) {
            if (l.find("cal'ed") != std::string::npos) KalibreringPaa = true;
        }
    }
    melding = Id.Modell + " på " + PortNavn + " (" + Beskrivelse() + ")";
    return true;
}

bool TNanoVNA::PortenErBorte(std::string& melding)
{
    if (!Tilkoblet() || SPort->Finnes()) return false;
    melding = PortBorteTekst(Navn(), PortNavn);
    KobleFra();
    return true;
}

void TNanoVNA::KobleFra()
{
    if (Tilkoblet()) SPort->Lukk();
    PortNavn.clear();
}

bool TNanoVNA::LesTilPrompt(std::string& svar, std::int64_t frist)
{
    while (!SlutterMed(svar, Prompt)) {
        if (Millisekunder() > frist) return false;
        std::uint8_t buffer[4096];
        std::size_t lest = 0;
        if (!SPort->Les(buffer, sizeof buffer, lest)) return false;
        svar.append(reinterpret_cast<const char*>(buffer), lest);
    }
    return true;
}

bool TNanoVNA::Utveksle(const std::string& kommando, std::vector<std::string>& linjer,
                        std::int64_t frist)
{
    linjer.clear();
    if (!Send(kommando)) return false;
    std::string svar;
    if (!LesTilPrompt(svar, frist)) return false;
    svar.resize(svar.size() - 4);
    // Lines end with CR LF; what stands before the echo (an empty line or a
    // prompt left from before) is skipped.
    std::vector<std::string> alle;
    std::size_t pos = 0;
    while (pos <= svar.size()) {
        const std::size_t slutt = svar.find("\r\n", pos);
        if (slutt == std::string::npos) {
            if (pos < svar.size()) alle.push_back(svar.substr(pos));
            break;
        }
        alle.push_back(svar.substr(pos, slutt - pos));
        pos = slutt + 2;
    }
    std::size_t i = 0;
    while (i < alle.size() && alle[i] != kommando) {
        std::string l = alle[i];
        while (l.rfind(Prompt, 0) == 0) l.erase(0, 4);
        if (l == kommando) {
            alle[i] = l;
            break;
        }
        if (!l.empty() && l != "ch>") return false;
        ++i;
    }
    if (i >= alle.size()) return false;
    linjer.assign(alle.begin() + std::ptrdiff_t(i) + 1, alle.end());
    return true;
}

bool TNanoVNA::Send(const std::string& kommando)
{
    if (!Tilkoblet()) return false;
    SPort->Toem(true, false);
    const std::string ut = kommando + "\r";
    std::size_t skrevet = 0;
    return SPort->Skriv(reinterpret_cast<const std::uint8_t*>(ut.data()), ut.size(), skrevet) &&
           skrevet == ut.size();
}

bool TNanoVNA::UtveksleBinaer(const std::string& kommando, std::size_t lengde, std::string& data,
                              std::int64_t frist)
{
    data.clear();
    if (!Send(kommando)) return false;
    // The bytes may hold anything, also CR LF and the prompt: the reply is
    // framed by the echo line and its length alone.
    const std::string ekko = kommando + "\r\n";
    std::string svar;
    std::size_t start = std::string::npos;
    while (Millisekunder() <= frist) {
        std::uint8_t buffer[4096];
        std::size_t lest = 0;
        if (!SPort->Les(buffer, sizeof buffer, lest)) return false;
        svar.append(reinterpret_cast<const char*>(buffer), lest);
        if (start == std::string::npos) {
            const std::size_t p = svar.find(ekko);
            if (p == std::string::npos) {
                // Only line ends and prompts may come before the echo.
                const std::size_t siste = svar.rfind("\r\n");
                if (siste != std::string::npos &&
                    !BareRester(std::string_view(svar).substr(0, siste + 2))) {
                    return false;
                }
                continue;
            }
            if (!BareRester(std::string_view(svar).substr(0, p))) return false;
            start = p + ekko.size();
        }
        const std::size_t mottatt = svar.size() - start;
        if (mottatt >= lengde + 4) {
            // Exactly the length, then the prompt; a longer reply has its
            // prompt elsewhere.
            if (mottatt != lengde + 4 || svar.compare(svar.size() - 4, 4, Prompt) != 0) return false;
            data = svar.substr(start, lengde);
            return true;
        }
        // A reply that ended with the prompt and then went quiet before its
        // length is short.
        if (lest == 0 && mottatt >= 4 && svar.compare(svar.size() - 4, 4, Prompt) == 0) return false;
    }
    return false;
}

bool TNanoVNA::Resynkroniser(std::int64_t vent_ms)
{
    if (!Tilkoblet()) return false;
    const auto drener = [this](std::int64_t frist, std::string* mottatt) {
        std::int64_t sist = Millisekunder();
        while (Millisekunder() <= frist) {
            std::uint8_t buffer[4096];
            std::size_t lest = 0;
            if (!SPort->Les(buffer, sizeof buffer, lest)) return;
            if (lest > 0) {
                sist = Millisekunder();
                if (mottatt) mottatt->append(reinterpret_cast<const char*>(buffer), lest);
            } else if (Millisekunder() - sist >= 100) {
                return;
            }
        }
    };
    drener(Millisekunder() + vent_ms, nullptr);
    SPort->Toem(true, false);
    const std::uint8_t cr = 0x0D;
    std::size_t skrevet = 0;
    if (!SPort->Skriv(&cr, 1, skrevet) || skrevet != 1) return false;
    // A device still busy with a scan answers the CR once it is done; its
    // late output comes first and is thrown away with the rest.
    std::string svar;
    if (!LesTilPrompt(svar, Millisekunder() + std::max<std::int64_t>(1000, 2 * vent_ms))) return false;
    drener(Millisekunder() + 2000, &svar);
    return SlutterMed(svar, Prompt);
}

bool TNanoVNA::SkannForsok(const TSegment& segment, TKomplArr& s11, TKomplArr& s21,
                           std::string& feil, bool& sen)
{
    if (ForGammel) return GammelSkann(segment, s11, s21, feil, sen);
    sen = false;
    const std::int64_t stopp = segment.StartHz + std::int64_t(segment.Antall - 1) * segment.StegHz;
    const int maske = (Id.FullMaske ? NanoMaskeRaa : NanoMaskeData) | (Binaer() ? NanoMaskeBinaer : 0);
    const std::string kommando = "scan " + std::to_string(segment.StartHz) + " " +
                                 std::to_string(stopp) + " " + std::to_string(segment.Antall) + " " +
                                 std::to_string(maske);
    const std::int64_t frist = Millisekunder() + SkannFristMs(segment.Antall, Baandbredde);
    if (Binaer()) {
        std::string data;
        if (!UtveksleBinaer(kommando, NanoBinaerLengde(segment.Antall), data, frist)) {
            sen = Millisekunder() > frist;
            feil = sen ? "svaret kom ikke i tide" : "svaret hadde ikke ekko, lengde og prompt som ventet";
            return false;
        }
        return TolkSkannBinaer(data, segment, maske, s11, s21, feil);
    }
    std::vector<std::string> linjer;
    if (!Utveksle(kommando, linjer, frist)) {
        sen = true;
        feil = "svaret kom ikke i tide eller begynte ikke med kommandoen";
        return false;
    }
    if (linjer.size() == 1 && linjer[0].rfind("usage: scan", 0) == 0) {
        // The maker's 2019–2020 firmware: `scan` without output bits.
        ForGammel = true;
        return GammelSkann(segment, s11, s21, feil, sen);
    }
    return TolkSkann(linjer, segment, s11, s21, feil);
}

bool TNanoVNA::GammelSkann(const TSegment& segment, TKomplArr& s11, TKomplArr& s21,
                           std::string& feil, bool& sen)
{
    sen = false;
    const std::int64_t stopp = segment.StartHz + std::int64_t(segment.Antall - 1) * segment.StegHz;
    const std::string kommando = "scan " + std::to_string(segment.StartHz) + " " +
                                 std::to_string(stopp) + " " + std::to_string(segment.Antall);
    // The scan measures every point of the device's sweep, prints nothing
    // and leaves the analyser paused, so that `data` gives whole arrays.
    std::vector<std::string> linjer, frekvenser, data0, data1;
    if (!Utveksle(kommando, linjer, Millisekunder() + SkannFristMs(Id.Punkter, Baandbredde))) {
        sen = true;
        feil = "svaret kom ikke i tide eller begynte ikke med kommandoen";
        return false;
    }
    if (!linjer.empty()) {
        feil = "«" + kommando + "» svarte «" + linjer[0].substr(0, 40) + "»";
        return false;
    }
    const std::int64_t frist = 1000 + std::int64_t(Id.Punkter) * 50 * 50 / 1000;
    if (!Utveksle("frequencies", frekvenser, Millisekunder() + frist) ||
        !Utveksle("data 0", data0, Millisekunder() + frist) ||
        !Utveksle("data 1", data1, Millisekunder() + frist)) {
        sen = true;
        feil = "svaret på «frequencies» eller «data» kom ikke i tide";
        return false;
    }
    return TolkGammelSkann(frekvenser, data0, data1, segment, s11, s21, feil);
}

bool TNanoVNA::EttSkann(const TSegment& segment, TKomplArr& s11, TKomplArr& s21,
                        std::string& melding)
{
    std::string feil;
    for (int forsok = 0; forsok < Forsok; ++forsok) {
        bool sen = false;
        if (SkannForsok(segment, s11, s21, feil, sen)) return true;
        // Whatever the device still sends of this reply is drained; a late
        // scan may need its whole time once more to finish.
        const std::int64_t vent = sen ? SkannFristMs(segment.Antall, Baandbredde) : 1000;
        if (!Resynkroniser(vent)) {
            Borte = true;
            melding = Navn() + " på " + PortNavn +
                      " svarer ikke lenger. Koble analysatoren fra og til igjen (USB) og koble til "
                      "på nytt.";
            return false;
        }
    }
    melding = Navn() + " ga ugyldig svar " + std::to_string(Forsok) + " ganger (" + feil + ").";
    return false;
}

void TNanoVNA::Tilbakestill()
{
    if (Borte || !Tilkoblet()) return;
    std::vector<std::string> linjer;
    if (KalibreringPaa) Utveksle("cal on", linjer, Millisekunder() + 1000);
    if (!EgetSveip.empty()) Utveksle("sweep " + EgetSveip, linjer, Millisekunder() + 1000);
    Utveksle("resume", linjer, Millisekunder() + 1000);
}

bool TNanoVNA::MaalSegment(const TSegment& segment, int snitt, TKomplArr& s11, TKomplArr& s21,
                           std::string& melding, const std::function<bool()>& avbryt)
{
    melding.clear();
    if (!Tilkoblet()) {
        melding = Navn() + " er ikke tilkoblet.";
        return false;
    }
    if (Borte) {
        melding = Navn() + " på " + PortNavn +
                  " svarer ikke lenger. Koble analysatoren fra og til igjen (USB) og koble til på "
                  "nytt.";
        return false;
    }
    const std::int32_t antall = segment.Antall;
    if (antall < 2 || antall > Id.Punkter || segment.StegHz < 1) {
        melding = "Ugyldig antall punkter.";
        return false;
    }
    const std::int64_t siste = segment.StartHz + std::int64_t(antall - 1) * segment.StegHz;
    if (segment.StartHz < LavesteHz() || siste > HoyesteHz()) {
        melding = Navn() + " måler bare fra " + FormaterFrekvens(double(LavesteHz())) + " til " +
                  FormaterFrekvens(double(HoyesteHz())) + ".";
        return false;
    }
    std::vector<std::string> linjer;
    if (KalibreringPaa && !Utveksle("cal off", linjer, Millisekunder() + 1000)) {
        Tilbakestill();
        melding = Navn() + " svarer ikke på «cal off».";
        return false;
    }
    TKomplArr sum11(std::size_t(antall), TKompleks(0.0, 0.0));
    TKomplArr sum21(std::size_t(antall), TKompleks(0.0, 0.0));
    const int sveip = std::max(snitt, 1);
    bool ok = true;
    for (int p = 0; p < sveip && ok; ++p) {
        if (p > 0 && avbryt && avbryt()) {
            melding = TekstSveipAvbrutt;
            ok = false;
            break;
        }
        TKomplArr a, b;
        ok = EttSkann(segment, a, b, melding);
        for (std::size_t i = 0; ok && i < a.size(); ++i) {
            sum11[i] += a[i];
            sum21[i] += b[i];
        }
    }
    Tilbakestill();
    if (!ok) return false;
    for (std::size_t i = 0; i < sum11.size(); ++i) {
        sum11[i] /= double(sveip);
        sum21[i] /= double(sveip);
    }
    s11 = std::move(sum11);
    s21 = std::move(sum21);
    return true;
}
