// The "Serial LCD (Matrix Orbital)" module as the player runs it: Init on its record with the
// settings file's [Serial] section, the banner on the emulated module, ShowInit, Quit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "emu/serial_lcd.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/product.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/startup_banner.h"
#include "tests/fakes/module_run_rig.h"

namespace dotmq {
namespace {

// The player's side of a run of the serial module, on a 20 x 4 module at the far end of the
// emulated port `port`.
class SerialModuleRun : public fakes::ModuleRunRig {
  public:
    // The contents follow the [Panel] text directly, so keys ahead of their first section header
    // count as [Panel] keys. The base class is built first, which gives the line its clock.
    SerialModuleRun(const std::string& contents, const char* port)
        : ModuleRunRig("[Panel]\nColumns=20\nLines=4\n" + contents), line(clock, lcd, port) {
        // The banner stands only while Init sleeps for kBannerMs, so it is copied from inside that
        // sleep. Its bytes may still be on the line then; settling first delivers them. Sleeps of
        // another length are passed over.
        clock.OnSleep([this](uint32_t ms) {
            if (ms == kBannerMs) {
                line.Settle();
                banner = lcd.Screen();
                // Taken in the same sleep, because after the banner slot 1 is defined again for
                // the icon characters.
                creditGlyph = lcd.Glyph(1);
            }
        });
    }
    int32_t Init() { return record->Init(record); }
    // What Quit sends last, such as the clear, may still be queued when it returns; settling the
    // line lets the tests read the module's final state.
    void Quit() {
        record->Quit(record);
        line.Settle();
    }

