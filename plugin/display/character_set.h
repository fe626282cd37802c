// The character sets a panel can show, and the folding of any character to one of them.
//
// Texts are UTF-8 inside the plug-in; each character becomes one code of the panel's set at the
// display. The tables behind FoldChar are made at build time from Unicode's own data
// (make_fold_tables.py, from Python's unicodedata): a character the set has goes to its code,
// an accented letter the set lacks to its base letter (é to e, Å to A), anything else to
// kReplacementChar.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>

namespace dotmq {

enum class CharacterSet {
    A00,     // the HD44780's Japanese ROM, which every module has and the window draws
    A02,     // the HD44780's European ROM: ASCII and the Latin-1 letters at their own codes
    Raw,     // each character below 256 as its own code, as the panel got bytes before
    Latin1,  // a serial board whose firmware takes bytes above 0x7F as Latin-1 and puts them on
             // its A00 ROM itself: the Latin-1 byte of a character that has one
    Ascii,   // ASCII only: the VFD module
};

// What a character the set cannot show at all becomes.
constexpr uint8_t kReplacementChar = '?';

// The settings names of the sets [Panel] CharacterSet takes, each at the index of its set's
// value; null ends the list.
constexpr const char* kCharacterSetNames[] = {"A00", "A02", "Raw", "Latin1", nullptr};

// The set of a name of kCharacterSetNames, matched without regard to case. False for any
// other name.
bool ParseCharacterSet(const char* name, CharacterSet* out);

// The panel code for Unicode character `codePoint` in `set`. Codes below 32 pass as they are in
// every set: they are the custom characters.
uint8_t FoldChar(CharacterSet set, uint32_t codePoint);

// The codes of U+0000 to U+007F in `set`, 128 of them: entry c is FoldChar(set, c). Texts are
// mostly ASCII, so the display folds them through this without decoding or searching.
const uint8_t* AsciiCodes(CharacterSet set);

// The character that code `code` of `set` shows on the panel (A00 and A02 as their ROMs have
// them, Latin1 as its Latin-1 byte, Ascii as ASCII, Raw as A00), the one whose folding the
// code stands for; 0 for a code that shows none (custom characters, blank ROM cells).
uint32_t ShownChar(CharacterSet set, uint8_t code);

// Sets `translation` to the send table of a device with the A00 ROM behind it (the LCD panel and
// the serial modules), what PutChar and PutString send for a code when asked to translate: codes
// below 0x80 as FoldChar(A00) gives them, so a code and the character it stands for look alike
// (the backslash as `/`, the tilde as `-`); the codes above, from DOS (code page 850) and
// Windows (Latin-1) texts, as the ROM's look-alike where it has one and as themselves elsewhere.
void ApplyA00Translation(uint8_t (&translation)[256]);

}  // namespace dotmq
