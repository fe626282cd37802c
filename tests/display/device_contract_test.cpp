// The CharDisplay contract as a person sees it, once for every device: the test display, the
// LCD on the emulated HD44780 panel in every geometry, the VFD on the emulated module, the
// serial LCD on an emulated line, the simulation window on the in-memory window service read
// from its pixels. Each device sits on a bench that reads its visible screen; the expected screen
// comes from a small model of the contract, so every device is held to the same cells.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/serial/serial_display.h"
#include "display/vfd/vfd_display.h"
#include "display/window/ui_thread.h"
#include "display/window/window_display.h"
#include "emu/parallel_port.h"
#include "emu/serial_lcd.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "fake_windows.h"
#include "lcd/lcd_rig.h"
#include "platform/service.h"
#include "screen_display.h"
#include "window/rom_glyphs.h"

namespace dotmq {
namespace {

// One device and what its screen shows.
class DeviceBench {
  public:
    virtual ~DeviceBench() = default;
    virtual CharDisplay& Display() = 0;
    // The codes visible on one line, one byte per cell, custom characters as their index.
    virtual std::string Line(int32_t line) const = 0;
    // The dot rows of the custom character a cell shows, as many as the cells have; empty when
    // the cell shows no custom character.
    virtual std::vector<uint8_t> Glyph(int32_t column, int32_t line) const = 0;
};

class FakeBench final : public DeviceBench {
  public:
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override { return display_.Line(line); }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        const uint8_t code = display_.Cell(column, line);
        return code < 8 ? display_.Glyph(code) : std::vector<uint8_t>{};
    }

  private:
    fakes::ScreenDisplay display_;
};

class LcdBench final : public DeviceBench {
  public:
    LcdBench(int32_t columns, int32_t lines) : rig_(columns, lines) {}
    CharDisplay& Display() override { return rig_.display; }
    std::string Line(int32_t line) const override { return rig_.panel.Line(line); }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        return rig_.panel.CellGlyph(column, line);
    }

  private:
    testing_lcd::LcdRig rig_;
};

// The VFD module on a bidirectional port at 0x378.
class VfdBench final : public DeviceBench {
  public:
    VfdBench() {
        port_.Attach(&module_);
        display_.OpenPort(kBase);
    }
    ~VfdBench() override { port_.Attach(nullptr); }
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override {
        std::string text = module_.Line(line);
        for (char& cell : text) {
            if (IsUserCode(cell)) {
                cell = static_cast<char>(static_cast<uint8_t>(cell) - kFirstUserCode);
            }
        }
        return text;
    }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        const char cell = module_.Line(line)[column];
        if (!IsUserCode(cell)) {
            return {};
        }
        const auto rows = module_.Glyph(static_cast<uint8_t>(cell) - kFirstUserCode);
        return std::vector<uint8_t>(rows.begin(), rows.end());
    }

  private:
    static constexpr uint16_t kBase = 0x378;
    static constexpr uint8_t kFirstUserCode = emu::EmulatedVfdModule::kFirstUserCode;
    static bool IsUserCode(char cell) {
        const uint8_t code = static_cast<uint8_t>(cell);
        return code >= kFirstUserCode &&
               code < kFirstUserCode + emu::EmulatedVfdModule::kUserCharCount;
    }

    emu::VirtualClock clock_;
    platform::ScopedService<platform::Clock> useClock_{clock_};
    emu::EmulatedParallelPort port_{clock_, kBase, emu::PortKind::Bidirectional};
    platform::ScopedService<platform::PortIo> useBus_{port_};
    emu::EmulatedVfdModule module_;
    VfdDisplay display_;  // last: it restores the port while the bus is still there
};

// The serial LCD on an emulated line at 19200 baud: the screen is read once everything the
// display sent for what was drawn has arrived, as a person looks at the panel a moment later.
class SerialBench final : public DeviceBench {
  public:
    SerialBench(int32_t columns, int32_t lines) : lcd_(columns, lines) {
        SerialSettings settings;
        std::snprintf(settings.port, sizeof settings.port, "%s", kPort);
        char report[128];
        EXPECT_TRUE(display_.Open(settings, report, sizeof report)) << report;
    }
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override {
        Arrive();
        return lcd_.Line(line);
    }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        Arrive();
        const uint8_t code = lcd_.CellCode(column, line);
        if (code >= emu::MatrixOrbitalLcd::kCustomChars) {
            return {};
        }
        const auto rows = lcd_.Glyph(code);
        return std::vector<uint8_t>(rows.begin(), rows.end());
    }

  private:
    static constexpr const char* kPort = "COM3";
    // The display sends as the line has room: a second of it carries any grid whole.
    void Arrive() const {
        display_.Present(kSecondMs);
        line_.Settle();
    }
    static constexpr uint32_t kSecondMs = 1000;

    emu::VirtualClock clock_;
    platform::ScopedService<platform::Clock> useClock_{clock_};
    mutable emu::MatrixOrbitalLcd lcd_;
    mutable emu::EmulatedSerialLine line_{clock_, lcd_, kPort};
    platform::ScopedService<platform::SerialPorts> usePorts_{line_};
    mutable SerialDisplay display_;
};

