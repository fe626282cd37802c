// The character display on any sequence of operations at any sizes and positions, over the
// three displays the tests can see into: the recording display of the fakes, the LCD display
// on an emulated HD44780 panel and the VFD display on the emulated VFD module.
//
// Input: the panel's glass (one of the geometries the emulated LCD models), then operations
// with any arguments: sizes from the glass's, small ones and any 32-bit value; positions and
// counts of any 32-bit value; any codes, texts, glyphs (or none) and translate flags. Each
// sequence runs once per device, and beside each device a recording display gets the same
// operations with the codes that device was sent. After every operation:
//  - the grid is at least 1 x 1, and the cursor is on it;
//  - the recording display was never asked to put its write position off its grid;
//  - device and recording display agree on the size and the cursor;
//  - the getters give the cell size and custom character count;
//  - once the display has been cleared at the glass's own size, the glass shows what the
//    recording display holds, character for character and dot for dot in custom characters
//    (the VFD at its own 40 x 4, where its write position follows the cursor everywhere).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "emu/vfd_module.h"
#include "fuzz/fuzz_support.h"
#include "plugin/display/char_display.h"
#include "tests/fakes/screen_display.h"
#include "tests/lcd/lcd_rig.h"

namespace {

using dotmq::CharDisplay;
using dotmq::fakes::ScreenDisplay;
using dotmq::fuzzing::Check;

constexpr int32_t kMostOperations = 64;
constexpr size_t kLongestText = 120;
constexpr int32_t kGlyphRows = 8;

struct Glass {
    int32_t columns;
    int32_t lines;
};
// The geometries the emulated LCD models.
const Glass kGlasses[] = {{16, 1}, {16, 2}, {16, 4}, {20, 1}, {20, 2},
                          {20, 4}, {24, 2}, {40, 1}, {40, 2}, {40, 4}};

constexpr int32_t kVfdColumns = dotmq::emu::EmulatedVfdModule::kColumns;
constexpr int32_t kVfdLines = dotmq::emu::EmulatedVfdModule::kLines;

enum class Kind { SetSize, ClearLine, ClearChars, Clear, SetCursor, PutChar, PutString, Define };

struct Operation {
    Kind kind;
    int32_t a = 0, b = 0, c = 0;  // sizes, positions, count, code, index, translate
    std::string text;
    bool rows = false;  // DefineChar gets glyph rows (else a null pointer)
    uint8_t glyph[kGlyphRows] = {};
};

int32_t AnyPosition(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-3, 90)
                               : input.ConsumeIntegral<int32_t>();
}

int32_t AnySize(FuzzedDataProvider& input, int32_t glass) {
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return glass;
        case 1:
            return input.ConsumeIntegralInRange<int32_t>(-3, 300);
        default:
            return input.ConsumeIntegral<int32_t>();
    }
}

std::vector<Operation> ReadOperations(FuzzedDataProvider& input, const Glass& glass) {
    std::vector<Operation> operations;
    while (input.remaining_bytes() > 0 &&
           operations.size() < static_cast<size_t>(kMostOperations)) {
        Operation op;
        op.kind = static_cast<Kind>(input.ConsumeIntegralInRange<int>(0, 7));
        switch (op.kind) {
            case Kind::SetSize:
                op.a = AnySize(input, glass.columns);
                op.b = AnySize(input, glass.lines);
                break;
            case Kind::ClearLine:
                op.a = AnyPosition(input);
                break;
            case Kind::ClearChars:
                op.a = AnyPosition(input);
                op.b = AnyPosition(input);
                op.c = AnyPosition(input);
                break;
            case Kind::Clear:
                break;
            case Kind::SetCursor:
                op.a = AnyPosition(input);
                op.b = AnyPosition(input);
                break;
            case Kind::PutChar:
                op.a = input.ConsumeIntegral<int32_t>();
                op.b = input.ConsumeIntegralInRange<int32_t>(-1, 2);
                break;
            case Kind::PutString:
                op.text = input.ConsumeRandomLengthString(kLongestText);
                op.b = input.ConsumeIntegralInRange<int32_t>(-1, 2);
                break;
            case Kind::Define:
                op.a = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 9)
                                           : input.ConsumeIntegral<int32_t>();
                op.rows = input.ConsumeIntegralInRange<int>(0, 7) != 0;
                input.ConsumeData(op.glyph, sizeof op.glyph);
                break;
        }
        operations.push_back(op);
    }
    return operations;
}

