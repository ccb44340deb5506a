#include "litevna.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr std::uint8_t OpNoop = 0x00;
constexpr std::uint8_t OpIndikasjon = 0x0D;
constexpr std::uint8_t OpLes1 = 0x10;
constexpr std::uint8_t OpLesFifo = 0x18;
constexpr std::uint8_t OpSkriv1 = 0x20;
constexpr std::uint8_t OpSkriv2 = 0x21;
constexpr std::uint8_t OpSkriv8 = 0x23;

constexpr std::uint8_t RegStartHz = 0x00;
constexpr std::uint8_t RegStegHz = 0x10;
constexpr std::uint8_t RegAntall = 0x20;
constexpr std::uint8_t RegSnittPrPunkt = 0x22;
constexpr std::uint8_t RegFifo = 0x30;
constexpr std::uint8_t Reg44 = 0x44;
constexpr std::uint8_t RegUsbModus = 0x26;
constexpr std::uint8_t RegVariant = 0xF0;
constexpr std::uint8_t RegMaskinvare = 0xF2;
constexpr std::uint8_t RegFastvareHoved = 0xF3;
constexpr std::uint8_t RegFastvareUnder = 0xF4;

constexpr int MaksPosterPrLesing = 255;
// How long past its deadline a read may finish a block that keeps arriving.
constexpr std::int64_t EtterslepMs = 1000;