// The simulation window on the in-memory window service, read from its pixels: each cell's dots
// at zoom 1. A cell whose dots are not the font's glyph of the code in the window's character
// memory reads as '?', so a wrong picture fails every comparison of its line.
class WindowBench final : public DeviceBench {
  public:
    WindowBench() {
        ui_.SetClassName(kClass);
        display_.OpenWindow(reinterpret_cast<platform::ModuleHandle>(0x10000000), kClass, &ui_);
    }
    ~WindowBench() override {
        display_.CloseWindow();
        ui_.Shutdown();
    }
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override {
        std::string text;
        for (int32_t column = 0; column < display_.Columns(); ++column) {
            const uint8_t code = display_.Host().Grid().Get(column, line);
            const bool custom = code < kCustomChars;
            text += custom || Dots(column, line) == kRom[code] ? static_cast<char>(code) : '?';
        }
        return text;
    }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        if (display_.Host().Grid().Get(column, line) >= kCustomChars) {
            return {};
        }
        const auto rows = Dots(column, line);
        return std::vector<uint8_t>(rows.begin(), rows.end());
    }

  private:
    static constexpr const char* kClass = "DotmqWindow";
    static constexpr uint8_t kCustomChars = 8;
    // The dot rows the window shows in a cell, read from its pixels.
    std::array<uint8_t, 8> Dots(int32_t column, int32_t line) const {
        std::array<uint8_t, 8> rows{};
        platform::WindowHandle window = display_.Host().Window();
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t dot = 0; dot < 5; ++dot) {
                const uint32_t pixel =
                    windows_.Pixel(window, 2 + column * 6 + dot, 2 + line * 9 + row);
                rows[row] = static_cast<uint8_t>(rows[row] << 1 | (pixel == kDotColour ? 1 : 0));
            }
        }
        return rows;
    }

    const RomGlyphSet kRom = RomGlyphs();
    mutable fakes::FakeWindows windows_;
    platform::ScopedService<platform::WindowSystem> useWindows_{windows_};
    UiThread ui_;
    WindowDisplay display_;
};

struct DeviceRow {
    std::string name;
    int32_t columns;
    int32_t lines;
    std::function<std::unique_ptr<DeviceBench>(int32_t columns, int32_t lines)> make;
};

void PrintTo(const DeviceRow& row, std::ostream* out) {
    *out << row.name;
}

std::unique_ptr<DeviceBench> MakeFake(int32_t, int32_t) {
    return std::make_unique<FakeBench>();
}
std::unique_ptr<DeviceBench> MakeLcd(int32_t columns, int32_t lines) {
    return std::make_unique<LcdBench>(columns, lines);
}
std::unique_ptr<DeviceBench> MakeVfd(int32_t, int32_t) {
    return std::make_unique<VfdBench>();
}
std::unique_ptr<DeviceBench> MakeSerial(int32_t columns, int32_t lines) {
    return std::make_unique<SerialBench>(columns, lines);
}
std::unique_ptr<DeviceBench> MakeWindow(int32_t, int32_t) {
    return std::make_unique<WindowBench>();
}

DeviceRow Lcd(int32_t columns, int32_t lines) {
    return {"Lcd" + std::to_string(columns) + "x" + std::to_string(lines), columns, lines, MakeLcd};
}

// Every device, and the LCD in every wiring of its glass: split 16 x 1, one controller with one,
// two or four lines of 16, 20 or more columns, and two controllers with two lines each or, on
// 40 x 3, one on the second. The VFD module has 40 positions on each of 4 lines and is not
// re-addressed at a line end, so it runs at 40 x 4.
const DeviceRow kDevices[] = {
    {"Fake40x4", 40, 4, MakeFake},
    {"Fake16x1", 16, 1, MakeFake},
    Lcd(16, 1),
    Lcd(16, 2),
    Lcd(16, 4),
    Lcd(20, 1),
    Lcd(20, 2),
    Lcd(20, 4),
    Lcd(24, 2),
    Lcd(40, 1),
    Lcd(40, 2),
    Lcd(40, 3),
    Lcd(24, 4),
    Lcd(40, 4),
    {"Vfd40x4", 40, 4, MakeVfd},
    {"Serial16x2", 16, 2, MakeSerial},
    {"Serial20x4", 20, 4, MakeSerial},
    {"Serial40x4", 40, 4, MakeSerial},
    {"Window40x4", 40, 4, MakeWindow},
    {"Window16x1", 16, 1, MakeWindow},
    {"Window20x2", 20, 2, MakeWindow},
};

