// The simulation window on the in-memory window service (the native build's own): what one
// cell costs, what a custom character's redefinition costs against the scan of the grid it
// needs, and a zoom change. The service copies pixel by pixel, so these are the portable code's
// costs plus that model's; the desktop's are measured by window_wine_bench under Wine
// (bench/win32/).
//
// Counters:
//   per_cell      time per cell drawn (a full 40 x 4 redraw is 160 cells)
//   cells         cells that show the redefined character (Redefine only)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"
#include "plugin/platform/memory_windows.h"
#include "plugin/platform/service.h"
#include "plugin/resources/font_a00.h"

namespace dotmq {
namespace {

constexpr const char* kClass = "DotmqWindow";
constexpr int32_t kColumns = 40;
constexpr int32_t kLines = 4;
constexpr int32_t kCells = kColumns * kLines;

// A window of 40 x 4 at `zoom` on its own in-memory service, open for the benchmark's length.
class OpenWindow {
  public:
    explicit OpenWindow(int32_t zoom) {
        windows_.AddBitmapResource(resources::kFontResourceId, resources::kFontResource,
                                   resources::kFontResourceSize);
        ui_.SetClassName(kClass);
        display.SetZoom(zoom);
        display.OpenWindow(reinterpret_cast<platform::ModuleHandle>(0x10000000), kClass, &ui_);
        display.SetSize(kColumns, kLines);
        display.Clear();
    }
    ~OpenWindow() {
        display.CloseWindow();
        ui_.Shutdown();
    }

  private:
    platform::MemoryWindows windows_;
    platform::ScopedService<platform::WindowSystem> useWindows_{windows_};
    UiThread ui_;

  public:
    WindowDisplay display;
};

std::string Screenful() {
    std::string text(kCells, ' ');
    for (int32_t i = 0; i < kCells; ++i) {
        text[i] = static_cast<char>(0x21 + i % 0x5E);
    }
    return text;
}

void FullRedraw(benchmark::State& state) {
    OpenWindow window(static_cast<int32_t>(state.range(0)));
    const std::string text = Screenful();
    for (auto _ : state) {
        window.display.SetCursor(0, 0);
        window.display.PutString(text.c_str(), kNoTranslation);
    }
    state.counters["per_cell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCells,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullRedraw)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// Custom character 3 redefined while it shows in 0, 2, 40 or all 160 cells: the scan of the grid
// alone (0 cells) against one redraw per cell that shows it.
void Redefine(benchmark::State& state) {
    OpenWindow window(1);
    const int32_t showing = static_cast<int32_t>(state.range(0));
    std::string text = Screenful();
    for (int32_t i = 0; i < showing; ++i) {
        text[static_cast<size_t>(i) * kCells / showing] = '\x03';
    }
    window.display.PutString(text.c_str(), kNoTranslation);
    uint8_t rows[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00};
    for (auto _ : state) {
        rows[7] ^= 0x1F;
        window.display.DefineChar(3, rows);
    }
    state.counters["cells"] = showing;
}
BENCHMARK(Redefine)->Arg(0)->Arg(2)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

// A zoom change: new back buffer, the frame, and every cell redrawn from the grid.
void ZoomChange(benchmark::State& state) {
    OpenWindow window(1);
    window.display.PutString(Screenful().c_str(), kNoTranslation);
    int32_t zoom = 1;
    for (auto _ : state) {
        zoom = zoom == 1 ? 2 : 1;
        window.display.SetZoom(zoom);
    }
}
BENCHMARK(ZoomChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotmq
