// kjernfin-cli arkiv with deliveries: a delivery of one claimed part, its
// cores added with --leveranse (the part's core gives the dimensions),
// arkiv sjekk with its status and the report, and the usage errors.
#include "kommandotest.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The library comes from the source tree and is passed to each command below that takes
// --materialer, so the results don't depend on a library found elsewhere.
const std::string Bibliotek = (fs::path(KJERNFIN_KILDEMAPPE) / "materialer").string();
const std::string Ekte = (fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p").string();

// A file that can't be opened gives an empty string, so a report that was never written fails the
// content checks below instead of throwing.
std::string Les(const fs::path& fil)
{
    // Binary mode keeps "\r\n" as it is on disk; text mode on Windows would drop the "\r" that the
    // CSV check searches for.
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary folder
// and archive, and IDs count from 1 again.
class ArkivLeveranseKommando : public ::testing::Test {
protected:
    Utfall Arkiv(std::vector<std::string> a)
    {
        // The list is taken by value, so the insertion leaves the caller's arguments, such as the
        // const table in Bruksfeil, unchanged.
        a.insert(a.begin(), {"--arkiv", Fil});
        return KjorKommando("arkiv", a);
    }
    TMidlertidigMappe Mappe;
    // Built from Mappe, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::string Fil = (Mappe.Sti / "arkiv.sqlite").string();
};

}  // namespace

// The steps build on each other: delivery 1 gets cores 1 to 4 that match, then core 5 that
// doesn't, and is deleted last.
TEST_F(ArkivLeveranseKommando, LeveranseLeggTilSjekkOgRapport)
{
    const Utfall ny = Arkiv({"leveranse-ny", "--oppgitt", "ft37-43", "--selger", "Butikk X",
                             "--dato", "2027-01-02", "--materialer", Bibliotek});
    ASSERT_EQ(ny.status, 0) << ny.feil;
    EXPECT_EQ(ny.ut.rfind("Lagret som leveranse 1: FT-37-43 (Fair-Rite 43) fra Butikk X.", 0), 0u)
        << ny.ut;
    // The same field file is stored four times, so identical measurements are separate cores. Only
    // N is given, since the turns don't follow from the part.
    for (int i = 1; i <= 4; ++i) {
        const Utfall l = Arkiv({"legg-til", "--leveranse", "1", "--n", "2", "--etikett",
                                "k" + std::to_string(i), "--materialer", Bibliotek, Ekte});
        ASSERT_EQ(l.status, 0) << l.feil;
        // The part's core gives the dimensions; the verdict comes first.
        EXPECT_NE(l.ut.find("\nOppgitt FT-37-43 (Fair-Rite 43): stemmer"), std::string::npos) << l.ut;
    }
    const Utfall vis = Arkiv({"vis", "1", "--json"});
    const auto v = nlohmann::json::parse(vis.ut);
    EXPECT_EQ(v["oppgitt"], "FT-37-43");
    EXPECT_EQ(v["leveranse"], 1);
    EXPECT_EQ(v["dom"], "stemmer");
    // The core name was not on the command line; it was taken from the delivery's part.
    EXPECT_EQ(v["kjerne"], "FT-37");
    EXPECT_EQ(v["inndata"]["od"], "9,50");

    const Utfall liste = Arkiv({"leveranser", "--json"});
    const auto lj = nlohmann::json::parse(liste.ut);
    ASSERT_EQ(lj.size(), 1u);
    EXPECT_EQ(lj[0]["antallKjerner"], 4);
    EXPECT_EQ(lj[0]["selger"], "Butikk X");

    const std::string pdf = (Mappe.Sti / "rapport.pdf").string();
    const Utfall sjekk = Arkiv({"sjekk", "1", "--materialer", Bibliotek, "-o", pdf});
    EXPECT_EQ(sjekk.status, 0) << sjekk.ut << sjekk.feil;
    EXPECT_NE(sjekk.ut.find("Leveranse: 4 kjerner oppgitt som FT-37-43 (Fair-Rite 43): 4 stemmer"),
              std::string::npos)
        << sjekk.ut;
    EXPECT_EQ(Les(pdf).rfind("%PDF-1.4", 0), 0u);

    // A core of the claimed part wound with one turn typed as two: status 3.
    ASSERT_EQ(Arkiv({"legg-til", "--leveranse", "1", "--n", "1", "--etikett", "feil",
                     "--materialer", Bibliotek, Ekte})
                  .status,
              0);
    const std::string csv = (Mappe.Sti / "rapport.csv").string();
    // With --json the result goes to the output while -o still writes the report, here as CSV by
    // its extension.
    const Utfall json = Arkiv({"sjekk", "1", "--json", "--materialer", Bibliotek, "-o", csv});
    EXPECT_EQ(json.status, 3) << json.feil;
    const auto j = nlohmann::json::parse(json.ut);
    EXPECT_EQ(j["oppgitt"], "FT-37-43 (Fair-Rite 43)");
    ASSERT_EQ(j["filer"].size(), 5u);
    // Index 4 is the core added last. Its wrong turns give an unsettled verdict, and that is
    // enough for status 3.
    EXPECT_EQ(j["filer"][4]["dom"], "uavklart");
    EXPECT_EQ(j["leveranse"]["antall"], 5);
    // The text is the core's ID followed by its label "feil", not a count of errors.
    EXPECT_EQ(j["leveranse"]["skillerSegUt"], nlohmann::json::array({"5 feil"}));
    EXPECT_NE(Les(csv).find("\r\n5;feil;uavklart;"), std::string::npos);

    // Deleting the delivery keeps the cores.
    ASSERT_EQ(Arkiv({"leveranse-slett", "1"}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(Arkiv({"liste", "--json"}).ut).size(), 5u);
    // An unknown delivery is status 1 here, while legg-til with an unknown --leveranse is status
    // 2, as the table in Bruksfeil shows.
    EXPECT_EQ(Arkiv({"sjekk", "1", "--materialer", Bibliotek}).status, 1);
}

TEST_F(ArkivLeveranseKommando, Bruksfeil)
{
    struct Tilfelle {
        std::vector<std::string> argumenter;
        int status;
        const char* iFeilen;
    };
    // The archive is empty for all of these. So sjekk 1 with rapport.txt, which answers about the
    // extension and not about a missing delivery, shows that the extension is judged first.
    const Tilfelle tabell[] = {
        {{"leveranse-ny", "--materialer", Bibliotek}, 2, "--oppgitt mangler"},
        {{"leveranse-ny", "--oppgitt", "44x", "--materialer", Bibliotek}, 2, "N\xC3\xA6rmeste navn"},
        {{"legg-til", "--leveranse", "7", "--materialer", Bibliotek, Ekte}, 2,
         "Fant ingen leveranse med id 7"},
        {{"legg-til", "--oppgitt", "44x", "--materialer", Bibliotek, Ekte}, 2, "--oppgitt"},
        {{"sjekk", "--materialer", Bibliotek}, 2, "oppgi \xC3\xA9n leveranse-ID"},
        {{"sjekk", "1", "-o", "rapport.txt", "--materialer", Bibliotek}, 2, ".pdf- eller .csv"},
        {{"leveranse-slett", "x"}, 2, "oppgi \xC3\xA9n ID"},
    };
    for (const Tilfelle& t : tabell) {
        const Utfall u = Arkiv(t.argumenter);
        EXPECT_EQ(u.status, t.status) << t.iFeilen << "\n" << u.feil;
        EXPECT_NE(u.feil.find(t.iFeilen), std::string::npos) << u.feil;
    }
    // Nothing was stored by the refused commands.
    EXPECT_EQ(nlohmann::json::parse(Arkiv({"liste", "--json"}).ut).size(), 0u);
}
