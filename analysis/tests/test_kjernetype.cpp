// The core's kind as evidence: the words, the kind of the library's
// materials, the other kind held down in the fit, the judgement and the turn
// check, and a measurement that contradicts the kind said so.
#include "maalingshjelp.h"

#include "inndata.h"
#include "kjernetype.h"
#include "kjoring.h"
#include "presentasjon.h"
#include "touchstone.h"

#include <gtest/gtest.h>

namespace {

// A T-50 (iron powder) measured as S21 series-through.
TAnalyseOppsett T50(int n)
{
    TAnalyseOppsett o = Oppsett(n);
    o.KjerneMaal = {12.7, 7.7, 4.83, n};
    return o;
}

std::vector<std::string> Linjer(const TAnalyseKjoring& k, std::size_t antall, const TAnalyseOppsett& o)
{
    return SammendragLinjer(k, antall, "syntetisk", o);
}

bool HarMerknad(const TAnalyseKjoring& k, const std::string& tekst)
{
    return k.Sammendrag.Merknader.find(tekst) != std::string::npos;
}

}  // namespace

TEST(Kjernetype, OrdeneOgBibliotekets)
{
    TKjernetype t = ktUkjent;
    EXPECT_TRUE(LesKjernetype(" Ferritt ", t));
    EXPECT_EQ(t, ktFerritt);
    EXPECT_TRUE(LesKjernetype("JERNPULVER", t));
    EXPECT_EQ(t, ktJernpulver);
    EXPECT_TRUE(LesKjernetype("", t));
    EXPECT_EQ(t, ktUkjent);
    EXPECT_FALSE(LesKjernetype("ferrit", t));
    EXPECT_FALSE(LesKjernetype("malt", t));
    EXPECT_STREQ(KjernetypeVisning(ktFerritt), "ferritt (umalt, grå eller svart)");
    EXPECT_STREQ(KjernetypeVisning(ktJernpulver), "jernpulver (malt)");
    EXPECT_EQ(KjernetypeNavnListe(), "ukjent, ferritt eller jernpulver");
    EXPECT_EQ(KjernetypeFraIndeks(7), ktUkjent);
    EXPECT_EQ(KjernetypeFraIndeks(-1), ktUkjent);

    // Every table of the library is of a kind: its type says which.
    const TMaterialer bib = LesBiblioteket();
    int ferritter = 0, jernpulvere = 0;
    for (const auto& m : bib) {
        const TKjernetype k = KjernetypeFor(*m);
        EXPECT_NE(k, ktUkjent) << m->Navn << " (" << m->Type << ")";
        EXPECT_EQ(k == ktJernpulver, m->Type == "jernpulver") << m->Navn;
        ferritter += k == ktFerritt;
        jernpulvere += k == ktJernpulver;
        EXPECT_FALSE(AnnenKjernetype(*m, ktUkjent));
        EXPECT_EQ(AnnenKjernetype(*m, ktFerritt), k == ktJernpulver) << m->Navn;
    }
    EXPECT_GT(ferritter, 60);
    EXPECT_GT(jernpulvere, 10);
    // A material of one's own is of no kind, and never held down.
    const auto egen = Flat("Eget", "egen måling", 100, 1e5, 1e8);
    EXPECT_EQ(KjernetypeFor(*egen), ktUkjent);
    EXPECT_FALSE(AnnenKjernetype(*egen, ktJernpulver));
    EXPECT_EQ(KjernetypeFor(*Flat("M", "MgZn", 100, 1e5, 1e8)), ktFerritt);
}

// A colour code is an iron powder's, whatever the kind's box says.
TEST(Kjernetype, FargekodeErJernpulver)
{
    TInndata inn;
    TAnalyseOppsett o;
    LesInndata(inn, o);
    EXPECT_EQ(o.Kjernetype, ktUkjent);
    inn.Kjernetype = ktFerritt;
    LesInndata(inn, o);
    EXPECT_EQ(o.Kjernetype, ktFerritt);
    inn.Fargekode = 2;
    LesInndata(inn, o);
    EXPECT_EQ(o.Kjernetype, ktJernpulver);
    inn.Fargekode = 0;
    inn.Kjernetype = 9;
    LesInndata(inn, o);
    EXPECT_EQ(o.Kjernetype, ktUkjent);
}

