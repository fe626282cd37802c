// Texts that come from the system in no stated encoding: a settings file (saved as UTF-8 by
// today's editors, in the code page by older ones) and the player's narrow answers.
#pragma once

#include <string>

namespace dotmq::text {

// `text` as UTF-8: as it is when it is well-formed UTF-8, otherwise read in the system's code
// page (platform::CodePage). Null gives the empty text. Any thread.
std::string FromSystemText(const char* text);

}  // namespace dotmq::text
