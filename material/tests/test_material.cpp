#include "material.h"
#include "midlertidig_mappe.h"
#include "navngitt_ror.h"
#include "testnavn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Testdata = fs::path(KJERNFIN_KILDEMAPPE) / "material" / "tests" / "testdata";

TMaterial ToPunkter(double f0, double f1, double a0, double a1, double b0, double b1)
{
    TMaterial m;
    m.Navn = "to";
    m.Frekvenser = {f0, f1};
    m.Mu1 = {a0, a1};
    m.Mu2 = {b0, b1};
    return m;
}

}  // namespace

// ---------------------------------------------------------------- LesMaterial

struct FilTilfelle {
    const char* beskrivelse;
    const char* innhold;
    const char* navn;     // expected Navn
    const char* type;     // expected Type
    std::vector<double> frekvenser;
    std::vector<double> mu1;
    std::vector<double> mu2;
};

void PrintTo(const FilTilfelle& t, std::ostream* ut) { *ut << AsciiTekst(t.beskrivelse); }

class LesMaterialFil : public ::testing::TestWithParam<FilTilfelle> {};

TEST_P(LesMaterialFil, GirNavnOgRader)
{
    const FilTilfelle& t = GetParam();
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Skriv("Eksempel B.txt", t.innhold);
    std::unique_ptr<TMaterial> m;
    std::string grunn = "x";
    ASSERT_TRUE(LesMaterial(fil, m, grunn)) << t.beskrivelse << ": " << grunn;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(grunn, "");
    EXPECT_EQ(m->Navn, t.navn) << t.beskrivelse;
    EXPECT_EQ(m->Type, t.type) << t.beskrivelse;
    EXPECT_EQ(m->Filnavn, StiTekst(fil));
    EXPECT_EQ(m->Frekvenser, t.frekvenser) << t.beskrivelse;
    EXPECT_EQ(m->Mu1, t.mu1) << t.beskrivelse;
    EXPECT_EQ(m->Mu2, t.mu2) << t.beskrivelse;
}

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, LesMaterialFil,
    ::testing::Values(
        FilTilfelle{"uten navn-linje gir filnavnet", "1000000;100;5\n2000000;90;7\n", "Eksempel B",
                    "", {1e6, 2e6}, {100, 90}, {5, 7}},
        FilTilfelle{"NAVN i store bokstaver, kommentar med = ignoreres",
                    "# navn = y\r\n NAVN = x \r\nType=NiZn\r\n1e6;1;2\r\n2e6;3;4\r\n", "x", "NiZn",
                    {1e6, 2e6}, {1, 3}, {2, 4}},
        FilTilfelle{"siste forekomst vinner, verdien kan ha =",
                    "navn = a\nnavn = b = c\nukjent = 5\n1e6;1;2\n2e6;3;4\n", "b = c", "",
                    {1e6, 2e6}, {1, 3}, {2, 4}},
        FilTilfelle{"samme frekvens to ganger: den andre droppes",
                    "1e6;100;5\n1000000;100;6\n2e6;90;7\n", "Eksempel B", "", {1e6, 2e6},
                    {100, 90}, {5, 7}},
        FilTilfelle{"synkende rad droppes, neste sammenlignes med siste tatt",
                    "1e6;1;1\n3e6;2;2\n2e6;9;9\n4e6;3;3\n", "Eksempel B", "", {1e6, 3e6, 4e6},
                    {1, 2, 3}, {1, 2, 3}},
        FilTilfelle{"negativ µ lagres som 0", "1000000;-3;5\n2e6;4;-1e-3\n", "Eksempel B", "",
                    {1e6, 2e6}, {0, 4}, {5, 0}},
        FilTilfelle{"komma som kolonneskille gir ett felt og hoppes over",
                    "1000000,100,5\n1e6;1;1\n2e6;2;2\n", "Eksempel B", "", {1e6, 2e6}, {1, 2},
                    {1, 2}},
        FilTilfelle{"desimalkomma, ekstra felt, blanke og CR-linjeslutt",
                    "\xEF\xBB\xBFnavn=\xC3\x98ks\r1000000 ; 2,5 ; 0,25 ;ekstra\r2e6;3;4;\r",
                    "\xC3\x98ks", "", {1e6, 2e6}, {2.5, 3}, {0.25, 4}},
        FilTilfelle{"ugyldige tall og ikke-positive frekvenser hoppes over",
                    "0;1;1\n-5;1;1\n1e6;abc;1\n1e6;1\n1e6;inf;1\n0x10;1;1\n1e6;1;1\n2e6;2;2\n",
                    "Eksempel B", "", {1e6, 2e6}, {1, 2}, {1, 2}}),
    [](const auto& info) { return TestNavn({info.param.beskrivelse}); });