// Every write position the recording display was asked for lies on its grid.
void CheckAskedPositions(ScreenDisplay& shadow) {
    for (const std::string& entry : shadow.log) {
        int column = 0, line = 0;
        if (std::sscanf(entry.c_str(), "cursor %d,%d", &column, &line) == 2) {
            Check(column >= 0 && column < shadow.Columns() && line >= 0 && line < shadow.Lines(),
                  "the recording display was asked for a position off its grid");
        }
    }
    shadow.log.clear();
}

void CheckGetters(CharDisplay& display, int32_t cellWidth, int32_t cellHeight, int32_t custom) {
    Check(display.CharWidth() == cellWidth, "cell width");
    Check(display.CharHeight() == cellHeight, "cell height");
    Check(display.CustomCharCount() == custom, "custom chars");
}

// A device with its recording display beside it, and what its glass shows.
class Bench {
  public:
    virtual ~Bench() = default;
    virtual CharDisplay& Device() = 0;
    // Whether the glass shows the grid exactly at the current size.
    virtual bool GlassIsTheGrid() = 0;
    virtual void CheckGlass() = 0;
    virtual void CheckDeviceGetters() = 0;
    ScreenDisplay shadow;

    void Run(const std::vector<Operation>& operations) {
        CharDisplay& device = Device();
        Operation start;
        start.kind = Kind::SetSize;
        start.a = device.Columns();
        start.b = device.Lines();
        Apply(start);
        start.kind = Kind::Clear;
        Apply(start);
        for (const Operation& op : operations) {
            Apply(op);
        }
    }

  private:
    void Apply(const Operation& op) {
        CharDisplay& device = Device();
        switch (op.kind) {
            case Kind::SetSize:
                device.SetSize(op.a, op.b);
                shadow.SetSize(op.a, op.b);
                synced_ = false;  // the glass keeps its contents, the recording display not
                break;
            case Kind::ClearLine:
                device.ClearLine(op.a);
                shadow.ClearLine(op.a);
                break;
            case Kind::ClearChars:
                device.ClearChars(op.a, op.b, op.c);
                shadow.ClearChars(op.a, op.b, op.c);
                break;
            case Kind::Clear:
                device.Clear();
                shadow.Clear();
                synced_ = GlassIsTheGrid();
                break;
            case Kind::SetCursor:
                device.SetCursor(op.a, op.b);
                shadow.SetCursor(op.a, op.b);
                break;
            case Kind::PutChar:
                device.PutChar(op.a, op.b != 0);
                shadow.PutChar(Sent(device, static_cast<uint8_t>(op.a), op.b),
                               dotmq::kNoTranslation);
                break;
            case Kind::PutString:
                device.PutString(op.text.c_str(), op.b != 0);
                for (const char c : op.text) {
                    if (c == '\0') {
                        break;
                    }
                    shadow.PutChar(Sent(device, static_cast<uint8_t>(c), op.b),
                                   dotmq::kNoTranslation);
                }
                break;
            case Kind::Define:
                device.DefineChar(op.a, op.rows ? op.glyph : nullptr);
                shadow.DefineChar(op.a, op.rows ? op.glyph : nullptr);
                break;
        }
        Check(device.Columns() >= 1 && device.Lines() >= 1, "a grid smaller than 1 x 1");
        Check(device.CursorColumn() >= 0 && device.CursorColumn() < device.Columns() &&
                  device.CursorLine() >= 0 && device.CursorLine() < device.Lines(),
              "the cursor is off the grid");
        Check(device.Columns() == shadow.Columns() && device.Lines() == shadow.Lines() &&
                  device.CursorColumn() == shadow.CursorColumn() &&
                  device.CursorLine() == shadow.CursorLine(),
              "the device and the recording display disagree on the size or the cursor");
        CheckAskedPositions(shadow);
        CheckDeviceGetters();
        CheckGetters(shadow, 5, 8, 8);
        if (synced_) {
            CheckGlass();
        }
    }

    // The code the device was sent for `code`.
    static int32_t Sent(const CharDisplay& device, uint8_t code, int32_t translate) {
        return translate != 0 ? device.Translate(code) : code;
    }

    bool synced_ = false;
};

