// kjernfin-cli arkiv: what the reading of the files says reaches the user
// when cores are stored, one at a time or from a table.
#include "kommandotest.h"

#include "filer.h"
#include "tekstfil.h"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const std::string Feltfil = std::string(KJERNFIN_FELTFILER) + "/known-core-t37-43.s1p";
const std::string Materialer = std::string(KJERNFIN_KILDEMAPPE) + "/materialer";

// The field file cut inside its last number (line 1011: "99999880
// 0.512514829 0.20942", of a column written with nine significant digits).
std::string Avkuttet()
{
    std::string tekst, feil;
    EXPECT_TRUE(LesTekstfil(StiFraTekst(Feltfil), tekst, feil)) << feil;
    tekst.resize(tekst.size() - 6);
    return tekst;
}

const char* const Kuttet =
    "kutt.s1p: Linje 1011 er ufullstendig (filen slutter midt i den): punktet er ikke brukt.";

TEST(ArkivFiler, AvkuttetFilLagresUtenSisteRadOgMeldes)
{
    TMidlertidigMappe mappe;
    mappe.Skriv("kutt.s1p", Avkuttet());
    const std::string arkiv = StiTekst(mappe.Sti / "arkiv.sqlite");
    const auto kjor = [&](std::vector<std::string> a) {
        a.insert(a.begin(), {"--arkiv", arkiv});
        return KjorKommando("arkiv", a);
    };
    Utfall u = kjor({"legg-til", "--materialer", Materialer, "--kjerne", "FT-37", "--n", "2",
                     "--maate", "s11", StiTekst(mappe.Sti / "kutt.s1p")});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, std::string(Kuttet) + "\n");
    u = kjor({"vis", "1", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(nlohmann::json::parse(u.ut)["punkter"].size(), 1009u);

    mappe.Skriv("tabell.csv", "fil;etikett;kjerne;n;maate\nkutt.s1p;Kuttet;FT-37;2;s11\n");
    u = kjor({"importer", "--materialer", Materialer, StiTekst(mappe.Sti / "tabell.csv")});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.feil, "linje 2: " + std::string(Kuttet) + "\n");
    u = kjor({"vis", "2", "--json"});
    EXPECT_EQ(nlohmann::json::parse(u.ut)["punkter"].size(), 1009u);
}

}  // namespace
