// kjernfin-cli arkiv: the archive's commands on real files in a scratch folder.
#include "kommandotest.h"

#include "arkiv.h"
#include "filer.h"
#include "impedans.h"
#include "inndata.h"
#include "tekstfil.h"
#include "touchstone.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#if defined(KJERNFIN_CLI)
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string Feltfil = std::string(KJERNFIN_FELTFILER) + "/known-core-t37-43.s1p";
const std::string Materialer = std::string(KJERNFIN_KILDEMAPPE) + "/materialer";

class ArkivKommando : public ::testing::Test {
protected:
    TMidlertidigMappe Mappe;
    std::string Arkiv = StiTekst(Mappe.Sti / "arkiv.sqlite");

    Utfall Kjor(std::vector<std::string> a)
    {
        a.insert(a.begin(), {"--arkiv", Arkiv});
        return KjorKommando("arkiv", a);
    }
    // Files of the known core with the library of the source tree.
    Utfall LeggTil(const std::string& etikett, std::vector<std::string> ekstra = {})
    {
        std::vector<std::string> a = {"legg-til", "--materialer", Materialer, "--kjerne", "FT-37",
                                      "--h", "3,2", "--n", "2", "--etikett", etikett};
        if (etikett == "Standard") {
            a = {"legg-til", "--materialer", Materialer, "--kjerne", "FT-37", "--n", "2"};
        }
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        a.push_back(Feltfil);
        return Kjor(a);
    }
    nlohmann::json Liste(const std::vector<std::string>& ekstra = {})
    {
        std::vector<std::string> a = {"liste", "--json"};
        a.insert(a.end(), ekstra.begin(), ekstra.end());
        const Utfall u = Kjor(a);
        EXPECT_EQ(u.status, 0) << u.feil;
        return nlohmann::json::parse(u.ut);
    }
};

std::string Bytes(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

// A two-port measurement of a winding (0,5 Ω + 1 µH) from the through line
// to ground between ports of reference impedance `z0`, 100 kHz – 30 MHz.
fs::path SkrivShuntfil(const fs::path& fil, double z0)
{
    TPunkter punkter;
    for (int i = 0; i < 60; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * std::pow(300.0, i / 59.0);
        const TKompleks z{0.5, 2.0 * 3.141592653589793 * p.Frekvens * 1e-6};
        p.S21 = 2.0 * z / (2.0 * z + z0);
        p.S11 = p.S21 - 1.0;
        p.HarS11 = p.HarS21 = true;
        punkter.push_back(p);
    }
    std::string melding;
    EXPECT_TRUE(SkrivTouchstone(fil, punkter, {"shunt"}, z0, melding)) << melding;
    return fil;
}

// The fields of a CSV line with ";", a field in double quotes when it holds
// one ("" for a quote inside).
std::vector<std::string> CsvFelter(std::string_view linje)
{
    std::vector<std::string> f(1);
    bool sitat = false;
    for (std::size_t i = 0; i < linje.size(); ++i) {
        const char c = linje[i];
        if (c == '"' && sitat && i + 1 < linje.size() && linje[i + 1] == '"') {
            f.back() += c;
            ++i;
        } else if (c == '"') {
            sitat = !sitat;
        } else if (c == ';' && !sitat) {
            f.emplace_back();
        } else {
            f.back() += c;
        }
    }
    return f;
}

}  // namespace

