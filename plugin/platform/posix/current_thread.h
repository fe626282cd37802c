// The calling thread as the native Threads service names it.
#pragma once

#include <cstdint>

namespace dotmq::platform {

// The identifier that Threads::StartThread reported for the calling thread; 0 for a thread that
// the service did not start (the process's main thread, a test's own threads).
uint32_t CurrentThreadId();

}  // namespace dotmq::platform
