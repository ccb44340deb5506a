// The Kjernfin comment lines of a Touchstone file: written, read back, and
// the reader's use of the parameters measured; the lossless and the
// one-port writing.
#include "touchstone.h"
#include "touchstoneopplysninger.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Runs text through the reader and writer in memory, with no file on disk. Two tests feed the
// reader header lines placed before a fixed option line and two data rows, so that differing
// results come from the header alone. The other two give the reader what the writer has just made
// and compare it with the points or items that went in. The name passed along matters only for its
// extension, which sets three or nine numbers per row and so has to agree with the text.
std::string MedData(const std::string& hode, bool toPort = true)
{
    // Both bodies end in a line break, so the reader's handling of a last row that the file ends
    // inside stays out of these tests.
    return hode + "# HZ S RI R 50\n" + (toPort ? "1000 0.5 0 0.25 0 0 0 0 0\n2000 0.4 0 0.2 0 0 0 0 0\n"
                                             : "1000 0.5 0\n2000 0.4 0\n");
}

// Plain == would accept 0.0 for -0.0, so the bit patterns are compared instead.
bool SammeBiter(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

// Every item written comes back from the file the writer makes, and the
// lines are the documented form.
TEST(TouchstoneOpplysninger, SkrevetOgLestTilbake)
{
    TTouchstoneOpplysninger o;
    o.Maate = "s11";
    o.Kjerne = "FT-240";
    o.OD = "61";
    o.ID = "35.55";
    o.H = "12.7";
    o.N = "8";
    o.N2 = "4";
    o.Type = "jernpulver";
    o.Farge = "rød (-2)";
    o.Oppgitt = "FT-240-43";
    o.Parametre = "s11";
    // Comparing whole vectors fixes the order of the lines as well as their wording.
    EXPECT_EQ(OpplysningsKommentarer(o),
              (std::vector<std::string>{"Kjernfin-maate: s11", "Kjernfin-kjerne: FT-240", "Kjernfin-od: 61",
                                        "Kjernfin-id: 35.55", "Kjernfin-h: 12.7", "Kjernfin-n: 8",
                                        "Kjernfin-n2: 4", "Kjernfin-type: jernpulver",
                                        "Kjernfin-farge: rød (-2)", "Kjernfin-oppgitt: FT-240-43",
                                        "Kjernfin-parametre: s11"}));
    TPunkt p;
    p.Frekvens = 1e6;
    p.S11 = {0.5, -0.25};
    p.HarS11 = true;
    TPunkter lest;
    double z0 = 0.0;
    std::string melding;
    TTouchstoneOpplysninger tilbake;
    // The writer's first flag gives one-port rows of three numbers, matching ".s1p". With three
    // numbers per row the reader does not apply Parametre to the points, but still hands it back.
    ASSERT_TRUE(LesTouchstoneTekst(TouchstoneTekst({p}, OpplysningsKommentarer(o), 50.0, {true, true}),
                                   "a.s1p", lest, z0, melding, nullptr, &tilbake))
        << melding;
    // The fields are listed by hand: one added to the struct goes unchecked until it is added here
    // too.
    for (auto [a, b] : {std::pair{&tilbake.Maate, &o.Maate}, {&tilbake.Kjerne, &o.Kjerne},
                        {&tilbake.OD, &o.OD}, {&tilbake.ID, &o.ID}, {&tilbake.H, &o.H},
                        {&tilbake.N, &o.N}, {&tilbake.N2, &o.N2}, {&tilbake.Type, &o.Type},
                        {&tilbake.Farge, &o.Farge}, {&tilbake.Oppgitt, &o.Oppgitt},
                        {&tilbake.Parametre, &o.Parametre}}) {
        EXPECT_EQ(*a, *b);
    }
    EXPECT_FALSE(tilbake.UkjenteMaal);
    // Unknown dimensions: said once, without dimensions.
    TTouchstoneOpplysninger u;
    u.UkjenteMaal = true;
    u.N = "2";
    EXPECT_EQ(OpplysningsKommentarer(u), (std::vector<std::string>{"Kjernfin-maal: ukjente", "Kjernfin-n: 2"}));
    EXPECT_TRUE(LesOpplysninger(MedData("! Kjernfin-maal: ukjente\n")).UkjenteMaal);
    // Nothing given, nothing written.
    EXPECT_TRUE(OpplysningsKommentarer({}).empty());
}

// How the reader takes the lines: a table of files.
TEST(TouchstoneOpplysninger, LesingensRegler)
{
    // Maate and N are the expected values; an empty one means that the reader should find no such
    // item.
    struct TTilfelle {
        const char* Hva;
        std::string Tekst;
        std::string Maate, N;
        bool HarNoe;
    };
    // One row writes its text out in full because MedData can only place header lines before the
    // option line.
    const std::vector<TTilfelle> tilfeller = {
        {"vanlig", MedData("! Kjernfin 1.0\n! Kjernfin-maate: s21shunt\n! Kjernfin-n: 5\n"), "s21shunt", "5", true},
        {"store bokstaver og blanke", MedData("!KJERNFIN-MAATE :  s11  \r\n!  kjernfin-N:7\r\n"), "s11", "7", true},
        {"med byte-order mark", "\xEF\xBB\xBF" + MedData("! Kjernfin-n: 3\n"), "", "3", true},
        {"etter valglinjen", "# HZ S RI R 50\n! Kjernfin-n: 4\n1000 0.5 0 0.25 0 0 0 0 0\n2000 0.4 0 0.2 0 0 0 0 0\n",
         "", "4", true},
        {"den første vinner", MedData("! Kjernfin-n: 3\n! Kjernfin-n: 9\n"), "", "3", true},
        {"etter dataene teller ikke", MedData("! Kjernfin-n: 3\n") + "! Kjernfin-maate: s11\n", "", "3", true},
        {"ukjent nøkkel og andre kommentarer", MedData("! Kjernfin-farge2: x\n! N: 8\n! Kjerne: FT-37\n"), "", "",
         false},
        {"uten kolon", MedData("! Kjernfin-n 8\n"), "", "", false},
        {"ingen kommentarer", MedData(""), "", "", false},
    };
    for (const TTilfelle& t : tilfeller) {
        SCOPED_TRACE(t.Hva);
        TPunkter punkter;
        double z0 = 0.0;
        std::string melding;
        TTouchstoneOpplysninger o;
        // A leftover value from an earlier reading. The rows that expect an empty N fail if the
        // reader does not reset the struct first.
        o.N = "gammel";
        ASSERT_TRUE(LesTouchstoneTekst(t.Tekst, "a.s2p", punkter, z0, melding, nullptr, &o)) << melding;
        EXPECT_EQ(o.Maate, t.Maate);
        EXPECT_EQ(o.N, t.N);
        EXPECT_EQ(o.HarNoe(), t.HarNoe);
        EXPECT_EQ(punkter.size(), 2u);
    }
}

// A two-port file that says which parameters were measured is read with
// the others not measured; an S1P file and a file that names both or
// neither read as before.
TEST(TouchstoneOpplysninger, ParametreneSomErMaalt)
{
    // S11 and S21 are the flags expected on every point read.
    struct TTilfelle {
        std::string Hode;
        bool ToPort, S11, S21;
    };
    // Only a line naming exactly one parameter changes the flags. "noe annet" names neither, so
    // both stay set. In the last case the line says s21, but a one-port row has no S21, so S11
    // stays measured.
    for (const TTilfelle& t : std::vector<TTilfelle>{
             {"! Kjernfin-parametre: s21\n", true, false, true},
             {"! Kjernfin-parametre: s11\n", true, true, false},
             {"! Kjernfin-parametre: s11 s21\n", true, true, true},
             {"! Kjernfin-parametre: S21\n", true, false, true},
             {"! Kjernfin-parametre: noe annet\n", true, true, true},
             {"", true, true, true},
             {"! Kjernfin-parametre: s21\n", false, true, false},
         }) {
        SCOPED_TRACE(t.Hode + (t.ToPort ? "s2p" : "s1p"));
        TPunkter punkter;
        double z0 = 0.0;
        std::string melding;
        // No struct is passed for the items here: the marking of the points must work without one.
        ASSERT_TRUE(LesTouchstoneTekst(MedData(t.Hode, t.ToPort), t.ToPort ? "a.s2p" : "a.s1p", punkter, z0,
                                       melding))
            << melding;
        // Stops here on a wrong count, since an empty list would pass the loop below with nothing
        // checked.
        ASSERT_EQ(punkter.size(), 2u);
        for (const TPunkt& p : punkter) {
            EXPECT_EQ(p.HarS11, t.S11);
            EXPECT_EQ(p.HarS21, t.S21);
        }
    }
}

// Lossless writing: every double comes back with every bit (frequencies
// of fractional Hz, seventeen digits, negative zero, the extremes); the
// one-port form holds three numbers a row.
TEST(TouchstoneOpplysninger, TapsfriSkrivingGirHverBit)
{
    TPunkter ut;
    // Includes the smallest subnormal, the smallest normal and the largest finite double.
    const double verdier[] = {0.1234567890123456789, -0.0, 5e-324, 1.7976931348623157e308, -1.0 / 3.0,
                              2.2250738585072014e-308, 1e-7};
    // The indices wrap around, so each value passes through all four fields: the last point takes
    // values 6 and 0 for S11, 1 and 2 for S21.
    for (std::size_t i = 0; i < std::size(verdier); ++i) {
        TPunkt p;
        // The first is 100000.333..., which the fixed form would write as 100000. The frequencies
        // rise without duplicates, so point i read back answers to point i written.
        p.Frekvens = 1e5 * static_cast<double>(i + 1) + 1.0 / 3.0;
        p.S11 = {verdier[i], verdier[(i + 1) % std::size(verdier)]};
        p.S21 = {verdier[(i + 2) % std::size(verdier)], verdier[(i + 3) % std::size(verdier)]};
        p.HarS11 = p.HarS21 = true;
        ut.push_back(p);
    }
    for (const bool enPort : {false, true}) {
        SCOPED_TRACE(enPort ? "s1p" : "s2p");
        const std::string tekst = TouchstoneTekst(ut, {"x"}, 50.0, {enPort, true});
        TPunkter inn;
        double z0 = 0.0;
        std::string melding;
        ASSERT_TRUE(LesTouchstoneTekst(tekst, enPort ? "a.s1p" : "a.s2p", inn, z0, melding)) << melding;
        // The loop below indexes both lists by i, so the sizes must agree first.
        ASSERT_EQ(inn.size(), ut.size());
        for (std::size_t i = 0; i < ut.size(); ++i) {
            // Exact equality is possible because the file is in Hz and RI: the frequency is scaled
            // by 1 and the pairs are taken as they stand, without trigonometry.
            EXPECT_TRUE(SammeBiter(inn[i].Frekvens, ut[i].Frekvens)) << i;
            EXPECT_TRUE(SammeBiter(inn[i].S11.real(), ut[i].S11.real())) << i;
            EXPECT_TRUE(SammeBiter(inn[i].S11.imag(), ut[i].S11.imag())) << i;
            // The points written all have S21, yet the one-port form drops it, and the reader must
            // then mark it as not measured.
            EXPECT_EQ(inn[i].HarS21, !enPort);
            if (!enPort) {
                EXPECT_TRUE(SammeBiter(inn[i].S21.real(), ut[i].S21.real())) << i;
                EXPECT_TRUE(SammeBiter(inn[i].S21.imag(), ut[i].S21.imag())) << i;
            }
        }
    }
    // The fixed form stays the default.
    EXPECT_NE(TouchstoneTekst(ut, {}, 50.0).find("E-01"), std::string::npos);
}
