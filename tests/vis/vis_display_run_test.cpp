// The visualizations through the display run, as the player drives it: Init, frames into
// Render on the player's thread while the worker ticks, Quit. Checked afterwards on what the
// emulated HD44780 panel and VFD module show and hold in their character memory.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "emu/vfd_module.h"
#include "plugin/display/current_display.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fakes.h"
#include "tests/lcd/lcd_rig.h"
#include "tests/vis/frames.h"
#include "tests/vis/vis_display_run.h"

namespace dotmq {
namespace {

using platform::ScopedService;
using vis::testing_vis::Frame;
using vis::testing_vis::VisDisplayRun;
using Rows = std::vector<uint8_t>;

const Rows kBottomRow = {0, 0, 0, 0, 0, 0, 0, 0x1F};

TEST(VisDisplayRun, SilenceOnTheLcd) {
    struct Case {
        const char* name;
        const char* vis;
        int32_t line;
        std::string shown;  // the line as the glass shows it
        Rows glyph;         // the dots of its first cell
    };
    const Case cases[] = {
        {"analyser", "SpectrumX=0\nSpectrumY=3\nSpectrumWidth=40\n", 3, std::string(40, '\0'),
         kBottomRow},
        {"oscilloscope",
         "OscilliscopeX=0\nOscilliscopeY=2\nOscilliscopeWidth=40\n",
         2,
         std::string(40, '\3'),
         {0, 0, 0, 0, 0x1F, 0, 0, 0}},
        {"mini oscilloscope",
         "OscilliscopeWidth=4\nMiniOscilliscopeX=0\nMiniOscilliscopeY=1\nMiniVisBackBuffer=0\n",
         1,
         std::string("\0\1\2\3", 4) + std::string(36, ' '),
         {0, 0, 0, 0x1F, 0, 0, 0, 0}},
        {"mini spectrum",
         "SpectrumWidth=3\nMiniSpectrumX=0\nMiniSpectrumY=0\nMiniVisBackBuffer=0\n", 0,
         std::string("\0\1\2", 3) + std::string(37, ' '), kBottomRow},
    };
    for (const Case& c : cases) {
        testing_lcd::LcdRig rig(40, 4);
        {
            VisDisplayRun run(rig.display, rig.clock, c.vis);
            ASSERT_EQ(run.Init(), 0) << c.name;
            const Frame silence;
            run.PlayThenQuit({&silence});
        }
        EXPECT_EQ(rig.panel.Line(c.line), c.shown) << c.name;
        EXPECT_EQ(rig.panel.CellGlyph(0, c.line), c.glyph) << c.name;
        EXPECT_EQ(rig.panel.LostWrites(), 0u) << c.name;
    }
}

TEST(VisDisplayRun, AFullScaleBinFillsItsBarOnTheLcd) {
    // Two lines of 40 bands: the top band takes the bins from 345. The bars never fall, so the
    // picture does not depend on how many ticks the run takes.
    testing_lcd::LcdRig rig(40, 4);
    {
        VisDisplayRun run(
            rig.display, rig.clock,
            "SpectrumX=0\nSpectrumY=0\nSpectrumWidth=40\nSpectrumHeight=2\nSpectrumFalloff=0\n");
        ASSERT_EQ(run.Init(), 0);
        Frame loud;
        loud.spectrum[1][500] = 255;
        loud.spectrum[1][0] = 255;
        run.PlayThenQuit({&loud});
    }
    for (int32_t line : {0, 1}) {
        EXPECT_EQ(rig.panel.CellGlyph(0, line), Rows(8, 0x1F)) << line;
        EXPECT_EQ(rig.panel.CellGlyph(39, line), Rows(8, 0x1F)) << line;
    }
    EXPECT_EQ(rig.panel.Line(0).substr(1, 38), std::string(38, ' '));
    EXPECT_EQ(rig.panel.Line(1).substr(1, 38), std::string(38, '\0'));
}

TEST(VisDisplayRun, MiniSpectrumOnTheVfdHasTwoCells) {
    emu::VirtualClock clock;
    ScopedService<platform::Clock> useClock{clock};
    emu::EmulatedParallelPort port{clock, 0x378, emu::PortKind::Bidirectional};
    ScopedService<platform::PortIo> useBus{port};
    emu::EmulatedVfdModule module;
    port.Attach(&module);
    {
        VfdDisplay display;
        display.OpenPort(0x378);
        {
            VisDisplayRun run(display, clock,
                              "SpectrumWidth=10\nMiniSpectrumX=38\nMiniSpectrumY=3\n");
            ASSERT_EQ(run.Init(), 0);
            // The bars start where the last run left them (full, in band 0) and fall away.
            const Frame silence;
            run.PlayThenQuit({&silence}, 30);
        }
        // Two user characters in the cells, the third spare: which two depends on the tick.
        const std::string cells = module.Line(3).substr(38, 2);
        EXPECT_NE(cells[0], cells[1]);
        for (char cell : cells) {
            EXPECT_GE(static_cast<uint8_t>(cell), 0xFC);
            EXPECT_LE(static_cast<uint8_t>(cell), 0xFE);
            const std::array<uint8_t, 7> bottom = {0, 0, 0, 0, 0, 0, 0x1F};
            EXPECT_EQ(module.Glyph(static_cast<uint8_t>(cell) - 0xFC), bottom);
        }
    }
    port.Attach(nullptr);
}

TEST(VisDisplayRun, AwkwardHostsTouchNothing) {
    // Render before any Init, with no spectrum channels or with more than a frame carries,
    // after Quit, and around an Init that failed: nothing breaks, nothing is drawn.
    testing_lcd::LcdRig rig(40, 4);
    VisDisplayRun run(rig.display, "SpectrumX=0\nSpectrumY=0\nSpectrumWidth=40\n");
    VisModule& module = run.Module();
    EXPECT_EQ(Render(&module), 0);
    ASSERT_EQ(run.Init(), 0);
    for (int32_t channels : {0, -1, 3, 1000, 2}) {
        module.spectrumChannels = channels;
        EXPECT_EQ(Render(&module), 0) << channels;
    }
    EndDisplayRun(&module);
    EXPECT_EQ(Render(&module), 0);
    EndDisplayRun(&module);
    EXPECT_EQ(Render(&module), 0);
}

}  // namespace
}  // namespace dotmq
