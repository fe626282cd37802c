// The ID3v1 tag: the last 128 bytes of a file, "TAG" and then fixed slots of Latin-1 text (title,
// artist, album, year, comment) and a genre number.
//
// Threads: any.
#pragma once

#include <cstdint>

#include "plugin/player/track_tags.h"

namespace dotmq::player {

// The ID3v1 tag: the last 128 bytes of the file, "TAG" and then this block.
constexpr uint32_t kTagSize = 128;
constexpr uint32_t kTagBlockSize = 125;

// Reads the ID3v1 tag of the file at `path` (through platform::FileTail) into *out: each slot
// up to its last byte that is neither a blank nor a zero (a zero ending it earlier), as UTF-8;
// the genre by its number from the genre list, empty for a number past it. True when the file
// has the tag, even with every slot blank; false with *out empty when it has none (a file too
// short, one that cannot be read, a stream's address).
bool ReadId3v1Tag(const char* path, TrackTags* out);

}  // namespace dotmq::player
