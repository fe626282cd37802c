#include "panel_view.h"

#include "emu/panel_rig.h"
#include "resources/font_a00.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kLcdRows = 8;         // dot rows of an HD44780 5 x 8 cell
constexpr int32_t kLastCgramCode = 15;  // codes 8 to 15 show CGRAM characters 0 to 7 again
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7D;  // 0x7E and 0x7F are arrows in the A00 table
constexpr char kCustomText = '*';
constexpr char kOtherText = '?';
constexpr uint8_t kDarkRows[kLcdRows] = {};

char TextOf(int32_t code, bool custom) {
    if (custom) {
        return kCustomText;
    }
    if (code < 0) {
        return ' ';
    }
    const char text = static_cast<char>(code);
    return text >= kFirstPrintable && text <= kLastPrintable ? text : kOtherText;
}

int32_t AtMost(int32_t value, int32_t most) {
    return value < most ? value : most;
}

}  // namespace

EmulatedPanelView::EmulatedPanelView(emu::VirtualClock& clock, uint16_t base, int32_t columns,
                                     int32_t lines, int32_t cellRows)
    : port_(clock, base, emu::PortKind::Bidirectional),
      columns_(columns),
      lines_(lines),
      cellRows_(cellRows) {}

PanelPicture EmulatedPanelView::Picture(int32_t zoom) const {
    PanelPicture picture(columns_, lines_, cellRows_, zoom);
    for (int32_t line = 0; line < lines_; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            picture.SetCell(column, line, At(column, line).rows);
        }
    }
    return picture;
}

std::vector<std::string> EmulatedPanelView::Text() const {
    std::vector<std::string> text;
    for (int32_t line = 0; line < lines_; ++line) {
        std::string row;
        for (int32_t column = 0; column < columns_; ++column) {
            const Cell cell = At(column, line);
            row += TextOf(cell.code, cell.custom);
        }
        text.push_back(row);
    }
    return text;
}

LcdView::LcdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines)
    : EmulatedPanelView(clock, base, columns, lines, kLcdRows),
      panel_(emu::LcdLayoutFor(columns, lines)) {
    port_.Attach(&panel_);
}

LcdView::~LcdView() {
    port_.Attach(nullptr);
}

EmulatedPanelView::Cell LcdView::At(int32_t column, int32_t line) const {
    const int32_t code = panel_.CellCode(column, line);
    if (code < 0) {
        return {code, false, kDarkRows};
    }
    if (code <= kLastCgramCode) {
        glyph_ = panel_.CellGlyph(column, line);
        return {code, true, glyph_.data()};
    }
    return {code, false, resources::kFontRows[code]};
}

VfdView::VfdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines)
    : EmulatedPanelView(clock, base, AtMost(columns, emu::EmulatedVfdModule::kColumns),
                        AtMost(lines, emu::EmulatedVfdModule::kLines),
                        emu::EmulatedVfdModule::kGlyphRows) {
    port_.Attach(&module_);
}

VfdView::~VfdView() {
    port_.Attach(nullptr);
}

// The module's own character set is drawn with the A00 glyphs, cut to its 7 rows: the text
// codes the plug-in sends agree with them; its user characters come from the module.
EmulatedPanelView::Cell VfdView::At(int32_t column, int32_t line) const {
    const auto code = static_cast<uint8_t>(module_.Line(line)[static_cast<size_t>(column)]);
    const int32_t user = code - emu::EmulatedVfdModule::kFirstUserCode;
    if (user >= 0 && user < emu::EmulatedVfdModule::kUserCharCount) {
        glyph_ = module_.Glyph(user);
        return {code, true, glyph_.data()};
    }
    return {code, false, resources::kFontRows[code]};
}

}  // namespace dotmq::tools
