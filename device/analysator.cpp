#include "analysator.h"

#include "portfeil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

std::vector<TSegment> DelISveip(const TSegmenter& segmenter, int maks)
{
    TSegmenter sveip;
    const int grense = std::max(maks, 2);
    for (const TSegment& s : segmenter) {
        if (s.Antall <= grense) {
            sveip.push_back(s);
            continue;
        }
        const int deler = (s.Antall + grense - 1) / grense;
        std::int32_t brukt = 0;
        for (int d = 0; d < deler; ++d) {
            // As even as possible: the first (Antall mod deler) sweeps take
            // one point more.
            const std::int32_t n = s.Antall / deler + (d < s.Antall % deler ? 1 : 0);
            sveip.push_back({s.StartHz + std::int64_t(brukt) * s.StegHz, s.StegHz, n});
            brukt += n;
        }
    }
    return sveip;
}

bool AapneValgtPort(TSeriellPort* port, const std::string& valg, std::string& navn,
                    std::string& melding)
{
    navn = PortnavnFraValg(valg);
    if (navn.empty()) {
        melding = "Velg en COM-port.";
        return false;
    }
    if (!port || !port->Aapne(EnhetsSti(navn))) {
        const int kode = port ? port->SisteFeil() : 0;
        melding = AapnePortFeiltekst(navn, kode);
        return false;
    }
    port->Konfigurer();
    return true;
}

namespace {

std::string Synlig(const std::string& bytes)
{
    std::string ut;
    for (unsigned char c : bytes) {
        if (ut.size() >= 40) break;
        if (c >= 0x20 && c < 0x7F) {
            ut += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            ut += hex;
        }
    }
    return ut;
}

bool SlutterMed(const std::string& s, const std::string& slutt)
{
    return s.size() >= slutt.size() && s.compare(s.size() - slutt.size(), slutt.size(), slutt) == 0;
}

}  // namespace

TProeveSvar ProevPort(TSeriellPort& port, std::string& svar)
{
    svar.clear();
    port.Toem(true, true);
    const std::vector<std::uint8_t> noop(8, 0x00);
    std::size_t skrevet = 0;
    port.Skriv(noop.data(), noop.size(), skrevet);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    port.Toem(true, false);

    std::string mottatt;
    // A device that says nothing gets the indication byte once more.
    for (int forsok = 0; forsok < 2; ++forsok) {
        const std::uint8_t cr = 0x0D;
        if (!port.Skriv(&cr, 1, skrevet) || skrevet != 1) return TProeveSvar::Stille;
        std::int64_t frist = Millisekunder() + 1000;
        bool skall = false;
        while (Millisekunder() <= frist) {
            std::uint8_t buffer[256];
            std::size_t lest = 0;
            if (!port.Les(buffer, sizeof buffer, lest)) break;
            mottatt.append(reinterpret_cast<const char*>(buffer), lest);
            if (!mottatt.empty() && mottatt.front() == '2') return TProeveSvar::LiteVNA;
            if (!skall && mottatt.find("ch>") != std::string::npos) {
                // The rest of the prompt is on its way; the shell is idle
                // once the reply ends with it.
                skall = true;
                frist = std::min(frist, Millisekunder() + 300);
            }
            if (skall && SlutterMed(mottatt, "ch> ")) return TProeveSvar::Tekstskall;
        }
        if (skall) return TProeveSvar::Tekstskall;
        if (!mottatt.empty()) break;
    }
    svar = Synlig(mottatt);
    return mottatt.empty() ? TProeveSvar::Stille : TProeveSvar::Annet;
}

std::string ProeveTekst(const std::string& navn, TProeveSvar art, const std::string& svar)
{
    switch (art) {
    case TProeveSvar::LiteVNA: return "LiteVNA på " + navn;
    case TProeveSvar::Tekstskall: return "NanoVNA-skall på " + navn;
    case TProeveSvar::Stille:
        return navn + " svarer ikke (verken som LiteVNA eller som NanoVNA). Er analysatoren slått "
                      "på og ikke i oppdateringsmodus?";
    case TProeveSvar::Annet: break;
    }
    return navn + " svarer «" + svar + "», som verken er en LiteVNA eller en NanoVNA.";
}

std::string PortBorteTekst(const std::string& art, const std::string& port)
{
    return art + " p\xC3\xA5 " + port +
           " er borte (kabelen trukket ut eller analysatoren sl\xC3\xA5tt av). Koble den til "
           "igjen (USB) og koble til p\xC3\xA5 nytt.";
}

std::string PorterFunnetTekst(std::size_t antall)
{
    return std::to_string(antall) + (antall == 1 ? " COM-port funnet." : " COM-porter funnet.");
}
