// The spectrum analyser as a person sees it on a recording display of 5 x 8 cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vis/vis_fixture.h"

namespace dotmq::vis {
namespace {

using testing_vis::Dots;
using testing_vis::Frame;
using testing_vis::Picture;
using testing_vis::VisOnScreen;

// An analyser of `bands` bands over `lines` lines in the top-left corner.
VisSettings Analyser(int32_t bands, int32_t lines, int32_t falloff = 12) {
    VisSettings settings;
    settings.spectrumX = 0;
    settings.spectrumY = 0;
    settings.spectrumWidth = bands;
    settings.spectrumHeight = lines;
    settings.spectrumFalloff = falloff;
    return settings;
}

TEST(Analyser, BarGlyphsLightTheBottomRows) {
    VisOnScreen screen;
    screen.SetUp(Analyser(40, 1));
    EXPECT_EQ(Dots(screen.display.Glyph(0)),
              (std::vector<std::string>{".....", ".....", ".....", ".....", ".....", ".....",
                                        ".....", "#####"}));
    EXPECT_EQ(Dots(screen.display.Glyph(3)),
              (std::vector<std::string>{".....", ".....", ".....", ".....", "#####", "#####",
                                        "#####", "#####"}));
    EXPECT_EQ(Dots(screen.display.Glyph(7)), std::vector<std::string>(8, "#####"));
}

TEST(Analyser, SilenceLightsTheBottomRowOfEveryBand) {
    VisOnScreen screen;
    screen.SetUp(Analyser(40, 1));
    screen.Play(Frame());
    EXPECT_EQ(Picture(screen.display, 0), std::string(40, '0'));
    EXPECT_EQ(Picture(screen.display, 1), std::string(40, ' '));
}

TEST(Analyser, BarsOverOneTwoAndThreeLines) {
    // Every bin at one raw level, one tick; the cells of a column from the top line down.
    struct Case {
        int32_t lines;
        uint8_t raw;  // scaled: 0 -> 0, 10 -> 47, 16 -> 67, 64 -> 149, 100 -> 182, 128 -> 201
        std::vector<std::string> column;
    };
    const Case cases[] = {
        {1, 0, {"0"}},
        {1, 10, {"1"}},
        {1, 128, {"6"}},
        {1, 255, {"7"}},
        {2, 0, {" ", "0"}},
        {2, 10, {" ", "2"}},
        {2, 128, {"4", "7"}},  // level 201: 13 rows lit
        {2, 255, {"7", "7"}},
        {3, 16, {" ", " ", "6"}},
        {3, 64, {" ", "6", "7"}},
        {3, 100, {"2", "7", "7"}},
        {3, 255, {"7", "7", "7"}},  // v = 25: the bar stops at its 24 rows
    };
    for (const Case& c : cases) {
        VisOnScreen screen;
        screen.SetUp(Analyser(40, c.lines));
        screen.Play(Frame().Level(c.raw));
        for (int32_t line = 0; line < c.lines; ++line) {
            EXPECT_EQ(Picture(screen.display, line), std::string(40, c.column[line][0]))
                << c.lines << " lines, raw " << int(c.raw) << ", line " << line;
        }
    }
}

TEST(Analyser, EachBandShowsTheLoudestBinOfItsOwn) {
    // 8 bands: widths 3, 5, 7, 9, 11, 19, 91, 45 from bin 0.
    VisOnScreen screen;
    screen.SetUp(Analyser(8, 1));
    Frame frame;
    frame.spectrum[1][2] = 255;    // the last bin of band 0
    frame.spectrum[1][3] = 64;     // the first of band 1
    frame.spectrum[1][189] = 255;  // the last of band 7
    frame.spectrum[1][190] = 255;  // past the total: never shown
    screen.Play(frame);
    EXPECT_EQ(Picture(screen.display, 0).substr(0, 8), "74000007");
}

TEST(Analyser, BarsFallBackWithoutNewFrames) {
    // Three lines, 24 rows, divisor 10: a full bar of 255 falls 12 a tick by default.
    VisOnScreen screen;
    screen.SetUp(Analyser(1, 3));
    screen.Play(Frame().Level(255));
    std::vector<std::string> tops;
    for (int tick = 0; tick < 22; ++tick) {
        screen.vis.DrawTick(screen.display);
        tops.push_back(Picture(screen.display, 0).substr(0, 1) +
                       Picture(screen.display, 1).substr(0, 1) +
                       Picture(screen.display, 2).substr(0, 1));
    }
    // 243 (v 24), 231 (23), 219 (21), ... 15 (1), then 3 (0) and 0.
    EXPECT_EQ(tops.front(), "777");
    EXPECT_EQ(tops[2], "577");
    EXPECT_EQ(tops[9], " 57") << "level 135: 14 rows";
    EXPECT_EQ(tops[19], "  1") << "level 15";
    EXPECT_EQ(tops[20], "  0");
    EXPECT_EQ(tops[21], "  0");
}

TEST(Analyser, OnlyTheLowEightBitsOfTheFalloffCount) {
    // 300 falls as 44 does, not as 255.
    auto fall = [](int32_t falloff) {
        VisOnScreen screen;
        screen.SetUp(Analyser(1, 3, falloff));
        screen.Play(Frame().Level(255));
        std::string heights;
        for (int tick = 0; tick < 6; ++tick) {
            screen.vis.DrawTick(screen.display);
            heights += Picture(screen.display, 0).substr(0, 1) +
                       Picture(screen.display, 1).substr(0, 1) +
                       Picture(screen.display, 2).substr(0, 1) + "|";
        }
        return heights;
    };
    EXPECT_EQ(fall(300), fall(44));
    EXPECT_NE(fall(300), fall(255));
    EXPECT_EQ(fall(0), "777|777|777|777|777|777|") << "a falloff of 0 never falls";
}

}  // namespace
}  // namespace dotmq::vis
