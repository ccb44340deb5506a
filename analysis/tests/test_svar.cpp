// The answer a user acts on: the best with its equivalents, the prediction
// set, a fit that fits nothing, a level that points to other dimensions,
// and a method the data contradict.
#include "familie.h"
#include "kjerner.h"
#include "kjoring.h"
#include "kontroll.h"
#include "maalingshjelp.h"
#include "presentasjon.h"
#include "relaksasjon.h"
#include "vurdering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

bool Inneholder(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

TKjerner LesStandardkjerner()
{
    TKjerner k;
    EXPECT_TRUE(LesKjerner(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "kjerner.txt", k));
    return k;
}

}  // namespace

// ------------------------------------------------------------ equivalents

TEST(Tilsvarende, RegelenPaaBiblioteket)
{
    const TMaterialer b = LesBiblioteket();
    struct Tilfelle {
        const char* a;
        const char* b;
        bool tilsvarende;
    };
    const Tilfelle tabell[] = {
        // Two tables of one mix are one family.
        {"Fair-Rite 43", "Fair-Rite 43 (eldre tabell)", true},
        {"Fair-Rite 61", "Fair-Rite 61 (eldre tabell)", true},
        // µi 816 and 794 within each other's tolerance, curves 0,05 apart.
        {"Fair-Rite 43", "TDK K10", true},
        {"Fair-Rite 43 (eldre tabell)", "TDK K10", true},
        // 44 has µi 538: outside 43's −20 %.
        {"Fair-Rite 43", "Fair-Rite 44", false},
        // 46 is MgZn, another class.
        {"Fair-Rite 43", "Fair-Rite 46", false},
        {"Fair-Rite 61", "TDK K1", false},
        {"Micrometals -6", "Micrometals -7", true},
        {"Micrometals -18", "Micrometals -19", true},
        {"Micrometals -2", "Micrometals -52", false},
        {"Fair-Rite 77", "Fair-Rite 78", true},
        {"Fair-Rite 77", "Fair-Rite 43", false},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(std::string(t.a) + " / " + t.b);
        const TMaterial& a = Finn(b, t.a);
        const TMaterial& c = Finn(b, t.b);
        EXPECT_EQ(Tilsvarende(a, c), t.tilsvarende);
        EXPECT_EQ(Tilsvarende(c, a), t.tilsvarende);
    }
    // The families named for 43 are the other families only, once each.
    EXPECT_EQ(TilsvarendeFamilier(Finn(b, "Fair-Rite 43"), b), std::vector<std::string>{"TDK K10"});
    EXPECT_EQ(TilsvarendeFamilier(Finn(b, "TDK K10"), b),
              std::vector<std::string>{"Fair-Rite 43"});
}

// The distance is the largest between two published tables of one mix in
// the shipped library: the rule is the library's own.
TEST(Tilsvarende, AvstandenErBibliotekets)
{
    const TMaterialer b = LesBiblioteket();
    double storst = 0.0;
    std::string par;
    for (const auto& x : b) {
        for (const auto& y : b) {
            if (x.get() == y.get() || !SammeFamilie(*x, *y)) continue;
            const double d = KurveAvstand(*x, *y);
            if (d > storst) {
                storst = d;
                par = x->Navn + " / " + y->Navn;
            }
        }
    }
    EXPECT_LE(storst, TilsvarendeAvstand) << par;
    EXPECT_GT(storst, TilsvarendeAvstand - 0.01) << par;
    EXPECT_NE(par.find("Fair-Rite 43"), std::string::npos) << par;
}

// Each condition of the rule on its own: class, tolerance, curve.
TEST(Tilsvarende, HverBetingelseForSeg)
{
    const auto a = Relaksasjon("A", 800, 10e6, 1e4, 1e9, 60);
    struct Tilfelle {
        const char* hva;
        double mui, fr;
        const char* type;
        double toleranse;
        bool tilsvarende;
    };
    const Tilfelle tabell[] = {
        {"samme kurve", 800, 10e6, "NiZn", 0.25, true},
        {"annen klasse", 800, 10e6, "MnZn", 0.25, false},
        {"µi 1,2 ×, innenfor ±25 %", 960, 10e6, "NiZn", 0.25, true},
        {"µi 1,2 ×, utenfor ±10 %", 960, 10e6, "NiZn", 0.10, false},
        {"µi 1,3 ×", 1040, 10e6, "NiZn", 0.25, false},
        {"dispersjonen 3 × høyere", 800, 30e6, "NiZn", 0.25, false},
        {"dispersjonen 1,1 × høyere", 800, 11e6, "NiZn", 0.25, true},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.hva);
        auto b = Relaksasjon("B", t.mui, t.fr, 1e4, 1e9, 60);
        b->Type = t.type;
        b->ToleranseUnder = b->ToleranseOver = t.toleranse;
        a->ToleranseUnder = a->ToleranseOver = t.toleranse;
        EXPECT_EQ(Tilsvarende(*a, *b), t.tilsvarende) << KurveAvstand(*a, *b);
    }
    // Curves that share too little of the band are not compared.
    const auto lav = Relaksasjon("Lav", 800, 10e6, 1e3, 60e3, 10);
    EXPECT_TRUE(std::isnan(KurveAvstand(*a, *lav)));
    EXPECT_FALSE(Tilsvarende(*a, *lav));
}

