// The material library that ships with the program, read as the program
// reads it at start.
#include "material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Bibliotek = fs::path(KJERNFIN_KILDEMAPPE) / "materialer";

// Every file of the folder is one material; a new or removed file must be
// noticed here and in the README's table.
constexpr int AntallMaterialer = 83;

class LevertBibliotek : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        materialer_ = new TMaterialer;
        antall_ = LesMaterialer(Bibliotek, *materialer_, feiltekst_);
    }
    static void TearDownTestSuite()
    {
        delete materialer_;
        materialer_ = nullptr;
    }

    static TMaterialer* materialer_;
    static int antall_;
    static std::string feiltekst_;
};

TMaterialer* LevertBibliotek::materialer_ = nullptr;
int LevertBibliotek::antall_ = 0;
std::string LevertBibliotek::feiltekst_;

}  // namespace

TEST_F(LevertBibliotek, HverFilLesesUtenFeil)
{
    EXPECT_EQ(feiltekst_, "");
    int filer = 0;
    for (const auto& oppforing : fs::directory_iterator(Bibliotek)) {
        if (oppforing.is_regular_file() && oppforing.path().extension() == ".txt") ++filer;
    }
    EXPECT_EQ(antall_, filer);
    EXPECT_EQ(antall_, AntallMaterialer);
    EXPECT_EQ(materialer_->size(), static_cast<std::size_t>(AntallMaterialer));
}

TEST_F(LevertBibliotek, NavnErEntydigeOgUtfyllt)
{
    std::set<std::string> navn;
    for (const auto& m : *materialer_) {
        // A file without a "navn" line would get its file name as name.
        EXPECT_NE(m->Navn, fs::path(m->Filnavn).stem().string()) << m->Filnavn;
        std::string stor;
        for (char c : m->Navn) stor += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        EXPECT_TRUE(navn.insert(stor).second) << "navnet finnes to ganger: " << m->Navn;
    }
}

TEST_F(LevertBibliotek, KildeTypeOgMerknadErFylt)
{
    for (const auto& m : *materialer_) {
        EXPECT_FALSE(m->Kilde.empty()) << m->Navn;
        EXPECT_FALSE(m->Type.empty()) << m->Navn;
        EXPECT_FALSE(m->Merknad.empty()) << m->Navn;
    }
}

// The fit and the charts rely on these: a catalogue µi to quote, and µ'
// present where a curve is compared.
TEST_F(LevertBibliotek, KurveneErBrukbare)
{
    for (const auto& m : *materialer_) {
        ASSERT_GE(m->Frekvenser.size(), 2u) << m->Navn;
        EXPECT_GT(KatalogMuI(*m), 0.0) << m->Navn;
        double mu1 = 0.0, mu2 = 0.0;
        const double midt = std::sqrt(m->Frekvenser.front() * m->Frekvenser.back());
        EXPECT_TRUE(MuVed(*m, midt, mu1, mu2)) << m->Navn;
        // A curve spans at least one decade inside the range a VNA measures;
        // an entry built from catalogue figures alone covers only the range
        // the catalogue recommends the mix for.
        if (m->Kilde.find("bygd av katalogtall") != std::string::npos) continue;
        const double fra = std::max(m->Frekvenser.front(), 1e4);
        const double til = std::min(m->Frekvenser.back(), 1e9);
        EXPECT_GE(til / fra, 10.0 * (1.0 - 1e-9)) << m->Navn;
    }
}

// Both tables of a material with two are shipped, under distinct names.
TEST_F(LevertBibliotek, BeggeTabelleneAv43Og61)
{
    std::set<std::string> navn;
    for (const auto& m : *materialer_) navn.insert(m->Navn);
    for (const char* n : {"Fair-Rite 43", "Fair-Rite 43 (eldre tabell)", "Fair-Rite 61",
                          "Fair-Rite 61 (eldre tabell)"}) {
        EXPECT_EQ(navn.count(n), 1u) << n;
    }
}

namespace {

const TMaterial* Finn(const TMaterialer& materialer, const std::string& navn)
{
    for (const auto& m : materialer) {
        if (m->Navn == navn) return m.get();
    }
    return nullptr;
}

// µ' of the Micrometals curve fits of the MAS database, µ' = 1/(a + b·f^c) + d
// with f in Hz, coefficients as published there for the mix.
struct TMasKurve {
    double A, B, C, D;
    double Mu(double f) const { return 1.0 / (A + B * std::pow(f, C)) + D; }
};

}  // namespace

