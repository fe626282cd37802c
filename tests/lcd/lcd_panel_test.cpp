// What a person sees on the emulated panels: text running over line ends, cleared cells,
// custom characters, and every writer against a panel that is busy for the datasheet's times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lcd/lcd_rig.h"

namespace dotmq {
namespace {

using testing_lcd::LcdRig;

struct Geometry {
    int32_t columns;
    int32_t lines;
};
const Geometry kGeometries[] = {{16, 1}, {16, 2}, {20, 4}, {40, 4}};

std::string Name(const Geometry& g) {
    return std::to_string(g.columns) + "x" + std::to_string(g.lines);
}

// A text that fills the whole panel, varied along each line and different on each line.
std::string Filler(const Geometry& g) {
    std::string text;
    for (int32_t cell = 0; cell < g.columns * g.lines; ++cell) {
        text += static_cast<char>('A' + (cell / g.columns) * 7 + cell % g.columns % 19);
    }
    return text;
}

std::vector<std::string> Screen(const emu::Hd44780Panel& panel, int32_t lines) {
    std::vector<std::string> screen;
    for (int32_t line = 0; line < lines; ++line) {
        screen.push_back(panel.Line(line));
    }
    return screen;
}

TEST(LcdPanelTest, WrappedWritesAndClearsLandInTheRightCells) {
    for (const Geometry& g : kGeometries) {
        SCOPED_TRACE(Name(g));
        LcdRig rig(g.columns, g.lines);
        rig.display.Clear();
        const std::string text = Filler(g);
        rig.display.PutString(text.c_str(), kNoTranslation);  // from (0, 0) over every line end

        std::vector<std::string> expected;
        for (int32_t line = 0; line < g.lines; ++line) {
            expected.push_back(text.substr(line * g.columns, g.columns));
        }
        ASSERT_EQ(Screen(rig.panel, g.lines), expected);

        // The cursor went round to (0, 0); put it somewhere, clear around it, write on.
        const int32_t last = g.lines - 1;
        rig.display.SetCursor(5, last);
        rig.display.ClearChars(2, last, 3);            // cells 2-4 of the last line
        rig.display.ClearChars(g.columns - 2, 0, 10);  // the last two of line 0 only
        rig.display.PutChar('#', kNoTranslation);      // lands at (5, last)
        expected[last].replace(2, 3, "   ");
        expected[0].replace(g.columns - 2, 2, "  ");
        expected[last][5] = '#';
        if (g.lines > 1) {
            rig.display.ClearLine(g.lines + 1);  // line 1
            expected[1] = std::string(g.columns, ' ');
        }
        rig.display.PutString("@@", kNoTranslation);  // goes on from (6, last)
        expected[last].replace(6, 2, "@@");
        EXPECT_EQ(Screen(rig.panel, g.lines), expected);

        rig.display.ClearLine(0);  // all of it, on a split panel both halves
        expected[0] = std::string(g.columns, ' ');
        EXPECT_EQ(Screen(rig.panel, g.lines), expected);
        EXPECT_EQ(rig.panel.LostWrites(), 0u);
    }
}

TEST(LcdPanelTest, ACustomCharacterRedefinedWhileShownChangesOnThePanel) {
    const uint8_t arrow[8] = {0x04, 0x0E, 0x15, 0x04, 0x04, 0x04, 0x04, 0x00};
    const uint8_t bar[8] = {0x00, 0x00, 0x00, 0x00, 0x1F, 0x1F, 0x1F, 0x1F};
    for (const Geometry& g : kGeometries) {
        SCOPED_TRACE(Name(g));
        LcdRig rig(g.columns, g.lines);
        rig.display.Clear();
        rig.display.DefineChar(3, arrow);
        const int32_t line = g.lines - 1;
        rig.display.SetCursor(9, line);
        rig.display.PutString("\x03x\x03", kNoTranslation);
        EXPECT_EQ(rig.panel.CellGlyph(9, line), std::vector<uint8_t>(arrow, arrow + 8));

        rig.display.DefineChar(3, bar);  // nothing is rewritten in the cells
        EXPECT_EQ(rig.panel.CellCode(9, line), 3);
        EXPECT_EQ(rig.panel.CellGlyph(9, line), std::vector<uint8_t>(bar, bar + 8));
        EXPECT_EQ(rig.panel.CellGlyph(11, line), std::vector<uint8_t>(bar, bar + 8));
        // And the next character still goes where the cursor is.
        rig.display.PutChar('!', kNoTranslation);
        EXPECT_EQ(rig.panel.CellCode(12, line), '!');
    }
}

struct WriterCase {
    const char* name;
    int32_t openMode;  // 1 timed, 3 busy-flag
    int32_t compatibility;
    uint32_t controlDelay;  // enough for the panel (timed writers)
    uint32_t dataDelay;
};
const WriterCase kWriters[] = {
    {"EnableFirstSpin", 1, 0, 2, 5000}, {"EnableFirstSleep", 1, 1, 2, 1},
    {"DataFirstSleep", 1, 2, 2, 1},     {"DataFirstSpin", 1, 3, 2, 5000},
    {"EnableFirstBusy", 3, 0, 0, 0},    {"DataFirstBusy", 3, 2, 0, 0},
};

// Clears the panel, loads two glyphs and writes every cell, as a full redraw does.
std::vector<std::string> Redraw(LcdRig& rig, const Geometry& g) {
    const uint8_t rows[8] = {0x1F, 0, 0x1F, 0, 0x1F, 0, 0x1F, 0};
    rig.display.Clear();
    rig.display.DefineChar(0, rows);
    rig.display.DefineChar(1, rows);
    std::vector<std::string> expected;
    const std::string text = Filler(g);
    for (int32_t line = 0; line < g.lines; ++line) {
        rig.display.SetCursor(0, line);
        const std::string part = text.substr(line * g.columns, g.columns);
        rig.display.PutString(part.c_str(), kNoTranslation);
        expected.push_back(part);
    }
    return expected;
}

TEST(LcdPanelTest, EveryWriterWithEnoughWaitShowsEveryCharacter) {
    const Geometry g{40, 4};
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        LcdRig rig(g.columns, g.lines, c.openMode, c.compatibility);
        rig.clock.SetNanosPerSpinIteration(10);  // 5000 turns: 50 us
        rig.display.SetDelays(c.controlDelay, c.dataDelay);
        const std::vector<std::string> expected = Redraw(rig, g);
        EXPECT_EQ(Screen(rig.panel, g.lines), expected);
        EXPECT_EQ(rig.panel.LostWrites(), 0u);
    }
}

TEST(LcdPanelTest, TimedWritersWithTooShortAWaitLoseCharactersBusyFlagWritersDoNot) {
    const Geometry g{20, 4};
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        LcdRig rig(g.columns, g.lines, c.openMode, c.compatibility);
        rig.display.SetDelays(0, 0);  // both written as 0 in the file
        const std::vector<std::string> expected = Redraw(rig, g);
        if (c.openMode == 3) {
            EXPECT_EQ(Screen(rig.panel, g.lines), expected);
            EXPECT_EQ(rig.panel.LostWrites(), 0u);
        } else {
            EXPECT_NE(Screen(rig.panel, g.lines), expected);
            EXPECT_GT(rig.panel.LostWrites(), 0u);
        }
    }
}

}  // namespace
}  // namespace dotmq