// A material of one's own gets its equivalents by the same rule.
TEST(Tilsvarende, EgneMaterialerEtterSammeRegel)
{
    TMaterialer b = LesBiblioteket();
    auto egen = std::make_unique<TMaterial>(Finn(b, "Fair-Rite 43"));
    egen->Navn = "Min kjerne fra posen";
    egen->ToleranseUnder = egen->ToleranseOver = 0.25;
    egen->ToleranseAntatt = true;
    const TMaterial* m = egen.get();
    b.push_back(std::move(egen));
    const std::vector<std::string> t = TilsvarendeFamilier(*m, b);
    EXPECT_TRUE(Inneholder(t, "Fair-Rite 43")) << t.size();
    EXPECT_TRUE(Inneholder(t, "TDK K10"));
    EXPECT_FALSE(Inneholder(t, "Fair-Rite 44"));
}

// The answer names the best with its equivalents, and the grade is the
// grade of that answer: an equivalent close behind does not lower it.
TEST(Tilsvarende, SvaretOgGradenGjelderBesteMedTilsvarende)
{
    TMaterialer b;
    b.push_back(Relaksasjon("A", 800, 5e6, 1e4, 1e9, 50));
    b.push_back(Relaksasjon("A2", 790, 5.05e6, 1e4, 1e9, 50));  // an equivalent
    b.push_back(Relaksasjon("Fjern", 150, 60e6, 1e4, 1e9, 50));
    const TAnalyseOppsett o = Oppsett(4);
    const TPunkter pk = Maaling(*b[0], o, 4, 1.0, 2.0, 0.0);
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, b, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_EQ(k.Vurdering.Tilsvarende, std::vector<std::string>{"A2"});
    EXPECT_FALSE(k.Vurdering.MarginForLiten);
    EXPECT_EQ(k.Vurdering.Sikkerhet, skGod);
    const auto linjer = SammendragLinjer(k, pk.size(), "s", o);
    EXPECT_TRUE(Har(linjer, "Beste treff: A eller tilsvarende (A2)."));
    EXPECT_TRUE(Har(linjer, "Med 95 % sikkerhet er kjernen A eller et tilsvarende materiale."));
}

// With the leads a large part of the measurement and no Ls given the
// robust fit was right in fewer than half of such calibration cases: the
// grade is "svak" whatever the margin, and says why; with Ls given it is not.
TEST(Tilsvarende, UkjenteTilledningerGirSvak)
{
    TMaterialer b;
    b.push_back(Relaksasjon("A", 150, 20e6, 1e4, 1e9, 50));
    b.push_back(Relaksasjon("Fjern", 2000, 1e6, 1e4, 1e9, 50));
    TAnalyseOppsett o = Oppsett(1);
    o.ZMin = 0.05;
    const TPunkter pk = Maaling(*b[0], o, 1, 1.0, 2.0, 0.0, 300, 1e6, 5e7);
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, b, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_TRUE(k.Vurdering.TilledningUkjent);
    EXPECT_EQ(k.Vurdering.Grunnlag, skGod);
    EXPECT_EQ(k.Vurdering.Sikkerhet, skSvak);
    EXPECT_TRUE(Har(SammendragLinjer(k, pk.size(), "s", o),
                    "Senket fordi tilledningene kan være en stor del av målingen og Ls ikke er "
                    "oppgitt."));
    o.LsNH = 0.0;
    KjorAnalyse(pk, o, b, k);
    EXPECT_FALSE(k.Vurdering.TilledningUkjent);
    EXPECT_EQ(k.Vurdering.Sikkerhet, skGod);
}

// ------------------------------------------------------------ the set

