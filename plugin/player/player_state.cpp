#include "player/player_state.h"

#include <cstdint>
#include <cstring>

#include "platform/clock.h"
#include "platform/file_tail.h"
#include "platform/service.h"
#include "player/genres.h"

namespace dotmq::player {

namespace {

constexpr uint8_t kTagMark[3] = {'T', 'A', 'G'};  // the first three of the tag's 128 bytes

// Where each text slot lies in the raw tag block (behind "TAG"), and the genre byte.
struct TagSlot {
    Field field;
    size_t offset;
    size_t size;
};
constexpr TagSlot kTagSlots[] = {
    {Field::TagTitle, 0, kTagSlotCapacity},    // bytes 3 to 32 of the tag
    {Field::TagArtist, 30, kTagSlotCapacity},  // 33 to 62
    {Field::TagAlbum, 60, kTagSlotCapacity},   // 63 to 92
    {Field::TagYear, 90, kTagYearCapacity},    // 93 to 96
    {Field::TagComment, 94,
     kTagSlotCapacity},  // 97 to 126; ID3v1.1 keeps a zero and the track in the last two
};
constexpr size_t kGenreOffset = 124;  // byte 127 of the tag

constexpr int32_t kMsPerSecond = 1000;
constexpr int32_t kMsPerMinute = 60000;
constexpr int32_t kMsPerHundredth = 10;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kHundredthsPerSecond = 100;

platform::PlayerLink& Link() {
    return platform::Service<platform::PlayerLink>();
}

// The player's answer word as the 32-bit value the fields hold. The Win32 answer is 32 bits
// already; a native stand-in answers in 64, and a value past the 32-bit range is held at its
// nearest end rather than wrapped, so a huge time never turns negative.
int32_t ToInt32(intptr_t answer) {
    if (answer > INT32_MAX) {
        return INT32_MAX;
    }
    if (answer < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(answer);
}

int32_t AtLeastZero(intptr_t answer) {
    return answer < 0 ? 0 : ToInt32(answer);
}

}  // namespace

bool PlayerState::Query(const PlayerQuery& query, intptr_t* answer) {
    return Link().Query(hostWindow_, kWmUser, query.wParam, query.number, query.timeoutMs, answer);
}

void PlayerState::Attach(platform::WindowHandle hostWindow) {
    hostWindow_ = hostWindow;
    hostMenu_ = Link().GetSystemMenu(hostWindow);
    const int32_t status = GetPlayStatus();
    if (status == kStatusPlaying) {
        return;
    }
    Link().Post(hostWindow_, kWmCommand, kPlayCommand, 0);
    Link().Post(hostWindow_, kWmCommand, status == kStatusPaused ? kPauseCommand : kStopCommand, 0);
}

bool PlayerState::Poll() {
    intptr_t answer = 0;

    // The play position P (ms) and the length L (s), never shorter than the whole seconds
    // played. A player that knows no length (a stream) answers -1, which reads 0.
    const int32_t elapsedMs = Query(kElapsedQuery, &answer) ? AtLeastZero(answer) : 0;
    const int32_t elapsedWholeSeconds = elapsedMs / kMsPerSecond;
    int32_t lengthSeconds = 0;
    if (Query(kTrackLengthQuery, &answer)) {
        lengthSeconds = AtLeastZero(answer);
        if (answer >= 0 && lengthSeconds < elapsedWholeSeconds) {
            lengthSeconds = elapsedWholeSeconds;
        }
    }
    elapsedMinutes_ = elapsedMs / kMsPerMinute;
    elapsedSeconds_ = elapsedWholeSeconds % kSecondsPerMinute;
    elapsedHundredths_ = elapsedMs / kMsPerHundredth % kHundredthsPerSecond;
    totalMinutes_ = lengthSeconds / kSecondsPerMinute;
    totalSeconds_ = lengthSeconds % kSecondsPerMinute;
    // Without a known length (the query failed, or a stream) the remaining time is 00:00,
    // never a negative time.
    const int32_t remaining =
        lengthSeconds > elapsedWholeSeconds ? lengthSeconds - elapsedWholeSeconds : 0;
    remainingMinutes_ = remaining / kSecondsPerMinute;
    remainingSeconds_ = remaining % kSecondsPerMinute;

    if (Query(kBitRateQuery, &answer)) {
        bitRate_ = ToInt32(answer);
    }

    const int32_t playlistLength = GetPlaylistLength();
    if (playlistLength != lastPlaylistLength_) {
        lastPlaylistLength_ = playlistLength;
        fields_.Format(Field::PlaylistLength, "%d", playlistLength);
    }

    // When the player does not say which entry plays, ask about the one that played last: the
    // same file still playing then reads as no change, where an index past the end of the
    // playlist would read as a new, empty track on every hiccup of a busy player.
    int32_t entry = playlistPosition_;
    if (Query(kPlaylistPositionQuery, &answer)) {
        entry = ToInt32(answer);
    }

    platform::TextCut cut;
    if (!Link().QueryText(hostWindow_, kWmUser, static_cast<uintptr_t>(entry), kEntryFileQuery,
                          kEntryFileTimeoutMs, queriedPath_, sizeof queriedPath_, &cut)) {
        queriedPath_[0] = '\0';
        cut = platform::TextCut{};
    }

    // The change test: the same name, byte for byte, and for a name longer than the field the
    // same length and the same characters past the field.
    if (cut == pathCut_ && std::strcmp(queriedPath_, fields_.Text(Field::FilePath)) == 0) {
        BuildFieldTexts(false);
        return false;
    }

    fields_.Set(Field::FilePath, queriedPath_);
    pathCut_ = cut;
    // A name cut to the field names some other file, or none; it gets no tag.
    if (cut.length > kFilePathCapacity) {
        ClearTag();
    } else {
        ReadTag(queriedPath_);
    }
    playlistPosition_ = entry;
    Link().QueryText(hostWindow_, kWmUser, static_cast<uintptr_t>(entry), kEntryTitleQuery,
                     kEntryTitleTimeoutMs, fields_.Buffer(Field::PlaylistTitle),
                     fields_.Capacity(Field::PlaylistTitle) + 1, nullptr);
    if (Query(kSampleRateQuery, &answer)) {
        sampleRate_ = ToInt32(answer);
    }
    if (Query(kChannelCountQuery, &answer)) {
        channelCount_ = ToInt32(answer);
    }
    BuildFieldTexts(true);
    return true;
}

int32_t PlayerState::GetPlayStatus() {
    intptr_t answer = 0;
    return Query(kPlayStatusQuery, &answer) ? ToInt32(answer) : 0;
}

int32_t PlayerState::GetPlaylistLength() {
    intptr_t answer = 0;
    return Query(kPlaylistLengthQuery, &answer) ? ToInt32(answer) : 0;
}

bool PlayerState::MenuItemChecked(uint32_t command) {
    if (hostMenu_ == nullptr) {
        return false;
    }
    // A menu without the item reports all bits set; that is no check mark.
    const uint32_t state = Link().GetMenuState(hostMenu_, command);
    return state != platform::PlayerLink::kNoMenuItem && (state & kMenuItemChecked) != 0;
}

bool PlayerState::IsShuffleOn() {
    return MenuItemChecked(kShuffleMenuItem);
}

bool PlayerState::IsRepeatOn() {
    return MenuItemChecked(kRepeatMenuItem);
}

void PlayerState::ClearTag() {
    std::memset(rawTag_, 0, sizeof rawTag_);
    tagPresent_ = false;
}

void PlayerState::ReadTag(const char* path) {
    uint8_t tail[kTagSize];
    if (platform::Service<platform::FileTail>().ReadTail(path, tail, kTagSize) &&
        std::memcmp(tail, kTagMark, sizeof kTagMark) == 0) {
        std::memcpy(rawTag_, tail + sizeof kTagMark, kTagBlockSize);
        tagPresent_ = true;
        return;
    }
    ClearTag();
}

void PlayerState::BuildFieldTexts(bool full) {
    if (full) {
        for (const TagSlot& slot : kTagSlots) {
            TrimTagSlot(rawTag_ + slot.offset, slot.size, fields_.Buffer(slot.field));
        }
        const char* tagTitle = fields_.Text(Field::TagTitle);
        fields_.Set(Field::Title,
                    tagTitle[0] != '\0' ? tagTitle : fields_.Text(Field::PlaylistTitle));
        const char* tagArtist = fields_.Text(Field::TagArtist);
        if (tagArtist[0] != '\0') {
            fields_.Set(Field::Artist, tagArtist);
        } else {
            CopyFolderName(fields_.Text(Field::FilePath), fields_.Buffer(Field::Artist),
                           fields_.Capacity(Field::Artist) + 1);
        }
        const char* genre = tagPresent_ ? GenreName(rawTag_[kGenreOffset]) : nullptr;
        fields_.Set(Field::Genre, genre != nullptr ? genre : EmptyFieldText());
    }
    BuildTimeFields();
    BuildCalendarFields(platform::Service<platform::Clock>().Now(), fields_);
}

void PlayerState::BuildTimeFields() {
    fields_.Format(Field::ElapsedTime, "%02d:%02d", elapsedMinutes_, elapsedSeconds_);
    fields_.Format(Field::ElapsedTimeFine, "%02d:%02d.%02d", elapsedMinutes_, elapsedSeconds_,
                   elapsedHundredths_);
    fields_.Format(Field::RemainingTime, "%02d:%02d", remainingMinutes_, remainingSeconds_);
    fields_.Format(Field::TotalTime, "%02d:%02d", totalMinutes_, totalSeconds_);
    // The player counts entries from 0, the panel from 1; the last index of all still fits.
    if (playlistPosition_ >= 0) {
        fields_.Format(Field::PlaylistPosition, "%u",
                       static_cast<uint32_t>(playlistPosition_) + 1u);
    } else {
        fields_.Format(Field::PlaylistPosition, "%d", playlistPosition_ + 1);
    }
    fields_.Format(Field::SampleRate, "%d", sampleRate_);
    fields_.Format(Field::BitRate, "%d", bitRate_);
    fields_.Format(Field::ChannelCount, "%d", channelCount_);
}

}  // namespace dotmq::player
