#include "maalsveip.h"

#include "punkter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int SnittFraTekst(std::string_view tekst)
{
    double verdi = 0.0;
    if (!LesTall(tekst, verdi) || !(verdi >= 1.0) || verdi > 50.0) return 1;
    return static_cast<int>(std::nearbyint(verdi));
}

std::string SegmentStatusTekst(const TSegment& segment, int nr, int antall)
{
    const double forste = double(segment.StartHz);
    const double siste = double(segment.StartHz + std::int64_t(segment.Antall - 1) * segment.StegHz);
    return "Måler " + FormaterFrekvens(forste) + " – " + FormaterFrekvens(siste) + " (" +
           std::to_string(nr) + " av " + std::to_string(antall) + ") …";
}

bool MaalSegmenter(TAnalysator& vna, const TSegmenter& plan, int snitt,
                   const TSveipVarsling& varsling, TKomplArr& s11, TKomplArr& s21,
                   std::string& melding, bool* avbrutt)
{
    const TSegmenter segmenter = DelISveip(plan, vna.Tilkoblet() ? vna.MaksPunkter() : 65535);
    s11.clear();
    s21.clear();
    melding.clear();
    if (avbrutt) *avbrutt = false;
    const auto& vis_status = varsling.Status;
    std::size_t punkter = 0;
    for (const auto& s : segmenter) punkter += std::size_t(std::max(s.Antall, 0));

    TKomplArr ut11, ut21;
    ut11.reserve(punkter);
    ut21.reserve(punkter);
    const int antall = int(segmenter.size());
    for (int nr = 1; nr <= antall; ++nr) {
        const TSegment& segment = segmenter[std::size_t(nr - 1)];
        if (vis_status) vis_status(SegmentStatusTekst(segment, nr, antall));
        TKomplArr seg11, seg21;
        std::string grunn;
        if (!vna.MaalSegment(segment, snitt, seg11, seg21, grunn, varsling.Avbryt)) {
            if (grunn == TekstSveipAvbrutt) {
                melding = TekstMaalingAvbrutt;
                if (avbrutt) *avbrutt = true;
                return false;
            }
            melding = "Målingen feilet: " + grunn;
            // Whatever broke the sweep may still be in the link: it is
            // closed, and the next connect starts afresh.
            vna.KobleFra();
            return false;
        }
        ut11.insert(ut11.end(), seg11.begin(), seg11.end());
        ut21.insert(ut21.end(), seg21.begin(), seg21.end());
        if (varsling.Fremdrift) varsling.Fremdrift(ut11.size(), punkter);
        if (varsling.Avbryt && varsling.Avbryt()) {
            melding = TekstMaalingAvbrutt;
            if (avbrutt) *avbrutt = true;
            return false;
        }
    }
    if (ut11.size() != punkter || punkter == 0) {
        melding = "Målingen feilet: fikk " + std::to_string(ut11.size()) + " av " +
                  std::to_string(punkter) + " punkter.";
        return false;
    }
    if (vis_status) vis_status("Måling ferdig: " + std::to_string(punkter) + " punkter.");
    s11 = std::move(ut11);
    s21 = std::move(ut21);
    return true;
}

std::string AnalysatorKilde(const std::string& art, const std::tm& tid)
{
    char tekst[64];
    std::snprintf(tekst, sizeof tekst, " %02d.%02d.%04d %02d:%02d", tid.tm_mday, tid.tm_mon + 1,
                  tid.tm_year + 1900, tid.tm_hour, tid.tm_min);
    return art + tekst;
}

std::string ScanBeskrivelseFor(const TDoubleArr& frekvenser, const TSegmenter& segmenter,
                               const TAnalysator* vna)
{
    std::string tekst = ScanBeskrivelse(frekvenser, segmenter);
    if (frekvenser.empty() || !vna || !vna->Tilkoblet() || vna->Art() == "LiteVNA") return tekst;
    const std::size_t sveip = DelISveip(segmenter, vna->MaksPunkter()).size();
    return tekst + " " + std::to_string(sveip) + " sveip på " + vna->Art() + ".";
}

std::string AnnenAnalysatorTekst(const std::string& kalibreringens, const std::string& tilkoblet)
{
    if (kalibreringens.empty() || tilkoblet.empty() || kalibreringens == tilkoblet) return {};
    return "Kalibreringen er laget med " + kalibreringens + ", men tilkoblet analysator er " +
           tilkoblet + ". Kalibrer på nytt.";
}

std::string KalibreringTekstFor(const TKalibrering& kalibrering, const TDoubleArr& frekvenser,
                                const TAnalysator* vna)
{
    if (vna && vna->Tilkoblet()) {
        if (std::string annen = AnnenAnalysatorTekst(kalibrering.Analysator, vna->Art());
            !annen.empty()) {
            return annen;
        }
    }
    return KalibreringTilstandTekst(kalibrering, frekvenser);
}
