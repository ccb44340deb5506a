#include "filer.h"
#include "filsett.h"
#include "midlertidig_mappe.h"
#include "kommando.h"
#include "touchstone.h"
#include "touchstoneopplysninger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LesKommando : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One-port, 1 to 3 kHz, R 75.
        Skriv("en.s1p", "# KHz S RI R 75\n1 0.5 0.25\n2 -0.5 0\n3 0.125 1e-3\n");
        // Two-port, 2 kHz (also in the one-port file) and 4 kHz, R 60, its
        // S11 within a few per cent of the one-port file's where they overlap.
        Skriv("to.s2p",
              "# Hz S RI R 60\n2000 -0.52 0.01 0.8 0.8 0 0 0 0\n4000 0.6 0 0.3 0.4 0 0 0 0\n");
        // Two-port at 2 kHz + 0.3 Hz: within the tolerance, the lower frequency stays.
        Skriv("naer.s2p", "# Hz S RI\n2000.3 -0.49 0.01 0.7 0.7 0 0 0 0\n");
        // Fails: 5 numbers.
        Skriv("feil.s2p", "# Hz S RI R 90\n1 2 3 4 5\n");
    }
    void Skriv(const std::string& navn, const std::string& innhold)
    {
        std::ofstream(Mappe / navn, std::ios::binary) << innhold;
    }
    std::string Sti(const std::string& navn) const { return StiTekst(Mappe / StiFraTekst(navn)); }

    int Kjor(const std::vector<std::string>& argumenter)
    {
        Ut.str("");
        Feil.str("");
        for (const auto& k : Kommandoer()) {
            if (k.Navn == "les") return k.Kjor(argumenter, Ut, Feil);
        }
        ADD_FAILURE() << "kommandoen les er ikke registrert";
        return -1;
    }

    TMidlertidigMappe Midlertidig;
    const fs::path Mappe = Midlertidig.Sti;
    std::ostringstream Ut;
    std::ostringstream Feil;
};

const std::string Topp = "frekvens_hz;s11_re;s11_im;s21_re;s21_im;har_s11;har_s21\n";

TEST_F(LesKommando, SlaarSammenIRekkefolgeOgSkriverPunktene)
{
    EXPECT_EQ(Kjor({Sti("en.s1p"), Sti("to.s2p")}), 0);
    EXPECT_EQ(Feil.str(), "");
    EXPECT_EQ(Ut.str(), "# z0=60\n" + Topp +
                            "1000;0.5;0.25;0;0;1;0\n"
                            "2000;-0.5;0;0;0;1;0\n"
                            "3000;0.125;0.001;0;0;1;0\n"
                            "4000;0.6;0;0.3;0.4;1;1\n");
    // The other order: the two-port file wins at 2 kHz, the last file's Z0 counts.
    EXPECT_EQ(Kjor({Sti("to.s2p"), Sti("en.s1p")}), 0);
    EXPECT_EQ(Ut.str(), "# z0=75\n" + Topp +
                            "1000;0.5;0.25;0;0;1;0\n"
                            "2000;-0.52;0.01;0.8;0.8;1;1\n"
                            "3000;0.125;0.001;0;0;1;0\n"
                            "4000;0.6;0;0.3;0.4;1;1\n");
    EXPECT_EQ(Kjor({Sti("naer.s2p"), Sti("en.s1p")}), 0);
    EXPECT_EQ(Ut.str(), "# z0=75\n" + Topp +
                            "1000;0.5;0.25;0;0;1;0\n"
                            "2000;-0.5;0;0;0;1;0\n"
                            "3000;0.125;0.001;0;0;1;0\n");
}

TEST_F(LesKommando, FeilFilMeldesOgDeAndreLeses)
{
    EXPECT_EQ(Kjor({Sti("en.s1p"), Sti("feil.s2p"), Sti("mangler.s2p")}), 1);
    const std::string feil = Feil.str();
    EXPECT_EQ(feil.substr(0, feil.find('\n') + 1),
              "feil.s2p: Antall tall i filen går ikke opp (5 tall, 9 per frekvens).\n");
    EXPECT_EQ(feil.find("mangler.s2p: Kunne ikke lese filen: "), feil.find('\n') + 1) << feil;
    // A failed file's option line does not decide the reference impedance.
    EXPECT_EQ(Ut.str().substr(0, 8), "# z0=75\n");
    EXPECT_NE(Ut.str().find("3000;0.125;0.001;0;0;1;0\n"), std::string::npos);
}

