// Which visualization the "Vis" keys choose, where it lands on the panel, and that no setting
// and no display makes it draw outside the panel or read past a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/vis/vis_fixture.h"

namespace dotmq::vis {
namespace {

using testing_vis::Frame;
using testing_vis::Picture;
using testing_vis::VisOnScreen;

// The panel after set-up and one silent tick: an analyser shows 0s, an oscilloscope 3s, a mini
// spectrum's cells their codes.
std::vector<std::string> SilentPicture(const VisSettings& settings, int32_t columns = 40,
                                       int32_t lines = 4) {
    VisOnScreen screen(columns, lines);
    screen.SetUp(settings);
    // Silence still leaves a mark in each cell a visualization owns, so the picture shows its
    // place and size without depending on sound levels.
    screen.Play(Frame());
    return Picture(screen.display);
}

std::string Blank(int32_t n) {
    return std::string(n, ' ');
}

TEST(Choice, DefaultsChooseNothingAndDrawNothing) {
    VisOnScreen screen;
    screen.SetUp(VisSettings());
    // Whatever set-up itself sent is dropped here, so the log checked below holds the traffic of
    // the ticks alone.
    screen.display.log.clear();
    for (int tick = 0; tick < 3; ++tick) {
        // The loudest spectrum and the extreme sample value: an empty log then cannot be put down
        // to quiet input.
        screen.Play(Frame().Level(255).Samples(-128));
    }
    EXPECT_TRUE(screen.display.log.empty());
    EXPECT_EQ(screen.vis.Choice().spectrumX, -1);
    EXPECT_EQ(screen.vis.Choice().oscilloscopeX, -1);
    EXPECT_EQ(screen.vis.Choice().miniX, -1);
}

TEST(Choice, AnalyserIsFittedToThePanel) {
    struct Case {
        const char* name;
        int32_t x, y, width, height;
        std::vector<std::string> picture;
    };
    const std::string band35 = Blank(5) + std::string(35, '0');
    const Case cases[] = {
        {"wrapped and cut", 45, 5, 40, 3, {Blank(40), Blank(40), Blank(40), band35}},
        {"width 0 is one band", 3, 3, 0, 1, {Blank(40), Blank(40), Blank(40), "   0" + Blank(36)}},
        {"height 0 is one line", 0, 0, 2, 0, {"00" + Blank(38), Blank(40), Blank(40), Blank(40)}},
        {"height -4 is one line", 0, 2, 2, -4, {Blank(40), Blank(40), "00" + Blank(38), Blank(40)}},
        {"two lines", 38, 1, 9, 2, {Blank(40), Blank(40), Blank(38) + "00", Blank(40)}},
    };
    for (const Case& c : cases) {
        VisSettings settings;
        settings.spectrumX = c.x;
        settings.spectrumY = c.y;
        settings.spectrumWidth = c.width;
        settings.spectrumHeight = c.height;
        EXPECT_EQ(SilentPicture(settings), c.picture) << c.name;
    }
}

// Starts with four complete configurations, each on a line of its own, then spoils one key at a
// time in a copy of the previous settings. The line that fills next tells which configuration took
// over: analyser, mini spectrum, oscilloscope, mini oscilloscope.
TEST(Choice, TheFirstCompleteConfigurationWins) {
    VisSettings all;
    all.spectrumX = 0;
    all.spectrumY = 0;
    all.spectrumWidth = 4;
    all.miniSpectrumX = 10;
    all.miniSpectrumY = 1;
    all.oscilloscopeX = 20;
    all.oscilloscopeY = 2;
    all.oscilloscopeWidth = 4;
    all.miniOscilloscopeX = 30;
    all.miniOscilloscopeY = 3;
    all.miniVisBackBuffer = 0;
    const std::vector<std::string> analyser = {"0000" + Blank(36), Blank(40), Blank(40), Blank(40)};
    EXPECT_EQ(SilentPicture(all), analyser);

    VisSettings noAnalyser = all;
    noAnalyser.spectrumX = -1;
    EXPECT_EQ(SilentPicture(noAnalyser),
              (std::vector<std::string>{Blank(40), Blank(10) + "0123" + Blank(26), Blank(40),
                                        Blank(40)}));
    // One unset coordinate is enough to rule the mini spectrum out; its column is still 10.
    VisSettings scope = noAnalyser;
    scope.miniSpectrumY = -1;
    EXPECT_EQ(SilentPicture(scope),
              (std::vector<std::string>{Blank(40), Blank(40), Blank(20) + "3333" + Blank(16),
                                        Blank(40)}));
    // A negative position other than -1 counts as unset too.
    VisSettings miniScope = scope;
    miniScope.oscilloscopeX = -9;
    EXPECT_EQ(SilentPicture(miniScope), (std::vector<std::string>{Blank(40), Blank(40), Blank(40),
                                                                  Blank(30) + "0123" + Blank(6)}));
    // The mini oscilloscope takes its width from the oscilloscope's key, so a negative width there
    // removes the last candidate although its own position is still valid.
    VisSettings none = miniScope;
    none.oscilloscopeWidth = -1;
    EXPECT_EQ(SilentPicture(none), std::vector<std::string>(4, Blank(40)));
}

TEST(Choice, MiniPositionsAreWrappedByTheDisplay) {
    VisSettings settings;
    // The mini spectrum has no width key of its own: this one gives it three cells, while the
    // analyser stays out because its position is unset.
    settings.spectrumWidth = 3;
    settings.miniSpectrumX = 79;
    settings.miniSpectrumY = 6;
    settings.miniVisBackBuffer = 0;
    // Column 79 of 40 is 39, line 6 of 4 is 2; the run goes on at the start of line 3.
    EXPECT_EQ(SilentPicture(settings),
              (std::vector<std::string>{Blank(40), Blank(40), Blank(39) + "0", "12" + Blank(38)}));
}

// A display whose cells have no size, like a window display whose class was refused.
class SizelessDisplay final : public CharDisplay {
  public:
    // Custom characters are on offer, so a missing cell size is what has to keep the visualization
    // away, not a lack of glyphs.
    SizelessDisplay() { customCharCount_ = 8; }
    int writes = 0;
    int defines = 0;

