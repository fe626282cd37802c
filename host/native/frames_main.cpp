// dotmq-frames: turns a song into a frame file for the Win32 player simulator.
//
//   dotmq-frames SONG FRAMES [intervalMs [lengthMs]]
//
// One frame every intervalMs (default 15, the plug-in's own delay) from the start of the song
// to its end (or lengthMs), each as a player hands it to Render: 2 spectrum channels and 1
// waveform channel, as the plug-in's module records ask.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/audio_source.h"
#include "core/frame_file.h"

namespace {
constexpr int32_t kDefaultIntervalMs = 15;
constexpr int32_t kSpectrumChannels = 2;
constexpr int32_t kWaveformChannels = 1;
}  // namespace

int main(int argc, char** argv) {
    using namespace dotmq::host;
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: dotmq-frames SONG FRAMES [intervalMs [lengthMs]]\n");
        return 2;
    }
    const int32_t interval = argc > 3 ? std::atoi(argv[3]) : kDefaultIntervalMs;
    if (interval < 1) {
        std::fprintf(stderr, "dotmq-frames: the interval must be 1 ms or more\n");
        return 2;
    }
    AudioSource source;
    std::string error;
    if (!source.Open(argv[1], &error)) {
        std::fprintf(stderr, "dotmq-frames: %s\n", error.c_str());
        return 1;
    }
    const int64_t length = argc > 4 ? std::atoll(argv[4]) : source.LengthMs();
    FrameFile file;
    file.intervalMs = interval;
    for (int64_t position = 0; position < length; position += interval) {
        file.frames.emplace_back();
        source.FrameAt(position, kSpectrumChannels, kWaveformChannels, &file.frames.back());
    }
    if (!WriteFrameFile(argv[2], file, &error)) {
        std::fprintf(stderr, "dotmq-frames: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu frames of %d ms from %s (%d Hz, %d channels, %lld ms)\n", argv[2],
                file.frames.size(), interval, argv[1], source.SampleRate(), source.Channels(),
                static_cast<long long>(source.LengthMs()));
    return 0;
}
