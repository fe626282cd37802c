// Reading the end of a file, as the tag reader needs it.
#pragma once

#include <cstdint>

namespace dotmq::platform {

class FileTail {
  public:
    // Reads the last `count` bytes of the file at `path` (UTF-8) into `out`. The file is opened
    // read-only and shared for reading, so a player that has it open is not disturbed, and
    // without waiting: a name that is not a regular file (a FIFO, a device, a folder) is no file
    // to read and never holds up the caller. False when the file cannot be opened, is not a
    // regular file, is shorter than `count` or the read comes up short; `out` then holds nothing
    // to use. Any thread may call.
    virtual bool ReadTail(const char* path, uint8_t* out, uint32_t count) = 0;

  protected:
    ~FileTail() = default;
};

}  // namespace dotmq::platform
