#include "display/shadow.h"

#include <algorithm>

namespace dotmq {

void Shadow::Resize(int32_t columns, int32_t lines) {
    if (columns < 1 || lines < 1) {
        columns = 0;
        lines = 0;
    }
    columns_ = columns;
    lines_ = lines;
    cells_.assign(static_cast<size_t>(columns) * static_cast<size_t>(lines), Cell());
    Forget();
}

void Shadow::Forget() {
    for (Cell& cell : cells_) {
        cell.state = State::Unknown;
    }
    for (Glyph& glyph : glyphs_) {
        glyph.state = State::Unknown;
    }
    knowsPosition_ = false;
}

void Shadow::Doubt() {
    for (Cell& cell : cells_) {
        cell.state = cell.state == State::Sent ? State::Doubtful : cell.state;
    }
    for (Glyph& glyph : glyphs_) {
        glyph.state = glyph.state == State::Sent ? State::Doubtful : glyph.state;
    }
    knowsPosition_ = false;
}

void Shadow::Blank(uint8_t blank) {
    for (Cell& cell : cells_) {
        cell.code = blank;
        cell.state = State::Sent;
    }
}

void Shadow::Record(int32_t column, int32_t line, uint8_t code) {
    if (Contains(column, line)) {
        cells_[IndexOf(column, line)] = Cell{code, State::Sent};
    }
}

bool Shadow::Has(int32_t column, int32_t line) const {
    return Contains(column, line) && cells_[IndexOf(column, line)].state != State::Unknown;
}

uint8_t Shadow::Code(int32_t column, int32_t line) const {
    return Contains(column, line) ? cells_[IndexOf(column, line)].code : 0;
}

bool Shadow::HasGlyph(int32_t index, const uint8_t* rows, int32_t count) const {
    if (index < 0 || index >= kMostGlyphs || count < 1 || count > kMostGlyphRows ||
        glyphs_[index].state != State::Sent) {
        return false;
    }
    return std::equal(rows, rows + count, glyphs_[index].rows.begin());
}

void Shadow::RecordGlyph(int32_t index, const uint8_t* rows, int32_t count) {
    if (index < 0 || index >= kMostGlyphs || count < 1 || count > kMostGlyphRows) {
        return;
    }
    Glyph& glyph = glyphs_[index];
    glyph.rows.fill(0);
    std::copy(rows, rows + count, glyph.rows.begin());
    glyph.state = State::Sent;
}

bool Shadow::HasGlyphRows(int32_t index) const {
    return index >= 0 && index < kMostGlyphs && glyphs_[index].state != State::Unknown;
}

const uint8_t* Shadow::GlyphRows(int32_t index) const {
    return glyphs_[index].rows.data();
}

void Shadow::MoveTo(int32_t column, int32_t line) {
    knowsPosition_ = true;
    column_ = column;
    line_ = line;
}

}  // namespace dotmq
