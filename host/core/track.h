// A track of the playlist as the player simulator plays it: its format, and the sound data the
// player hands to the plug-in's Render for any moment of it.
//
// OpenTrack is the audio source of the build: it decodes the file and says why when it cannot.
// Threads: a Track is used by one thread at a time (the player's thread that calls Render).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/vis_module.h"

namespace dotmq::host {

struct TrackFormat {
    int32_t lengthMs = 0;
    int32_t sampleRateHz = 0;
    int32_t channels = 0;
    int32_t bitRateKbps = 0;
};

// One frame as the player writes it into the module record before Render.
struct SoundFrame {
    uint8_t spectrum[2][kSampleCount] = {};  // 0..255 per bin, low frequencies first
    int8_t waveform[2][kSampleCount] = {};   // the top byte of each 16-bit sample
};

class Track {
  public:
    virtual ~Track() = default;
    virtual const TrackFormat& Format() const = 0;
    // The frame that starts `positionMs` into the track; silence past its end.
    virtual void FrameAt(int32_t positionMs, SoundFrame* frame) = 0;
};

// The decoded file at `path`, or null with a one-line reason in *error (naming the file) when
// it cannot be read or decoded, or holds no sound.
std::unique_ptr<Track> OpenTrack(const std::string& path, std::string* error);

}  // namespace dotmq::host
