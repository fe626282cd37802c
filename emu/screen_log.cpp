/*
 * Formats the entries of a screen log: one function spells glyph rows as hex, the other writes a
 * heading and its screen lines to an open file.
 */
#include "emu/screen_log.h"

namespace dotmq::emu {

std::string GlyphsLine(const std::function<GlyphRows(int32_t index)>& glyph) {
    std::string line = "glyphs ";
    for (int32_t index = 0; index < kLoggedGlyphs; ++index) {
        for (uint8_t row : glyph(index)) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", row);
            line += hex;
        }
    }
    return line;
}

void AppendScreen(std::FILE* file, const char* heading, const std::vector<std::string>& screen) {
    std::fprintf(file, "== %s\n", heading);
    for (const std::string& line : screen) {
        // Written by length, because a line may hold character code 0, which would end a %s string
        // early.
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    }
}

}  // namespace dotmq::emu
