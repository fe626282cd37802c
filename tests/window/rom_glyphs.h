// The font table of the window as a set of glyphs for the predicted pictures: the A00 codes as
// the build made them from hd44780_a00.txt, custom characters 0 to 7 blank.
#pragma once

#include <array>
#include <cstdint>

#include "plugin/resources/font_a00.h"

namespace dotmq {

// Rows by code, top first; the same type as host::GlyphSet.
using RomGlyphSet = std::array<std::array<uint8_t, 8>, 256>;

inline RomGlyphSet RomGlyphs() {
    constexpr int kCustomChars = 8;
    RomGlyphSet glyphs{};
    for (int code = kCustomChars; code < resources::kFontCodes; ++code) {
        for (int row = 0; row < resources::kFontRowsPerGlyph; ++row) {
            glyphs[code][row] = resources::kFontRows[code][row];
        }
    }
    return glyphs;
}

}  // namespace dotmq
