// What the example layouts send to the emulated panels over 60 s of play (3,000 ticks of the
// examples' 20 ms TickDelay, the elapsed time and the clock moving on, the track changing every
// 10 s), through the LCD's busy-flag writer, the VFD's handshake or the serial line (each tick's
// frame carried whole before the next). One run per example and module; the counters are per
// tick:
//   bytes_med, bytes_p90   bytes the panel took in a tick
//   cells_med, cells_p90   visible cells whose code or dots differ after the tick from before it
//   ideal_ratio            the sum of the bytes sent over the sum an ideal writer needs on the
//                          same trace: the address bytes and the codes of every run of changed
//                          cells of a line, the address and the rows of every changed glyph of
//                          each controller
//   track_ratio            the same over the ticks that find a new track only
//   track_bytes            bytes the panel took in such a tick, on average
//   panel_us_med, _p90     virtual time from the start of the tick until the panel has executed
//                          its last byte
//   bytes_mean             bytes a tick on average
// "40x4 scrolling" is the 40 x 4 example with titles longer than its window, so that the title
// marquee moves; the others play titles that fit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bench/in_process_player.h"
#include "bench/panel_time.h"
#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/serial_lcd.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/display/serial/matrix_orbital.h"
#include "plugin/display/serial/serial_display.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"

namespace dotmq {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr int32_t kBusyFlagWriter = 3;  // "OpenMode" 3
constexpr int32_t kTickMs = 20;         // the examples' TickDelay
constexpr int32_t kTicks = 60 * 1000 / kTickMs;
constexpr int32_t kTrackTicks = 10 * 1000 / kTickMs;  // a new track every 10 s
constexpr int32_t kGlyphs = 8;
constexpr int32_t kLcdGlyphRows = 8;

struct Example {
    const char* file;
    int32_t columns;
    int32_t lines;
    const char* titles[2];  // of the tracks, in turn
};

const char* const kFits[2] = {"Some Band - Some Song", "Other Band - Night"};
const char* const kLong[2] = {"The Long And Winding Road To The Old Mill House, Live",
                              "Another Band - A Title Far Too Long For The Window, Remastered"};

// The player of InProcessPlayer, its elapsed time moving with the ticks, the track changing
// (entry, file and title) when `entry` does.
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
    std::vector<int32_t> codes;                // line by line
    std::vector<std::vector<uint8_t>> dots;    // per cell, its glyph rows or empty
    std::vector<std::vector<uint8_t>> glyphs;  // per controller and glyph, its rows
};

// What the ideal writer sends, by module: the bytes that address a cell, and those that load a
// glyph (its address and its rows).
struct IdealCosts {
    int32_t address;
    int32_t glyph;
};

// The emulated HD44780 panel on the port, driven by the LCD display's busy-flag writer.
class LcdBench {
  public:
    static constexpr IdealCosts kCosts = {1, 1 + kLcdGlyphRows};  // set DDRAM; set CGRAM, rows

    LcdBench(emu::VirtualClock&, emu::EmulatedParallelPort& port, const Example& example)
        : panel_(emu::PanelLayout::For(example.columns, example.lines)) {
        port.Attach(&panel_);
        int32_t capability = -1;
        display_.OpenPort(kBase, kBusyFlagWriter, 0, &capability);
    }
    CharDisplay& Display() { return display_; }
    void Present() { display_.Present(0); }

