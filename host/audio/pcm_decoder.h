// Decoding a sound file into 16-bit samples: WAV, FLAC and Ogg through libsndfile, MP3 through
// libmpg123. The whole file is decoded at once; a song of a few minutes is a few tens of MB.
//
// Threads: any thread; nothing is shared between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::host {

struct Pcm {
    int32_t sampleRate = 0;        // Hz
    int32_t channels = 0;          // 1 or more
    std::vector<int16_t> samples;  // interleaved, channels per sample frame
    int64_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// False, with a one-line reason naming the file in *error, when the file cannot be read, is
// empty, is a sound file cut short (its header promises more than it holds) or cannot be
// decoded by either library. The format is told by the file's contents, not its name.
bool DecodeFile(const std::string& path, Pcm* pcm, std::string* error);

}  // namespace dotmq::host
