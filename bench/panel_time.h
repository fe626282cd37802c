// Virtual panel time for the benchmarks on the emulated HD44780.
#pragma once

#include <cstdint>

#include "emu/hd44780.h"
#include "emu/virtual_clock.h"

namespace dotmq::bench {

// When what was sent is over on the panel: the bus is done and both controllers are idle.
inline uint64_t PanelFinishedNanos(emu::Hd44780Panel& panel, emu::VirtualClock& clock) {
    uint64_t finished = clock.NowNanos();
    for (int32_t index = 0; index < 2; ++index) {
        const uint64_t idle = panel.Controller(index).BusyUntil();
        finished = idle > finished ? idle : finished;
    }
    return finished;
}

}  // namespace dotmq::bench