    Picture Look() {
        Picture picture;
        const emu::PanelLayout& layout = panel_.Layout();
        for (int32_t line = 0; line < layout.Lines(); ++line) {
            for (int32_t column = 0; column < layout.Columns(); ++column) {
                picture.codes.push_back(panel_.CellCode(column, line));
                picture.dots.push_back(panel_.CellGlyph(column, line));
            }
        }
        for (int32_t controller = 0; controller < layout.Controllers(); ++controller) {
            for (int32_t glyph = 0; glyph < kGlyphs; ++glyph) {
                const std::array<uint8_t, 8> rows =
                    panel_.Controller(controller).Glyph(static_cast<uint8_t>(glyph));
                picture.glyphs.emplace_back(rows.begin(), rows.end());
            }
        }
        return picture;
    }
    // Bytes taken since the last call.
    size_t TakeBytes() {
        const size_t bytes = panel_.transfers.size();
        panel_.transfers.clear();
        return bytes;
    }
    uint64_t FinishedNanos(emu::VirtualClock& clock) {
        return bench::PanelFinishedNanos(panel_, clock);
    }
    double Lost() const { return static_cast<double>(panel_.LostWrites()); }

  private:
    emu::Hd44780Panel panel_;
    LcdDisplay display_;
};

// The emulated VFD module on the port, driven by the VFD display: of its 40 x 4 positions the
// example's grid is looked at.
class VfdBench {
  public:
    // The move command and its position; the define command, its code and five patterns.
    static constexpr IdealCosts kCosts = {2, 2 + 5};

    VfdBench(emu::VirtualClock&, emu::EmulatedParallelPort& port, const Example& example)
        : columns_(example.columns), lines_(example.lines) {
        port.Attach(&module_);
        display_.OpenPort(kBase);
    }
    CharDisplay& Display() { return display_; }
    void Present() { display_.Present(0); }

    Picture Look() const {
        Picture picture;
        for (int32_t line = 0; line < lines_; ++line) {
            const std::string text = module_.Line(line);
            for (int32_t column = 0; column < columns_; ++column) {
                const auto code = static_cast<uint8_t>(text[static_cast<size_t>(column)]);
                picture.codes.push_back(code);
                const int32_t user = code - emu::EmulatedVfdModule::kFirstUserCode;
                if (user >= 0 && user < emu::EmulatedVfdModule::kUserCharCount) {
                    const auto rows = module_.Glyph(user);
                    picture.dots.emplace_back(rows.begin(), rows.end());
                } else {
                    picture.dots.emplace_back();
                }
            }
        }
        for (int32_t user = 0; user < emu::EmulatedVfdModule::kUserCharCount; ++user) {
            const auto rows = module_.Glyph(user);
            picture.glyphs.emplace_back(rows.begin(), rows.end());
        }
        return picture;
    }
    size_t TakeBytes() {
        const size_t bytes = module_.Received().size() - counted_;
        counted_ = module_.Received().size();
        return bytes;
    }
    // The display waits out the module's Busy before each byte: the last one's is left.
    uint64_t FinishedNanos(emu::VirtualClock& clock) {
        return clock.NowNanos() + emu::EmulatedVfdModule::kByteBusyNanos;
    }
    double Lost() const { return module_.LostBytes(); }

  private:
    int32_t columns_;
    int32_t lines_;
    emu::EmulatedVfdModule module_;
    VfdDisplay display_;
    size_t counted_ = 0;
};

// The serial LCD module at the far end of an emulated line, driven by the serial display.
// The display sends a frame as far as the line's pace allows and the rest at the next Present:
// here the tick's Present is repeated, each time the line delivering what it took, until the
// display sends nothing more, so that a tick's bytes are its whole frame, however slow the line.
class SerialBench {
  public:
    static constexpr IdealCosts kCosts = {mo::kGotoBytes, mo::kDefineCharBytes};
    static constexpr uint32_t kFrameWaitMs = 1000;
    static constexpr int32_t kMostPresents = 100;

    SerialBench(emu::VirtualClock& clock, emu::EmulatedParallelPort&, const Example& example)
        : lcd_(example.columns, example.lines), line_(clock, lcd_, kPort) {
        SerialSettings settings;
        std::strcpy(settings.port, kPort);
        char report[128];
        display_.Open(settings, report, sizeof report);
    }
    CharDisplay& Display() { return display_; }
    void Present() {
        size_t sent = 0;
        for (int32_t call = 0; call < kMostPresents && (call == 0 || Received() > sent); ++call) {
            sent = Received();
            display_.Present(kFrameWaitMs);
            line_.Settle();
        }
    }

