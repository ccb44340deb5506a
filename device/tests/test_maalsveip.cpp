// Measuring a whole scan plan against litevna-emu.
#include "emulatorprosess.h"
#include "emumodell.h"
#include "maalsveip.h"
#include "seriellport_qt.h"

#include <gtest/gtest.h>

namespace {

struct TOppsett {
    TOppsett(std::vector<std::string> valg) : Emu(std::move(valg)), Vna(LagQtSeriellPort())
    {
        std::string melding;
        Ok = !Emu.Sti().empty() && Vna.KobleTil(Emu.Sti(), melding);
    }
    TEmulatorProsess Emu;
    TLiteVNA Vna;
    bool Ok = false;
};

TEST(MaalSegmenter, SlaarSammenSegmenteneIRekkefolge)
{
    TOppsett o({"--dut", "kort", "--rate", "50000"});
    ASSERT_TRUE(o.Ok);
    const TSegmenter plan = LagSegmenter(20, 100e3, 20e6);
    ASSERT_EQ(plan.size(), 3u);
    const TDoubleArr frekvenser = SegmentFrekvenser(plan);
    std::vector<std::string> status;
    TKomplArr s11, s21;
    std::string melding;
    std::vector<std::size_t> ferdig;
    TSveipVarsling varsling;
    varsling.Status = [&](const std::string& t) { status.push_back(t); };
    varsling.Fremdrift = [&](std::size_t n, std::size_t alle) {
        EXPECT_EQ(alle, frekvenser.size());
        ferdig.push_back(n);
    };
    ASSERT_TRUE(MaalSegmenter(o.Vna, plan, 2, varsling, s11, s21, melding)) << melding;
    EXPECT_EQ(ferdig, (std::vector<std::size_t>{std::size_t(plan[0].Antall),
                                                std::size_t(plan[0].Antall + plan[1].Antall),
                                                frekvenser.size()}));
    ASSERT_EQ(s11.size(), frekvenser.size());
    ASSERT_EQ(s21.size(), frekvenser.size());
    for (std::size_t i = 0; i < frekvenser.size(); ++i) {
        const TDutS raa = MedFeilmodell(DutStandard(TStandard::Kort), frekvenser[i]);
        EXPECT_NEAR(std::abs(s11[i] - raa.S11), 0.0, 1e-7) << i;
        EXPECT_NEAR(std::abs(s21[i] - raa.S21), 0.0, 1e-7) << i;
    }
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status[0], SegmentStatusTekst(plan[0], 1, 3));
    EXPECT_EQ(status[2], SegmentStatusTekst(plan[2], 3, 3));
    EXPECT_EQ(status[3], "Måling ferdig: " + std::to_string(frekvenser.size()) + " punkter.");
}

TEST(MaalSegmenter, FeilIEtSegmentForkasterAlt)
{
    // The first segment (20 points) arrives, the second breaks off.
    TOppsett o({"--lukk-etter", "30", "--fifo-omstart", "--rate", "5000"});
    ASSERT_TRUE(o.Ok);
    const TSegmenter plan = LagSegmenter(20, 100e3, 20e6);
    std::vector<std::string> status;
    TKomplArr s11{{1.0, 0.0}}, s21{{1.0, 0.0}};
    std::string melding;
    TSveipVarsling varsling;
    varsling.Status = [&](const std::string& t) { status.push_back(t); };
    EXPECT_FALSE(MaalSegmenter(o.Vna, plan, 1, varsling, s11, s21, melding));
    EXPECT_EQ(melding.rfind("Målingen feilet: LiteVNA på ", 0), 0u) << melding;
    EXPECT_NE(melding.find(" er borte (kabelen trukket ut eller analysatoren slått av). Koble den til igjen (USB) og koble til på nytt."), std::string::npos) << melding;
    EXPECT_TRUE(s11.empty());
    EXPECT_TRUE(s21.empty());
    EXPECT_EQ(status, (std::vector<std::string>{SegmentStatusTekst(plan[0], 1, 3),
                                                SegmentStatusTekst(plan[1], 2, 3)}));
    // The broken link is closed: the caller shows it as disconnected.
    EXPECT_FALSE(o.Vna.Tilkoblet());
}

TEST(MaalSegmenter, AvbruttEtterSegmentetSomPaagaar)
{
    TOppsett o({"--dut", "kort", "--rate", "50000"});
    ASSERT_TRUE(o.Ok);
    const TSegmenter plan = LagSegmenter(20, 100e3, 20e6);
    std::vector<std::string> status;
    int spurt = 0;
    TSveipVarsling varsling;
    varsling.Status = [&](const std::string& t) { status.push_back(t); };
    varsling.Avbryt = [&] { return ++spurt == 2; };  // asked to stop during segment 2
    TKomplArr s11{{1.0, 0.0}}, s21{{1.0, 0.0}};
    std::string melding;
    bool avbrutt = false;
    EXPECT_FALSE(MaalSegmenter(o.Vna, plan, 1, varsling, s11, s21, melding, &avbrutt));
    EXPECT_TRUE(avbrutt);
    EXPECT_EQ(melding, "Målingen ble avbrutt.");
    EXPECT_TRUE(o.Vna.Tilkoblet());
    EXPECT_TRUE(s11.empty());
    EXPECT_TRUE(s21.empty());
    EXPECT_EQ(status, (std::vector<std::string>{SegmentStatusTekst(plan[0], 1, 3),
                                                SegmentStatusTekst(plan[1], 2, 3)}));
}

TEST(LiteVnaKilde, DagMaanedAarTimeMinuttMedNuller)
{
    std::tm tid{};
    tid.tm_year = 2025 - 1900;
    tid.tm_mon = 2;
    tid.tm_mday = 3;
    tid.tm_hour = 9;
    tid.tm_min = 5;
    EXPECT_EQ(LiteVnaKilde(tid), "LiteVNA 03.03.2025 09:05");
}

}  // namespace
