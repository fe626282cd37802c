// The player's wide texts (16-bit UTF-16 units) as the UTF-8 the plug-in keeps inside.
#pragma once

#include <string>

namespace dotmq::player {

// `text` (zero-terminated UTF-16) as UTF-8; a surrogate without its partner becomes U+FFFD.
// Any thread may call.
std::string FromUtf16(const char16_t* text);

}  // namespace dotmq::player