// Every method, by its name on the command line and in the import table,
// is stored as itself, shown as itself (text and JSON), exported as itself
// and changed to with `endre`.
TEST_F(ArkivKommando, HverMaalemaateLagresVisesEksporteresOgImporteresSomSegSelv)
{
    SkrivShuntfil(Mappe.Sti / "toport.s2p", 50.0);
    const std::string toport = StiTekst(Mappe.Sti / "toport.s2p");
    std::string tabell = "fil;etikett;kjerne;n;maate\n";
    for (const char* navn : MaalemaateNavn) {
        const Utfall u = Kjor({"legg-til", "--materialer", Materialer, "--kjerne", "FT-37", "--maate",
                               navn, "--etikett", std::string("Lagt til ") + navn, toport});
        ASSERT_EQ(u.status, 0) << navn << ": " << u.feil;
        tabell += std::string("toport.s2p;Importert ") + navn + ";FT-37;2;" + navn + "\n";
    }
    const Utfall u = Kjor({"importer", "--materialer", Materialer, StiTekst(Mappe.Skriv("tabell.csv", tabell))});
    ASSERT_EQ(u.status, 0) << u.feil;

    const std::size_t antall = MaalemaateNavn.size();
    const std::string csvfil = StiTekst(Mappe.Sti / "ut.csv");
    ASSERT_EQ(Kjor({"eksporter", "-o", csvfil}).status, 0);
    const std::string csv = Bytes(csvfil);
    const std::vector<std::string_view> linjer = TekstLinjer(csv);
    ASSERT_EQ(linjer.size(), 2 * antall + 1);
    const std::vector<std::string> hode = CsvFelter(linjer[0]);
    const auto kolonne = std::find(hode.begin(), hode.end(), "målemåte") - hode.begin();
    ASSERT_LT(static_cast<std::size_t>(kolonne), hode.size());
    const auto navnkolonne = std::find(hode.begin(), hode.end(), "maate") - hode.begin();
    ASSERT_LT(static_cast<std::size_t>(navnkolonne), hode.size());
    const auto idkolonne = std::find(hode.begin(), hode.end(), "arkiv-id") - hode.begin();
    ASSERT_LT(static_cast<std::size_t>(idkolonne), hode.size());

    for (std::size_t id = 1; id <= 2 * antall; ++id) {
        const std::size_t m = (id - 1) % antall;
        SCOPED_TRACE(std::to_string(id) + " " + MaalemaateNavn[m]);
        const std::string tekst = MaalemaateTekster[m];
        Utfall v = Kjor({"vis", std::to_string(id), "--json"});
        ASSERT_EQ(v.status, 0) << v.feil;
        const nlohmann::json j = nlohmann::json::parse(v.ut);
        EXPECT_EQ(j["inndata"]["maalemaate"], tekst);
        // The method's own |Z| window.
        const TZVindu vindu = StandardZVindu(static_cast<TMaalemaate>(m));
        EXPECT_EQ(j["inndata"]["zmin"], vindu.Fra);
        EXPECT_EQ(j["inndata"]["zmax"], vindu.Til);
        v = Kjor({"vis", std::to_string(id)});
        EXPECT_NE(v.ut.find("\nMålemåte: " + tekst + ", Z0 50 Ω\n"), std::string::npos) << v.ut;
        const std::vector<std::string> rad = CsvFelter(linjer[id]);
        ASSERT_EQ(rad.size(), hode.size()) << linjer[id];
        EXPECT_EQ(rad[static_cast<std::size_t>(idkolonne)], std::to_string(id));
        EXPECT_EQ(rad[static_cast<std::size_t>(kolonne)], tekst);
        EXPECT_EQ(rad[static_cast<std::size_t>(navnkolonne)], MaalemaateNavn[m]);
    }

    // `endre --maate` turns the first core into every other method, each
    // with its own |Z| window (S11 reflection, 2–2000 Ω, last before S21);
    // a method that gives its S11 file no answer is stored when asked for.
    for (std::size_t m = antall; m-- > 0;) {
        SCOPED_TRACE(MaalemaateNavn[m]);
        ASSERT_EQ(Kjor({"endre", "1", "--maate", MaalemaateNavn[m], "--materialer", Materialer,
                        "--lagre-uten-svar"})
                      .status,
                  0);
        const nlohmann::json j = nlohmann::json::parse(Kjor({"vis", "1", "--json"}).ut);
        EXPECT_EQ(j["inndata"]["maalemaate"], MaalemaateTekster[m]);
        const TZVindu vindu = StandardZVindu(static_cast<TMaalemaate>(m));
        EXPECT_EQ(j["inndata"]["zmin"], vindu.Fra);
        EXPECT_EQ(j["inndata"]["zmax"], vindu.Til);
    }
    // A name the list does not hold is refused with the list.
    const Utfall feil = Kjor({"endre", "1", "--maate", "shunt"});
    EXPECT_EQ(feil.status, 2);
    EXPECT_NE(feil.feil.find("--maate må være s21, s11, s11last eller s21shunt."), std::string::npos)
        << feil.feil;
}

