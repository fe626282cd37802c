// The plug-in's one text form: UTF-8, zero-terminated.
//
// Texts enter as the player or the file gives them and are turned into UTF-8 there; limits are
// counted in characters and a text is never cut inside a character. A byte that does not start
// a well-formed UTF-8 sequence is read as the character of the same number (its Latin-1
// meaning), so a stray byte of some other encoding still shows as one character.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dotmq::text {

// The most bytes one character takes in UTF-8.
constexpr size_t kMostBytesPerChar = 4;

// Bytes below this are ASCII characters, each one character by itself; every byte of a longer
// sequence is at or above it.
constexpr uint32_t kAsciiEnd = 0x80;

// What a value that is no character becomes.
constexpr uint32_t kReplacementChar = 0xFFFD;

// The buffer size, terminating zero included, that holds `characters` characters of any kind.
constexpr size_t BytesFor(size_t characters) {
    return characters * kMostBytesPerChar + 1;
}

// The character that starts at *p (which is not the terminating zero), moving *p past it.
uint32_t DecodeNext(const char*& p);

// Writes `codePoint` as UTF-8 into out (room for kMostBytesPerChar bytes); a value that is no
// character (a surrogate, past U+10FFFF) is written as kReplacementChar. Returns the bytes written.
size_t Encode(uint32_t codePoint, char* out);

// Characters of a zero-terminated text; 0 for null.
size_t CharCount(const char* text);

// Copies up to `mostChars` characters of `text` into `out` (outSize bytes, at least 1), as many
// as fit whole, and terminates it; the copy may overlap the source when out <= text. Returns the
// bytes copied.
size_t CopyChars(const char* text, size_t mostChars, char* out, size_t outSize);

// True when every byte of the text belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(const char* text);

// The `count` bytes of Latin-1 text at `in` (a zero byte ends it earlier) as UTF-8 in `out`, cut
// to whole characters that fit outSize - 1 bytes and terminated. Returns the bytes written.
size_t Latin1ToUtf8(const uint8_t* in, size_t count, char* out, size_t outSize);

}  // namespace dotmq::text
