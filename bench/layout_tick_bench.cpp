// One Tick of the layout of examples/lcd_40x4.ini in the steady state (the same track playing,
// the marquees moving), against a player that answers at once.
//
// BM_TickDiscarded: on a display that discards what it is sent, so the time is the layout's
// own (poll, composite strings, marquees, items, icons). Counter allocs_per_tick: heap
// allocations per tick, which the steady state must keep at 0. Instructions per tick come from
// callgrind, collecting inside Tick only:
//   valgrind --tool=callgrind --toggle-collect='dotmq::layout::Layout::Tick()'
//       build/bench/bench/layout_bench --benchmark_filter=BM_TickDiscarded
//       --benchmark_min_time=0.01   (one command line)
//   the total Ir it reports, over kWarmUpTicks + kTimedTicks = 20,100 calls of Tick
// BM_TickDiscardedWithPoller: the same as a display run ticks, the queries on the poller's
// thread (measured the same way with its name as the filter).
//
// BM_TickOnPanel: on the emulated 40 x 4 HD44780 (two controllers) through the busy-flag
// writer. Counters per tick: bytes the panel took, panel_us (virtual time the tick kept the
// port busy: bus cycles and busy-flag polls) and busy_share, panel_us against the 20 ms
// TickDelay that the worker then waits: the share of the worker's period spent on the panel.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/heap_count.h"
#include "bench/in_process_player.h"
#include "bench/panel_time.h"
#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/char_display.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_poller.h"
#include "plugin/player/player_state.h"

namespace dotmq {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr int32_t kColumns = 40;
constexpr int32_t kLines = 4;
constexpr double kTickDelayUs = 20000;  // the example's TickDelay
constexpr int32_t kBusyFlagWriter = 3;  // "OpenMode" 3

constexpr int32_t kWarmUpTicks = 100;
constexpr int32_t kTimedTicks = 20000;

const std::string kExample = std::string(DOTMQ_EXAMPLES_DIR) + "/lcd_40x4.ini";

// A display that shows nothing: every primitive succeeds at once.
class DiscardingDisplay final : public CharDisplay {
  public:
    DiscardingDisplay() {
        customCharCount_ = 8;
        cellWidth_ = 5;
        cellHeight_ = 8;
    }

  private:
    void DeviceWriteChar(uint8_t) override {}
    void DeviceClear() override {}
    void DeviceSetCursor(int32_t, int32_t) override {}
    void DeviceDefineChar(int32_t, const uint8_t*) override {}
};

// The player with a title long enough that the title marquee bounces.
struct Player {
    Player() {
        host.title = "The Long And Winding Road To The Old Mill House";
        host.paths[0] = "C:\\Music\\The Beatles\\road.mp3";  // no such file: no tag
    }
    bench::InProcessPlayer host;
    platform::ScopedService<platform::PlayerLink> guard{host};
    player::PlayerState state;
};

void BM_TickDiscarded(benchmark::State& state) {
    Player player;
    DiscardingDisplay display;
    layout::Layout layout(player.state);
    layout.Load(kExample.c_str(), kColumns);
    layout.Start(display);
    for (int32_t i = 0; i < kWarmUpTicks; ++i) {  // every composite buffer at its size
        layout.Tick();
    }
    const uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        layout.Tick();
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(bench::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}
// A fixed count, so that callgrind sees exactly kWarmUpTicks + kTimedTicks calls of Tick.
BENCHMARK(BM_TickDiscarded)->Iterations(kTimedTicks);

// The same with the player's queries on the poller's thread, as a display run ticks: the
// worker's Tick takes the answers the poller's round gave (the instructions of the round itself
// are the poller thread's, outside Tick).
void BM_TickDiscardedWithPoller(benchmark::State& state) {
    Player player;
    DiscardingDisplay display;
    layout::Layout layout(player.state);
    layout.Load(kExample.c_str(), kColumns);
    layout.Start(display);
    player::PlayerPoller poller(player.state);
    poller.Start();
    for (int32_t i = 0; i < kWarmUpTicks; ++i) {
        layout.Tick();
    }
    const uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        layout.Tick();
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(bench::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
    poller.Stop();
}
BENCHMARK(BM_TickDiscardedWithPoller)->Iterations(kTimedTicks);

void BM_TickOnPanel(benchmark::State& state) {
    Player player;
    emu::VirtualClock clock;
    emu::EmulatedParallelPort port(clock, kBase, emu::PortKind::Bidirectional);
    emu::Hd44780Panel panel(emu::PanelLayout::Dual(kColumns, kLines));
    port.Attach(&panel);
    platform::ScopedService<platform::PortIo> bus(port);
    platform::ScopedService<platform::Clock> time(clock);
    {
        LcdDisplay display;
        int32_t capability = -1;
        display.OpenPort(kBase, kBusyFlagWriter, 0, &capability);
        display.SetSize(kColumns, kLines);
        layout::Layout layout(player.state);
        layout.Load(kExample.c_str(), kColumns);
        layout.Start(display);
        for (int32_t i = 0; i < kWarmUpTicks; ++i) {
            layout.Tick();
        }
        panel.transfers.clear();
        uint64_t bytes = 0;
        const uint64_t nanosBefore = clock.NowNanos();
        for (auto _ : state) {
            layout.Tick();
            bytes += panel.transfers.size();
            panel.transfers.clear();  // the record would grow without end
        }
        const double ticks = static_cast<double>(state.iterations());
        state.counters["bytes"] = static_cast<double>(bytes) / ticks;
        const double panelUs =
            static_cast<double>(bench::PanelFinishedNanos(panel, clock) - nanosBefore) / 1000.0;
        state.counters["panel_us"] = panelUs / ticks;
        state.counters["busy_share"] = panelUs / ticks / (panelUs / ticks + kTickDelayUs);
        state.counters["lost"] = static_cast<double>(panel.LostWrites());
    }
    port.Attach(nullptr);
}
BENCHMARK(BM_TickOnPanel);

}  // namespace
}  // namespace dotmq
