#include "brukermaterialer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test with a random suffix, removed with its content.
struct TMappe {
    TMappe()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device r;
        Sti = fs::temp_directory_path() / (std::string("kjernfin_brukermat_") + info->name() +
                                           "_" + std::to_string(r()));
        fs::create_directories(Sti);
    }
    TMappe(const TMappe&) = delete;
    TMappe& operator=(const TMappe&) = delete;
    ~TMappe()
    {
        std::error_code ec;
        fs::remove_all(Sti, ec);
    }
    void Skriv(const std::string& navn, const std::string& innhold) const
    {
        std::ofstream(Sti / navn, std::ios::binary) << innhold;
    }
    fs::path Sti;
};

std::string Fil(const std::string& navn) { return "navn = " + navn + "\n1e6;100;5\n1e7;80;40\n"; }

TMaterial Eget(const std::string& navn)
{
    TMaterial m;
    m.Navn = navn;
    m.Type = "egen måling";
    m.Kilde = "Egen måling 1.2.2026 fra a.s1p";
    m.Merknad = "To linjer\r\nblir én";
    m.Frekvenser = {1e5, 1.2589254117941673e5, 3.3e7};
    m.Mu1 = {812.25, 811.0000000001, 0.0};
    m.Mu2 = {10.5, 11.75, 123.456e-3};
    return m;
}

// A shipped library of one material, Fair-Rite 43 in "a.txt", read into `bib`.
void Levert(const TMappe& levert, TMaterialer& bib)
{
    levert.Skriv("a.txt", Fil("Fair-Rite 43"));
    std::string feil;
    LesMaterialer(levert.Sti, bib, feil);
}

}  // namespace

TEST(Brukermaterialer, MappenLiggerIInnstillingsmappen)
{
    EXPECT_EQ(Brukermaterialmappe(fs::path("a") / "Kjernfin"), fs::path("a") / "Kjernfin" / "Materialer");
}

TEST(Brukermaterialer, FiltekstenLesesTilbakeLikt)
{
    TMappe mappe;
    const TMaterial m = Eget("Fair-Rite 43 (min pose)");
    const std::string tekst = MaterialfilTekst(m);
    EXPECT_EQ(tekst.substr(0, tekst.find("\r\n")),
              "# Kjernfin-materiale: frekvens (Hz); µ'; µ''");
    EXPECT_NE(tekst.find("merknad = To linjer  blir én\r\n"), std::string::npos);
    EXPECT_EQ(tekst.find('\n', tekst.size() - 1), tekst.size() - 1);
    mappe.Skriv("x.txt", tekst);
    std::unique_ptr<TMaterial> lest;
    std::string grunn;
    ASSERT_TRUE(LesMaterial(mappe.Sti / "x.txt", lest, grunn)) << grunn;
    EXPECT_EQ(lest->Navn, m.Navn);
    EXPECT_EQ(lest->Type, m.Type);
    EXPECT_EQ(lest->Kilde, m.Kilde);
    EXPECT_EQ(lest->Merknad, "To linjer  blir én");
    EXPECT_EQ(lest->Frekvenser, m.Frekvenser);
    EXPECT_EQ(lest->Mu1, m.Mu1);
    EXPECT_EQ(lest->Mu2, m.Mu2);
}

