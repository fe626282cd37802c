// A busy loop that really spends its turns: the counter is volatile, so the compiler keeps
// every iteration. Used by both platforms' Clock::Spin.
#pragma once

#include <cstdint>

namespace dotmq::platform {

inline void SpinLoop(int32_t iterations) {
    for (volatile int32_t turn = 0; turn < iterations; turn = turn + 1) {
    }
}

}  // namespace dotmq::platform
