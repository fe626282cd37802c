// The emulated HD44780 panel against the datasheet, driven pin by pin through the emulated port
// (not through the plug-in's writers): what the glass shows, the busy flag and its times, and
// what happens to a byte sent too early.
#include "emu/hd44780.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dotmq::emu {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr uint16_t kControl = kBase + 2;

// Control register values for the cable: bit 0 E1 (inverted), bit 1 R/W (inverted, 1 = write),
// bit 2 RS, bit 3 E2 (inverted), bit 5 data lines in.
constexpr uint8_t kIdle = 0x0B;  // both E low, write
uint8_t ControlFor(int controller, bool rs, bool read, bool enable) {
    uint8_t value = kIdle;
    if (enable) {
        value &= controller == 0 ? 0xFE : 0xF7;
    }
    if (read) {
        value = static_cast<uint8_t>((value & ~0x02) | 0x20);
    }
    return static_cast<uint8_t>(value | (rs ? 0x04 : 0));
}

// A panel on a port, with byte-level bus cycles done by hand.
struct Rig {
    explicit Rig(const PanelLayout& layout) : panel(layout) { port.Attach(&panel); }

    void Write(bool rs, uint8_t byte, int controller = 0) {
        port.Out(kControl, ControlFor(controller, rs, false, false));
        port.Out(kBase, byte);
        port.Out(kControl, ControlFor(controller, rs, false, true));
        port.Out(kControl, ControlFor(controller, rs, false, false));  // falling edge
    }
    uint8_t Read(bool rs, int controller = 0) {
        port.Out(kControl, ControlFor(controller, rs, true, false));
        port.Out(kControl, ControlFor(controller, rs, true, true));
        const uint8_t value = port.In(kBase);
        port.Out(kControl, ControlFor(controller, rs, true, false));
        port.Out(kControl, kIdle);
        return value;
    }
    // Sends instructions and text, each after the controller has finished the one before.
    void Send(const std::vector<uint8_t>& instructions, const std::string& text = "",
              int controller = 0) {
        for (uint8_t instruction : instructions) {
            Settle();
            Write(false, instruction, controller);
        }
        for (char c : text) {
            Settle();
            Write(true, static_cast<uint8_t>(c), controller);
        }
        Settle();
    }
    void Settle() { clock.AdvanceNanos(Hd44780::kClearHomeNanos); }

    VirtualClock clock;
    EmulatedParallelPort port{clock, kBase, PortKind::Bidirectional};
    Hd44780Panel panel;
};

const std::vector<uint8_t> kTwoLines = {0x38, 0x06, 0x0C};

TEST(Hd44780Test, TheGlassShowsDdramThroughEachLayout) {
    struct Case {
        const char* name;
        PanelLayout layout;
        std::vector<uint8_t> setup;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"16x1 split",
         PanelLayout::Split(16),
         {0x38, 0x06, 0x0C, 0x80},
         "ABCDEFGH",
         {"ABCDEFGH        "}},
        {"16x1 split, second half",
         PanelLayout::Split(16),
         {0x38, 0x06, 0x0C, 0xC0},
         "IJKLMNOP",
         {"        IJKLMNOP"}},
        {"16x1 split in one-line mode",
         PanelLayout::Split(16),
         {0x30, 0x06, 0x0C, 0xC0},
         "IJKLMNOP",
         {"                "}},
        {"20x4 line 2 continues line 0",
         PanelLayout::Rows(20, 4),
         {0x38, 0x06, 0x0C, 0x80},
         "0123456789abcdefghijKLM",
         {"0123456789abcdefghij", "", "KLM", ""}},
        {"16x2 second line", PanelLayout::Rows(16, 2), {0x38, 0x06, 0x0C, 0xC0}, "xy", {"", "xy"}},
        {"40x2: after 0x27 comes 0x40",
         PanelLayout::Rows(40, 2),
         {0x38, 0x06, 0x0C, 0xA6},
         "abc",
         {std::string(38, ' ') + "ab", "c"}},
        {"entry mode decrement",
         PanelLayout::Rows(16, 2),
         {0x38, 0x04, 0x0C, 0x85},
         "abc",
         {"   cba"}},
        {"display off", PanelLayout::Rows(16, 2), {0x38, 0x06, 0x08, 0x80}, "abc", {"", ""}},
        {"display shifted left",
         PanelLayout::Rows(16, 2),
         {0x38, 0x06, 0x0C, 0x80, 0x18},
         "abc",
         {"bc"}},
        {"cursor moved right",
         PanelLayout::Rows(16, 2),
         {0x38, 0x06, 0x0C, 0x80, 0x14},
         "abc",
         {" abc"}},
        {"shift on write", PanelLayout::Rows(16, 2), {0x38, 0x07, 0x0C, 0x88}, "abc", {"     abc"}},
        {"return home",
         PanelLayout::Rows(16, 2),
         {0x38, 0x06, 0x0C, 0x18, 0x18, 0x8A, 0x02},
         "abc",
         {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.layout);
        rig.Send(c.setup, c.text);
        for (size_t line = 0; line < c.lines.size(); ++line) {
            std::string expected = c.lines[line];
            expected.resize(static_cast<size_t>(c.layout.Columns()), ' ');
            EXPECT_EQ(rig.panel.Line(static_cast<int32_t>(line)), expected) << line;
        }
    }
}

