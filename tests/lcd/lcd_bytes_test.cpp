// The bytes the LCD display sends: the controller chosen for each geometry, the initialisation,
// the cursor moves, glyph loading and the translation table, as the emulated panel took them.
#include <gtest/gtest.h>

#include <string>

#include "plugin/display/lcd/lcd_controller.h"
#include "tests/lcd/lcd_rig.h"

namespace dotmq {
namespace {

using testing_lcd::LcdRig;
using testing_lcd::Transfers;

std::vector<uint32_t> Tail(const std::vector<uint32_t>& all, size_t count) {
    return std::vector<uint32_t>(all.end() - static_cast<std::ptrdiff_t>(count), all.end());
}

TEST(LcdBytesTest, TheControllerFollowsTheGeometry) {
    struct Case {
        int32_t columns;
        int32_t lines;
        ControllerType type;
    };
    const Case cases[] = {
        {16, 1, ControllerType::Split},
        {20, 1, ControllerType::Rows},
        {40, 1, ControllerType::Rows},
        {16, 2, ControllerType::Rows},
        {16, 4, ControllerType::Rows},
        {20, 2, ControllerType::Rows},
        {20, 4, ControllerType::Rows},
        {24, 2, ControllerType::Rows},
        {40, 2, ControllerType::Rows},
        {20, 3, ControllerType::Rows},
        {8, 4, ControllerType::Rows},
        {8, 1, ControllerType::Split},
        // Lines 0 and 2 share one display line of 40 characters: wider, a second controller.
        {21, 3, ControllerType::Dual},
        {24, 3, ControllerType::Dual},
        {26, 3, ControllerType::Dual},
        {27, 3, ControllerType::Dual},
        {40, 3, ControllerType::Dual},
        {21, 4, ControllerType::Dual},
        {24, 4, ControllerType::Dual},
        {40, 4, ControllerType::Dual},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControllerFor(c.columns, c.lines, OneLineWiring::Halves), c.type)
            << c.columns << "x" << c.lines;
    }
    // A one-line module that addresses its 16 cells in a row.
    EXPECT_EQ(ControllerFor(16, 1, OneLineWiring::Row), ControllerType::Rows);
    EXPECT_EQ(ControllerFor(20, 4, OneLineWiring::Row), ControllerType::Rows);
}

TEST(LcdBytesTest, ResizingInitialisesEachControllerWithWaits) {
    LcdRig single(20, 4);
    EXPECT_EQ(Transfers(single.panel), "C38 C38 C38 C06 C0C");
    EXPECT_EQ(Tail(single.clock.Sleeps(), 5), (std::vector<uint32_t>{1, 20, 20, 20, 20}));

    LcdRig dual(40, 4);
    EXPECT_EQ(Transfers(dual.panel), "C38 C38 C38 C06 C0C c38 c38 c38 c06 c0C");
    EXPECT_EQ(dual.clock.Sleeps(), std::vector<uint32_t>(9, 20));  // both enable lines answered
}

TEST(LcdBytesTest, SetCursorSendsTheDdramAddressOfTheCell) {
    struct Case {
        int32_t columns;
        int32_t lines;
        int32_t column;
        int32_t line;
        const char* sent;  // for two characters; a line's end is addressed once it is written
    };
    const Case cases[] = {
        {16, 1, 9, 0, "CC1 D41 D42"},
        {16, 1, 3, 0, "C83 D41 D42"},
        {16, 1, 7, 0, "C87 D41 CC0 D42"},  // the split panel's second half
        {16, 2, 15, 1, "CCF D41 C80 D42"},
        {16, 4, 3, 2, "C93 D41 D42"},
        {16, 4, 3, 3, "CD3 D41 D42"},
        {20, 4, 3, 2, "C97 D41 D42"},
        {20, 4, 3, 3, "CD7 D41 D42"},
        {20, 2, 19, 1, "CD3 D41 C80 D42"},
        {40, 2, 39, 0, "CA7 D41 CC0 D42"},
        {40, 4, 5, 0, "C85 D41 D42"},
        {40, 4, 5, 1, "CC5 D41 D42"},
        {40, 4, 5, 3, "cC5 d41 d42"},
        {40, 4, 39, 2, "cA7 d41 cC0 d42"},
        {40, 3, 5, 2, "c85 d41 d42"},
        // A line the DDRAM layout does not have: nothing is sent but the characters.
        {16, 5, 0, 4, "D41 D42"},
        {20, 6, 0, 5, "d41 d42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.lines) + " at " +
                     std::to_string(c.column) + "," + std::to_string(c.line));
        LcdRig rig(c.columns, c.lines);
        rig.panel.transfers.clear();
        rig.display.SetCursor(c.column, c.line);
        rig.display.PutString("AB", kNoTranslation);
        EXPECT_EQ(Transfers(rig.panel), c.sent);
    }
}

TEST(LcdBytesTest, DefineCharLoadsCgramAndTheNextCharacterGoesBackToTheCursor) {
    const uint8_t rows[8] = {0x1F, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x1F, 0xE0};
    const std::string glyph = "D1F D11 D0A D04 D0A D11 D1F DE0";
    {
        LcdRig rig(20, 2);
        rig.display.SetCursor(4, 1);
        rig.panel.transfers.clear();
        rig.display.DefineChar(2, rows);
        EXPECT_EQ(Transfers(rig.panel), "C50 " + glyph);
        // The next glyph follows on in CGRAM: no address.
        rig.panel.transfers.clear();
        rig.display.DefineChar(3, rows);
        EXPECT_EQ(Transfers(rig.panel), glyph);
        rig.panel.transfers.clear();
        rig.display.DefineChar(8, rows);
        rig.display.DefineChar(-1, rows);
        rig.display.DefineChar(0, nullptr);
        rig.display.DefineChar(3, rows);  // the rows it has
        EXPECT_EQ(Transfers(rig.panel), "");
        // The next character goes back to the cursor's cell.
        rig.display.PutChar('A', kNoTranslation);
        EXPECT_EQ(Transfers(rig.panel), "CC4 D41");
    }
    {
        LcdRig rig(40, 4);
        rig.display.SetCursor(1, 2);
        rig.panel.transfers.clear();
        rig.display.DefineChar(0, rows);
        std::string both = "C40 c40";
        for (uint8_t row : rows) {
            char pair[16];
            std::snprintf(pair, sizeof pair, " D%02X d%02X", row, row);
            both += pair;
        }
        EXPECT_EQ(Transfers(rig.panel), both);
        rig.display.PutChar('A', kNoTranslation);
        EXPECT_EQ(Transfers(rig.panel), both + " c81 d41");
    }
}

// Records what a controller sends, to see LoadGlyph without the display's cursor move.
class RecordingWriter final : public PortWriter {
  public:
    void WriteCommand(uint8_t byte) override { Add("C", byte); }
    void WriteData(uint8_t byte) override { Add("D", byte); }
    void WriteCommand2(uint8_t byte) override { Add("c", byte); }
    void WriteData2(uint8_t byte) override { Add("d", byte); }
    void SetDelays(std::optional<uint32_t>, std::optional<uint32_t>) override {}
    std::string sent;

