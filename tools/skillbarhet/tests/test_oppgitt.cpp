// The check of a claimed material holds its floors on a small ensemble with
// a fixed seed (held out: the criteria were set on seeds 101 and 505):
// genuine cores, each made within its own maker's tolerance, are judged
// "stemmer ikke" in at most 2 % of the cases of each class, and cores of
// another family of the class are judged "stemmer" in at most 10 % of the
// claims where the mixes are not one another's equivalents (15 % for MnZn).
#include "oppgitt.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const TMaterialer& Biblioteket()
{
    static const TMaterialer b = [] {
        TMaterialer m;
        std::string feiltekst;
        LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", m, feiltekst);
        return m;
    }();
    return b;
}

}  // namespace

TEST(OppgittMateriale, GulveneHolderPaaEnFastSamling)
{
    ASSERT_GT(Biblioteket().size(), 80u);
    constexpr std::uint32_t Fro = 2;
    constexpr int Antall = 80;
    const std::vector<TProeve> proever = LagEkteProever(Biblioteket(), Antall, Fro);
    ASSERT_EQ(proever.size(), static_cast<std::size_t>(Antall));
    // Every genuine core lies within its own maker's tolerance.
    for (const TProeve& p : proever) {
        EXPECT_GE(p.MuSkala, 1.0 - p.Material->ToleranseUnder - 1e-12) << p.Material->Navn;
        EXPECT_LE(p.MuSkala, 1.0 + p.Material->ToleranseOver + 1e-12) << p.Material->Navn;
    }
    TOppgittRater r;
    VurderOppgitt(proever, Biblioteket(), Fro, r);
    EXPECT_EQ(r.Proever, Antall);
    int ekte = 0, tilsvarende = 0, tilsvarendeStemmer = 0;
    for (const auto& [klasse, k] : r.Klasser) {
        SCOPED_TRACE(klasse);
        ekte += k.Ekte.Antall();
        EXPECT_LE(k.Ekte.StemmerIkke, 0.02 * k.Ekte.Antall())
            << k.Ekte.StemmerIkke << " av " << k.Ekte.Antall();
        // The check speaks: most genuine cores are judged "stemmer".
        EXPECT_GE(k.Ekte.Stemmer, 0.6 * k.Ekte.Antall());
        // The makers' MnZn power ferrites lie close to one another in level,
        // loss and shape, also where they are not equivalents (µi just
        // outside each other's tolerance): 9–12 % on the tuning seeds and
        // the held-out ones, so the floor there is 15 %.
        const double grense = klasse == "MnZn" ? 0.15 : 0.10;
        EXPECT_LE(k.Annen.Stemmer, grense * k.Annen.Antall())
            << k.Annen.Stemmer << " av " << k.Annen.Antall();
        tilsvarende += k.Tilsvarende.Antall();
        tilsvarendeStemmer += k.Tilsvarende.Stemmer;
    }
    EXPECT_EQ(ekte, Antall);
    // An equivalent of the claim mostly passes: it is one in practice.
    EXPECT_GT(tilsvarende, 10);
    EXPECT_GE(tilsvarendeStemmer, 0.5 * tilsvarende);
    // The report has a row per class and both groups.
    const std::vector<std::string> linjer = OppgittRapport(r, Antall, Fro);
    int rader = 0;
    for (const std::string& l : linjer) {
        rader += l.find("egen familie") != std::string::npos && l.rfind("Oppgitt", 0) != 0;
    }
    EXPECT_EQ(rader, static_cast<int>(r.Klasser.size()) + 1);
}

TEST(OppgittMateriale, SammeFroGirSammeDommer)
{
    const auto a = LagEkteProever(Biblioteket(), 6, 9);
    const auto b = LagEkteProever(Biblioteket(), 6, 9);
    TOppgittRater ra, rb;
    VurderOppgitt(a, Biblioteket(), 9, ra);
    VurderOppgitt(b, Biblioteket(), 9, rb);
    ASSERT_EQ(ra.Par.size(), rb.Par.size());
    for (const auto& [par, t] : ra.Par) {
        EXPECT_EQ(t.Stemmer, rb.Par[par].Stemmer) << par.first << " / " << par.second;
        EXPECT_EQ(t.StemmerIkke, rb.Par[par].StemmerIkke);
    }
}
