// The C library's broken-down time as the clock service's local time.
#pragma once

#include <time.h>

#include <cstdint>

#include "plugin/platform/clock.h"

namespace dotmq::platform {

inline LocalTime FromCalendar(const tm& local, int32_t milliseconds) {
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
