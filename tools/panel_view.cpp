#include "panel_view.h"

#include "emu/panel_rig.h"
#include "resources/font_a00.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kLastCgramCode = 15;  // codes 8 to 15 show CGRAM characters 0 to 7 again
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7D;  // 0x7E and 0x7F are arrows in the A00 table
constexpr char kCustomText = '*';
constexpr char kOtherText = '?';
constexpr uint8_t kDarkCode = ' ';  // what a dark cell is drawn as

// The glyphs of the window's font, custom characters blank.
const host::GlyphSet& FontGlyphs() {
    static const host::GlyphSet glyphs =
        host::GlyphsFromResource(resources::kFontResource, resources::kFontResourceSize);
    return glyphs;
}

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
                                     int32_t lines)
    : port_(clock, base, emu::PortKind::Bidirectional), columns_(columns), lines_(lines) {}

// Each cell drawn from the window's font, a custom one from the device's own character memory.
host::PanelPicture EmulatedPanelView::Picture(int32_t zoom) const {
    host::GlyphSet glyphs = FontGlyphs();
    std::vector<uint8_t> codes;
    for (int32_t line = 0; line < lines_; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            const Cell cell = At(column, line);
            const uint8_t code = cell.code < 0 ? kDarkCode : static_cast<uint8_t>(cell.code);
            if (cell.custom) {
                glyphs[code] = {};
                for (size_t row = 0;
                     row < glyphs[code].size() && row < static_cast<size_t>(cell.rowCount); ++row) {
                    glyphs[code][row] = cell.rows[row];
                }
            }
            codes.push_back(code);
        }
    }
    return host::DrawPanel(columns_, lines_, zoom, codes, glyphs);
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
    : EmulatedPanelView(clock, base, columns, lines), panel_(emu::LcdLayoutFor(columns, lines)) {
    port_.Attach(&panel_);
}

LcdView::~LcdView() {
    port_.Attach(nullptr);
}

EmulatedPanelView::Cell LcdView::At(int32_t column, int32_t line) const {
    const int32_t code = panel_.CellCode(column, line);
    if (code >= 0 && code <= kLastCgramCode) {
        glyph_ = panel_.CellGlyph(column, line);
        return {code, true, glyph_.data(), static_cast<int32_t>(glyph_.size())};
    }
    return {code, false, nullptr, 0};
}

VfdView::VfdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines)
    : EmulatedPanelView(clock, base, AtMost(columns, emu::EmulatedVfdModule::kColumns),
                        AtMost(lines, emu::EmulatedVfdModule::kLines)) {
    port_.Attach(&module_);
}

VfdView::~VfdView() {
    port_.Attach(nullptr);
}

// The module's own character set is drawn with the A00 glyphs (the text codes the plug-in
// sends agree with them), its user characters from the module, 7 rows in a cell of 8.
EmulatedPanelView::Cell VfdView::At(int32_t column, int32_t line) const {
    const auto code = static_cast<uint8_t>(module_.Line(line)[static_cast<size_t>(column)]);
    const int32_t user = code - emu::EmulatedVfdModule::kFirstUserCode;
    if (user >= 0 && user < emu::EmulatedVfdModule::kUserCharCount) {
        glyph_ = module_.Glyph(user);
        return {code, true, glyph_.data(), emu::EmulatedVfdModule::kGlyphRows};
    }
    return {code, false, nullptr, 0};
}

}  // namespace dotmq::tools
