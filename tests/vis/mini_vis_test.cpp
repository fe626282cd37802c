// The mini visualizations as a person sees them: the run of cells, the characters each cell
// shows tick by tick, and the dots of those characters.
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

VisSettings MiniSpectrum(int32_t cells, int32_t backBuffer, int32_t x = 2, int32_t y = 1) {
    VisSettings settings;
    settings.spectrumWidth = cells;
    settings.miniSpectrumX = x;
    settings.miniSpectrumY = y;
    settings.miniVisBackBuffer = backBuffer;
    return settings;
}

VisSettings MiniScope(int32_t cells, int32_t backBuffer, int32_t x = 2, int32_t y = 1) {
    VisSettings settings;
    settings.oscilloscopeWidth = cells;
    settings.miniOscilloscopeX = x;
    settings.miniOscilloscopeY = y;
    settings.miniVisBackBuffer = backBuffer;
    return settings;
}

// The codes of the `cells` cells from (2, 1).
std::string Cells(const VisOnScreen& screen, int32_t cells) {
    return Picture(screen.display, 1).substr(2, cells);
}

// The dots of the picture in the run of cells: one text per dot row, all cells side by side.
std::vector<std::string> RunDots(const VisOnScreen& screen, int32_t cells) {
    std::vector<std::string> rows(8);
    for (int32_t c = 0; c < cells; ++c) {
        const std::vector<std::string> dots =
            Dots(screen.display.Glyph(screen.display.Cell(2 + c, 1)));
        for (int32_t r = 0; r < 8; ++r) {
            rows[r] += dots[r];
        }
    }
    return rows;
}

TEST(MiniVis, CellsAsTheCustomCharactersAllow) {
    struct Case {
        int32_t asked;
        int32_t backBuffer;
        std::string shown;  // the cells from (2, 1) after one tick
    };
    const Case cases[] = {
        {10, 1, "0123456 "},                       // 7 cells, one character spare
        {10, 0, "01234567"},                       // all 8
        {3, 1, "012     "},  {50, 7, "0123456 "},  // any non-zero value keeps a spare
        {0, 1, "        "},                        // no cells: nothing drawn
    };
    for (const Case& c : cases) {
        VisOnScreen screen;
        screen.SetUp(MiniSpectrum(c.asked, c.backBuffer));
        screen.Play(Frame());
        EXPECT_EQ(Cells(screen, 8), c.shown) << c.asked << " cells, back buffer " << c.backBuffer;
        EXPECT_EQ(Picture(screen.display, 0), std::string(40, ' '));
    }
}

TEST(MiniVis, NoCellsDefineAndWriteNothing) {
    for (const VisSettings& settings : {MiniSpectrum(0, 1), MiniScope(0, 0)}) {
        VisOnScreen screen;
        screen.SetUp(settings);
        screen.display.log.clear();
        screen.Play(Frame().Level(255));
        EXPECT_TRUE(screen.display.log.empty());
    }
}

TEST(MiniVis, TheBackBufferRotatesTheCharactersEveryTick) {
    // 3 cells over codes 0 to 3: the code each cell shows after each tick.
    VisOnScreen screen;
    screen.SetUp(MiniSpectrum(3, 1));
    EXPECT_EQ(Cells(screen, 3), "   ") << "nothing shows before the first tick";
    std::vector<std::string> shown;
    for (int tick = 0; tick < 5; ++tick) {
        screen.Play(Frame());
        shown.push_back(Cells(screen, 3));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"012", "301", "230", "123", "012"}));
}

TEST(MiniVis, WithoutTheBackBufferTheCellsKeepTheirCharacters) {
    VisOnScreen screen;
    screen.SetUp(MiniSpectrum(3, 0));
    EXPECT_EQ(Cells(screen, 3), "012") << "written blank at set-up";
    EXPECT_EQ(RunDots(screen, 3), std::vector<std::string>(8, std::string(15, '.')));
    screen.display.log.clear();
    screen.Play(Frame().Level(255));
    screen.Play(Frame().Level(255));
    EXPECT_EQ(Cells(screen, 3), "012");
    EXPECT_EQ(screen.display.log, (std::vector<std::string>{"define 0", "define 1", "define 2"}))
        << "only the glyphs are sent, and the same glyphs once";
    EXPECT_EQ(RunDots(screen, 3), std::vector<std::string>(8, std::string(15, '#')));
}

TEST(MiniVis, SpectrumDotColumnsAreBars) {
    VisOnScreen screen;
    screen.SetUp(MiniSpectrum(2, 1));
    screen.Play(Frame());
    std::vector<std::string> silence(8, std::string(10, '.'));
    silence[7] = std::string(10, '#');
    EXPECT_EQ(RunDots(screen, 2), silence) << "silence lights the bottom dot of every column";

    // 10 bands for the 10 dot columns: widths 2, 3, 4, 5, 6, 8, 10, 18, 91, 173.
    Frame frame;
    frame.spectrum[1][0] = 255;  // band 0: full
    frame.spectrum[1][2] = 100;  // band 1: 182, 6 + 1 dots
    frame.spectrum[1][56] = 10;  // band 8, from bin 56: 47, 2 dots
    screen.Play(frame);
    EXPECT_EQ(RunDots(screen, 2),
              (std::vector<std::string>{"#.........", "#.........", "##........", "##........",
                                        "##........", "##........", "##......#.", "##########"}));
}

TEST(MiniVis, ScopeDotsStandTheOtherWayUp) {
    // One dot per column; the most positive samples at the top, silence in row 3.
    VisOnScreen screen;
    screen.SetUp(MiniScope(2, 1));
    screen.Play(Frame());
    std::vector<std::string> silence(8, std::string(10, '.'));
    silence[3] = std::string(10, '#');
    EXPECT_EQ(RunDots(screen, 2), silence);

    // Ten columns of 57 or 58 samples: the first two peak at 127 and -128.
    Frame frame;
    frame.waveform[0][0] = 127;
    frame.waveform[0][57] = -128;
    frame.waveform[0][120] = 32;  // column 2: row 2
    screen.Play(frame);
    EXPECT_EQ(RunDots(screen, 2),
              (std::vector<std::string>{"#.........", "..........", "..#.......", "...#######",
                                        "..........", "..........", "..........", ".#........"}));
}

}  // namespace
}  // namespace dotmq::vis
