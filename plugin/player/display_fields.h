// The player's display fields: numbered texts that the layout places on the panel.
//
// Each field's text sits at one address for the life of its DisplayFields object and is
// rewritten in place, so the layout keeps pointers to the texts and reads them again at every
// draw. Texts are UTF-8 and zero-terminated; a field never holds more than its capacity in
// characters, and is never cut inside a character.
// Used by one thread at a time (see PlayerState).
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/platform/clock.h"
#include "plugin/player/calendar_format.h"
#include "plugin/text/utf8.h"

namespace dotmq::player {

// Field numbers, as the user's settings file names them.
enum class Field : int32_t {
    TagTitle = 0,
    TagArtist = 1,
    TagAlbum = 2,
    TagYear = 3,
    TagComment = 4,
    ElapsedTime = 5,
    ElapsedTimeFine = 6,
    RemainingTime = 7,
    TotalTime = 8,
    PlaylistPosition = 9,
    SampleRate = 10,
    BitRate = 11,
    ChannelCount = 12,
    PlaylistTitle = 13,
    FilePath = 14,
    Clock = 15,
    Title = 16,
    Artist = 17,
    Day = 18,
    Month = 19,
    Year = 20,
    Date = 21,
    WeekdayName = 22,
    MonthName = 23,
    Genre = 24,
    PlaylistLength = 25,
};
constexpr int32_t kPlayerFieldCount = 26;

// Capacities in characters, without the terminating zero.
constexpr size_t kTagSlotCapacity = 30;   // title, artist, album and comment slots of ID3v1
constexpr size_t kTagTextCapacity = 500;  // title, artist, album and comment of any tag
constexpr size_t kTagYearCapacity = 4;
constexpr size_t kPlaylistTitleCapacity = 500;
constexpr size_t kFilePathCapacity = 259;
constexpr size_t kClockCapacity = 40;  // "12:00:00am" by default; a format's text is cut here
constexpr size_t kTwoDigitCapacity = 2;
constexpr size_t kYearCapacity = 4;
constexpr size_t kDateCapacity = 40;  // "12/31/1999" by default; a format's text is cut here
constexpr size_t kNameCapacity = 9;   // "Wednesday", "September"
constexpr size_t kGenreCapacity = 23;
// Times and counts. Wide enough for every value the poller can produce, so none is ever cut: a
// 32-bit count ("-2147483648"), a track of 2^31 - 1 seconds ("35791394:07"), a play position of
// 2^31 - 1 ms ("35791:23.64"). A sample rate in Hz ("44100") or a time past 999 minutes
// ("1000:00") thus shows whole.
constexpr size_t kNumberCapacity = 11;

// The one empty text that every number naming nothing shares.
const char* EmptyFieldText();

class DisplayFields {
  public:
    DisplayFields();
    DisplayFields(const DisplayFields&) = delete;
    DisplayFields& operator=(const DisplayFields&) = delete;

    // The text of player field `number` (0 to 25); EmptyFieldText() for any other number.
    const char* Text(int32_t number) const;
    const char* Text(Field field) const { return Text(static_cast<int32_t>(field)); }

    // The field's capacity in characters.
    size_t Capacity(Field field) const;

    // Copies the UTF-8 `text` into the field tidied (text/tidy.h: no control code, one cell a
    // character), cut to its capacity in whole characters.
    void Set(Field field, const char* text);
    // Formats into the field (printf rules), cut to its capacity.
    void Format(Field field, const char* format, ...);

  private:
    struct Slot {
        char* text;
        size_t capacity;
    };
    Slot slots_[kPlayerFieldCount];

    char tagTitle_[text::BytesFor(kTagTextCapacity)] = {};
    char tagArtist_[text::BytesFor(kTagTextCapacity)] = {};
    char tagAlbum_[text::BytesFor(kTagTextCapacity)] = {};
    char tagYear_[text::BytesFor(kTagYearCapacity)] = {};
    char tagComment_[text::BytesFor(kTagTextCapacity)] = {};
    char elapsedTime_[text::BytesFor(kNumberCapacity)] = {};
    char elapsedTimeFine_[text::BytesFor(kNumberCapacity)] = {};
    char remainingTime_[text::BytesFor(kNumberCapacity)] = {};
    char totalTime_[text::BytesFor(kNumberCapacity)] = {};
    char playlistPosition_[text::BytesFor(kNumberCapacity)] = {};
    char sampleRate_[text::BytesFor(kNumberCapacity)] = {};
    char bitRate_[text::BytesFor(kNumberCapacity)] = {};
    char channelCount_[text::BytesFor(kNumberCapacity)] = {};
    char playlistTitle_[text::BytesFor(kPlaylistTitleCapacity)] = {};
    char filePath_[text::BytesFor(kFilePathCapacity)] = {};
    char clock_[text::BytesFor(kClockCapacity)] = {};
    char title_[text::BytesFor(kPlaylistTitleCapacity)] = {};
    char artist_[text::BytesFor(kPlaylistTitleCapacity)] = {};
    char day_[text::BytesFor(kTwoDigitCapacity)] = {};
    char month_[text::BytesFor(kTwoDigitCapacity)] = {};
    char year_[text::BytesFor(kYearCapacity)] = {};
    char date_[text::BytesFor(kDateCapacity)] = {};
    char weekdayName_[text::BytesFor(kNameCapacity)] = {};
    char monthName_[text::BytesFor(kNameCapacity)] = {};
    char genre_[text::BytesFor(kGenreCapacity)] = {};
    char playlistLength_[text::BytesFor(kNumberCapacity)] = {};
};

// The text helpers the fields are built with.

// The text of one tag slot of `size` bytes: up to its last byte that is neither a blank nor a
// zero, and ending earlier at a zero byte. `out` holds at least size + 1 bytes.
void TrimTagSlot(const uint8_t* slot, size_t size, char* out);

// The name of the folder that holds `path`, folders separated as the system separates them
// (folder_separators.h: the backslash on Windows, the slash too elsewhere): C:\Music\Band\x.mp3
// gives Band, \\server\share\x.mp3 gives share, a path without a separator gives the whole
// path, a file in a drive's root the empty text. The path and the name are UTF-8; the name is
// cut to the whole characters that fit capacity - 1 bytes.
void CopyFolderName(const char* path, char* out, size_t capacity);

// "Sunday" for 0 to "Saturday" for 6; "January" for 1 to "December" for 12; the empty text for
// any other number.
const char* WeekdayName(int32_t dayOfWeek);
const char* MonthName(int32_t month);

// Clock, Day, Month, Year, Date, WeekdayName and MonthName from one reading of the local time;
// Clock and Date in `formats`.
void BuildCalendarFields(const platform::LocalTime& now, DisplayFields& fields,
                         const CalendarFormats& formats = CalendarFormats{});

}  // namespace dotmq::player
