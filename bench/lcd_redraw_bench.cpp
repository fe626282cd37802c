// A full redraw of a 40 x 4 two-controller panel (8 glyph definitions, then each line addressed
// and its 40 characters written) on the emulated port and panel, once per writer.
//
// Counters per redraw:
//   panel_us   virtual time from the start of the redraw until the panel has executed its last
//              byte (bus cycles, waits, sleeps)
//   limit_us   the physical limit of the same byte stream: the HD44780 execution time of every
//              byte the panel took plus the three bus cycles a byte needs at least (data out,
//              E high, E low)
//   ratio      panel_us / limit_us
//   critical_us  the same stream with the two controllers working at once: each byte as soon as
//              the bus and its own controller are free
//   ratio_critical  panel_us / critical_us
//   lost       bytes that reached a busy controller and were dropped
// The benchmark's own time is the real CPU time of the driver and the emulated hardware.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bench/panel_time.h"
#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/platform/clock.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"
#include "plugin/platform/spin.h"

namespace dotmq {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr int32_t kColumns = 40;
constexpr int32_t kLines = 4;
constexpr uint64_t kMinimumBusCyclesPerByte = 3;

// Nanoseconds one turn of the spin loop takes on this machine, so that spun waits cost in
// virtual time what they would cost here.
uint64_t MeasuredNanosPerSpinTurn() {
    static const uint64_t nanos = [] {
        constexpr int32_t kTurns = 20000000;
        platform::Clock& real = platform::SystemService<platform::Clock>();
        const uint64_t start = real.NowMicros();
        platform::SpinLoop(kTurns);
        const uint64_t micros = real.NowMicros() - start;
        const uint64_t perTurn = micros * 1000 / kTurns;
        return perTurn > 0 ? perTurn : 1;
    }();
    return nanos;
}

// The delays a writer runs with: its initial ones (before the settings' are applied), its own
// (no delay keys in the file), or both written as 0.
enum class Delays { Initial, Own, Zero };

struct Writer {
    const char* name;
    int32_t openMode;
    int32_t compatibility;
    Delays delays;
};
const Writer kWriters[] = {
    {"EnableFirstSpin/initial", 1, 0, Delays::Initial},
    {"EnableFirstSleep/initial", 1, 1, Delays::Initial},
    {"DataFirstSleep/initial", 1, 2, Delays::Initial},
    {"DataFirstSpin/initial", 1, 3, Delays::Initial},
    {"EnableFirstSpin/own", 1, 0, Delays::Own},
    {"EnableFirstSleep/own", 1, 1, Delays::Own},
    {"DataFirstSleep/own", 1, 2, Delays::Own},
    {"DataFirstSpin/own", 1, 3, Delays::Own},
    {"EnableFirstSpin/zero", 1, 0, Delays::Zero},
    {"EnableFirstSleep/zero", 1, 1, Delays::Zero},
    {"DataFirstSleep/zero", 1, 2, Delays::Zero},
    {"DataFirstSpin/zero", 1, 3, Delays::Zero},
    {"EnableFirstBusy", 3, 0, Delays::Own},
    {"DataFirstBusy", 3, 2, Delays::Own},
};

struct Rig {
    explicit Rig(const Writer& writer) {
        clock.SetNanosPerSpinIteration(MeasuredNanosPerSpinTurn());
        port.Attach(&panel);
        int32_t capability = 0;
        display.OpenPort(kBase, writer.openMode, writer.compatibility, &capability);
        if (writer.delays == Delays::Own) {
            display.SetDelays(std::nullopt, std::nullopt);
        } else if (writer.delays == Delays::Zero) {
            display.SetDelays(0u, 0u);
        }
        display.SetSize(kColumns, kLines);
        display.Clear();
        clock.AdvanceNanos(emu::Hd44780::kClearHomeNanos);
    }
    ~Rig() { port.Attach(nullptr); }