// The other kind's materials are fitted as before; their cost counts
// KjernetypeFaktor times, the free fit's error is theirs.
TEST(Kjernetype, DenAndreTypenHoldesNedeITilpasningen)
{
    const TMaterialer bib = LesBiblioteket();
    const TAnalyseOppsett uten = Oppsett(8);
    const TPunkter p = Maaling(Finn(bib, "Fair-Rite 43"), uten, 8, 1.0, 2.0, 10.0);
    TAnalyseKjoring k;
    KjorAnalyse(p, uten, bib, k);
    TAnalyseOppsett med = uten;
    med.Kjernetype = ktFerritt;
    TResultater a, b;
    TilpassMaterialer(k.ZPunkter, &bib, uten, a);
    TilpassMaterialer(k.ZPunkter, &bib, med, b);
    ASSERT_EQ(a.size(), b.size());
    int holdt = 0;
    for (const TResultat& r : a) {
        EXPECT_FALSE(r.AnnenKjernetype);
        const auto s = std::find_if(b.begin(), b.end(),
                                    [&](const TResultat& x) { return x.Material == r.Material; });
        ASSERT_NE(s, b.end());
        EXPECT_EQ(s->AnnenKjernetype, KjernetypeFor(*r.Material) == ktJernpulver) << r.Material->Navn;
        if (!std::isfinite(r.Kostnad)) continue;
        EXPECT_DOUBLE_EQ(s->Kostnad, r.Kostnad * (s->AnnenKjernetype ? KjernetypeFaktor : 1.0))
            << r.Material->Navn;
        EXPECT_EQ(s->FriFeil, r.FriFeil);
        holdt += s->AnnenKjernetype;
    }
    EXPECT_GT(holdt, 10);
}

// A ferrite of one turn given three is explained by an iron powder at three
// when the kind is not known, and the turn check finds nothing; with
// "ferritt" the iron powders are held down in the fit and in the turn
// check, which finds the one turn and the ferrite.
TEST(Kjernetype, FerrittMedFeilNForklaresIkkeAvJernpulver)
{
    const TMaterialer bib = LesBiblioteket();
    TAnalyseOppsett o = Oppsett(3);
    const TPunkter p = Maaling(Finn(bib, "Fair-Rite 61"), o, 1, 1.0, 2.0, 20.0, 300, 1e5, 1e8);
    TAnalyseKjoring uten;
    KjorAnalyse(p, o, bib, uten);
    ASSERT_FALSE(uten.Resultater.empty());
    EXPECT_EQ(KjernetypeFor(*uten.Resultater[0].Material), ktJernpulver)
        << uten.Resultater[0].Material->Navn;
    EXPECT_EQ(uten.Vurdering.ForeslaattN, 0);

    o.Kjernetype = ktFerritt;
    TAnalyseKjoring med;
    KjorAnalyse(p, o, bib, med);
    EXPECT_EQ(med.MotsagtKjernetype, ktUkjent);
    EXPECT_EQ(med.Vurdering.ForeslaattN, 1);
    ASSERT_NE(med.Vurdering.VedForeslaattN.Beste, nullptr);
    EXPECT_EQ(med.Vurdering.VedForeslaattN.Familie, "Fair-Rite 61");
    // With the N given, too, the answer is a ferrite.
    EXPECT_EQ(KjernetypeFor(*med.Resultater[0].Material), ktFerritt) << med.Resultater[0].Material->Navn;
    const auto linjer = Linjer(med, p.size(), o);
    ASSERT_FALSE(linjer.empty());
    EXPECT_EQ(linjer[0].rfind("Antall vindinger ser feil ut", 0), 0u) << linjer[0];
    EXPECT_FALSE(Har(linjer, "Målingen passer ikke med"));
}

// Where the best with the N given is still of the other kind, that speaks
// for the N the turn check found.
TEST(Kjernetype, DenAndreTypenVedOppgittNTalerForDenAndreN)
{
    const TMaterialer bib = LesBiblioteket();
    TAnalyseOppsett o = Oppsett(3);
    o.KjerneMaal = {9.5, 4.75, 3.2, 3};
    const TPunkter p = Maaling(Finn(bib, "Fair-Rite 44"), o, 1, 1.0, 2.0, 20.0, 300, 1e5, 1e8);
    o.Kjernetype = ktFerritt;
    TAnalyseKjoring k;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.Vurdering.ForeslaattN, 1);
    ASSERT_FALSE(k.Resultater.empty());
    const TMaterial& ved3 = *k.Resultater[0].Material;
    ASSERT_EQ(KjernetypeFor(ved3), ktJernpulver) << ved3.Navn;
    EXPECT_TRUE(HarMerknad(k, "Kjernetypen (ferritt) taler også for N = 1: med N = 3 er beste treff " +
                                  ved3.Navn + " (jernpulver)."))
        << k.Sammendrag.Merknader;
}

