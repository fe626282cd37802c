// Windows of this process as the screen shows them, read back from the screen through GDI.
// Free of <windows.h>, so that code of the plug-in can sit beside it.
#pragma once

#include <cstdint>

#include "host/core/window_shot.h"

namespace dotmq::host {

using ShotWindow = void*;  // a window handle (HWND)

// The first top-level window of `className` that belongs to this process, or null.
ShotWindow FindOwnWindow(const char* className);
// How many windows of `className` this process has.
int CountOwnWindows(const char* className);
// The window's place, style and the screen's pixels under it.
WindowShot ShootWindow(ShotWindow window);

// Shoots the window of `className` `afterMs` from now on a thread of its own, into *shot;
// FinishShot waits for it. Null when no thread could be made.
void* StartShotAfter(const char* className, uint32_t afterMs, WindowShot* shot);
void FinishShot(void* shooter);

// This program's module instance, and whether it has a window class called `className`.
void* ProgramInstance();
bool ProgramHasClass(const char* className);
// Sleeps for `ms`, serving no messages and waiting for none: what the screen shows meanwhile
// is what the plug-in's own threads brought there.
void Pause(uint32_t ms);

}  // namespace dotmq::host