void Vent(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::int32_t LesI32(const std::uint8_t* p)
{
    const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                            (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

// Every record of a block of `n` passes its checksum test.
bool BlokkHel(const std::uint8_t* blokk, int n)
{
    for (int r = 0; r < n; ++r) {
        if (!PostSjekksumGodtatt(blokk + std::size_t(r) * PostLengde)) return false;
    }
    return true;
}

}  // namespace

std::uint8_t PostSjekksum(const std::uint8_t* post)
{
    unsigned c = 0x46;
    for (std::size_t i = 0; i + 1 < PostLengde; ++i) c = ((c ^ ((c << 1) | 1u)) ^ post[i]) & 0xFFu;
    return std::uint8_t(c);
}

bool PostSjekksumGodtatt(const std::uint8_t* post)
{
    const std::uint8_t b = post[PostLengde - 1];
    return b == 0 || b == PostSjekksum(post);
}

TLiteVNA::TLiteVNA(std::unique_ptr<TSeriellPort> port) : SPort(std::move(port)) {}

TLiteVNA::~TLiteVNA() { KobleFra(); }

bool TLiteVNA::Tilkoblet() const { return SPort && SPort->ErAapen(); }

bool TLiteVNA::Skriv(const std::vector<std::uint8_t>& data)
{
    if (!Tilkoblet()) return false;
    std::size_t skrevet = 0;
    return SPort->Skriv(data.data(), data.size(), skrevet) && skrevet == data.size();
}

bool TLiteVNA::Les(std::uint8_t* buffer, std::size_t antall, std::int64_t frist)
{
    PortFeilet_ = false;
    if (!Tilkoblet()) return false;
    std::size_t har = 0;
    while (har < antall) {
        std::size_t lest = 0;
        if (!SPort->Les(buffer + har, antall - har, lest)) {
            PortFeilet_ = true;
            return false;
        }
        har += lest;
        // Past the deadline a read gives up once the device has gone quiet
        // (a wait that brought nothing), not in the middle of a block that
        // is still arriving; a device that only trickles is given up a
        // second later.
        if (har < antall && Millisekunder() > frist &&
            (lest == 0 || Millisekunder() > frist + EtterslepMs)) {
            return false;
        }
    }
    return true;
}

bool TLiteVNA::PortenErBorte(std::string& melding)
{
    if (!Tilkoblet() || SPort->Finnes()) return false;
    PortFeilet_ = true;
    melding = Lesefeil({});
    KobleFra();
    return true;
}

std::string TLiteVNA::Lesefeil(const std::string& tidsavbrudd) const
{
    if (!PortFeilet_) return tidsavbrudd;
    return PortBorteTekst("LiteVNA", PortNavn);
}

bool TLiteVNA::LesRegister(std::uint8_t adresse, std::uint8_t& verdi)
{
    verdi = 0;
    if (!Skriv({OpLes1, adresse})) return false;
    std::uint8_t svar = 0;
    if (!Les(&svar, 1, Millisekunder() + 1000)) return false;
    verdi = svar;
    return true;
}

bool TLiteVNA::SkrivRegister1(std::uint8_t adresse, std::uint8_t verdi)
{
    return Skriv({OpSkriv1, adresse, verdi});
}

bool TLiteVNA::SkrivRegister2(std::uint8_t adresse, std::uint16_t verdi)
{
    return Skriv({OpSkriv2, adresse, std::uint8_t(verdi & 0xFF), std::uint8_t(verdi >> 8)});
}

bool TLiteVNA::SkrivRegister8(std::uint8_t adresse, std::uint64_t verdi)
{
    std::vector<std::uint8_t> kommando{OpSkriv8, adresse};
    for (int i = 0; i < 8; ++i) kommando.push_back(std::uint8_t((verdi >> (8 * i)) & 0xFF));
    return Skriv(kommando);
}

bool TLiteVNA::KobleTil(const std::string& valg, std::string& melding)
{
    KobleFra();
    std::string navn;
    if (!AapneValgtPort(SPort.get(), valg, navn, melding)) return false;
    PortNavn = navn;
    SPort->Toem(true, true);

    Skriv(std::vector<std::uint8_t>(8, OpNoop));
    Vent(50);
    SPort->Toem(true, false);

    bool svarer = false;
    if (Skriv({OpIndikasjon})) {
        std::uint8_t svar = 0;
        svarer = Les(&svar, 1, Millisekunder() + 1000) && svar == 0x32;
    }
    if (!svarer) {
        KobleFra();
        melding = navn + " svarer ikke som en LiteVNA (ingen «2» på INDICATE).";
        return false;
    }
    LesIdentitet(navn, melding);
    return true;
}

void TLiteVNA::Overta(std::unique_ptr<TSeriellPort> port, const std::string& navn,
                      std::string& melding)
{
    KobleFra();
    SPort = std::move(port);
    PortNavn = navn;
    LesIdentitet(navn, melding);
}

void TLiteVNA::LesIdentitet(const std::string& navn, std::string& melding)
{
    std::uint8_t variant = 0, maskinvare = 0, hoved = 0, under = 0;
    LesRegister(RegVariant, variant);
    LesRegister(RegMaskinvare, maskinvare);
    LesRegister(RegFastvareHoved, hoved);
    LesRegister(RegFastvareUnder, under);
    FastvareVersjon = std::to_string(hoved) + "." + std::to_string(under);
    Info = "variant " + std::to_string(variant) + ", maskinvare " + std::to_string(maskinvare) +
           ", fastvare " + FastvareVersjon;
    if (variant == 2) {
        melding = "LiteVNA på " + navn + " (" + Info + ")";
    } else {
        melding = "Enhet på " + navn + " svarer, men er ikke LiteVNA (" + Info + "). Prøver likevel.";
    }
}

void TLiteVNA::KobleFra()
{
    if (Tilkoblet()) {
        SkrivRegister1(RegUsbModus, 2);
        Vent(20);
        SPort->Lukk();
    }
    PortNavn.clear();
}

bool TLiteVNA::MaalSegment(const TSegment& segment, int snitt, TKomplArr& s11, TKomplArr& s21,
                           std::string& melding, const std::function<bool()>& avbryt)
{
    melding.clear();
    if (!Tilkoblet()) {
        melding = "LiteVNA er ikke tilkoblet.";
        return false;
    }
    const std::int32_t antall = segment.Antall;
    if (antall < 1 || antall > 65535) {
        melding = "Ugyldig antall punkter.";
        return false;
    }
    TKomplArr sum11(antall, TKompleks(0.0, 0.0));
    TKomplArr sum21(antall, TKompleks(0.0, 0.0));
    std::vector<std::int32_t> levert(antall, 0);  // sweeps that delivered each point
    std::vector<std::uint8_t> mottatt(antall);    // delivered in this sweep
    std::vector<std::uint8_t> nullref(antall);    // came with a zero reference in this sweep
    std::vector<std::uint8_t> buffer(MaksPosterPrLesing * PostLengde);

    SkrivRegister8(RegStartHz, static_cast<std::uint64_t>(segment.StartHz));
    SkrivRegister8(RegStegHz, static_cast<std::uint64_t>(segment.StegHz));
    SkrivRegister2(RegAntall, static_cast<std::uint16_t>(antall));
    SkrivRegister2(RegSnittPrPunkt, 1);
    SkrivRegister1(Reg44, 0);
    Vent(30);

    const int sveip = std::max(snitt, 1);
    for (int p = 0; p < sveip; ++p) {
        if (p > 0 && avbryt && avbryt()) {
            melding = TekstSveipAvbrutt;
            return false;
        }
        std::fill(mottatt.begin(), mottatt.end(), 0);
        std::fill(nullref.begin(), nullref.end(), 0);
        SPort->Toem(true, false);
        SkrivRegister1(RegFifo, 0);

        std::int32_t teller = 0;
        bool synkronisert = false;
        const std::int64_t frist = Millisekunder() + 20 * std::int64_t(antall) + 5000;
        while (teller < antall) {
            const int n = std::min<std::int32_t>(MaksPosterPrLesing,
                                                 synkronisert ? antall - teller : antall);
            if (!Skriv({OpLesFifo, RegFifo, std::uint8_t(n)})) {
                melding = "Skrivefeil mot LiteVNA.";
                return false;
            }
            if (!Les(buffer.data(), std::size_t(n) * PostLengde, frist)) {
                melding = Lesefeil("Tidsavbrudd ved lesing fra LiteVNA.");
                return false;
            }
            if (!BlokkHel(buffer.data(), n)) {
                // Corrupted or out of step: even the records that pass may be
                // pieces of two. Nothing of the block is used; the FIFO is
                // emptied and collection waits for the next index 0.
                SPort->Toem(true, false);
                SkrivRegister1(RegFifo, 0);
                synkronisert = false;
            } else {
                for (int r = 0; r < n; ++r) {
                    const std::uint8_t* post = buffer.data() + std::size_t(r) * PostLengde;
                    const int i = post[24] | (post[25] << 8);
                    if (i >= antall) continue;
                    if (!synkronisert) {
                        if (i != 0) continue;
                        synkronisert = true;
                    }
                    if (mottatt[i]) continue;
                    const TKompleks ref(LesI32(post + 0), LesI32(post + 4));
                    if (!(Modulus(ref) > 0.0)) {
                        // Nothing to divide by: the point stays open for a
                        // later record of this sweep or for the other sweeps.
                        nullref[i] = 1;
                        continue;
                    }
                    sum11[i] += Kvotient(TKompleks(LesI32(post + 8), LesI32(post + 12)), ref);
                    sum21[i] += Kvotient(TKompleks(LesI32(post + 16), LesI32(post + 20)), ref);
                    mottatt[i] = 1;
                    ++levert[i];
                    ++teller;
                }
            }
            if (teller < antall && Millisekunder() > frist) {
                // Points that came only with a zero reference are left to the
                // other sweeps; points that never came end the measurement.
                for (std::int32_t i = 0; i < antall; ++i) {
                    if (!mottatt[i] && !nullref[i]) {
                        melding = "Tidsavbrudd: fikk " + std::to_string(teller) + " av " +
                                  std::to_string(antall) + " punkter.";
                        return false;
                    }
                }
                break;
            }
        }
    }
    const auto gyldige =
        std::count_if(levert.begin(), levert.end(), [](std::int32_t k) { return k > 0; });
    if (gyldige < antall) {
        melding = "Tidsavbrudd: fikk " + std::to_string(gyldige) + " av " + std::to_string(antall) +
                  " punkter med gyldig referanse.";
        return false;
    }
    for (std::int32_t i = 0; i < antall; ++i) {
        const double k = levert[i];
        sum11[i] = TKompleks(sum11[i].real() / k, sum11[i].imag() / k);
        sum21[i] = TKompleks(sum21[i].real() / k, sum21[i].imag() / k);
    }
    s11 = std::move(sum11);
    s21 = std::move(sum21);
    return true;
}
