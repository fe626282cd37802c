// The texts of the display fields that do not need a player: the clock and date, the folder
// name, the tag slots, the genre names and the field numbers.
#include "plugin/player/display_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "plugin/player/genres.h"

namespace dotmq::player {
namespace {

// Makes a std::string of the field, so that EXPECT_EQ against a literal compares characters and
// not addresses.
std::string FieldOf(const DisplayFields& fields, Field field) {
    return fields.Text(field);
}

TEST(CalendarFields, TwelveHourClockAroundMidnightAndNoon) {
    struct Case {
        int32_t hour, minute, second;
        const char* clock;
    };
    // Hours 0 and 12 both show as 12, and only the suffix tells them apart. From 13 on, 12 is
    // taken off: 21:05:09 shows as 09:05:09pm. The hour keeps two digits either way.
    const Case cases[] = {
        {0, 0, 0, "12:00:00am"},    {0, 30, 0, "12:30:00am"}, {1, 2, 3, "01:02:03am"},
        {11, 59, 59, "11:59:59am"}, {12, 0, 0, "12:00:00pm"}, {12, 15, 0, "12:15:00pm"},
        {13, 0, 0, "01:00:00pm"},   {21, 5, 9, "09:05:09pm"}, {23, 59, 59, "11:59:59pm"},
    };
    for (const Case& c : cases) {
        DisplayFields fields;
        platform::LocalTime now;
        now.year = 2026;
        now.month = 12;
        now.day = 18;
        now.hour = c.hour;
        now.minute = c.minute;
        now.second = c.second;
        BuildCalendarFields(now, fields);
        EXPECT_EQ(FieldOf(fields, Field::Clock), c.clock) << c.hour << ":" << c.minute;
    }
}

TEST(CalendarFields, DateFieldsFromOneReading) {
    struct Case {
        int32_t year, month, day, dayOfWeek;
        const char *dayText, *monthText, *yearText, *date, *weekday, *monthName;
    };
    // The weekday is the reading's own dayOfWeek, counted from Sunday as 0, and is not worked out
    // from the date: 30 September 2000 was a Saturday, yet with dayOfWeek 3 the field must say
    // Wednesday. Years are filled to four digits, so 999 gives 0999.
    const Case cases[] = {
        {2026, 12, 18, 5, "18", "12", "2026", "12/18/2026", "Friday", "December"},
        {999, 1, 3, 0, "03", "01", "0999", "01/03/0999", "Sunday", "January"},
        {2000, 9, 30, 3, "30", "09", "2000", "09/30/2000", "Wednesday", "September"},
    };
    for (const Case& c : cases) {
        DisplayFields fields;
        platform::LocalTime now;
        now.year = c.year;
        now.month = c.month;
        now.day = c.day;
        now.dayOfWeek = c.dayOfWeek;
        BuildCalendarFields(now, fields);
        EXPECT_EQ(FieldOf(fields, Field::Day), c.dayText);
        EXPECT_EQ(FieldOf(fields, Field::Month), c.monthText);
        EXPECT_EQ(FieldOf(fields, Field::Year), c.yearText);
        EXPECT_EQ(FieldOf(fields, Field::Date), c.date);
        EXPECT_EQ(FieldOf(fields, Field::WeekdayName), c.weekday);
        EXPECT_EQ(FieldOf(fields, Field::MonthName), c.monthName);
    }
}

// Friday 12/08/2026, 21:05:09, and 00:30:00 the same day for the morning directives.
TEST(CalendarFields, EachDirectiveOfTheFormats) {
    struct Case {
        const char* format;
        int32_t hour;
        const char* shown;
    };
    // The cut case counts out as four times "December " with its blank, 36 characters, and then 4
    // of the fifth name, which makes 40. An unknown directive does not end the formatting: in "%Q
    // at %H" the hour behind it is still filled in.
    const Case cases[] = {
        {"%H", 21, "21"},
        {"%H", 0, "00"},
        {"%I", 21, "09"},
        {"%I", 0, "12"},
        {"%M", 21, "05"},
        {"%S", 21, "09"},
        {"%p", 21, "pm"},
        {"%p", 0, "am"},
        {"%d", 21, "08"},
        {"%e", 21, " 8"},
        {"%m", 21, "12"},
        {"%Y", 21, "2026"},
        {"%y", 21, "26"},
        {"%a", 21, "Fri"},
        {"%A", 21, "Friday"},
        {"%b", 21, "Dec"},
        {"%B", 21, "December"},
        {"100%%", 21, "100%"},
        {"%H:%M", 21, "21:05"},
        {"%A %e %B %Y", 21, "Friday  8 December 2026"},
        {"%Q at %H", 21, "%Q at 21"},  // a directive not known shows as written
        {"%H%", 21, "21%"},            // so does a lone % at the end
        {"no directive", 21, "no directive"},
        {"", 21, ""},
        {"%A, %d %B %Y %H:%M:%S", 21, "Friday, 08 December 2026 21:05:09"},  // 33 of 40
        {"%B %B %B %B %B", 21, "December December December December Dece"},  // cut at 40
    };
    for (const Case& c : cases) {
        DisplayFields fields;
        platform::LocalTime now;
        now.year = 2026;
        now.month = 12;
        now.day = 8;
        now.dayOfWeek = 5;
        now.hour = c.hour;
        now.minute = c.hour == 0 ? 30 : 5;
        now.second = c.hour == 0 ? 0 : 9;
        CalendarFormats formats;
        // Both fields get the same format, so a time directive must also work in the date and a
        // date directive in the clock.
        formats.time = c.format;
        formats.date = c.format;
        BuildCalendarFields(now, fields, formats);
        EXPECT_EQ(FieldOf(fields, Field::Clock), c.shown) << c.format;
        EXPECT_EQ(FieldOf(fields, Field::Date), c.shown) << c.format;
    }
}

TEST(CalendarFields, TheFirstUnknownDirectiveOfAFormat) {
    EXPECT_EQ(FirstUnknownDirective("%H:%M %% %p"), kAllDirectivesKnown);
    // The result is the index of the directive's percent sign, not of its letter: in "%H:%k" that
    // sign stands at 3.
    EXPECT_EQ(FirstUnknownDirective("%H:%k"), 3);
    // The scan has to step over "%%" as a pair. Moving on by one character would find "%Q" at
    // index 1 and report it.
    EXPECT_EQ(FirstUnknownDirective("%%Q"), kAllDirectivesKnown) << "%% then a plain Q";
    EXPECT_EQ(FirstUnknownDirective("%H%"), 2);
}

TEST(CalendarFields, EveryWeekdayAndMonthName) {
    const char* weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (int32_t day = 0; day < 7; ++day) {
        EXPECT_STREQ(WeekdayName(day), weekdays[day]);
    }
    for (int32_t month = 1; month <= 12; ++month) {
        // Months count from 1 and weekdays from 0, hence the shift by one here and none above.
        EXPECT_STREQ(MonthName(month), months[month - 1]);
    }
    // The first number past each end gives an empty text and not null, so a caller can copy the
    // result without a test. GenreName differs: it gives null.
    EXPECT_STREQ(WeekdayName(7), "");
    EXPECT_STREQ(MonthName(0), "");
    EXPECT_STREQ(MonthName(13), "");
}

// In the native build a slash separates folders as well as the backslash.
TEST(FolderName, OfPathsAsThePlayerReportsThem) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // The folder is what stands between the last two separators, or before the only one. So
    // "C:\Music\Band\" gives Band, a doubled separator gives an empty name, and a web address
    // gives its host. A drive alone is no folder, and a text without a separator comes back whole.
    const Case cases[] = {
        {"C:\\Music\\Band\\song.mp3", "Band"},
        {"\\\\server\\share\\song.mp3", "share"},
        {"/home/me/Music/Band/song.mp3", "Band"},
        {"Music/Band/song.mp3", "Band"},
        {"/song.mp3", ""},
        {"/srv/Music//song.mp3", ""},
        {"C:\\Music/Band\\song.mp3", "Band"},
        {"Z:\\home\\me/Band/song.mp3", "Band"},
        {"http://radio.example/stream", "radio.example"},
        {"radio.example:8000", "radio.example:8000"},
        {"", ""},
        {"C:\\song.mp3", ""},
        {"Band\\song.mp3", "Band"},
        {"C:\\Music\\Band\\", "Band"},
        {"\\song.mp3", ""},
        {"C:\\Music\\\\song.mp3", ""},
        {"D:\\A\\B\\C\\D\\deep.mp3", "D"},
    };
    for (const Case& c : cases) {
        char out[kPlaylistTitleCapacity + 1];
        // Filled with a letter first, because a zeroed buffer would hide a missing terminator or a
        // call that wrote nothing.
        std::memset(out, 'x', sizeof out);
        CopyFolderName(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.folder) << c.path;
    }
}

TEST(FolderName, CutToTheCapacity) {
    // Room for four characters and the terminator, so Longfolder is cut to Long.
    char out[5];
    CopyFolderName("C:\\Longfolder\\song.mp3", out, sizeof out);
    EXPECT_STREQ(out, "Long");
}

TEST(TagSlot, TrimmedAtTheLastBlankOrZero) {
    struct Case {
        std::string slot;  // 30 bytes, zero bytes allowed
        const char* text;
    };
    // Blanks and zeros are dropped from the end back to the last other byte, and the text then
    // ends at its first zero. In "AB", two blanks, a zero and "CD", the trim stops at the D, so
    // the blanks before the zero stay. Leading blanks stay too.
    const Case cases[] = {
        {std::string(30, ' '), ""},
        {"Band" + std::string(26, ' '), "Band"},
        {std::string(30, '\0'), ""},
        {"Band" + std::string(26, '\0'), "Band"},
        {"A B" + std::string(2, ' ') + std::string(25, '\0'), "A B"},
        {"  Lead" + std::string(24, ' '), "  Lead"},
        {std::string("AB\0CD", 5) + std::string(25, ' '), "AB"},
        {std::string("AB  \0CD", 7) + std::string(23, '\0'), "AB  "},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        // The call below is told 30 bytes whatever the string holds, so a case padded to the wrong
        // length must stop the test first.
        ASSERT_EQ(c.slot.size(), 30u);
        // One byte more than the slot, for the terminator when all 30 are text, as in the last
        // case.
        char out[31];
        std::memset(out, 'x', sizeof out);
        TrimTagSlot(reinterpret_cast<const uint8_t*>(c.slot.data()), 30, out);
        EXPECT_STREQ(out, c.text) << '"' << c.slot << '"';
    }
}

TEST(Genres, NamesAndBounds) {
    struct Case {
        int32_t number;
        const char* name;  // null: names no genre
    };
    // 147 is the last number with a name and 148 the first without; a negative number must give
    // null as well.
    const Case cases[] = {
        {0, "Blues"},
        {9, "Metal"},
        {14, "R&B"},
        {29, "Jazz+Funk"},
        {62, "Pop/Funk"},
        {78, "Rock & Roll"},
        {123, "A Cappella"},
        {127, "Drum & Bass"},
        {136, "Christian Gangsta Rap"},
        {140, "Contemporary Christian"},
        {147, "Synthpop"},
        {148, nullptr},
        {255, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        if (c.name == nullptr) {
            EXPECT_EQ(GenreName(c.number), nullptr) << c.number;
        } else {
            EXPECT_STREQ(GenreName(c.number), c.name) << c.number;
        }
    }
    std::set<std::string> names;
    for (int32_t number = 0; number < kGenreCount; ++number) {
        // An assertion that ends the test, since strlen and the set's string below cannot take a
        // null.
        ASSERT_NE(GenreName(number), nullptr);
        EXPECT_LE(std::strlen(GenreName(number)), static_cast<size_t>(kLongestGenreName));
        names.insert(GenreName(number));
    }
    // A set keeps equal names once, so 148 entries show both that the table has that many and that
    // no two numbers share a name.
    EXPECT_EQ(names.size(), 148u);
}

TEST(FieldNumbers, PlayerFieldsAndTheSharedEmptyText) {
    DisplayFields fields;
    // Holds addresses, not characters: 26 different ones show that each player field has a text of
    // its own, even while texts are equal.
    std::set<const char*> texts;
    for (int32_t number = 0; number < kPlayerFieldCount; ++number) {
        texts.insert(fields.Text(number));
        // An empty player field must still differ by address from the text given for a number that
        // is no player field.
        EXPECT_NE(fields.Text(number), EmptyFieldText());
    }
    EXPECT_EQ(texts.size(), 26u);
    fields.Set(Field::Genre, "Rock");
    // Set by name and read by number: Genre is field 24, and both ways must reach the same text.
    EXPECT_STREQ(fields.Text(24), "Rock");
    // 0 to 25 are the player's fields, so -1 and 26 are the nearest numbers outside; these all get
    // the one shared address.
    for (int32_t number : {-1, 26, 100, 101, 150, 201}) {
        EXPECT_EQ(fields.Text(number), EmptyFieldText()) << number;
    }
    EXPECT_STREQ(EmptyFieldText(), "");
}

}  // namespace
}  // namespace dotmq::player