// A file cut inside its last row: read without it, status 0, and the
// warning names the file and the line.
TEST_F(LesKommando, AvkuttetSisteRadMeldesOgBrukesIkke)
{
    Skriv("kutt.s1p", "# KHz S RI R 75\n1 0.5 0.25\n2 -0.5 0\n3 0.125 1e-");
    EXPECT_EQ(Kjor({Sti("kutt.s1p")}), 0);
    EXPECT_EQ(Feil.str(), "kutt.s1p: Linje 4 er ufullstendig (filen slutter midt i den): punktet er "
                          "ikke brukt.\n");
    EXPECT_EQ(Ut.str(), "# z0=75\n" + Topp +
                            "1000;0.5;0.25;0;0;1;0\n"
                            "2000;-0.5;0;0;0;1;0\n");
    // Beside a file that cannot be read, the failure comes first.
    EXPECT_EQ(Kjor({Sti("kutt.s1p"), Sti("feil.s2p")}), 1);
    EXPECT_EQ(Feil.str().rfind("feil.s2p: Antall tall", 0), 0u) << Feil.str();
    EXPECT_NE(Feil.str().find("\nkutt.s1p: Linje 4 er ufullstendig"), std::string::npos) << Feil.str();
}

// Files whose overlap disagrees are no measurement together: each pair is
// named, nothing is printed or saved, status 1. The same file twice is one.
TEST_F(LesKommando, FilerAvUlikeKjernerLesesIkkeSomEnMaaling)
{
    Skriv("a.s2p", "# KHz S RI\n1 0.5 0 0.5 0 0 0 0 0\n3 0.5 0 0.5 0 0 0 0 0\n");
    Skriv("b.s2p", "# KHz S RI\n2 0.8 0 0.2 0 0 0 0 0\n4 0.8 0 0.2 0 0 0 0 0\n");
    Skriv("c.s2p", "# KHz S RI\n5 0.8 0 0.2 0 0 0 0 0\n6 0.8 0 0.2 0 0 0 0 0\n");
    const std::string hvorfor = " – to sveip av én kjerne avviker under 10 %. De er trolig av ulike "
                                "kjerner og leses ikke som én måling.\n";
    EXPECT_EQ(Kjor({Sti("a.s2p"), Sti("b.s2p"), "-o", Sti("ut.s2p")}), 1);
    EXPECT_EQ(Feil.str(), "a.s2p og b.s2p: der frekvensene overlapper (2,0 kHz – 3,0 kHz), avviker "
                          "filene med 75 %" + hvorfor + "Ingen måling å lagre.\n");
    EXPECT_FALSE(fs::exists(Mappe / "ut.s2p"));
    // b and c do not overlap: one measurement.
    EXPECT_EQ(Kjor({Sti("b.s2p"), Sti("c.s2p")}), 0);
    EXPECT_EQ(Feil.str(), "");
    EXPECT_EQ(Kjor({Sti("a.s2p"), Sti("a.s2p")}), 0);
    EXPECT_EQ(Ut.str(), "# z0=50\n" + Topp + "1000;0.5;0;0.5;0;1;1\n3000;0.5;0;0.5;0;1;1\n");
}

TEST_F(LesKommando, AlleFeilerGirTomListeMedStandardZ0)
{
    EXPECT_EQ(Kjor({Sti("feil.s2p")}), 1);
    EXPECT_EQ(Ut.str(), "# z0=50\n" + Topp);
}

TEST_F(LesKommando, Bruksfeil)
{
    for (const auto& argumenter : std::vector<std::vector<std::string>>{
             {}, {"-o"}, {Sti("en.s1p"), "-o"}, {"-x", Sti("en.s1p")}, {"-o", Sti("ut.s2p")}}) {
        EXPECT_EQ(Kjor(argumenter), 2);
        EXPECT_NE(Feil.str().find("Bruk: kjernfin-cli les"), std::string::npos) << Feil.str();
        EXPECT_EQ(Ut.str(), "");
    }
    EXPECT_FALSE(fs::exists(Mappe / "ut.s2p"));
}

