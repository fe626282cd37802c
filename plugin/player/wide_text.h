// The player's wide texts (16-bit UTF-16 units) as the UTF-8 the plug-in keeps inside, and back.
#pragma once

#include <cstddef>
#include <string>

namespace dotmq::player {

// `text` (zero-terminated UTF-16) as UTF-8; a surrogate without its partner becomes U+FFFD.
// Any thread may call.
std::string FromUtf16(const char16_t* text);

// The same for a text of wchar_t, as the file-information requests hold them: UTF-16 on the
// player's system (a wchar_t of 16 bits), one character a unit where wchar_t is wider. Any
// thread may call.
std::string FromWide(const wchar_t* text);

// The UTF-8 `utf8` in such wchar_t units into `out`, cut to length - 1 units (a pair of
// surrogates never split) and terminated. Any thread may call.
void ToWide(const char* utf8, wchar_t* out, size_t length);

}  // namespace dotmq::player
