// Reading a whole file at chosen offsets, as the tag library needs it.
#pragma once

#include <cstdint>
#include <memory>

namespace dotmq::platform {

// One file opened for reading. Owned by whoever opened it; closing is destroying it. One thread
// at a time.
class OpenFile {
  public:
    virtual ~OpenFile() = default;
    // The file's length in bytes when it was opened.
    virtual int64_t Size() = 0;
    // Reads up to `count` bytes from `offset` into `out`: the bytes read, fewer at the end of the
    // file, 0 past it or when the read fails (a file deleted or cut short meanwhile).
    virtual uint32_t ReadAt(int64_t offset, uint8_t* out, uint32_t count) = 0;
};

class FileReader {
  public:
    // Opens the file at `path` (the player's name for it, in UTF-8) read-only and shared for
    // reading and writing, so a player that has it open is not disturbed, and without waiting: only
    // a regular file on a disk opens, never a FIFO, a device or a folder. Null when it cannot be
    // opened. Any thread may call.
    virtual std::unique_ptr<OpenFile> Open(const char* path) = 0;

  protected:
    ~FileReader() = default;
};

}  // namespace dotmq::platform