// An iron powder said to be a ferrite: the measurement contradicts it, the
// summary says so first and why, and the answer is the one without the
// kind.
TEST(Kjernetype, JernpulverOppgittSomFerrittMotsies)
{
    const TMaterialer bib = LesBiblioteket();
    TAnalyseOppsett o = T50(10);
    const TPunkter p = Maaling(Finn(bib, "Micrometals -2"), o, 10, 1.0, 2.0, 10.0, 300, 1e5, 1e8);
    TAnalyseKjoring uten;
    KjorAnalyse(p, o, bib, uten);
    o.Kjernetype = ktFerritt;
    TAnalyseKjoring k;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.MotsagtKjernetype, ktFerritt);
    EXPECT_EQ(k.Vurdering.Familie, uten.Vurdering.Familie);
    EXPECT_EQ(k.Vurdering.Familie, "Micrometals -2");
    EXPECT_EQ(k.Vurdering.Sikkerhet, uten.Vurdering.Sikkerhet);
    const auto linjer = Linjer(k, p.size(), o);
    ASSERT_FALSE(linjer.empty());
    EXPECT_EQ(linjer[0].rfind("Målingen passer ikke med ferritt: µ ≈ ", 0), 0u) << linjer[0];
    EXPECT_NE(linjer[0].find("·X ved "), std::string::npos) << linjer[0];
    EXPECT_NE(linjer[0].find(" er jernpulver. Jernpulverkjerner uten maling finnes. Svaret er gitt "
                             "uten kjernetypen."),
              std::string::npos)
        << linjer[0];
    // The right kind is not contradicted and changes nothing here.
    o.Kjernetype = ktJernpulver;
    TAnalyseKjoring riktig;
    KjorAnalyse(p, o, bib, riktig);
    EXPECT_EQ(riktig.MotsagtKjernetype, ktUkjent);
    EXPECT_EQ(riktig.Vurdering.Familie, "Micrometals -2");
    EXPECT_FALSE(Har(Linjer(riktig, p.size(), o), "Målingen passer ikke"));
}

// The project's real FT37-43 file said to be iron powder: contradicted in
// the words of the reason, with N right and with N wrong (the curve's shape
// says ferrite whatever the turns).
TEST(Kjernetype, EkteFt37Med43OppgittSomJernpulver)
{
    const TMaterialer bib = LesBiblioteket();
    TPunkter p;
    double z0 = 50;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(std::filesystem::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p", p,
                              z0, melding))
        << melding;
    TAnalyseOppsett o = Oppsett(2);
    o.Maate = mmS11Refleksjon;
    o.ZMin = 2;
    o.ZMax = 2000;
    o.KjerneMaal = {9.55, 4.75, 3.2, 2};
    o.Kjernetype = ktJernpulver;
    TAnalyseKjoring k;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.MotsagtKjernetype, ktJernpulver);
    EXPECT_EQ(k.Vurdering.Familie, "Fair-Rite 43");
    ASSERT_FALSE(k.Innledning.empty());
    EXPECT_EQ(k.Innledning[0], "Målingen passer ikke med jernpulver: µ ≈ 730 og R = X ved 18,690 MHz er "
                               "ferritt. Kjerner malt som jernpulver finnes. Svaret er gitt uten "
                               "kjernetypen.");
    o.KjerneMaal.N = 4;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.MotsagtKjernetype, ktJernpulver);
    EXPECT_EQ(k.Vurdering.ForeslaattN, 2);
    EXPECT_EQ(k.Vurdering.VedForeslaattN.Familie, "Fair-Rite 43");
    ASSERT_FALSE(k.Innledning.empty());
    // µ for the N of the answer.
    EXPECT_EQ(k.Innledning[0].rfind("Målingen passer ikke med jernpulver: µ ≈ 730 og ", 0), 0u)
        << k.Innledning[0];
    // Said to be a ferrite, the same answer without a word on the kind.
    o.KjerneMaal.N = 2;
    o.Kjernetype = ktFerritt;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.MotsagtKjernetype, ktUkjent);
    EXPECT_EQ(k.Vurdering.Familie, "Fair-Rite 43");
    EXPECT_TRUE(k.Innledning.empty());
}

// Two materials of one shape, the ferrite a little closer to the level: with
// "jernpulver" the iron powder is the answer, and the notes say that the
// kind decided it.
TEST(Kjernetype, NaarKjernetypenAvgjorSierMerknadeneDet)
{
    TMaterialer bib;
    bib.push_back(Flat("Ferritt A", "NiZn", 100, 1e5, 1e8));
    bib.push_back(Flat("Jernpulver B", "jernpulver", 112, 1e5, 1e8));
    TAnalyseOppsett o = Oppsett(10);
    const TPunkter p = Maaling(*bib[0], o, 10, 1.0, 1.0, 0.0);
    TAnalyseKjoring k;
    KjorAnalyse(p, o, bib, k);
    ASSERT_FALSE(k.Resultater.empty());
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Ferritt A");
    EXPECT_FALSE(HarMerknad(k, "Uten kjernetypen"));
    o.Kjernetype = ktJernpulver;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.MotsagtKjernetype, ktUkjent);
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Jernpulver B");
    EXPECT_TRUE(HarMerknad(k, "Uten kjernetypen (jernpulver) passer Ferritt A (ferritt) like godt eller "
                              "bedre; svaret følger kjernetypen."))
        << k.Sammendrag.Merknader;
    // Said to be a ferrite, the ferrite is the answer as without the kind.
    o.Kjernetype = ktFerritt;
    KjorAnalyse(p, o, bib, k);
    EXPECT_EQ(k.Resultater[0].Material->Navn, "Ferritt A");
    EXPECT_FALSE(HarMerknad(k, "Uten kjernetypen"));
}
