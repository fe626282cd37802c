// A window of this process as the screen shows it: where it is, its stacking style, and its
// pixels read back from the screen through GDI, as a person would see them. Free of
// <windows.h>, so that code of the plug-in can sit beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::host {

using ShotWindow = void*;  // a window handle (HWND)

struct WindowShot {
    ShotWindow window = nullptr;  // null when there was no such window
    int32_t x = 0;                // top-left corner on the screen
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool topmost = false;  // WS_EX_TOPMOST
    bool visible = false;
    std::vector<uint32_t> pixels;  // Windows colour values, row by row from the top
};

// The first top-level window of `className` that belongs to this process, or null.
ShotWindow FindOwnWindow(const char* className);
// How many windows of `className` this process has.
int CountOwnWindows(const char* className);
// The window's place, style and the screen's pixels under it.
WindowShot ShootWindow(ShotWindow window);

// This program's module instance, and whether it has a window class called `className`.
void* ProgramInstance();
bool ProgramHasClass(const char* className);
void Pause(uint32_t ms);

}  // namespace dotmq::host