TEST_F(ArkivKommando, LeggTilListeVisEndreOgSlett)
{
    Utfall u = LeggTil("Skuff 2, grå", {"--merknad", "fra rallyet"});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("Lagret som kjerne 1 «Skuff 2, grå» i "), std::string::npos) << u.ut;
    EXPECT_NE(u.ut.find("Beste treff: "), std::string::npos);
    ASSERT_EQ(LeggTil("Pose B").status, 0);

    nlohmann::json liste = Liste();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0]["id"], 1);
    EXPECT_EQ(liste[0]["etikett"], "Skuff 2, grå");
    // h of its own: no longer the standard core's dimensions.
    EXPECT_EQ(liste[0]["kjerne"], "9,50 × 4,75 × 3,2 mm, N = 2");
    EXPECT_EQ(liste[0]["familie"], "Fair-Rite 43");
    EXPECT_TRUE(liste[0]["muI"].is_number());
    for (const char* felt : {"id", "etikett", "tid", "kjerne", "beste", "familie", "sikkerhet", "muI"}) {
        EXPECT_TRUE(liste[1].contains(felt)) << felt;
    }
    EXPECT_EQ(Liste({"--sok", "SKUFF"}).size(), 1u);
    EXPECT_EQ(Liste({"--sok", "rally"}).size(), 1u);  // the note is searched too
    EXPECT_EQ(Liste({"--sok", "skuff pose"}).size(), 0u);

    u = Kjor({"liste"});
    ASSERT_EQ(u.status, 0);
    EXPECT_EQ(u.ut.rfind("ID | Etikett | Tid | Kjerne | Beste treff | Sikkerhet | µi\n1 | Skuff 2, grå | ", 0), 0u)
        << u.ut;

    u = Kjor({"vis", "1", "--json"});
    ASSERT_EQ(u.status, 0) << u.feil;
    const nlohmann::json vis = nlohmann::json::parse(u.ut);
    EXPECT_EQ(vis["merknad"], "fra rallyet");
    EXPECT_EQ(vis["inndata"]["od"], "9,50");
    EXPECT_EQ(vis["inndata"]["h"], "3,2");
    EXPECT_EQ(vis["filer"][0], "known-core-t37-43.s1p");
    EXPECT_GT(vis["punkter"].size(), 10u);
    u = Kjor({"vis", "1"});
    EXPECT_NE(u.ut.find("Kjerne: 9,50 × 4,75 × 3,2 mm, N = 2\n"), std::string::npos) << u.ut;

    // Another N: analysed again, the answer kept with it.
    u = Kjor({"endre", "1", "--n", "4", "--etikett", "Skuff 2", "--materialer", Materialer});
    ASSERT_EQ(u.status, 0) << u.feil;
    u = Kjor({"vis", "1", "--json"});
    const nlohmann::json endret = nlohmann::json::parse(u.ut);
    EXPECT_EQ(endret["etikett"], "Skuff 2");
    EXPECT_EQ(endret["inndata"]["n"], "4");
    EXPECT_FALSE(endret["endret"].get<std::string>().empty());
    EXPECT_NE(endret["sammendrag"].get<std::string>().find("N = 4"), std::string::npos);

    // A standard core's dimensions keep its name.
    ASSERT_EQ(LeggTil("Standard").status, 0);
    EXPECT_EQ(Liste({"--sok", "ft-37"}).size(), 1u);
    EXPECT_EQ(Liste({"--sok", "ft-37"})[0]["etikett"], "known-core-t37-43");
    EXPECT_EQ(Kjor({"slett", "3"}).status, 0);

    EXPECT_EQ(Kjor({"slett", "1"}).status, 0);
    u = Kjor({"slett", "1"});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.feil, "Fant ingen kjerne med id 1 i arkivet.\n");
    EXPECT_EQ(Kjor({"vis", "1"}).status, 1);
    EXPECT_EQ(Liste().size(), 1u);
}

