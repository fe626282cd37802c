// The serial LCD display on an emulated Matrix Orbital module behind an emulated line: what the
// module shows, what the line carried, and how the display keeps up when the line is slower
// than the drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "emu/serial_lcd.h"
#include "emu/virtual_clock.h"
#include "plugin/display/panel_refresh.h"
#include "plugin/display/serial/serial_display.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

constexpr const char* kPort = "COM12";
constexpr uint32_t kTickMs = 20;
constexpr uint32_t kSecondMs = 1000;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

class SerialRig {
  public:
    explicit SerialRig(int32_t columns = 20, int32_t lines = 4) : lcd(columns, lines) {
        settings.baud = 19200;
        std::snprintf(settings.port, sizeof settings.port, "%s", kPort);
    }
    bool Open() {
        const bool opened = display.Open(settings, report, sizeof report);
        display.SetSize(lcd.Columns(), lcd.Lines());
        return opened;
    }
    // What the module shows once the display has sent everything and it has arrived.
    std::vector<std::string> Settled() {
        display.Present(kSecondMs);
        line.Settle();
        return lcd.Screen();
    }
    // One tick of the worker: the drawing, the frame's end, the tick's wait.
    template <class Draw>
    void Tick(Draw draw) {
        draw();
        display.Present(0);
        clock.AdvanceNanos(uint64_t{kTickMs} * 1000000u);
        line.Deliver();
    }
    std::vector<uint8_t> ReceivedSince(size_t mark) const {
        return {lcd.Received().begin() + static_cast<long>(mark), lcd.Received().end()};
    }

    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    emu::MatrixOrbitalLcd lcd;
    emu::EmulatedSerialLine line{clock, lcd, kPort};
    platform::ScopedService<platform::SerialPorts> usePorts{line};
    SerialSettings settings;
    char report[256] = {};
    SerialDisplay display;
};

struct SetUpCase {
    const char* name;
    bool backlight;
    int32_t contrast;
    std::vector<uint8_t> bytes;  // the set-up, before the first clear
};

void PrintTo(const SetUpCase& c, std::ostream* out) {
    *out << c.name;
}

class SerialSetUp : public testing::TestWithParam<SetUpCase> {};

TEST_P(SerialSetUp, TheOpenSetsTheModuleUpAndClearsIt) {
    SerialRig rig;
    rig.settings.backlight = GetParam().backlight;
    rig.settings.contrast = GetParam().contrast;
    ASSERT_TRUE(rig.Open());
    rig.display.PutString("x", kNoTranslation);
    rig.display.Present(0);
    rig.Settled();
    std::vector<uint8_t> expected = GetParam().bytes;
    expected.insert(expected.end(), {0xFE, 0x58, 'x'});
    EXPECT_EQ(rig.lcd.Received(), expected);
    EXPECT_FALSE(rig.lcd.Wraps());
    EXPECT_EQ(rig.lcd.Backlight(), GetParam().backlight);
    EXPECT_EQ(rig.lcd.Contrast(), GetParam().contrast);
    EXPECT_STREQ(rig.report, "Serial LCD on COM12 at 19200 baud.");
}

