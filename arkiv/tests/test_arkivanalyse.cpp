#include "arkivanalyse.h"
#include "importmappe.h"
#include "familie.h"
#include "filer.h"
#include "filsett.h"
#include "katalogpdf.h"
#include "midlertidig_mappe.h"
#include "tekstfil.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const fs::path Feltfil = fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p";

const TMaterialer& Bibliotek()
{
    static TMaterialer m = [] {
        TMaterialer mat;
        std::string feil;
        LesMaterialer(fs::path(KJERNFIN_KILDEMAPPE) / "materialer", mat, feil);
        return mat;
    }();
    return m;
}

const TKjerner& Kjerner()
{
    static TKjerner k = [] {
        TKjerner kj;
        LesKjerner(fs::path(KJERNFIN_KILDEMAPPE) / "kjerner.txt", kj);
        return kj;
    }();
    return k;
}

std::string Bytes(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), {});
}

// The project's FT37-43 measurement (two turns, S11 reflection) with its
// inputs as typed.
TArkivpost Ft37Post(const std::string& etikett)
{
    TArkivpost p;
    p.Punkter = LesFiler({Feltfil}).Punkter;
    p.Etikett = etikett;
    p.Inndata.OD = "9,55";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,2";
    p.Inndata.N = "2";
    p.Inndata.Maate = mmS11Refleksjon;
    p.Inndata.ZMin = "2";
    p.Inndata.ZMax = "2000";
    p.Kilde = "known-core-t37-43.s1p";
    return p;
}

// The data lines of a Touchstone file (no comment or option line).
std::vector<std::string> Datalinjer(const fs::path& fil)
{
    std::vector<std::string> ut;
    const std::string tekst = Bytes(fil);
    for (std::string_view l : TekstLinjer(tekst)) {
        if (!l.empty() && l[0] != '!' && l[0] != '#') ut.emplace_back(l);
    }
    return ut;
}

// A two-port measurement of a winding (0,5 Ω + 1 µH) from the through line
// to ground at `z0`, with both parameters or S21 alone.
TPunkter Shuntmaaling(double z0, bool medS11)
{
    TPunkter punkter;
    for (int i = 0; i < 60; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * std::pow(300.0, i / 59.0);
        const TKompleks z{0.5, 2.0 * 3.141592653589793 * p.Frekvens * 1e-6};
        p.S21 = 2.0 * z / (2.0 * z + z0);
        p.S11 = medS11 ? p.S21 - 1.0 : TKompleks{0.0, 0.0};
        p.HarS11 = medS11;
        p.HarS21 = true;
        punkter.push_back(p);
    }
    return punkter;
}

}  // namespace

// The µi kept with the answer, and listed, is the one the summary states:
// none where the summary says µi is not measured (the robust fit's lowest
// usable frequency above 1 MHz).
TEST(ArkivAnalyse, MuIHolderSammendragetsRegel)
{
    const struct {
        const char* Navn;
        double FraHz;
        bool MuIMaalt;
        const char* Linje;
    } tilfeller[] = {
        {"hele maalingen", 0.0, true, "Målt µi ≈ "},
        {"fra 3 MHz", 3e6, false, "(laveste brukbare frekvens; µi er ikke målt)"},
    };
    TMidlertidigMappe mappe;
    TArkiv arkiv;
    std::string melding;
    ASSERT_TRUE(arkiv.Aapne(mappe.Sti / "a.sqlite", TArkivModus::Skrive, melding)) << melding;
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Navn);
        TArkivpost p = Ft37Post(t.Navn);
        std::erase_if(p.Punkter, [&](const TPunkt& pk) { return pk.Frekvens < t.FraHz; });
        AnalyserPost(p, Bibliotek(), Kjerner());
        EXPECT_NE(p.Svar.Sammendrag.find(t.Linje), std::string::npos) << p.Svar.Sammendrag;
        EXPECT_EQ(std::isnan(p.Svar.MuI), !t.MuIMaalt) << p.Svar.MuI;
        ASSERT_TRUE(arkiv.LeggTil(p, melding)) << melding;
        std::vector<TArkivrad> rader;
        ASSERT_TRUE(arkiv.Liste(rader, melding)) << melding;
        EXPECT_EQ(std::isnan(rader.back().MuI), !t.MuIMaalt) << rader.back().MuI;
    }
}

TEST(ArkivAnalyse, EnLagretKjerneAnalyseresMedInndataSomLagret)
{
    TArkivpost p = Ft37Post("FT-37");
    ASSERT_EQ(p.Punkter.size(), 1010u);
    AnalyserPost(p, Bibliotek(), Kjerner());
    EXPECT_EQ(p.Svar.Familie, "Fair-Rite 43");
    EXPECT_EQ(FamilieAvNavn(p.Svar.Beste), p.Svar.Familie);
    EXPECT_FALSE(p.Svar.Sikkerhet.empty());
    EXPECT_GT(p.Svar.MuI, 650.0);
    EXPECT_LT(p.Svar.MuI, 950.0);
    EXPECT_EQ(p.Svar.Bibliotek, BibliotekIdentitet(Bibliotek()));
    EXPECT_NE(p.Svar.Sammendrag.find("Beste treff: "), std::string::npos);
    EXPECT_NE(p.Svar.Sammendrag.find("Data: known-core-t37-43.s1p"), std::string::npos);

    // Unusable dimensions give no answer; the library's identity follows
    // its content.
    TArkivpost q = p;
    q.Inndata.OD = "1";
    AnalyserPost(q, Bibliotek(), Kjerner());
    EXPECT_TRUE(q.Svar.Beste.empty());
    EXPECT_TRUE(q.Svar.Sikkerhet.empty());
    EXPECT_EQ(SvarKort(q.Svar), "–");
    EXPECT_TRUE(SvarEndret(p.Svar, q.Svar));
    TMaterialer to;
    to.push_back(std::make_unique<TMaterial>(*Bibliotek()[0]));
    to.push_back(std::make_unique<TMaterial>(*Bibliotek()[1]));
    const std::string id = BibliotekIdentitet(to);
    EXPECT_EQ(id.rfind("2 materialer, ", 0), 0u);
    to[1]->Mu2.back() *= 1.0000001;
    EXPECT_NE(BibliotekIdentitet(to), id);
}

