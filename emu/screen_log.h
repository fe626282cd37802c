// The form of the screen logs that the emulated panels keep for the Wine runners
// (tests/integration/screen_log.sh reads them): each entry is the line "== " and its heading,
// then the screen's lines; a snapshot of a panel with custom characters ends with the line
// "glyphs " and the dot rows of characters 0 to 7, eight each, two hex digits a row.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace dotmq::emu {

constexpr int32_t kLoggedGlyphs = 8;     // custom characters 0 to 7
constexpr int32_t kLoggedGlyphRows = 8;  // dot rows of each, top first

using GlyphRows = std::array<uint8_t, kLoggedGlyphRows>;

// The glyphs line, of the rows that `glyph` gives for each custom character.
std::string GlyphsLine(const std::function<GlyphRows(int32_t index)>& glyph);

// Writes one entry to `file` (not null): the heading's line, then `screen`.
void AppendScreen(std::FILE* file, const char* heading, const std::vector<std::string>& screen);

}  // namespace dotmq::emu
