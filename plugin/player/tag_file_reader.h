// Reading a file's tags with the tag library: ID3v2.2 to 2.4 and APE tags of MPEG audio, the
// Vorbis comments of FLAC, Ogg Vorbis and Opus, MP4 items, APE tags of Monkey's Audio. The
// format goes by the file name's extension.
//
// The file is read through platform::FileReader, first by the structure walk (tag_structure.h),
// which bounds what the library may build of it and mends what the library would misread, then
// by the library; each reads at most kMostTagBytes bytes of it, so a huge file or a hostile tag
// that claims a huge size costs no more than that in time and memory. A file that cannot be
// opened, is cut short or vanishes while it is read, that the walk refuses or that the library
// cannot make sense of, gives no tag.
//
// Threads: any, one call at a time per object.
#pragma once

#include <cstdint>

#include "plugin/player/track_tags.h"

namespace dotmq::player {

// The most bytes the walk, and again the library, take from a file; a tag larger than this (in
// practice one with very large pictures) is not read.
constexpr uint32_t kMostTagBytes = 16u * 1024u * 1024u;

class TagFileReader {
  public:
    // Fills *out from the file's tag and returns true when it has a tag other than ID3v1 with
    // any text; otherwise false with *out empty.
    bool Read(const char* path, TrackTags* out);
};

}  // namespace dotmq::player