TEST(ArkivAnalyse, StandardkjerneOgForeslaattEtikett)
{
    TInndata inn;
    inn.OD = "61";
    inn.ID = "35,55";
    inn.H = "12,7";
    EXPECT_EQ(StandardKjerneNavn(Kjerner(), inn), "FT-240");
    inn.UkjenteMaal = true;
    EXPECT_EQ(StandardKjerneNavn(Kjerner(), inn), "");
    inn.UkjenteMaal = false;
    inn.OD = "60";
    EXPECT_EQ(StandardKjerneNavn(Kjerner(), inn), "");
    EXPECT_EQ(ForeslaattEtikett({"skuff 2.s2p", "b.s2p"}, "FT-50", "2026-12-16 04:55:12"), "skuff 2");
    EXPECT_EQ(ForeslaattEtikett({}, "FT-50", "2026-12-16 04:55:12"), "FT-50 2026-12-16 04:55");
    EXPECT_EQ(ForeslaattEtikett({}, "", "2026-12-16 04:55:12"), "Kjerne 2026-12-16 04:55");
}

// A table with bad rows in several places: nothing is taken, and every bad
// row is named with its line and every reason.
TEST(Importtabell, EnDaarligRadHvorSomHelstGirIngentingOgAlleGrunnene)
{
    TMidlertidigMappe mappe;
    fs::copy_file(Feltfil, mappe.Sti / "t37.s1p");
    const std::string tabell =
        "fil;etikett;kjerne;od;id;h;n;maate\n"
        "t37.s1p;God rad;FT-37;;;;2;s11\n"
        "mangler.s1p;Borte;FT-37;;;;2;\n"
        "t37.s1p;Feil kjerne;FT-999;;;;2;\n"
        "\n"
        "t37.s1p;Tall;;9,5;fire;3,2;;s21\n"
        "t37.s1p;Metode;FT-37;;;;2;s22\n"
        "t37.s1p;Smal;;4;9,5;3,2;2;\n"
        ";Uten fil;FT-37;;;;2;\n"
        "t37.s1p;Tynn;;;;0,001;;s11\n";
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    EXPECT_FALSE(LesImporttabell(tabell, mappe.Sti, Kjerner(), rader, poster, feil));
    EXPECT_TRUE(rader.empty());
    EXPECT_TRUE(poster.empty());
    ASSERT_EQ(feil.size(), 7u);
    EXPECT_EQ(feil[0].rfind("linje 3: mangler.s1p: ", 0), 0u) << feil[0];
    EXPECT_EQ(feil[1], "linje 4: ukjent kjerne «FT-999».");
    EXPECT_EQ(feil[2], "linje 6: id: «fire» er ikke et tall.");  // without n: unknown dimensions
    EXPECT_EQ(feil[3], "linje 7: maate «s22» er verken s21, s11, s11last eller s21shunt.");
    EXPECT_EQ(feil[4].rfind("linje 8: ugyldige mål", 0), 0u) << feil[4];
    EXPECT_EQ(feil[5], "linje 9: fil mangler.");
    // A height no toroid has is refused also where the core is not whole.
    EXPECT_EQ(feil[6], "linje 10: ugyldige mål (Høyde h: under 0,2 mm er ingen toroid).");
}

TEST(Importtabell, GodeRaderMedKommaEllerSemikolonOgFlereFiler)
{
    TMidlertidigMappe mappe;
    fs::create_directories(mappe.Sti / "m");
    fs::copy_file(Feltfil, mappe.Sti / "m" / "t37.s1p");
    for (const char* tabell :
         {"Fil;Etikett;Kjerne;OD;ID;H;N;Maate\r\n"
          "m/t37.s1p;\"Skuff 2; grå\";ft37;;;3,3;2;\r\n"
          "m/t37.s1p + m/t37.s1p;;;9.5;4.75;3.3;4;s11last\r\n"
          "m/t37.s1p;Ukjent;;;;;;\r\n",
          "fil,etikett,kjerne,od,id,h,n,maate\n"
          "m/t37.s1p,\"Skuff 2; grå\",FT-37,,,3.3,2,\n"
          "m/t37.s1p+m/t37.s1p,,,9.5,4.75,3.3,4,s11last\n"
          "m/t37.s1p,Ukjent,,,,,,\n"}) {
        SCOPED_TRACE(tabell);
        std::vector<TImportRad> rader;
        std::vector<TArkivpost> poster;
        std::vector<std::string> feil;
        ASSERT_TRUE(LesImporttabell(tabell, mappe.Sti, Kjerner(), rader, poster, feil))
            << (feil.empty() ? "" : feil[0]);
        ASSERT_EQ(poster.size(), 3u);
        EXPECT_EQ(poster[0].Etikett, "Skuff 2; grå");
        EXPECT_EQ(poster[0].Kjerne, "FT-37");
        EXPECT_EQ(poster[0].Inndata.OD, "9,50");
        EXPECT_TRUE(poster[0].Inndata.H == "3,3" || poster[0].Inndata.H == "3.3") << poster[0].Inndata.H;
        EXPECT_EQ(poster[0].Inndata.Maate, mmS11Refleksjon);  // a one-port file
        EXPECT_EQ(poster[0].Inndata.ZMin, "2");
        EXPECT_EQ(poster[0].Filer, std::vector<std::string>{"t37.s1p"});
        EXPECT_FALSE(poster[0].Punkter.empty());
        EXPECT_EQ(poster[1].Etikett, "t37");
        EXPECT_EQ(poster[1].Inndata.Maate, mmS11SerieLast);
        EXPECT_EQ(poster[1].Filer.size(), 2u);
        EXPECT_EQ(poster[1].Inndata.N, "4");
        EXPECT_TRUE(poster[2].Inndata.UkjenteMaal);
        EXPECT_EQ(rader[2].Linje, 4);
    }
}