TEST(LesMaterial, EnDataradAvvises)
{
    TMidlertidigMappe mappe;
    const fs::path fil = mappe.Skriv("en.txt", "navn = en\n1e6;100;5\n");
    std::unique_ptr<TMaterial> m = std::make_unique<TMaterial>();
    std::string grunn;
    EXPECT_FALSE(LesMaterial(fil, m, grunn));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(grunn, "for f\xC3\xA5 datapunkter");
}

TEST(LesMaterial, UleseligFilGirSystemetsTekst)
{
    TMidlertidigMappe mappe;
    fs::create_directories(mappe.Sti / "mappe.txt");
    const std::pair<fs::path, std::string> tilfeller[] = {
        {mappe.Sti / "finnes_ikke.txt", "filen eller mappen finnes ikke"},
        {mappe.Sti / "mappe.txt", "er en mappe"}};
    for (const auto& [fil, tekst] : tilfeller) {
        std::unique_ptr<TMaterial> m;
        std::string grunn;
        EXPECT_FALSE(LesMaterial(fil, m, grunn)) << fil;
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(grunn, tekst) << fil;
    }
}

// A named pipe or a device, also one found as "*.txt" in the folder, is
// refused at once instead of blocking the reading of the library.
TEST(LesMaterial, RorOgEnhetAvvisesStraks)
{
#ifdef KJERNFIN_HAR_NAVNGITT_ROR
    TMidlertidigMappe mappe;
    const fs::path ror = mappe.Sti / "ror.txt";
    ASSERT_TRUE(LagNavngittRor(ror));
    for (const fs::path& fil : {ror, fs::path("/dev/null")}) {
        std::unique_ptr<TMaterial> m;
        std::string grunn;
        bool ok = true;
        EXPECT_TRUE(ReturnererUtenAaBlokkere(ror, [&] { ok = LesMaterial(fil, m, grunn); }));
        EXPECT_FALSE(ok) << fil;
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(grunn, "ikke en vanlig fil") << fil;
    }

    mappe.Skriv("a.txt", "navn = a\n1e6;1;1\n2e6;2;2\n");
    TMaterialer liste;
    std::string feil;
    int antall = -1;
    EXPECT_TRUE(ReturnererUtenAaBlokkere(ror, [&] { antall = LesMaterialer(mappe.Sti, liste, feil); }));
    EXPECT_EQ(antall, 1);
    EXPECT_EQ(feil, "ror.txt: ikke en vanlig fil\r\n");
#else
    GTEST_SKIP() << "navngitte rør prøves bare på POSIX-systemer";
#endif
}

// The text form reads exactly what the file form does.
TEST(LesMaterial, TekstformenErFilformen)
{
    for (const auto& navn : {"m43.txt", "m61.txt", "smal.txt"}) {
        std::ifstream inn(Testdata / navn, std::ios::binary);
        const std::string tekst{std::istreambuf_iterator<char>(inn), {}};
        std::unique_ptr<TMaterial> fra_fil, fra_tekst;
        std::string grunn;
        ASSERT_TRUE(LesMaterial(Testdata / navn, fra_fil, grunn)) << grunn;
        ASSERT_TRUE(LesMaterialTekst(tekst, Testdata / navn, fra_tekst, grunn)) << grunn;
        EXPECT_EQ(fra_tekst->Navn, fra_fil->Navn);
        EXPECT_EQ(fra_tekst->Filnavn, fra_fil->Filnavn);
        EXPECT_EQ(fra_tekst->Merknad, fra_fil->Merknad);
        EXPECT_EQ(fra_tekst->Frekvenser, fra_fil->Frekvenser);
        EXPECT_EQ(fra_tekst->Mu1, fra_fil->Mu1);
        EXPECT_EQ(fra_tekst->Mu2, fra_fil->Mu2);
    }
    std::unique_ptr<TMaterial> m;
    std::string grunn;
    EXPECT_FALSE(LesMaterialTekst("1e6;1;1\n", "x/y.txt", m, grunn));
    EXPECT_EQ(grunn, "for f\xC3\xA5 datapunkter");
    ASSERT_TRUE(LesMaterialTekst("\xEF\xBB\xBF" "1e6;1;1\r2e6;2;2", "x/y.txt", m, grunn));
    EXPECT_EQ(m->Navn, "y");
}