TEST_F(ArkivKommando, Bruksfeil)
{
    for (const std::vector<std::string>& a :
         std::vector<std::vector<std::string>>{{"ukjent"}, {"vis"}, {"vis", "x"}, {"slett", "0"},
                                               {"legg-til"}, {"legg-til", "--n", "to", Feltfil},
                                               {"legg-til", "--kjerne", "FT-999", Feltfil},
                                               {"eksporter"}, {"liste", "--nei"}}) {
        SCOPED_TRACE(a.front());
        EXPECT_EQ(Kjor(a).status, 2);
    }
    EXPECT_EQ(KjorKommando("arkiv", {}).status, 2);
    // Nothing of that made an archive.
    EXPECT_FALSE(fs::exists(Arkiv));
}

TEST_F(ArkivKommando, ImportererAlleEllerIngen)
{
    fs::copy_file(Feltfil, Mappe.Sti / "t37.s1p");
    Mappe.Skriv("god.csv",
                "fil;etikett;kjerne;od;id;h;n;maate\n"
                "t37.s1p;Første;FT-37;;;3,2;2;\n"
                "t37.s1p;Andre;;9,5;4,75;3,2;2;s11\n");
    Mappe.Skriv("daarlig.csv",
                "fil;etikett;kjerne;od;id;h;n;maate\n"
                "t37.s1p;Grei;FT-37;;;3,2;2;\n"
                "borte.s1p;Borte;FT-37;;;;2;\n"
                "t37.s1p;Feil;;9,5;4,75;3,2;x;s42\n");
    Utfall u = Kjor({"importer", "--materialer", Materialer, StiTekst(Mappe.Sti / "daarlig.csv")});
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.feil.find("Ingenting er lagret"), std::string::npos) << u.feil;
    EXPECT_NE(u.feil.find("  linje 3: borte.s1p: "), std::string::npos) << u.feil;
    EXPECT_NE(u.feil.find("  linje 4: n: «x» er ikke et tall; maate «s42» er verken s21, s11, s11last eller s21shunt.\n"),
              std::string::npos)
        << u.feil;
    EXPECT_EQ(u.feil.find("linje 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(Arkiv));

    ASSERT_EQ(LeggTil("Fra før").status, 0);
    const std::string for_ = Bytes(Arkiv);
    u = Kjor({"importer", "--materialer", Materialer, StiTekst(Mappe.Sti / "daarlig.csv")});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(Bytes(Arkiv), for_);

    u = Kjor({"importer", "--materialer", Materialer, StiTekst(Mappe.Sti / "god.csv")});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("2 kjerner lagret i "), std::string::npos) << u.ut;
    const nlohmann::json liste = Liste();
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[1]["etikett"], "Første");
    EXPECT_EQ(liste[2]["etikett"], "Andre");
    EXPECT_EQ(liste[2]["kjerne"], "9,5 × 4,75 × 3,2 mm, N = 2");
}