TEST(Sett, TerskelenEtterTilpasningOgTilledninger)
{
    TAnalyseOppsett o;
    o.Robust = true;
    EXPECT_EQ(SettTerskel(o, false), SettQRobust);
    EXPECT_EQ(SettTerskel(o, true), SettQRobustTilledning);
    o.UkjenteMaal = true;
    EXPECT_EQ(SettTerskel(o, false), SettQUkjente);
    EXPECT_EQ(SettTerskel(o, true), SettQUkjenteTilledning);
    o.Robust = false;
    EXPECT_EQ(SettTerskel(o, false), SettQKlassisk);
    // With the leads unknown far more fits, and the set is wider.
    EXPECT_GT(SettQRobustTilledning, SettQRobust);
}

// ------------------------------------------------------- a fit that fits nothing

TEST(PasserIkke, GrenseneFraKalibreringen)
{
    const auto m = Relaksasjon("A", 800, 10e6);
    struct Tilfelle {
        double z, fase;
        bool passerIkke;
    };
    const Tilfelle tabell[] = {
        {0.116, 8.6, false},  // the project's real FT37-43 file, 2 turns
        {0.15, 9.4, false},   {0.17, 9.4, false}, {0.15, 9.6, false},
        {0.17, 9.6, true},    {0.19, 10.0, true},  // both beyond the 99th percentiles
        {0.24, 9.4, false},   {0.26, 1.0, true},   {0.10, 12.1, true},
    };
    for (const Tilfelle& t : tabell) {
        TResultat r;
        r.Material = m.get();
        r.Feil = 0.2;
        r.Kostnad = 0.2;
        r.ZAvvik = t.z;
        r.Fasefeil = t.fase;
        EXPECT_EQ(PasserIkkeGodt(r), t.passerIkke) << t.z << " " << t.fase;
    }
}

// What leads the summary when nothing fits: the shape that fits best, the
// level it needs and the turns that level points to.
TEST(PasserIkke, KurveformenOgNivaaetLeder)
{
    const auto m = Relaksasjon("Fair-Rite 43", 800, 10e6);
    const auto annen = Relaksasjon("Micrometals -45", 100, 100e6);
    TAnalyseKjoring k;
    k.GyldigeMaal = true;
    k.Sammendrag.AntGyldige = k.Sammendrag.AntIAnalyse = 200;
    TResultat r;
    r.Material = annen.get();
    r.Feil = r.Kostnad = 0.3;
    r.ZAvvik = 0.213;
    r.Fasefeil = 13.0;
    k.Resultater = {r};
    TVurdering& v = k.Vurdering;
    v.HarSvar = true;
    v.Familie = v.FamilieVisning = "Micrometals -45";
    v.Sett = {"Micrometals -45"};
    v.AntISettet = 1;
    v.Grunnlag = skMiddels;
    v.Sikkerhet = skSvak;
    v.PasserIkke = true;
    v.FormBeste = m.get();
    v.FormNivaa = 1.0 / 9.0;
    TAnalyseOppsett o;
    o.Robust = true;
    o.KjerneMaal = {9.53, 4.75, 3.18, 3};
    const auto linjer = SammendragLinjer(k, 300, "s", o);
    ASSERT_GE(linjer.size(), 3u);
    EXPECT_EQ(linjer[0], "Ingen av materialene passer godt med disse målene og vindingene (beste "
                         "treff: avvik i |Z| 21 %, fasefeil 13°).");
    EXPECT_EQ(linjer[1], "Kurveformen passer best med Fair-Rite 43, men bare med µ-nivå 9,0 × "
                         "lavere: sjekk N (1?) og målene.");
    EXPECT_TRUE(Har(linjer, "Senket fordi ingen av materialene passer godt."));
    // At its own level the shape says the material may be missing.
    v.FormNivaa = 1.1;
    EXPECT_EQ(SammendragLinjer(k, 300, "s", o)[1],
              "Kurveformen passer best med Fair-Rite 43 på katalogens nivå: materialet finnes "
              "kanskje ikke i biblioteket, eller målingen har feil (målemåten, kalibreringen).");
}