// ---------------------------------------------------------------- tolerances

struct ToleranseTilfelle {
    const char* beskrivelse;
    const char* tekst;
    bool gyldig;
    double under, over;  // percent
    bool antatt;
};

void PrintTo(const ToleranseTilfelle& t, std::ostream* ut) { *ut << AsciiTekst(t.beskrivelse); }

class LesToleranseTekst : public ::testing::TestWithParam<ToleranseTilfelle> {};

TEST_P(LesToleranseTekst, GirUnderOgOver)
{
    const ToleranseTilfelle& t = GetParam();
    double under = -1.0, over = -1.0;
    bool antatt = false;
    ASSERT_EQ(LesToleranse(t.tekst, under, over, antatt), t.gyldig) << t.tekst;
    if (!t.gyldig) {
        // A refused text leaves the values alone.
        EXPECT_EQ(under, -1.0);
        EXPECT_EQ(over, -1.0);
        return;
    }
    EXPECT_NEAR(under, t.under / 100.0, 1e-12) << t.tekst;
    EXPECT_NEAR(over, t.over / 100.0, 1e-12) << t.tekst;
    EXPECT_EQ(antatt, t.antatt) << t.tekst;
}

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, LesToleranseTekst,
    ::testing::Values(
        ToleranseTilfelle{"symmetrisk", "-20/+20", true, 20, 20, false},
        ToleranseTilfelle{"usymmetrisk", "-10/+20", true, 10, 20, false},
        ToleranseTilfelle{"minustegn og prosent", "\xE2\x88\x92" "10 % / +20 %", true, 10, 20,
                          false},
        ToleranseTilfelle{"antatt", "-25/+25 antatt", true, 25, 25, true},
        ToleranseTilfelle{"pluss minus med desimalkomma", "\xC2\xB1" "12,5 %", true, 12.5, 12.5,
                          false},
        ToleranseTilfelle{"ett tall, ANTATT i store", "30 ANTATT", true, 30, 30, true},
        ToleranseTilfelle{"over uten pluss", "-10/20", true, 10, 20, false},
        ToleranseTilfelle{"under uten minus", "10/+20", false, 0, 0, false},
        ToleranseTilfelle{"hundre prosent under", "-100/+20", false, 0, 0, false},
        ToleranseTilfelle{"minus over", "-5/-5", false, 0, 0, false},
        ToleranseTilfelle{"bare antatt", "antatt", false, 0, 0, false},
        ToleranseTilfelle{"tom", "", false, 0, 0, false},
        ToleranseTilfelle{"nan", "-nan/+20", false, 0, 0, false},
        ToleranseTilfelle{"utenfor double", "-1e400/+20", false, 0, 0, false}),
    [](const auto& info) { return TestNavn({info.param.beskrivelse}); });

TEST(LesMaterial, ToleranseTemperaturOgAlFraFilen)
{
    std::unique_ptr<TMaterial> m;
    std::string grunn;
    ASSERT_TRUE(LesMaterialTekst("navn = t\ntoleranse = -10/+20\ntoleransekilde = databladet\n"
                                 "altoleranse = 5\ntempkoeffisient = 1,5\ntempkilde = kurven\n"
                                 "1e6;1;1\n2e6;2;2\n",
                                 "t.txt", m, grunn))
        << grunn;
    EXPECT_DOUBLE_EQ(m->ToleranseUnder, 0.10);
    EXPECT_DOUBLE_EQ(m->ToleranseOver, 0.20);
    EXPECT_FALSE(m->ToleranseAntatt);
    EXPECT_EQ(m->ToleranseKilde, "databladet");
    EXPECT_DOUBLE_EQ(m->AlToleranse, 0.05);
    EXPECT_DOUBLE_EQ(m->TempKoeffisient, 0.015);
    EXPECT_EQ(m->TempKilde, "kurven");
    EXPECT_EQ(ToleranseTekst(*m), "\xE2\x88\x92" "10/+20 %");
}