TEST(ArkivEksport, CsvMedSemikolonOgDesimalkomma)
{
    TArkivpost p;
    p.Id = 7;
    p.Etikett = "Skuff 2; grå";
    p.Tid = "2026-12-16 04:55:00";
    p.Kjerne = "FT-37";
    p.Inndata.OD = "9.5";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,3";
    p.Inndata.N = "2";
    p.Kilde = "t37.s1p";
    p.Svar.Beste = "Fair-Rite 43";
    p.Svar.Familie = "Fair-Rite 43";
    p.Svar.Sikkerhet = "god";
    p.Svar.MuI = 812.4;
    p.Svar.FRlikX = 2.5e6;
    p.Id = 7;
    p.Merknad = "grå kant";
    p.Inndata.Maate = mmS11Refleksjon;
    p.Inndata.Fargekode = 2;
    p.Oppgitt = "FT-37-43";
    const std::string csv = ArkivCsv({p});
    // A byte-order mark first, as the report's, so that a spreadsheet reads
    // ø and µ as UTF-8.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
    const auto linjer = TekstLinjer(csv);
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(std::string(linjer[0]).rfind("etikett;merknad;kjerne;od;id;h;n;maate;type;farge;oppgitt;n2;"
                                           "arkiv-id;tid;målemåte;kilde;", 0),
              0u)
        << linjer[0];
    EXPECT_EQ(std::string(linjer[1]).rfind("\"Skuff 2; grå\";grå kant;FT-37;9,5;4,75;3,3;2;s11;jernpulver;"
                                           "rød (-2);FT-37-43;;7;2026-12-16 04:55:00;S11 refleksjon (toroiden direkte på port 1);"
                                           "t37.s1p;", 0),
              0u)
        << linjer[1];
    EXPECT_NE(csv.find(";Fair-Rite 43;Fair-Rite 43;;god;812;2,5;"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n"), std::string::npos);
    // With the files of a folder the import's fil and fil2 columns too.
    const std::vector<TEksportfiler> filer = {{"7-a.s1p", ""}};
    EXPECT_EQ(std::string(TekstLinjer(ArkivCsv({p}, &filer))[0]).rfind("fil;etikett;", 0), 0u);
    EXPECT_NE(ArkivCsv({p}, &filer).find(";oppgitt;fil2;n2;arkiv-id;"), std::string::npos);
    EXPECT_EQ(std::string(TekstLinjer(ArkivCsv({p}, &filer))[1]).rfind("7-a.s1p;", 0), 0u);
}

TEST(ArkivEksport, Filnavn)
{
    TArkivpost p;
    p.Id = 12;
    p.Etikett = "Skuff 2/grå: \"14 mm\"?";
    EXPECT_EQ(EksportFilnavn(p), "12-Skuff_2_grå_14_mm.s2p");
    p.Etikett = "";
    EXPECT_EQ(EksportFilnavn(p), "12.s2p");
    p.Etikett = "//";
    EXPECT_EQ(EksportFilnavn(p), "12.s2p");
    // At most 60 bytes of the label, cut before a character that the 60th
    // byte is inside of, never within it.
    struct TKutt {
        std::string Etikett, Navn;
    };
    const std::string a58(58, 'a'), a59(59, 'a'), a60(60, 'a');
    for (const TKutt& k : std::vector<TKutt>{
             {std::string(70, 'a') + "ø", a60},
             {a59 + "ø" + "b", a59},             // ø in bytes 60 and 61
             {a58 + "ø" + "b", a58 + "ø"},       // ø in bytes 59 and 60
             {a58 + "–" + "b", a58},             // – (three bytes) in 59 … 61
             {a59 + "–" + "b", a59},             // – in 60 … 62
             {std::string(57, 'a') + "–" + "b", std::string(57, 'a') + "–"},
             {a58 + "\xF0\x9F\x98\x80", a58},  // four bytes, 59 … 62
             {a60 + "ø", a60},
         }) {
        SCOPED_TRACE(k.Etikett);
        p.Etikett = k.Etikett;
        EXPECT_EQ(EksportFilnavn(p), "12-" + k.Navn + ".s2p");
    }
    // The file type the measurement was made in: S11 alone as S1P; the
    // second winding's with its turns.
    p.Etikett = "a";
    TPunkt s11;
    s11.Frekvens = 1e6;
    s11.HarS11 = true;
    p.Punkter = {s11};
    EXPECT_EQ(EksportFilnavn(p), "12-a.s1p");
    TPunkt s21 = s11;
    s21.HarS21 = true;
    p.AndreVikling = TArkivVikling{};
    p.AndreVikling->N = "6";
    p.AndreVikling->Punkter = {s21};
    EXPECT_EQ(EksportFilnavn(p, true), "12-a-N6.s2p");
    s21.HarS11 = false;
    p.Punkter = {s21};
    EXPECT_EQ(EksportFilnavn(p), "12-a.s2p");
}

TEST(ArkivEksport, Kommentarlinjene)
{
    TArkivpost p;
    p.Id = 12;
    p.Etikett = "To\nlinjer";
    p.Merknad = "grå\r\nkant";
    p.Kjerne = "FT-37";
    p.Inndata.N = "4";
    p.Kilde = "t37.s1p";
    p.Tid = "2026-12-16 04:55:00";
    p.Svar.Beste = "Fair-Rite 43";
    p.Svar.Sikkerhet = "god";
    EXPECT_EQ(EksportKommentarer(p),
              (std::vector<std::string>{"Kjerne 12: To linjer", "Merknad: grå  kant",
                                        "Kjerne: FT-37, N = 4", "Kilde: t37.s1p",
                                        "Lagret: 2026-12-16 04:55:00", "Beste treff: Fair-Rite 43 (god)",
                                        "Kjernfin-maate: s21", "Kjernfin-kjerne: FT-37", "Kjernfin-od: 61",
                                        "Kjernfin-id: 35.55", "Kjernfin-h: 12.7", "Kjernfin-n: 4"}));
    // Without a note, a source or an answer those lines are left out.
    TArkivpost q;
    q.Id = 3;
    q.Inndata.UkjenteMaal = true;
    q.Tid = "2026-12-16 04:55:00";
    EXPECT_EQ(EksportKommentarer(q), (std::vector<std::string>{"Kjerne 3: ", "Kjerne: ukjente mål",
                                                               "Lagret: 2026-12-16 04:55:00",
                                                               "Kjernfin-maate: s21", "Kjernfin-maal: ukjente",
                                                               "Kjernfin-n: 2"}));
}

// The export of a measurement holds it bit for bit, in the file type it
// was read from: the real S1P file as S1P, a two-port one as S2P.
TEST(ArkivEksport, TouchstoneFraArkivetHarMaalingenBitForBit)
{
    TMidlertidigMappe mappe;
    TPunkter punkter;
    for (int i = 0; i < 50; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * (i + 1) + 0.1 * i;  // not whole Hz
        p.S11 = {0.1234567890123456789 / (i + 1), -0.5 + i * 1e-3};
        p.S21 = {0.9 - i * 1e-4, i ? 1e-7 / i : -0.0};
        p.HarS11 = p.HarS21 = true;
        punkter.push_back(p);
    }
    std::string melding;
    const fs::path kilde = mappe.Sti / "kilde.s2p";
    ASSERT_TRUE(SkrivTouchstone(kilde, punkter, {"Kilde: test"}, 50.0, melding, {false, true})) << melding;

    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    std::vector<TPunkter> lagret;
    for (const fs::path& f : {kilde, Feltfil}) {
        TArkivpost p;
        const TLesteFiler lest = LesFiler({f});
        ASSERT_TRUE(lest.Feil.empty());
        p.Punkter = lest.Punkter;
        p.Etikett = StiTekst(f.stem());
        p.Inndata.UkjenteMaal = true;
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
        lagret.push_back(p.Punkter);
    }
    std::size_t antall = 0;
    const fs::path ut = mappe.Sti / "eksport";
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, ut, "", {}, antall, melding)) << melding;
    EXPECT_EQ(antall, 2u);
    const std::string csv = Bytes(ut / "kjerner.csv");
    EXPECT_EQ(TekstLinjer(csv).size(), 3u);
    EXPECT_FALSE(fs::exists(ut / "2-known-core-t37-43.s2p"));
    const fs::path filer[] = {ut / "1-kilde.s2p", ut / "2-known-core-t37-43.s1p"};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(StiTekst(filer[k]));
        TPunkter tilbake;
        double z0 = 0;
        ASSERT_TRUE(LesTouchstone(filer[k], tilbake, z0, melding)) << melding;
        EXPECT_EQ(PunkterTilBlob(tilbake), PunkterTilBlob(lagret[k]));
    }
    // S1P rows: the frequency and S11, three numbers.
    for (const std::string& l : Datalinjer(filer[1])) {
        ASSERT_EQ(std::count(l.begin(), l.end(), ' '), 2) << l;
    }

    // Only what the search finds.
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Csv, mappe.Sti / "kjerner.csv", "KNOWN", {}, antall,
                               melding))
        << melding;
    EXPECT_EQ(antall, 1u);
}

