// Mending the text of an ID3v2 text or comment frame that is not well-formed in its encoding, so
// that the tag library, which drops a whole text at the first bad sequence, reads what can be
// read: one '?' for each bad sequence.
//
// Pure; any thread.
#pragma once

#include <tbytevector.h>

namespace dotmq::player {

// ID3v2's text encodings, the first byte of a text frame's body.
constexpr unsigned char kEncodingLatin1 = 0;
constexpr unsigned char kEncodingUtf16 = 1;  // each text opens with a byte-order mark
constexpr unsigned char kEncodingUtf16Be = 2;
constexpr unsigned char kEncodingUtf8 = 3;

// `body` is a frame's body from its encoding byte on, with `prefix` bytes after that byte that
// are no text (a comment's language); the texts follow, each ended by the encoding's zero.
// Returns the body mended, of the same length, or an empty vector when it needs no mending:
//  - UTF-8: each invalid sequence (a stray byte, a sequence cut short, an overlong form, a
//    surrogate) becomes one '?';
//  - UTF-16: a surrogate without its partner becomes '?'; a text without a byte-order mark is
//    read in the order its zero bytes suggest (big-endian when they do not tell); the body
//    comes back as UTF-16BE without marks;
// and the room the mending freed at the end is zeros, which the library takes as the end of the
// texts.
TagLib::ByteVector MendFrameText(const TagLib::ByteVector& body, unsigned int prefix);

}  // namespace dotmq::player
