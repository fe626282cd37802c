// The character generator of the simulated panel (HD44780U, ROM code A00, 5 x 8 dots), made by
// the build from hd44780_a00.txt: the same glyphs that bitmap resource 201 carries in the DLL.
//
// Read-only data, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dotmq::resources {

constexpr int kFontCodes = 256;
constexpr int kFontRowsPerGlyph = 8;
constexpr int kFontResourceId = 201;  // the bitmap resource of the window's font strip

// Glyph rows by code, top row first; the low 5 bits are the dots, 0x10 the leftmost.
extern const uint8_t kFontRows[kFontCodes][kFontRowsPerGlyph];

// Bitmap resource 201 byte for byte as the DLL holds it: a 40-byte header, a colour table of
// two entries and 8 scan lines of 256 bytes, the top glyph row stored first (font_strip.cmake
// says why).
constexpr size_t kFontResourceSize = 40 + 2 * 4 + 8 * 256;
extern const uint8_t kFontResource[kFontResourceSize];

}  // namespace dotmq::resources
