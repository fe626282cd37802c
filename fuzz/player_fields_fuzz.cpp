// The player state and its display fields on any answers of the player and any file tail.
//
// Input: a run of polls; for each, every query of the poll answered, failed or timed out with
// any 64-bit answer, the playing file's name and playlist title (any bytes, any length), the
// last 128 bytes of the file (or a file that cannot be read) and the local time. After every
// poll:
//  - no field holds more characters than its capacity, and every field stays at its address;
//  - the times are never negative: minutes, then seconds 00 to 59 (and hundredths); the play
//    position is the one the player gave (none or a negative one reads 0), the total is the
//    length the player gave, never shorter than the whole seconds played, and the remaining
//    time is the total less the elapsed whole seconds, or 00:00;
//  - a new track is seen exactly when the file name differs from the last poll's;
//  - on a new track the tag is read from that file (its name read in the code page), and the tag
//    fields, genre, title and artist follow from the tail as the tag's layout says;
//  - the calendar fields are the local time's.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "emu/virtual_clock.h"
#include "fuzz/fuzz_support.h"
#include "plugin/platform/code_page.h"
#include "plugin/platform/file_reader.h"
#include "plugin/platform/file_tail.h"
#include "plugin/platform/service.h"
#include "plugin/player/display_fields.h"
#include "plugin/player/genres.h"
#include "plugin/player/player_messages.h"
#include "plugin/player/player_state.h"
#include "plugin/text/system_text.h"
#include "plugin/text/tidy.h"
#include "plugin/text/utf8.h"
#include "tests/fakes/fakes.h"

namespace {

using namespace dotmq::player;
namespace platform = dotmq::platform;
using dotmq::fuzzing::Check;

constexpr int32_t kMostPolls = 8;
constexpr size_t kLongestText = 700;  // longer than the title and path fields
constexpr uintptr_t kEntries = 4;     // playlist entries the player knows
constexpr size_t kTailSize = 128;

// The file tail the fuzzer gives: the bytes of the input, or none.
class GivenFileTail final : public platform::FileTail {
  public:
    bool ReadTail(const char* path, uint8_t* out, uint32_t count) override {
        askedPath = path != nullptr ? path : "";
        ++asked;
        if (!readable || count != kTailSize) {
            return false;
        }
        std::memcpy(out, tail, kTailSize);
        return true;
    }
    bool readable = false;
    uint8_t tail[kTailSize] = {};
    std::string askedPath;
    int32_t asked = 0;
};

// What the player was made to answer for one query.
struct Answered {
    bool answered = false;
    intptr_t value = 0;
};

Answered Script(FuzzedDataProvider& input, dotmq::fakes::ScriptedPlayer& player,
                const PlayerQuery& query) {
    Answered given;
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            given.answered = true;
            given.value = input.ConsumeIntegral<intptr_t>();
            player.Answer(query.number, query.wParam, given.value);
            break;
        case 1:
            player.Fail(query.number, query.wParam);
            break;
        default:
            player.TimeOut(query.number, query.wParam);
            break;
    }
    return given;
}

// True when the calls hold the query. A round asks each value only when it may have changed, so
// an answer scripted for a round that does not ask it is never seen, and the field keeps what the
// last round that asked it was told.
bool Sent(const std::vector<dotmq::fakes::ScriptedPlayer::Call>& calls, const PlayerQuery& query) {
    for (const dotmq::fakes::ScriptedPlayer::Call& call : calls) {
        if (call.lParam == query.number && call.wParam == query.wParam) {
            return true;
        }
    }
    return false;
}

int64_t Clamp(intptr_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
}

// Minutes and seconds of a field "m:ss" (and hundredths of "m:ss.hh"); false when the text is
// not such a time.
bool ReadTime(const std::string& text, bool fine, int64_t* seconds, int64_t* hundredths) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        const bool mark = i == colon || (fine && i == colon + 3);
        if (digit == mark) {
            return false;
        }
    }
    if (text.size() != colon + (fine ? 6 : 3) || (fine && text[colon + 3] != '.')) {
        return false;
    }
    const int64_t minutes = std::strtoll(text.c_str(), nullptr, 10);
    const int64_t secs = std::strtoll(text.c_str() + colon + 1, nullptr, 10);
    if (secs > 59) {
        return false;
    }
    *seconds = minutes * 60 + secs;
    *hundredths = fine ? std::strtoll(text.c_str() + colon + 4, nullptr, 10) : 0;
    return true;
}