TEST(ArkivEksport, PdfKatalogenErEnGyldigPdfMedEnBlokkPerKjerne)
{
    TMidlertidigMappe mappe;
    std::string melding;
    TArkiv a;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "arkiv.sqlite", TArkivModus::Skrive, melding)) << melding;
    for (int i = 0; i < 7; ++i) {
        TArkivpost p;
        const TLesteFiler lest = LesFiler({Feltfil});
        p.Punkter = lest.Punkter;
        p.Etikett = "Kjerne (" + std::to_string(i) + ") grå µ Ω";
        p.Inndata.OD = "9,55";
        p.Inndata.ID = "4,75";
        p.Inndata.H = "3,2";
        p.Inndata.Maate = mmS11Refleksjon;
        AnalyserPost(p, Bibliotek(), Kjerner());
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    const fs::path pdf = mappe.Sti / "katalog.pdf";
    std::size_t antall = 0;
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Pdf, pdf, "", Bibliotek(), antall, melding)) << melding;
    EXPECT_EQ(antall, 7u);
    const std::string b = Bytes(pdf);
    EXPECT_EQ(b.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(b.find("/Count 2"), std::string::npos);
    // Each core's chart holds its four curves: µ' and µ'' measured (solid)
    // and of the catalogue (dashed), each a line through many points.
    EXPECT_EQ(b.find("ingen permeabilitetskurve"), std::string::npos);
    for (const char* stil : {"0.2 0.4 0.9 RG [] 0 d 1 w\n", "0.85 0.2 0.2 RG [] 0 d 1 w\n",
                             "0.2 0.4 0.9 RG [3 2] 0 d 0.8 w\n", "0.85 0.2 0.2 RG [3 2] 0 d 0.8 w\n"}) {
        SCOPED_TRACE(stil);
        std::vector<int> punkter;
        for (std::size_t i = b.find(stil); i != std::string::npos; i = b.find(stil, i + 1)) {
            const std::size_t slutt = b.find("S\n", i + std::strlen(stil));
            ASSERT_NE(slutt, std::string::npos);
            int linjer = 0;
            for (std::size_t k = b.find(" l\n", i); k < slutt; k = b.find(" l\n", k + 1)) ++linjer;
            punkter.push_back(linjer);
        }
        ASSERT_EQ(punkter.size(), 7u);
        for (const int n : punkter) EXPECT_GE(n, 20);
    }
    EXPECT_NE(b.find("(1  Kjerne \\(0\\) gr\xE5 \xB5 Ohm)"), std::string::npos);
    EXPECT_EQ(b.substr(b.size() - 6), "%%EOF\n");
    // The cross-reference table points at each object.
    const std::size_t start = std::stoul(b.substr(b.rfind("startxref") + 10));
    EXPECT_EQ(b.compare(start, 4, "xref"), 0);
    const std::size_t obj5 = std::stoul(b.substr(start + 5 + 20 * 5 + 2 + 2, 10));
    EXPECT_EQ(b.compare(obj5, 7, "5 0 obj"), 0) << b.substr(start, 200);
}

TEST(KatalogPdf, WinAnsiForNorskeTegn)
{
    EXPECT_EQ(WinAnsi("æøå ÆØÅ µ × – Ω ≈ …"), "\xE6\xF8\xE5 \xC6\xD8\xC5 \xB5 \xD7 \x96 Ohm ~ \x85");
    EXPECT_EQ(WinAnsi("a\xE2\x82"), "a?");
    EXPECT_EQ(WinAnsi("\xF0\x9F\x98\x80"), "?");
}