    void Redraw() {
        static const uint8_t kGlyph[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
        for (int32_t index = 0; index < 8; ++index) {
            display.DefineChar(index, kGlyph);
        }
        for (int32_t line = 0; line < kLines; ++line) {
            display.SetCursor(0, line);
            display.PutString(kText[line], kNoTranslation);
        }
    }

    static constexpr const char* kText[kLines] = {
        "Artist Name - A Rather Long Title Here!!",
        "Album Title (Remastered Edition) - 1979 ",
        " 01:23 / 04:56  128kbps 44kHz stereo  \x01\x02",
        "\x03\x04\x05\x06\x07 ------------=======-------------- ",
    };

    emu::VirtualClock clock;
    emu::EmulatedParallelPort port{clock, kBase, emu::PortKind::Bidirectional};
    emu::Hd44780Panel panel{emu::PanelLayout::Dual(kColumns, kLines)};
    platform::ScopedService<platform::PortIo> bus{port};
    platform::ScopedService<platform::Clock> time{clock};
    LcdDisplay display;
};

uint64_t ExecutionNanos(const emu::Hd44780Panel::Transfer& t) {
    const bool slow = !t.data && (t.byte == 0x01 || (t.byte & 0xFE) == 0x02);
    return slow ? emu::Hd44780::kClearHomeNanos : emu::Hd44780::kExecutionNanos;
}

constexpr uint64_t kByteBusNanos =
    kMinimumBusCyclesPerByte * emu::EmulatedParallelPort::kBusCycleNanos;

// The sum of the execution times and minimum bus cycles of every byte.
uint64_t LimitNanos(const emu::Hd44780Panel& panel) {
    uint64_t nanos = 0;
    for (const emu::Hd44780Panel::Transfer& t : panel.transfers) {
        nanos += ExecutionNanos(t) + kByteBusNanos;
    }
    return nanos;
}

// The same stream in order on the shared bus, each byte as soon as the bus is free and its own
// controller idle: the two controllers of the panel work at the same time.
uint64_t CriticalPathNanos(const emu::Hd44780Panel& panel) {
    uint64_t bus = 0;
    uint64_t idle[2] = {0, 0};
    for (const emu::Hd44780Panel::Transfer& t : panel.transfers) {
        const uint64_t start = bus > idle[t.controller] ? bus : idle[t.controller];
        bus = start + kByteBusNanos;
        idle[t.controller] = bus + ExecutionNanos(t);
    }
    return idle[0] > idle[1] ? idle[0] : idle[1];
}

void BM_Redraw40x4(benchmark::State& state, const Writer& writer) {
    Rig rig(writer);
    uint64_t panelNanos = 0;
    uint64_t limitNanos = 0;
    uint64_t criticalNanos = 0;
    uint64_t lost = 0;
    for (auto _ : state) {
        rig.panel.transfers.clear();
        const uint64_t lostBefore = rig.panel.LostWrites();
        const uint64_t start = rig.clock.NowNanos();
        rig.Redraw();
        panelNanos = bench::PanelFinishedNanos(rig.panel, rig.clock) - start;
        limitNanos = LimitNanos(rig.panel);
        criticalNanos = CriticalPathNanos(rig.panel);
        lost = rig.panel.LostWrites() - lostBefore;
        rig.clock.AdvanceNanos(emu::Hd44780::kClearHomeNanos);  // let the panel settle
    }
    state.counters["panel_us"] = static_cast<double>(panelNanos) / 1000.0;
    state.counters["limit_us"] = static_cast<double>(limitNanos) / 1000.0;
    state.counters["ratio"] = static_cast<double>(panelNanos) / static_cast<double>(limitNanos);
    state.counters["critical_us"] = static_cast<double>(criticalNanos) / 1000.0;
    state.counters["ratio_critical"] =
        static_cast<double>(panelNanos) / static_cast<double>(criticalNanos);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["spin_ns_per_turn"] = static_cast<double>(MeasuredNanosPerSpinTurn());
}

// The real CPU time of the driver per character on the emulated bus (the emulated port and
// panel included): one line of 40 characters per iteration with the busy-flag writer.
void BM_CpuPerCharacter(benchmark::State& state) {
    Rig rig(kWriters[8]);
    for (auto _ : state) {
        rig.display.SetCursor(0, 0);
        rig.display.PutString(Rig::kText[0], kNoTranslation);
        rig.panel.transfers.clear();
    }
    state.SetItemsProcessed(state.iterations() * kColumns);
}

const bool kRegistered = [] {
    for (const Writer& writer : kWriters) {
        benchmark::RegisterBenchmark((std::string("Redraw40x4/") + writer.name).c_str(),
                                     BM_Redraw40x4, writer);
    }
    return true;
}();

}  // namespace
}  // namespace dotmq

BENCHMARK(dotmq::BM_CpuPerCharacter);
