// The oscilloscope as a person sees it on a recording display of 5 x 8 cells.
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

VisSettings Scope(int32_t x, int32_t y, int32_t columns) {
    VisSettings settings;
    settings.oscilloscopeX = x;
    settings.oscilloscopeY = y;
    settings.oscilloscopeWidth = columns;
    return settings;
}

// A frame whose every sample in column c's group is peaks[c].
Frame FrameOfPeaks(const std::vector<int8_t>& peaks) {
    Frame frame;
    const SampleGroups groups = BuildSampleGroups(static_cast<int32_t>(peaks.size()));
    int32_t sample = 0;
    for (size_t c = 0; c < peaks.size(); ++c) {
        for (int32_t k = 0; k < groups.sizes[c]; ++k, ++sample) {
            frame.waveform[0][sample] = peaks[c];
        }
    }
    return frame;
}

TEST(Scope, LineGlyphsLightOneRowEach) {
    VisOnScreen screen;
    screen.SetUp(Scope(0, 0, 40));
    for (int32_t i = 0; i < 8; ++i) {
        std::vector<std::string> expected(8, ".....");
        expected[7 - i] = "#####";
        EXPECT_EQ(Dots(screen.display.Glyph(i)), expected) << "glyph " << i;
    }
}

TEST(Scope, SilenceIsAFlatLineInRowFour) {
    VisOnScreen screen;
    screen.SetUp(Scope(0, 2, 40));
    screen.Play(Frame());
    EXPECT_EQ(Picture(screen.display, 2), std::string(40, '3'));
    // Glyph 3 lights row 4 counted from the top.
    EXPECT_EQ(Dots(screen.display.Glyph(3))[4], "#####");
}

TEST(Scope, EachColumnShowsTheRowOfItsPeak) {
    // -128 to -97 light the top row (code 7), 96 to 127 the bottom row (code 0).
    const std::vector<int8_t> peaks = {-128, -97, -96, -1, 0, 31, 32, 96, 127};
    VisOnScreen screen;
    screen.SetUp(Scope(0, 0, static_cast<int32_t>(peaks.size())));
    screen.Play(FrameOfPeaks(peaks));
    EXPECT_EQ(Picture(screen.display, 0).substr(0, peaks.size()), "776433200");
}

TEST(Scope, PeaksStayUntilTheNextFrame) {
    VisOnScreen screen;
    screen.SetUp(Scope(0, 0, 3));
    screen.Play(FrameOfPeaks({-128, 0, 127}));
    for (int tick = 0; tick < 5; ++tick) {
        screen.vis.DrawTick(screen.display);
    }
    EXPECT_EQ(Picture(screen.display, 0).substr(0, 4), "730 ");
}

TEST(Scope, ColumnsAreFittedToThePanel) {
    struct Case {
        int32_t x, y, columns;
        int32_t line;
        std::string picture;
    };
    const Case cases[] = {
        {38, 0, 10, 0, std::string(38, ' ') + "33"},       // cut at the right edge
        {45, 5, 3, 1, "     333" + std::string(32, ' ')},  // positions wrap
        {7, 0, 0, 0, "       3" + std::string(32, ' ')},   // at least one column
    };
    for (const Case& c : cases) {
        VisOnScreen screen;
        screen.SetUp(Scope(c.x, c.y, c.columns));
        screen.Play(Frame());
        EXPECT_EQ(Picture(screen.display, c.line), c.picture) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace dotmq::vis