bool IsNumber(const std::string& text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// A text slot of the tag: up to its last byte that is neither a blank nor a zero, ending
// earlier at a zero byte; its Latin-1 bytes as UTF-8, tidied as every text from outside is.
std::string Slot(const uint8_t* bytes, size_t size) {
    size_t end = 0;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != ' ' && bytes[i] != 0) {
            end = i + 1;
        }
    }
    std::string utf8;
    for (size_t i = 0; i < end && bytes[i] != 0; ++i) {
        if (bytes[i] < 0x80) {
            utf8 += static_cast<char>(bytes[i]);
        } else {
            utf8 += static_cast<char>(0xC0 | (bytes[i] >> 6));
            utf8 += static_cast<char>(0x80 | (bytes[i] & 0x3F));
        }
    }
    return dotmq::text::Tidy(utf8);
}

// No file opens for the tag library: the tail above is all there is of a file here.
class NoFiles final : public platform::FileReader {
  public:
    std::unique_ptr<platform::OpenFile> Open(const char*) override { return nullptr; }
};

std::string Two(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

struct Capacity {
    Field field;
    size_t capacity;
};
const Capacity kCapacities[] = {
    {Field::TagTitle, kTagTextCapacity},
    {Field::TagArtist, kTagTextCapacity},
    {Field::TagAlbum, kTagTextCapacity},
    {Field::TagYear, kTagYearCapacity},
    {Field::TagComment, kTagTextCapacity},
    {Field::ElapsedTime, kNumberCapacity},
    {Field::ElapsedTimeFine, kNumberCapacity},
    {Field::RemainingTime, kNumberCapacity},
    {Field::TotalTime, kNumberCapacity},
    {Field::PlaylistPosition, kNumberCapacity},
    {Field::SampleRate, kNumberCapacity},
    {Field::BitRate, kNumberCapacity},
    {Field::ChannelCount, kNumberCapacity},
    {Field::PlaylistTitle, kPlaylistTitleCapacity},
    {Field::FilePath, kFilePathCapacity},
    {Field::Clock, kClockCapacity},
    {Field::Title, kPlaylistTitleCapacity},
    {Field::Artist, kPlaylistTitleCapacity},
    {Field::Day, kTwoDigitCapacity},
    {Field::Month, kTwoDigitCapacity},
    {Field::Year, kYearCapacity},
    {Field::Date, kDateCapacity},
    {Field::WeekdayName, kNameCapacity},
    {Field::MonthName, kNameCapacity},
    {Field::Genre, kGenreCapacity},
    {Field::PlaylistLength, kNumberCapacity},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    dotmq::fakes::ScriptedPlayer player;
    dotmq::emu::VirtualClock clock;
    GivenFileTail files;
    platform::ScopedService<platform::PlayerLink> usePlayer(player);
    platform::ScopedService<platform::Clock> useClock(clock);
    platform::ScopedService<platform::FileTail> useFiles(files);
    NoFiles noFiles;
    platform::ScopedService<platform::FileReader> useNoFiles(noFiles);
    PlayerState state;

    const char* addresses[kPlayerFieldCount];
    for (int32_t number = 0; number < kPlayerFieldCount; ++number) {
        addresses[number] = state.FieldText(number);
    }
    const auto text = [&state](Field field) {
        return std::string(state.FieldText(static_cast<int32_t>(field)));
    };

    std::string lastPath;
    std::string playlistTitle;
    Answered elapsed;  // the answers of the last round that asked each
    Answered length;
    Answered playlistLength;
    intptr_t entry = 0;       // the entry the poll asks about, as the last round that asked said
    intptr_t trackEntry = 0;  // the entry of the last change of file
    for (int32_t poll = 0; poll < kMostPolls && input.remaining_bytes() > 0; ++poll) {
        const Answered scriptedElapsed = Script(input, player, kElapsedQuery);
        const Answered scriptedLength = Script(input, player, kTrackLengthQuery);
        Script(input, player, kBitRateQuery);
        const Answered scriptedPlaylistLength = Script(input, player, kPlaylistLengthQuery);
        Script(input, player, kSampleRateQuery);
        Script(input, player, kChannelCountQuery);
        // Without a position the entry asked about is the one the file last changed at.
        intptr_t scriptedEntry = -1;
        if (input.ConsumeBool()) {
            scriptedEntry = input.ConsumeIntegralInRange<intptr_t>(0, kEntries - 1);
            player.Answer(kPlaylistPositionQuery.number, 0, scriptedEntry);
        } else {
            player.Fail(kPlaylistPositionQuery.number, 0);
        }
        // Every entry plays the same file, so the entry asked about does not matter.
        const bool pathAnswered = input.ConsumeBool();
        const std::string path = input.ConsumeBool()
                                     ? input.ConsumeRandomLengthString(kLongestText)
                                     : (input.ConsumeBool() ? "C:\\Music\\Band\\a.mp3" : "b.mp3");
        const bool titleAnswered = input.ConsumeBool();
        const std::string title = input.ConsumeRandomLengthString(kLongestText);
        for (uintptr_t each = 0; each < kEntries; ++each) {
            if (pathAnswered) {
                player.AnswerText(kEntryFileQuery, each, path);
            } else {
                player.Fail(kEntryFileQuery, each);
            }
            if (titleAnswered) {
                player.AnswerText(kEntryTitleQuery, each, title);
            } else {
                player.Fail(kEntryTitleQuery, each);
            }
        }
        files.readable = input.ConsumeBool();
        input.ConsumeData(files.tail, kTailSize);
        if (input.ConsumeBool()) {
            std::memcpy(files.tail, "TAG", 3);
        }
        platform::LocalTime now;
        now.year = input.ConsumeIntegralInRange<int32_t>(1601, 9999);
        now.month = input.ConsumeIntegralInRange<int32_t>(1, 12);
        now.dayOfWeek = input.ConsumeIntegralInRange<int32_t>(0, 6);
        now.day = input.ConsumeIntegralInRange<int32_t>(1, 31);
        now.hour = input.ConsumeIntegralInRange<int32_t>(0, 23);
        now.minute = input.ConsumeIntegralInRange<int32_t>(0, 59);
        now.second = input.ConsumeIntegralInRange<int32_t>(0, 59);
        clock.SetLocalTime(now);

        files.asked = 0;
        player.ClearCalls();
        const bool newTrack = state.Poll();
        const std::vector<dotmq::fakes::ScriptedPlayer::Call> calls = player.Calls();
        if (Sent(calls, kElapsedQuery)) {
            elapsed = scriptedElapsed;
        }
        if (Sent(calls, kTrackLengthQuery)) {
            length = scriptedLength;
        }
        if (Sent(calls, kPlaylistLengthQuery)) {
            playlistLength = scriptedPlaylistLength;
        }
        if (Sent(calls, kPlaylistPositionQuery)) {
            entry = scriptedEntry >= 0 ? scriptedEntry : trackEntry;
        }
        // An index at or past a playlist length the player gave names no entry.
        const bool named = !playlistLength.answered || entry < Clamp(playlistLength.value);

        // The change test, by the whole name (a failed query is the empty name); a round that
        // does not look at the file (it asks the playlist length first) keeps the last one.
        const bool fileRound = Sent(calls, kPlaylistLengthQuery);
        const std::string given = !fileRound              ? lastPath
                                  : pathAnswered && named ? path.substr(0, path.find('\0'))
                                                          : "";
        Check(newTrack == (given != lastPath), "a new track was not seen, or seen without one");
        if (given != lastPath) {
            trackEntry = entry;
        }
        lastPath = given;

        for (const Capacity& field : kCapacities) {
            Check(dotmq::text::CharCount(text(field.field).c_str()) <= field.capacity,
                  "a field holds past its capacity");
        }
        for (int32_t number = 0; number < kPlayerFieldCount; ++number) {
            Check(state.FieldText(number) == addresses[number], "a field moved");
        }

        // Times.
        int64_t elapsedSeconds = 0, elapsedHundredths = 0, fineSeconds = 0, unused = 0;
        int64_t totalSeconds = 0, remainingSeconds = 0;
        Check(ReadTime(text(Field::ElapsedTime), false, &elapsedSeconds, &unused) &&
                  ReadTime(text(Field::ElapsedTimeFine), true, &fineSeconds, &elapsedHundredths) &&
                  ReadTime(text(Field::TotalTime), false, &totalSeconds, &unused) &&
                  ReadTime(text(Field::RemainingTime), false, &remainingSeconds, &unused),
              "a time field is not minutes and seconds");
        const int64_t elapsedMs = elapsed.answered && elapsed.value > 0 ? Clamp(elapsed.value) : 0;
        Check(elapsedSeconds == elapsedMs / 1000 && fineSeconds == elapsedSeconds &&
                  elapsedHundredths == elapsedMs / 10 % 100,
              "the elapsed time is not the play position the player gave");
        int64_t lengthSeconds = length.answered && length.value > 0 ? Clamp(length.value) : 0;
        if (length.answered && length.value >= 0 && lengthSeconds < elapsedMs / 1000) {
            lengthSeconds = elapsedMs / 1000;
        }
        Check(totalSeconds == lengthSeconds, "the total time is not the length the player gave");
        Check(
            remainingSeconds == (totalSeconds > elapsedSeconds ? totalSeconds - elapsedSeconds : 0),
            "the remaining time is not the total less the elapsed time");

        for (Field number :
             {Field::PlaylistPosition, Field::SampleRate, Field::BitRate, Field::ChannelCount}) {
            Check(IsNumber(text(number)), "a number field is not a number");
        }

        // The tag, read from the new file only, and what follows from it.
        if (!newTrack) {
            Check(files.asked == 0, "a tag was read without a new track");
        } else {
            if (!named) {
                playlistTitle.clear();  // no entry, no title
            } else if (titleAnswered) {
                // The player's bytes, taken as UTF-8 when they are and else in the code page
                // (Latin-1 natively), within the field's characters, and tidied.
                const std::string bytes =
                    title.substr(0, title.find('\0')).substr(0, kPlaylistTitleCapacity);
                char utf8[dotmq::text::BytesFor(kPlaylistTitleCapacity)];
                dotmq::text::CopyChars(dotmq::text::FromSystemText(bytes.c_str()).c_str(),
                                       kPlaylistTitleCapacity, utf8, sizeof utf8);
                playlistTitle = dotmq::text::Tidy(utf8);
            }
            Check(text(Field::PlaylistTitle) == playlistTitle, "the playlist title is not given");
            // The file is opened by the player's name for it, read in the code page (Latin-1
            // natively); a name cut to the field names no file.
            const bool fits = given.size() <= kFilePathCapacity;
            Check(files.asked == (fits ? 1 : 0) &&
                      (!fits || files.askedPath ==
                                    platform::Service<platform::CodePage>().ToUtf8(given.c_str())),
                  "the tag was not read from the new file");
            const bool tagged = fits && files.readable && std::memcmp(files.tail, "TAG", 3) == 0;
            const uint8_t* block = files.tail + 3;
            const std::string tagTitle = tagged ? Slot(block, 30) : "";
            const std::string tagArtist = tagged ? Slot(block + 30, 30) : "";
            Check(text(Field::TagTitle) == tagTitle && text(Field::TagArtist) == tagArtist &&
                      text(Field::TagAlbum) == (tagged ? Slot(block + 60, 30) : "") &&
                      text(Field::TagYear) == (tagged ? Slot(block + 90, 4) : "") &&
                      text(Field::TagComment) == (tagged ? Slot(block + 94, 30) : ""),
                  "a tag field is not its slot of the tag");
            const char* genre = tagged ? GenreName(block[124]) : nullptr;
            Check(text(Field::Genre) == (genre != nullptr ? genre : ""), "the genre is wrong");
            Check(text(Field::Title) == (!tagTitle.empty() ? tagTitle : playlistTitle),
                  "the title is neither the tag's nor the playlist's");
            if (!tagArtist.empty()) {
                Check(text(Field::Artist) == tagArtist, "the artist is not the tag's");
            } else {
                // The folder's name as UTF-8: its bytes as they are when they are UTF-8, else
                // read in the system's code page. The folder is judged alone, so in a name of
                // both kinds it is found in one reading of the whole name or the other.
                const std::string artist = text(Field::Artist);
                const std::string fileName = text(Field::FilePath);
                Check(artist.find('\\') == std::string::npos &&
                          (fileName.find(artist) != std::string::npos ||
                           dotmq::text::FromSystemText(fileName.c_str()).find(artist) !=
                               std::string::npos),
                      "the artist is not a folder of the file's name");
            }
        }

        // The calendar, from the one reading of the local time.
        Check(text(Field::Day) == Two(now.day) && text(Field::Month) == Two(now.month) &&
                  text(Field::Date) ==
                      Two(now.month) + "/" + Two(now.day) + "/" + std::to_string(now.year),
              "the date is not the local time's");
        const int32_t hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
        Check(text(Field::Clock) == Two(hour12) + ":" + Two(now.minute) + ":" + Two(now.second) +
                                        (now.hour < 12 ? "am" : "pm"),
              "the clock is not the local time");
    }
    return 0;
}
