// The LCD simulation window as the user sees it, on the in-memory window service: its size and
// place, every pixel against the picture the font table predicts, the custom characters that
// change in place, zoom and resize, painting, dragging, and what happens when the system lets
// the window down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fake_windows.h"
#include "tests/fakes/fakes.h"
#include "tests/window/rom_glyphs.h"

namespace dotmq {
namespace {

using host::DescribeDifference;
using host::DrawPanel;
using host::GlyphSet;
using host::PanelCodes;

const auto kInstance = reinterpret_cast<platform::ModuleHandle>(0x10000000);
constexpr const char* kClass = "DotmqWindow";
constexpr uint32_t kScribble = 0x0000FF;  // red: no pixel of the panel is ever red
constexpr uint32_t kNoMessage = 0;        // a message that every window passes over

class WindowDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { ui.SetClassName(kClass); }
    void TearDown() override {
        display.CloseWindow();
        ui.Shutdown();
        windows.Release();
        windows.WaitForLoopsToEnd();
    }

    // Opens the window for a columns x lines panel at `zoom`, as the module's Init and the
    // start-up's SetSize and first Clear do.
    void Open(int32_t columns, int32_t lines, int32_t zoom = 1) {
        display.SetZoom(zoom);
        display.OpenWindow(kInstance, kClass, &ui);
        display.SetSize(columns, lines);
        display.Clear();
        // The paint that showing and sizing the window posted is handled before the test looks:
        // still queued, it would mend a scribble that the test means to stay.
        windows.SendToWindow(Window(), kNoMessage, 0, 0);
    }
    platform::WindowHandle Window() {
        const std::vector<platform::WindowHandle> found = windows.WindowsOfClass(kClass);
        return found.empty() ? nullptr : found.front();
    }
    // Empty when the window shows exactly `codes` with `glyphs`.
    std::string DiffersCodes(const std::vector<uint8_t>& codes,
                             const GlyphSet& glyphs = RomGlyphs()) {
        const int32_t zoom = display.Zoom();
        const platform::MemoryWindows::WindowInfo info = windows.Info(Window());
        return DescribeDifference(
            DrawPanel(display.Columns(), display.Lines(), zoom, codes, glyphs), info.width,
            info.height, windows.Pixels(Window()));
    }
    std::string Differs(const std::vector<std::string>& lines) {
        return DiffersCodes(PanelCodes(display.Columns(), lines));
    }
    int32_t CellHeight() { return display.CharHeight(); }
    int32_t CellWidth() { return display.CharWidth(); }

    fakes::FakeWindows windows;
    platform::ScopedService<platform::WindowSystem> useWindows{windows};
    UiThread ui;
    WindowDisplay display;
};

TEST_F(WindowDisplayTest, WindowSizeFollowsGridAndZoomAndOpensCentredOnTheScreen) {
    struct Case {
        int32_t columns, lines, zoom, width, height;
    };
    const Case cases[] = {
        {40, 4, 1, 243, 39},   {40, 4, 2, 443, 71}, {20, 2, 3, 323, 53},
        {40, 4, 8, 1643, 263}, {1, 1, 1, 9, 12},    {200, 4, 1, 1203, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.lines) + " zoom " +
                     std::to_string(c.zoom));
        display.SetSize(c.columns, c.lines);  // the grid the window is made for
        Open(c.columns, c.lines, c.zoom);
        const platform::MemoryWindows::WindowInfo info = windows.Info(Window());
        ASSERT_TRUE(info.exists);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.x, 1024 / 2 - c.width / 2);
        EXPECT_EQ(info.y, 768 / 2 - c.height / 2);
        EXPECT_TRUE(info.visible);
        EXPECT_EQ(info.title, "LCD Panel");
        EXPECT_EQ(Differs(std::vector<std::string>{}), "");  // an empty framed panel
        display.CloseWindow();
        ui.Shutdown();
    }
}