#if defined(KJERNFIN_CLI)
namespace {

struct TProsessUtfall {
    int Status = -1;  // the exit status, or -1 when a signal ended it
    int Signal = 0;
    std::string Ut, Feil;
};

// Runs kjernfin-cli with a limit on the size of every file it writes: a
// write past `grense` bytes kills it with SIGXFSZ, or, with `ignorer`, fails
// with EFBIG. Its output goes to files in `mappe`.
TProsessUtfall KjorMedFilgrense(const std::vector<std::string>& argumenter, rlim_t grense,
                                bool ignorer, const fs::path& mappe)
{
    const fs::path ut = mappe / "ut.txt", feil = mappe / "feil.txt";
    std::vector<std::string> a = {KJERNFIN_CLI};
    a.insert(a.end(), argumenter.begin(), argumenter.end());
    std::vector<char*> argv;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    const pid_t barn = fork();
    if (barn == 0) {
        const rlimit fil{grense, grense}, kjerne{0, 0};
        setrlimit(RLIMIT_FSIZE, &fil);
        setrlimit(RLIMIT_CORE, &kjerne);
        signal(SIGXFSZ, ignorer ? SIG_IGN : SIG_DFL);
        if (!freopen(ut.c_str(), "w", stdout) || !freopen(feil.c_str(), "w", stderr)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TProsessUtfall u;
    int status = 0;
    if (barn < 0 || waitpid(barn, &status, 0) != barn) return u;
    if (WIFEXITED(status)) u.Status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) u.Signal = WTERMSIG(status);
    u.Ut = Bytes(ut);
    u.Feil = Bytes(feil);
    return u;
}

}  // namespace

// `arkiv importer` stores all the rows or none: killed by the system in the
// middle of writing them, or with a write that fails there, it leaves the
// archive as it was, and the failed one says that nothing was stored.
TEST_F(ArkivKommando, ImporterSomDrepesEllerFeilerMidtIEtterlaterArkivetSomFoer)
{
    ASSERT_EQ(LeggTil("Fra før 1").status, 0);
    ASSERT_EQ(LeggTil("Fra før 2").status, 0);
    fs::copy_file(Feltfil, Mappe.Sti / "t37.s1p");
    std::string tabell = "fil;etikett;kjerne;h;n\n";
    for (int i = 1; i <= 12; ++i) tabell += "t37.s1p;Rad " + std::to_string(i) + ";FT-37;3,2;2\n";
    const std::string tabellfil = StiTekst(Mappe.Skriv("tabell.csv", tabell));
    const std::vector<std::string> importer = {"arkiv", "--arkiv", Arkiv, "importer", "--materialer",
                                               Materialer, tabellfil};

    // How much the import grows the archive, on a copy without a limit.
    const fs::path kopi = Mappe.Sti / "kopi.sqlite";
    fs::copy_file(Arkiv, kopi);
    const auto foer = fs::file_size(kopi);
    TProsessUtfall u = KjorMedFilgrense({"arkiv", "--arkiv", StiTekst(kopi), "importer", "--materialer",
                                         Materialer, tabellfil},
                                        RLIM_INFINITY, false, Mappe.Sti);
    ASSERT_EQ(u.Status, 0) << u.Feil;
    EXPECT_NE(u.Ut.find("12 kjerner lagret i "), std::string::npos) << u.Ut;
    const auto etter = fs::file_size(kopi);
    ASSERT_GT(etter, foer + 12 * 40000u);  // each row holds 1010 points of 41 bytes
    const rlim_t grense = foer + (etter - foer) / 2;

    for (const bool feiler : {false, true}) {
        SCOPED_TRACE(feiler ? "skrivingen feiler" : "drept");
        u = KjorMedFilgrense(importer, grense, feiler, Mappe.Sti);
        if (feiler) {
            EXPECT_EQ(u.Status, 1) << u.Ut << u.Feil;
            EXPECT_NE(u.Feil.find("Ingenting er lagret."), std::string::npos) << u.Feil;
            EXPECT_EQ(u.Ut.find("lagret"), std::string::npos) << u.Ut;
        } else {
            EXPECT_EQ(u.Signal, SIGXFSZ) << u.Status << u.Ut << u.Feil;
        }
        // The archive as before: its two cores whole, none of the table's.
        const Utfall vis = Kjor({"vis", "2", "--json"});
        ASSERT_EQ(vis.status, 0) << vis.feil;
        EXPECT_EQ(nlohmann::json::parse(vis.ut)["punkter"].size(), 1010u);
        const nlohmann::json liste = Liste();
        ASSERT_EQ(liste.size(), 2u) << liste.dump();
        EXPECT_EQ(liste[1]["etikett"], "Fra før 2");
    }
    // Without the limit it stores them all, after the two.
    const Utfall alle = Kjor({"importer", "--materialer", Materialer, tabellfil});
    ASSERT_EQ(alle.status, 0) << alle.feil;
    const nlohmann::json liste = Liste();
    ASSERT_EQ(liste.size(), 14u);
    EXPECT_EQ(liste[13]["etikett"], "Rad 12");
}
#endif

TEST_F(ArkivKommando, AnalyserAlleMeldterSvarSomEndretSeg)
{
    ASSERT_EQ(LeggTil("A").status, 0);
    ASSERT_EQ(LeggTil("B").status, 0);
    Utfall u = Kjor({"analyser-alle", "--materialer", Materialer});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("Analyserte 2 kjerner på nytt"), std::string::npos) << u.ut;
    EXPECT_NE(u.ut.find("Ingen svar endret seg."), std::string::npos) << u.ut;

