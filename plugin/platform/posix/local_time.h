// The local time of a moment, as the clock service gives it: the system's time zone applied to
// `seconds` since the epoch, with the milliseconds of the moment.
#pragma once

#include <time.h>

#include <cstdint>

#include "plugin/platform/calendar_time.h"

namespace dotmq::platform {

inline LocalTime LocalTimeAt(time_t seconds, int32_t milliseconds) {
    tm local{};
    localtime_r(&seconds, &local);
    return FromCalendar(local, milliseconds);
}

}  // namespace dotmq::platform