// The RF iron-powder entries are widened beyond the catalogue's recommended
// band to the range the makers' µ' curves cover (10 kHz–100 MHz), keep their
// catalogue band where it reaches further, and say so in kilde and merknad.
// -3 is not widened: its MAS curve is that of -8 and -63.
TEST_F(LevertBibliotek, JernpulverUtvidetEtterKurvene)
{
    struct Tilfelle {
        const char* Navn;
        double KatalogMu;
        double Fra, Til;  // the entry's range
        bool Utvidet;
    };
    const Tilfelle tabell[] = {
        {"Micrometals -1", 20.0, 1e4, 1e8, true},   {"Micrometals -2", 10.0, 1e4, 1e8, true},
        {"Micrometals -6", 8.5, 1e4, 1e8, true},    {"Micrometals -7", 9.0, 1e4, 1e8, true},
        {"Micrometals -10", 6.0, 1e4, 1e8, true},   {"Micrometals -17", 4.0, 1e4, 180e6, true},
        {"Micrometals -52", 75.0, 1e4, 1e8, true},  {"Micrometals -3", 35.0, 50e3, 500e3, false},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.Navn);
        const TMaterial* m = Finn(*materialer_, t.Navn);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Type, "jernpulver");
        EXPECT_DOUBLE_EQ(m->Frekvenser.front(), t.Fra);
        EXPECT_DOUBLE_EQ(m->Frekvenser.back(), t.Til);
        // The curve starts at the catalogue's µ: the level the core is known by.
        EXPECT_NEAR(KatalogMuI(*m) / t.KatalogMu, 1.0, 0.01);
        // No source gives the loss: µ'' stays µ'/100 throughout.
        for (std::size_t i = 0; i < m->Frekvenser.size(); ++i) {
            EXPECT_NEAR(m->Mu2[i] / m->Mu1[i], 0.01, 1e-9) << m->Frekvenser[i];
        }
        if (t.Utvidet) {
            EXPECT_NE(m->Kilde.find("µ'-kurve"), std::string::npos) << m->Kilde;
            EXPECT_NE(m->Kilde.find("OpenMagnetics MAS"), std::string::npos) << m->Kilde;
            EXPECT_NE(m->Kilde.find("anbefalt"), std::string::npos) << m->Kilde;
            EXPECT_EQ(m->Merknad.rfind("Utvidet fra katalogens ", 0), 0u) << m->Merknad;
            EXPECT_NE(m->Merknad.find("ikke målt"), std::string::npos) << m->Merknad;
            // Enough points that interpolating in ln f follows the curve.
            EXPECT_GE(m->Frekvenser.size(), 40u);
        } else {
            EXPECT_NE(m->Kilde.find("bygd av katalogtall, ikke målt"), std::string::npos);
        }
    }
}

// µ' follows the maker's curve: -52 has a curve of its own that falls from 75
// to about 42 at 10 MHz; the carbonyl mixes share one nearly flat shape, each
// at its own level. Checked between the entry's points too (interpolated).
TEST_F(LevertBibliotek, JernpulverFolgerMasKurven)
{
    struct Tilfelle {
        const char* Navn;
        TMasKurve Kurve;
    };
    const Tilfelle tabell[] = {
        {"Micrometals -52", {0.0150203367031256, 5.37449280647241e-09, 0.919997658486591,
                             8.58353738211987}},
        {"Micrometals -2", {0.111111111111111, 7.0121315925542e-11, 0.9, 1.0}},
        {"Micrometals -6", {0.1333333, 7.0121315925542e-11, 0.9, 1.0}},
        {"Micrometals -17", {0.33333, 7.0121315925542e-11, 0.9, 1.0}},
        {"Micrometals -1", {0.21875, 1.98e-07, 0.664, 15.4285714285714}},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.Navn);
        const TMaterial* m = Finn(*materialer_, t.Navn);
        ASSERT_NE(m, nullptr);
        for (const double f : {1e4, 3.3e4, 1e6, 2.5e6, 7.7e6, 1e7, 3e7, 1e8}) {
            double mu1 = 0.0, mu2 = 0.0;
            ASSERT_TRUE(MuVed(*m, f, mu1, mu2)) << f;
            EXPECT_NEAR(mu1 / t.Kurve.Mu(f), 1.0, 0.002) << f;
        }
    }
    double mu1 = 0.0, mu2 = 0.0;
    const TMaterial* m52 = Finn(*materialer_, "Micrometals -52");
    ASSERT_NE(m52, nullptr);
    ASSERT_TRUE(MuVed(*m52, 2.5e6, mu1, mu2));
    EXPECT_NEAR(mu1, 60.8, 0.3);
    ASSERT_TRUE(MuVed(*m52, 10e6, mu1, mu2));
    EXPECT_NEAR(mu1, 42.1, 0.3);
    // Above the curve's range -17 keeps its catalogue band, flat.
    const TMaterial* m17 = Finn(*materialer_, "Micrometals -17");
    ASSERT_NE(m17, nullptr);
    EXPECT_DOUBLE_EQ(m17->Mu1.back(), m17->Mu1[m17->Mu1.size() - 2]);
    ASSERT_TRUE(MuVed(*m17, 150e6, mu1, mu2));
    EXPECT_NEAR(mu1, 3.99, 0.005);
}

