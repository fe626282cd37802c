// What the panel shows when the LCD could not take what it was sent: a stuck busy flag, a
// picture scribbled over. The shadow must not hide the fault for good.
#include <gtest/gtest.h>

#include <string>

#include "plugin/display/panel_refresh.h"
#include "tests/lcd/lcd_rig.h"

namespace dotmq {
namespace {

using testing_lcd::LcdRig;

void Draw(LcdRig& rig, const std::string& top, const std::string& bottom) {
    rig.display.SetCursor(0, 0);
    rig.display.PutString(top.c_str(), kTranslate);
    rig.display.SetCursor(0, 1);
    rig.display.PutString(bottom.c_str(), kTranslate);
}

TEST(LcdShadow, WritesLostOnAStuckBusyFlagAreSentAgainOnceThePanelAnswers) {
    LcdRig rig(20, 2);
    Draw(rig, "Old Band", "Old Song");
    rig.panel.SetStuckBusy(true);
    // After its long first wait the writer gives each byte a short one: the bytes after the
    // clear reach a controller still busy with it, and are lost.
    rig.display.Clear();
    Draw(rig, "Some Band", "Some Song");
    ASSERT_GT(rig.panel.LostWrites(), 0u);
    ASSERT_NE(rig.panel.Line(0).substr(0, 9), "Some Band");

    // The next ticks draw the same: once the flag reads clear again, the panel is mended.
    Draw(rig, "Some Band", "Some Song");
    rig.panel.SetStuckBusy(false);
    rig.panel.transfers.clear();
    Draw(rig, "Some Band", "Some Song");
    EXPECT_EQ(rig.panel.Line(0), "Some Band" + std::string(11, ' '));
    EXPECT_EQ(rig.panel.Line(1), "Some Song" + std::string(11, ' '));
    // And then it is trusted again: the same picture sends nothing.
    rig.panel.transfers.clear();
    Draw(rig, "Some Band", "Some Song");
    EXPECT_EQ(testing_lcd::Transfers(rig.panel), "");
}

// Writes straight into a controller's memory, as a glitch on the cable would.
void Scribble(LcdRig& rig, int32_t controller, uint8_t instruction, uint8_t data) {
    emu::Hd44780& chip = rig.panel.Controller(controller);
    rig.clock.AdvanceNanos(2000000);
    chip.Write(false, instruction, rig.clock.NowNanos());
    rig.clock.AdvanceNanos(100000);
    chip.Write(true, data, rig.clock.NowNanos());
}

TEST(LcdShadow, ThePeriodicRewriteMendsAScribbledPanelALineATick) {
    LcdRig rig(40, 4);  // two controllers
    const uint8_t glyph[8] = {0x04, 0x0E, 0x1F, 0x0E, 0x04, 0x00, 0x00, 0x00};
    rig.display.DefineChar(1, glyph);
    const std::string lines[4] = {"Title \x01", "Artist", "01:23 / 04:56", "09:05:09pm"};
    auto draw = [&] {
        for (int32_t line = 0; line < 4; ++line) {
            rig.display.SetCursor(0, line);
            rig.display.PutString(lines[line].c_str(), kNoTranslation);
        }
    };
    draw();
    PanelRefresh refresh;
    refresh.Start(2);
    Scribble(rig, 0, 0x80 + 2, 'X');       // line 0, column 2
    Scribble(rig, 1, 0xC0 + 1, 'Y');       // line 3, column 1
    Scribble(rig, 0, 0x40 + 8 + 2, 0x1F);  // a row of glyph 1
    const std::string scribbled0 = rig.panel.Line(0);
    ASSERT_EQ(scribbled0.substr(0, 3), "TiX");

    int32_t ticks = 0;
    size_t mostBytes = 0;
    // A second of ticks: nothing is due yet. Then until the rewrite is over.
    for (; ticks < 50; ++ticks) {
        rig.panel.transfers.clear();
        draw();
        refresh.Tick(rig.display);
        EXPECT_TRUE(rig.panel.transfers.empty());
        rig.clock.AdvanceNanos(20000000);
    }
    EXPECT_EQ(rig.panel.Line(0), scribbled0);
    for (; ticks < 150; ++ticks) {
        rig.panel.transfers.clear();
        draw();
        refresh.Tick(rig.display);
        mostBytes = std::max(mostBytes, rig.panel.transfers.size());
        rig.clock.AdvanceNanos(20000000);
    }
    EXPECT_EQ(rig.panel.Line(0).substr(0, 7), "Title \x01");
    EXPECT_EQ(rig.panel.Line(3).substr(0, 10), "09:05:09pm");
    EXPECT_EQ(rig.panel.CellGlyph(6, 0), std::vector<uint8_t>(glyph, glyph + 8));
    EXPECT_LE(mostBytes, 41u) << "more than a line (its address and 40 cells) in one tick";
    EXPECT_EQ(rig.panel.LostWrites(), 0u);
}

}  // namespace
}  // namespace dotmq
