#include "felles_filer.h"

#include "filer.h"
#include "touchstone.h"

TLesteFiler LesFiler(const std::vector<std::filesystem::path>& stier)
{
    TLesteFiler r;
    for (const auto& sti : stier) {
        const std::string navn = StiTekst(sti.filename());
        TPunkter punkter;
        double z0 = 50.0;
        std::string melding;
        if (!LesTouchstone(sti, punkter, z0, melding)) {
            r.Feil.push_back(navn + ": " + melding);
            continue;
        }
        SlaaSammen(r.Punkter, punkter);
        r.Filnavn.push_back(navn);
        r.Fillinjer.push_back(navn + "  (" + std::to_string(punkter.size()) + " punkter, " +
                              FormaterFrekvens(punkter.front().Frekvens) + " \xE2\x80\x93 " +
                              FormaterFrekvens(punkter.back().Frekvens) + ")");
        r.Z0 = z0;
        if (!punkter.front().HarS21) r.ManglerS21 = true;
    }
    r.Kildetekst = r.Filnavn.size() == 1 ? r.Filnavn.front()
                                         : std::to_string(r.Filnavn.size()) + " filer";
    return r;
}