    Picture Look() const {
        Picture picture;
        for (int32_t line = 0; line < lcd_.Lines(); ++line) {
            for (int32_t column = 0; column < lcd_.Columns(); ++column) {
                const uint8_t code = lcd_.CellCode(column, line);
                picture.codes.push_back(code);
                if (code < emu::MatrixOrbitalLcd::kCustomChars) {
                    const auto rows = lcd_.Glyph(code);
                    picture.dots.emplace_back(rows.begin(), rows.end());
                } else {
                    picture.dots.emplace_back();
                }
            }
        }
        for (int32_t glyph = 0; glyph < emu::MatrixOrbitalLcd::kCustomChars; ++glyph) {
            const auto rows = lcd_.Glyph(glyph);
            picture.glyphs.emplace_back(rows.begin(), rows.end());
        }
        return picture;
    }
    size_t TakeBytes() {
        const size_t bytes = Received() - counted_;
        counted_ = Received();
        return bytes;
    }
    uint64_t FinishedNanos(emu::VirtualClock& clock) { return clock.NowNanos(); }
    double Lost() const { return 0; }

  private:
    static constexpr const char* kPort = "COM3";
    size_t Received() const { return lcd_.Received().size(); }
    emu::MatrixOrbitalLcd lcd_;
    emu::EmulatedSerialLine line_;
    platform::ScopedService<platform::SerialPorts> ports_{line_};
    SerialDisplay display_;
    size_t counted_ = 0;
};

struct TickCost {
    int32_t changedCells = 0;
    int32_t idealBytes = 0;
};

