#include "plugin/display/lcd/rom_translation.h"

namespace dotmq {

namespace {

// Character codes whose ROM cell (character set A00) does not look like the character, and the
// ROM code sent instead. The codes in come from DOS (code page 850) and Windows (Latin-1) texts.
struct Translation {
    uint8_t code;
    uint8_t panelCode;
};
constexpr Translation kTranslations[] = {
    {0x5C, 0x2F},  // backslash: the ROM has a yen sign there; a slash
    {0x7E, 0xF3},  // tilde: the ROM has a right arrow there; its wave
    {0x7F, 0xA1},  // DOS house sign: the ROM's left arrow; a small circle
    {0x81, 0xF5},  // DOS u umlaut: the ROM's u umlaut
    {0x94, 0xEF},  // DOS o umlaut: the ROM's o umlaut
    {0x9A, 0xF5},  // DOS U umlaut: the ROM has no capital, its u umlaut
    {0xA3, 0xE2},  // the ROM's beta
    {0xA8, 0x3F},  // DOS inverted question mark: a question mark
    {0xAD, 0x21},  // DOS inverted exclamation mark: an exclamation mark
    {0xDB, 0xFF},  // DOS full block: the ROM's all-dots cell
    {0xE1, 0xE2},  // DOS sharp s: the ROM's beta
    {0xEF, 0x60},  // DOS acute accent: the grave accent
    {0xF6, 0xEF},  // Latin-1 o umlaut: the ROM's o umlaut
    {0xFC, 0xF5},  // Latin-1 u umlaut: the ROM's u umlaut
    {0xFE, 0xDB},  // DOS small square: the ROM's open square
};

}  // namespace

void ApplyRomTranslation(uint8_t (&translation)[256]) {
    for (const Translation& entry : kTranslations) {
        translation[entry.code] = entry.panelCode;
    }
}

}  // namespace dotmq