TEST_F(WindowDisplayTest, CellsSitOnePixelApartInsideTheFrame) {
    Open(40, 4);
    display.PutChar(0xFF, kNoTranslation);  // all 40 dots lit: the whole cell is black
    display.PutChar(0xFF, kNoTranslation);
    display.SetCursor(0, 1);
    display.PutChar(0xFF, kNoTranslation);
    struct Case {
        int32_t x, y;
        bool black;
    };
    const Case cases[] = {
        {0, 0, true},    // the frame
        {1, 1, false},   // the panel colour between frame and cells
        {2, 2, true},    // first cell's top-left pixel
        {6, 9, true},    // its bottom-right pixel
        {7, 2, false},   // the gap after it
        {8, 2, true},    // second cell
        {2, 10, false},  // the gap below line 0
        {2, 11, true},   // second line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows.Pixel(Window(), c.x, c.y), c.black ? kDotColour : kPanelColour)
            << "(" << c.x << ", " << c.y << ")";
    }
}

TEST_F(WindowDisplayTest, TextShowsDotForDotAtEveryZoom) {
    for (int32_t zoom : {1, 3}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Open(20, 2, zoom);
        display.PutString("Dotmarquee 0123 A\\~", kNoTranslation);
        display.SetCursor(3, 1);
        display.PutString("\xB1\xE7\xFF\x7E\x7F", kNoTranslation);
        EXPECT_EQ(Differs({"Dotmarquee 0123 A\\~", "   \xB1\xE7\xFF\x7E\x7F"}), "");
        display.CloseWindow();
        ui.Shutdown();
    }
}

TEST_F(WindowDisplayTest, WritingPastTheLastCellWrapsToTheTopLeft) {
    Open(40, 4);
    std::string all(160, 'x');
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<char>('A' + i % 26);
    }
    display.PutString(all.c_str(), kNoTranslation);
    EXPECT_EQ(display.CursorColumn(), 0);
    EXPECT_EQ(display.CursorLine(), 0);
    EXPECT_EQ(
        Differs({all.substr(0, 40), all.substr(40, 40), all.substr(80, 40), all.substr(120, 40)}),
        "");
    display.PutChar('#', kNoTranslation);  // the 161st lands on the first cell
    EXPECT_EQ(display.Host().Grid().Get(0, 0), '#');
    EXPECT_EQ(display.CursorColumn(), 1);
}

TEST_F(WindowDisplayTest, OnlyTheLowEightBitsOfACodeAreDrawnAndStored) {
    Open(40, 4);
    display.PutChar(0x141, kNoTranslation);
    EXPECT_EQ(display.Host().Grid().Get(0, 0), 0x41);
    EXPECT_EQ(Differs({"A"}), "");
}

TEST_F(WindowDisplayTest, RedefiningACustomCharacterRedrawsExactlyTheCellsShowingIt) {
    Open(20, 2);
    const uint8_t first[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00};
    const uint8_t second[8] = {0x04, 0x0E, 0x1F, 0x0E, 0x04, 0x00, 0x15, 0x0A};
    display.DefineChar(3, first);
    display.PutString(
        "ab\x03"
        "cd",
        kNoTranslation);
    display.SetCursor(7, 1);
    display.PutChar(3, kNoTranslation);
    GlyphSet glyphs = RomGlyphs();
    std::memcpy(glyphs[3].data(), first, 8);
    const std::vector<uint8_t> codes = PanelCodes(20, {"ab\x03"
                                                       "cd",
                                                       "       \x03"});
    ASSERT_EQ(DiffersCodes(codes, glyphs), "");

    // A stale picture over a cell that does not show the character stays stale: the window
    // redraws only the two cells that show it. Drawing 'a' again draws nothing (the cell shows
    // it already); a rewrite of the line mends it.
    windows.Overwrite(Window(), 2, 2, 7, 10, kScribble);
    display.DefineChar(3, second);
    std::memcpy(glyphs[3].data(), second, 8);
    EXPECT_EQ(windows.Pixel(Window(), 2, 2), kScribble);
    display.SetCursor(0, 0);
    display.PutChar('a', kNoTranslation);
    EXPECT_EQ(windows.Pixel(Window(), 2, 2), kScribble);
    display.RewriteLine(0);
    EXPECT_EQ(DiffersCodes(codes, glyphs), "");
    // The cursor is where it was, and a code 3 written later shows the new glyph too.
    display.SetCursor(10, 0);
    display.PutChar(3, kNoTranslation);
    std::vector<uint8_t> later = codes;
    later[10] = 3;
    EXPECT_EQ(DiffersCodes(later, glyphs), "");
}

