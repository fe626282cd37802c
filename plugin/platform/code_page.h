// The system's code page: what texts that are not UTF-8 (a settings file saved as "ANSI", the
// player's narrow answers and questions) are written in.
#pragma once

#include <string>

namespace dotmq::platform {

class CodePage {
  public:
    // `text`, read in the system code page, as UTF-8 (MultiByteToWideChar with CP_ACP). Any
    // thread may call.
    virtual std::string ToUtf8(const char* text) = 0;

    // The UTF-8 `text` in the system code page, in *out (WideCharToMultiByte with CP_ACP, no
    // best-fit letters). False when the code page lacks one of its characters, which *out then
    // holds as the code page's default character: a file name of that kind names no file. Any
    // thread may call.
    virtual bool FromUtf8(const char* text, std::string* out) = 0;

  protected:
    ~CodePage() = default;
};

}  // namespace dotmq::platform
