// A core beyond what a toroid can be is refused by every command that takes
// one, with the reason the window gives and status 2, before anything is
// measured, analysed or stored.
#include "kommandotest.h"

#include "filer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Feltfil = std::string(KJERNFIN_FELTFILER) + "/known-core-t37-43.s1p";

TEST(Maalgrenser, UrimeligeMaalErBruksfeilIHverKommando)
{
    TMidlertidigMappe mappe;
    const std::string arkiv = StiTekst(mappe.Sti / "arkiv.sqlite");
    const std::string ut = StiTekst(mappe.Sti / "ut.s2p");
    const std::string egne = StiTekst(mappe.Sti / "egne");
    // The FT-37 of the field file with one dimension no toroid has.
    const struct {
        std::vector<std::string> Maal;
        const char* Grunn;
    } maal[] = {
        {{"--kjerne", "FT-37", "--h", "0,001"}, "Høyde h: under 0,2 mm er ingen toroid"},
        {{"--kjerne", "FT-37", "--h", "9,6"}, "Høyde h: større enn OD"},
        {{"--od", "0,9", "--id", "0,5", "--h", "0,5"}, "Ytre diameter OD: under 1 mm er ingen toroid"},
        {{"--kjerne", "FT-37", "--od", "600"}, "Ytre diameter OD: over 500 mm er ingen toroid"},
        {{"--kjerne", "FT-37", "--id", "0,3"}, "Indre diameter ID: under 0,5 mm"},
        {{"--kjerne", "FT-37", "--id", "9,5"}, "Indre diameter ID: må være mindre enn OD"},
    };
    const struct {
        std::string Kommando;
        std::vector<std::string> Foran, Etter;
    } kommandoer[] = {
        {"analyser", {}, {Feltfil}},
        {"maal", {"--port", "/dev/kjernfin-finnes-ikke", "--kal", "mangler.kal", "-o", ut}, {}},
        {"lagmateriale", {"--navn", "Eget", "--ut", egne}, {Feltfil}},
        {"arkiv", {"--arkiv", arkiv, "legg-til"}, {Feltfil}},
    };
    for (const auto& k : kommandoer) {
        for (const auto& m : maal) {
            std::vector<std::string> a = k.Foran;
            a.insert(a.end(), m.Maal.begin(), m.Maal.end());
            a.insert(a.end(), {"--n", "2"});
            a.insert(a.end(), k.Etter.begin(), k.Etter.end());
            const Utfall u = KjorKommando(k.Kommando, a);
            EXPECT_EQ(u.status, 2) << k.Kommando << " " << m.Grunn << "\n" << u.feil;
            EXPECT_NE(u.feil.find(m.Grunn), std::string::npos) << k.Kommando << "\n" << u.feil;
            if (k.Kommando != "arkiv") {
                EXPECT_NE(u.feil.find("kjernfin-cli " + k.Kommando + ": " + m.Grunn + ".\n"),
                          std::string::npos)
                    << u.feil;
            }
            EXPECT_EQ(u.ut, "") << k.Kommando << " " << m.Grunn;
        }
    }
    // Nothing was measured, made or stored.
    EXPECT_FALSE(fs::exists(ut));
    EXPECT_FALSE(fs::exists(egne));
    EXPECT_FALSE(fs::exists(arkiv));

    // A stored core changed to one no toroid has is left as it was.
    Utfall u = KjorKommando("arkiv", {"--arkiv", arkiv, "legg-til", "--kjerne", "FT-37", "--n", "2",
                                      Feltfil});
    ASSERT_EQ(u.status, 0) << u.feil;
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "endre", "1", "--h", "0,001"});
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.feil, "Kjernen endres ikke: Høyde h: under 0,2 mm er ingen toroid.\n");
    u = KjorKommando("arkiv", {"--arkiv", arkiv, "vis", "1", "--json"});
    EXPECT_NE(u.ut.find("\"h\": \"3,30\""), std::string::npos) << u.ut;

    // The planner takes no turns; its core is judged by the same limits.
    for (const auto& m : maal) {
        const Utfall u = KjorKommando("plan", m.Maal);
        EXPECT_EQ(u.status, 2) << m.Grunn << "\n" << u.feil;
        EXPECT_NE(u.feil.find("kjernfin-cli plan: " + std::string(m.Grunn) + ".\n"), std::string::npos)
            << u.feil;
        EXPECT_EQ(u.ut, "");
    }
}

// At the limits the core is taken: the smallest height and OD, and h equal
// to OD.
TEST(Maalgrenser, MaalPaaGrensenBrukes)
{
    const std::vector<std::string> grenser[] = {
        {"--kjerne", "FT-37", "--h", "0,2"},
        {"--od", "1", "--id", "0,5", "--h", "0,5"},
        {"--kjerne", "FT-37", "--h", "9,5"},
    };
    for (const auto& m : grenser) {
        std::vector<std::string> a = m;
        a.insert(a.end(), {"--n", "2", "--json", Feltfil});
        const Utfall u = KjorKommando("analyser", a);
        EXPECT_EQ(u.status, 0) << m[1] << "\n" << u.feil;
        EXPECT_EQ(u.feil.find("ingen toroid"), std::string::npos) << u.feil;
        EXPECT_NE(u.ut.find("\"L0\": "), std::string::npos);
        EXPECT_EQ(u.ut.find("\"L0\": null"), std::string::npos) << m[1];
    }
}

}  // namespace
