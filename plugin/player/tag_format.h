// The kinds of file the tag library reads for the plug-in, known by the file name's extension.
//
// Pure; any thread.
#pragma once

namespace dotmq::player {

enum class TagFormat { Unknown, Mpeg, Flac, Vorbis, Opus, Mp4, Ape };

// The kind of the file at `path` by its extension (case-insensitive); Unknown for none.
TagFormat FormatOf(const char* path);

}  // namespace dotmq::player
