#include "filsett.h"

#include "filer.h"
#include "touchstone.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of `punkter` at `f` inside their range, linear against ln f
// between the neighbours; false outside it or where a neighbour lacks the
// parameter.
bool VerdiVed(const TPunkter& punkter, double f, bool s21, TKompleks& verdi)
{
    if (punkter.empty() || f < punkter.front().Frekvens || f > punkter.back().Frekvens) return false;
    const auto b = std::lower_bound(punkter.begin(), punkter.end(), f,
                                    [](const TPunkt& p, double x) { return p.Frekvens < x; });
    const auto har = [&](const TPunkt& p) { return s21 ? p.HarS21 : p.HarS11; };
    const auto s = [&](const TPunkt& p) { return s21 ? p.S21 : p.S11; };
    if (b->Frekvens == f || b == punkter.begin()) {
        verdi = s(*b);
        return har(*b);
    }
    const auto a = b - 1;
    if (!har(*a) || !har(*b)) return false;
    const double t = std::log(f / a->Frekvens) / std::log(b->Frekvens / a->Frekvens);
    verdi = s(*a) + t * (s(*b) - s(*a));
    return true;
}

// The disagreement at the points of `x` inside the range of `y`.
void AvvikVed(const TPunkter& x, const TPunkter& y, std::vector<double>& avvik)
{
    for (const TPunkt& p : x) {
        double storst = -1.0;
        for (const bool s21 : {false, true}) {
            TKompleks v;
            if (!(s21 ? p.HarS21 : p.HarS11) || !VerdiVed(y, p.Frekvens, s21, v)) continue;
            const TKompleks u = s21 ? p.S21 : p.S11;
            storst = std::max(storst, std::abs(u - v) / (0.5 * (std::abs(u) + std::abs(v)) + OverlappGulv));
        }
        if (storst >= 0.0) avvik.push_back(storst);
    }
}

struct TLestFil {
    std::filesystem::path Sti;
    std::string Navn;
    TPunkter Punkter;
    double Z0 = 50.0;
    std::string Advarsel;
    TTouchstoneOpplysninger Opplysninger;
};

std::string Overlapp(const TPunkter& a, const TPunkter& b)
{
    return FormaterFrekvens(std::max(a.front().Frekvens, b.front().Frekvens)) + " \xE2\x80\x93 " +
           FormaterFrekvens(std::min(a.back().Frekvens, b.back().Frekvens));
}

std::string Prosent(double avvik) { return FormaterTall(avvik * 100.0, 0) + " %"; }

// Why `b` is not read together with `a`: where they overlap, by how much
// they disagree, and what two sweeps of one core stay within.
std::string UlikeTekst(const TPunkter& a, const TPunkter& b, double avvik, const std::string& hva,
                       const std::string& slutt)
{
    return "der frekvensene overlapper (" + Overlapp(a, b) + "), avviker " + hva + " med " +
           Prosent(avvik) + " \xE2\x80\x93 to sveip av \xC3\xA9n kjerne avviker under " +
           Prosent(MaksOverlappAvvik) + ". " + slutt;
}

}  // namespace

double OverlappAvvik(const TPunkter& a, const TPunkter& b)
{
    std::vector<double> avvik;
    if (a.empty() || b.empty()) return NAN;
    AvvikVed(a, b, avvik);
    AvvikVed(b, a, avvik);
    if (avvik.empty()) return NAN;
    const auto midt = avvik.begin() + static_cast<std::ptrdiff_t>((avvik.size() - 1) / 2);
    std::nth_element(avvik.begin(), midt, avvik.end());
    return *midt;
}

TLesteFiler LesFiler(const std::vector<std::filesystem::path>& stier, const TPunkter& start)
{
    TLesteFiler r;
    r.Punkter = start;
    std::vector<TLestFil> lest;
    for (const auto& sti : stier) {
        TLestFil fil;
        fil.Sti = sti;
        fil.Navn = StiTekst(sti.filename());
        std::string melding;
        if (!LesTouchstone(sti, fil.Punkter, fil.Z0, melding, &fil.Advarsel, &fil.Opplysninger)) {
            r.Feil.push_back({fil.Navn, melding});
            continue;
        }
        lest.push_back(std::move(fil));
    }

    // Files whose overlap disagrees beyond what two sweeps of one core show
    // are no measurement together: none of them is read.
    bool avvist = false;
    for (std::size_t j = 0; j < lest.size(); ++j) {
        const double mot_start = OverlappAvvik(start, lest[j].Punkter);
        if (mot_start > MaksOverlappAvvik) {
            r.Feil.push_back({lest[j].Navn,
                              UlikeTekst(start, lest[j].Punkter, mot_start,
                                         "filen fra m\xC3\xA5lingen som er \xC3\xA5pen",
                                         "Den er trolig av en annen kjerne og legges ikke til.")});
            avvist = true;
        }
        for (std::size_t i = 0; i < j; ++i) {
            const double avvik = OverlappAvvik(lest[i].Punkter, lest[j].Punkter);
            if (!(avvik > MaksOverlappAvvik)) continue;
            r.Feil.push_back({lest[i].Navn + " og " + lest[j].Navn,
                              UlikeTekst(lest[i].Punkter, lest[j].Punkter, avvik, "filene",
                                         "De er trolig av ulike kjerner og leses ikke som "
                                         "\xC3\xA9n m\xC3\xA5ling.")});
            avvist = true;
        }
    }
    if (avvist) lest.clear();
    r.UlikeKjerner = avvist;

    for (const TLestFil& fil : lest) {
        const TPunkter& punkter = fil.Punkter;
        SlaaSammen(r.Punkter, punkter);
        r.Filnavn.push_back(fil.Navn);
        r.Mapper.push_back(fil.Sti.parent_path());
        r.Fillinjer.push_back(fil.Navn + "  (" + std::to_string(punkter.size()) + " punkter, " +
                              FormaterFrekvens(punkter.front().Frekvens) + " \xE2\x80\x93 " +
                              FormaterFrekvens(punkter.back().Frekvens) + ")" +
                              (fil.Advarsel.empty() ? "" : "  \xE2\x80\x93 " + fil.Advarsel));
        if (!fil.Advarsel.empty()) r.Advarsler.push_back({fil.Navn, fil.Advarsel});
        r.Z0 = fil.Z0;
        if (!r.Opplysninger.HarNoe()) r.Opplysninger = fil.Opplysninger;
        if (!punkter.front().HarS21) r.ManglerS21 = true;
    }
    r.Kildetekst = FilKildetekst(r.Fillinjer);
    return r;
}

std::string FilKildetekst(const std::vector<std::string>& fillinjer)
{
    if (fillinjer.size() == 1) return fillinjer.front().substr(0, fillinjer.front().find("  ("));
    return std::to_string(fillinjer.size()) + " filer";
}