// A 43 core given three times its turns: the level is nine times too low.
// The summary must either name the right turns or lead with the shape
// that fits at another level; it never names an iron powder as a sure
// answer.
TEST(PasserIkke, FerrittMedTreGangerVindingene)
{
    const TMaterialer b = LesBiblioteket();
    const TMaterial& m43 = Finn(b, "Fair-Rite 43");
    TAnalyseOppsett o = Oppsett(2);
    o.KjerneMaal = {9.53, 4.75, 3.18, 2};  // FT-37
    const TPunkter pk = Maaling(m43, o, 2, 1.0, 2.0, 10.0, 300, 1e5, 5e7);
    TAnalyseOppsett gitt = o;
    gitt.KjerneMaal.N = 6;
    TAnalyseKjoring k;
    KjorAnalyse(pk, gitt, b, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    const TVurdering& v = k.Vurdering;
    const bool riktigN = v.ForeslaattN == 2;
    const bool formen = v.PasserIkke && v.FormBeste != nullptr &&
                        MaterialFamilie(*v.FormBeste) == "Fair-Rite 43";
    EXPECT_TRUE(riktigN || formen) << v.ForeslaattN << " " << v.Familie;
    EXPECT_LE(v.Sikkerhet, skSvak);
}

// ------------------------------------------------------- wrong dimensions

// A file of an FT-240 analysed as an FT-37: the level is three times too
// high, which the turns explain only roughly and the FT-240's L0 exactly.
TEST(Maal, FeilKjerneNevnesSomForklaring)
{
    const TMaterialer b = LesBiblioteket();
    const TKjerner kjerner = LesStandardkjerner();
    const TMaterial& m43 = Finn(b, "Fair-Rite 43");
    TAnalyseOppsett sann = Oppsett(2);
    sann.KjerneMaal = {61.0, 35.55, 12.7, 2};  // FT-240
    const TPunkter pk = Maaling(m43, sann, 2, 1.0, 2.0, 5.0, 300, 1e5, 5e7);
    TAnalyseOppsett gitt = sann;
    gitt.KjerneMaal = {9.5, 4.75, 3.3, 2};  // FT-37
    gitt.Kjerner = &kjerner;
    TAnalyseKjoring k;
    KjorAnalyse(pk, gitt, b, k);
    ASSERT_TRUE(k.Vurdering.HarSvar);
    EXPECT_TRUE(Inneholder(k.Vurdering.AndreKjerner, "FT-240")) << k.Vurdering.AndreKjerner.size();
    for (const std::string& navn : k.Vurdering.AndreKjerner) {
        EXPECT_EQ(navn.rfind("FT-", 0), 0u) << navn;  // ferrite cores for a ferrite
    }
    const auto linjer = SammendragLinjer(k, pk.size(), "s", gitt);
    EXPECT_TRUE(Har(linjer, "Eller er målene feil: med N = 2 passer nivået med en kjerne med "));
    EXPECT_TRUE(Har(linjer, "FT-240"));

    // The right core says nothing of other dimensions.
    TAnalyseOppsett riktig = sann;
    riktig.Kjerner = &kjerner;
    KjorAnalyse(pk, riktig, b, k);
    EXPECT_TRUE(k.Vurdering.AndreKjerner.empty());
    EXPECT_FALSE(Har(SammendragLinjer(k, pk.size(), "s", riktig), "Eller er målene feil"));
}

// Too little data for an answer is too little for another N: one turn of
// Micrometals -19 on an FT-37 with 30 nH of leads, S21 series, leaves a
// tenth of the points usable.
TEST(Maal, ForLiteDataForeslaarIngenAndreVindinger)
{
    const TMaterialer b = LesBiblioteket();
    const TKjerner kjerner = LesStandardkjerner();
    TAnalyseOppsett o = Oppsett(1);
    o.KjerneMaal = {9.53, 4.75, 3.18, 1};
    o.ZMin = 10.0;
    o.Kjerner = &kjerner;
    const TPunkter pk = Maaling(Finn(b, "Micrometals -19"), o, 1, 1.0, 2.0, 30.0, 316, 5e4, 1e8);
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, b, k);
    EXPECT_TRUE(k.Vurdering.ForLiteData) << k.Vurdering.ForLiteDataGrunn;
    EXPECT_EQ(k.Vurdering.ForeslaattN, 0);
    EXPECT_TRUE(k.Vurdering.AndreKjerner.empty());
    EXPECT_FALSE(Har(SammendragLinjer(k, pk.size(), "s", o), "Antall vindinger ser feil ut"));
}

// ------------------------------------------------------- the method

