// What the bar and line glyphs are made of.
#pragma once

#include <cstdint>

namespace dotmq::vis {

// A lit dot row: every bit set, of which the display uses its cell width's low bits.
constexpr uint8_t kLitRow = 0xFF;
// The row buffer the glyphs are built in; cells this tall or taller get no glyphs.
constexpr int32_t kGlyphRowLimit = 60;
// The blank that an empty bar cell shows, through the display's translation table.
constexpr int32_t kBlankCode = ' ';

}  // namespace dotmq::vis
