// The local time of a moment, as the clock service gives it: the system's time zone applied to
// `seconds` since the epoch, with the milliseconds of the moment.
#pragma once

#include <time.h>

#include <cstdint>

#include "plugin/platform/clock.h"

namespace dotmq::platform {

inline LocalTime LocalTimeAt(time_t seconds, int32_t milliseconds) {
    tm local{};
    localtime_r(&seconds, &local);
    LocalTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.dayOfWeek = local.tm_wday;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.milliseconds = milliseconds;
    return time;
}

}  // namespace dotmq::platform
