// What the window's drawing costs on the real desktop: kept apart from <windows.h>, since it
// uses the plug-in's display code.
#include "bench/win32/window_drawing_costs.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/win32/window_shot.h"
#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"

namespace dotmq {

namespace {
constexpr const char* kClass = "DotmqWindow";
constexpr int kRedraws = 200;
constexpr int kRedefinitions = 2000;
}  // namespace

// Opens one 40 x 4 window on its own UI thread and times two loops on it, dividing wall-clock time
// by the work done; opening, filling and printing stay outside the timed spans.
void PrintDrawingCosts() {
    UiThread ui;
    WindowDisplay display;
    ui.SetClassName(kClass);
    display.OpenWindow(host::ProgramInstance(), kClass, &ui);
    display.SetSize(40, 4);
    display.Clear();
    std::string text(160, ' ');
    for (int i = 0; i < 160; ++i) {
        // Codes run from 0x21 to 0x7E and start again at i = 94, so no cell is blank and none
        // holds code 3, which the redefinition runs place themselves.
        text[i] = static_cast<char>(0x21 + i % 0x5E);
    }
    for (int zoom : {1, 3}) {
        display.SetZoom(zoom);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRedraws; ++i) {
            // Each pass starts again from the first cell, so all 200 write the same 160 cells.
            display.SetCursor(0, 0);
            display.PutString(text.c_str(), kNoTranslation);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("full 40 x 4 redraw, zoom %d: %.1f us per cell\n", zoom,
                    seconds * 1e6 / (kRedraws * 160.0));
    }
    // The loop above leaves the zoom at 3.
    display.SetZoom(1);
    uint8_t rows[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00};
    for (int showing : {0, 2, 160}) {
        std::string cells = text;
        for (int i = 0; i < showing; ++i) {
            // Spreads the cells evenly: 2 gives cells 0 and 80, 160 gives every cell. With 0 the
            // loop body, and so the division, is never reached.
            cells[static_cast<size_t>(i) * 160 / showing] = '\x03';
        }
        display.SetCursor(0, 0);
        display.PutString(cells.c_str(), kNoTranslation);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRedefinitions; ++i) {
            // Flips the bottom row between 0x00 and 0x1F, so each definition differs from the one
            // before.
            rows[7] ^= 0x1F;
            display.DefineChar(3, rows);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("redefinition with %3d cells showing it: %.1f us\n", showing,
                    seconds * 1e6 / kRedefinitions);
    }
    // The window goes first, while the UI thread it was opened with still runs.
    display.CloseWindow();
    ui.Shutdown();
}

}  // namespace dotmq