  private:
    void DeviceWriteChar(uint8_t) override { ++writes; }
    void DeviceClear() override {}
    void DeviceSetCursor(int32_t, int32_t) override {}
    void DeviceDefineChar(int32_t, const uint8_t*) override { ++defines; }
};

TEST(Choice, ADisplayWithoutCellSizeGetsNoVisualization) {
    VisSettings settings;
    // A complete analyser configuration, which on a display with sized cells would be chosen and
    // drawn.
    settings.spectrumX = 0;
    settings.spectrumY = 0;
    settings.spectrumWidth = 40;
    platform::Lock visLock;
    Visualization vis;
    SizelessDisplay display;
    // The run is driven by hand here, in the order start, set-up, render, tick, end, because the
    // display is not the recording one.
    vis.StartRun(visLock);
    vis.SetUpVisualizations(display, settings);
    vis.Render(Frame().Level(255).View());
    vis.DrawTick(display);
    EXPECT_EQ(display.writes, 0);
    EXPECT_EQ(display.defines, 0);
    vis.EndRun();
}

TEST(Choice, NoKeyValueDrawsOutsideThePanel) {
    // Each key of each complete configuration at awkward values; every tick must read no buffer
    // past its end (the sanitizers watch) and show no custom character whose glyph nobody gave
    // it: such a cell would show whatever the panel's memory held.
    VisSettings analyser;
    analyser.spectrumX = 3;
    analyser.spectrumY = 1;
    analyser.spectrumWidth = 20;
    analyser.spectrumHeight = 2;
    VisSettings miniSpectrum;
    miniSpectrum.spectrumWidth = 5;
    miniSpectrum.miniSpectrumX = 4;
    miniSpectrum.miniSpectrumY = 2;
    VisSettings scope;
    scope.oscilloscopeX = 1;
    scope.oscilloscopeY = 3;
    scope.oscilloscopeWidth = 30;
    VisSettings miniScope;
    miniScope.oscilloscopeWidth = 4;
    miniScope.miniOscilloscopeX = 0;
    miniScope.miniOscilloscopeY = 0;
    // Pointers to members let one loop put every value into every key in turn.
    int32_t VisSettings::*const keys[] = {
        &VisSettings::spectrumX,         &VisSettings::spectrumY,
        &VisSettings::spectrumWidth,     &VisSettings::spectrumHeight,
        &VisSettings::spectrumFalloff,   &VisSettings::miniSpectrumX,
        &VisSettings::miniSpectrumY,     &VisSettings::oscilloscopeX,
        &VisSettings::oscilloscopeY,     &VisSettings::oscilloscopeWidth,
        &VisSettings::miniOscilloscopeX, &VisSettings::miniOscilloscopeY,
        &VisSettings::miniVisBackBuffer,
    };
    // Unset, zero, small, far beyond the panel, and both ends of the integer range, where adding
    // to or negating a value would overflow.
    const int32_t values[] = {-1, 0, 1, 7, 1000, INT32_MAX, -7, INT32_MIN};
    int runs = 0;
    for (const VisSettings& base : {analyser, miniSpectrum, scope, miniScope}) {
        for (int32_t VisSettings::*key : keys) {
            for (int32_t value : values) {
                // A fresh copy each time, so exactly one key differs from the complete
                // configuration.
                VisSettings settings = base;
                settings.*key = value;
                VisOnScreen screen;
                screen.SetUp(settings);
                for (int tick = 0; tick < 3; ++tick) {
                    // The levels are 0, 120 and 240, which still fit in a byte; the sample -128
                    // has no positive counterpart in 8 bits.
                    screen.Play(Frame().Level(static_cast<uint8_t>(tick * 120)).Samples(-128));
                }
                // The log is not cleared after set-up, so glyphs defined there count as well as
                // those defined during the ticks.
                const std::vector<std::string>& log = screen.display.log;
                for (int32_t line = 0; line < 4; ++line) {
                    for (int32_t column = 0; column < 40; ++column) {
                        const uint8_t code = screen.display.Cell(column, line);
                        // Codes 0 to 7 are the custom characters; a blank cell holds a space, code
                        // 32, and is passed over.
                        if (code < 8) {
                            ASSERT_NE(
                                std::find(log.begin(), log.end(), "define " + std::to_string(code)),
                                log.end())
                                << column << "," << line << " shows custom character " << +code;
                        }
                    }
                }
                ++runs;
            }
        }
    }
    // 4 configurations, 13 keys and 8 values make 416 runs; a list that grows or shrinks must be
    // matched here.
    EXPECT_EQ(runs, 4 * 13 * 8);
}

TEST(Choice, VeryWidePanelsKeepTheAnalyserWithinTheBins) {
    // A 700-column panel: the analyser and the oscilloscope stop at 576 columns.
    for (bool spectrum : {true, false}) {
        VisSettings settings;
        if (spectrum) {
            settings.spectrumX = 0;
            settings.spectrumY = 0;
            settings.spectrumWidth = 700;
        } else {
            settings.oscilloscopeX = 0;
            settings.oscilloscopeY = 0;
            settings.oscilloscopeWidth = 700;
        }
        // The panel has a single line, so its first entry is the whole picture: 576 drawn cells
        // and 700 - 576 = 124 blank ones.
        const std::string line = SilentPicture(settings, 700, 1)[0];
        EXPECT_EQ(line, std::string(576, spectrum ? '0' : '3') + Blank(124));
    }
}

TEST(Choice, RenderOutsideARunTouchesNothing) {
    VisOnScreen screen;
    // Before any run, after one and with nothing armed: Render returns and later runs start at 0.
    screen.vis.Render(Frame().Level(255).View());
    VisSettings settings;
    settings.spectrumX = 0;
    settings.spectrumY = 0;
    settings.spectrumWidth = 4;
    screen.SetUp(settings);
    screen.vis.EndRun();
    // This frame comes after the run has ended; if it were kept, the next run would open with full
    // bars.
    screen.vis.Render(Frame().Level(255).View());
    screen.vis.Render(Frame().Level(255).View(0));
    screen.SetUp(settings);
    // A tick with no frame delivered since the second set-up: anything above the bottom row would
    // have to come from the earlier full-level frames.
    screen.vis.DrawTick(screen.display);
    // Four bands at zero, then a blank fifth cell that shows the width was kept.
    EXPECT_EQ(Picture(screen.display, 0).substr(0, 5), "0000 ");
}

}  // namespace
}  // namespace dotmq::vis
