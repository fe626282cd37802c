/*
 * Turns the icon settings into single character cells and draws them from the player's state. Load
 * fixes the positions and settles a code for each symbol, DefineIconChars sends glyphs for the
 * symbols that need one, and the draw methods then write the codes. All three steps share
 * symbols_, so loading comes first and the glyphs must be defined before a custom character is
 * drawn. A Symbol's numeric value indexes both kSymbols and symbols_, which keeps keys, built-in
 * glyph and code of one symbol together.
 */
#include "plugin/layout/icons.h"

#include <cstdio>

#include "plugin/layout/layout_keys.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"

namespace dotmq::layout {

namespace {

// Built-in glyphs, top row first; bit value 16 is the leftmost of the five dots.
constexpr uint8_t kPlayGlyph[kGlyphRows] = {
    0b10000,  // #....   a triangle pointing right
    0b11000,  // ##...
    0b11100,  // ###..
    0b11110,  // ####.
    0b11100,  // ###..
    0b11000,  // ##...
    0b10000,  // #....
    0b00000,  // .....
};
constexpr uint8_t kBlockGlyph[kGlyphRows] = {
    0b00000,  // .....   a filled block: stop, and shuffle and repeat by default
    0b11111,  // #####
    0b11111,  // #####
    0b11111,  // #####
    0b11111,  // #####
    0b11111,  // #####
    0b00000,  // .....
    0b00000,  // .....
};
constexpr uint8_t kPauseGlyph[kGlyphRows] = {
    0b00000,  // .....   two bars
    0b11011,  // ##.##
    0b11011,  // ##.##
    0b11011,  // ##.##
    0b11011,  // ##.##
    0b11011,  // ##.##
    0b11011,  // ##.##
    0b00000,  // .....
};
constexpr uint8_t kMonoGlyph[kGlyphRows] = {
    0b00000,  // .....   a small M in the lower rows
    0b00000,  // .....
    0b00000,  // .....
    0b11011,  // ##.##
    0b10101,  // #.#.#
    0b10101,  // #.#.#
    0b10001,  // #...#
    0b00000,  // .....
};
constexpr uint8_t kStereoGlyph[kGlyphRows] = {
    0b00000,  // .....
    0b00010,  // ...#.
    0b01011,  // .#.##
    0b10010,  // #..#.
    0b11010,  // ##.#.
    0b01010,  // .#.#.
    0b10001,  // #...#
    0b00000,  // .....
};

// Per symbol, in the order of Symbol: its built-in glyph and its two keys.
struct SymbolKeys {
    const uint8_t* glyph;
    const char* codeKey;   // a character code of the user's (default NOT_SET)
    const char* glyphKey;  // the number of its glyph section (default: the built-in glyph)
};
constexpr SymbolKeys kSymbols[kSymbolCount] = {
    {kPlayGlyph, "iconplaychar", "iconplay"},       {kBlockGlyph, "iconstopchar", "iconstop"},
    {kPauseGlyph, "iconpausechar", "iconpause"},    {kMonoGlyph, "iconmonochar", "iconmono"},
    {kStereoGlyph, "iconstereochar", "iconstereo"}, {kBlockGlyph, "iconshufflechar", "iconshuffle"},
    {kBlockGlyph, "iconrepeatchar", "iconrepeat"},
};
// Lies above kBuiltInGlyphSection, so DefineIconChar takes its built-in branch without reading any
// section.
constexpr int32_t kDefaultGlyphSection = 9999;  // the built-in glyph

constexpr int32_t kGlyphRowChars = 5;        // characters of a row that count, left dot first
constexpr uint32_t kGlyphRowBufferSize = 6;  // so characters past the fifth are never seen
constexpr char kLitDot = '1';
constexpr uint8_t kLeftmostDot = 0b10000;

constexpr int32_t kMonoChannels = 1;  // a count below this: the player did not say
constexpr int32_t kStereoChannels = 2;
constexpr int32_t kBlank = ' ';

platform::Settings& Settings() {
    return platform::Service<platform::Settings>();
}

}  // namespace

// The symbol is used as an index unchecked. The pointer leads to kGlyphRows bytes of constant
// data, which the caller does not own.
const uint8_t* BuiltInGlyph(Symbol symbol) {
    return kSymbols[static_cast<int32_t>(symbol)].glyph;
}

const char* SymbolCodeKey(Symbol symbol) {
    return kSymbols[static_cast<int32_t>(symbol)].codeKey;
}

// ReadPosition yields NOT_SET for a missing key, and the strict upper bound rejects it, so one
// missing coordinate is enough to hide the icon. The panel's size is not considered here.
bool Icons::Position::Used() const {
    return column >= 0 && column < platform::NOT_SET && line >= 0 && line < platform::NOT_SET;
}

Icons::Position Icons::ReadPosition(const char* columnKey, const char* lineKey,
                                    const char* path) const {
    return {Settings().ReadInt(keys::kPlayItems, columnKey, platform::NOT_SET, path),
            Settings().ReadInt(keys::kPlayItems, lineKey, platform::NOT_SET, path)};
}

void Icons::Load(const char* path) {
    playStatus_ = ReadPosition(kPlayStatusIconKeys.column, kPlayStatusIconKeys.line, path);
    channel_ = ReadPosition(kChannelIconKeys.column, kChannelIconKeys.line, path);
    shuffle_ = ReadPosition(kShuffleIconKeys.column, kShuffleIconKeys.line, path);
    repeat_ = ReadPosition(kRepeatIconKeys.column, kRepeatIconKeys.line, path);
    // Numbering starts afresh, so a repeated Load does not carry on from the earlier count.
    customChars_ = 0;
    for (int32_t i = 0; i < kSymbolCount; ++i) {
        const int32_t code =
            Settings().ReadInt(keys::kPlayItems, kSymbols[i].codeKey, platform::NOT_SET, path);
        // Only symbols without a user code use up a number. With codes given for stop and mono
        // alone, play gets 0, pause 1, stereo 2, shuffle 3 and repeat 4, and customChars_ ends at
        // 5.
        if (code != platform::NOT_SET) {
            // Just the low byte is kept: 321 becomes 65, and -1 becomes 255.
            symbols_[i].code = static_cast<uint8_t>(code & 0xFF);
            // Marks the symbol so that DefineIconChars passes over it and the user's character
            // keeps its own glyph.
            symbols_[i].section = platform::NOT_SET;
        } else {
            symbols_[i].code = static_cast<uint8_t>(customChars_++);
            symbols_[i].section = Settings().ReadInt(keys::kPlayItems, kSymbols[i].glyphKey,
                                                     kDefaultGlyphSection, path);
        }
    }
}

// Relies on Load having run: until then each symbol holds code 0 and section 0, so all of them
// would go to the same character.
void Icons::DefineIconChars(CharDisplay& display, const char* path) const {
    for (int32_t i = 0; i < kSymbolCount; ++i) {
        if (symbols_[i].section != platform::NOT_SET) {
            DefineIconChar(display, symbols_[i].code, symbols_[i].section, kSymbols[i].glyph, path);
        }
    }
}

void Icons::DefineIconChar(CharDisplay& display, int32_t code, int32_t section,
                           const uint8_t* builtIn, const char* path) {
    // Past this check the section is 0 to 999, so the name is at most "c999" and fits its buffer.
    if (section >= kBuiltInGlyphSection || section < 0) {
        display.DefineChar(code, builtIn);
        return;
    }
    char sectionName[16];
    std::snprintf(sectionName, sizeof sectionName, "c%d", static_cast<int>(section));
    // Rows are gathered here and sent only once all eight are read, so a drawing that breaks off
    // midway never mixes with the built-in glyph.
    uint8_t rows[kGlyphRows] = {};
    for (int32_t row = 0; row < kGlyphRows; ++row) {
        char key[4];
        std::snprintf(key, sizeof key, "%d", static_cast<int>(row));
        char text[kGlyphRowBufferSize];
        if (Settings().ReadText(sectionName, key, "", text, sizeof text, path) <
            static_cast<uint32_t>(kGlyphRowChars)) {
            display.DefineChar(code, builtIn);
            return;
        }
        for (int32_t dot = 0; dot < kGlyphRowChars; ++dot) {
            // Each '1' sets one bit, counted from the left: "01010" sets 0b01000 at dot 1 and
            // 0b00010 at dot 3, giving 0b01010. Any other character leaves its dot dark.
            if (text[dot] == kLitDot) {
                rows[row] |= static_cast<uint8_t>(kLeftmostDot >> dot);
            }
        }
    }
    display.DefineChar(code, rows);
}

void Icons::DrawChannelIcon(CharDisplay& display, const player::PlayerState& player) const {
    if (!channel_.Used()) {
        return;
    }
    display.SetCursor(channel_.column, channel_.line);
    const int32_t channels = player.GetChannelCount();
    // No channel count (0: the player never said, as some never do) is neither mono nor stereo.
    if (channels < kMonoChannels) {
        // Written rather than skipped, so that a symbol from an earlier track does not stay in the
        // cell.
        display.PutChar(kBlank, kTranslate);
        return;
    }
    // More than two channels also count as stereo, so 6 shows the stereo symbol.
    const Symbol symbol = channels >= kStereoChannels ? Symbol::Stereo : Symbol::Mono;
    display.PutChar(Code(symbol), kNoTranslation);
}

// Each icon is placed and drawn independently, so hiding one does not affect the others. Where two
// share a cell the later one wins, repeat last.
void Icons::DrawStatusIcons(CharDisplay& display, const player::PlayerState& player) const {
    if (playStatus_.Used()) {
        display.SetCursor(playStatus_.column, playStatus_.line);
        const int32_t status = player.GetPlayStatus();
        const Symbol symbol = status == player::kStatusPlaying  ? Symbol::Play
                              : status == player::kStatusPaused ? Symbol::Pause
                                                                : Symbol::Stop;
        display.PutChar(Code(symbol), kNoTranslation);
    }
    if (shuffle_.Used()) {
        DrawSwitch(display, shuffle_, player.IsShuffleOn(), Symbol::Shuffle);
    }
    if (repeat_.Used()) {
        DrawSwitch(display, repeat_, player.IsRepeatOn(), Symbol::Repeat);
    }
}

// Does not test the position itself; DrawStatusIcons calls it only for positions that are Used.
void Icons::DrawSwitch(CharDisplay& display, const Position& position, bool on,
                       Symbol symbol) const {
    display.SetCursor(position.column, position.line);
    if (on) {
        display.PutChar(Code(symbol), kNoTranslation);
    } else {
        display.PutChar(kBlank, kTranslate);
    }
}

}  // namespace dotmq::layout