// Every shipped material carries its tolerance and where it comes from; the
// makers' stated figures are those of the sources, and a material no source
// gives a figure for is marked assumed.
TEST_F(LevertBibliotek, ToleranserEtterKildene)
{
    for (const auto& m : *materialer_) {
        EXPECT_FALSE(m->ToleranseKilde.empty()) << m->Navn;
        EXPECT_EQ(m->ToleranseKilde.find("i materialfilen"), std::string::npos) << m->Navn;
        if (m->ToleranseAntatt) {
            EXPECT_DOUBLE_EQ(m->ToleranseUnder, 0.25) << m->Navn;
            EXPECT_DOUBLE_EQ(m->ToleranseOver, 0.25) << m->Navn;
        }
    }
    struct Tilfelle {
        const char* Navn;
        double Under, Over;  // relative
        bool Antatt;
        double Al;    // relative, NaN none
        double Temp;  // per °C, NaN none
        const char* IKilden;
    };
    const double Ingen = std::nan("");
    const Tilfelle tabell[] = {
        {"Fair-Rite 43", 0.20, 0.20, false, 0.20, 0.015, "5943003801"},
        {"Fair-Rite 43 (eldre tabell)", 0.20, 0.20, false, 0.20, 0.015, "5943003801"},
        {"Fair-Rite 61", 0.25, 0.25, true, Ingen, Ingen, "20\xE2\x80\x93" "25 %"},
        {"Micrometals -2", 0.10, 0.20, false, 0.05, Ingen, "product-tolerance-guide"},
        {"Micrometals -26", 0.10, 0.20, false, 0.10, Ingen, "effektblandingene"},
        {"Micrometals -52", 0.10, 0.20, false, 0.10, Ingen, "effektblandingene"},
        {"TDK K10", 0.25, 0.25, false, Ingen, Ingen, "SIFERRIT"},
        {"TDK K1", 0.25, 0.25, false, Ingen, Ingen, "SIFERRIT"},
        {"TDK N48", 0.25, 0.25, false, Ingen, Ingen, "SIFERRIT"},
        {"TDK N87", 0.25, 0.25, true, Ingen, Ingen, "antatt"},
        {"Ferroxcube 3C90", 0.25, 0.25, true, Ingen, Ingen, "antatt"},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.Navn);
        const TMaterial* m = Finn(*materialer_, t.Navn);
        ASSERT_NE(m, nullptr);
        EXPECT_DOUBLE_EQ(m->ToleranseUnder, t.Under);
        EXPECT_DOUBLE_EQ(m->ToleranseOver, t.Over);
        EXPECT_EQ(m->ToleranseAntatt, t.Antatt);
        EXPECT_EQ(std::isnan(m->AlToleranse), std::isnan(t.Al));
        if (!std::isnan(t.Al)) {
            EXPECT_DOUBLE_EQ(m->AlToleranse, t.Al);
        }
        EXPECT_EQ(std::isnan(m->TempKoeffisient), std::isnan(t.Temp));
        if (!std::isnan(t.Temp)) {
            EXPECT_DOUBLE_EQ(m->TempKoeffisient, t.Temp);
        }
        EXPECT_NE(m->ToleranseKilde.find(t.IKilden), std::string::npos) << m->ToleranseKilde;
    }
}
