// Time: sleeping, spinning, a monotonic clock and the local calendar time.
//
// Tests put a virtual clock in place, in which sleeping advances time at once; so nothing in the
// plug-in may measure time any other way. Any thread may call.
#pragma once

#include <cstdint>

namespace dotmq::platform {

// The local date and time, field by field as the system reports it.
struct LocalTime {
    int32_t year = 0;          // four digits
    int32_t month = 0;         // 1 = January
    int32_t dayOfWeek = 0;     // 0 = Sunday
    int32_t day = 0;           // day of the month, from 1
    int32_t hour = 0;          // 0 to 23
    int32_t minute = 0;        // 0 to 59
    int32_t second = 0;        // 0 to 59
    int32_t milliseconds = 0;  // 0 to 999
};

class Clock {
  public:
    // Gives up the processor for `ms` milliseconds.
    virtual void Sleep(uint32_t ms) = 0;

    // Keeps the processor busy for `iterations` turns of a loop that the compiler cannot remove;
    // what that costs in time depends on the processor. Zero or fewer turns return at once.
    virtual void Spin(int32_t iterations) = 0;

    // Microseconds since some fixed moment; never goes backwards.
    virtual uint64_t NowMicros() = 0;

    virtual LocalTime Now() = 0;

  protected:
    ~Clock() = default;
};

}  // namespace dotmq::platform