// What the contract says the screen shows: cells and a cursor that runs along the lines, drops
// to the next line at the end of one and returns from the last cell to the top left.
struct Model {
    Model(int32_t gridColumns, int32_t gridLines)
        : columns(gridColumns),
          lines(gridLines),
          screen(gridLines, std::string(gridColumns, ' ')) {}

    void MoveTo(int32_t toColumn, int32_t toLine) {
        column = toColumn;
        line = toLine;
    }
    void Put(const std::string& text) {
        for (char code : text) {
            screen[line][column] = code;
            if (++column == columns) {
                column = 0;
                line = (line + 1) % lines;
            }
        }
    }
    void Blank(int32_t fromColumn, int32_t onLine, int32_t count) {
        screen[onLine].replace(fromColumn, count, std::string(count, ' '));
    }

    int32_t columns;
    int32_t lines;
    std::vector<std::string> screen;
    int32_t column = 0;
    int32_t line = 0;
};

class DeviceContract : public testing::TestWithParam<DeviceRow> {
  protected:
    DeviceContract()
        : bench(GetParam().make(GetParam().columns, GetParam().lines)),
          display(bench->Display()),
          columns(GetParam().columns),
          lines(GetParam().lines),
          model(columns, lines) {
        display.SetSize(columns, lines);
        display.Clear();
    }

    std::vector<std::string> Screen() const {
        std::vector<std::string> screen;
        for (int32_t line = 0; line < lines; ++line) {
            screen.push_back(bench->Line(line));
        }
        return screen;
    }

    // A text that fills the whole grid, different in every line and along it.
    std::string Filler() const {
        const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        std::string text;
        for (int32_t line = 0; line < lines; ++line) {
            for (int32_t column = 0; column < columns; ++column) {
                text += letters[(line * 7 + column) % letters.size()];
            }
        }
        return text;
    }
    void Fill() {
        display.SetCursor(0, 0);
        display.PutString(Filler().c_str(), kNoTranslation);
        model.MoveTo(0, 0);
        model.Put(Filler());
    }

    void ExpectCursor(int32_t column, int32_t line) const {
        EXPECT_EQ(display.CursorColumn(), column);
        EXPECT_EQ(display.CursorLine(), line);
    }

    std::unique_ptr<DeviceBench> bench;
    CharDisplay& display;
    int32_t columns;
    int32_t lines;
    Model model;
};

TEST_P(DeviceContract, TextRunsAlongTheLinesAndFromTheLastCellBackToTheTop) {
    Fill();
    EXPECT_EQ(Screen(), model.screen);
    ExpectCursor(0, 0);

    // Across the end of line 0 onto the next line (on one line: back onto its start).
    display.SetCursor(columns - 2, 0);
    display.PutString("1234", kNoTranslation);
    model.MoveTo(columns - 2, 0);
    model.Put("1234");
    // Across the last cell onto the top left.
    display.SetCursor(columns - 1, lines - 1);
    display.PutString("56", kNoTranslation);
    model.MoveTo(columns - 1, lines - 1);
    model.Put("56");
    EXPECT_EQ(Screen(), model.screen);
    ExpectCursor(1, 0);
}

struct Position {
    const char* name;
    std::function<int32_t(int32_t columns)> column;
    std::function<int32_t(int32_t lines)> line;
    std::function<int32_t(int32_t columns)> wantColumn;
    std::function<int32_t(int32_t lines)> wantLine;
};

TEST_P(DeviceContract, PositionsOffTheGridWrapOntoIt) {
    const Position positions[] = {
        {"five past the last column", [](int32_t c) { return c + 5; }, [](int32_t) { return 1; },
         [](int32_t) { return 5; }, [](int32_t l) { return 1 % l; }},
        {"the line after the last", [](int32_t) { return 3; }, [](int32_t l) { return l; },
         [](int32_t) { return 3; }, [](int32_t) { return 0; }},
        {"minus one, minus one", [](int32_t) { return -1; }, [](int32_t) { return -1; },
         [](int32_t c) { return c - 1; }, [](int32_t l) { return l - 1; }},
        {"a whole line back and one more", [](int32_t c) { return -c - 1; },
         [](int32_t) { return 0; }, [](int32_t c) { return c - 1; }, [](int32_t) { return 0; }},
        {"twice round", [](int32_t c) { return 2 * c; }, [](int32_t l) { return 2 * l + 1; },
         [](int32_t) { return 0; }, [](int32_t l) { return 1 % l; }},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.name);
        display.SetCursor(p.column(columns), p.line(lines));
        const int32_t column = p.wantColumn(columns);
        const int32_t line = p.wantLine(lines);
        ExpectCursor(column, line);
        display.PutChar('#', kNoTranslation);
        model.MoveTo(column, line);
        model.Put("#");
        EXPECT_EQ(Screen(), model.screen);
    }
}

