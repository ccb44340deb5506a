#include "filsett.h"

#include "filer.h"
#include "touchstone.h"

TLesteFiler LesFiler(const std::vector<std::filesystem::path>& stier, const TPunkter& start)
{
    TLesteFiler r;
    r.Punkter = start;
    for (const auto& sti : stier) {
        const std::string navn = StiTekst(sti.filename());
        TPunkter punkter;
        double z0 = 50.0;
        std::string melding, advarsel;
        if (!LesTouchstone(sti, punkter, z0, melding, &advarsel)) {
            r.Feil.push_back({navn, melding});
            continue;
        }
        SlaaSammen(r.Punkter, punkter);
        r.Filnavn.push_back(navn);
        r.Mapper.push_back(sti.parent_path());
        r.Fillinjer.push_back(navn + "  (" + std::to_string(punkter.size()) + " punkter, " +
                              FormaterFrekvens(punkter.front().Frekvens) + " \xE2\x80\x93 " +
                              FormaterFrekvens(punkter.back().Frekvens) + ")" +
                              (advarsel.empty() ? "" : "  \xE2\x80\x93 " + advarsel));
        if (!advarsel.empty()) r.Advarsler.push_back({navn, advarsel});
        r.Z0 = z0;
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