    // The line is built on the module and the port service on the line, so these three keep this
    // order; they are destroyed in reverse.
    emu::MatrixOrbitalLcd lcd{20, 4};
    emu::EmulatedSerialLine line;
    platform::ScopedService<platform::SerialPorts> usePorts{line};
    VisModule* record = ModuleRecord(Module::Serial);
    std::vector<std::string> banner;
    std::array<uint8_t, emu::MatrixOrbitalLcd::kGlyphRows> creditGlyph{};  // meanwhile
};

// An odd blank goes to the right: 13 characters get 3 blanks before and 4 after. The text may have
// at most 20 characters, since the subtraction is unsigned and would wrap.
std::string Centered(const std::string& text) {
    const size_t left = (20 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(20 - left - text.size(), ' ');
}

TEST(SerialModule, TheBannerOnTheModuleAtThePortOfTheSettingsAndAClearAtQuit) {
    SerialModuleRun run("[Serial]\nPort=COM10\nBaud=9600\n", "COM10");
    EXPECT_STREQ(run.record->description, "Serial LCD (Matrix Orbital)");
    ASSERT_EQ(run.Init(), 0);
    EXPECT_EQ(run.line.Baud(), 9600u);
    // Counted after Init, so that only a clear sent by Quit makes the difference of one below.
    const int32_t clears = run.lcd.Clears();
    run.Quit();
    std::string credit = kBannerCredit;
    // The module shows the credit's first character as custom character 1, so the expected text
    // carries that code in its place.
    credit[0] = '\x01';
    ASSERT_EQ(run.banner.size(), 4u);
    EXPECT_EQ(run.banner[0], Centered(kProductName));
    EXPECT_EQ(run.banner[1], Centered(credit));
    EXPECT_EQ(run.creditGlyph[0], 0b01110);  // the circled C's top row
    EXPECT_EQ(run.lcd.Clears(), clears + 1);
    EXPECT_EQ(run.lcd.Screen(), std::vector<std::string>(4, std::string(20, ' ')));
    EXPECT_TRUE(run.boxes.boxes.empty());
}

TEST(SerialModule, ClearOnQuit0KeepsTheLastPicture) {
    // The first key stands in the fixture's [Panel].
    SerialModuleRun run(
        "ClearOnQuit=0\n[Serial]\nPort=COM1\n"
        "[PlayStaticItems]\nitem1text=Kept\nitem1x=0\nitem1y=2\n",
        "COM1");
    ASSERT_EQ(run.Init(), 0);
    run.Quit();
    EXPECT_EQ(run.lcd.Line(2), "Kept                ");
}

struct ShowInitCase {
    const char* name;
    const char* settings;
    const char* text;
};

class SerialShowInit : public testing::TestWithParam<ShowInitCase> {};

// The emulated line answers as COM2 alone, so the case with COM9 meets a port that does not exist.
// Init returns 0 in all three cases; only the box tells them apart.
TEST_P(SerialShowInit, TheBoxSaysWhichPortAndWhatTheOpenFound) {
    SerialModuleRun run(GetParam().settings, "COM2");
    ASSERT_EQ(run.Init(), 0) << "the run starts with or without the module";
    run.Quit();
    // Counted after Quit, so a second box at any point of the run would fail here too.
    ASSERT_EQ(run.boxes.boxes.size(), 1u);
    EXPECT_EQ(run.boxes.boxes[0].owner, nullptr);
    EXPECT_EQ(run.boxes.boxes[0].caption, "Serial LCD Initialize Result");
    EXPECT_EQ(run.boxes.boxes[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerialShowInit,
    testing::Values(ShowInitCase{"Opened", "[Serial]\nPort=COM2\nShowInit=1\n",
                                 "Serial LCD on COM2 at 19200 baud."},
                    ShowInitCase{"NoSuchPort", "[Serial]\nPort=COM9\nShowInit=1\n",
                                 "Serial port COM9 could not be opened: The system cannot find "
                                 "the file specified."},
                    ShowInitCase{"EmptyPort", "[Serial]\nPort=\nShowInit=1\n",
                                 "No serial port is set: [Serial] Port is empty. Give the "
                                 "panel's port, such as Port=COM3."}),
    [](const testing::TestParamInfo<ShowInitCase>& param) {
        return std::string(param.param.name);
    });

struct SettingsCase {
    const char* name;
    const char* settings;
    int32_t baud;
    bool backlight;
    int32_t contrast;
};

class SerialSettingsRead : public testing::TestWithParam<SettingsCase> {};

TEST_P(SerialSettingsRead, KeysAndTheirFallbacks) {
    fakes::TempSettingsFile file(GetParam().settings);
    const SerialSettings serial = ReadSerialSettings(file.Path());
    EXPECT_EQ(serial.baud, GetParam().baud);
    EXPECT_EQ(serial.backlight, GetParam().backlight);
    EXPECT_EQ(serial.contrast, GetParam().contrast);
}

// "Each" writes the section and one key in lower case, as names match in any case, and its
// Contrast=0 is a real value, not "none". A bad value falls back to the default instead of the
// nearest valid one: 14400 gives 19200, and 256 gives kNoContrast, not 255.
INSTANTIATE_TEST_SUITE_P(
    Keys, SerialSettingsRead,
    testing::Values(
        SettingsCase{"Defaults", "", 19200, true, kNoContrast},
        SettingsCase{"Each", "[serial]\nbaud=115200\nBacklight=0\nContrast=0\n", 115200, false, 0},
        SettingsCase{"BaudNotAModuleRate", "[Serial]\nBaud=14400\n", 19200, true, kNoContrast},
        SettingsCase{"ContrastOutOfRange", "[Serial]\nContrast=256\n", 19200, true, kNoContrast}),
    [](const testing::TestParamInfo<SettingsCase>& param) {
        return std::string(param.param.name);
    });

// A missing Port key takes this default, unlike a key that is there but empty, which the EmptyPort
// case above reports as no port set.
TEST(SerialModule, ThePortDefaultsToTheFirstUsbSerialAdapterNatively) {
    fakes::TempSettingsFile file("");
    EXPECT_STREQ(ReadSerialSettings(file.Path()).port, "/dev/ttyUSB0");
}

}  // namespace
}  // namespace dotmq
