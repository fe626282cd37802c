// Reading the settings file (a profile, or INI, file).
//
// The file is read afresh at every call, so an edit takes effect at the next read. Section and
// key names match without regard to letter case; a value is the text after the first '=' of
// the key's line, without the blanks around it and without one enclosing pair of single or
// double quotes. Any thread may call; the service keeps no state between calls.
#pragma once

#include <cstdint>

namespace dotmq::platform {

// The default that marks an integer key (or a position) as not given.
constexpr int32_t NOT_SET = 9999999;

class Settings {
  public:
    // An optional minus sign and decimal digits; characters after the number are ignored, a value
    // that does not begin with a number reads 0, a missing key or an empty value gives `fallback`.
    virtual int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                            const char* path) = 0;

    // Copies the value (or `fallback` when the key is missing) into `out`, cut to size - 1
    // characters and always zero-terminated when size is at least 1. Returns the number of
    // characters stored, without the terminator.
    virtual uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                              uint32_t size, const char* path) = 0;

  protected:
    ~Settings() = default;
};

}  // namespace dotmq::platform
