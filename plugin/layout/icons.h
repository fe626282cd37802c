// The four status icons (play status, channel mode, shuffle, repeat) and the seven symbols
// they show, each one character cell.
//
// A symbol is either a character code the user names ("icon...char") or a custom character
// that DefineIconChars gives a glyph: the built-in one, or one the user draws in a section
// "c%d". Custom characters are numbered from 0 in the order play, stop, pause, mono, stereo,
// shuffle, repeat, counting only the symbols without a code of the user's; this is the only
// place that defines them. Whatever defines custom characters after the layout's Start (the
// visualization does) replaces the icon glyphs in the characters it takes.
//
// Threads: Load, DefineIconChars and the first DrawChannelIcon on the host's thread during
// Init; the drawing at each tick on the worker thread.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/platform/settings.h"
#include "plugin/player/player_state.h"

namespace dotmq::layout {

enum class Symbol : int32_t { Play, Stop, Pause, Mono, Stereo, Shuffle, Repeat };
constexpr int32_t kSymbolCount = 7;

constexpr int32_t kGlyphRows = 8;               // rows a glyph is given with, top row first
constexpr int32_t kBuiltInGlyphSection = 1000;  // section numbers from here up (or below 0)
                                                // stand for the built-in glyph

// The built-in glyph of a symbol.
const uint8_t* BuiltInGlyph(Symbol symbol);

// The key that gives a symbol a character code of the user's instead of a custom character
// ("iconplaychar").
const char* SymbolCodeKey(Symbol symbol);

// The keys of a status icon's position in "PlayItems" (default NOT_SET each: no icon).
struct IconKeys {
    const char* column;
    const char* line;
};
constexpr IconKeys kPlayStatusIconKeys{"iconx", "icony"};   // play, stop or pause
constexpr IconKeys kChannelIconKeys{"sticonx", "sticony"};  // mono or stereo
constexpr IconKeys kShuffleIconKeys{"shufflex", "shuffley"};
constexpr IconKeys kRepeatIconKeys{"repeatx", "repeaty"};

class Icons {
  public:
    // Reads the icon keys of section "PlayItems" from the settings file at `path`: the four
    // positions, then for each symbol its code key or, without one, its glyph key.
    void Load(const char* path);

    // Defines the custom character of every symbol that has one, from its glyph section in
    // the settings file at `path` or from its built-in glyph.
    void DefineIconChars(CharDisplay& display, const char* path) const;
    // Gives custom character `code` the 8 rows of section "c<section>" (keys 0 to 7, the
    // first five characters of each, '1' a lit dot); the built-in glyph when the section
    // number stands for it or any row is missing or shorter than five characters.
    static void DefineIconChar(CharDisplay& display, int32_t code, int32_t section,
                               const uint8_t* builtIn, const char* path);

    // The mono or stereo symbol by the channel count of the track (mono for 1, stereo from 2),
    // a blank while the player has given no count.
    void DrawChannelIcon(CharDisplay& display, const player::PlayerState& player) const;
    // The play status (play, pause, or stop for anything else), then shuffle and repeat, each
    // a blank while off, as the player's last answers said.
    void DrawStatusIcons(CharDisplay& display, const player::PlayerState& player) const;

    // The character code that shows a symbol.
    uint8_t Code(Symbol symbol) const { return symbols_[Index(symbol)].code; }
    // How many custom characters the symbols take, codes 0 upward.
    int32_t CustomCharsUsed() const { return customChars_; }
    // Whether the symbol is a custom character the icons define (else a code of the user's),
    // and the number of its glyph section (kBuiltInGlyphSection and up, or below 0: built in).
    bool Defines(Symbol symbol) const {
        return symbols_[Index(symbol)].section != platform::NOT_SET;
    }
    int32_t GlyphSection(Symbol symbol) const { return symbols_[Index(symbol)].section; }

  private:
    struct Position {
        int32_t column;
        int32_t line;
        bool Used() const;
    };
    struct SymbolChar {
        uint8_t code = 0;
        int32_t section = 0;  // NOT_SET: a code of the user's, no character defined
    };
    static int32_t Index(Symbol symbol) { return static_cast<int32_t>(symbol); }
    Position ReadPosition(const char* columnKey, const char* lineKey, const char* path) const;
    // The symbol while `on`, else a blank.
    void DrawSwitch(CharDisplay& display, const Position& position, bool on, Symbol symbol) const;

    Position playStatus_{};
    Position channel_{};
    Position shuffle_{};
    Position repeat_{};
    SymbolChar symbols_[kSymbolCount];
    int32_t customChars_ = 0;
};

}  // namespace dotmq::layout
