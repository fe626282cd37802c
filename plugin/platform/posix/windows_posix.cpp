// The native system's window service: windows in memory, as a desktop-less system has them.
#include "plugin/platform/memory_windows.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {

MemoryWindows& SystemMemoryWindows() {
    // Never destroyed: a UI thread that was let go may still wait on its queue at exit.
    static auto* service = new MemoryWindows;
    return *service;
}

template <>
WindowSystem& SystemService<WindowSystem>() {
    return SystemMemoryWindows();
}

}  // namespace dotmq::platform
