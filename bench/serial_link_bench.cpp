// The serial LCD: each example's layout (and its visualization, fed a moving spectrum) on a
// 20 x 4 serial panel over 60 s of a track, 3,000 ticks of 20 ms on the virtual clock, the bytes
// carried by the emulated line to a modelled small board (a 64-byte receive buffer emptied at
// 3000 bytes a second, a clear holding it up 2 ms) and on to the emulated module: the examples
// at 19200 baud, and the serial example at every rate the settings take.
//
// Counters: bytes a tick (mean, median, p90), utilisation (bytes sent against the bytes the line
// could carry in the time), queue_ms (the longest any byte waited in the port's buffer),
// lost_bytes (what the board's full buffer lost: the run fails unless it is 0), and wait_ticks
// and wait_ms (the longest a cell or glyph showed other than what the layout last drew:
// measured against a display that shows every drawing at once, fed the same ticks).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "emu/serial_lcd.h"
#include "emu/virtual_clock.h"
#include "plugin/display/cell_buffer.h"
#include "plugin/display/char_display.h"
#include "plugin/display/serial/serial_display.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"
#include "plugin/player/player_messages.h"
#include "plugin/player/player_state.h"
#include "plugin/shell/settings.h"
#include "plugin/vis/visualization.h"

namespace dotmq {
namespace {

constexpr int32_t kColumns = 20;
constexpr int32_t kLines = 4;
constexpr uint32_t kTickMs = 20;
constexpr int32_t kTicks = 3000;  // 60 s
constexpr uint64_t kNanosPerMs = 1000000;
constexpr double kBitsPerByte = 10;  // start, 8 data, stop
// The modelled board: what a small 8-bit board driving an HD44780 in 4-bit mode takes.
constexpr emu::EmulatedSerialLine::Receiver kBoard{64, 1000000 / kBoardBytesPerSecond, 2000};
constexpr const char* kPort = "COM3";
constexpr int32_t kGlyphs = 8;
constexpr int32_t kRows = 8;

// A player that plays from the start, its position following the virtual clock; half-way it
// goes on to the next track, whose title and file differ, so every text on the panel changes.
class ClockedPlayer final : public platform::PlayerLink {
  public:
    explicit ClockedPlayer(emu::VirtualClock& clock) : clock_(clock) {}
    bool Query(platform::WindowHandle, uint32_t, uintptr_t wParam, intptr_t lParam, uint32_t,
               intptr_t* answer) override {
        const auto is = [&](const player::PlayerQuery& query) {
            return lParam == query.number && wParam == query.wParam;
        };
        if (is(player::kPlayStatusQuery)) {
            *answer = 1;  // playing
        } else if (is(player::kElapsedQuery)) {
            *answer = static_cast<intptr_t>(clock_.NowMicros() / 1000 % kTrackChangeMs);
        } else if (is(player::kTrackLengthQuery)) {
            *answer = 245;
        } else if (is(player::kPlaylistLengthQuery)) {
            *answer = 12;
        } else if (is(player::kPlaylistPositionQuery)) {
            *answer = Second() ? 3 : 2;
        } else if (is(player::kSampleRateQuery)) {
            *answer = 44;
        } else if (is(player::kBitRateQuery)) {
            *answer = 192;
        } else if (is(player::kChannelCountQuery)) {
            *answer = 2;
        } else {
            return false;
        }
        return true;
    }
    bool QueryText(platform::WindowHandle, uint32_t, uintptr_t, intptr_t lParam, uint32_t,
                   char* out, size_t capacity, platform::TextCut* cut) override {
        const char* text =
            lParam == player::kEntryFileQuery
                ? (Second() ? "C:\\Music\\Band\\mill.mp3" : "C:\\Music\\Band\\road.mp3")
            : lParam == player::kEntryTitleQuery ? (Second() ? kNextTitle : kTitle)
                                                 : nullptr;
        if (text == nullptr) {
            return false;
        }
        platform::CopyPlayerText(text, out, capacity, cut);
        return true;
    }
    intptr_t Send(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    platform::MenuHandle GetSystemMenu(platform::WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(platform::MenuHandle, uint32_t) override { return kNoMenuItem; }

  private:
    static constexpr const char* kTitle =
        "The Dotmarquee Players - Night Drive on the Parallel Port";
    static constexpr const char* kNextTitle = "Other Band - Morning Tune";
    static constexpr uint64_t kTrackChangeMs = 30000;
    bool Second() { return clock_.NowMicros() / 1000 >= kTrackChangeMs; }
    emu::VirtualClock& clock_;
};

// What the layout drew, shown at once: the picture the serial panel is to catch up with.
class DrawnPicture final : public CharDisplay {
  public:
    DrawnPicture() : cells_(' ') {
        customCharCount_ = kGlyphs;
        cellWidth_ = 5;
        cellHeight_ = kRows;
        cells_.Resize(columns_, lines_);
    }
    uint8_t Code(int32_t column, int32_t line) const { return cells_.Get(column, line); }
    const uint8_t* Glyph(int32_t index) const { return glyphs_[index]; }

  private:
    void DeviceWriteChar(uint8_t code) override {
        cells_.Set(cursorColumn_, cursorLine_, code == 0xFE ? ' ' : code);
    }
    void DeviceClear() override { cells_.Fill(); }
    void DeviceSetCursor(int32_t, int32_t) override {}
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override {
        for (int32_t row = 0; row < kRows; ++row) {
            glyphs_[index][row] = rows[row] & 0x1F;
        }
    }
    void DeviceResize(int32_t newColumns, int32_t newLines) override {
        cells_.Resize(newColumns, newLines);
    }

    CellBuffer cells_;
    uint8_t glyphs_[kGlyphs][kRows] = {};
};

// One display run's drawing: the layout and the visualization of the example.
struct Drawing {
    Drawing(const std::string& example, CharDisplay& target) : display(target) {
        display.SetSize(kColumns, kLines);
        layout.Load(example.c_str(), kColumns);
        layout.Start(display);
        vis.StartRun(lock);
        vis.SetUpVisualizations(display, ReadVisSettings(example.c_str()));
    }
    ~Drawing() { vis.EndRun(); }
    void Tick(const vis::SoundFrame& frame) {
        vis.Render(frame);
        layout.Tick();
        vis.DrawTick(display);
    }
    CharDisplay& display;
    player::PlayerState state;
    layout::Layout layout{state};
    platform::Lock lock;
    vis::Visualization vis;
};

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * (values.size() - 1))];
}

void BM_SerialExample(benchmark::State& state, const char* name, int32_t baud) {
    const std::string example = std::string(DOTMQ_EXAMPLES_DIR) + "/" + name;
    for (auto _ : state) {
        emu::VirtualClock clock;
        platform::ScopedService<platform::Clock> useClock(clock);
        ClockedPlayer host(clock);
        platform::ScopedService<platform::PlayerLink> usePlayer(host);
        emu::MatrixOrbitalLcd lcd(kColumns, kLines);
        emu::EmulatedSerialLine line(clock, lcd, kPort);
        line.SetReceiver(kBoard);
        platform::ScopedService<platform::SerialPorts> usePorts(line);

        SerialDisplay serial;
        SerialSettings settings;
        std::strcpy(settings.port, kPort);
        settings.baud = baud;
        char report[128];
        serial.Open(settings, report, sizeof report);
        DrawnPicture drawn;
        Drawing onSerial(example, serial);
        Drawing onPicture(example, drawn);
        serial.Present(1000);  // the first draw, as the first ticks would carry it
        line.Settle();
        line.ResetCounts();

        uint8_t spectrum[2][vis::kBins] = {};
        int8_t waveform[2][vis::kBins] = {};
        std::vector<double> bytesPerTick;
        std::vector<int32_t> behindSince(kColumns * kLines + kGlyphs, -1);
        int32_t longestWait = 0;
        const uint64_t startNanos = clock.NowNanos();
        for (int32_t tick = 0; tick < kTicks; ++tick) {
            // A sweep that moves the bars every tick.
            for (int32_t bin = 0; bin < vis::kBins; ++bin) {
                const int32_t level = (bin * 7 + tick * 13) % 256;
                spectrum[0][bin] = spectrum[1][bin] = static_cast<uint8_t>(level);
                waveform[0][bin] = static_cast<int8_t>((bin + tick) % 128 - 64);
            }
            const vis::SoundFrame frame{2, spectrum, waveform};
            const int64_t before = line.BytesWritten();
            onSerial.Tick(frame);
            onPicture.Tick(frame);
            serial.Present(0);
            bytesPerTick.push_back(static_cast<double>(line.BytesWritten() - before));
            clock.AdvanceNanos(kTickMs * kNanosPerMs);
            line.Deliver();
            // Each cell and glyph: how long it has shown other than what was drawn.
            for (int32_t item = 0; item < static_cast<int32_t>(behindSince.size()); ++item) {
                bool behind = false;
                if (item < kColumns * kLines) {
                    const int32_t column = item % kColumns;
                    const int32_t row = item / kColumns;
                    behind = lcd.CellCode(column, row) != drawn.Code(column, row);
                } else {
                    const int32_t glyph = item - kColumns * kLines;
                    const auto rows = lcd.Glyph(glyph);
                    behind = std::memcmp(rows.data(), drawn.Glyph(glyph), kRows) != 0;
                }
                int32_t& since = behindSince[static_cast<size_t>(item)];
                since = behind ? (since < 0 ? tick : since) : -1;
                longestWait = since >= 0 ? std::max(longestWait, tick + 1 - since) : longestWait;
            }
        }
        const double seconds = static_cast<double>(clock.NowNanos() - startNanos) / 1e9;
        const double total = static_cast<double>(line.BytesWritten());
        state.counters["bytes_per_tick"] = total / kTicks;
        state.counters["bytes_median"] = Percentile(bytesPerTick, 0.5);
        state.counters["bytes_p90"] = Percentile(bytesPerTick, 0.9);
        state.counters["utilisation_pct"] = 100.0 * total / (seconds * baud / kBitsPerByte);
        state.counters["queue_ms"] = static_cast<double>(line.LongestQueueMicros()) / 1000.0;
        state.counters["lost_bytes"] = static_cast<double>(line.OverrunBytes());
        state.counters["wait_ticks"] = longestWait;
        state.counters["wait_ms"] = longestWait * kTickMs;
        if (line.OverrunBytes() > 0) {
            state.SkipWithError("the board lost bytes");
        }
    }
}
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4, "serial_20x4.ini", 19200)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, lcd_20x4, "lcd_20x4.ini", 19200)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, lcd_40x4, "lcd_40x4.ini", 19200)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, lcd_16x2, "lcd_16x2.ini", 19200)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_1200, "serial_20x4.ini", 1200)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_2400, "serial_20x4.ini", 2400)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_4800, "serial_20x4.ini", 4800)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_9600, "serial_20x4.ini", 9600)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_28800, "serial_20x4.ini", 28800)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_38400, "serial_20x4.ini", 38400)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_57600, "serial_20x4.ini", 57600)->Iterations(1);
BENCHMARK_CAPTURE(BM_SerialExample, serial_20x4_115200, "serial_20x4.ini", 115200)->Iterations(1);

}  // namespace
}  // namespace dotmq
