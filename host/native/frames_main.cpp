// dotmq-frames: turns a song into a frame file for the Win32 player simulator.
//
//   dotmq-frames SONG FRAMES [intervalMs [lengthMs]]
//
// One frame every intervalMs (default 15, the plug-in's own delay) from the start of the song
// to its end (or lengthMs), each as a player hands it to Render: 2 spectrum channels and 1
// waveform channel, as the plug-in's module records ask. Errors are one line and exit status 2;
// a run that fails leaves no frame file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "host/audio/audio_source.h"
#include "host/core/frame_file.h"

namespace {
constexpr int32_t kDefaultIntervalMs = 15;
constexpr int64_t kMostLengthMs = 24LL * 3600 * 1000;
constexpr int32_t kSpectrumChannels = 2;
constexpr int32_t kWaveformChannels = 1;
constexpr int kUsageError = 2;
}  // namespace

int main(int argc, char** argv) {
    using namespace dotmq::host;
    CLI::App app{"dotmq-frames: a song as the sound frames a player hands to Render"};
    std::string song;
    std::string output;
    int32_t interval = kDefaultIntervalMs;
    int64_t length = -1;
    app.add_option("SONG", song, "the song (WAV, FLAC, Ogg or MP3)")->required();
    app.add_option("FRAMES", output, "the frame file to write")->required();
    app.add_option("intervalMs", interval, "ms from one frame to the next")
        ->check(CLI::Range(kLeastFrameIntervalMs, kMostFrameIntervalMs));
    app.add_option("lengthMs", length, "ms of the song to turn into frames (default: all)")
        ->check(CLI::Range(int64_t{1}, kMostLengthMs));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "dotmq-frames: %s\n", e.what());
        return kUsageError;
    }

    AudioSource source;
    std::string error;
    if (!source.Open(song, &error)) {
        std::fprintf(stderr, "dotmq-frames: %s\n", error.c_str());
        return kUsageError;
    }
    if (length < 0) {
        length = source.LengthMs();
    }
    FrameFile file;
    file.intervalMs = interval;
    for (int64_t position = 0; position < length; position += interval) {
        file.frames.emplace_back();
        source.FrameAt(position, kSpectrumChannels, kWaveformChannels, &file.frames.back());
    }
    if (file.frames.empty()) {
        std::fprintf(stderr, "dotmq-frames: %s holds less than one frame of sound\n", song.c_str());
        return kUsageError;
    }
    if (!WriteFrameFile(output, file, &error)) {
        std::fprintf(stderr, "dotmq-frames: %s\n", error.c_str());
        return kUsageError;
    }
    std::printf("%s: %zu frames of %d ms from %s (%d Hz, %d channels, %lld ms)\n", output.c_str(),
                file.frames.size(), interval, song.c_str(), source.SampleRate(), source.Channels(),
                static_cast<long long>(source.LengthMs()));
    return 0;
}
