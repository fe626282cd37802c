// What the preview shows of an emulated panel is what the real display wrote to it: the LCD and
// VFD displays drive the views' buses, and the views' text and dots follow the device's screen
// and character memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "emu/virtual_clock.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/platform/service.h"
#include "plugin/resources/font_a00.h"
#include "tools/panel_view.h"

namespace dotmq::tools {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr int32_t kBusyFlagWriter = 3;  // LCD OpenMode: the busy-flag writer
// A custom glyph: a box outline, the same 8 rows on either device (the VFD uses the first 7).
constexpr uint8_t kBox[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00};

// The dots of the cell, read back from the picture at zoom 1.
std::string CellDots(const host::PanelPicture& picture, int32_t column, int32_t line,
                     int32_t rows) {
    std::string dots;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t dot = 0; dot < 5; ++dot) {
            dots += picture.At(2 + column * 6 + dot, 2 + line * 9 + row) == 0x000000 ? '#' : '.';
        }
    }
    return dots;
}

std::string GlyphDots(const uint8_t* glyph, int32_t rows) {
    std::string dots;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t dot = 0; dot < 5; ++dot) {
            dots += (glyph[row] & (0x10 >> dot)) != 0 ? '#' : '.';
        }
    }
    return dots;
}

// "Hi", custom character 0 and "!" at column 2 of line 1.
void Draw(CharDisplay& display) {
    display.DefineChar(0, kBox);
    display.SetCursor(2, 1);
    display.PutString("Hi", kNoTranslation);
    display.PutChar(0, kNoTranslation);
    display.PutChar('!', kNoTranslation);
}

TEST(PanelViewTest, LcdShowsWhatTheDisplayWrote) {
    emu::VirtualClock clock;
    LcdView view(clock, kBase, emu::PortKind::Bidirectional, 20, 2, OneLineWiring::Halves);
    platform::ScopedService<platform::PortIo> bus(view.Bus());
    platform::ScopedService<platform::Clock> time(clock);
    auto display = std::make_unique<LcdDisplay>();
    int32_t capability = 0;
    display->OpenPort(kBase, kBusyFlagWriter, 0, &capability);
    display->SetSize(20, 2);
    Draw(*display);

    EXPECT_EQ(view.Text()[0], std::string(20, ' '));
    EXPECT_EQ(view.Text()[1], "  Hi*!" + std::string(14, ' '));
    const host::PanelPicture picture = view.Picture(1);
    EXPECT_EQ(picture.width, 6 * 20 + 3);
    EXPECT_EQ(CellDots(picture, 2, 1, 8), GlyphDots(resources::kFontRows['H'], 8));
    EXPECT_EQ(CellDots(picture, 4, 1, 8), GlyphDots(kBox, 8));
    EXPECT_EQ(CellDots(picture, 5, 1, 8), GlyphDots(resources::kFontRows['!'], 8));
    display.reset();  // restores the port while the bus is there
}

TEST(PanelViewTest, VfdShowsWhatTheDisplayWrote) {
    emu::VirtualClock clock;
    VfdView view(clock, kBase, emu::PortKind::Bidirectional, 40, 2);
    platform::ScopedService<platform::PortIo> bus(view.Bus());
    platform::ScopedService<platform::Clock> time(clock);
    auto display = std::make_unique<VfdDisplay>();
    display->OpenPort(kBase);
    display->SetSize(40, 2);
    Draw(*display);

    ASSERT_EQ(view.Text().size(), 2u);
    EXPECT_EQ(view.Text()[1].substr(0, 6), "  Hi*!");
    const host::PanelPicture picture = view.Picture(1);
    EXPECT_EQ(picture.height, 9 * 2 + 3);
    EXPECT_EQ(CellDots(picture, 3, 1, 7), GlyphDots(resources::kFontRows['i'], 7));
    EXPECT_EQ(CellDots(picture, 4, 1, 7), GlyphDots(kBox, 7));
    display.reset();
}

}  // namespace
}  // namespace dotmq::tools
