// dotmq preview of a 3-minute track as fast as the machine can (--speed 0), once on each module
// (the argument names it): the plug-in's whole display run (every tick of the layout and the
// visualization, each byte through the real port writer into the emulated HD44780 or VFD
// module or over the emulated serial line, or each cell into the simulated window) and the
// player's Render calls. Each preview runs in a process of its own, so that its peak memory and
// its switches are its own.
//
// Goals on the release build: at least 500 x real time and at most 50 MiB at the peak, on every
// module.
//
// Counters per preview:
//   x_real_time   played seconds per real second
//   us_per_tick   real time per tick of the worker, all of the preview's work included (ticks
//                 counted as the played time over the default tick delay of 20 ms)
//   cpu_cores     processor time of all the process's threads per real second of the preview:
//                 1 is one processor kept busy
//   peak_MiB      the most memory the process held at once (its peak resident set)
//   switches      the process's context switches, given up and forced, per tick: each time a
//                 thread of it left the processor
// The settings are the 40 x 4 example when it exists, else the defaults.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/preview.h"

namespace dotmq {
namespace {

constexpr int32_t kSeconds = 180;
constexpr int32_t kRate = 44100;
constexpr int32_t kChannels = 2;
constexpr double kTickDelayMs = 20;  // the default TickDelay

// A 3-minute stereo WAV: a slow sweep, so every band of a spectrum moves.
std::string MakeTrack() {
    const std::string path = "/tmp/dotmq_preview_bench.wav";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> block(static_cast<size_t>(kRate * kChannels));
    for (int32_t second = 0; second < kSeconds; ++second) {
        for (int32_t index = 0; index < kRate; ++index) {
            const double t = second + static_cast<double>(index) / kRate;
            const double hz = 100 + 50 * t;
            const auto sample = static_cast<short>(12000 * std::sin(2 * M_PI * hz * t));
            block[static_cast<size_t>(index * kChannels)] = sample;
            block[static_cast<size_t>(index * kChannels + 1)] = sample;
        }
        sf_writef_short(file, block.data(), kRate);
    }
    sf_close(file);
    return path;
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// What one preview in a child process cost; false when it failed.
struct Cost {
    double realSeconds = 0;
    rusage usage{};
};
bool PreviewInChild(const tools::PreviewOptions& options, Cost* cost) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The preview's text once a second goes nowhere.
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDOUT_FILENO);
        const int status = tools::RunPreview(options);
        std::fflush(stdout);
        _exit(status);
    }
    int status = -1;
    if (child < 0 || wait4(child, &status, 0, &cost->usage) != child) {
        return false;
    }
    cost->realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == tools::kExitClean;
}

// The modules by the benchmark's argument.
const char* const kModules[] = {"lcd", "vfd", "window", "serial"};

void BM_PreviewThreeMinutes(benchmark::State& state) {
    tools::PreviewOptions options;
    options.audio = {MakeTrack()};
    options.module = kModules[state.range(0)];
    state.SetLabel(options.module);
    options.speed = 0;
    const std::string example = std::string(DOTMQ_SOURCE_DIR) + "/examples/lcd_40x4.ini";
    if (access(example.c_str(), R_OK) == 0) {
        options.ini = example;
    }
    Cost cost;
    for (auto _ : state) {
        if (!PreviewInChild(options, &cost)) {
            state.SkipWithError("the preview failed");
            break;
        }
        state.SetIterationTime(cost.realSeconds);
    }
    const double real = cost.realSeconds;
    const double ticks = kSeconds * 1000 / kTickDelayMs;
    state.counters["x_real_time"] = kSeconds / real;
    state.counters["us_per_tick"] = real * 1e6 / ticks;
    state.counters["cpu_cores"] =
        (Seconds(cost.usage.ru_utime) + Seconds(cost.usage.ru_stime)) / real;
    constexpr double kKibPerMib = 1024;
    state.counters["peak_MiB"] = static_cast<double>(cost.usage.ru_maxrss) / kKibPerMib;
    state.counters["switches"] =
        static_cast<double>(cost.usage.ru_nvcsw + cost.usage.ru_nivcsw) / ticks;
}
BENCHMARK(BM_PreviewThreeMinutes)
    ->DenseRange(0, static_cast<int>(std::size(kModules)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace dotmq
