// The simulation window where its threads meet: the worker draws cells, a custom character
// among them, while the window's UI thread paints uncovered parts from the back buffer and
// follows a drag. Afterwards the screen and the back buffer agree to the pixel, so no paint laid
// a half-drawn cell over one just drawn. Run in the ThreadSanitizer build as well as the others.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fake_windows.h"

namespace dotmq {
namespace {

constexpr const char* kClass = "DotmqWindow";
constexpr int kCells = 160;
constexpr uint32_t kScribble = 0x0000FF;

TEST(WindowThreads, PaintingAndDraggingWhileTheWorkerDrawsLeaveScreenAndBackBufferAlike) {
    fakes::FakeWindows windows;
    platform::ScopedService<platform::WindowSystem> useWindows(windows);
    UiThread ui;
    ui.SetClassName(kClass);
    WindowDisplay display;
    display.OpenWindow(reinterpret_cast<platform::ModuleHandle>(0x10000000), kClass, &ui);
    display.SetSize(40, 4);
    display.Clear();
    const platform::WindowHandle window = windows.WindowsOfClass(kClass).front();

    // Each cell is drawn once, so a paint that laid the old picture over a cell just drawn would
    // stay on the screen to the end.
    std::atomic<bool> drawing{true};
    std::thread worker([&] {
        const uint8_t rows[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00};
        display.DefineChar(3, rows);
        for (int cell = 0; cell < kCells; ++cell) {
            display.PutChar(cell % 7 == 0 ? 3 : 0x21 + cell % 0x5E, kNoTranslation);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        drawing = false;
    });
    int32_t x = 100;
    while (drawing) {
        windows.Uncover(window, 0, 0, 243, 39, kScribble);
        windows.SetCursorPosition({x + 5, 105});
        windows.SendToWindow(window, platform::kWmLButtonDown, 0, 0);
        x += 1;
        windows.SetCursorPosition({x + 5, 105});
        windows.SendToWindow(window, platform::kWmMouseMove, platform::kMkLButton, 0);
        windows.SendToWindow(window, platform::kWmLButtonUp, 0, 0);
    }
    worker.join();

    const std::vector<uint32_t> screen = windows.Pixels(window);
    windows.Uncover(window, 0, 0, 243, 39, kScribble);  // everything painted from the back buffer
    EXPECT_EQ(windows.Pixels(window), screen);
    display.CloseWindow();
    ui.Shutdown();
}

}  // namespace
}  // namespace dotmq
