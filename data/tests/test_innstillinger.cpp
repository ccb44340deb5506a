#include "ini.h"
#include "midlertidig_mappe.h"
#include "filer.h"
#include "innstillinger.h"
#include "versjon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards.
class InnstillingsMappe : public ::testing::Test {
protected:
    TMidlertidigMappe Midlertidig;
    const fs::path Mappe = Midlertidig.Sti;
};

std::string LesAlt(const fs::path& sti)
{
    std::ifstream inn(sti, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

TIniFil Ini(const std::string& tekst)
{
    TIniFil fil;
    fil.LesTekst(tekst);
    return fil;
}

// The settings after reading `tekst` over the window's defaults.
TInnstillinger Les(const std::string& tekst)
{
    TInnstillinger inn;
    LesInnstillinger(Ini(tekst), inn);
    return inn;
}

// Every value of the settings as the file would hold them.
std::string Som(const TInnstillinger& inn)
{
    TIniFil fil;
    SkrivInnstillinger(inn, fil);
    return fil.Tekst();
}

}  // namespace

// ---------------------------------------------------------------- the INI file

TEST(IniFil, LesTekstHolderRekkefoelgeOgVerdierSomSkrevet)
{
    const TIniFil fil = Ini(
        "\xEF\xBB\xBF"
        "foer=seksjon\n"
        "[Kjerne]\r\n"
        "  OD = 61 \r\n"
        "ID=35,55\r"
        "; kommentar=1\n"
        "# kommentar=2\n"
        "uten likhetstegn\n"
        "tom=\n"
        "likt=a=b\n"
        "ID=andre gang\n"
        "\n"
        "[ Maaling ]\n"
        "Maate=1\n"
        "[kjerne]\n"
        "N=2");
    ASSERT_EQ(fil.Seksjoner().size(), 2u);
    EXPECT_EQ(fil.Seksjoner()[0].Navn, "Kjerne");
    EXPECT_EQ(fil.Seksjoner()[1].Navn, "Maaling");
    std::vector<std::string> nokler;
    for (const auto& n : fil.Seksjoner()[0].Nokler) nokler.push_back(n.Navn + "=" + n.Verdi);
    EXPECT_EQ(nokler, (std::vector<std::string>{"OD=61", "ID=35,55", "tom=", "likt=a=b", "N=2"}));

    // Names are matched without regard to ASCII case.
    EXPECT_EQ(fil.Hent("KJERNE", "od"), "61");
    EXPECT_EQ(fil.Hent("maaling", "MAATE"), "1");
    EXPECT_EQ(fil.Hent("Kjerne", "tom"), "");
    EXPECT_EQ(fil.Hent("Kjerne", "Mangler"), std::nullopt);
    EXPECT_EQ(fil.Hent("Mangler", "OD"), std::nullopt);
    EXPECT_EQ(fil.Hent("Kjerne", "foer"), std::nullopt);
}

TEST(IniFil, SettOgTekst)
{
    TIniFil fil = Ini("[B]\nx=1\ny=2\n[A]\nz=3\n");
    fil.Sett("b", "X", "ny");           // keeps its place and its spelling
    fil.Sett("B", "w", "4");            // a new key at the end of its section
    fil.Sett("C", "v", "35,55");        // a new section at the end
    fil.Sett("A", "linje", "a\r\nb");   // a line break would make a line of its own
    EXPECT_EQ(fil.Tekst(),
              "[B]\r\nx=ny\r\ny=2\r\nw=4\r\n"
              "\r\n[A]\r\nz=3\r\nlinje=a  b\r\n"
              "\r\n[C]\r\nv=35,55\r\n");
    // The text reads back as the same content.
    EXPECT_EQ(Ini(fil.Tekst()).Tekst(), fil.Tekst());
    EXPECT_EQ(TIniFil().Tekst(), "");
}

TEST_F(InnstillingsMappe, LagreOgLesFil)
{
    TIniFil fil;
    fil.Sett("Kjerne", "ID", "35,55");
    fil.Sett("Filer", "Mappe", "C:\\Målinger\\ø");
    std::string feiltekst;
    ASSERT_TRUE(fil.LagreFil(Mappe / "Kjernfin.ini", feiltekst)) << feiltekst;
    EXPECT_EQ(LesAlt(Mappe / "Kjernfin.ini"),
              "[Kjerne]\r\nID=35,55\r\n\r\n[Filer]\r\nMappe=C:\\Målinger\\ø\r\n");

    TIniFil lest;
    ASSERT_TRUE(lest.LesFil(Mappe / "Kjernfin.ini"));
    EXPECT_EQ(lest.Hent("Kjerne", "ID"), "35,55");
    EXPECT_EQ(lest.Hent("Filer", "Mappe"), "C:\\Målinger\\ø");

    // A second write replaces the file whole; nothing else is left beside it.
    fil.Sett("Kjerne", "ID", "30");
    ASSERT_TRUE(fil.LagreFil(Mappe / "Kjernfin.ini", feiltekst)) << feiltekst;
    EXPECT_EQ(LesAlt(Mappe / "Kjernfin.ini").substr(0, 19), "[Kjerne]\r\nID=30\r\n\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Mappe), fs::directory_iterator()), 1);
}

TEST_F(InnstillingsMappe, FeilVedLagringOgLesing)
{
    TIniFil fil;
    fil.Sett("Kjerne", "OD", "61");
    std::string feiltekst;
    EXPECT_FALSE(fil.LagreFil(Mappe / "finnes_ikke" / "Kjernfin.ini", feiltekst));
    EXPECT_FALSE(feiltekst.empty());
    EXPECT_FALSE(fs::exists(Mappe / "finnes_ikke"));

    // A file that cannot be read leaves the content empty.
    EXPECT_FALSE(fil.LesFil(Mappe / "finnes_ikke.ini"));
    EXPECT_TRUE(fil.Seksjoner().empty());
    fil.Sett("Kjerne", "OD", "61");
    EXPECT_FALSE(fil.LesFil(Mappe));
    EXPECT_TRUE(fil.Seksjoner().empty());
}

// ---------------------------------------------------------------- the settings

TEST(Innstillinger, NyFilHarTabellensRekkefoelge)
{
    TInnstillinger inn;
    inn.Port = "COM3 (USBSER000)";
    EXPECT_EQ(Som(inn), std::string("[Kjerne]\r\nOD=61\r\nID=35,55\r\nH=12,7\r\nN=2\r\nUkjenteMaal=0\r\n"
                                    "\r\n[Maaling]\r\nMaate=0\r\nZ0=50\r\nZMin=10\r\nZMax=20000\r\n"
                                    "CpMaks=20\r\nFMaksMHz=auto\r\nRobust=1\r\nLsNH=\r\n"
                                    "\r\n[Program]\r\nVersjon=") +
                          KjernfinVersjon +
                          "\r\n"
                          "\r\n[LiteVNA]\r\nStartkHz=100\r\nStoppMHz=200\r\nPrDekade=100\r\n"
                          "Snitt=4\r\nPort=COM3\r\n"
                          "\r\n[Filer]\r\nMappe=\r\nS2PMappe=\r\n"
                          "\r\n[Vindu]\r\nKilde=0\r\nGraf=0\r\n");
}

TEST(Innstillinger, RobustOgTilledning)
{
    TInnstillinger inn = Les("[Maaling]\r\nRobust=1\r\nLsNH=29,5\r\n");
    EXPECT_TRUE(inn.Robust);
    EXPECT_EQ(inn.LsNH, "29,5");
    EXPECT_EQ(Les(Som(inn)).LsNH, "29,5");
    EXPECT_FALSE(Les("[Maaling]\r\nRobust=ja\r\n").Robust);
}

TEST(Innstillinger, ManglendeNoklerBeholderStandardene)
{
    EXPECT_EQ(Som(Les("")), Som(TInnstillinger{}));
    // A missing integer key leaves the current value.
    TInnstillinger inn;
    inn.Maate = 1;
    inn.Graf = 2;
    LesInnstillinger(Ini("[Vindu]\nKilde=1\n"), inn);
    EXPECT_EQ(inn.Maate, 1);
    EXPECT_EQ(inn.Kilde, 1);
    EXPECT_EQ(inn.Graf, 2);
}

TEST(Innstillinger, HeltallGrenserOgUgyldigeVerdier)
{
    struct Tilfelle {
        const char* Verdi;
        int Side;   // the page of "Kilde" and "Graf"
        int Maate;  // the method: four entries, the last (3) S21 shunt
    };
    const Tilfelle tilfeller[] = {
        {"7", 2, 3}, {"-1", 0, 0}, {"1", 1, 1}, {" 2 ", 2, 2}, {"3", 2, 3}, {"+1", 1, 1},
        {"1,5", 0, 0}, {"1.0", 0, 0}, {"abc", 0, 0}, {"", 0, 0}, {"2x", 0, 0},
        {"99999999999999999999", 0, 0},
    };
    for (const Tilfelle& t : tilfeller) {
        TInnstillinger inn;
        inn.Maate = inn.Kilde = inn.Graf = 1;
        const std::string v = t.Verdi;
        LesInnstillinger(Ini("[Maaling]\nMaate=" + v + "\n[Vindu]\nKilde=" + v + "\nGraf=" + v + "\n"),
                         inn);
        EXPECT_EQ(inn.Maate, t.Maate) << t.Verdi;
        EXPECT_EQ(inn.Kilde, t.Side) << t.Verdi;
        EXPECT_EQ(inn.Graf, t.Side) << t.Verdi;
    }
    EXPECT_EQ(Les("[Vindu]\nKilde=5\nGraf=-2\n").Kilde, 2);
    EXPECT_EQ(Les("[Vindu]\nKilde=5\nGraf=-2\n").Graf, 0);

    // Only the section "Maaling" with method 7: the last method, nothing else changed.
    TInnstillinger forventet;
    forventet.Maate = 3;
    EXPECT_EQ(Som(Les("[Maaling]\nMaate=7\n")), Som(forventet));

    EXPECT_TRUE(Les("[Kjerne]\nUkjenteMaal=1\n").UkjenteMaal);
    EXPECT_FALSE(Les("[Kjerne]\nUkjenteMaal=0\n").UkjenteMaal);
    EXPECT_FALSE(Les("[Kjerne]\nUkjenteMaal=ja\n").UkjenteMaal);
}

TEST(Innstillinger, FilUtenVersjonFaarNedreGrense10)
{
    struct Tilfelle {
        const char* Tekst;
        const char* ZMin;
    };
    const Tilfelle tilfeller[] = {
        // No "Program": an S21 file with 1 Ω starts with 10 Ω.
        {"[Maaling]\nMaate=0\nZMin=1\n", "10"},
        {"[Maaling]\nZMin= 1\n", "10"},
        {"[Program]\nVersjon=\n[Maaling]\nZMin=1\n", "10"},
        // Written by this version: kept.
        {"[Program]\nVersjon=0.1.8\n[Maaling]\nZMin=1\n", "1"},
        // Only for S21 and only for exactly 1.
        {"[Maaling]\nMaate=1\nZMin=1\n", "1"},
        {"[Maaling]\nMaate=2\nZMin=1\n", "1"},
        {"[Maaling]\nZMin=1,0\n", "1,0"},
        {"[Maaling]\nZMin=2\n", "2"},
    };
    for (const Tilfelle& t : tilfeller) EXPECT_EQ(Les(t.Tekst).ZMin, t.ZMin) << t.Tekst;
}

TEST(Innstillinger, VerdierSomSkrevetOgUkjenteNoklerBeholdes)
{
    TIniFil fil = Ini("[Kjerne]\nOD=50,80\nEgen=behold\n[Annet]\nA=1\n");
    TInnstillinger inn;
    LesInnstillinger(fil, inn);
    EXPECT_EQ(inn.OD, "50,80");
    inn.ID = "35,55";
    inn.H = " 12,7x";  // stored as typed, judged elsewhere
    inn.Kilde = 1;
    inn.Graf = 2;
    inn.Mappe = "/hjem/måling";
    SkrivInnstillinger(inn, fil);
    const std::string tekst = fil.Tekst();
    EXPECT_EQ(tekst.substr(0, 38), "[Kjerne]\r\nOD=50,80\r\nEgen=behold\r\nID=35");
    EXPECT_NE(tekst.find("\r\n[Annet]\r\nA=1\r\n"), std::string::npos);

    TInnstillinger igjen;
    LesInnstillinger(Ini(tekst), igjen);
    EXPECT_EQ(igjen.ID, "35,55");
    EXPECT_EQ(igjen.H, "12,7x");  // blanks around a value are not kept
    EXPECT_EQ(igjen.Kilde, 1);
    EXPECT_EQ(igjen.Graf, 2);
    EXPECT_EQ(igjen.Mappe, "/hjem/måling");
}

TEST(PortOppfoering, NavnFulgtAvBlank)
{
    const std::vector<std::string> porter = {"COM30 (USBSER001)", "COM3 (USBSER000)", "COM1 (Serial0)",
                                             "COM3", "COM3 (igjen)", "COM4"};
    EXPECT_EQ(PortOppfoering(porter, "COM3"), 4);   // the last match wins
    EXPECT_EQ(PortOppfoering({"COM30 (USBSER001)", "COM3 (USBSER000)"}, "COM3"), 1);
    EXPECT_EQ(PortOppfoering(porter, "COM30"), 0);
    EXPECT_EQ(PortOppfoering(porter, "COM1"), 2);
    EXPECT_EQ(PortOppfoering(porter, "COM4"), -1);  // no blank after the name
    EXPECT_EQ(PortOppfoering(porter, "COM"), -1);
    EXPECT_EQ(PortOppfoering(porter, ""), -1);
    EXPECT_EQ(PortOppfoering({}, "COM3"), -1);
}

TEST(LagretPortIListen, ListetValgesUlistetLeggesTil)
{
    std::vector<std::string> porter = {"COM3 (USBSER000)", "COM4"};
    EXPECT_EQ(LagretPortIListen(porter, "COM3"), 0);
    EXPECT_EQ(LagretPortIListen(porter, "COM4"), 1);  // the name alone is an entry too
    EXPECT_EQ(porter.size(), 2u);
    EXPECT_EQ(LagretPortIListen(porter, "/dev/ttyACM0"), 2);
    EXPECT_EQ(porter, (std::vector<std::string>{"COM3 (USBSER000)", "COM4", "/dev/ttyACM0"}));
    EXPECT_EQ(LagretPortIListen(porter, ""), -1);
    EXPECT_EQ(porter.size(), 3u);
    std::vector<std::string> ingen;
    EXPECT_EQ(LagretPortIListen(ingen, "COM7"), 0);
    EXPECT_EQ(ingen, (std::vector<std::string>{"COM7"}));
}

TEST_F(InnstillingsMappe, FinnInnstillingsmappe)
{
    const fs::path program = Mappe / "bin";
    const fs::path konfig = Mappe / "konfig";
    const auto Slutt = [](const fs::path& p) { return p / ""; };

    // APPDATA decides when it is set, whether the folders exist or not.
    const std::string appdata = (Mappe / "AppData").string();
    EXPECT_EQ(FinnInnstillingsmappe(appdata, konfig, program), Slutt(Mappe / "AppData" / "Kjernfin"));
    EXPECT_EQ(FinnInnstillingsmappe(appdata + "/", konfig, program),
              Slutt(Mappe / "AppData" / "Kjernfin"));
    EXPECT_EQ(FinnInnstillingsmappe("/tmp/\xC3\xA5", konfig, program),
              Slutt(fs::path(u8"/tmp/å") / "Kjernfin"));
    // Text that is not UTF-8 (a Latin-1 "ø") gives some folder, never an
    // exception out of the program's start.
    fs::path latin1;
    EXPECT_NO_THROW(latin1 = FinnInnstillingsmappe("/tmp/Bj\xF8rn", konfig, program));
    EXPECT_EQ(latin1.parent_path().filename(), "Kjernfin");

    // Without it: the configuration folder, whether it exists yet or not;
    // the program's folder only without either.
    EXPECT_EQ(FinnInnstillingsmappe("", konfig, program), Slutt(konfig / "Kjernfin"));
    EXPECT_EQ(FinnInnstillingsmappe("", "", program), Slutt(program));
    fs::create_directories(konfig);
    EXPECT_EQ(FinnInnstillingsmappe("", konfig, program), Slutt(konfig / "Kjernfin"));
    EXPECT_EQ(FinnInnstillingsmappe(appdata, konfig, program), Slutt(Mappe / "AppData" / "Kjernfin"));

    // The portable marker beside the program wins over both.
    fs::create_directories(program);
    std::ofstream(program / PortabelMerke) << "";
    EXPECT_EQ(FinnInnstillingsmappe(appdata, konfig, program), Slutt(program));
    EXPECT_EQ(FinnInnstillingsmappe("", konfig, program), Slutt(program));
    // A folder of that name is no marker.
    fs::remove(program / PortabelMerke);
    fs::create_directories(program / PortabelMerke);
    EXPECT_EQ(FinnInnstillingsmappe("", konfig, program), Slutt(konfig / "Kjernfin"));
    fs::remove(program / PortabelMerke);

    // Always ending in a separator, also when the program's folder already does.
    EXPECT_TRUE(FinnInnstillingsmappe("", "", Slutt(program)).filename().empty());
    EXPECT_EQ(FinnInnstillingsmappe("", "", Slutt(program)), Slutt(program));
}

TEST_F(InnstillingsMappe, LagInnstillingsmappeMedForeldre)
{
    // A home without .config: the folder and its parents are made.
    const fs::path mappe = Mappe / "hjem" / ".config" / "Kjernfin";
    std::string melding = "gammel";
    EXPECT_TRUE(LagInnstillingsmappe(mappe / "", melding)) << melding;
    EXPECT_EQ(melding, "");
    EXPECT_TRUE(fs::is_directory(mappe));
    EXPECT_TRUE(fs::is_empty(mappe));  // the write probe is gone
#ifndef _WIN32
    EXPECT_EQ(fs::status(Mappe / "hjem" / ".config").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(mappe).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    // An existing folder is fine again.
    EXPECT_TRUE(LagInnstillingsmappe(mappe, melding)) << melding;

    // Beneath a file no folder can be made: the reason names the folder.
    std::ofstream(Mappe / "fil") << "x";
    const fs::path umulig = Mappe / "fil" / ".config" / "Kjernfin";
    EXPECT_FALSE(LagInnstillingsmappe(umulig / "", melding));
    EXPECT_EQ(melding.rfind("Innstillingsmappen " + StiTekst(umulig) +
                                " kan ikke skrives; innstillinger og kalibreringer blir ikke lagret",
                            0),
              0u)
        << melding;
}
