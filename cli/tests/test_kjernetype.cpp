// The core's kind on the command line: --type for analyser (text and
// JSON), its usage errors and its colour rule, and the archive's legg-til,
// endre, vis and import column.
#include "kommandotest.h"

#include "filer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Feltfil = std::string(KJERNFIN_FELTFILER) + "/known-core-t37-43.s1p";
const std::string Materialer = std::string(KJERNFIN_KILDEMAPPE) + "/materialer";

// The options under test go in front and the fixed core, turns and file after them, so each test
// differs from the others only in what it passes.
Utfall Analyser(std::vector<std::string> a)
{
    a.insert(a.end(), {"--materialer", Materialer, "--kjerne", "FT-37", "--h", "3,2", "--n", "2",
                       Feltfil});
    return KjorKommando("analyser", a);
}

}  // namespace

TEST(KjernetypeKommando, AnalyserMedTypen)
{
    // The type given contradicts the measurement. That is a warning, not an error: the status is
    // still 0, and the text comes first in the output, ahead of the ordinary answer that starts
    // with "Data: ".
    const Utfall jern = Analyser({"--type", "jernpulver"});
    ASSERT_EQ(jern.status, 0) << jern.feil;
    EXPECT_EQ(jern.ut.rfind("Målingen passer ikke med jernpulver: µ ≈ 735 og R = X ved 18,690 MHz er "
                            "ferritt. Kjerner malt som jernpulver finnes. Svaret er gitt uten "
                            "kjernetypen.\nData: ",
                            0),
              0u)
        << jern.ut;
    // The capital letter is deliberate: the word is accepted in either case and comes back in
    // lower case.
    const Utfall json = Analyser({"--type", "Jernpulver", "--json"});
    ASSERT_EQ(json.status, 0) << json.feil;
    const nlohmann::json j = nlohmann::json::parse(json.ut);
    EXPECT_EQ(j["kjernetype"], "jernpulver");
    EXPECT_EQ(j["kjernetypeMotsagt"], true);
    // The same family as in the ferrite run below, so a contradicted type does not steer the
    // answer.
    EXPECT_EQ(j["familie"], "Fair-Rite 43");

    const Utfall ferritt = Analyser({"--type", "ferritt", "--json"});
    ASSERT_EQ(ferritt.status, 0) << ferritt.feil;
    const nlohmann::json f = nlohmann::json::parse(ferritt.ut);
    EXPECT_EQ(f["kjernetype"], "ferritt");
    EXPECT_EQ(f["kjernetypeMotsagt"], false);
    EXPECT_EQ(f["familie"], "Fair-Rite 43");
    // With no --type the kind is unknown, and an unknown kind cannot be contradicted.
    const nlohmann::json u = nlohmann::json::parse(Analyser({"--json"}).ut);
    EXPECT_EQ(u["kjernetype"], "ukjent");
    EXPECT_EQ(u["kjernetypeMotsagt"], false);
    // A colour code makes the core iron powder.
    const nlohmann::json farget = nlohmann::json::parse(Analyser({"--farge", "rød", "--json"}).ut);
    EXPECT_EQ(farget["kjernetype"], "jernpulver");
}

TEST(KjernetypeKommando, Bruksfeil)
{
    // A word outside the list, an empty word, and two options that exclude each other. The refused
    // word is quoted just as it was typed, so the empty one shows as «».
    for (const auto& [valg, melding] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--type", "malt"}, "--type: «malt» er verken ukjent, ferritt eller jernpulver."},
             {{"--type", ""}, "--type: «» er verken ukjent, ferritt eller jernpulver."},
             {{"--type", "ferritt", "--farge", "rød"},
              "--type ferritt passer ikke med --farge: en fargekode er jernpulverets."}}) {
        const Utfall u = Analyser(valg);
        EXPECT_EQ(u.status, 2) << valg[0];
        // The reason must come first and the usage text right after it, with nothing on standard
        // output that a script could take for a result.
        EXPECT_EQ(u.feil.rfind("kjernfin-cli analyser: " + melding + "\nBruk: kjernfin-cli analyser", 0), 0u)
            << u.feil;
        EXPECT_EQ(u.ut, "");
    }
    // Iron powder goes with a colour.
    EXPECT_EQ(Analyser({"--type", "jernpulver", "--farge", "rød"}).status, 0);
}

