// The calling thread as the Win32 Threads service names it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace dotmq::platform {

// The identifier that Threads::StartThread reported for the calling thread: the system's own
// thread identifier, which every thread has.
inline uint32_t CurrentThreadId() {
    return GetCurrentThreadId();
}

}  // namespace dotmq::platform