TEST_F(LesKommando, FilnavnSomBegynnerMedBindestrekEtterDobbelBindestrek)
{
    Skriv("-rar.s1p", "1 0 0\n");
    const fs::path gammel = fs::current_path();
    fs::current_path(Mappe);
    const int status = Kjor({"--", "-rar.s1p"});
    fs::current_path(gammel);
    EXPECT_EQ(status, 0) << Feil.str();
    EXPECT_EQ(Ut.str(), "# z0=50\n" + Topp + "1e+09;0;0;0;0;1;0\n");
}

TEST_F(LesKommando, LagrerSammenslaattMaaling)
{
    const std::string utfil = Sti("ut.s2p");
    EXPECT_EQ(Kjor({Sti("en.s1p"), "-o", utfil, Sti("feil.s2p"), Sti("to.s2p")}), 1);
    std::ifstream inn(utfil, std::ios::binary);
    const std::string tekst((std::istreambuf_iterator<char>(inn)), {});
    EXPECT_EQ(tekst,
              "! Kjernfin 0.1.8\r\n"
              "! Kilde: en.s1p, to.s2p\r\n"
              "# HZ S RI R 60\r\n"
              "1000 5.00000000E-01 2.50000000E-01 0.00000000E+00 0.00000000E+00 0 0 0 0\r\n"
              "2000 -5.00000000E-01 0.00000000E+00 0.00000000E+00 0.00000000E+00 0 0 0 0\r\n"
              "3000 1.25000000E-01 1.00000000E-03 0.00000000E+00 0.00000000E+00 0 0 0 0\r\n"
              "4000 6.00000000E-01 0.00000000E+00 3.00000000E-01 4.00000000E-01 0 0 0 0\r\n");
}

// One file saved again keeps its reference impedance and what it says of
// itself; an S1P's S21, written as 0, is named as not measured, so that the
// saved file reads back as the same measurement.
TEST_F(LesKommando, LagretFilLesesSomDenSammeMaalingen)
{
    Skriv("egen.s1p", "! Kjernfin-maate: s11\n! Kjernfin-kjerne: FT-37\n! Kjernfin-n: 2\n"
                      "# KHz S RI R 75\n1 0.5 0.25\n2 -0.5 0\n");
    for (const char* navn : {"en.s1p", "egen.s1p"}) {
        SCOPED_TRACE(navn);
        const std::string utfil = Sti("ut.s2p");
        ASSERT_EQ(Kjor({Sti(navn), "-o", utfil}), 0) << Feil.str();
        TPunkter foer, etter;
        double z0foer = 0, z0etter = 0;
        std::string melding;
        TTouchstoneOpplysninger ofoer, oetter;
        ASSERT_TRUE(LesTouchstone(Mappe / navn, foer, z0foer, melding, nullptr, &ofoer)) << melding;
        ASSERT_TRUE(LesTouchstone(utfil, etter, z0etter, melding, nullptr, &oetter)) << melding;
        EXPECT_EQ(z0etter, 75.0);
        ASSERT_EQ(etter.size(), foer.size());
        for (std::size_t i = 0; i < foer.size(); ++i) {
            EXPECT_EQ(etter[i].Frekvens, foer[i].Frekvens);
            EXPECT_EQ(etter[i].S11, foer[i].S11);
            EXPECT_TRUE(etter[i].HarS11);
            EXPECT_FALSE(etter[i].HarS21);
        }
        EXPECT_EQ(oetter.Maate, ofoer.Maate);
        EXPECT_EQ(oetter.Kjerne, ofoer.Kjerne);
        EXPECT_EQ(oetter.N, ofoer.N);
    }
}

// Arguments are UTF-8 text: names outside ASCII, and outside the ANSI code
// page of Windows (Ω), are read and written under exactly those names.
TEST_F(LesKommando, FilnavnUtenforAscii)
{
    const fs::path mappe = Mappe / fs::path(u8"Målinger Ω");
    fs::create_directories(mappe);
    fs::copy_file(Mappe / "en.s1p", mappe / fs::path(u8"kjerne ø.s1p"));
    EXPECT_EQ(Kjor({Sti("Målinger Ω/kjerne ø.s1p"), "-o", Sti("Målinger Ω/lagret æ.s2p")}), 0)
        << Feil.str();
    EXPECT_EQ(Ut.str().substr(0, 8), "# z0=75\n");
    std::ifstream inn(mappe / fs::path(u8"lagret æ.s2p"), std::ios::binary);
    const std::string tekst((std::istreambuf_iterator<char>(inn)), {});
    EXPECT_EQ(tekst.substr(0, tekst.find("# ")),
              "! Kjernfin 0.1.8\r\n! Kilde: kjerne ø.s1p\r\n! Kjernfin-parametre: s11\r\n");

    EXPECT_EQ(Kjor({Sti("Målinger Ω/mangler ø.s1p")}), 1);
    EXPECT_EQ(Feil.str().rfind("mangler ø.s1p: Kunne ikke lese filen: ", 0), 0u) << Feil.str();
}

