// What the example layouts send to the emulated HD44780 over 60 s of a played track (3,000
// ticks of the examples' 20 ms TickDelay, the elapsed time and the clock moving on), through the
// busy-flag writer. One run per example; the counters are per tick:
//   bytes_med, bytes_p90   bytes the panel took in a tick
//   cells_med, cells_p90   visible cells whose code or dots differ after the tick from before it
//   ideal_ratio            the sum of the bytes sent over the sum an ideal writer needs on the
//                          same trace: an address byte and the codes of every run of changed
//                          cells of a line, an address byte and the 8 rows of every changed
//                          glyph of each controller
//   panel_us_med, _p90     virtual time from the start of the tick until the panel has executed
//                          its last byte
//   bytes_mean             bytes a tick on average
// "40x4 scrolling" is the 40 x 4 example with a title longer than its window, so that the title
// marquee moves; the others play a title that fits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bench/in_process_player.h"
#include "bench/panel_time.h"
#include "emu/hd44780.h"
#include "emu/panel_rig.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"

namespace dotmq {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr int32_t kBusyFlagWriter = 3;  // "OpenMode" 3
constexpr int32_t kTickMs = 20;         // the examples' TickDelay
constexpr int32_t kTicks = 60 * 1000 / kTickMs;
constexpr int32_t kGlyphs = 8;
constexpr int32_t kGlyphRows = 8;

struct Example {
    const char* file;
    int32_t columns;
    int32_t lines;
    const char* title;
};

const char* const kFits = "Some Band - Some Song";
const char* const kLong = "The Long And Winding Road To The Old Mill House, Live";

// The player of InProcessPlayer, its elapsed time moving with the ticks.
class TracePlayer final : public platform::PlayerLink {
  public:
    bench::InProcessPlayer fixed;
    intptr_t elapsedMs = 0;