TEST_P(DeviceContract, ClearCharsStaysOnItsLineAndTheCursorStaysPut) {
    Fill();
    const int32_t last = lines - 1;
    display.SetCursor(7, last);
    display.ClearChars(columns - 2, 0, 10);  // the last two cells of line 0
    model.Blank(columns - 2, 0, 2);
    display.ClearChars(-3, last, 2);  // a negative column counts from the end
    model.Blank(columns - 3, last, 2);
    display.ClearChars(2, last, 3);
    model.Blank(2, last, 3);
    EXPECT_EQ(Screen(), model.screen);

    // Nothing is cleared for a count below 1.
    display.ClearChars(0, 0, 0);
    display.ClearChars(0, 0, -3);
    EXPECT_EQ(Screen(), model.screen);

    // The device's write position is back at the cursor: the next character lands there.
    ExpectCursor(7, last);
    display.PutString("@@", kNoTranslation);
    model.MoveTo(7, last);
    model.Put("@@");
    EXPECT_EQ(Screen(), model.screen);
}

TEST_P(DeviceContract, ClearLineBlanksOneWholeLineAndTheCursorStaysPut) {
    Fill();
    display.SetCursor(3, 0);
    display.ClearLine(lines + 1);  // wraps to line 1 (line 0 on one line)
    model.Blank(0, (lines + 1) % lines, columns);
    EXPECT_EQ(Screen(), model.screen);
    ExpectCursor(3, 0);
    display.PutChar('@', kNoTranslation);
    model.MoveTo(3, 0);
    model.Put("@");
    EXPECT_EQ(Screen(), model.screen);
}

TEST_P(DeviceContract, ClearBlanksEverythingAndTheNextTextStartsTopLeft) {
    Fill();
    display.SetCursor(5, lines - 1);
    display.Clear();
    ExpectCursor(0, 0);
    display.PutString("new", kNoTranslation);
    Model blank(columns, lines);
    blank.Put("new");
    EXPECT_EQ(Screen(), blank.screen);
}

// A glyph of `height` rows for custom character `index`, different for each index and variant.
std::vector<uint8_t> GlyphFor(int32_t index, int32_t variant, int32_t height) {
    std::vector<uint8_t> rows;
    for (int32_t row = 0; row < height; ++row) {
        rows.push_back(static_cast<uint8_t>((row * 3 + index * 5 + variant * 11 + 1) & 0x1F));
    }
    return rows;
}

TEST_P(DeviceContract, CustomCharactersShowTheirGlyphAndChangeWhereverTheyAreShown) {
    const int32_t count = display.CustomCharCount();
    const int32_t height = display.CharHeight();
    ASSERT_GT(count, 0);
    const int32_t last = lines - 1;
    for (int32_t index = 0; index < count; ++index) {
        display.DefineChar(index, GlyphFor(index, 0, 8).data());
    }
    // Each character twice: at (index, 0) and, counting from the end, at (columns - 1 - index,
    // last); on a one-line panel of 16 the two runs fill the line without meeting.
    for (int32_t index = 0; index < count; ++index) {
        display.SetCursor(index, 0);
        display.PutChar(index, kNoTranslation);
        display.SetCursor(columns - 1 - index, last);
        display.PutChar(index, kNoTranslation);
    }
    for (int32_t index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(bench->Glyph(index, 0), GlyphFor(index, 0, height));
        EXPECT_EQ(bench->Glyph(columns - 1 - index, last), GlyphFor(index, 0, height));
    }

    // Redefined while shown: both cells change with no write to them, the others stay, and the
    // cursor is where it was, so the next character lands there.
    const int32_t changed = count - 1;
    display.SetCursor(0, 0);
    display.DefineChar(changed, GlyphFor(changed, 1, 8).data());
    for (int32_t index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        const int32_t variant = index == changed ? 1 : 0;
        EXPECT_EQ(bench->Glyph(index, 0), GlyphFor(index, variant, height));
        EXPECT_EQ(bench->Glyph(columns - 1 - index, last), GlyphFor(index, variant, height));
    }
    ExpectCursor(0, 0);
    display.PutChar('!', kNoTranslation);
    EXPECT_EQ(bench->Line(0)[0], '!');

    // Indexes outside the device's characters change nothing, and no rows load nothing.
    const std::vector<uint8_t> full(8, 0x1F);
    display.DefineChar(-1, full.data());
    display.DefineChar(count, full.data());
    for (int32_t index = 0; index < count; ++index) {
        display.DefineChar(index, nullptr);
    }
    for (int32_t index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(bench->Glyph(columns - 1 - index, last),
                  GlyphFor(index, index == changed ? 1 : 0, height));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceContract, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<DeviceRow>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace dotmq
