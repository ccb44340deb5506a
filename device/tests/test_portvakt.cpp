// An analyser whose port goes away while the link is idle: the emulator
// ends and its pseudo-terminal vanishes, and the next look at the port
// (PortenErBorte) tells it with the unplug message and closes the link.
#include "analysatorvalg.h"
#include "emulatorprosess.h"
#include "plattform.h"
#include "seriellport_qt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

TEST(PortenErBorte, EmulatorSomForsvinnerIHvile)
{
    const struct {
        TEmulatorProgram Program;
        std::vector<std::string> Valg;
        std::string Art;
    } tilfeller[] = {
        {TEmulatorProgram::LiteVna, {"--rate", "50000"}, "LiteVNA"},
        {TEmulatorProgram::NanoVna, {"--modell", "h4"}, "NanoVNA-H4"},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.Art);
        TEmulatorProsess emu(t.Valg, t.Program);
        ASSERT_FALSE(emu.Sti().empty());
        auto vna = LagAnalysatorKobling(LagQtSeriellPort);
        std::string melding;
        ASSERT_TRUE(vna->KobleTil(emu.Sti(), melding)) << melding;
        // There, and idle: looked at again and again, nothing changes.
        melding.clear();
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(vna->PortenErBorte(melding));
        EXPECT_EQ(melding, "");
        EXPECT_TRUE(vna->Tilkoblet());
        ASSERT_EQ(emu.Kommando("avslutt"), "ok avslutt");
        ASSERT_TRUE(emu.VentPaaSlutt(5000));
        // Gone: told once, and the link is closed.
        const std::int64_t frist = Millisekunder() + 3000;
        bool borte = false;
        while (!(borte = vna->PortenErBorte(melding)) && Millisekunder() < frist) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(borte);
        EXPECT_EQ(melding, t.Art + " på " + emu.Sti() +
                               " er borte (kabelen trukket ut eller analysatoren slått av). Koble den til "
                               "igjen (USB) og koble til på nytt.");
        EXPECT_FALSE(vna->Tilkoblet());
        EXPECT_EQ(vna->Art(), "");
        EXPECT_FALSE(vna->PortenErBorte(melding));
    }
}
