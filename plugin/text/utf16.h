// UTF-16, the form of the player's wide texts, to and from the plug-in's UTF-8 (text/utf8.h).
//
// A UTF-16 unit is a character of the first plane by itself, or one half of a pair of
// surrogates, a high one then a low one, that together hold a character past it. A surrogate
// without its partner (a lone one, a pair cut short or given in the wrong order) is no
// character; what it becomes is the caller's choice, as the player's answers show U+FFFD there
// and a mended ID3v2 text '?'.
//
// The wchar_t forms are for the file-information requests, which hold wchar_t texts: UTF-16 on
// the player's system, where wchar_t has 16 bits; one character a unit where wchar_t is wider.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plugin/text/utf8.h"

namespace dotmq::text {

// The zero-terminated UTF-16 `text` as UTF-8; each surrogate without its partner becomes the
// character `lone`.
std::string Utf16ToUtf8(const char16_t* text, uint32_t lone = kReplacementChar);
std::string Utf16ToUtf8(const wchar_t* text, uint32_t lone = kReplacementChar);

// The UTF-8 `text` (read as DecodeNext reads it, a stray byte its Latin-1 character) as UTF-16
// in `out` (`capacity` units, at least 1): as many whole characters as fit capacity - 1 units,
// so a pair is never split, and a terminating zero. Returns the units written before the zero.
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t capacity);
size_t Utf8ToUtf16(const char* text, wchar_t* out, size_t capacity);

}  // namespace dotmq::text
