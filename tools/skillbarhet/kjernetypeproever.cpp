#include "kjernetypeproever.h"

#include "kjernetype.h"
#include "punkter.h"

void VurderKjernetypeProever(const std::vector<TProeve>& proever, const TMaterialer& bibliotek,
                             std::uint32_t fro, TKjernetypePaalitelighet& u)
{
    for (std::size_t i = 0; i < proever.size(); ++i) {
        const TProeve& p = proever[i];
        const TKjernetype egen = KjernetypeFor(*p.Material);
        if (egen == ktUkjent) continue;
        const TKjernetype annen = egen == ktFerritt ? ktJernpulver : ktFerritt;
        const TPunkter punkter = SyntetiserProeve(p, fro + static_cast<std::uint32_t>(i));
        for (const TKjernetype type : {ktUkjent, egen, annen}) {
            TAnalyseOppsett oppsett = ProeveOppsett(p, pmRobust, p.Sann.N);
            oppsett.Kjernetype = type;
            TAnalyseKjoring k;
            KjorAnalyse(punkter, oppsett, bibliotek, k);
            const TProeveUtfall utfall = Utfall(k, *p.Material, bibliotek);
            TPaalitelighet& r = type == ktUkjent ? u.Uten : type == egen ? u.Riktig : u.Feil;
            Tell(r, utfall);
            const bool motsagt = k.MotsagtKjernetype != ktUkjent;
            const TMaterial* svar = LedendeMateriale(k, p.Sann.N);
            if (svar != nullptr && AnnenKjernetype(*svar, egen)) {
                ++(type == ktUkjent ? u.AnnenTypeUten : type == egen ? u.AnnenTypeRiktig : u.AnnenTypeFeil);
            }
            if (type == annen) {
                ++u.FeilGitt;
                u.FeilMotsagt += motsagt ? 1 : 0;
                u.FeilRiktigSvar += utfall.HarSvar && utfall.RiktigSvar ? 1 : 0;
                continue;
            }
            u.RiktigMotsagt += type == egen && motsagt ? 1 : 0;
            ++r.RiktigNGitt;
            if (k.Vurdering.ForeslaattN > 0) ++r.FalskeForslag;
            const bool kjent = utfall.HarSvar && utfall.RiktigSvar && utfall.Sikkerhet >= skMiddels;
            TellFeilN(p, punkter, oppsett, kjent, bibliotek, r);
        }
    }
}

std::vector<std::string> KjernetypeRapport(const TKjernetypePaalitelighet& u, int antall,
                                           std::uint32_t fro)
{
    std::vector<std::string> linjer;
    linjer.push_back("Pålitelighet med kjernetypen oppgitt: " + std::to_string(antall) +
                     " syntetiske prøver, frø " + std::to_string(fro) +
                     " (robust, kjente mål).");
    const struct {
        const char* Navn;
        const TPaalitelighet* P;
    } deler[] = {{"Uten kjernetype", &u.Uten},
                 {"Riktig kjernetype", &u.Riktig},
                 {"Feil kjernetype", &u.Feil}};
    for (const auto& d : deler) {
        linjer.push_back("");
        linjer.push_back(std::string(d.Navn) + ":");
        for (const std::string& l : GradRader(*d.P)) linjer.push_back(l);
        if (d.P != &u.Feil) linjer.push_back(VindingssjekkLinje(*d.P));
    }
    linjer.push_back("");
    linjer.push_back("Med feil kjernetype: motsagt i " + Prosent(u.FeilMotsagt, u.FeilGitt) +
                     " av " + std::to_string(u.FeilGitt) + ", riktig svar i " +
                     Prosent(u.FeilRiktigSvar, u.FeilGitt) +
                     ". Med riktig kjernetype: motsagt i " +
                     Prosent(u.RiktigMotsagt, u.Riktig.Totalt) + " av " +
                     std::to_string(u.Riktig.Totalt) + ".");
    linjer.push_back("Svaret av den andre typen enn kjernens: " + Prosent(u.AnnenTypeUten, u.Uten.Totalt) +
                     " uten kjernetype, " + Prosent(u.AnnenTypeRiktig, u.Riktig.Totalt) +
                     " med riktig, " + Prosent(u.AnnenTypeFeil, u.Feil.Totalt) + " med feil.");
    return linjer;
}