// A new analysis that changes the grade alone is a changed answer, and
// "analyser-alle" lists it; one that changes nothing is not.
TEST(ArkivAnalyse, EtSvarMedAnnenKarakterErEtEndretSvar)
{
    TArkivSvar a;
    a.Beste = "Fair-Rite 43";
    a.Sikkerhet = "god";
    TArkivSvar b = a;
    b.MuI = 900.0;
    b.Analysert = "2027-01-01 00:00:00";
    EXPECT_FALSE(SvarEndret(a, b));
    b.Sikkerhet = "middels";
    EXPECT_TRUE(SvarEndret(a, b));
    b = a;
    b.Beste = "Fair-Rite 43 (eldre tabell)";
    EXPECT_TRUE(SvarEndret(a, b));

    TMidlertidigMappe mappe;
    std::string melding;
    TArkiv arkiv;
    ASSERT_TRUE(arkiv.Aapne(mappe.Sti / "arkiv.sqlite", TArkivModus::Skrive, melding)) << melding;
    for (const char* etikett : {"Uendret", "Ny karakter"}) {
        TArkivpost p = Ft37Post(etikett);
        AnalyserPost(p, Bibliotek(), Kjerner());
        ASSERT_FALSE(p.Svar.Beste.empty());
        if (p.Etikett == "Ny karakter") p.Svar.Sikkerhet = p.Svar.Sikkerhet == "ingen" ? "god" : "ingen";
        ASSERT_TRUE(arkiv.LeggTil(p, melding)) << melding;
    }
    TArkivpost naa;
    ASSERT_TRUE(arkiv.Hent(1, naa, melding)) << melding;
    const std::string riktig = SvarKort(naa.Svar);
    TArkivpost gammel;
    ASSERT_TRUE(arkiv.Hent(2, gammel, melding)) << melding;
    std::vector<std::string> endringer;
    std::size_t antall = 0;
    ASSERT_TRUE(AnalyserAllePaaNytt(arkiv, Bibliotek(), Kjerner(), endringer, antall, melding)) << melding;
    EXPECT_EQ(antall, 2u);
    EXPECT_EQ(endringer, std::vector<std::string>{"2 «Ny karakter»: " + SvarKort(gammel.Svar) + " → " + riktig});
    ASSERT_TRUE(arkiv.Hent(2, gammel, melding)) << melding;
    EXPECT_EQ(SvarKort(gammel.Svar), riktig);
}

// A file of another reference impedance keeps it through the import, the
// analysis and the export.
TEST(Importtabell, EnFilMed75OhmBeholderSinReferanseimpedans)
{
    TMidlertidigMappe mappe;
    // A winding (0,5 Ω + 1 µH) from the through line to ground, 75 Ω ports.
    const TPunkter punkter = Shuntmaaling(75.0, true);
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(mappe.Sti / "r75.s2p", punkter, {"75 ohm"}, 75.0, melding)) << melding;
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    ASSERT_TRUE(LesImporttabell("fil;etikett;kjerne;n;maate\nr75.s2p;R75;FT-240;1;s21shunt\n", mappe.Sti,
                                Kjerner(), rader, poster, feil))
        << (feil.empty() ? "" : feil[0]);
    ASSERT_EQ(poster.size(), 1u);
    EXPECT_EQ(poster[0].Inndata.Z0, "75");
    EXPECT_EQ(poster[0].Inndata.Maate, mmS21Shunt);
    // Analysed at 75 Ω.
    TAnalyseOppsett oppsett;
    ASSERT_TRUE(LesInndata(poster[0].Inndata, oppsett));
    EXPECT_EQ(oppsett.Z0, 75.0);

    TArkiv a;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "arkiv.sqlite", TArkivModus::Skrive, melding)) << melding;
    ASSERT_TRUE(a.LeggTil(poster[0], melding)) << melding;
    std::size_t antall = 0;
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, mappe.Sti / "ut", "", {}, antall, melding)) << melding;
    TPunkter tilbake;
    double z0 = 0.0;
    ASSERT_TRUE(LesTouchstone(mappe.Sti / "ut" / "1-R75.s2p", tilbake, z0, melding)) << melding;
    EXPECT_EQ(z0, 75.0);
    ASSERT_EQ(tilbake.size(), punkter.size());
    EXPECT_NEAR(tilbake[10].S21.real(), punkter[10].S21.real(), 1e-8);
}

namespace {

// The project's FT37-43 sweep (2 turns) as the same core would measure
// with `n` turns and no leads: Z scaled by (n/2)², as S11 again.
TPunkter Ft37MedN(int n)
{
    TPunkter p = LesFiler({Feltfil}).Punkter;
    const double k = n * n / 4.0;
    for (TPunkt& pk : p) {
        const TKompleks en{1.0, 0.0};
        const TKompleks z = 50.0 * (en + pk.S11) / (en - pk.S11) * k;
        pk.S11 = (z - 50.0) / (z + 50.0);
    }
    return p;
}

}  // namespace

// A stored core with a second winding is analysed with both: the summary
// leads with the leads found and names both sweeps.
TEST(ArkivAnalyse, ToViklingerAnalyseresSammen)
{
    TArkivpost p = Ft37Post("FT37-43 med to viklinger");
    TArkivVikling v;
    v.N = "4";
    v.Maate = mmS11Refleksjon;
    v.Kilde = "fire.s1p";
    v.Punkter = Ft37MedN(4);
    p.AndreVikling = v;
    AnalyserPost(p, Bibliotek(), Kjerner());
    EXPECT_EQ(p.Svar.Sammendrag.rfind("Tilledninger og fikstur: Ls ≈ ", 0), 0u) << p.Svar.Sammendrag;
    EXPECT_NE(p.Svar.Sammendrag.find("Data: known-core-t37-43.s1p (N = 2) + fire.s1p (N = 4) – "),
              std::string::npos)
        << p.Svar.Sammendrag;
    EXPECT_FALSE(p.Svar.Familie.empty());
    // The same counts stated 2 and 3: the pair check says which fits.
    p.AndreVikling->N = "3";
    AnalyserPost(p, Bibliotek(), Kjerner());
    EXPECT_EQ(p.Svar.Sammendrag.rfind("Vindingstallene passer ikke sammen: målingene passer med "
                                      "N = 2 og 4, ikke 2 og 3.",
                                      0),
              0u)
        << p.Svar.Sammendrag;
}