TickCost Compare(const Picture& before, const Picture& after, int32_t columns, int32_t lines,
                 const IdealCosts& costs) {
    TickCost cost;
    for (int32_t line = 0; line < lines; ++line) {
        bool inRun = false;
        for (int32_t column = 0; column < columns; ++column) {
            const size_t cell = static_cast<size_t>(line * columns + column);
            const bool codeChanged = before.codes[cell] != after.codes[cell];
            const bool changed = codeChanged || before.dots[cell] != after.dots[cell];
            cost.changedCells += changed ? 1 : 0;
            // Only a new code needs sending; new dots come with the glyph.
            if (codeChanged) {
                cost.idealBytes += inRun ? 1 : costs.address + 1;
            }
            inRun = codeChanged;
        }
    }
    for (size_t glyph = 0; glyph < after.glyphs.size(); ++glyph) {
        if (before.glyphs[glyph] != after.glyphs[glyph]) {
            cost.idealBytes += costs.glyph;
        }
    }
    return cost;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

template <class Bench>
void Traffic(benchmark::State& state, const Example& example) {
    TracePlayer player;
    player.fixed.title = example.titles[0];
    player.fixed.paths[0] = "C:\\Music\\none.mp3";  // no such files: no tags
    player.fixed.paths[1] = "C:\\Music\\other.mp3";
    platform::ScopedService<platform::PlayerLink> link(player);
    emu::VirtualClock clock;
    emu::EmulatedParallelPort port(clock, kBase, emu::PortKind::Bidirectional);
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
    double trackSent = 0;
    double trackIdeal = 0;
    int32_t trackChanges = 0;
    double lost = 0;
    for (auto _ : state) {
        player::PlayerState playerState;
        Bench panel(clock, port, example);
        CharDisplay& display = panel.Display();
        display.SetSize(example.columns, example.lines);
        layout::Layout layout(playerState);
        layout.Load((std::string(DOTMQ_EXAMPLES_DIR) + "/" + example.file).c_str(),
                    example.columns);
        layout.Start(display);
        panel.Present();
        panel.TakeBytes();
        for (int32_t tick = 0; tick < kTicks; ++tick) {
            const bool newTrack = tick > 0 && tick % kTrackTicks == 0;
            if (newTrack) {
                player.fixed.entry = 1 - player.fixed.entry;
                player.fixed.title = example.titles[player.fixed.entry];
            }
            player.elapsedMs = tick % kTrackTicks * kTickMs;
            now.second = tick * kTickMs / 1000 % 60;
            now.minute = 5 + tick * kTickMs / 60000;
            clock.SetLocalTime(now);
            const Picture before = panel.Look();
            const uint64_t start = clock.NowNanos();
            // A tick of the display run: one frame of the layout's drawing.
            display.BeginFrame();
            layout.Tick();
            panel.Present();
            const uint64_t finished = panel.FinishedNanos(clock);
            clock.AdvanceNanos(finished - clock.NowNanos());
            const TickCost cost =
                Compare(before, panel.Look(), example.columns, example.lines, Bench::kCosts);
            const double sent = static_cast<double>(panel.TakeBytes());
            bytes.push_back(sent);
            cells.push_back(cost.changedCells);
            panelUs.push_back(static_cast<double>(finished - start) / 1000.0);
            sentSum += sent;
            idealSum += cost.idealBytes;
            if (newTrack) {
                trackSent += sent;
                trackIdeal += cost.idealBytes;
                ++trackChanges;
            }
            clock.AdvanceNanos(uint64_t{kTickMs} * 1000000);
        }
        lost = panel.Lost();
        port.Attach(nullptr);
    }
    state.counters["bytes_med"] = Percentile(bytes, 0.5);
    state.counters["bytes_p90"] = Percentile(bytes, 0.9);
    state.counters["cells_med"] = Percentile(cells, 0.5);
    state.counters["cells_p90"] = Percentile(cells, 0.9);
    state.counters["ideal_ratio"] = idealSum > 0 ? sentSum / idealSum : sentSum;
    state.counters["track_ratio"] = trackIdeal > 0 ? trackSent / trackIdeal : trackSent;
    state.counters["track_bytes"] = trackSent / trackChanges;
    state.counters["panel_us_med"] = Percentile(panelUs, 0.5);
    state.counters["panel_us_p90"] = Percentile(panelUs, 0.9);
    state.counters["bytes_mean"] = sentSum / static_cast<double>(bytes.size());
    state.counters["lost"] = lost;
}

void BM_Traffic(benchmark::State& state, Example example) {
    Traffic<LcdBench>(state, example);
}
void BM_VfdTraffic(benchmark::State& state, Example example) {
    Traffic<VfdBench>(state, example);
}
void BM_SerialTraffic(benchmark::State& state, Example example) {
    Traffic<SerialBench>(state, example);
}

BENCHMARK_CAPTURE(BM_Traffic, lcd_40x4, Example{"lcd_40x4.ini", 40, 4, {kFits[0], kFits[1]}})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Traffic, lcd_40x4_scrolling,
                  Example{"lcd_40x4.ini", 40, 4, {kLong[0], kLong[1]}})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Traffic, lcd_20x4, Example{"lcd_20x4.ini", 20, 4, {kFits[0], kFits[1]}})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Traffic, lcd_16x2, Example{"lcd_16x2.ini", 16, 2, {kFits[0], kFits[1]}})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_VfdTraffic, vfd_40x4, Example{"lcd_40x4.ini", 40, 4, {kFits[0], kFits[1]}})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_VfdTraffic, vfd_40x4_scrolling,
                  Example{"lcd_40x4.ini", 40, 4, {kLong[0], kLong[1]}})
    ->Iterations(1);

BENCHMARK_CAPTURE(BM_SerialTraffic, serial_20x4,
                  Example{"serial_20x4.ini", 20, 4, {kFits[0], kFits[1]}})
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialTraffic, serial_20x4_scrolling,
                  Example{"serial_20x4.ini", 20, 4, {kLong[0], kLong[1]}})
    ->Iterations(1);

}  // namespace
}  // namespace dotmq