INSTANTIATE_TEST_SUITE_P(Settings, SerialSetUp,
                         testing::Values(SetUpCase{"BacklightOn", true, kNoContrast,
                                                   Bytes({0xFE, 0x44, 0xFE, 0x52, 0xFE, 0x54, 0xFE,
                                                          0x4B, 0xFE, 0x42, 0})},
                                         SetUpCase{"BacklightOffWithContrast", false, 200,
                                                   Bytes({0xFE, 0x44, 0xFE, 0x52, 0xFE, 0x54, 0xFE,
                                                          0x4B, 0xFE, 0x46, 0xFE, 0x50, 200})}),
                         [](const testing::TestParamInfo<SetUpCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(SerialDisplay, TextCustomCharactersAndTheCommandByteAsTheModuleShowsThem) {
    SerialRig rig;
    ASSERT_TRUE(rig.Open());
    const uint8_t bar[8] = {0, 0, 0, 0, 0x1F, 0x1F, 0x1F, 0x1F};
    rig.display.DefineChar(3, bar);
    rig.display.SetCursor(18, 1);
    rig.display.PutString("ab\x03", kNoTranslation);  // runs on to the next line
    rig.display.PutChar(0xFE, kNoTranslation);        // would start a command
    rig.display.PutChar('\\', kTranslate);            // the ROM's yen: a slash
    const std::vector<std::string> screen = rig.Settled();
    EXPECT_EQ(screen[1], std::string(18, ' ') + "ab");
    EXPECT_EQ(screen[2], std::string("\x03 /") + std::string(17, ' '));
    const auto glyph = rig.lcd.Glyph(3);
    EXPECT_EQ(std::vector<uint8_t>(glyph.begin(), glyph.end()), std::vector<uint8_t>(bar, bar + 8));
}

// Codes 8 to 15 show the custom characters 0 to 7 on an HD44780, but a module acts on 0x08 to
// 0x0D (backspace, line feed, clear, carriage return): they go as the codes below 8.
TEST(SerialDisplay, AGlyphAndTheCodesThatShowItGoAsTheModuleTakesThem) {
    SerialRig rig;
    ASSERT_TRUE(rig.Open());
    rig.Settled();
    const size_t mark = rig.lcd.Received().size();
    const uint8_t rows[8] = {0x11, 0x0A, 0x04, 0x0A, 0x11, 0, 0x1F, 0};
    rig.display.DefineChar(2, rows);
    rig.display.SetCursor(4, 0);
    rig.display.PutString("\x0A\x0D\x08", kNoTranslation);
    rig.Settled();
    EXPECT_EQ(rig.ReceivedSince(mark), Bytes({0xFE, 0x4E, 2, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0, 0x1F,
                                              0, 0xFE, 0x47, 5, 1, 0x02, 0x05, 0x00}));
    EXPECT_EQ(rig.lcd.Line(0), std::string("    \x02\x05") + '\0' + std::string(13, ' '));
}

TEST(SerialDisplay, OnlyWhatChangedGoesOnTheLine) {
    SerialRig rig;
    ASSERT_TRUE(rig.Open());
    const auto draw = [&](const char* title) {
        rig.display.SetCursor(0, 0);
        rig.display.PutString(title, kNoTranslation);
        rig.display.SetCursor(0, 3);
        rig.display.PutString("00:01", kNoTranslation);
    };
    rig.Tick([&] { draw("Night Train"); });
    rig.Settled();
    size_t mark = rig.lcd.Received().size();
    rig.Tick([&] { draw("Night Train"); });
    EXPECT_EQ(rig.ReceivedSince(mark), std::vector<uint8_t>{}) << "nothing changed";

    // One cell: addressed and written. Two cells three apart: the gap rides along, cheaper
    // than a second address.
    mark = rig.lcd.Received().size();
    rig.Tick([&] { draw("Night Trail"); });
    rig.Settled();
    EXPECT_EQ(rig.ReceivedSince(mark), Bytes({0xFE, 0x47, 11, 1, 'l'}));
    mark = rig.lcd.Received().size();
    rig.Tick([&] { draw("Ligtt Trail"); });
    rig.Settled();
    EXPECT_EQ(rig.ReceivedSince(mark), Bytes({0xFE, 0x47, 1, 1, 'L', 'i', 'g', 't'}));
    mark = rig.lcd.Received().size();
    rig.Tick([&] { draw("Ligtt Tr4il"); });
    rig.Settled();
    EXPECT_EQ(rig.ReceivedSince(mark), Bytes({0xFE, 0x47, 9, 1, '4'}));
    EXPECT_EQ(rig.lcd.Line(0), "Ligtt Tr4il         ");

    // A glyph defined again with the rows it has costs nothing.
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    rig.Tick([&] { rig.display.DefineChar(0, rows); });
    rig.Settled();
    mark = rig.lcd.Received().size();
    rig.Tick([&] { rig.display.DefineChar(0, rows); });
    EXPECT_EQ(rig.ReceivedSince(mark), std::vector<uint8_t>{});
}

// A board that restarted behind the display's back (a brown-out) shows nothing of what the
// display believes sent, and has its wrap on again; the panel's periodic rewrite (what [Panel]
// RefreshSeconds does, the set-up and then a glyph or a line a tick) brings it all back.
TEST(SerialDisplay, ARewriteBringsBackAPictureAndTheSetUpTheModuleLost) {
    SerialRig rig;
    rig.settings.backlight = false;
    ASSERT_TRUE(rig.Open());
    PanelRefresh refresh;
    refresh.Start(1);
    const uint8_t rows[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0};
    rig.display.DefineChar(5, rows);
    rig.display.SetCursor(2, 1);
    rig.display.PutString("Morning\x05", kNoTranslation);
    const std::vector<std::string> before = rig.Settled();
    rig.lcd.PowerUp();
    rig.display.Present(kSecondMs);
    EXPECT_EQ(rig.Settled(), std::vector<std::string>(4, std::string(20, ' ')))
        << "nothing changed for the display, so nothing was sent";
    for (int32_t tick = 0; tick < 60; ++tick) {
        rig.Tick([&] { refresh.Tick(rig.display); });
    }
    EXPECT_EQ(rig.Settled(), before);
    EXPECT_EQ(rig.lcd.Glyph(5)[1], 0x11);
    EXPECT_FALSE(rig.lcd.Wraps());
    EXPECT_FALSE(rig.lcd.Backlight());
}

// Every cell of a 20 x 4 panel changes every tick: far more than 19200 baud carries. The line
// never holds more than two ticks of traffic, every cell still gets its turn, and once the
// drawing stops the panel shows the last picture.
TEST(SerialDisplay, ALineSlowerThanTheDrawingShowsTheNewestPictureWithoutABacklog) {
    SerialRig rig;
    ASSERT_TRUE(rig.Open());
    std::vector<std::vector<std::string>> seen;
    std::string text;
    for (int32_t tick = 0; tick < 50; ++tick) {
        text.assign(80, static_cast<char>('A' + tick % 26));
        rig.Tick([&] {
            rig.display.SetCursor(0, 0);
            rig.display.PutString(text.c_str(), kNoTranslation);
        });
        seen.push_back(rig.lcd.Screen());
    }
    EXPECT_LE(rig.line.LongestQueueMicros(), SerialLink::kMostQueuedMicros);
    // Each cell went on showing newer letters: no cell was left behind for 5 ticks.
    for (size_t tick = 5; tick < seen.size(); ++tick) {
        for (size_t line = 0; line < 4; ++line) {
            for (size_t column = 0; column < 20; ++column) {
                EXPECT_NE(seen[tick][line][column], seen[tick - 5][line][column])
                    << "cell " << column << "," << line << " at tick " << tick;
            }
        }
    }
    rig.display.Present(1000);
    EXPECT_EQ(rig.Settled(), std::vector<std::string>(4, text.substr(0, 20)));
}

struct OpenDelayCase {
    const char* name;
    int32_t openDelayMs;
    bool everythingShows;
};

class SerialOpenDelay : public testing::TestWithParam<OpenDelayCase> {};

// A board that restarts when its port opens (its reset on DTR) listens 1.5 s later: what comes
// before is lost, the set-up with it, unless the display waits for the board.
TEST_P(SerialOpenDelay, ABoardThatResetsOnOpenGetsTheSetUpAndThePicture) {
    SerialRig rig;
    rig.line.SetResetOnOpen(1500000);
    rig.settings.openDelayMs = GetParam().openDelayMs;
    ASSERT_TRUE(rig.Open());
    for (int32_t tick = 0; tick < 100; ++tick) {  // 2 s
        rig.Tick([&] {
            rig.display.SetCursor(0, 0);
            rig.display.PutString("Night Train", kNoTranslation);
        });
    }
    const std::vector<std::string> screen = rig.Settled();
    EXPECT_EQ(screen[0] == "Night Train         ", GetParam().everythingShows) << screen[0];
    EXPECT_EQ(!rig.lcd.Wraps(), GetParam().everythingShows);
    EXPECT_EQ(rig.line.BytesWhileBooting() == 0, GetParam().everythingShows);
}

INSTANTIATE_TEST_SUITE_P(Delays, SerialOpenDelay,
                         testing::Values(OpenDelayCase{"None", 0, false},
                                         OpenDelayCase{"LongerThanTheBoot", 1600, true}),
                         [](const testing::TestParamInfo<OpenDelayCase>& param) {
                             return std::string(param.param.name);
                         });

struct PaceCase {
    const char* name;
    int32_t baud;
    int32_t bytesPerSecond;
    bool overruns;
};

class SerialPace : public testing::TestWithParam<PaceCase> {};

// A small board behind the line: a 64-byte buffer it empties at 3000 bytes a second, a clear
// holding it up 2 ms. Every cell changes every tick, and a clear comes every half second: the
// display's pace keeps the buffer from overflowing at every rate; a pace faster than the board
// loses bytes.
TEST_P(SerialPace, TheLineNeverOutrunsTheBoard) {
    SerialRig rig;
    rig.settings.baud = GetParam().baud;
    rig.settings.bytesPerSecond = GetParam().bytesPerSecond;
    rig.line.SetReceiver({64, 1000000 / kBoardBytesPerSecond, 2000});
    ASSERT_TRUE(rig.Open());
    std::string text;
    for (int32_t tick = 0; tick < 100; ++tick) {
        text.assign(80, static_cast<char>('A' + tick % 26));
        rig.Tick([&] {
            if (tick % 25 == 0) {
                rig.display.Clear();
            }
            rig.display.SetCursor(0, 0);
            rig.display.PutString(text.c_str(), kNoTranslation);
        });
    }
    EXPECT_EQ(rig.line.OverrunBytes() > 0, GetParam().overruns) << rig.line.OverrunBytes();
    if (!GetParam().overruns) {
        EXPECT_EQ(rig.Settled(), std::vector<std::string>(4, text.substr(0, 20)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SerialPace,
                         testing::Values(PaceCase{"At9600", 9600, kPaceOfTheBoard, false},
                                         PaceCase{"At38400", 38400, kPaceOfTheBoard, false},
                                         PaceCase{"At115200", 115200, kPaceOfTheBoard, false},
                                         PaceCase{"At115200PacedForTheLine", 115200, 11520, true}),
                         [](const testing::TestParamInfo<PaceCase>& param) {
                             return std::string(param.param.name);
                         });

struct RefusalCase {
    const char* name;
    bool busy;
    const char* port;
    const char* report;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class SerialRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(SerialRefusal, APortThatCannotBeOpenedIsReportedAndDrawingGoesNowhere) {
    SerialRig rig;
    rig.line.SetBusy(GetParam().busy);
    std::snprintf(rig.settings.port, sizeof rig.settings.port, "%s", GetParam().port);
    EXPECT_FALSE(rig.Open());
    EXPECT_STREQ(rig.report, GetParam().report);
    rig.display.PutString("Hello", kNoTranslation);
    rig.display.Present(100);
    EXPECT_EQ(rig.lcd.Received(), std::vector<uint8_t>{});
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerialRefusal,
    testing::Values(RefusalCase{"NoSuchPort", false, "COM7",
                                "Serial port COM7 could not be opened: The system cannot find "
                                "the file specified."},
                    RefusalCase{"Busy", true, kPort,
                                "Serial port COM12 could not be opened: Access is denied."}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST(SerialDisplay, ABaudRateTheModulesDoNotUseOpensAt19200) {
    SerialRig rig;
    rig.settings.baud = 14400;
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(rig.line.Baud(), 19200u);
}

// The adapter pulled out mid-run: writes fail, the display stops writing and carries on; a few
// seconds after it is back, the display opens it again and the module, which lost its power,
// shows the whole picture.
TEST(SerialDisplay, AnAdapterPulledOutIsOpenedAgainAndRedrawnWhole) {
    SerialRig rig;
    ASSERT_TRUE(rig.Open());
    const uint8_t rows[8] = {0x1F, 0, 0x1F, 0, 0x1F, 0, 0x1F, 0};
    const auto draw = [&](const char* elapsed) {
        rig.display.DefineChar(2, rows);
        rig.display.SetCursor(0, 0);
        rig.display.PutString("Morning Tune\x02", kNoTranslation);
        rig.display.SetCursor(0, 1);
        rig.display.PutString(elapsed, kNoTranslation);
    };
    rig.Tick([&] { draw("00:01"); });
    rig.Settled();
    rig.line.Unplug();
    for (int32_t tick = 0; tick < 20; ++tick) {
        rig.Tick([&] { draw("00:02"); });
    }
    rig.line.Plug();
    EXPECT_EQ(rig.lcd.Line(0), std::string(20, ' ')) << "the module came back blank";
    for (int32_t tick = 0; tick < 150; ++tick) {  // 3 s
        rig.Tick([&] { draw("00:03"); });
    }
    EXPECT_EQ(rig.line.Opens(), 2);
    const std::vector<std::string> screen = rig.Settled();
    EXPECT_EQ(screen[0], "Morning Tune\x02       ");
    EXPECT_EQ(screen[1], "00:03               ");
    EXPECT_EQ(rig.lcd.Glyph(2)[0], 0x1F);
    EXPECT_FALSE(rig.lcd.Wraps());
}

}  // namespace
}  // namespace dotmq