TEST_F(LesKommando, LagrerIkkeTomMaalingOgMelderSkrivefeil)
{
    EXPECT_EQ(Kjor({Sti("feil.s2p"), "-o", Sti("ut.s2p")}), 1);
    EXPECT_NE(Feil.str().find("Ingen måling å lagre.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Mappe / "ut.s2p"));

    EXPECT_EQ(Kjor({Sti("en.s1p"), "-o", Sti("finnes_ikke/ut.s2p")}), 1);
    EXPECT_EQ(Feil.str().rfind("Kunne ikke lagre filen: ", 0), 0u) << Feil.str();
}

// A number that overflows once scaled never reaches the saved file as "INF"
// (which no reader takes): the file it stands in is refused.
TEST_F(LesKommando, TallSomFlyterOverLagresIkke)
{
    Skriv("db.s1p", "# Hz S DB\n1 0 0\n2 1e6 0\n");
    Skriv("ghz.s2p", "# GHz S RI\n1e300 0 0 0 0 0 0 0 0\n");
    const std::string ut = (Mappe / "ut.s2p").string();
    EXPECT_EQ(Kjor({(Mappe / "db.s1p").string(), (Mappe / "ghz.s2p").string(), "-o", ut}), 1);
    EXPECT_EQ(Feil.str(), "db.s1p: Ugyldig tall p\xC3\xA5 linje 3: \xC2\xAB" "1e6\xC2\xBB.\n"
                          "ghz.s2p: Ugyldig tall p\xC3\xA5 linje 2: \xC2\xAB" "1e300\xC2\xBB.\n"
                          "Ingen m\xC3\xA5ling \xC3\xA5 lagre.\n");
    EXPECT_FALSE(fs::exists(ut));

    // With a readable file beside it, what is saved reads back.
    EXPECT_EQ(Kjor({(Mappe / "db.s1p").string(), (Mappe / "en.s1p").string(), "-o", ut}), 1);
    TPunkter punkter;
    double z0 = 0;
    std::string melding;
    EXPECT_TRUE(LesTouchstone(ut, punkter, z0, melding)) << melding;
    EXPECT_EQ(punkter.size(), 3u);
}

TEST_F(LesKommando, LesFilerKildetekstOgS21)
{
    struct T {
        std::vector<std::string> Filer;
        std::string Kildetekst;
        bool ManglerS21;
        size_t AntallFeil;
    };
    const std::vector<T> tilfeller{
        {{"en.s1p"}, "en.s1p", true, 0},
        {{"to.s2p"}, "to.s2p", false, 0},
        {{"feil.s2p", "to.s2p"}, "to.s2p", false, 1},
        {{"to.s2p", "en.s1p"}, "2 filer", true, 0},
        {{"to.s2p", "en.s1p", "to.s2p"}, "3 filer", true, 0},
        {{"feil.s2p"}, "0 filer", false, 1},
        {{}, "0 filer", false, 0}};
    for (const auto& t : tilfeller) {
        std::vector<fs::path> stier;
        for (const auto& f : t.Filer) stier.push_back(Mappe / f);
        const TLesteFiler lest = LesFiler(stier);
        EXPECT_EQ(lest.Kildetekst, t.Kildetekst);
        EXPECT_EQ(lest.ManglerS21, t.ManglerS21) << t.Kildetekst;
        EXPECT_EQ(lest.Feil.size(), t.AntallFeil) << t.Kildetekst;
    }
    const TLesteFiler lest = LesFiler({Mappe / "en.s1p", Mappe / "to.s2p"});
    EXPECT_EQ(lest.Fillinjer,
              (std::vector<std::string>{"en.s1p  (3 punkter, 1,0 kHz – 3,0 kHz)",
                                        "to.s2p  (2 punkter, 2,0 kHz – 4,0 kHz)"}));
    EXPECT_EQ(lest.Filnavn, (std::vector<std::string>{"en.s1p", "to.s2p"}));
}

}  // namespace
