#include "presentasjon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TMaterial Materiale(const std::string& navn)
{
    TMaterial m;
    m.Navn = navn;
    m.Type = "NiZn";
    m.Merknad = "Til baluner.";
    // µ' 800 falling, µ'' rising: R = X at 10 MHz.
    m.Frekvenser = {1e6, 100e6};
    m.Mu1 = {800.0, 10.0};
    m.Mu2 = {10.0, 800.0};
    return m;
}

TResultat Resultat(const TMaterial& m, double feil, double kostnad, double muskala = 1.0)
{
    TResultat r;
    r.Material = &m;
    r.Feil = feil;
    r.ZAvvik = 0.0531;
    r.Fasefeil = 2.27;
    r.Kostnad = kostnad;
    r.MuSkala = muskala;
    r.CpPF = 3.456;
    r.Dekning = 0.987;
    return r;
}

TAnalyseKjoring Kjoring()
{
    TAnalyseKjoring k;
    k.GyldigeMaal = true;
    TSammendrag& s = k.Sammendrag;
    s.AntGyldige = 180;
    s.AntIAnalyse = 150;
    s.FGyldigFra = 100e3;
    s.FGyldigTil = 200e6;
    s.MaaltMuI = 812.4;
    s.MuIFrekvens = 100e3;
    s.FRlikX = 7.1e6;
    // The first and last points of the analysis.
    for (const double f : {100e3, 200e6}) {
        TZPunkt p;
        p.Frekvens = f;
        p.Gyldig = p.IAnalyse = true;
        k.ZPunkter.push_back(p);
    }
    return k;
}

std::vector<std::string> Linjer(const TAnalyseKjoring& k, bool ukjente = false)
{
    TAnalyseOppsett o;
    o.UkjenteMaal = ukjente;
    return SammendragLinjer(k, 201, "a.s2p", o);
}

}  // namespace

TEST(Sammendrag, IngenDataOgUgyldigeMaal)
{
    TAnalyseKjoring k = Kjoring();
    TAnalyseOppsett o;
    EXPECT_EQ(SammendragLinjer(k, 0, "", o),
              std::vector<std::string>{
                  "Ingen måledata ennå. Hent data fra fil, fra LiteVNA eller skriv dem inn."});
    k.GyldigeMaal = false;
    EXPECT_EQ(SammendragTekst(k, 201, "a.s2p", o),
              "Skriv inn gyldige mål på kjernen (eller kryss av for ukjente mål).");
}

TEST(Sammendrag, DataOgPermeabilitetslinjer)
{
    TAnalyseKjoring k = Kjoring();
    auto l = Linjer(k);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "Data: a.s2p – 201 punkter, 180 gyldige, 150 brukt i analysen (100,0 kHz – "
                    "200,000 MHz). Målemåte: S21 serie gjennom (Q7ZRV, anbefalt).");
    EXPECT_EQ(l[1], "Målt µi ≈ 812 (µ' ved 100,0 kHz).  R = X ved 7,100 MHz.");

    // An analysis that stops below the valid range gives both ranges.
    k.ZPunkter.back().IAnalyse = false;
    TZPunkt siste;
    siste.Frekvens = 7.1e6;
    siste.Gyldig = siste.IAnalyse = true;
    k.ZPunkter.insert(k.ZPunkter.end() - 1, siste);
    EXPECT_EQ(Linjer(k)[0], "Data: a.s2p – 201 punkter, 180 gyldige, 150 brukt i analysen (100,0 "
                            "kHz – 7,100 MHz; gyldige 100,0 kHz – 200,000 MHz). Målemåte: S21 "
                            "serie gjennom (Q7ZRV, anbefalt).");

    // A µ that is not positive is not shown as measured.
    k.Sammendrag.MaaltMuI = -4491.0;
    EXPECT_EQ(Linjer(k)[1], "R = X ved 7,100 MHz.");

    k.ZPunkter.clear();
    k.Sammendrag.AntIAnalyse = 0;
    k.Sammendrag.AntGyldige = 0;
    k.Sammendrag.MaaltMuI = NaN;
    k.Sammendrag.FRlikX = NaN;
    l = Linjer(k);
    EXPECT_EQ(l[0], "Data: a.s2p – 201 punkter, 0 gyldige, 0 brukt i analysen. Målemåte: S21 "
                    "serie gjennom (Q7ZRV, anbefalt).");
    EXPECT_EQ(l[1], "R = X finnes ikke i det gyldige området.");
}

