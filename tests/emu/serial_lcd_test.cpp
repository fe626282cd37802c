// The emulated Matrix Orbital module against byte sequences written out from the modules'
// manuals: what each command, control code and text byte leaves on the screen, and the line
// with a slow board behind it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "emu/serial_lcd.h"
#include "emu/virtual_clock.h"

namespace dotmq::emu {
namespace {

struct ScreenCase {
    const char* name;
    int32_t columns;
    int32_t lines;
    std::vector<uint8_t> bytes;
    std::vector<std::string> screen;  // lines not given are blank
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class SerialLcdScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(SerialLcdScreen, ShowsWhatTheBytesAskFor) {
    const ScreenCase& c = GetParam();
    MatrixOrbitalLcd lcd(c.columns, c.lines);
    for (const uint8_t byte : c.bytes) {
        lcd.Take(byte);
    }
    std::vector<std::string> expected = c.screen;
    for (std::string& line : expected) {
        line.resize(static_cast<size_t>(c.columns), ' ');
    }
    expected.resize(static_cast<size_t>(c.lines), std::string(static_cast<size_t>(c.columns), ' '));
    EXPECT_EQ(lcd.Screen(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, SerialLcdScreen,
    testing::Values(
        ScreenCase{"TextFromTheTopLeft", 20, 4, {'a', 'b'}, {"ab"}},
        ScreenCase{"ClearScreen", 20, 4, {'a', 0xFE, 0x58, 'b'}, {"b"}},
        ScreenCase{"SetPositionFromOne", 20, 4, {0xFE, 0x47, 3, 2, 'x'}, {"", "  x"}},
        ScreenCase{"SetPositionOffTheScreenIsIgnored", 20, 4, {0xFE, 0x47, 21, 1, 'x'}, {"x"}},
        ScreenCase{
            "HomeAndCursorMoves",
            20,
            4,
            {0xFE, 0x47, 5, 2, 0xFE, 0x48, 'a', 0xFE, 0x4D, 'b', 0xFE, 0x4C, 0xFE, 0x4C, 'c'},
            {"acb"}},
        ScreenCase{"WrapOnGoesToTheNextLine",
                   20,
                   2,
                   {0xFE, 0x47, 20, 1, 'a', 'b'},
                   {"                   a", "b"}},
        ScreenCase{"WrapOnAfterTheLastLineGoesToTheTop",
                   16,
                   2,
                   {0xFE, 0x47, 16, 2, 'a', 'b'},
                   {"b", "               a"}},
        // Without the wrap, text follows the controller's memory: a 20 x 4 holds row 2 behind
        // row 0 and row 3 behind row 1 in its two display lines.
        ScreenCase{"WrapOffRow0RunsIntoRow2",
                   20,
                   4,
                   {0xFE, 0x44, 0xFE, 0x47, 19, 1, 'a', 'b', 'c'},
                   {"                  ab", "", "c"}},
        ScreenCase{"WrapOffRow2RunsIntoRow1",
                   20,
                   4,
                   {0xFE, 0x44, 0xFE, 0x47, 20, 3, 'a', 'b'},
                   {"", "b", "                   a"}},
        ScreenCase{"WrapOffRow3RunsIntoRow0",
                   20,
                   4,
                   {0xFE, 0x44, 0xFE, 0x47, 20, 4, 'a', 'b'},
                   {"b", "", "", "                   a"}},
        ScreenCase{"WrapOff16x2RunsIntoMemoryNoCellShows",
                   16,
                   2,
                   {0xFE, 0x44, 0xFE, 0x47, 16, 1, 'a', 'b', 'c'},
                   {"               a"}},
        ScreenCase{"WrapOff16x4Row1RunsIntoRow3",
                   16,
                   4,
                   {0xFE, 0x44, 0xFE, 0x47, 16, 2, 'a', 'b'},
                   {"", "               a", "", "b"}},
        ScreenCase{"WrapOff40x4StaysOnItsController",
                   40,
                   4,
                   {0xFE, 0x44, 0xFE, 0x47, 40, 1, 'a', 'b', 0xFE, 0x47, 40, 4, 'c', 'd'},
                   {std::string(39, ' ') + "a", "b", "d", std::string(39, ' ') + "c"}},
        ScreenCase{"Backspace", 20, 4, {'a', 'b', 'c', 0x08, 0x08, 'x'}, {"ax"}},
        ScreenCase{"BackspaceAtTheStartOfALine", 20, 4, {0xFE, 0x47, 1, 2, 0x08, 'x'}, {"", "x"}},
        ScreenCase{"LineFeedKeepsTheColumn", 20, 4, {'a', 0x0A, 'b'}, {"a", " b"}},
        ScreenCase{
            "CarriageReturn", 20, 4, {0xFE, 0x47, 1, 3, 'a', 'b', 0x0D, 'c'}, {"", "", "cb"}},
        ScreenCase{"FormFeedClears", 20, 4, {'a', 0xFE, 0x47, 1, 2, 'b', 0x0C, 'c'}, {"c"}},
        ScreenCase{
            "CustomCharactersShowAsTheirCodes", 20, 4, {0x00, 0x07}, {std::string("\0\7", 2)}},
        // The arguments of commands the module takes but does not draw are no text.
        ScreenCase{
            "ArgumentsAreNeverText",
            20,
            4,
            {0xFE, 0x7C, 1,    1,    0, 10,   0xFE, 0x3D, 2,    3,    0xFE, 0x23, 1,    5, 0xFE,
             0x57, 1,    0xFE, 0x56, 1, 0xFE, 0x99, 200,  0xFE, 0x91, 128,  0xFE, 0x42, 0, 'x'},
            {"x"}},
        ScreenCase{"CommandsWithoutArguments",
                   20,
                   4,
                   {0xFE, 0x4A, 0xFE, 0x4B, 0xFE, 0x53, 0xFE, 0x54, 0xFE, 0x51, 0xFE, 0x52, 0xFE,
                    0x43, 0xFE, 0x46, 0xFE, 0x01, 'y'},
                   {"y"}}),
    [](const testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

TEST(SerialLcd, CustomCharactersBacklightContrastAndWrap) {
    MatrixOrbitalLcd lcd(20, 4);
    EXPECT_TRUE(lcd.Wraps());
    for (const uint8_t byte : std::vector<uint8_t>{0xFE, 0x4E, 5, 0xFF, 1, 2, 3, 4, 5, 6, 0x1F,
                                                   0xFE, 0x46, 0xFE, 0x50, 77, 0xFE, 0x44}) {
        lcd.Take(byte);
    }
    const std::array<uint8_t, 8> rows = {0x1F, 1, 2, 3, 4, 5, 6, 0x1F};
    EXPECT_EQ(lcd.Glyph(5), rows);
    EXPECT_FALSE(lcd.Backlight());
    EXPECT_EQ(lcd.Contrast(), 77);
    EXPECT_FALSE(lcd.Wraps());
    lcd.PowerUp();
    EXPECT_TRUE(lcd.Wraps());
    EXPECT_TRUE(lcd.Backlight());
}

constexpr const char* kPort = "COM3";

struct LineRig {
    explicit LineRig(uint32_t baud) {
        char reason[64];
        port = line.Open(kPort, baud, reason, sizeof reason);
    }
    void Write(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(line.Write(port, bytes.data(), static_cast<int32_t>(bytes.size())),
                  static_cast<int32_t>(bytes.size()));
    }
    VirtualClock clock;
    MatrixOrbitalLcd lcd{20, 4};
    EmulatedSerialLine line{clock, lcd, kPort};
    platform::SerialHandle port = nullptr;
};

// A board that passes a byte on every 250 us with a 64-byte buffer, fed at 115200 baud (a byte
// every 87 us): the buffer fills, and what comes while it is full is lost.
TEST(SerialLine, ABoardSlowerThanTheLineLosesWhatItsFullBufferCannotHold) {
    LineRig rig(115200);
    rig.line.SetReceiver({64, 250, 2000});
    rig.Write(std::vector<uint8_t>(200, 'a'));
    rig.line.Settle();
    EXPECT_GT(rig.line.OverrunBytes(), 0);
    EXPECT_EQ(static_cast<int64_t>(rig.lcd.Received().size()) + rig.line.OverrunBytes(), 200);

    // The same bytes at 2400 baud (a byte every 4.2 ms) all arrive.
    LineRig slow(2400);
    slow.line.SetReceiver({64, 250, 2000});
    slow.Write(std::vector<uint8_t>(200, 'a'));
    slow.line.Settle();
    EXPECT_EQ(slow.line.OverrunBytes(), 0);
    EXPECT_EQ(slow.lcd.Received().size(), 200u);
}

// A clear keeps the board busy for its 2 ms: 64 bytes right behind it at 115200 baud arrive
// in 5.6 ms, which a board that passes a byte on in 10 us keeps up with only after the clear.
TEST(SerialLine, AClearHoldsTheBoardUp) {
    LineRig rig(115200);
    rig.line.SetReceiver({16, 10, 2000});
    std::vector<uint8_t> bytes = {0xFE, 0x58};
    bytes.insert(bytes.end(), 40, 'b');
    rig.Write(bytes);
    rig.line.Settle();
    EXPECT_GT(rig.line.OverrunBytes(), 0);
}

TEST(SerialLine, ABoardThatResetsOnOpenMissesWhatComesWhileItStarts) {
    LineRig rig(19200);
    rig.line.Close(rig.port);
    rig.line.SetResetOnOpen(1500000);
    rig.lcd.Take('z');
    char reason[64];
    rig.port = rig.line.Open(kPort, 19200, reason, sizeof reason);
    EXPECT_EQ(rig.lcd.Line(0), std::string(20, ' ')) << "the open restarted the module";
    rig.Write({'a', 'b'});
    rig.line.Settle();
    EXPECT_EQ(rig.line.BytesWhileBooting(), 2);
    rig.clock.AdvanceNanos(1500000000);
    rig.Write({'c'});
    rig.line.Settle();
    EXPECT_EQ(rig.lcd.Line(0), "c" + std::string(19, ' '));
}

}  // namespace
}  // namespace dotmq::emu
