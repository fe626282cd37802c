// The system's code page: what texts that are not UTF-8 (a settings file saved as "ANSI", the
// player's narrow answers) are written in.
#pragma once

#include <string>

namespace dotmq::platform {

class CodePage {
  public:
    // `text`, read in the system code page, as UTF-8 (MultiByteToWideChar with CP_ACP). Any
    // thread may call.
    virtual std::string ToUtf8(const char* text) = 0;

  protected:
    ~CodePage() = default;
};

}  // namespace dotmq::platform