TEST(Hd44780Test, TwoControllersShareTheLinesButNotTheirEnables) {
    Rig rig(PanelLayout::Dual(40, 4));
    rig.Send(kTwoLines, "top", 0);
    rig.Send(kTwoLines, "", 1);
    rig.Send({0xC2}, "bottom", 1);
    EXPECT_EQ(rig.panel.Line(0).substr(0, 3), "top");
    EXPECT_EQ(rig.panel.Line(2), std::string(40, ' '));
    EXPECT_EQ(rig.panel.Line(3).substr(0, 8), "  bottom");
    EXPECT_EQ(rig.panel.Controller(0).AddressCounter(), 3);
}

TEST(Hd44780Test, BusyFlagAndAddressReadWithRwHighForTheDatasheetTimes) {
    Rig rig(PanelLayout::Rows(20, 2));
    rig.Send(kTwoLines);
    rig.Write(false, 0x01);  // clear: 1.52 ms
    EXPECT_EQ(rig.Read(false) & 0x80, 0x80);
    rig.clock.AdvanceNanos(Hd44780::kClearHomeNanos - 10000);
    EXPECT_EQ(rig.Read(false) & 0x80, 0x80);
    rig.clock.AdvanceNanos(10000);
    EXPECT_EQ(rig.Read(false), 0x00);  // idle, counter at 0

    rig.Write(true, 'A');  // 37 us
    EXPECT_EQ(rig.Read(false), 0x81);
    rig.clock.AdvanceNanos(Hd44780::kExecutionNanos);
    EXPECT_EQ(rig.Read(false), 0x01);
    // A data read returns the RAM byte at the counter and moves it on.
    rig.Send({0x80});
    EXPECT_EQ(rig.Read(true), 'A');
    rig.Settle();
    EXPECT_EQ(rig.Read(false), 0x01);
}

TEST(Hd44780Test, AByteSentWhileBusyIsLost) {
    Rig rig(PanelLayout::Rows(16, 2));
    rig.Send({0x38, 0x06, 0x0C, 0x80});
    rig.Write(true, 'A');
    rig.Write(true, 'B');  // 4 bus cycles later: the controller is still busy
    rig.clock.AdvanceNanos(Hd44780::kExecutionNanos);
    rig.Write(true, 'C');
    EXPECT_EQ(rig.panel.Line(0).substr(0, 3), "AC ");
    EXPECT_EQ(rig.panel.LostWrites(), 1u);
    ASSERT_EQ(rig.panel.transfers.size(), 7u);
    EXPECT_TRUE(rig.panel.transfers[5].lost);
}

TEST(Hd44780Test, CgramHoldsTheCustomCharactersThatCodes0To15Show) {
    Rig rig(PanelLayout::Rows(16, 2));
    const std::string rows = {0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00, char(0xFF)};
    rig.Send({0x38, 0x06, 0x0C, 0x48}, rows);  // CGRAM of code 1
    EXPECT_EQ(rig.Read(false), 0x10);          // the counter went on to 0x10
    rig.Send({0x80}, std::string("\x01\x09", 2));
    const std::vector<uint8_t> glyph = {0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00, 0x1F};
    EXPECT_EQ(rig.panel.CellGlyph(0, 0), glyph);
    EXPECT_EQ(rig.panel.CellGlyph(1, 0), glyph);  // code 9 is code 1 again
    EXPECT_TRUE(rig.panel.CellGlyph(2, 0).empty());
}

}  // namespace
}  // namespace dotmq::emu
