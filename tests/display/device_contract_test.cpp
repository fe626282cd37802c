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

#include "tests/display/device_benches.h"

namespace dotmq {
namespace {

using testing_display::DeviceBench;
using testing_display::FakeBench;
using testing_display::LcdBench;
using testing_display::SerialBench;
using testing_display::VfdBench;
using testing_display::WindowBench;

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
// A one-line module that addresses its cells in a row, not in two halves.
std::unique_ptr<DeviceBench> MakeLcdRow(int32_t columns, int32_t lines) {
    return std::make_unique<LcdBench>(columns, lines, OneLineWiring::Row);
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

// Every device, and the LCD in every wiring of its glass: 16 x 1 split or in a row, one
// controller with one, two, three or four lines of 8 to 40 columns, and two controllers with two
// lines each or, on 40 x 3 and 24 x 3, one on the second. The VFD module has 40 positions on each
// of 4 lines and is not re-addressed at a line end, so it runs at 40 x 4.
const DeviceRow kDevices[] = {
    {"Fake40x4", 40, 4, MakeFake},
    {"Fake16x1", 16, 1, MakeFake},
    Lcd(16, 1),
    {"Lcd16x1Row", 16, 1, MakeLcdRow},
    Lcd(8, 4),
    Lcd(12, 4),
    Lcd(16, 2),
    Lcd(16, 4),
    Lcd(20, 1),
    Lcd(20, 2),
    Lcd(20, 4),
    Lcd(24, 2),
    Lcd(40, 1),
    Lcd(40, 2),
    Lcd(40, 3),
    Lcd(20, 3),
    Lcd(24, 3),
    Lcd(24, 4),
    Lcd(40, 4),
    {"Vfd40x4", 40, 4, MakeVfd},
    {"Serial16x1", 16, 1, MakeSerial},
    {"Serial16x2", 16, 2, MakeSerial},
    {"Serial24x3", 24, 3, MakeSerial},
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
