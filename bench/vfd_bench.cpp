// What a full redraw of a 40 x 4 VFD panel costs: the panel time on the emulated bus (each port
// access is one 1 us bus cycle, the module's busy times as the emulator models them) against
// the least the same bytes can take, and the real processor time the driver code spends per
// character.
#include <benchmark/benchmark.h>

#include <string>

#include "emu/parallel_port.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr int32_t kCharacters = 160;
constexpr int32_t kGlyphs = 3;

// The least a byte can take: its status read that finds the module ready, the data write and
// the two strobe writes; and never less than the module's own busy time after it, since the
// next byte must wait that out.
constexpr uint64_t kLeastAccessesPerByte = 4;
constexpr uint64_t kLeastNanosPerByte =
    kLeastAccessesPerByte * emu::EmulatedParallelPort::kBusCycleNanos >
            emu::EmulatedVfdModule::kByteBusyNanos
        ? kLeastAccessesPerByte* emu::EmulatedParallelPort::kBusCycleNanos
        : emu::EmulatedVfdModule::kByteBusyNanos;

// A redraw as the layout does it: the three custom characters, then each line from its start.
void Redraw(VfdDisplay& display) {
    static const uint8_t glyph[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0};
    for (int32_t index = 0; index < kGlyphs; ++index) {
        display.DefineChar(index, glyph);
    }
    const std::string text(40, 'W');
    for (int32_t line = 0; line < 4; ++line) {
        display.SetCursor(0, line);
        display.PutString(text.c_str(), kTranslate);
    }
}

void BM_VfdFullRedraw(benchmark::State& state) {
    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock(clock);
    emu::EmulatedParallelPort port(clock, kBase, emu::PortKind::Bidirectional);
    platform::ScopedService<platform::PortIo> useBus(port);
    emu::EmulatedVfdModule module;
    port.Attach(&module);
    {
        VfdDisplay display;
        display.OpenPort(kBase);
        uint64_t panelNanos = 0;
        uint64_t accesses = 0;
        size_t bytes = 0;
        for (auto _ : state) {
            const uint64_t startNanos = clock.NowNanos();
            const uint64_t startAccesses = port.Accesses();
            const size_t startBytes = module.Received().size();
            Redraw(display);
            panelNanos += clock.NowNanos() - startNanos;
            accesses += port.Accesses() - startAccesses;
            bytes += module.Received().size() - startBytes;
        }
        const double redraws = static_cast<double>(state.iterations());
        const double bytesPerRedraw = static_cast<double>(bytes) / redraws;
        const double leastNanos = bytesPerRedraw * kLeastNanosPerByte;
        state.counters["bytes_per_redraw"] = bytesPerRedraw;
        state.counters["accesses_per_byte"] = static_cast<double>(accesses) / bytes;
        state.counters["panel_us_per_redraw"] = panelNanos / redraws / 1000.0;
        state.counters["ratio_to_least"] = panelNanos / redraws / leastNanos;
        state.counters["cpu_per_char"] =
            benchmark::Counter(kCharacters, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
        if (module.LostBytes() != 0) {
            state.SkipWithError("the module lost bytes");
        }
    }
    port.Attach(nullptr);
}
BENCHMARK(BM_VfdFullRedraw);

}  // namespace
}  // namespace dotmq