TEST_F(WindowDisplayTest, CustomCharacterIndexOutsideZeroToSevenChangesNothing) {
    Open(20, 2);
    const uint8_t lit[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    for (int32_t index : {8, -1}) {
        display.DefineChar(index, lit);
    }
    for (uint8_t code : {0, 7, 8}) {
        display.PutChar(code, kNoTranslation);
    }
    EXPECT_EQ(DiffersCodes(PanelCodes(20, {std::string("\0\7\b", 3)})), "");
}

TEST_F(WindowDisplayTest, ZoomChangeKeepsTheCharactersAndTheTopLeftCorner) {
    Open(20, 2);
    display.SetPosition(100, 50);
    display.PutString("Zoom me", kNoTranslation);
    const uint8_t glyph[8] = {0x15, 0x0A, 0x15, 0x0A, 0x15, 0x0A, 0x15, 0x0A};
    display.DefineChar(2, glyph);
    display.PutChar(2, kNoTranslation);
    GlyphSet glyphs = RomGlyphs();
    std::memcpy(glyphs[2].data(), glyph, 8);
    for (int32_t zoom : {3, 0, -2, 1}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        display.SetZoom(zoom);
        const platform::MemoryWindows::WindowInfo info = windows.Info(Window());
        EXPECT_EQ(info.x, 100);
        EXPECT_EQ(info.y, 50);
        EXPECT_EQ(info.width, zoom == 1 ? 123 : 323);  // 0 and -2 keep zoom 3
        EXPECT_EQ(DiffersCodes(PanelCodes(20, {"Zoom me\x02"}), glyphs), "");
    }
}

TEST_F(WindowDisplayTest, ResizeAndClearLeaveAnEmptyPanel) {
    Open(40, 4);
    display.SetPosition(30, 40);
    display.PutString("Soon gone", kNoTranslation);
    display.SetSize(20, 2);
    const platform::MemoryWindows::WindowInfo info = windows.Info(Window());
    EXPECT_EQ(info.x, 30);
    EXPECT_EQ(info.y, 40);
    EXPECT_EQ(info.width, 123);
    EXPECT_EQ(info.height, 21);
    EXPECT_EQ(Differs(std::vector<std::string>{}), "");
    EXPECT_EQ(display.Host().Grid().Get(0, 0), ' ');

    display.PutString("Cleared", kNoTranslation);
    display.Clear();
    EXPECT_EQ(Differs(std::vector<std::string>{}), "");
    EXPECT_EQ(display.Host().Grid().Get(0, 0), ' ');
    display.SetZoom(2);  // the grid is what a zoom redraws: still nothing
    EXPECT_EQ(Differs(std::vector<std::string>{}), "");
}

TEST_F(WindowDisplayTest, PaintingRestoresAnUncoveredPartFromTheBackBuffer) {
    Open(20, 2, 2);
    display.PutString("Behind a window", kNoTranslation);
    windows.Uncover(Window(), 10, 5, 120, 30, kScribble);
    EXPECT_EQ(Differs({"Behind a window"}), "");
}

TEST_F(WindowDisplayTest, DrawingWithoutAWindowDoesNothingAndFailsNothing) {
    const uint8_t rows[8] = {};
    auto drawEverything = [&] {
        display.PutString("nothing", kTranslate);
        display.PutChar('x', kNoTranslation);
        display.DefineChar(1, rows);
        display.ClearLine(1);
        display.Clear();
        display.SetZoom(2);
        display.SetSize(16, 2);
        display.SetPosition(5, 5);
        display.SetVisible(true);
        display.SetTopmost(false);
    };
    drawEverything();  // before the window exists
    EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
    Open(16, 2);
    ASSERT_NE(Window(), nullptr);
    display.CloseWindow();
    EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
    drawEverything();  // after it was destroyed
    EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
    EXPECT_EQ(windows.LiveBitmaps(), 0);
    EXPECT_EQ(windows.LiveSurfaces(), 0);
}

TEST_F(WindowDisplayTest, DraggingWithTheLeftButtonMovesTheWindow) {
    // The drag starts with the button message itself, or with the cursor message that names it.
    struct Case {
        const char* name;
        uint32_t message;
        intptr_t lParam;
    };
    const Case starts[] = {
        {"button down", platform::kWmLButtonDown, 0},
        {"cursor over, button down", platform::kWmSetCursor,
         static_cast<intptr_t>(platform::kWmLButtonDown) << 16},
    };
    for (const Case& start : starts) {
        SCOPED_TRACE(start.name);
        Open(20, 2);
        display.SetPosition(200, 100);
        windows.SetCursorPosition({210, 105});  // 10, 5 into the window
        windows.SendToWindow(Window(), start.message, 0, start.lParam);
        EXPECT_EQ(windows.CaptureWindow(), Window());
        windows.SetCursorPosition({260, 145});
        windows.SendToWindow(Window(), platform::kWmMouseMove, platform::kMkLButton, 0);
        EXPECT_EQ(windows.Info(Window()).x, 250);
        EXPECT_EQ(windows.Info(Window()).y, 140);
        windows.SendToWindow(Window(), platform::kWmLButtonUp, 0, 0);
        EXPECT_EQ(windows.CaptureWindow(), nullptr);
        // Without the button the mouse moves alone.
        windows.SetCursorPosition({400, 300});
        windows.SendToWindow(Window(), platform::kWmMouseMove, 0, 0);
        EXPECT_EQ(windows.Info(Window()).x, 250);
        EXPECT_EQ(windows.Info(Window()).y, 140);
        display.CloseWindow();
        ui.Shutdown();
    }
}

TEST_F(WindowDisplayTest, TopmostZoomPositionAndVisibility) {
    EXPECT_TRUE(display.Topmost());  // until told otherwise
    display.SetTopmost(false);
    Open(20, 2);
    EXPECT_FALSE(windows.Info(Window()).topmost);
    display.SetTopmost(true);
    EXPECT_TRUE(windows.Info(Window()).topmost);
    EXPECT_TRUE(display.Topmost());
    display.SetVisible(false);
    EXPECT_FALSE(windows.Info(Window()).visible);
    display.SetVisible(true);
    EXPECT_TRUE(windows.Info(Window()).visible);
    display.SetPosition(-20, 700);
    EXPECT_EQ(windows.Info(Window()).x, -20);
    EXPECT_EQ(windows.Info(Window()).y, 700);
}

TEST_F(WindowDisplayTest, WhenTheSystemRefusesTheWindowNothingIsDrawn) {
    struct Case {
        const char* name;
        bool refuseClass, registeredElsewhere, refuseWindow;
        int32_t cellWidth, cellHeight;
    };
    const Case cases[] = {
        {"class refused", true, false, false, 0, 0},
        {"class registered by someone else", false, true, false, 5, 8},
        {"window refused", false, false, true, 5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.refuseClass = c.refuseClass;
        windows.refuseWindow = c.refuseWindow;
        platform::ClassAtom foreign = 0;
        if (c.registeredElsewhere) {
            foreign = windows.AddClass(kClass, kInstance);
        }
        Open(20, 2);
        EXPECT_EQ(CellWidth(), c.cellWidth);
        EXPECT_EQ(CellHeight(), c.cellHeight);
        EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
        display.PutString("unseen", kNoTranslation);
        display.Clear();
        display.CloseWindow();
        ui.Shutdown();
        // A class this object did not register is left to its owner.
        EXPECT_EQ(windows.ClassExists(kClass, kInstance), c.registeredElsewhere);
        if (foreign != 0) {
            windows.RemoveClass(foreign, kInstance);
        }
        windows.refuseClass = false;
        windows.refuseWindow = false;
    }
}

TEST_F(WindowDisplayTest, WithoutAFontStripCellsStayBlank) {
    windows.refuseFontStrip = true;
    Open(20, 2);
    ASSERT_NE(Window(), nullptr);
    const uint8_t lit[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    display.DefineChar(0, lit);
    display.PutString("Blank \x01", kNoTranslation);
    display.PutChar(0, kNoTranslation);
    EXPECT_EQ(Differs(std::vector<std::string>{}), "");
    EXPECT_EQ(display.Host().Grid().Get(0, 0), 'B');  // the grid still knows what is there
}

TEST_F(WindowDisplayTest, EachRunGetsAFreshWindowAndFontAndQuitLeavesNothingBehind) {
    const uint8_t lit[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Open(20, 2);
        ASSERT_NE(Window(), nullptr);
        EXPECT_TRUE(ui.Running());
        // The custom character that the first run defined is blank again.
        display.PutChar(1, kNoTranslation);
        display.PutString("Run", kNoTranslation);
        EXPECT_EQ(DiffersCodes(PanelCodes(20, {"\x01Run"})), "");
        display.DefineChar(1, lit);
        display.CloseWindow();
        EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
        ui.Shutdown();
        EXPECT_FALSE(ui.Running());
        EXPECT_FALSE(windows.ClassExists(kClass, kInstance));
        EXPECT_EQ(windows.LiveBitmaps(), 0);
        EXPECT_EQ(windows.LiveSurfaces(), 0);
    }
}

// A UI thread that stops answering holds the host up for the time-outs and no longer.
TEST_F(WindowDisplayTest, AUiThreadThatDoesNotAnswerHoldsTheHostOnlyForTheTimeOuts) {
    struct Case {
        const char* name;
        bool beforeItsQueue;  // hung before it could signal its start
        std::vector<uint32_t> waits;
    };
    const Case cases[] = {
        {"hung at start", true, {kUiStartWaitMs, kUiRequestWaitMs}},
        {"hung in its loop", false, {kUiStartWaitMs, kUiRequestWaitMs, kUiRequestWaitMs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::RecordingThreads threads;
        platform::ScopedService<platform::Threads> useThreads(threads);
        threads.waitCapMs = 30;
        threads.joinTimesOut = true;
        if (c.beforeItsQueue) {
            windows.Stall();
            Open(20, 2);
        } else {
            Open(20, 2);  // a window, then the thread hangs
            ASSERT_NE(Window(), nullptr);
            windows.Stall();
            const uint8_t rows[8] = {};
            display.DefineChar(0, rows);
            display.PutString("still drawn", kNoTranslation);
            EXPECT_EQ(Differs({"still drawn"}), "");
        }
        EXPECT_EQ(CellWidth(), 5);
        EXPECT_EQ(CellHeight(), 8);
        display.CloseWindow();
        ui.Shutdown();
        EXPECT_EQ(threads.Waits(), c.waits);
        EXPECT_EQ(threads.joins, std::vector<uint32_t>{kUiQuitWaitMs});
        EXPECT_EQ(threads.forcedEnds, std::vector<uint32_t>{platform::kForcedExitCode});
        EXPECT_FALSE(ui.Running());
        windows.Release();
        windows.WaitForLoopsToEnd();
    }
}

}  // namespace
}  // namespace dotmq
