#include "plugin/player/display_fields.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "folder_separators.h"
#include "plugin/text/tidy.h"

namespace dotmq::player {

namespace {

constexpr char kDriveColon = ':';  // C:\song.mp3 lies in a drive's root, not in a folder

const char* const kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

const char kEmptyText[] = "";

bool IsSeparator(char c) {
    return c != '\0' && std::strchr(platform::kFolderSeparators, c) != nullptr;
}

}  // namespace

const char* EmptyFieldText() {
    return kEmptyText;
}

DisplayFields::DisplayFields()
    : slots_{
          {tagTitle_, kTagTextCapacity},
          {tagArtist_, kTagTextCapacity},
          {tagAlbum_, kTagTextCapacity},
          {tagYear_, kTagYearCapacity},
          {tagComment_, kTagTextCapacity},
          {elapsedTime_, kNumberCapacity},
          {elapsedTimeFine_, kNumberCapacity},
          {remainingTime_, kNumberCapacity},
          {totalTime_, kNumberCapacity},
          {playlistPosition_, kNumberCapacity},
          {sampleRate_, kNumberCapacity},
          {bitRate_, kNumberCapacity},
          {channelCount_, kNumberCapacity},
          {playlistTitle_, kPlaylistTitleCapacity},
          {filePath_, kFilePathCapacity},
          {clock_, kClockCapacity},
          {title_, kPlaylistTitleCapacity},
          {artist_, kPlaylistTitleCapacity},
          {day_, kTwoDigitCapacity},
          {month_, kTwoDigitCapacity},
          {year_, kYearCapacity},
          {date_, kDateCapacity},
          {weekdayName_, kNameCapacity},
          {monthName_, kNameCapacity},
          {genre_, kGenreCapacity},
          {playlistLength_, kNumberCapacity},
      } {}

const char* DisplayFields::Text(int32_t number) const {
    return number >= 0 && number < kPlayerFieldCount ? slots_[number].text : EmptyFieldText();
}

size_t DisplayFields::Capacity(Field field) const {
    return slots_[static_cast<int32_t>(field)].capacity;
}

void DisplayFields::Set(Field field, const char* text) {
    const Slot& slot = slots_[static_cast<int32_t>(field)];
    // The source may be this very field (a fall-back copied onto itself); the copy runs
    // forward and never grows, so that is safe.
    text::TidyChars(text, slot.capacity, slot.text, text::BytesFor(slot.capacity));
}

void DisplayFields::Format(Field field, const char* format, ...) {
    const Slot& slot = slots_[static_cast<int32_t>(field)];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(slot.text, slot.capacity + 1, format, arguments);
    va_end(arguments);
}

void TrimTagSlot(const uint8_t* slot, size_t size, char* out) {
    size_t end = 0;  // one past the last byte that is neither a blank nor a zero
    for (size_t i = 0; i < size; ++i) {
        if (slot[i] != ' ' && slot[i] != '\0') {
            end = i + 1;
        }
    }
    size_t length = 0;
    while (length < end && slot[length] != '\0') {
        out[length] = static_cast<char>(slot[length]);
        ++length;
    }
    out[length] = '\0';
}

void CopyFolderName(const char* path, char* out, size_t capacity) {
    out[0] = '\0';
    const size_t length = std::strlen(path);
    if (length == 0) {
        return;
    }
    // Back from the end to the last separator, and onto the last character of the folder.
    size_t at = length - 1;
    while (at > 0 && !IsSeparator(path[at])) {
        --at;
    }
    if (IsSeparator(path[at]) && at > 0) {
        --at;
    }
    // A drive's root has no folder name; nor has a root given as a leading or doubled
    // separator, where the folder's last character is itself a separator.
    if (path[at] == kDriveColon || IsSeparator(path[at])) {
        return;
    }
    // Back to the folder's first character.
    while (at > 0 && !IsSeparator(path[at])) {
        --at;
    }
    if (IsSeparator(path[at])) {
        ++at;
    }
    size_t end = at;
    while (path[end] != '\0' && !IsSeparator(path[end])) {
        ++end;
    }
    text::CopyChars(std::string(path + at, end - at).c_str(), SIZE_MAX, out, capacity);
}

const char* WeekdayName(int32_t dayOfWeek) {
    constexpr int32_t kDays = sizeof kWeekdayNames / sizeof kWeekdayNames[0];
    return dayOfWeek >= 0 && dayOfWeek < kDays ? kWeekdayNames[dayOfWeek] : EmptyFieldText();
}

const char* MonthName(int32_t month) {
    constexpr int32_t kMonths = sizeof kMonthNames / sizeof kMonthNames[0];
    return month >= 1 && month <= kMonths ? kMonthNames[month - 1] : EmptyFieldText();
}

void BuildCalendarFields(const platform::LocalTime& now, DisplayFields& fields,
                         const CalendarFormats& formats) {
    // Formatted whole first, then cut to the field in whole characters: a format's own text
    // may hold characters of more than one byte.
    char text[text::BytesFor(kClockCapacity > kDateCapacity ? kClockCapacity : kDateCapacity)];
    FormatCalendar(formats.time.c_str(), now, text, sizeof text);
    fields.Set(Field::Clock, text);
    fields.Format(Field::Day, "%02d", now.day);
    fields.Format(Field::Month, "%02d", now.month);
    fields.Format(Field::Year, "%04d", now.year);
    FormatCalendar(formats.date.c_str(), now, text, sizeof text);
    fields.Set(Field::Date, text);
    fields.Set(Field::WeekdayName, WeekdayName(now.dayOfWeek));
    fields.Set(Field::MonthName, MonthName(now.month));
}

}  // namespace dotmq::player
