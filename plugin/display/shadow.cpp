#include "plugin/display/shadow.h"

#include <algorithm>
#include <cstring>

namespace dotmq {

namespace {

constexpr int32_t kCellsAtOnce = 8;  // cells ShownRun compares as one word

// Whether the eight bytes at a and at b are the same.
bool Same(const void* a, const void* b) {
    uint64_t left = 0;
    uint64_t right = 0;
    std::memcpy(&left, a, sizeof left);
    std::memcpy(&right, b, sizeof right);
    return left == right;
}

}  // namespace

void Shadow::Resize(int32_t columns, int32_t lines) {
    if (columns < 1 || lines < 1) {
        columns = 0;
        lines = 0;
    }
    columns_ = columns;
    lines_ = lines;
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(lines);
    codes_.assign(cells, 0);
    states_.assign(cells, State::Unknown);
    Forget();
}

void Shadow::Forget() {
    std::fill(states_.begin(), states_.end(), State::Unknown);
    for (Glyph& glyph : glyphs_) {
        glyph.state = State::Unknown;
    }
    knowsPosition_ = false;
}

void Shadow::ForgetCell(int32_t column, int32_t line) {
    if (Contains(column, line)) {
        states_[IndexOf(column, line)] = State::Unknown;
    }
}

void Shadow::ForgetGlyph(int32_t index) {
    if (index >= 0 && index < kMostGlyphs) {
        glyphs_[static_cast<size_t>(index)].state = State::Unknown;
    }
}

void Shadow::Doubt() {
    for (State& state : states_) {
        state = state == State::Sent ? State::Doubtful : state;
    }
    for (Glyph& glyph : glyphs_) {
        glyph.state = glyph.state == State::Sent ? State::Doubtful : glyph.state;
    }
    knowsPosition_ = false;
}

void Shadow::Blank(uint8_t blank) {
    std::fill(codes_.begin(), codes_.end(), blank);
    std::fill(states_.begin(), states_.end(), State::Sent);
}

int32_t Shadow::ShownRun(int32_t column, int32_t line, const uint8_t* codes, int32_t count) const {
    if (!Contains(column, line)) {
        return 0;
    }
    const int32_t most = count < columns_ - column ? count : columns_ - column;
    const size_t at = IndexOf(column, line);
    const uint8_t* shownCodes = codes_.data() + at;
    const State* states = states_.data() + at;
    int32_t shown = 0;
    // Eight cells at a time while all eight are sent and show their codes; the last few of a
    // run of eight or more as its last eight, which may overlap those already compared; then
    // one at a time from the first that differs.
    while (most - shown >= kCellsAtOnce) {
        if (!Same(codes + shown, shownCodes + shown) || !Same(states + shown, kAllSent)) {
            break;
        }
        shown += kCellsAtOnce;
    }
    if (most - shown < kCellsAtOnce && shown < most && most >= kCellsAtOnce) {
        const int32_t last = most - kCellsAtOnce;
        if (Same(codes + last, shownCodes + last) && Same(states + last, kAllSent)) {
            return most;
        }
    }
    while (shown < most && states[shown] == State::Sent && shownCodes[shown] == codes[shown]) {
        ++shown;
    }
    return shown;
}

void Shadow::Record(int32_t column, int32_t line, uint8_t code) {
    if (Contains(column, line)) {
        const size_t at = IndexOf(column, line);
        codes_[at] = code;
        states_[at] = State::Sent;
    }
}

bool Shadow::Has(int32_t column, int32_t line) const {
    return Contains(column, line) && states_[IndexOf(column, line)] != State::Unknown;
}

uint8_t Shadow::Code(int32_t column, int32_t line) const {
    return Contains(column, line) ? codes_[IndexOf(column, line)] : 0;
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
    // Through a copy: `rows` may be the glyph's own (a rewrite sends GlyphRows), which clearing
    // the glyph first would wipe.
    std::array<uint8_t, kMostGlyphRows> copied = {};
    std::copy(rows, rows + count, copied.begin());
    Glyph& glyph = glyphs_[index];
    glyph.rows = copied;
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
