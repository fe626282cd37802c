// A file of sound frames: what the native audio source computed from a song, for the Win32
// player simulator to replay into Render, so that the runs under Wine get real music without a
// codec built for Windows.
//
// Layout, little-endian: the 8 bytes "DMQFRAME", a 32-bit version (1), the 32-bit interval in
// ms between frames, the 32-bit frame count, then the frames one after the other, each the 2 x
// 576 spectrum bytes and then the 2 x 576 waveform bytes (AudioFrame as it is).
//
// Threads: any; nothing is shared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/audio_frame.h"

namespace dotmq::host {

// The interval between frames, as players call Render: every few ms to a few tens of ms. A
// second is far beyond any of them; more means a broken file, which would stall the replay.
constexpr int32_t kLeastFrameIntervalMs = 1;
constexpr int32_t kMostFrameIntervalMs = 1000;

struct FrameFile {
    int32_t intervalMs = 0;  // playback time from one frame to the next
    std::vector<AudioFrame> frames;
};

// False, with the reason in *error, when the file cannot be written or read whole, is not a
// frame file of this version, or its interval or frame count is out of bounds (1 to 1000 ms; at
// most a million frames, as many as the file's size holds). Nothing is allocated for a count
// before the file's size bears it out; a write that fails leaves no file behind, and an empty
// list of frames is not written.
bool WriteFrameFile(const std::string& path, const FrameFile& file, std::string* error);
bool ReadFrameFile(const std::string& path, FrameFile* file, std::string* error);

}  // namespace dotmq::host
