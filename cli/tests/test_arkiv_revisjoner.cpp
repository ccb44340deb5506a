// kjernfin-cli arkiv historikk and tilbake: a core's revisions listed as
// text and JSON, an earlier one made current again, and the errors.
#include "kommandotest.h"

#include "filer.h"

#include <nlohmann/json.hpp>

namespace {

const std::string Feltfil = std::string(KJERNFIN_FELTFILER) + "/known-core-t37-43.s1p";
const std::string Materialer = std::string(KJERNFIN_KILDEMAPPE) + "/materialer";

// Each test calls TreRevisjoner first and then works on core 1 with its three revisions.
class ArkivRevisjoner : public ::testing::Test {
protected:
    TMidlertidigMappe Mappe;
    std::string Arkiv = StiTekst(Mappe.Sti / "arkiv.sqlite");
    // What endre printed, kept because the next command in TreRevisjoner overwrites the local
    // result.
    std::string EndreUt;

    Utfall Kjor(std::vector<std::string> a)
    {
        a.insert(a.begin(), {"--arkiv", Arkiv});
        return KjorKommando("arkiv", a);
    }
    // The FT37-43 on 2 turns stored with N = 2, then changed to N = 1
    // (where the turn check speaks) and analysed again.
    void TreRevisjoner()
    {
        // The three commands give revision 1 (stored, N = 2), 2 (changed, N = 1) and 3 (analysed
        // again). The tests rely on this numbering. An ASSERT here only leaves this method, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        Utfall u = Kjor({"legg-til", "--materialer", Materialer, "--kjerne", "FT-37", "--n", "2",
                         "--etikett", "Skuff 2", Feltfil});
        ASSERT_EQ(u.status, 0) << u.feil;
        // No file is given: the new analysis uses the measurement already in the archive.
        u = Kjor({"endre", "1", "--materialer", Materialer, "--n", "1"});
        ASSERT_EQ(u.status, 0) << u.feil;
        EndreUt = u.ut;
        // This adds a revision even though neither the input nor the library has changed.
        u = Kjor({"analyser-alle", "--materialer", Materialer});
        ASSERT_EQ(u.status, 0) << u.feil;
    }
};

}  // namespace

TEST_F(ArkivRevisjoner, HistorikkSomTekstOgJson)
{
    ASSERT_NO_FATAL_FAILURE(TreRevisjoner());
    // The same measurement with another N gave another family: endre says so.
    EXPECT_NE(EndreUt.find("\nSamme m\xC3\xA5ling med N = 2: Fair-Rite 43 (svak), med N = 1: TDK N48 (svak). "
                           "Antall vindinger avgj\xC3\xB8r svaret her: tell dem f\xC3\xB8r du lagrer.\n"),
              std::string::npos)
        << EndreUt;
    Utfall u = Kjor({"historikk", "1"});
    ASSERT_EQ(u.status, 0) << u.feil;
    // Only text ended by a newline becomes a line, so a last line without one would be missing
    // from the count.
    const std::vector<std::string> linjer = [&] {
        std::vector<std::string> l;
        std::size_t start = 0, slutt;
        while ((slutt = u.ut.find('\n', start)) != std::string::npos) {
            l.push_back(u.ut.substr(start, slutt - start));
            start = slutt + 1;
        }
        return l;
    }();
    // A title, the column headings and one line for each of the three revisions: 1 + 1 + 3 = 5.
    ASSERT_EQ(linjer.size(), 5u) << u.ut;
    EXPECT_EQ(linjer[0], "Kjerne 1 \xC2\xABSkuff 2\xC2\xBB, 3 revisjoner:");
    EXPECT_EQ(linjer[1], "Rev | Tid | Hva | Kjerne | N | M\xC3\xA5lem\xC3\xA5te | Svar | Bibliotek");
    // Holds the separators on both sides, so that the checks below tie the turns, the way of
    // measuring and the answer together as neighbouring columns.
    const std::string maate = " | S11 refleksjon (toroiden direkte p\xC3\xA5 port 1) | ";
    // The time column varies from run to run, so the search starts after it and the revision
    // number is checked on its own. The 83 is tied to the library folder, and the test must follow
    // if that count changes.
    EXPECT_NE(linjer[2].find(" | lagret | FT-37 | 2" + maate + "Fair-Rite 43 (svak) | 83 materialer, "),
              std::string::npos)
        << linjer[2];
    EXPECT_EQ(linjer[2].rfind("1 | ", 0), 0u);
    // The turn check's text follows the answer in the same column; revision 1 had nothing to
    // report there.
    EXPECT_NE(linjer[3].find(" | endret | FT-37 | 1" + maate + "TDK N48 (svak) \xE2\x80\x93 Antall "
                             "vindinger ser feil ut: m\xC3\xA5lingen passer mye bedre med N = 2 enn med N = 1."),
              std::string::npos)
        << linjer[3];
    EXPECT_EQ(linjer[4].rfind("3 (gjeldende) | ", 0), 0u) << linjer[4];
    EXPECT_NE(linjer[4].find(" | analysert p\xC3\xA5 nytt | "), std::string::npos);

    u = Kjor({"historikk", "1", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    const nlohmann::json j = nlohmann::json::parse(u.ut);
    EXPECT_EQ(j["id"], 1);
    EXPECT_EQ(j["etikett"], "Skuff 2");
    const nlohmann::json& r = j["revisjoner"];
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i]["nr"], i + 1);
        // Exactly one revision is the current one, the last.
        EXPECT_EQ(r[i]["gjeldende"], i == 2);
        EXPECT_EQ(r[i]["kjerne"], "FT-37");
        EXPECT_EQ(r[i]["sikkerhet"], "svak");
        EXPECT_EQ(r[i]["bibliotek"].get<std::string>().rfind("83 materialer, ", 0), 0u);
    }
    EXPECT_EQ(r[0]["hva"], "lagret");
    // The turns are text, as they were typed, while nr and id are numbers.
    EXPECT_EQ(r[0]["n"], "2");
    EXPECT_EQ(r[0]["beste"], "Fair-Rite 43");
    // The key must be present with the value null. Since r is const, operator[] can't add a
    // missing key, and reading one is undefined.
    EXPECT_TRUE(r[0]["vindingssjekk"].is_null());
    EXPECT_EQ(r[1]["n"], "1");
    EXPECT_EQ(r[1]["beste"], "TDK N48");
    EXPECT_EQ(r[1]["vindingssjekk"].get<std::string>().rfind("Antall vindinger ser feil ut", 0), 0u);
    EXPECT_EQ(r[2]["hva"], "analysert p\xC3\xA5 nytt");
}

