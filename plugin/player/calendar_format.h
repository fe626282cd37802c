// The formats of the clock and date fields ([Panel] TimeFormat and DateFormat): a small subset
// of strftime's directives, with the English names that the weekday and month fields show.
//
//   %H hour 00-23   %I hour 01-12   %M minute   %S second   %p "am" or "pm"
//   %d day 01-31    %e day, a blank before 1-9   %m month 01-12   %Y year   %y year 00-99
//   %a "Fri"   %A "Friday"   %b "Dec"   %B "December"   %% a percent sign
//
// Any other directive, and a lone % at the end, is written as it stands. Pure functions; any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plugin/platform/clock.h"

namespace dotmq::player {

// The formats that give the clock and the date as they read without a format of the user's:
// 09:05:09pm and 12/18/2026.
constexpr const char* kDefaultTimeFormat = "%I:%M:%S%p";
constexpr const char* kDefaultDateFormat = "%m/%d/%Y";

// The formats of the Clock field and the Date field.
struct CalendarFormats {
    std::string time = kDefaultTimeFormat;
    std::string date = kDefaultDateFormat;
};

// `format` written for `now` into `out` (`size` bytes, size >= 1), cut to size - 1 characters
// and always zero-terminated.
void FormatCalendar(const char* format, const platform::LocalTime& now, char* out, size_t size);

// Where the first directive of `format` that FormatCalendar does not know begins (the offset of
// its %), or kAllDirectivesKnown.
constexpr int32_t kAllDirectivesKnown = -1;
int32_t FirstUnknownDirective(const char* format);

}  // namespace dotmq::player
