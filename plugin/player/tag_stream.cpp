#include "plugin/player/tag_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace dotmq::player {

TagStream::TagStream(const char* path, platform::OpenFile& file, uint32_t budget,
                     std::vector<BytePatch> patches)
    : path_(path), file_(file), patches_(std::move(patches)), budget_(budget) {
    const int64_t size = file_.Size();
    // The library counts in long, 32 bits on the player's system; the tags it reads sit within
    // the first and last 2 GiB of a file that large anyway.
    length_ = size < 0 ? 0 : size > LONG_MAX ? LONG_MAX : static_cast<long>(size);
}

TagLib::ByteVector TagStream::readBlock(unsigned long length) {
    const long available = length_ - position_;
    if (available <= 0 || budget_ == 0) {
        return TagLib::ByteVector();
    }
    unsigned long wanted = std::min<unsigned long>(length, static_cast<unsigned long>(available));
    wanted = std::min<unsigned long>(wanted, budget_);
    if (wanted == 0) {
        return TagLib::ByteVector();
    }
    TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
    const uint32_t got = file_.ReadAt(position_, reinterpret_cast<uint8_t*>(block.data()),
                                      static_cast<uint32_t>(wanted));
    budget_ -= static_cast<uint32_t>(wanted);
    block.resize(got);
    const long start = position_;
    const long end = position_ + static_cast<long>(got);
    for (const BytePatch& patch : patches_) {
        const long patchEnd = patch.offset + static_cast<long>(patch.bytes.size());
        const long from = std::max(start, patch.offset);
        const long to = std::min(end, patchEnd);
        if (from < to) {
            std::memcpy(block.data() + (from - start), patch.bytes.data() + (from - patch.offset),
                        static_cast<size_t>(to - from));
        }
    }
    position_ = end;
    return block;
}

void TagStream::seek(long offset, Position from) {
    long base = 0;
    if (from == Current) {
        base = position_;
    } else if (from == End) {
        base = length_;
    }
    // Wide, so that a hostile offset cannot overflow; a position before the start is the start,
    // one past the end reads nothing.
    const long long target = static_cast<long long>(base) + offset;
    position_ = target < 0 ? 0 : target > LONG_MAX ? LONG_MAX : static_cast<long>(target);
}

}  // namespace dotmq::player