TEST(Sammendrag, BesteTreffOgMerknader)
{
    const TMaterial m = Materiale("Fair-Rite 43");
    TAnalyseKjoring k = Kjoring();
    k.Resultater = {Resultat(m, 0.05, 0.05)};
    k.Sammendrag.Merknader = "Linje én.\r\nLinje to.\r\n";
    auto l = Linjer(k);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[2], "Beste treff: Fair-Rite 43 (NiZn), avvik i |Z| 5,3 %, fasefeil 2,3°, µ-skala "
                    "1,00, Cp 3,46 pF. Katalog: µi 800, R = X ved 10,000 MHz.");
    EXPECT_EQ(l[3], "Med 95 % sikkerhet er kjernen Fair-Rite 43.");
    EXPECT_EQ(l[4], "Sikkerhet: god – målingen følger katalogkurven tett.");
    EXPECT_EQ(l[5], "Linje én.\r\nLinje to.");

    l = Linjer(k, true);
    EXPECT_EQ(l[2], "Beste treff: Fair-Rite 43 (NiZn), avvik i |Z| 5,3 %, fasefeil 2,3°, Cp 3,46 "
                    "pF. Katalog: µi 800, R = X ved 10,000 MHz.");
}

TEST(Sammendrag, IkkeTilpassetBesteGirIngenTrefflinjer)
{
    const TMaterial m = Materiale("A");
    TAnalyseKjoring k = Kjoring();
    k.Resultater = {Resultat(m, NaN, std::numeric_limits<double>::infinity())};
    EXPECT_EQ(Linjer(k), Linjer(Kjoring()));
    EXPECT_EQ(Linjer(k), (std::vector<std::string>{
                             "Data: a.s2p – 201 punkter, 180 gyldige, 150 brukt i analysen (100,0 "
                             "kHz – 200,000 MHz). Målemåte: S21 serie gjennom (Q7ZRV, anbefalt).",
                             "Målt µi ≈ 812 (µ' ved 100,0 kHz).  R = X ved 7,100 MHz."}));
}

TEST(Sammendrag, SikkerhetEtterFeil)
{
    struct Tilfelle {
        double feil;
        const char* start;
    };
    const Tilfelle tilfeller[] = {
        {0.059, "Sikkerhet: god – målingen følger katalogkurven tett."},
        {0.06, "Sikkerhet: middels – kurveformen ligner, men avviker noe."},
        {0.149, "Sikkerhet: middels – kurveformen ligner, men avviker noe."},
        {0.15, "Sikkerhet: svak – materialet finnes kanskje ikke i biblioteket, eller målingen har "
               "feil."},
    };
    const TMaterial m = Materiale("A");
    for (const Tilfelle& t : tilfeller) {
        TAnalyseKjoring k = Kjoring();
        k.Resultater = {Resultat(m, t.feil, t.feil)};
        EXPECT_EQ(Linjer(k)[4], t.start) << t.feil;
    }
}