// A material file of one's own from before the field (or written without
// it) gets the assumed default, and says so.
TEST(LesMaterial, UtenToleranseGirAntattStandard)
{
    std::unique_ptr<TMaterial> m;
    std::string grunn;
    ASSERT_TRUE(LesMaterialTekst("navn = t\n1e6;1;1\n2e6;2;2\n", "t.txt", m, grunn)) << grunn;
    EXPECT_DOUBLE_EQ(m->ToleranseUnder, 0.25);
    EXPECT_DOUBLE_EQ(m->ToleranseOver, 0.25);
    EXPECT_TRUE(m->ToleranseAntatt);
    EXPECT_NE(m->ToleranseKilde.find("antatt"), std::string::npos) << m->ToleranseKilde;
    EXPECT_TRUE(std::isnan(m->TempKoeffisient));
    EXPECT_TRUE(std::isnan(m->AlToleranse));
    EXPECT_EQ(ToleranseTekst(*m), "\xC2\xB1" "25 % (antatt)");
}

// A tolerance line that does not read is a fault of the file, not a reason
// to check against the default silently.
TEST(LesMaterial, UgyldigToleranseAvviserFilen)
{
    const struct {
        const char* linje;
        const char* grunn;
    } tabell[] = {
        {"toleranse = mye", "ugyldig toleranse \xC2\xABmye\xC2\xBB"},
        {"altoleranse = 0", "ugyldig AL-toleranse \xC2\xAB" "0\xC2\xBB"},
        {"tempkoeffisient = 50", "ugyldig temperaturkoeffisient \xC2\xAB" "50\xC2\xBB"},
    };
    for (const auto& t : tabell) {
        std::unique_ptr<TMaterial> m;
        std::string grunn;
        EXPECT_FALSE(LesMaterialTekst(std::string("navn = t\n") + t.linje + "\n1e6;1;1\n2e6;2;2\n",
                                      "t.txt", m, grunn));
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(grunn, t.grunn);
    }
}

// ---------------------------------------------------------------- LesMaterialer

TEST(LesMaterialer, TestbiblioteketSorteresUtenHensynTilStoreBokstaver)
{
    TMaterialer liste;
    std::string feil = "x";
    EXPECT_EQ(LesMaterialer(Testdata, liste, feil), 4);
    EXPECT_EQ(feil, "");
    std::vector<std::string> navn;
    for (const auto& m : liste) navn.push_back(m->Navn);
    EXPECT_EQ(navn, (std::vector<std::string>{"smal", "Test 43", "test 61", "Test 77"}));
    EXPECT_EQ(liste[1]->Merknad, "bredb\xC3\xA5nd");
    EXPECT_EQ(liste[1]->Kilde, "laget for testene");
    EXPECT_EQ(liste[2]->Frekvenser.size(), 25u);
    EXPECT_DOUBLE_EQ(liste[2]->Mu1[0], 124.999);  // decimal comma in the file
}

TEST(LesMaterialer, FeiltekstPerFilOgBareTxt)
{
    TMidlertidigMappe mappe;
    mappe.Skriv("b.TXT", "navn = B\n1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("a.txt", "navn = a\n1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("en.txt", "1e6;1;1\n");
    mappe.Skriv("tom.txt", "");
    mappe.Skriv("ikke.dat", "1e6;1;1\n2e6;2;2\n");
    fs::create_directories(mappe.Sti / "mappe.txt");

    TMaterialer liste;
    liste.push_back(std::make_unique<TMaterial>());
    liste.back()->Navn = "C fra for";
    std::string feil;
    EXPECT_EQ(LesMaterialer(mappe.Sti, liste, feil), 2);
    EXPECT_EQ(feil, "en.txt: for f\xC3\xA5 datapunkter\r\ntom.txt: for f\xC3\xA5 datapunkter\r\n");
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0]->Navn, "a");
    EXPECT_EQ(liste[1]->Navn, "B");
    EXPECT_EQ(liste[2]->Navn, "C fra for");
}

