// The file name of a loaded library.
#pragma once

#include <cstdint>

#include "plugin/platform/handles.h"

namespace dotmq::platform {

class ModuleFile {
  public:
    // Writes the full file name of `module` into `out`, cut to size - 1 characters and always
    // zero-terminated when size is at least 1; returns the characters stored (0 on failure,
    // with `out` empty).
    virtual uint32_t GetFileName(ModuleHandle module, char* out, uint32_t size) = 0;

  protected:
    ~ModuleFile() = default;
};

}  // namespace dotmq::platform
