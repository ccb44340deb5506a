#include "arkivanalyse.h"
#include "familie.h"
#include "filer.h"
#include "filsett.h"
#include "katalogpdf.h"
#include "midlertidig_mappe.h"
#include "tekstfil.h"
#include "touchstone.h"

#include <gtest/gtest.h>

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

}  // namespace

TEST(ArkivAnalyse, EnLagretKjerneAnalyseresMedInndataSomLagret)
{
    TArkivpost p;
    double z0 = 0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(Feltfil, p.Punkter, z0, melding)) << melding;
    p.Inndata.OD = "9,55";
    p.Inndata.ID = "4,75";
    p.Inndata.H = "3,2";
    p.Inndata.N = "2";
    p.Inndata.Maate = mmS11Refleksjon;
    p.Inndata.ZMin = "2";
    p.Inndata.ZMax = "2000";
    p.Kilde = "known-core-t37-43.s1p";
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
    const std::string csv = ArkivCsv({p});
    const auto linjer = TekstLinjer(csv);
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(std::string(linjer[0]).rfind("id;etikett;merknad;tid;kjerne;od (mm);id (mm);h (mm);n;", 0), 0u);
    EXPECT_EQ(std::string(linjer[1]).rfind("7;\"Skuff 2; grå\";;2026-12-16 04:55:00;FT-37;9,5;4,75;3,3;2;", 0), 0u)
        << linjer[1];
    EXPECT_NE(csv.find(";Fair-Rite 43;Fair-Rite 43;;god;812;2,5;"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n"), std::string::npos);
}

TEST(ArkivEksport, FilnavnOgKommentarer)
{
    TArkivpost p;
    p.Id = 12;
    p.Etikett = "Skuff 2/grå: \"14 mm\"?";
    EXPECT_EQ(EksportFilnavn(p), "12-Skuff_2_grå_14_mm.s2p");
    p.Etikett = "";
    EXPECT_EQ(EksportFilnavn(p), "12.s2p");
    p.Etikett = std::string(70, 'a') + "ø";
    EXPECT_EQ(EksportFilnavn(p), "12-" + std::string(60, 'a') + ".s2p");
    p.Etikett = "To\nlinjer";
    for (const std::string& k : EksportKommentarer(p)) EXPECT_EQ(k.find('\n'), std::string::npos);
}

// The export of a measurement Kjernfin wrote holds its data lines
// unchanged; a file with more digits comes back to the writer's nine.
TEST(ArkivEksport, TouchstoneFraArkivetHarDataeneFraFilenDenKomFra)
{
    TMidlertidigMappe mappe;
    TPunkter punkter;
    for (int i = 0; i < 50; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * (i + 1);
        p.S11 = {0.123456789 / (i + 1), -0.5 + i * 1e-3};
        p.S21 = {0.9 - i * 1e-4, 1e-7 * i};
        p.HarS11 = p.HarS21 = true;
        punkter.push_back(p);
    }
    std::string melding;
    const fs::path kilde = mappe.Sti / "kilde.s2p";
    ASSERT_TRUE(SkrivTouchstone(kilde, punkter, {"Kilde: test"}, 50.0, melding)) << melding;

    const fs::path fil = mappe.Sti / "arkiv.sqlite";
    TArkiv a;
    ASSERT_TRUE(a.Aapne(fil, TArkivModus::Skrive, melding)) << melding;
    for (const fs::path& f : {kilde, Feltfil}) {
        TArkivpost p;
        const TLesteFiler lest = LesFiler({f});
        ASSERT_TRUE(lest.Feil.empty());
        p.Punkter = lest.Punkter;
        p.Etikett = StiTekst(f.stem());
        p.Inndata.UkjenteMaal = true;
        ASSERT_TRUE(a.LeggTil(p, melding)) << melding;
    }
    std::size_t antall = 0;
    const fs::path ut = mappe.Sti / "eksport";
    ASSERT_TRUE(EksporterArkiv(a, TEksportform::Mappe, ut, "", {}, antall, melding)) << melding;
    EXPECT_EQ(antall, 2u);
    EXPECT_EQ(Datalinjer(ut / "1-kilde.s2p"), Datalinjer(kilde));
    const std::string csv = Bytes(ut / "kjerner.csv");
    EXPECT_EQ(TekstLinjer(csv).size(), 3u);

    TPunkter original, eksportert;
    double z0 = 0;
    ASSERT_TRUE(LesTouchstone(Feltfil, original, z0, melding));
    ASSERT_TRUE(LesTouchstone(ut / "2-known-core-t37-43.s2p", eksportert, z0, melding)) << melding;
    ASSERT_EQ(original.size(), eksportert.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(original[i].Frekvens, eksportert[i].Frekvens);
        EXPECT_NEAR(original[i].S11.real(), eksportert[i].S11.real(), 5e-9 * std::abs(original[i].S11.real()));
        EXPECT_NEAR(original[i].S11.imag(), eksportert[i].S11.imag(), 5e-9 * std::abs(original[i].S11.imag()) + 1e-300);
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
