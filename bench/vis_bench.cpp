// The visualizations' costs.
//
// Render: the capture of one frame against a plain copy of the same 1,152 input bytes (the two
// spectrum channels, or the waveform's two channels), both timed in the same run. Counters:
//   copy_ns       one memcpy of the 1,152 bytes
//   ratio         the capture's time over the copy's (the goal: 3 or below)
//   allocs/frame  heap allocations per capture (the goal: none)
//
// Drawing, on an emulated 40 x 4 HD44780 panel (two controllers) with the busy-flag writer:
// one worker tick of a 40-band analyser over 2 lines, and of a 7-cell mini spectrum with the
// back buffer, each after a frame of music-like levels. Counters per tick:
//   bytes         bytes the panel took
//   panel_us      virtual time of the tick on the bus and the panel
//   tick_share    panel_us as a share of the default 20 ms tick
// The benchmark's own time is the real CPU time of the tick with the emulated hardware.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>

#include "bench/heap_count.h"
#include "bench/panel_time.h"
#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"
#include "plugin/vis/sound_capture.h"
#include "plugin/vis/visualization.h"

namespace dotmq {
namespace {

using vis::kBins;

constexpr int32_t kChannels = 2;
constexpr double kTickMicros = 20000.0;  // the default TickDelay
constexpr int kCalibrationRounds = 200000;

// Spectrum and waveform data that change from bin to bin like music does.
struct Music {
    Music() {
        uint32_t seed = 12345;
        for (int32_t c = 0; c < kChannels; ++c) {
            for (int32_t j = 0; j < kBins; ++j) {
                seed = seed * 1103515245u + 12345u;
                spectrum[c][j] = static_cast<uint8_t>((seed >> 16) % (256 - j * 255 / kBins));
                waveform[c][j] = static_cast<int8_t>(seed >> 24);
            }
        }
    }
    vis::SoundFrame Frame() const { return vis::SoundFrame{kChannels, spectrum, waveform}; }
    uint8_t spectrum[kChannels][kBins];
    int8_t waveform[kChannels][kBins];
};

// Nanoseconds per call of `work`, over many rounds.
template <class Work>
double NanosPer(Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kCalibrationRounds; ++round) {
        work();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / kCalibrationRounds;
}

void BM_RenderCapture(benchmark::State& state, bool spectrum) {
    platform::Lock visLock;
    vis::SoundCapture capture;
    capture.StartRun(visLock);
    if (spectrum) {
        capture.ArmSpectrum();
    } else {
        capture.ArmWaveform(vis::BuildSampleGroups(40));
    }
    static Music music;
    static uint8_t copy[kChannels * kBins];
    const vis::SoundFrame frame = music.Frame();
    const void* input = spectrum ? static_cast<const void*>(music.spectrum)
                                 : static_cast<const void*>(music.waveform);
    const double copyNanos = NanosPer([&] {
        benchmark::DoNotOptimize(input);
        std::memcpy(copy, input, sizeof copy);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    });
    const double captureNanos = NanosPer([&] {
        capture.Capture(frame);
        benchmark::ClobberMemory();
    });
    const uint64_t allocationsBefore = bench::HeapAllocations();
    for (auto _ : state) {
        capture.Capture(frame);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["copy_ns"] = copyNanos;
    state.counters["ratio"] = captureNanos / copyNanos;
    capture.Disarm();
}

struct PanelRig {
    PanelRig() {
        port.Attach(&panel);
        int32_t capability = 0;
        display.OpenPort(0x378, 3, 0, &capability);
        display.SetSize(40, 4);
        display.Clear();
    }
    ~PanelRig() { port.Attach(nullptr); }

    emu::VirtualClock clock;
    emu::EmulatedParallelPort port{clock, 0x378, emu::PortKind::Bidirectional};
    emu::Hd44780Panel panel{emu::PanelLayout::Dual(40, 4)};
    platform::ScopedService<platform::PortIo> bus{port};
    platform::ScopedService<platform::Clock> time{clock};
    LcdDisplay display;
};

void BM_DrawTick(benchmark::State& state, const vis::VisSettings& settings) {
    PanelRig rig;
    platform::Lock visLock;
    vis::Visualization visualization;
    visualization.StartRun(visLock);
    visualization.SetUpVisualizations(rig.display, settings);
    static Music music;
    uint64_t bytes = 0;
    uint64_t panelNanos = 0;
    for (auto _ : state) {
        visualization.Render(music.Frame());
        rig.panel.transfers.clear();
        const uint64_t start = rig.clock.NowNanos();
        visualization.DrawTick(rig.display);
        panelNanos = bench::PanelFinishedNanos(rig.panel, rig.clock) - start;
        bytes = rig.panel.transfers.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["panel_us"] = static_cast<double>(panelNanos) / 1000.0;
    state.counters["tick_share"] = static_cast<double>(panelNanos) / 1000.0 / kTickMicros;
    visualization.EndRun();
}

vis::VisSettings Analyser40x2() {
    vis::VisSettings settings;
    settings.spectrumX = 0;
    settings.spectrumY = 0;
    settings.spectrumWidth = 40;
    settings.spectrumHeight = 2;
    return settings;
}

vis::VisSettings MiniSpectrum7() {
    vis::VisSettings settings;
    settings.spectrumWidth = 7;
    settings.miniSpectrumX = 0;
    settings.miniSpectrumY = 3;
    settings.miniVisBackBuffer = 1;
    return settings;
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("Render/Spectrum2x576", BM_RenderCapture, true);
    benchmark::RegisterBenchmark("Render/Scope576", BM_RenderCapture, false);
    benchmark::RegisterBenchmark("DrawTick/Analyser40x2", BM_DrawTick, Analyser40x2());
    benchmark::RegisterBenchmark("DrawTick/MiniSpectrum7", BM_DrawTick, MiniSpectrum7());
    return true;
}();

}  // namespace
}  // namespace dotmq