// A series measurement read as a shunt one: its impedance is capacitive
// at the lowest frequencies, which no winding is. No material is named and
// the summary says which method the data fit.
TEST(Maate, MotsagtMaateNavngirIngentingOgForeslaarDenSomPasser)
{
    const TMaterialer b = LesBiblioteket();
    const TMaterial& m43 = Finn(b, "Fair-Rite 43");
    const TAnalyseOppsett o = Oppsett(4);
    TPunkter pk = Maaling(m43, o, 4, 1.0, 2.0, 0.0);
    // The S11 of the same through measurement: a reflection reading of it
    // looks like a winding with a load, which is no method of this fixture.
    for (TPunkt& p : pk) {
        p.S11 = TKompleks{1.0, 0.0} - p.S21;
        p.HarS11 = true;
    }
    TAnalyseOppsett shunt = o;
    shunt.Maate = mmS21Shunt;
    TAnalyseKjoring k;
    KjorAnalyse(pk, shunt, b, k);
    const TVurdering& v = k.Vurdering;
    EXPECT_TRUE(v.MaateMotsagt);
    EXPECT_EQ(v.Sikkerhet, skIngen);
    EXPECT_EQ(v.MaaterSomPasser, std::vector<TMaalemaate>{mmS21Serie});
    const auto linjer = SammendragLinjer(k, pk.size(), "s", shunt);
    EXPECT_FALSE(Har(linjer, "Beste treff"));
    EXPECT_FALSE(Har(linjer, "Målt µi"));
    EXPECT_FALSE(Har(linjer, "Med 95 %"));
    EXPECT_TRUE(Har(linjer, "Dataene ser ikke ut som en måling med målemåten «S21 shunt"));
    EXPECT_TRUE(Har(linjer, "De ser ut som «S21 serie gjennom"));
    EXPECT_TRUE(Har(linjer, "Sikkerhet: ingen – dataene passer ikke med målemåten: "));

    // The same data with their own method are an answer.
    KjorAnalyse(pk, o, b, k);
    EXPECT_FALSE(k.Vurdering.MaateMotsagt);
    EXPECT_TRUE(k.Vurdering.HarSvar);
    EXPECT_GE(k.Vurdering.Sikkerhet, skSvak);
}

// The check of a winding: R not negative nearly everywhere, X inductive at
// the low end, and too little to judge says nothing.
TEST(Maate, MuligVikling)
{
    const auto punkter = [](int antall, double r, double x) {
        TZPunkter z(static_cast<std::size_t>(antall));
        for (int i = 0; i < antall; ++i) {
            z[static_cast<std::size_t>(i)].Frekvens = 1e5 * (i + 1);
            z[static_cast<std::size_t>(i)].Z = {r, x};
        }
        return z;
    };
    EXPECT_TRUE(MuligVikling(punkter(50, 1.0, 10.0)));
    EXPECT_FALSE(MuligVikling(punkter(50, 1.0, -10.0)));
    EXPECT_FALSE(MuligVikling(punkter(50, -5.0, 10.0)));
    EXPECT_TRUE(MuligVikling(punkter(5, 1.0, -10.0)));  // too few points
    // Below 0,5 Ω the sign of X is noise and says nothing.
    EXPECT_TRUE(MuligVikling(punkter(50, 0.01, -0.1)));
    // Capacitive above the self-resonance only: a winding.
    TZPunkter over = punkter(50, 1.0, 10.0);
    for (std::size_t i = 20; i < over.size(); ++i) over[i].Z = {1.0, -10.0};
    EXPECT_TRUE(MuligVikling(over));
}

// The negative-R line names the standards of the method: THRU for the S21
// methods, open, short and load for the reflection methods.
TEST(Maate, NegativRNevnerMaatensStandarder)
{
    const TKompleks z0{50.0, 0.0};
    for (const TMaalemaate m : {mmS21Serie, mmS21Shunt, mmS11Refleksjon, mmS11SerieLast}) {
        TAnalyseOppsett o;
        o.Maate = m;
        o.ZMin = 0.0;
        o.ZMax = 1e6;
        TPunkter pk;
        for (int i = 0; i < 20; ++i) {
            const TKompleks z{i == 3 ? -5.0 : 1.0, 10.0};
            TPunkt p;
            p.Frekvens = 1e5 * (i + 1);
            p.HarS11 = p.HarS21 = true;
            p.S21 = m == mmS21Serie ? Kvotient(2.0 * z0, 2.0 * z0 + z)
                                    : Kvotient(2.0 * z, 2.0 * z + z0);
            p.S11 = m == mmS11Refleksjon ? Kvotient(z - z0, z + z0) : Kvotient(z, z + 2.0 * z0);
            pk.push_back(p);
        }
        std::string melding;
        TZPunkter zp;
        BeregnImpedans(pk, o, melding, zp);
        TSammendrag s;
        KontrollerData(zp, o, s);
        const bool thru = m == mmS21Serie || m == mmS21Shunt;
        EXPECT_NE(s.Merknader.find(thru ? "kalibreringsfeil (THRU, klemmene)"
                                        : "kalibreringsfeil (åpen, kort, last, klemmene)"),
                  std::string::npos)
            << m << " " << s.Merknader;
        EXPECT_EQ(s.Merknader.find("THRU") == std::string::npos, !thru) << m;
    }
}
