// What the bar and line glyphs are made of.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"

namespace dotmq::vis {

// A lit dot row: every bit set, of which the display uses its cell width's low bits.
constexpr uint8_t kLitRow = 0xFF;
// The row buffer the glyphs are built in; cells this tall or taller get no glyphs.
constexpr int32_t kGlyphRowLimit = 60;
// The dot rows of the display's cells when it has a custom character for each of them and they
// fit the row buffer: the bar and line glyphs take one character per row. Else 0: no glyphs.
inline int32_t RowsWithAGlyphEach(CharDisplay& display) {
    const int32_t rows = display.CharHeight();
    const int32_t customChars = display.CustomCharCount();
    return customChars < rows || rows >= kGlyphRowLimit ? 0 : rows;
}

// The blank that an empty bar cell shows, through the display's translation table.
constexpr int32_t kBlankCode = ' ';

}  // namespace dotmq::vis