TEST(Importtabell, AndreViklingMedFil2OgN2)
{
    TMidlertidigMappe mappe;
    fs::copy_file(Feltfil, mappe.Sti / "to.s1p");
    std::string melding;
    ASSERT_TRUE(SkrivTouchstone(mappe.Sti / "fire.s2p", Ft37MedN(4), {"fire"}, 50.0, melding));
    const std::string tabell =
        "fil;kjerne;h;n;fil2;n2\n"
        "to.s1p;ft37;3,2;2;fire.s2p;4\n"
        "to.s1p;ft37;3,2;2;;\n";
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    ASSERT_TRUE(LesImporttabell(tabell, mappe.Sti, Kjerner(), rader, poster, feil))
        << (feil.empty() ? "" : feil[0]);
    ASSERT_EQ(poster.size(), 2u);
    ASSERT_TRUE(poster[0].AndreVikling.has_value());
    EXPECT_EQ(poster[0].AndreVikling->N, "4");
    EXPECT_EQ(poster[0].AndreVikling->Maate, mmS11Refleksjon);
    EXPECT_EQ(poster[0].AndreVikling->Filer, std::vector<std::string>{"fire.s2p"});
    EXPECT_EQ(poster[0].AndreVikling->Punkter.size(), poster[0].Punkter.size());
    EXPECT_FALSE(poster[1].AndreVikling.has_value());
    // fil2 and n2 go together; n2 is a whole number; fil2 must read.
    const std::string feiltabell =
        "fil;n;fil2;n2\n"
        "to.s1p;2;fire.s2p;\n"
        "to.s1p;2;;4\n"
        "to.s1p;2;fire.s2p;4,5\n"
        "to.s1p;2;borte.s1p;4\n";
    EXPECT_FALSE(LesImporttabell(feiltabell, mappe.Sti, Kjerner(), rader, poster, feil));
    ASSERT_EQ(feil.size(), 4u);
    EXPECT_EQ(feil[0], "linje 2: fil2 og n2 hører sammen (den andre viklingen og antallet vindinger "
                       "på den).");
    EXPECT_EQ(feil[1], feil[0].substr(0, 6) + "3" + feil[0].substr(7));
    EXPECT_EQ(feil[2], "linje 4: n2: «4,5» er ikke et helt tall fra 1 til 999.");
    EXPECT_EQ(feil[3].rfind("linje 5: borte.s1p: ", 0), 0u) << feil[3];
    EXPECT_TRUE(poster.empty());
}

namespace {

double Verdi(const std::string& tekst)
{
    double v = NAN;
    LesTall(tekst, v);
    return v;
}

}  // namespace