    // A library without the 43 family: the best match changes.
    const fs::path bib = Mappe.Sti / "bib";
    fs::create_directories(bib);
    for (const auto& f : fs::directory_iterator(Materialer)) {
        const std::string navn = StiTekst(f.path().filename());
        if (navn.find("43") == std::string::npos) fs::copy_file(f.path(), bib / f.path().filename());
    }
    u = Kjor({"analyser-alle", "--materialer", StiTekst(bib)});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_NE(u.ut.find("2 endret:\n  1 «A»: Fair-Rite 43"), std::string::npos) << u.ut;
    const nlohmann::json liste = Liste();
    EXPECT_NE(liste[0]["familie"], "Fair-Rite 43");
}

TEST_F(ArkivKommando, EksportererCsvPdfOgMappe)
{
    ASSERT_EQ(LeggTil("Skuff; 2").status, 0);
    ASSERT_EQ(LeggTil("Pose").status, 0);
    const std::string csv = StiTekst(Mappe.Sti / "ut.csv");
    Utfall u = Kjor({"eksporter", "-o", csv});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(u.ut, "2 kjerner eksportert til " + csv + ".\n");
    const std::string tekst = Bytes(csv);
    EXPECT_EQ(TekstLinjer(tekst).size(), 3u);
    EXPECT_NE(tekst.find("\"Skuff; 2\""), std::string::npos);

    u = Kjor({"eksporter", "-o", StiTekst(Mappe.Sti / "ut.pdf"), "--materialer", Materialer});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_EQ(Bytes(Mappe.Sti / "ut.pdf").rfind("%PDF-1.4", 0), 0u);

    u = Kjor({"eksporter", "-o", StiTekst(Mappe.Sti / "mappe")});
    ASSERT_EQ(u.status, 0) << u.feil;
    EXPECT_TRUE(fs::exists(Mappe.Sti / "mappe" / "kjerner.csv"));
    EXPECT_TRUE(fs::exists(Mappe.Sti / "mappe" / "1-Skuff_2.s1p"));
    EXPECT_TRUE(fs::exists(Mappe.Sti / "mappe" / "2-Pose.s1p"));
}

TEST_F(ArkivKommando, EtArkivSomAvvisesBlirIkkeRoert)
{
    const fs::path fil = Mappe.Skriv("arkiv.sqlite", "dette er ingen database\n");
    for (const std::vector<std::string>& a :
         std::vector<std::vector<std::string>>{{"liste"}, {"slett", "1"}, {"analyser-alle", "--materialer", Materialer}}) {
        const Utfall u = Kjor(a);
        EXPECT_EQ(u.status, 1);
        EXPECT_NE(u.feil.find("er ikke et kjernearkiv (ikke en SQLite-fil)"), std::string::npos) << u.feil;
    }
    EXPECT_NE(LeggTil("x").feil.find("er ikke et kjernearkiv"), std::string::npos);
    EXPECT_EQ(Bytes(fil), "dette er ingen database\n");
}

// Each command's usage names the methods of its --maate by the one list:
// every method, but for `kalibrer`, whose standards differ only between the
// methods that read S21.
TEST(Kommandoer, MaatevalgetNevnerMetodeneFraListen)
{
    int med_maate = 0;
    for (const TKommando& k : Kommandoer()) {
        for (std::size_t i = k.Bruk.find("--maate "); i != std::string::npos;
             i = k.Bruk.find("--maate ", i + 1)) {
            SCOPED_TRACE(k.Navn);
            ++med_maate;
            const std::size_t fra = i + 8;
            const std::size_t til = k.Bruk.find_first_of(" ]\n", fra);
            const std::string liste = k.Bruk.substr(fra, til - fra);
            std::vector<std::string> navn(1);
            for (char c : liste) {
                if (c == '|') {
                    navn.emplace_back();
                } else {
                    navn.back() += c;
                }
            }
            if (k.Navn == "kalibrer") {
                EXPECT_EQ(navn, (std::vector<std::string>{"s21", "s21shunt"})) << liste;
            } else {
                EXPECT_EQ(navn, std::vector<std::string>(MaalemaateNavn.begin(), MaalemaateNavn.end()))
                    << liste;
            }
        }
    }
    EXPECT_GE(med_maate, 7);
}
