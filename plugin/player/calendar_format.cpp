/*
 * Expands a strftime-like format into a caller's buffer, and checks a format for directives the
 * expansion would not recognise. FormatCalendar walks the format once and passes literal text,
 * numbers and names to a Writer, which alone tracks the space left and cuts whatever does not fit.
 * FirstUnknownDirective makes the same walk without output. Neither keeps state between calls.
 */
#include "plugin/player/calendar_format.h"

#include <cstdio>
#include <cstring>

#include "plugin/player/display_fields.h"

namespace dotmq::player {

namespace {

constexpr char kDirective = '%';
constexpr int32_t kNoonHour = 12;
constexpr int32_t kCentury = 100;
constexpr size_t kShortNameLength = 3;  // "Fri", "Dec"
// Must list the same letters as the cases in FormatCalendar, or the check and the output disagree.
constexpr const char* kKnown = "HIMSpdemYyaAbB%";

// Appends to a buffer of at least 1 byte, terminated after each append. It cuts by bytes and may
// split a UTF-8 character, so BuildCalendarFields cuts again through Set.
class Writer {
  public:
    Writer(char* out, size_t size) : out_(out), room_(size - 1) { out_[0] = '\0'; }
    void Text(const char* text, size_t length) {
        for (size_t i = 0; i < length && text[i] != '\0' && used_ < room_; ++i) {
            out_[used_++] = text[i];
        }
        out_[used_] = '\0';
    }
    void Text(const char* text) { Text(text, std::strlen(text)); }
    void Number(const char* format, int32_t value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, format, static_cast<int>(value));
        Text(digits);
    }

  private:
    char* out_;
    size_t room_;
    size_t used_ = 0;
};

}  // namespace

void FormatCalendar(const char* format, const platform::LocalTime& now, char* out, size_t size) {
    Writer write(out, size);
    for (const char* at = format; *at != '\0'; ++at) {
        // A lone % at the end counts as text; stepping past it would carry the loop beyond the
        // terminator.
        if (*at != kDirective || at[1] == '\0') {
            write.Text(at, 1);
            continue;
        }
        ++at;
        switch (*at) {
            case 'H':
                write.Number("%02d", now.hour);
                break;
            // Hour 21 gives 09; 0 and 12 both leave remainder 0 and show 12.
            case 'I': {
                // Midnight is 12 am, noon 12 pm.
                const int32_t hour = now.hour % kNoonHour == 0 ? kNoonHour : now.hour % kNoonHour;
                write.Number("%02d", hour);
                break;
            }
            case 'M':
                write.Number("%02d", now.minute);
                break;
            case 'S':
                write.Number("%02d", now.second);
                break;
            case 'p':
                write.Text(now.hour < kNoonHour ? "am" : "pm");
                break;
            case 'd':
                write.Number("%02d", now.day);
                break;
            case 'e':
                write.Number("%2d", now.day);
                break;
            case 'm':
                write.Number("%02d", now.month);
                break;
            case 'Y':
                write.Number("%04d", now.year);
                break;
            case 'y':
                write.Number("%02d", now.year % kCentury);
                break;
            case 'a':
                write.Text(WeekdayName(now.dayOfWeek), kShortNameLength);
                break;
            case 'A':
                write.Text(WeekdayName(now.dayOfWeek));
                break;
            case 'b':
                write.Text(MonthName(now.month), kShortNameLength);
                break;
            case 'B':
                write.Text(MonthName(now.month));
                break;
            case '%':
                write.Text("%");
                break;
            default:
                // The % is one back, so "%Q" comes out whole.
                write.Text(at - 1, 2);
                break;
        }
    }
}

int32_t FirstUnknownDirective(const char* format) {
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != kDirective) {
            continue;
        }
        // The end is tested first because strchr also finds the terminating zero.
        if (at[1] == '\0' || std::strchr(kKnown, at[1]) == nullptr) {
            return static_cast<int32_t>(at - format);
        }
        // Skips the letter, so the second % of "%%Q" does not start a directive.
        ++at;
    }
    return kAllDirectivesKnown;
}

}  // namespace dotmq::player
