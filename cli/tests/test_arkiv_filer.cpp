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

namespace {

// The stored entry as `vis --json` gives it.
nlohmann::json Vis(const std::string& arkiv, int id)
{
    const Utfall u = KjorKommando("arkiv", {"--arkiv", arkiv, "vis", std::to_string(id), "--json"});
    EXPECT_EQ(u.status, 0) << u.feil;
    return nlohmann::json::parse(u.ut);
}

const std::string Ukjente =
    "): analysert med ukjente mål, bare kurveformen er sammenlignet. Oppgi kjernen med "
    "kjernfin-cli arkiv endre ID --kjerne NAVN (eller --od, --id og --h) --n N, eller i vinduet, "
    "for et sikrere svar.";

// The summary's second line (after the data line).
std::string AndreLinje(const nlohmann::json& post)
{
    const std::string s = post["sammendrag"];
    const std::size_t a = s.find("\r\n") + 2;
    return s.substr(a, s.find("\r\n", a) - a);
}

}  // namespace

// A core not given is not assumed when a core is stored: the entry has
// unknown dimensions, its boxes as given, and its summary says what is
// missing; what is given later makes it known.
TEST(ArkivFiler, KjerneSomIkkeErOppgittAntasIkke)
{
    TMidlertidigMappe mappe;
    const std::string arkiv = StiTekst(mappe.Sti / "arkiv.sqlite");
    const auto kjor = [&](std::vector<std::string> a) {
        a.insert(a.begin(), {"--arkiv", arkiv});
        return KjorKommando("arkiv", a);
    };
    const auto leggTil = [&](std::vector<std::string> a) {
        a.insert(a.begin(), {"legg-til", "--materialer", Materialer, "--maate", "s11"});
        a.push_back(Feltfil);
        return kjor(a);
    };
    ASSERT_EQ(leggTil({}).status, 0);
    ASSERT_EQ(leggTil({"--kjerne", "FT-37"}).status, 0);
    Utfall u = leggTil({"--kjerne", "FT-37", "--n", "2"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut.find("Kjernen er ikke oppgitt"), std::string::npos) << u.ut;

    nlohmann::json p = Vis(arkiv, 1);
    EXPECT_EQ(p["inndata"]["ukjenteMaal"], true);
    EXPECT_EQ(p["inndata"]["od"], "");
    EXPECT_EQ(p["inndata"]["n"], "");
    EXPECT_EQ(AndreLinje(p), "Kjernen er ikke oppgitt (mangler OD, ID, h og N" + Ukjente);
    p = Vis(arkiv, 2);
    EXPECT_EQ(p["inndata"]["ukjenteMaal"], true);
    EXPECT_EQ(p["inndata"]["od"], "9,50");
    EXPECT_EQ(AndreLinje(p), "Kjernen er ikke oppgitt (mangler N" + Ukjente);
    const nlohmann::json hel = Vis(arkiv, 3);
    EXPECT_EQ(hel["inndata"]["ukjenteMaal"], false);
    EXPECT_EQ(hel["sammendrag"].get<std::string>().find("Kjernen er ikke oppgitt"), std::string::npos);

    // The turns given later make the core whole: the same answer as given at once.
    u = kjor({"endre", "2", "--materialer", Materialer, "--n", "2"});
    ASSERT_EQ(u.status, 0) << u.feil;
    p = Vis(arkiv, 2);
    EXPECT_EQ(p["inndata"]["ukjenteMaal"], false);
    EXPECT_EQ(p["kjerne"], hel["kjerne"]);
    EXPECT_EQ(p["beste"], hel["beste"]);
    EXPECT_EQ(p["sammendrag"].get<std::string>().find("Kjernen er ikke oppgitt"), std::string::npos);
    // Unknown dimensions asked for stay so when only the turns change.
    ASSERT_EQ(leggTil({"--kjerne", "FT-37", "--n", "2", "--ukjente-maal"}).status, 0);
    ASSERT_EQ(kjor({"endre", "4", "--materialer", Materialer, "--n", "3"}).status, 0);
    EXPECT_EQ(Vis(arkiv, 4)["inndata"]["ukjenteMaal"], true);

    // A dimension given beside a core not whole is judged all the same.
    u = leggTil({"--h", "0,001"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil, "Kjernen lagres ikke: Høyde h: under 0,2 mm er ingen toroid.\n");
}

TEST(ArkivFiler, ImporttabellensRaderUtenHelKjerne)
{
    TMidlertidigMappe mappe;
    fs::copy_file(Feltfil, mappe.Sti / "t37.s1p");
    const std::string arkiv = StiTekst(mappe.Sti / "arkiv.sqlite");
    mappe.Skriv("tabell.csv",
                "fil;etikett;kjerne;od;id;h;n;maate\n"
                "t37.s1p;Hel;FT-37;;;;2;s11\n"
                "t37.s1p;Uten n;FT-37;;;;;s11\n"
                "t37.s1p;Ingenting;;;;;;s11\n"
                "t37.s1p;Halv;;9,5;4,75;;2;s11\n");
    const Utfall u = KjorKommando("arkiv", {"--arkiv", arkiv, "importer", "--materialer", Materialer,
                                            StiTekst(mappe.Sti / "tabell.csv")});
    ASSERT_EQ(u.status, 0) << u.feil;
    // Each row's line in the output says whether its core was given.
    const auto linje = [&](const std::string& start) {
        const std::size_t a = u.ut.find("\n" + start);
        return a == std::string::npos ? std::string() : u.ut.substr(a + 1, u.ut.find('\n', a + 1) - a - 1);
    };
    const std::string merket = "  (kjernen er ikke oppgitt: ukjente mål)";
    for (const char* rad : {"  1  Hel  ", "  2  Uten n  ", "  3  Ingenting  ", "  4  Halv  "}) {
        const std::string l = linje(rad);
        ASSERT_FALSE(l.empty()) << rad << "\n" << u.ut;
        EXPECT_EQ(l.size() > merket.size() && l.substr(l.size() - merket.size()) == merket,
                  std::string(rad) != "  1  Hel  ")
            << l;
    }
    const struct {
        int Id;
        const char* Mangler;  // empty: the core is whole
    } forventet[] = {{1, ""}, {2, "N"}, {3, "OD, ID, h og N"}, {4, "h"}};
    for (const auto& f : forventet) {
        const nlohmann::json p = Vis(arkiv, f.Id);
        const bool hel = std::string(f.Mangler).empty();
        EXPECT_EQ(p["inndata"]["ukjenteMaal"], !hel) << f.Id;
        if (hel) {
            EXPECT_EQ(p["sammendrag"].get<std::string>().find("Kjernen er ikke oppgitt"), std::string::npos);
        } else {
            EXPECT_EQ(AndreLinje(p), "Kjernen er ikke oppgitt (mangler " + std::string(f.Mangler) + Ukjente);
        }
    }
    EXPECT_EQ(Vis(arkiv, 4)["inndata"]["od"], "9,5");
}