    bool Query(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               uint32_t timeout, intptr_t* answer) override {
        if (lParam == 105 && wParam == 0) {
            *answer = elapsedMs;
            return true;
        }
        return fixed.Query(window, message, wParam, lParam, timeout, answer);
    }
    bool QueryText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam, uint32_t timeout, char* out, size_t capacity,
                   platform::TextCut* cut) override {
        return fixed.QueryText(window, message, wParam, lParam, timeout, out, capacity, cut);
    }
    intptr_t Send(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    platform::MenuHandle GetSystemMenu(platform::WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(platform::MenuHandle, uint32_t) override { return kNoMenuItem; }
};

// What a person sees and what the ideal writer would need to get there.
struct Picture {
    std::vector<int32_t> codes;                         // line by line
    std::vector<std::vector<uint8_t>> dots;             // per cell, its glyph rows or empty
    std::array<std::array<uint8_t, 64>, 2> cgram = {};  // both controllers' glyph memory

    static Picture Of(emu::Hd44780Panel& panel) {
        Picture picture;
        const emu::PanelLayout& layout = panel.Layout();
        for (int32_t line = 0; line < layout.Lines(); ++line) {
            for (int32_t column = 0; column < layout.Columns(); ++column) {
                picture.codes.push_back(panel.CellCode(column, line));
                picture.dots.push_back(panel.CellGlyph(column, line));
            }
        }
        for (int32_t controller = 0; controller < layout.Controllers(); ++controller) {
            for (int32_t glyph = 0; glyph < kGlyphs; ++glyph) {
                const std::array<uint8_t, 8> rows =
                    panel.Controller(controller).Glyph(static_cast<uint8_t>(glyph));
                std::copy(rows.begin(), rows.end(),
                          picture.cgram[controller].begin() + glyph * kGlyphRows);
            }
        }
        return picture;
    }
};

struct TickCost {
    int32_t changedCells = 0;
    int32_t idealBytes = 0;
};

TickCost Compare(const Picture& before, const Picture& after, const emu::PanelLayout& layout) {
    TickCost cost;
    for (int32_t line = 0; line < layout.Lines(); ++line) {
        bool inRun = false;
        for (int32_t column = 0; column < layout.Columns(); ++column) {
            const size_t cell = static_cast<size_t>(line * layout.Columns() + column);
            const bool codeChanged = before.codes[cell] != after.codes[cell];
            const bool changed = codeChanged || before.dots[cell] != after.dots[cell];
            cost.changedCells += changed ? 1 : 0;
            // Only a new code needs sending; new dots come with the glyph.
            if (codeChanged) {
                cost.idealBytes += inRun ? 1 : 2;
            }
            inRun = codeChanged;
        }
    }
    for (int32_t controller = 0; controller < layout.Controllers(); ++controller) {
        for (int32_t glyph = 0; glyph < kGlyphs; ++glyph) {
            const auto first = before.cgram[controller].begin() + glyph * kGlyphRows;
            if (!std::equal(first, first + kGlyphRows,
                            after.cgram[controller].begin() + glyph * kGlyphRows)) {
                cost.idealBytes += 1 + kGlyphRows;
            }
        }
    }
    return cost;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_Traffic(benchmark::State& state, Example example) {
    TracePlayer player;
    player.fixed.title = example.title;
    player.fixed.paths[0] = "C:\\Music\\none.mp3";  // no such file: no tag
    platform::ScopedService<platform::PlayerLink> link(player);
    emu::VirtualClock clock;
    emu::EmulatedParallelPort port(clock, kBase, emu::PortKind::Bidirectional);
    emu::Hd44780Panel panel(emu::PanelLayout::For(example.columns, example.lines));
    port.Attach(&panel);
    platform::ScopedService<platform::PortIo> bus(port);
    platform::ScopedService<platform::Clock> time(clock);
    platform::LocalTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 18;
    now.dayOfWeek = 5;
    now.hour = 21;
    now.minute = 5;
    clock.SetLocalTime(now);

    std::vector<double> bytes;
    std::vector<double> cells;
    std::vector<double> panelUs;
    double sentSum = 0;
    double idealSum = 0;
    for (auto _ : state) {
        player::PlayerState playerState;
        LcdDisplay display;
        int32_t capability = -1;
        display.OpenPort(kBase, kBusyFlagWriter, 0, &capability);
        display.SetSize(example.columns, example.lines);
        layout::Layout layout(playerState);
        layout.Load((std::string(DOTMQ_EXAMPLES_DIR) + "/" + example.file).c_str(),
                    example.columns);
        layout.Start(display);
        for (int32_t tick = 0; tick < kTicks; ++tick) {
            player.elapsedMs = tick * kTickMs;
            now.second = tick * kTickMs / 1000 % 60;
            now.minute = 5 + tick * kTickMs / 60000;
            clock.SetLocalTime(now);
            const Picture before = Picture::Of(panel);
            panel.transfers.clear();
            const uint64_t start = clock.NowNanos();
            layout.Tick();
            const uint64_t finished = bench::PanelFinishedNanos(panel, clock);
            clock.AdvanceNanos(finished - clock.NowNanos());
            const TickCost cost = Compare(before, Picture::Of(panel), panel.Layout());
            bytes.push_back(static_cast<double>(panel.transfers.size()));
            cells.push_back(cost.changedCells);
            panelUs.push_back(static_cast<double>(finished - start) / 1000.0);
            sentSum += static_cast<double>(panel.transfers.size());
            idealSum += cost.idealBytes;
            clock.AdvanceNanos(uint64_t{kTickMs} * 1000000);
        }
    }
    state.counters["bytes_med"] = Percentile(bytes, 0.5);
    state.counters["bytes_p90"] = Percentile(bytes, 0.9);
    state.counters["cells_med"] = Percentile(cells, 0.5);
    state.counters["cells_p90"] = Percentile(cells, 0.9);
    state.counters["ideal_ratio"] = idealSum > 0 ? sentSum / idealSum : sentSum;
    state.counters["panel_us_med"] = Percentile(panelUs, 0.5);
    state.counters["panel_us_p90"] = Percentile(panelUs, 0.9);
    state.counters["bytes_mean"] = sentSum / static_cast<double>(bytes.size());
    state.counters["lost"] = static_cast<double>(panel.LostWrites());
    port.Attach(nullptr);
}

BENCHMARK_CAPTURE(BM_Traffic, lcd_40x4, Example{"lcd_40x4.ini", 40, 4, kFits})->Iterations(1);
BENCHMARK_CAPTURE(BM_Traffic, lcd_40x4_scrolling, Example{"lcd_40x4.ini", 40, 4, kLong})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Traffic, lcd_20x4, Example{"lcd_20x4.ini", 20, 4, kFits})->Iterations(1);
BENCHMARK_CAPTURE(BM_Traffic, lcd_16x2, Example{"lcd_16x2.ini", 16, 2, kFits})->Iterations(1);

}  // namespace
}  // namespace dotmq