TEST_F(ArkivRevisjoner, TilbakeGjorEnTidligereGjeldendeSomEnNyRevisjon)
{
    ASSERT_NO_FATAL_FAILURE(TreRevisjoner());
    // The arguments are the core's ID and then the revision number. Going back deletes nothing:
    // the content of revision 1 is added as revision 4.
    Utfall u = Kjor({"tilbake", "1", "1"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut, "Kjerne 1 \xC2\xABSkuff 2\xC2\xBB er satt tilbake til revisjon 1 (ny revisjon 4): FT-37, "
                    "N = 2, S11 refleksjon (toroiden direkte p\xC3\xA5 port 1). Svar: Fair-Rite 43 (svak).\n");
    u = Kjor({"vis", "1", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    const nlohmann::json vis = nlohmann::json::parse(u.ut);
    // Both the input and the answer are those of revision 1 again, not only the answer.
    EXPECT_EQ(vis["inndata"]["n"], "2");
    EXPECT_EQ(vis["beste"], "Fair-Rite 43");
    u = Kjor({"historikk", "1", "--json"});
    const nlohmann::json r = nlohmann::json::parse(u.ut)["revisjoner"];
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3]["hva"], "tilbake til revisjon 1");
    // The source revision is also given as a number, so that a reader of the JSON needn't take it
    // out of the text in hva.
    EXPECT_EQ(r[3]["fraRevisjon"], 1);
    EXPECT_EQ(r[3]["gjeldende"], true);
    // Back again to the answer with N = 1: nothing was lost.
    u = Kjor({"tilbake", "1", "2"});
    ASSERT_EQ(u.status, 0) << u.feil;
    u = Kjor({"vis", "1", "--json"});
    EXPECT_EQ(nlohmann::json::parse(u.ut)["inndata"]["n"], "1");
}

TEST_F(ArkivRevisjoner, FeilSomVerdierPaaNorsk)
{
    ASSERT_NO_FATAL_FAILURE(TreRevisjoner());
    struct TTilfelle {
        std::vector<std::string> Argumenter;
        int Status;
        std::string Feil;  // the start of the error text
    };
    // Status 1 is for a core or revision that isn't in the archive, 2 for arguments that can't be
    // used, such as revision 0. The literal with \x93 is split before the 3 because a hex escape
    // takes every hex digit that follows, and \x933 would not fit in a char.
    const TTilfelle tilfeller[] = {
        {{"historikk", "7"}, 1, "Fant ingen kjerne med id 7 i arkivet.\n"},
        {{"historikk", "7", "--json"}, 1, "Fant ingen kjerne med id 7 i arkivet.\n"},
        {{"tilbake", "7", "1"}, 1, "Fant ingen kjerne med id 7 i arkivet.\n"},
        {{"tilbake", "1", "9"}, 1, "Kjerne 1 har ingen revisjon 9 (den har 1\xE2\x80\x93" "3).\n"},
        {{"historikk"}, 2, "kjernfin-cli arkiv historikk: oppgi \xC3\xA9n ID."},
        {{"historikk", "x"}, 2, "kjernfin-cli arkiv historikk: oppgi \xC3\xA9n ID."},
        {{"tilbake", "1"}, 2, "kjernfin-cli arkiv tilbake: oppgi ID og revisjonens nummer (REV)."},
        {{"tilbake", "1", "0"}, 2, "kjernfin-cli arkiv tilbake: oppgi ID og revisjonens nummer (REV)."},
    };
    for (const TTilfelle& t : tilfeller) {
        // The case with only "historikk" has no second argument, so the size is checked before it
        // is read.
        SCOPED_TRACE(t.Argumenter[0] + " " + (t.Argumenter.size() > 1 ? t.Argumenter[1] : ""));
        const Utfall u = Kjor(t.Argumenter);
        EXPECT_EQ(u.status, t.Status);
        // The output stays empty with --json too: the error is plain text in the error stream, not
        // a JSON object.
        EXPECT_EQ(u.ut, "");
        // Only the start is compared, so a message may go on after the given text.
        EXPECT_EQ(u.feil.rfind(t.Feil, 0), 0u) << u.feil;
    }
    // Nothing was changed by them.
    const Utfall u = Kjor({"historikk", "1", "--json"});
    // A refused tilbake adds no revision either.
    EXPECT_EQ(nlohmann::json::parse(u.ut)["revisjoner"].size(), 3u);
}

// An analysis without an answer is stored over an answer only with
// --lagre-uten-svar; the answer stays in the history.
TEST_F(ArkivRevisjoner, EndreLagrerIkkeUtenSvarOverEtSvarUtenAaBliBedtOmDet)
{
    ASSERT_NO_FATAL_FAILURE(TreRevisjoner());
    // Measured as s21 with 8 turns, this file gives no answer. The arguments are kept so that the
    // second run differs only by the added option.
    const std::vector<std::string> endre = {"endre", "1", "--materialer", Materialer, "--maate", "s21",
                                            "--n", "8"};
    Utfall u = Kjor(endre);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.ut, "");
    // The answer named is that of the current revision 3, found with N = 1, not the first one
    // stored.
    EXPECT_EQ(u.feil, "Den nye analysen har ikke noe svar, men kjerne 1 \xC2\xABSkuff 2\xC2\xBB har svaret "
                      "TDK N48 (svak) i arkivet; ingenting er endret. Gi --lagre-uten-svar for \xC3\xA5 lagre "
                      "den likevel (svaret blir liggende i historikken).\n");
    u = Kjor({"vis", "1", "--json"});
    // The new input is refused together with the missing answer, so N is still 1 and not 8.
    EXPECT_EQ(nlohmann::json::parse(u.ut)["inndata"]["n"], "1");
    std::vector<std::string> med = endre;
    med.push_back("--lagre-uten-svar");
    u = Kjor(med);
    ASSERT_EQ(u.status, 0) << u.feil;
    u = Kjor({"vis", "1", "--json"});
    const nlohmann::json vis = nlohmann::json::parse(u.ut);
    EXPECT_EQ(vis["inndata"]["n"], "8");
    // An empty string stands for no answer, both here and in the history.
    EXPECT_EQ(vis["beste"], "");
    u = Kjor({"historikk", "1", "--json"});
    const nlohmann::json r = nlohmann::json::parse(u.ut)["revisjoner"];
    ASSERT_EQ(r.size(), 4u);
    // Index 2 is revision 3, which still has its answer; the one without an answer was added after
    // it as revision 4.
    EXPECT_EQ(r[2]["beste"], "TDK N48");
    EXPECT_EQ(r[3]["beste"], "");
}