// An exported folder imported into an empty archive gives the same cores:
// labels, notes, core, turns, method, kind, colour code, claim, Z0 and the
// measurements bit for bit, also of a second winding and of a measurement
// of S21 alone.
TEST(ArkivEksport, MappenImportertIEtTomtArkivGirDeSammeKjernene)
{
    TMidlertidigMappe mappe;
    std::vector<TArkivpost> poster;
    {
        TArkivpost p = Ft37Post("Skuff 2; grå");
        p.Merknad = "«lys» kant;\r\n14 mm, \"grå\"";  // two lines, the separator and quotes
        p.Oppgitt = "FT-37-43";
        p.Inndata.Kjernetype = ktFerritt;
        p.Inndata.Z0 = "50";
        poster.push_back(p);
    }
    {
        TArkivpost p;
        p.Etikett = "Shunt 75";
        p.Punkter = Shuntmaaling(75.0, true);
        p.Inndata.OD = "61";
        p.Inndata.ID = "35.55";
        p.Inndata.H = "12,7";
        p.Inndata.N = "1";
        p.Inndata.Maate = mmS21Shunt;
        p.Inndata.Z0 = "75";
        p.Inndata.Fargekode = 2;
        p.Inndata.Kjernetype = ktJernpulver;
        poster.push_back(p);
    }
    {
        TArkivpost p;
        p.Etikett = "Bare S21";
        p.Punkter = Shuntmaaling(50.0, false);
        p.Inndata.UkjenteMaal = true;
        p.Inndata.N = "3";
        p.Inndata.Maate = mmS21Serie;
        p.Inndata.Z0 = "12,5";
        poster.push_back(p);
    }
    {
        TArkivpost p = Ft37Post("To viklinger");
        TArkivVikling v;
        v.N = "4";
        v.Maate = mmS11Refleksjon;
        v.Z0 = "50";
        v.Kilde = "fire.s1p";
        v.Punkter = Ft37MedN(4);
        p.AndreVikling = v;
        poster.push_back(p);
    }
    std::string melding;
    TArkiv a;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "a.sqlite", TArkivModus::Skrive, melding)) << melding;
    for (TArkivpost& p : poster) {
        p.Kjerne = StandardKjerneNavn(Kjerner(), p.Inndata);
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    std::size_t antall = 0;
    const fs::path ut = mappe.Sti / "ut";
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, ut, "", {}, antall, melding)) << melding;
    ASSERT_EQ(antall, poster.size());

    std::string tabell, feiltekst;
    ASSERT_TRUE(LesTekstfil(ut / "kjerner.csv", tabell, feiltekst)) << feiltekst;
    EXPECT_EQ(tabell.rfind("\xEF\xBB\xBF" "fil;", 0), 0u);
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> inn;
    std::vector<std::string> feil;
    ASSERT_TRUE(LesImporttabell(tabell, ut, Kjerner(), rader, inn, feil)) << (feil.empty() ? "" : feil[0]);
    TArkiv b;
    ASSERT_TRUE(b.Aapne(mappe.Sti / "b.sqlite", TArkivModus::Skrive, melding)) << melding;
    ASSERT_TRUE(b.LeggTilMange(inn, melding)) << melding;

    std::vector<TArkivrad> listeA, listeB;
    ASSERT_TRUE(a.Liste(listeA, melding));
    ASSERT_TRUE(b.Liste(listeB, melding));
    ASSERT_EQ(listeB.size(), poster.size());
    for (std::size_t i = 0; i < poster.size(); ++i) {
        SCOPED_TRACE(poster[i].Etikett);
        TArkivpost x, y;
        ASSERT_TRUE(a.Hent(listeA[i].Id, x, melding)) << melding;
        ASSERT_TRUE(b.Hent(listeB[i].Id, y, melding)) << melding;
        EXPECT_EQ(y.Etikett, x.Etikett);
        EXPECT_EQ(y.Merknad, x.Merknad);
        EXPECT_EQ(y.Oppgitt, x.Oppgitt);
        EXPECT_EQ(y.Kjerne, x.Kjerne);
        EXPECT_EQ(listeB[i].Kjerne, listeA[i].Kjerne);
        EXPECT_EQ(y.Inndata.UkjenteMaal, x.Inndata.UkjenteMaal);
        if (!x.Inndata.UkjenteMaal) {
            EXPECT_EQ(Verdi(y.Inndata.OD), Verdi(x.Inndata.OD));
            EXPECT_EQ(Verdi(y.Inndata.ID), Verdi(x.Inndata.ID));
            EXPECT_EQ(Verdi(y.Inndata.H), Verdi(x.Inndata.H));
        }
        EXPECT_EQ(y.Inndata.N, x.Inndata.N);
        EXPECT_EQ(y.Inndata.Maate, x.Inndata.Maate);
        EXPECT_EQ(Verdi(y.Inndata.Z0), Verdi(x.Inndata.Z0));
        EXPECT_EQ(y.Inndata.Kjernetype, x.Inndata.Kjernetype);
        EXPECT_EQ(y.Inndata.Fargekode, x.Inndata.Fargekode);
        EXPECT_EQ(PunkterTilBlob(y.Punkter), PunkterTilBlob(x.Punkter));
        ASSERT_EQ(y.AndreVikling.has_value(), x.AndreVikling.has_value());
        if (x.AndreVikling) {
            EXPECT_EQ(y.AndreVikling->N, x.AndreVikling->N);
            EXPECT_EQ(y.AndreVikling->Maate, x.AndreVikling->Maate);
            EXPECT_EQ(Verdi(y.AndreVikling->Z0), Verdi(x.AndreVikling->Z0));
            EXPECT_EQ(PunkterTilBlob(y.AndreVikling->Punkter), PunkterTilBlob(x.AndreVikling->Punkter));
        }
    }
    EXPECT_EQ(listeA[1].Kjerne, "FT-240, N = 1");

    // Without its table the folder still gives every core its inputs from
    // the files' own comment lines, the second winding's file going with
    // its first: only the labels (from the file names) and notes differ.
    fs::remove(ut / "kjerner.csv");
    TImportmappe utenTabell;
    ASSERT_TRUE(LesImportmappe(ut, utenTabell, feil)) << (feil.empty() ? "" : feil[0]);
    std::vector<TArkivpost> fraFilene;
    ASSERT_TRUE(LesImportrader(utenTabell.Rader, ut, Kjerner(), rader, fraFilene, feil))
        << (feil.empty() ? "" : feil[0]);
    ASSERT_EQ(fraFilene.size(), poster.size());
    for (std::size_t i = 0; i < poster.size(); ++i) {
        SCOPED_TRACE(poster[i].Etikett);
        TArkivpost x;
        ASSERT_TRUE(a.Hent(listeA[i].Id, x, melding)) << melding;
        const TArkivpost& y = fraFilene[i];
        EXPECT_EQ(y.Kjerne, x.Kjerne);
        EXPECT_EQ(KjerneKortTekst(y.Kjerne, y.Inndata, y.AndreVikling ? y.AndreVikling->N : ""),
                  listeA[i].Kjerne);
        EXPECT_EQ(y.Inndata.UkjenteMaal, x.Inndata.UkjenteMaal);
        EXPECT_EQ(y.Inndata.N, x.Inndata.N);
        EXPECT_EQ(y.Inndata.Maate, x.Inndata.Maate);
        EXPECT_EQ(Verdi(y.Inndata.Z0), Verdi(x.Inndata.Z0));
        EXPECT_EQ(y.Inndata.Kjernetype, x.Inndata.Kjernetype);
        EXPECT_EQ(y.Inndata.Fargekode, x.Inndata.Fargekode);
        EXPECT_EQ(y.Oppgitt, x.Oppgitt);
        EXPECT_EQ(PunkterTilBlob(y.Punkter), PunkterTilBlob(x.Punkter));
        ASSERT_EQ(y.AndreVikling.has_value(), x.AndreVikling.has_value());
        if (x.AndreVikling) {
            EXPECT_EQ(y.AndreVikling->N, x.AndreVikling->N);
            EXPECT_EQ(y.AndreVikling->Maate, x.AndreVikling->Maate);
            EXPECT_EQ(PunkterTilBlob(y.AndreVikling->Punkter), PunkterTilBlob(x.AndreVikling->Punkter));
        }
    }
}

// A standard core given by its dimensions alone is named as the window
// names it; the archive table's own columns are read past, a column of
// neither kind is still refused.
TEST(Importtabell, StandardkjerneFraMaaleneOgArkivetsEgneKolonner)
{
    TMidlertidigMappe mappe;
    fs::copy_file(Feltfil, mappe.Sti / "a.s1p");
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    ASSERT_TRUE(LesImporttabell("fil;od;id;h;n;arkiv-id;beste;µi;R = X (MHz);målemåte\n"
                                "a.s1p;61;35,55;12,7;8;4;Fair-Rite 61;120;4,5;S11 refleksjon\n"
                                "a.s1p;60;35,55;12,7;8;;;;;\n",
                                mappe.Sti, Kjerner(), rader, poster, feil))
        << (feil.empty() ? "" : feil[0]);
    ASSERT_EQ(poster.size(), 2u);
    EXPECT_EQ(poster[0].Kjerne, "FT-240");
    EXPECT_EQ(KjerneKortTekst(poster[0].Kjerne, poster[0].Inndata), "FT-240, N = 8");
    EXPECT_EQ(poster[1].Kjerne, "");
    // A standard core's name with another h is not that core: named by its
    // dimensions, as the window names it.
    ASSERT_TRUE(LesImporttabell("fil;kjerne;h;n\na.s1p;FT-37;3,2;2\na.s1p;FT-37;;2\n", mappe.Sti, Kjerner(),
                                rader, poster, feil))
        << (feil.empty() ? "" : feil[0]);
    ASSERT_EQ(poster.size(), 2u);
    EXPECT_EQ(KjerneKortTekst(poster[0].Kjerne, poster[0].Inndata), "9,50 × 4,75 × 3,2 mm, N = 2");
    EXPECT_EQ(poster[0].Kjerne, StandardKjerneNavn(Kjerner(), poster[0].Inndata));
    EXPECT_EQ(KjerneKortTekst(poster[1].Kjerne, poster[1].Inndata), "FT-37, N = 2");
    EXPECT_FALSE(LesImporttabell("fil;n;svar\na.s1p;8;x\n", mappe.Sti, Kjerner(), rader, poster, feil));
    ASSERT_EQ(feil.size(), 1u);
    EXPECT_EQ(feil[0].rfind("linje 1: ukjent kolonne «svar» (kjente: fil, etikett, merknad,", 0), 0u) << feil[0];
}

