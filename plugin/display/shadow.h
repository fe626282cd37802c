// What a device shows, as last sent to it: the code in every cell, the dot rows of every custom
// character and where the device's write position stands. A display sends only what differs
// from it, and a device that cannot confirm what it was sent has the shadow doubt it.
//
// Each cell and glyph is one of three: unknown (nothing sent since the device was opened,
// re-initialised or resized: the device may show anything), sent (the device took it) or
// doubtful (sent, but the device could not confirm it: a busy flag that never cleared). Only a
// sent cell or glyph counts as shown; a doubtful one keeps its content so that a rewrite can send
// it again.
//
// Positions off the grid are ignored by the setters and never count as shown. Not thread-safe:
// it belongs to the display that owns it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotmq {

class Shadow {
  public:
    // The most custom characters and dot rows a glyph of any device has.
    static constexpr int32_t kMostGlyphs = 8;
    static constexpr int32_t kMostGlyphRows = 8;

    // A grid of columns x lines, every cell and glyph unknown, the write position too. Sizes
    // below 1 give an empty grid.
    void Resize(int32_t columns, int32_t lines);
    // Every cell and glyph unknown and the write position too: the device may show anything.
    void Forget();
    // Every cell and glyph that was sent becomes doubtful, and the write position unknown.
    void Doubt();
    // Every cell shows `blank` (the device was cleared); glyphs stay.
    void Blank(uint8_t blank);
    // One cell, or one glyph, unknown: it is sent again whatever it holds.
    void ForgetCell(int32_t column, int32_t line);
    void ForgetGlyph(int32_t index);

    // Whether the cell shows `code` for sure. Inline: every character drawn asks it.
    bool Shows(int32_t column, int32_t line, uint8_t code) const {
        if (!Contains(column, line)) {
            return false;
        }
        const size_t at = IndexOf(column, line);
        return states_[at] == State::Sent && codes_[at] == code;
    }
    // How many of the `count` codes at `codes` the cells from (column, line) on show for sure,
    // counted from the first and never past the end of the line.
    int32_t ShownRun(int32_t column, int32_t line, const uint8_t* codes, int32_t count) const;
    // The cell was sent `code`.
    void Record(int32_t column, int32_t line, uint8_t code);
    // Whether the cell has content to rewrite (sent or doubtful), and that content.
    bool Has(int32_t column, int32_t line) const;
    uint8_t Code(int32_t column, int32_t line) const;

    // Whether glyph `index` has the `count` rows at `rows` for sure (false for a count of 0 or
    // above kMostGlyphRows, and for an index of no glyph).
    bool HasGlyph(int32_t index, const uint8_t* rows, int32_t count) const;
    // Glyph `index` was sent `count` rows (ignored outside the bounds above); `rows` may be
    // what GlyphRows gave for it.
    void RecordGlyph(int32_t index, const uint8_t* rows, int32_t count);
    // Whether the glyph has rows to rewrite, and those rows (kMostGlyphRows of them).
    bool HasGlyphRows(int32_t index) const;
    const uint8_t* GlyphRows(int32_t index) const;

    // The device's write position: known to be at a cell, or unknown.
    bool At(int32_t column, int32_t line) const {
        return knowsPosition_ && column == column_ && line == line_;
    }
    void MoveTo(int32_t column, int32_t line);
    void LosePosition() { knowsPosition_ = false; }

  private:
    enum class State : uint8_t { Unknown, Sent, Doubtful };
    // Eight sent states, to compare a run of states with at once.
    static constexpr State kAllSent[8] = {State::Sent, State::Sent, State::Sent, State::Sent,
                                          State::Sent, State::Sent, State::Sent, State::Sent};
    struct Glyph {
        std::array<uint8_t, kMostGlyphRows> rows = {};
        State state = State::Unknown;
    };

    bool Contains(int32_t column, int32_t line) const {
        return column >= 0 && column < columns_ && line >= 0 && line < lines_;
    }
    size_t IndexOf(int32_t column, int32_t line) const {
        return static_cast<size_t>(line) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }

    int32_t columns_ = 0;
    int32_t lines_ = 0;
    // Line by line, columns_ each: the code of every cell and its state, apart so that a run of
    // cells compares several at a time.
    std::vector<uint8_t> codes_;
    std::vector<State> states_;
    std::array<Glyph, kMostGlyphs> glyphs_ = {};
    bool knowsPosition_ = false;
    int32_t column_ = 0;
    int32_t line_ = 0;
};

}  // namespace dotmq