TEST(Brukermaterialer, Filnavn)
{
    const std::pair<const char*, const char*> tabell[] = {
        {"Fair-Rite 43 (min pose)", "fair-rite-43-(min-pose).txt"},
        {"  Min  43 ", "min--43.txt"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.txt"},
        {"Kjerne.", "kjerne.txt"},
        {"", "materiale.txt"},
        {"...", "materiale.txt"},
        {"CON", "materiale-con.txt"},
        {"nul.x", "materiale-nul.x.txt"},
        {"Blå 3", "blå-3.txt"},
    };
    for (const auto& [navn, fil] : tabell) EXPECT_EQ(MaterialFilnavn(navn), fil) << navn;
}

TEST(Brukermaterialer, LagreOgLesEtterBiblioteket)
{
    TMappe levert;
    levert.Skriv("a.txt", Fil("Fair-Rite 43"));
    levert.Skriv("b.txt", Fil("TDK K10"));
    TMaterialer bib;
    std::string feil;
    ASSERT_EQ(LesMaterialer(levert.Sti, bib, feil), 2);

    TMappe innstillinger;
    const fs::path egne = Brukermaterialmappe(innstillinger.Sti);  // not there yet
    fs::path fil;
    std::string melding;
    ASSERT_TRUE(LagreBrukermateriale(Eget("Min 43"), egne, bib, false, fil, melding)) << melding;
    EXPECT_EQ(fil, egne / "min-43.txt");
    EXPECT_TRUE(melding.empty());

    EXPECT_EQ(LesBrukermaterialer(egne, bib, feil), 1);
    EXPECT_EQ(feil, "");
    ASSERT_EQ(bib.size(), 3u);
    EXPECT_EQ(bib[0]->Navn, "Fair-Rite 43");
    EXPECT_EQ(bib[1]->Navn, "Min 43");  // sorted into the library
    EXPECT_EQ(bib[2]->Navn, "TDK K10");
    EXPECT_EQ(bib[1]->Kilde, "Egen måling 1.2.2026 fra a.s1p");
}

TEST(Brukermaterialer, NavnIBiblioteketAvvisesVedLagring)
{
    TMappe levert;
    TMaterialer bib;
    Levert(levert, bib);
    TMappe egne;
    fs::path fil;
    std::string melding;
    // The library's name in other letter case is the same name.
    EXPECT_FALSE(LagreBrukermateriale(Eget("fair-rite 43"), egne.Sti, bib, true, fil, melding));
    EXPECT_EQ(melding,
              "Navnet «fair-rite 43» finnes allerede i biblioteket (a.txt). Velg et annet navn.");
    EXPECT_TRUE(fs::is_empty(egne.Sti));
    EXPECT_FALSE(LagreBrukermateriale(Eget("  "), egne.Sti, bib, true, fil, melding));
    EXPECT_EQ(melding, "Materialet må ha et navn.");
    TMaterial ettPunkt = Eget("Ett");
    ettPunkt.Frekvenser.resize(1);
    EXPECT_FALSE(LagreBrukermateriale(ettPunkt, egne.Sti, bib, true, fil, melding));
    EXPECT_EQ(melding, "Materialet har for få datapunkter.");
    EXPECT_TRUE(fs::is_empty(egne.Sti));
}

TEST(Brukermaterialer, EksisterendeFilErstattesBareNaarDetBes)
{
    TMappe egne;
    TMaterialer bib;
    fs::path fil;
    std::string melding;
    ASSERT_TRUE(LagreBrukermateriale(Eget("Min 43"), egne.Sti, bib, false, fil, melding));
    // Read back into the library, the material is its own file's: saving it
    // again replaces the file when asked to and only then.
    std::string feil;
    ASSERT_EQ(LesBrukermaterialer(egne.Sti, bib, feil), 1);
    TMaterial ny = Eget("Min 43");
    ny.Mu1[0] = 700.0;
    EXPECT_FALSE(LagreBrukermateriale(ny, egne.Sti, bib, false, fil, melding));
    EXPECT_EQ(melding, "Filen " + StiTekst(egne.Sti / "min-43.txt") + " finnes allerede.");
    ASSERT_TRUE(LagreBrukermateriale(ny, egne.Sti, bib, true, fil, melding)) << melding;
    std::unique_ptr<TMaterial> lest;
    std::string grunn;
    ASSERT_TRUE(LesMaterial(fil, lest, grunn));
    EXPECT_EQ(lest->Mu1[0], 700.0);
}

TEST(Brukermaterialer, LesingAvviserNavnSomFinnes)
{
    TMappe levert;
    TMaterialer bib;
    std::string feil;
    Levert(levert, bib);

    TMappe egne;
    egne.Skriv("x.txt", Fil("FAIR-RITE 43"));
    egne.Skriv("y.txt", Fil("Egen A"));
    egne.Skriv("z.txt", Fil("Egen A"));  // a second file of the same name
    egne.Skriv("tom.txt", "navn = Tom\n");
    EXPECT_EQ(LesBrukermaterialer(egne.Sti, bib, feil), 1);
    EXPECT_EQ(feil,
              "tom.txt: for få datapunkter\r\n"
              "z.txt: navnet «Egen A» finnes allerede i biblioteket\r\n"
              "x.txt: navnet «FAIR-RITE 43» finnes allerede i biblioteket\r\n");
    ASSERT_EQ(bib.size(), 2u);
    EXPECT_EQ(bib[0]->Navn, "Egen A");
    EXPECT_EQ(StiTekst(fs::path(bib[0]->Filnavn).filename()), "y.txt");

    // A missing folder adds nothing and says nothing.
    EXPECT_EQ(LesBrukermaterialer(egne.Sti / "finnes-ikke", bib, feil), 0);
    EXPECT_EQ(feil, "");
    EXPECT_EQ(bib.size(), 2u);
}

TEST(Brukermaterialer, LagretMaterialeTasInnIBiblioteketSomKjorer)
{
    TMappe levert;
    TMaterialer bib;
    Levert(levert, bib);
    TMappe egne;
    fs::path fil;
    std::string melding;
    ASSERT_TRUE(LagreBrukermateriale(Eget("Min 43"), egne.Sti, bib, false, fil, melding));
    ASSERT_TRUE(LeggTilBrukermateriale(fil, bib, melding)) << melding;
    ASSERT_EQ(bib.size(), 2u);
    EXPECT_EQ(bib[1]->Navn, "Min 43");

    // Saved again over its own file: replaced in place, not added.
    TMaterial ny = Eget("Min 43");
    ny.Mu1[0] = 650.0;
    ASSERT_TRUE(LagreBrukermateriale(ny, egne.Sti, bib, true, fil, melding)) << melding;
    ASSERT_TRUE(LeggTilBrukermateriale(fil, bib, melding)) << melding;
    ASSERT_EQ(bib.size(), 2u);
    EXPECT_EQ(bib[1]->Mu1[0], 650.0);

    // A file whose name is the library's, or that cannot be read: unchanged.
    levert.Skriv("kopi.txt", "navn = fair-rite 43\n1e6;1;1\n1e7;1;1\n");
    EXPECT_FALSE(LeggTilBrukermateriale(levert.Sti / "kopi.txt", bib, melding));
    EXPECT_EQ(melding, "kopi.txt: navnet «fair-rite 43» finnes allerede i biblioteket");
    EXPECT_FALSE(LeggTilBrukermateriale(egne.Sti / "borte.txt", bib, melding));
    EXPECT_EQ(melding.rfind("borte.txt: ", 0), 0u);
    EXPECT_EQ(bib.size(), 2u);
}