// The method a file says it was measured with is the row's when the table
// names none; a method the table names wins.
TEST(Importtabell, MaatenFraFilensKommentarlinjer)
{
    TMidlertidigMappe mappe;
    std::string melding;
    TTouchstoneOpplysninger o;
    o.Maate = "s21shunt";
    ASSERT_TRUE(SkrivTouchstone(mappe.Sti / "s.s2p", Shuntmaaling(50.0, true), OpplysningsKommentarer(o),
                                50.0, melding));
    o.Maate = "s11last";
    ASSERT_TRUE(SkrivTouchstone(mappe.Sti / "l.s2p", Shuntmaaling(50.0, true), OpplysningsKommentarer(o),
                                50.0, melding));
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    ASSERT_TRUE(LesImporttabell("fil;n;maate;fil2;n2\ns.s2p;1;;l.s2p;2\ns.s2p;1;s21;;\n", mappe.Sti,
                                Kjerner(), rader, poster, feil))
        << (feil.empty() ? "" : feil[0]);
    ASSERT_EQ(poster.size(), 2u);
    EXPECT_EQ(poster[0].Inndata.Maate, mmS21Shunt);
    ASSERT_TRUE(poster[0].AndreVikling);
    EXPECT_EQ(poster[0].AndreVikling->Maate, mmS11SerieLast);
    EXPECT_EQ(poster[1].Inndata.Maate, mmS21Serie);
}

// A field in double quotes may hold line breaks (a note of two lines, as
// the archive's table writes it); a row's faults name the line it starts on.
TEST(Importtabell, EtFeltMedLinjeskiftIAnfoerselstegn)
{
    TMidlertidigMappe mappe;
    fs::copy_file(Feltfil, mappe.Sti / "a.s1p");
    std::vector<TImportRad> rader;
    std::vector<TArkivpost> poster;
    std::vector<std::string> feil;
    const std::string tabell = "fil;merknad;n\r\n"
                               "a.s1p;\"første\r\nandre; \"\"sitert\"\"\";2\r\n"
                               "a.s1p;;x\r\n";
    EXPECT_FALSE(LesImporttabell(tabell, mappe.Sti, Kjerner(), rader, poster, feil));
    ASSERT_EQ(feil.size(), 1u);
    EXPECT_EQ(feil[0].rfind("linje 4: n: «x» er ikke et tall", 0), 0u) << feil[0];
    ASSERT_TRUE(LesImporttabell(tabell.substr(0, tabell.rfind("a.s1p;;x")), mappe.Sti, Kjerner(), rader,
                                poster, feil))
        << feil[0];
    ASSERT_EQ(poster.size(), 1u);
    EXPECT_EQ(poster[0].Merknad, "første\r\nandre; \"sitert\"");
    EXPECT_EQ(rader[0].Linje, 2);
}

// A folder export over an earlier one writes it anew; a Touchstone file of
// the folder that the export would not write (an entry deleted since, a
// measurement now written as S1P) is refused with its name before anything
// is written, since importing the folder would take it as a core.
TEST(ArkivEksport, MappeMedFremmedeTouchstonefilerAvvises)
{
    TMidlertidigMappe mappe;
    std::string melding;
    TArkiv a;
    ASSERT_TRUE(a.Aapne(mappe.Sti / "a.sqlite", TArkivModus::Skrive, melding)) << melding;
    for (const char* etikett : {"A", "B"}) {
        TArkivpost p = Ft37Post(etikett);
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    std::size_t antall = 0;
    const fs::path ut = mappe.Sti / "ut";
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, ut, "", {}, antall, melding)) << melding;
    // Again into the same folder, the other files left alone.
    fs::copy_file(Feltfil, ut / "notat.txt");
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, ut, "", {}, antall, melding)) << melding;
    EXPECT_EQ(antall, 2u);
    // An entry deleted: its file is in the way.
    ASSERT_TRUE(a.Slett(2, melding)) << melding;
    fs::copy_file(Feltfil, ut / "gammel.S2P");
    const std::string csv = Bytes(ut / "kjerner.csv");
    EXPECT_FALSE(EksporterArkiv(a, TEksportform::Mappe, ut, "", {}, antall, melding));
    EXPECT_EQ(melding, "Mappen " + StiTekst(ut) + " har Touchstone-filer som ikke er fra denne eksporten "
                       "(2-B.s1p, gammel.S2P); en import av mappen ville ta dem med. Velg en tom mappe, "
                       "eller flytt dem.");
    EXPECT_EQ(antall, 0u);
    EXPECT_EQ(Bytes(ut / "kjerner.csv"), csv);
    // A new folder is written; a search that leaves its file out is refused there.
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, mappe.Sti / "ny", "", {}, antall, melding)) << melding;
    EXPECT_FALSE(EksporterArkiv(a, TEksportform::Mappe, mappe.Sti / "ny", "ingenting", {}, antall, melding));
}

// The list names a core by its dimensions with decimal commas, however they
// were typed, and a text that is no number as typed.
TEST(ArkivListe, KjernenMedDesimalkomma)
{
    TInndata inn;
    inn.OD = "9.55";
    inn.ID = "4,75";
    inn.H = "3.2";
    inn.N = "2";
    EXPECT_EQ(KjerneKortTekst("", inn), "9,55 × 4,75 × 3,2 mm, N = 2");
    inn.H = "3.2.1";
    EXPECT_EQ(KjerneKortTekst("", inn), "9,55 × 4,75 × 3.2.1 mm, N = 2");
}
