#include "felles_arkivrevisjoner.h"

#include "arkiv.h"
#include "arkivanalyse.h"
#include "felles_arkivleveranse.h"
#include "felles_valg.h"
#include "impedans.h"
#include "revisjonstekst.h"

#include <nlohmann/json.hpp>

namespace {

int Bruksfeil(std::ostream& feil, const std::string& tekst)
{
    feil << "kjernfin-cli arkiv " << tekst << "\nBruk:\n  historikk ID [--json]\n  tilbake ID REV\n";
    return 2;
}

std::string Maate(int maate)
{
    return MaalemaateTekster[static_cast<std::size_t>(MaateFraIndeks(maate))];
}

nlohmann::ordered_json RevisjonJson(const TArkivRevisjon& r)
{
    const TInndata& i = r.Inndata;
    const std::string vinding = VindingssjekkTekst(r.Svar);
    return {{"nr", r.Nr},
            {"tid", r.Tid},
            {"hva", RevisjonsgrunnTekst(r.Grunn, r.FraNr)},
            {"fraRevisjon", r.Grunn == rgTilbake ? nlohmann::ordered_json(r.FraNr) : nullptr},
            {"gjeldende", r.Gjeldende},
            {"kjerne", KjerneUtenN(r.Kjerne, i)},
            {"od", i.OD},
            {"id", i.ID},
            {"h", i.H},
            {"ukjenteMaal", i.UkjenteMaal},
            {"n", i.N},
            {"n2", r.HarAndre ? nlohmann::ordered_json(r.Andre.N) : nullptr},
            {"maalemaate", Maate(i.Maate)},
            {"kilde", r.Kilde},
            {"oppgitt", r.Oppgitt},
            {"beste", r.Svar.Beste},
            {"familie", r.Svar.Familie},
            {"sikkerhet", r.Svar.Sikkerhet},
            {"dom", r.Svar.Dom},
            {"vindingssjekk", vinding.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(vinding)},
            {"bibliotek", r.Svar.Bibliotek},
            {"analysert", r.Svar.Analysert}};
}

}  // namespace

int ArkivHistorikk(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                   std::ostream& ut, std::ostream& feil)
{
    TKommandolinje k;
    k.Flagg["--json"] = false;
    std::string tekst;
    if (!k.Les(arg, tekst)) return Bruksfeil(feil, "historikk: " + tekst);
    std::int64_t id = 0;
    if (k.Filer.size() != 1 || !LesArkivId(k.Filer[0].string(), id)) {
        return Bruksfeil(feil, "historikk: oppgi \xC3\xA9n ID.");
    }
    TArkiv a;
    if (!AapneArkivet(a, arkivfil, TArkivModus::Lese, feil)) return 1;
    std::vector<TArkivRevisjon> revisjoner;
    TArkivpost post;
    std::string melding;
    if (!a.Historikk(id, revisjoner, melding) || !a.Hent(id, post, melding)) {
        feil << melding << "\n";
        return 1;
    }
    if (k.Flagg["--json"]) {
        nlohmann::ordered_json liste = nlohmann::ordered_json::array();
        for (const TArkivRevisjon& r : revisjoner) liste.push_back(RevisjonJson(r));
        ut << nlohmann::ordered_json{{"id", id}, {"etikett", post.Etikett}, {"revisjoner", liste}}.dump(2)
           << "\n";
        return 0;
    }
    ut << "Kjerne " << id << " \xC2\xAB" << post.Etikett << "\xC2\xBB, " << revisjoner.size()
       << (revisjoner.size() == 1 ? " revisjon" : " revisjoner") << ":\n";
    ut << "Rev | Tid | Hva | Kjerne | N | M\xC3\xA5lem\xC3\xA5te | Svar | Bibliotek\n";
    for (const TArkivRevisjon& r : revisjoner) {
        ut << r.Nr << (r.Gjeldende ? " (gjeldende)" : "") << " | " << r.Tid.substr(0, 16) << " | "
           << RevisjonsgrunnTekst(r.Grunn, r.FraNr) << " | " << KjerneUtenN(r.Kjerne, r.Inndata) << " | "
           << NTekst(r.Inndata, r.HarAndre ? r.Andre.N : std::string()) << " | " << Maate(r.Inndata.Maate)
           << " | " << SvarMedVindingssjekk(r.Svar) << " | "
           << (r.Svar.Bibliotek.empty() ? "\xE2\x80\x93" : r.Svar.Bibliotek) << "\n";
    }
    return 0;
}

int ArkivTilbake(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                 std::ostream& ut, std::ostream& feil)
{
    std::int64_t id = 0, nr = 0;
    if (arg.size() != 2 || !LesArkivId(arg[0], id) || !LesArkivId(arg[1], nr) || nr > 1000000000) {
        return Bruksfeil(feil, "tilbake: oppgi ID og revisjonens nummer (REV).");
    }
    TArkiv a;
    if (!AapneArkivet(a, arkivfil, TArkivModus::Skrive, feil)) return 1;
    TArkivpost post;
    std::vector<TArkivRevisjon> revisjoner;
    std::string melding;
    if (!a.TilbakeTil(id, static_cast<int>(nr), post, melding) || !a.Historikk(id, revisjoner, melding)) {
        feil << melding << "\n";
        return 1;
    }
    ut << "Kjerne " << id << " \xC2\xAB" << post.Etikett << "\xC2\xBB er satt tilbake til revisjon " << nr
       << " (ny revisjon " << revisjoner.back().Nr << "): "
       << KjerneKortTekst(post.Kjerne, post.Inndata, post.AndreVikling ? post.AndreVikling->N : std::string())
       << ", " << Maate(post.Inndata.Maate) << ". Svar: " << SvarMedVindingssjekk(post.Svar) << ".\n";
    return 0;
}