TEST(Sammendrag, NummerToNestenLikeGod)
{
    const TMaterial a = Materiale("A");
    const TMaterial b = Materiale("Fair-Rite 44");
    struct Tilfelle {
        double kostnad2;
        double feil2;
        bool merknad;
    };
    for (const Tilfelle t : {Tilfelle{0.134, 0.1, true}, Tilfelle{0.135, 0.1, false},
                             Tilfelle{0.134, NaN, false}}) {
        TAnalyseKjoring k = Kjoring();
        k.Resultater = {Resultat(a, 0.08, 0.10), Resultat(b, t.feil2, t.kostnad2)};
        const std::string linje = Linjer(k)[4];
        EXPECT_EQ(linje == "Sikkerhet: middels – kurveformen ligner, men avviker noe. Neste "
                           "familie, Fair-Rite 44, er nesten like god (nr. 2 i tabellen).",
                  t.merknad)
            << t.kostnad2 << " " << linje;
    }
    // The next family is named as its row is, with the row's number: a
    // second table of the best's own mix is passed over.
    const TMaterial egen = Materiale("A (eldre tabell)");
    const TMaterial eldre = Materiale("Fair-Rite 43 (eldre tabell)");
    TAnalyseKjoring k = Kjoring();
    k.Resultater = {Resultat(a, 0.08, 0.10), Resultat(egen, 0.09, 0.105),
                    Resultat(eldre, 0.1, 0.11)};
    EXPECT_EQ(Linjer(k)[4], "Sikkerhet: middels – kurveformen ligner, men avviker noe. Neste "
                            "familie, Fair-Rite 43 (eldre tabell), er nesten like god (nr. 3 i "
                            "tabellen).");
}

TEST(Sammendrag, VarselOmMuSkala)
{
    const TMaterial m = Materiale("A");
    const std::string varsel = "µ-skala langt fra 1: sjekk målene og antall vindinger.";
    const std::vector<std::string> UkjenteMaalLinjer = {
        "Data: a.s2p – 201 punkter, 180 gyldige, 150 brukt i analysen (100,0 kHz – 200,000 MHz). "
        "Målemåte: S21 serie gjennom (Q7ZRV, anbefalt).",
        "Målt µi ≈ 812 (µ' ved 100,0 kHz).  R = X ved 7,100 MHz.",
        "Beste treff: A (NiZn), avvik i |Z| 5,3 %, fasefeil 2,3°, Cp 3,46 pF. Katalog: µi 800, R = X "
        "ved 10,000 MHz.",
        "Med 95 % sikkerhet er kjernen A.",
        "Sikkerhet: god – målingen følger katalogkurven tett."};
    for (double s : {0.74, 1.35, 0.739, 1.351}) {
        TAnalyseKjoring k = Kjoring();
        k.Resultater = {Resultat(m, 0.05, 0.05, s)};
        const bool ventet = s < 0.74 || s > 1.35;
        const auto l = Linjer(k);
        EXPECT_EQ(l.size() == 6 && l[5] == varsel, ventet) << s;
        // Never with unknown dimensions, where the scale is no check.
        EXPECT_EQ(Linjer(k, true), UkjenteMaalLinjer) << s;
    }
}

TEST(ResultatRad, CellerForTilpassetOgIkkeTilpasset)
{
    const TMaterial m = Materiale("Fair-Rite 43");
    const TResultatRad rad = ResultatRad(1, Resultat(m, 0.05, 0.05, 1.234), false);
    EXPECT_EQ(rad, (TResultatRad{"1", "Fair-Rite 43", "NiZn", "5,3 %", "2,3°", "1,23", "3,46",
                                 "99 %", "0,050", "Til baluner."}));
    EXPECT_EQ(ResultatRad(2, Resultat(m, 0.05, 0.05), true)[5], "–");

    TResultat ikke = Resultat(m, NaN, std::numeric_limits<double>::infinity(), NaN);
    ikke.Dekning = 0.02;
    EXPECT_EQ(ResultatRad(3, ikke, false),
              (TResultatRad{"3", "Fair-Rite 43", "NiZn", "–", "–", "", "", "2 %", "–",
                            "Materialdataene dekker for få av målepunktene. Til baluner."}));
}

namespace {

// S21 of a winding of impedance z in series between two 50 ohm ports.
TKompleks S21Serie(TKompleks z) { return Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + z); }

}  // namespace

