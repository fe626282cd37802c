#include "panel_view.h"

#include "emu/panel_rig.h"
#include "resources/font_a00.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kLcdRows = 8;  // dot rows of an HD44780 5 x 8 cell
constexpr int32_t kFirstCgramCode = 0;
constexpr int32_t kLastCgramCode = 15;  // codes 8 to 15 show CGRAM characters 0 to 7 again
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7D;  // 0x7E and 0x7F are arrows in the A00 table
constexpr char kCustomText = '*';
constexpr char kOtherText = '?';
constexpr uint8_t kBlankRows[kLcdRows] = {};

}  // namespace

char TextOfCode(int32_t code, bool custom) {
    if (custom) {
        return kCustomText;
    }
    if (code < 0) {
        return ' ';
    }
    const char text = static_cast<char>(code);
    return text >= kFirstPrintable && text <= kLastPrintable ? text : kOtherText;
}

LcdView::LcdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines)
    : columns_(columns),
      lines_(lines),
      port_(clock, base, emu::PortKind::Bidirectional),
      panel_(emu::LcdLayoutFor(columns, lines)) {
    port_.Attach(&panel_);
}

LcdView::~LcdView() {
    port_.Attach(nullptr);
}

PanelPicture LcdView::Picture(int32_t zoom) const {
    PanelPicture picture(columns_, lines_, kLcdRows, zoom);
    for (int32_t line = 0; line < lines_; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            const int32_t code = panel_.CellCode(column, line);
            if (code < 0) {
                picture.SetCell(column, line, kBlankRows);
            } else if (code <= kLastCgramCode) {
                const std::vector<uint8_t> rows = panel_.CellGlyph(column, line);
                picture.SetCell(column, line, rows.data());
            } else {
                picture.SetCell(column, line, resources::kFontRows[code]);
            }
        }
    }
    return picture;
}

std::vector<std::string> LcdView::Text() const {
    std::vector<std::string> text;
    for (int32_t line = 0; line < lines_; ++line) {
        std::string row;
        for (int32_t column = 0; column < columns_; ++column) {
            const int32_t code = panel_.CellCode(column, line);
            row += TextOfCode(code, code >= kFirstCgramCode && code <= kLastCgramCode);
        }
        text.push_back(row);
    }
    return text;
}

VfdView::VfdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines)
    : columns_(columns < emu::EmulatedVfdModule::kColumns ? columns
                                                          : emu::EmulatedVfdModule::kColumns),
      lines_(lines < emu::EmulatedVfdModule::kLines ? lines : emu::EmulatedVfdModule::kLines),
      port_(clock, base, emu::PortKind::Bidirectional) {
    port_.Attach(&module_);
}

VfdView::~VfdView() {
    port_.Attach(nullptr);
}

namespace {
bool IsUserCode(uint8_t code) {
    return code >= emu::EmulatedVfdModule::kFirstUserCode &&
           code < emu::EmulatedVfdModule::kFirstUserCode + emu::EmulatedVfdModule::kUserCharCount;
}
}  // namespace

// The module's own character set is drawn with the A00 glyphs, cut to its 7 rows: the text
// codes the plug-in sends agree with them, its user characters come from the module.
PanelPicture VfdView::Picture(int32_t zoom) const {
    PanelPicture picture(columns_, lines_, emu::EmulatedVfdModule::kGlyphRows, zoom);
    for (int32_t line = 0; line < lines_; ++line) {
        const std::string codes = module_.Line(line);
        for (int32_t column = 0; column < columns_; ++column) {
            const auto code = static_cast<uint8_t>(codes[static_cast<size_t>(column)]);
            if (IsUserCode(code)) {
                const auto rows = module_.Glyph(code - emu::EmulatedVfdModule::kFirstUserCode);
                picture.SetCell(column, line, rows.data());
            } else {
                picture.SetCell(column, line, resources::kFontRows[code]);
            }
        }
    }
    return picture;
}

std::vector<std::string> VfdView::Text() const {
    std::vector<std::string> text;
    for (int32_t line = 0; line < lines_; ++line) {
        const std::string codes = module_.Line(line);
        std::string row;
        for (int32_t column = 0; column < columns_; ++column) {
            const auto code = static_cast<uint8_t>(codes[static_cast<size_t>(column)]);
            row += TextOfCode(code, IsUserCode(code));
        }
        text.push_back(row);
    }
    return text;
}

}  // namespace dotmq::tools
