// The tag library's view of one file: read-only, through the platform's file reader, never more
// than a budget of bytes in all, and with the bytes of a few places replaced by others of the
// same length (the mends that the structure walk asks for, tag_structure.h).
//
// Past the budget, or when the file fails to read, every read comes back empty, which the library
// takes as the end of the file.
//
// Threads: one thread at a time.
#pragma once

#include <tiostream.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/platform/file_reader.h"

namespace dotmq::player {

// `bytes` in place of as many bytes of the file from `offset` on.
struct BytePatch {
    long offset;
    TagLib::ByteVector bytes;
};

class TagStream final : public TagLib::IOStream {
  public:
    // Reads `file` (which the caller owns and keeps open for the stream's life) with at most
    // `budget` bytes in all, `patches` laid over what it reads.
    TagStream(const char* path, platform::OpenFile& file, uint32_t budget,
              std::vector<BytePatch> patches = {});

    TagLib::FileName name() const override { return path_.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from) override;
    long tell() const override { return position_; }
    long length() override { return length_; }
    void truncate(long) override {}

  private:
    std::string path_;
    platform::OpenFile& file_;
    std::vector<BytePatch> patches_;
    long length_ = 0;
    long position_ = 0;
    uint32_t budget_;
};

}  // namespace dotmq::player