  private:
    void Add(const char* kind, uint8_t byte) {
        char entry[8];
        std::snprintf(entry, sizeof entry, "%s%s%02X", sent.empty() ? "" : " ", kind, byte);
        sent += entry;
    }
};

TEST(LcdBytesTest, AnyColumnAddressesDdramModulo256) {
    // The display hands the controllers only cells of its grid; the address sum holds for any
    // column all the same, taken modulo 256 as the instruction byte keeps it.
    struct Case {
        ControllerType type;
        int32_t columns;
        int32_t column;
        int32_t line;
        const char* sent;
    };
    const Case cases[] = {
        {ControllerType::Rows, 16, INT32_MAX, 3, "CCF"},      // 0x80 + (0x50 + 0x7FFFFFFF) % 256
        {ControllerType::Rows, 20, INT32_MAX, 3, "CD3"},      // 0x80 + (0x54 + 0x7FFFFFFF) % 256
        {ControllerType::Rows, 20, INT32_MIN, 1, "CC0"},      // 0x80 + 0x40
        {ControllerType::Rows, 1024, INT32_MAX, 2, "C7F"},    // 0x80 + (0x400 + 0x7FFFFFFF) % 256
        {ControllerType::Split, 16, INT32_MAX, 0, "CB7"},     // 0x80 + (0x40 + 0x7FFFFFF7) % 256
        {ControllerType::Split, 16, INT32_MIN, 0, "C80"},     // left half: 0x80 + 0
        {ControllerType::Dual, 40, INT32_MAX, 3, "cBF"},      // 0x80 + (0x40 + 0x7FFFFFFF) % 256
        {ControllerType::Dual, 40, INT32_MAX - 1, 0, "C7E"},  // (0x80 + 0x7FFFFFFE) % 256
        {ControllerType::Dual, 40, INT32_MAX, 4, ""},         // no such line
    };
    for (const Case& c : cases) {
        RecordingWriter writer;
        std::unique_ptr<LcdController> controller = MakeController(c.type, c.columns);
        controller->SetWriter(&writer);
        controller->Goto(c.column, c.line);
        EXPECT_EQ(writer.sent, c.sent) << c.column << "," << c.line;
    }
}

// On one controller lines 2 and 3 start right after lines 0 and 1, at 0x00 and 0x40 + width.
TEST(LcdBytesTest, LinesTwoAndThreeStartAtTheWidth) {
    struct Case {
        int32_t columns;
        int32_t line;
        const char* sent;
    };
    const Case cases[] = {
        {16, 2, "C90"}, {16, 3, "CD0"}, {20, 2, "C94"}, {20, 3, "CD4"},
        {8, 2, "C88"},  {8, 3, "CC8"},  {10, 3, "CCA"}, {12, 2, "C8C"},
    };
    for (const Case& c : cases) {
        RecordingWriter writer;
        std::unique_ptr<LcdController> controller = MakeController(ControllerType::Rows, c.columns);
        controller->SetWriter(&writer);
        controller->Goto(0, c.line);
        EXPECT_EQ(writer.sent, c.sent) << c.columns << " columns, line " << c.line;
    }
}

TEST(LcdBytesTest, ConsecutiveGlyphsSkipTheAddressTheCounterAlreadyHas) {
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (ControllerType type : {ControllerType::Rows, ControllerType::Dual}) {
        RecordingWriter writer;
        std::unique_ptr<LcdController> controller = MakeController(type, 20);
        controller->SetWriter(&writer);
        controller->LoadGlyph(4, rows);
        writer.sent.clear();
        controller->LoadGlyph(5, rows);  // the counter stands at 0x68 already
        EXPECT_EQ(writer.sent.find('C'), std::string::npos);
        writer.sent.clear();
        controller->LoadGlyph(5, rows);  // but not at 0x68 for a second load of 5
        EXPECT_EQ(writer.sent.substr(0, 3), "C68");
        writer.sent.clear();
        controller->ClearPanel();
        controller->LoadGlyph(6, rows);
        EXPECT_NE(writer.sent.find("C70"), std::string::npos);
    }
}

TEST(LcdBytesTest, TheTranslationTableSendsLookalikesFromThePanelsRom) {
    struct Case {
        uint8_t code;
        uint8_t sent;
    };
    const Case changed[] = {
        {0x5C, 0x2F}, {0x7E, 0x2D}, {0x7F, 0x3F}, {0x81, 0xF5}, {0x94, 0xEF},
        {0x9A, 0xF5}, {0xA3, 0xE2}, {0xA8, 0x3F}, {0xAD, 0x21}, {0xDB, 0xFF},
        {0xE1, 0xE2}, {0xEF, 0x60}, {0xF6, 0xEF}, {0xFC, 0xF5}, {0xFE, 0xDB},
    };
    LcdDisplay display;
    int unchanged = 0;
    for (int code = 0; code < 256; ++code) {
        bool isChanged = false;
        for (const Case& c : changed) {
            if (c.code == code) {
                EXPECT_EQ(display.Translate(c.code), c.sent) << code;
                isChanged = true;
            }
        }
        if (!isChanged) {
            EXPECT_EQ(display.Translate(static_cast<uint8_t>(code)), code);
            ++unchanged;
        }
    }
    EXPECT_EQ(unchanged, 256 - 15);

    // On the wire: 219 goes out as 0xFF, 92 as 0x2F, custom characters 0-7 as themselves.
    LcdRig rig(20, 2);
    rig.panel.transfers.clear();
    rig.display.PutString("\xDB\\\x03", kTranslate);
    EXPECT_EQ(Transfers(rig.panel), "C80 DFF D2F D03");
}

TEST(LcdBytesTest, WithoutAWriterEveryDrawingCallSucceedsAndSendsNothing) {
    emu::VirtualClock clock;
    emu::EmulatedParallelPort port(clock, 0x3BC, emu::PortKind::Bidirectional);
    emu::Hd44780Panel panel(emu::PanelLayout::Rows(20, 4));
    port.Attach(&panel);
    platform::ScopedService<platform::PortIo> bus(port);
    platform::ScopedService<platform::Clock> time(clock);
    LcdDisplay display;
    int32_t capability = -1;
    EXPECT_EQ(display.OpenPort(0x378, 0, 0, &capability), E_FAIL);
    EXPECT_EQ(capability, 0);
    const uint64_t probed = port.Accesses();
    display.SetDelays(5, 5);
    display.SetSize(20, 4);
    const uint8_t rows[8] = {};
    display.Clear();
    display.SetCursor(3, 1);
    display.PutChar('A', kTranslate);
    display.PutString("text", kTranslate);
    display.DefineChar(1, rows);
    display.ClearLine(2);
    display.ClearChars(0, 0, 4);
    EXPECT_EQ(display.CursorColumn(), 8);  // the cursor moves as on a panel
    EXPECT_EQ(port.Accesses(), probed);    // no port access after the probe
    EXPECT_TRUE(panel.transfers.empty());
}

TEST(LcdBytesTest, ASecondOpenReinitialisesThePanelAndHomesTheCursor) {
    LcdRig rig(20, 2);
    rig.display.SetCursor(5, 1);
    rig.panel.transfers.clear();
    int32_t capability = -1;
    EXPECT_EQ(rig.display.OpenPort(testing_lcd::kBase, 1, 1, &capability), S_OK);
    EXPECT_EQ(capability, 2);
    EXPECT_EQ(Transfers(rig.panel), "C38 C38 C38 C06 C0C");
    EXPECT_EQ(rig.display.CursorColumn(), 0);
    EXPECT_EQ(rig.display.CursorLine(), 0);
    // The new timed writer runs with its initial waits: 2 ms after each instruction.
    EXPECT_EQ(Tail(rig.clock.Sleeps(), 9), (std::vector<uint32_t>{2, 20, 2, 20, 2, 20, 2, 20, 2}));
}

}  // namespace
}  // namespace dotmq
