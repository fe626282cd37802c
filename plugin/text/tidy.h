// Texts from outside made fit for a character panel, one cell a character. Every text that the
// plug-in is given (tags, the player's titles and file names, the settings file's texts) passes
// here before it is kept, so that a device is never sent a control code it would obey (an
// HD44780 shows codes 0 to 7 as custom characters, a serial module clears its screen on 0x0C)
// and every character kept takes exactly one cell:
// - a tab or a line end (LF, CR, NEL, U+2028, U+2029) becomes one space, a run of them too;
// - every other control code (below 0x20, 0x7F, 0x80 to 0x9F) goes;
// - a mark after its letter makes one character with it where Unicode has that character
//   (e + U+0301 is é, as NFC makes it), and goes where it has none; a mark with nothing before
//   it goes too;
// - characters that are never drawn go: zero-width spaces and joiners, bidirectional marks,
//   variation selectors, the byte-order mark.
// The custom characters that a layout asks for itself (icons, the bar, the visualizations) are
// drawn as codes, never through a text, so nothing of them is lost here.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>

namespace dotmq::text {

// Tidies up to `mostChars` characters of the UTF-8 `text` into `out` (outSize bytes, at least
// 1), as many as fit whole, and terminates it. The tidy text is never longer than the text, so
// `out` may be `text` itself or lie before it. Returns the bytes written.
size_t TidyChars(const char* text, size_t mostChars, char* out, size_t outSize);

// The whole of `text`, tidied.
std::string Tidy(std::string text);

}  // namespace dotmq::text
