// Opaque handles of the operating system, as portable code carries them around.
#pragma once

namespace dotmq::platform {

using WindowHandle = void*;  // a window (HWND)
using ModuleHandle = void*;  // a loaded library (HINSTANCE)
using MenuHandle = void*;    // a menu (HMENU)

}  // namespace dotmq::platform