TEST(KjernetypeKommando, ArkivetHolderTypen)
{
    TMidlertidigMappe mappe;
    const std::string arkiv = StiTekst(mappe.Sti / "arkiv.sqlite");
    // Puts --arkiv ahead of the subcommand. All calls share one archive file, so each step starts
    // from what the former ones stored.
    auto kjor = [&](std::vector<std::string> a) {
        a.insert(a.begin(), {"--arkiv", arkiv});
        return KjorKommando("arkiv", a);
    };
    Utfall u = kjor({"legg-til", "--materialer", Materialer, "--kjerne", "FT-37", "--h", "3,2", "--n",
                     "2", "--type", "jernpulver", Feltfil});
    ASSERT_EQ(u.status, 0) << u.feil;
    // The first record in a new archive has number 1; the import further down relies on the
    // numbers that follow.
    u = kjor({"vis", "1"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("\nKjernetype: jernpulver (malt)\n"), std::string::npos) << u.ut;
    EXPECT_NE(u.ut.find("Målingen passer ikke med jernpulver: "), std::string::npos) << u.ut;
    nlohmann::json j = nlohmann::json::parse(kjor({"vis", "1", "--json"}).ut);
    EXPECT_EQ(j["inndata"]["kjernetype"], "jernpulver");

    // Changed to ferrite: the contradiction is gone; a colour makes it iron
    // powder again, and ferrite clears the colour.
    ASSERT_EQ(kjor({"endre", "1", "--materialer", Materialer, "--type", "ferritt"}).status, 0);
    u = kjor({"vis", "1"});
    // The kind is shown with a hint about the paint, and the warning must be gone: it follows the
    // record's present type, not the one it was added with.
    EXPECT_NE(u.ut.find("\nKjernetype: ferritt (umalt, grå eller svart)\n"), std::string::npos) << u.ut;
    EXPECT_EQ(u.ut.find("Målingen passer ikke med"), std::string::npos) << u.ut;
    // Only the colour is given here, yet it overrides the stored ferrite, since a colour code
    // implies iron powder.
    ASSERT_EQ(kjor({"endre", "1", "--materialer", Materialer, "--farge", "rød"}).status, 0);
    j = nlohmann::json::parse(kjor({"vis", "1", "--json"}).ut);
    EXPECT_EQ(j["inndata"]["kjernetype"], "jernpulver");
    // The short word is stored as the full name of the colour.
    EXPECT_EQ(j["inndata"]["fargekode"], "rød (-2)");
    // The other way round: ferrite and a colour cannot stand together, so the newest choice wins
    // and the colour is cleared to null, not to an empty text.
    ASSERT_EQ(kjor({"endre", "1", "--materialer", Materialer, "--type", "ferritt"}).status, 0);
    j = nlohmann::json::parse(kjor({"vis", "1", "--json"}).ut);
    EXPECT_EQ(j["inndata"]["kjernetype"], "ferritt");
    EXPECT_TRUE(j["inndata"]["fargekode"].is_null());

    // The import table's column; a word it does not know is the row's fault.
    fs::copy_file(Feltfil, mappe.Sti / "t37.s1p");
    mappe.Skriv("daarlig.csv", "fil;kjerne;h;n;type\nt37.s1p;FT-37;3,2;2;malt\n");
    u = kjor({"importer", "--materialer", Materialer, StiTekst(mappe.Sti / "daarlig.csv")});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("  linje 2: type «malt» er verken ukjent, ferritt eller jernpulver"),
              std::string::npos)
        << u.feil;
    // The same measurement twice gives two records. The second row leaves the type empty, which
    // means unknown and is not an error.
    mappe.Skriv("god.csv", "fil;kjerne;h;n;type\nt37.s1p;FT-37;3,2;2;ferritt\nt37.s1p;FT-37;3,2;2;\n");
    u = kjor({"importer", "--materialer", Materialer, StiTekst(mappe.Sti / "god.csv")});
    ASSERT_EQ(u.status, 0) << u.feil;
    // These are numbers 2 and 3, which also shows that the refused table stored nothing: its row
    // would have taken number 2.
    EXPECT_EQ(nlohmann::json::parse(kjor({"vis", "2", "--json"}).ut)["inndata"]["kjernetype"], "ferritt");
    EXPECT_EQ(nlohmann::json::parse(kjor({"vis", "3", "--json"}).ut)["inndata"]["kjernetype"], "ukjent");
    // The CSV export names the kind.
    const std::string csv = StiTekst(mappe.Sti / "ut.csv");
    ASSERT_EQ(kjor({"eksporter", "-o", csv}).status, 0);
    std::string tekst;
    // Binary mode keeps the bytes as they were written, with no line break conversion on Windows.
    std::ifstream inn(csv, std::ios::binary);
    tekst.assign(std::istreambuf_iterator<char>(inn), {});
    EXPECT_NE(tekst.find(";n;maate;type;"), std::string::npos) << tekst.substr(0, 200);
    // Records 1 and 2 are both ferrite with 2 turns by now, so either row satisfies this; the
    // header check above ties the third field to the type column.
    EXPECT_NE(tekst.find(";2;s11;ferritt;"), std::string::npos) << tekst;
}