TEST(KjorAnalyse, FinnerMaterialetSomMalingenErLagetAv)
{
    TMaterialer bibliotek;
    std::string feil;
    ASSERT_EQ(LesMaterialer(KJERNFIN_KILDEMAPPE "/material/tests/testdata", bibliotek, feil), 4);
    const TMaterial* m61 = nullptr;
    for (const auto& m : bibliotek) {
        if (m->Filnavn.find("m61") != std::string::npos) m61 = m.get();
    }
    ASSERT_NE(m61, nullptr);

    TAnalyseOppsett o;
    o.Z0 = 50.0;
    o.ZMin = 1.0;
    o.ZMax = 1e6;
    o.KjerneMaal = {23.0, 14.0, 7.0, 4};
    o.CpMaks = 20.0;
    const double l0 = BeregnL0(o.KjerneMaal);
    TPunkter punkter;
    for (int i = 0; i < 200; ++i) {
        const double f = 1e6 * std::pow(10.0, i / 100.0);
        TKompleks z;
        ASSERT_TRUE(ModellImpedans(*m61, f, l0, 1.05, 2.0, z));
        TPunkt p;
        p.Frekvens = f;
        p.S21 = S21Serie(z);
        p.HarS21 = true;
        punkter.push_back(p);
    }

    TAnalyseKjoring k;
    KjorAnalyse(punkter, o, bibliotek, k);
    ASSERT_TRUE(k.GyldigeMaal);
    EXPECT_TRUE(k.Melding.empty());
    EXPECT_EQ(k.ZPunkter.size(), punkter.size());
    ASSERT_FALSE(k.Resultater.empty());
    EXPECT_EQ(k.Resultater[0].Material, m61);
    EXPECT_NEAR(k.Resultater[0].MuSkala, 1.05, 1e-3);
    const std::string tekst = SammendragTekst(k, punkter.size(), "syntetisk", o);
    EXPECT_EQ(tekst.rfind("Data: syntetisk – 200 punkter, ", 0), 0u) << tekst;
    EXPECT_NE(tekst.find("\r\nBeste treff: " + m61->Navn + " ("), std::string::npos) << tekst;

    // The same points without S21: nothing converts, and the reason leads the diagnostics.
    for (TPunkt& p : punkter) p.HarS21 = false;
    KjorAnalyse(punkter, o, bibliotek, k);
    EXPECT_TRUE(k.Resultater.empty());
    EXPECT_EQ(k.Sammendrag.Merknader.rfind(
                  "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-målemåte.\r\n", 0),
              0u);

    // Invalid dimensions: nothing is fitted, but the measured impedance is
    // there to be drawn, without µ.
    for (TPunkt& p : punkter) p.HarS21 = true;
    o.KjerneMaal.ID = 30.0;
    KjorAnalyse(punkter, o, bibliotek, k);
    EXPECT_FALSE(k.GyldigeMaal);
    EXPECT_TRUE(k.Resultater.empty());
    ASSERT_EQ(k.ZPunkter.size(), punkter.size());
    EXPECT_TRUE(std::isnan(k.ZPunkter[0].Mu1));
    EXPECT_GT(k.Sammendrag.AntGyldige, 0);
    EXPECT_EQ(SammendragTekst(k, punkter.size(), "syntetisk", o), TekstUgyldigeMaal);
    // Dimensions no toroid has are refused as invalid ones are.
    o.KjerneMaal.ID = 6.0;
    o.KjerneMaal.OD = 1e9;
    KjorAnalyse(punkter, o, bibliotek, k);
    EXPECT_FALSE(k.GyldigeMaal);
    EXPECT_TRUE(k.Resultater.empty());
    o.UkjenteMaal = true;
    KjorAnalyse(punkter, o, bibliotek, k);
    EXPECT_TRUE(k.GyldigeMaal);
}