// Two files that give the same name (also differing only in the case of
// ASCII letters, as the library sorts them) are both read and reported.
TEST(LesMaterialer, LikeNavnMeldes)
{
    TMidlertidigMappe mappe;
    mappe.Skriv("a.txt", "navn = Felles 43\n1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("c.txt", "navn = felles 43\n1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("b.txt", "navn = Eget\n1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("Felles 43.txt", "1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("d.txt", "navn = Eget 2\n1e6;1;1\n2e6;2;2\n");
    mappe.Skriv("e.txt", "navn = Eget 2\n1e6;1;1\n2e6;2;2\n");
    TMaterialer liste;
    std::string feil;
    EXPECT_EQ(LesMaterialer(mappe.Sti, liste, feil), 6);
    EXPECT_EQ(feil, "");
    EXPECT_EQ(LikeMaterialnavn(liste),
              "Flere materialer har navnet \xC2\xAB" "Eget 2\xC2\xBB: d.txt, e.txt\r\n"
              "Flere materialer har navnet \xC2\xAB" "Felles 43\xC2\xBB: Felles 43.txt, a.txt, c.txt\r\n");

    TMaterialer unike;
    EXPECT_EQ(LesMaterialer(Testdata, unike, feil), 4);
    EXPECT_EQ(LikeMaterialnavn(unike), "");
    EXPECT_EQ(LikeMaterialnavn(TMaterialer{}), "");
}

TEST(LesMaterialer, ManglendeMappeGirIngenting)
{
    TMaterialer liste;
    std::string feil = "x";
    EXPECT_EQ(LesMaterialer(Testdata / "finnes_ikke", liste, feil), 0);
    EXPECT_EQ(feil, "");
    EXPECT_TRUE(liste.empty());
}

TEST(NavnForan, AsciiUtenStoreBokstaverKortestForst)
{
    struct Tilfelle {
        const char* a;
        const char* b;
        bool foran;
    };
    const Tilfelle tilfeller[] = {
        {"abc", "ABD", true},   {"ABD", "abc", false}, {"Abc", "aBC", false},
        {"aBC", "Abc", false},  {"ab", "abc", true},   {"ABC", "ab", false},
        {"Z", "a", false},      {"z", "_", true},      {"_", "a", false},  // '_' is 95
        {"_", "A", false},
        {"\xC3\x98", "z", false}, {"", "a", true},     {"", "", false},
    };
    for (const auto& t : tilfeller) {
        EXPECT_EQ(NavnForan(t.a, t.b), t.foran) << t.a << " / " << t.b;
    }
}

// ---------------------------------------------------------------- MuVed

TEST(MuVed, InterpolererILogFrekvensOgHolderEndeverdier)
{
    const TMaterial m = ToPunkter(1e6, 100e6, 100, 200, 10, 30);
    struct Tilfelle {
        double f;
        bool ok;
        double mu1;
        double mu2;
    };
    const Tilfelle tilfeller[] = {
        {10e6, true, 150, 20},      {0.995e6, true, 100, 10}, {1e6, true, 100, 10},
        {0.98e6, false, NAN, NAN},  {100.5e6, true, 200, 30}, {100e6, true, 200, 30},
        {102e6, false, NAN, NAN},   {0.0, false, NAN, NAN},   {-1e6, false, NAN, NAN},
        {NAN, false, NAN, NAN},     {INFINITY, false, NAN, NAN},
    };
    for (const auto& t : tilfeller) {
        double mu1 = 0, mu2 = 0;
        EXPECT_EQ(MuVed(m, t.f, mu1, mu2), t.ok) << t.f;
        if (t.ok) {
            EXPECT_NEAR(mu1, t.mu1, 1e-9) << t.f;
            EXPECT_NEAR(mu2, t.mu2, 1e-9) << t.f;
        } else {
            EXPECT_TRUE(std::isnan(mu1) && std::isnan(mu2)) << t.f;
        }
    }
}

TEST(MuVed, FinnerRiktigIntervallMedMangePunkter)
{
    TMaterial m;
    for (int i = 0; i < 50; ++i) {
        m.Frekvenser.push_back(std::pow(10.0, 3 + 0.1 * i));
        m.Mu1.push_back(i);
        m.Mu2.push_back(2.0 * i);
    }
    for (double e = 3.0; e <= 7.9; e += 0.037) {
        double mu1 = 0, mu2 = 0;
        ASSERT_TRUE(MuVed(m, std::pow(10.0, e), mu1, mu2));
        EXPECT_NEAR(mu1, (e - 3.0) * 10.0, 1e-9) << e;
        EXPECT_NEAR(mu2, (e - 3.0) * 20.0, 1e-9) << e;
    }
}

// A file may hold two neighbouring frequencies whose logarithms are the same
// double (a fuzzer found 5290033333337333 and ...334 Hz): each still gives its
// own values and the gap between them interpolates, never NaN.
TEST(MuVed, NaboerMedSammeLogaritme)
{
    TMaterial m;
    m.Frekvenser = {1e6, 5290033333337333.0, 5290033333337334.0};
    m.Mu1 = {100, 50, 60};
    m.Mu2 = {10, 5, 7};
    ASSERT_EQ(std::log(m.Frekvenser[1]), std::log(m.Frekvenser[2]));
    for (std::size_t i = 0; i < m.Frekvenser.size(); ++i) {
        double mu1 = 0, mu2 = 0;
        ASSERT_TRUE(MuVed(m, m.Frekvenser[i], mu1, mu2));
        EXPECT_EQ(mu1, m.Mu1[i]) << i;
        EXPECT_EQ(mu2, m.Mu2[i]) << i;
    }
    double mu1 = 0, mu2 = 0;
    ASSERT_TRUE(MuVed(m, std::sqrt(m.Frekvenser[1]) * std::sqrt(m.Frekvenser[2]), mu1, mu2));
    EXPECT_TRUE(mu1 >= 50 && mu1 <= 60) << mu1;
    EXPECT_TRUE(mu2 >= 5 && mu2 <= 7) << mu2;
}

TEST(MuVed, ForFaaPunkterFeiler)
{
    TMaterial m;
    m.Frekvenser = {1e6};
    m.Mu1 = {100};
    m.Mu2 = {1};
    double mu1 = 0, mu2 = 0;
    EXPECT_FALSE(MuVed(m, 1e6, mu1, mu2));
    EXPECT_TRUE(std::isnan(mu1));
}

// ---------------------------------------------------------------- catalogue values

TEST(Katalog, MuIOgRlikX)
{
    EXPECT_EQ(KatalogMuI(ToPunkter(1e6, 100e6, 100, 10, 10, 100)), 100.0);
    EXPECT_TRUE(std::isnan(KatalogMuI(TMaterial{})));

    struct Tilfelle {
        TMaterial m;
        double f;  // NaN: no crossing
    };
    const Tilfelle tilfeller[] = {
        {ToPunkter(1e6, 100e6, 100, 10, 10, 100), 10e6},
        {ToPunkter(1e6, 100e6, 100, 50, 10, 50), 100e6},   // reaches µ' at the last point
        {ToPunkter(1e6, 100e6, 100, 90, 10, 20), NAN},     // never
        {ToPunkter(1e6, 100e6, 10, 10, 20, 5), NAN},       // above from the start
        {ToPunkter(1e6, 100e6, 10, 10, 10, 20), NAN},      // equal at the first point
    };
    for (const auto& t : tilfeller) {
        const double f = KatalogRlikX(t.m);
        if (std::isnan(t.f)) EXPECT_TRUE(std::isnan(f)) << f;
        else EXPECT_NEAR(f, t.f, t.f * 1e-12);
    }
}

// ---------------------------------------------------------------- the material folder

TEST(FinnMaterialmappe, EgenMappeEllerMappenVedSiden)
{
    TMidlertidigMappe mappe;
    const fs::path program = mappe.Sti / "bin";
    fs::create_directories(program);
    EXPECT_EQ(FinnMaterialmappe(program), program / ".." / "materialer");
    fs::create_directories(program / "materialer");
    EXPECT_EQ(FinnMaterialmappe(program), program / "materialer");
}

TEST(FinnMaterialmappe, InstallertUnderShareBareNaarIngenAvDeToFinnes)
{
    TMidlertidigMappe mappe;
    const fs::path program = mappe.Sti / "bin";
    const fs::path installert = program / ".." / "share" / "kjernfin" / "materialer";
    fs::create_directories(program);
    // A file of that name is no library.
    fs::create_directories(installert.parent_path());
    mappe.Skriv("share/kjernfin/materialer", "");
    EXPECT_EQ(FinnMaterialmappe(program), program / ".." / "materialer");
    fs::remove(installert);

    fs::create_directories(installert);
    EXPECT_EQ(FinnMaterialmappe(program), installert);
    fs::create_directories(mappe.Sti / "materialer");
    EXPECT_EQ(FinnMaterialmappe(program), program / ".." / "materialer");
    fs::create_directories(program / "materialer");
    EXPECT_EQ(FinnMaterialmappe(program), program / "materialer");
}