class LcdBench final : public Bench {
  public:
    explicit LcdBench(const Glass& glass) : glass_(glass), rig_(glass.columns, glass.lines) {}
    CharDisplay& Device() override { return rig_.display; }
    bool GlassIsTheGrid() override {
        return rig_.display.Columns() == glass_.columns && rig_.display.Lines() == glass_.lines;
    }
    void CheckDeviceGetters() override { CheckGetters(rig_.display, 5, 8, 8); }
    void CheckGlass() override {
        for (int32_t line = 0; line < glass_.lines; ++line) {
            Check(rig_.panel.Line(line) == shadow.Line(line), "the LCD shows other characters");
            for (int32_t column = 0; column < glass_.columns; ++column) {
                const uint8_t code = shadow.Cell(column, line);
                if (code >= 16) {
                    continue;
                }
                // Codes 8 to 15 show the glyphs of 0 to 7.
                const std::vector<uint8_t>& drawn = shadow.Glyph(code % 8);
                const std::vector<uint8_t> shown = rig_.panel.CellGlyph(column, line);
                Check(shown.size() == static_cast<size_t>(kGlyphRows), "no glyph on the LCD");
                for (int32_t row = 0; row < kGlyphRows; ++row) {
                    Check((shown[row] & 0x1F) == (drawn[row] & 0x1F),
                          "the LCD shows another glyph");
                }
            }
        }
    }

  private:
    Glass glass_;
    dotmq::testing_lcd::LcdRig rig_;
};

class VfdBench final : public Bench {
  public:
    VfdBench() {
        for (uint8_t code = 3; code < 32; ++code) {
            shadow.refusedCodes.push_back(code);  // the module's commands, not characters
        }
    }
    CharDisplay& Device() override { return vfd_.display; }
    bool GlassIsTheGrid() override {
        return vfd_.display.Columns() == kVfdColumns && vfd_.display.Lines() == kVfdLines;
    }
    void CheckDeviceGetters() override { CheckGetters(vfd_.display, 5, 7, 3); }
    void CheckGlass() override {
        for (int32_t line = 0; line < kVfdLines; ++line) {
            const std::string shown = vfd_.module.Line(line);
            for (int32_t column = 0; column < kVfdColumns; ++column) {
                const uint8_t code = shadow.Cell(column, line);
                // User characters 0 to 2 are the module's codes 0xFC to 0xFE.
                const uint8_t expected =
                    code < kUserChars ? static_cast<uint8_t>(kFirstUserCode + code) : code;
                const uint8_t got = static_cast<uint8_t>(shown[static_cast<size_t>(column)]);
                Check(got == expected, "the VFD shows another character");
                if (got >= kFirstUserCode && got < kFirstUserCode + kUserChars) {
                    const auto glyph = vfd_.module.Glyph(got - kFirstUserCode);
                    const std::vector<uint8_t>& drawn = shadow.Glyph(got - kFirstUserCode);
                    for (size_t row = 0; row < glyph.size(); ++row) {
                        Check(glyph[row] == (drawn[row] & 0x1F), "the VFD shows another glyph");
                    }
                }
            }
        }
    }

  private:
    static constexpr uint8_t kFirstUserCode = dotmq::emu::EmulatedVfdModule::kFirstUserCode;
    static constexpr int32_t kUserChars = dotmq::emu::EmulatedVfdModule::kUserCharCount;
    dotmq::fuzzing::EmulatedVfd vfd_;
};

// The recording display alone, as the layout's and visualizations' tests use it.
class RecordingBench final : public Bench {
  public:
    CharDisplay& Device() override { return device_; }
    bool GlassIsTheGrid() override { return true; }
    void CheckDeviceGetters() override {
        CheckGetters(device_, 5, 8, 8);
        CheckAskedPositions(device_);
    }
    void CheckGlass() override {
        for (int32_t line = 0; line < device_.Lines(); ++line) {
            Check(device_.Line(line) == shadow.Line(line), "two recording displays disagree");
        }
    }

  private:
    ScreenDisplay device_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const Glass& glass = kGlasses[input.ConsumeIntegralInRange<size_t>(0, std::size(kGlasses) - 1)];
    const std::vector<Operation> operations = ReadOperations(input, glass);
    {
        RecordingBench recording;
        recording.Run(operations);
    }
    {
        LcdBench lcd(glass);
        lcd.Run(operations);
    }
    {
        VfdBench vfd;
        vfd.Run(operations);
    }
    return 0;
}
