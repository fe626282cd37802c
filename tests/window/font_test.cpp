// The window's font table, as the panel shows it: the telling glyphs of the A00 character
// generator, the blank codes and the empty underline row.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "plugin/display/character_set.h"
#include "plugin/resources/font_a00.h"
#include "plugin/resources/font_a02.h"

namespace dotmq {
namespace {

using resources::kFontRows;
using Rows = std::array<uint8_t, 8>;

Rows GlyphOf(int code) {
    Rows rows;
    for (int row = 0; row < 8; ++row) {
        rows[row] = kFontRows[code][row];
    }
    return rows;
}

TEST(WindowFont, TellingGlyphsAreTheA00Patterns) {
    struct Case {
        int code;
        Rows rows;
    };
    const Case cases[] = {
        {0x30, {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0x00}},  // 0
        {0x41, {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x00}},  // A
        {0x5C, {0x11, 0x0A, 0x1F, 0x04, 0x1F, 0x04, 0x04, 0x00}},  // yen sign
        {0x7E, {0x00, 0x04, 0x02, 0x1F, 0x02, 0x04, 0x00, 0x00}},  // right arrow
        {0x7F, {0x00, 0x04, 0x08, 0x1F, 0x08, 0x04, 0x00, 0x00}},  // left arrow
        {0xB1, {0x1F, 0x01, 0x05, 0x06, 0x04, 0x04, 0x08, 0x00}},  // katakana a
        {0xE7, {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01}},  // g, its descender in row 7
        {0xFF, {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}},  // all 40 dots
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlyphOf(c.code), c.rows) << "code 0x" << std::hex << c.code;
    }
}

TEST(WindowFont, BlankCodesAreExactlyTheListedOnes) {
    for (int code = 0; code < resources::kFontCodes; ++code) {
        const bool listedBlank = code <= 0x20 || (code >= 0x80 && code <= 0xA0) || code == 0xFE;
        EXPECT_EQ(GlyphOf(code) == Rows{}, listedBlank) << "code 0x" << std::hex << code;
    }
}

TEST(WindowFont, RowSevenIsEmptyBelowE0AndNoGlyphIsWiderThanFiveDots) {
    for (int code = 0; code < resources::kFontCodes; ++code) {
        if (code < 0xE0) {
            EXPECT_EQ(kFontRows[code][7], 0) << "code 0x" << std::hex << code;
        }
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(kFontRows[code][row] & ~0x1F, 0) << "code 0x" << std::hex << code;
        }
    }
}

// Every code that a text can be folded to on an A02 panel has a glyph in the window's A02 font:
// the arrows, Greek and Cyrillic letters that the folding sends are drawn, not left blank. The
// house at 0x7F, drawn here and in the public transcription alike, and the two-bar sign at 0xA0.
TEST(WindowFont, EveryCodeTheA02FoldingSendsIsDrawn) {
    bool sent[256] = {};
    for (uint32_t c = 0x20; c < 0x10000; ++c) {
        sent[FoldChar(CharacterSet::A02, c)] = true;
    }
    for (int code = 0x21; code < resources::kFontCodes; ++code) {
        if (!sent[code]) {
            continue;
        }
        bool lit = false;
        for (int row = 0; row < 8; ++row) {
            lit = lit || resources::kFontRowsA02[code][row] != 0;
        }
        EXPECT_TRUE(lit) << "code 0x" << std::hex << code << " is sent but drawn blank";
    }
    const uint8_t house[8] = {0x04, 0x0A, 0x11, 0x11, 0x11, 0x1F, 0x00, 0x00};
    const uint8_t bars[8] = {0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x00};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(resources::kFontRowsA02[0x7F][row], house[row]) << row;
        EXPECT_EQ(resources::kFontRowsA02[0xA0][row], bars[row]) << row;
    }
}

}  // namespace
}  // namespace dotmq
