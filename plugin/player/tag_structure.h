// The structure walk: before the tag library reads a file, the plug-in walks what the library
// will walk, in the same order and by the library's own rules, but iteratively and within fixed
// bounds, so that no file can make the library recurse deeply, build a great many objects or
// inflate a compressed frame.
//
// What each format's walk covers, and what it refuses:
//  - MP4: the atom tree, as the library descends into its container atoms: deeper than
//    kMostAtomDepth, more than kMostAtoms atoms, or an atom that runs past its parent's end;
//  - ID3v2 (MPEG and FLAC files): the frames, and the frames inside chapter (CHAP) and table of
//    contents (CTOC) frames: more than kMostId3v2Frames frames, chapters nested deeper than
//    kMostChapterDepth, or a compressed frame past the inflation bound (below) that lies in
//    bytes the library decodes first, where no mend can reach it;
//  - APE (MPEG and Monkey's Audio files): more than kMostApeItems items;
//  - FLAC: more than kMostFlacBlocks metadata blocks;
//  - Ogg (Vorbis, Opus): more than kMostOggPages pages before the comment packet ends.
// A file the walk refuses gets no tags from the library at all.
//
// The walk also inflates each compressed ID3v2 frame, as the library will, counting what it
// makes: one that would take the tag past kMostInflatedBytes is marked encrypted, so that the
// library keeps it as an unknown frame, uninflated. And it mends the text of an ID3v2 text or
// comment frame that is not well-formed in its encoding, so that it shows what can be read, one
// '?' for each bad sequence (id3v2_text.h). A mend is bytes of the same length that the library
// reads in place of the file's.
//
// Threads: any; one call at a time per stream.
#pragma once

#include <tiostream.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin/player/tag_format.h"
#include "plugin/player/tag_stream.h"

namespace dotmq::player {

// The library follows each container atom by a call into itself; real files nest about seven
// deep (moov, trak, mdia, minf, stbl, stsd; moov, udta, meta, ilst, item).
constexpr int kMostAtomDepth = 32;
// Each atom is an object of the library; a long fragmented file has a few tens of thousands.
constexpr int kMostAtoms = 32768;
// ID3v2 frames of one tag, those inside chapters included; a podcast with a few hundred
// chapters stays well within it.
constexpr int kMostId3v2Frames = 4096;
// Chapter frames inside chapter frames: the library follows each by a call into itself.
constexpr int kMostChapterDepth = 4;
// What all the compressed frames of a tag may inflate to; a frame that would pass it is kept
// uninflated (unknown to the library, so not shown), and the rest of the tag serves.
constexpr size_t kMostInflatedBytes = 2u * 1024u * 1024u;
constexpr int kMostApeItems = 1024;
constexpr int kMostFlacBlocks = 1024;
// Pages up to the end of the comment packet; a comment with a picture of 16 MiB in pages of
// 4 KiB takes 4096.
constexpr int kMostOggPages = 16384;

struct TagCheck {
    bool sound = true;               // false: read no tags from the file
    std::vector<BytePatch> patches;  // for the library's stream
};

// Walks the file that `stream` reads (from its start; the stream's position afterwards is
// anywhere) as the library reads a file of `format`.
TagCheck CheckTagStructure(TagFormat format, TagLib::IOStream* stream);

}  // namespace dotmq::player
