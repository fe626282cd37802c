/*
 * Turns the player's answers into the field texts. Poll gets a round of answers, from the poller
 * when one is set and by asking on the calling thread otherwise, and hands it to Apply, which
 * stores the values, tests for a change of track and has the affected texts rebuilt. Track texts
 * are rebuilt only on such a change, time texts only where a number behind them moved, and
 * calendar texts when the clock's second changes. Attach binds the queries to the player's window,
 * which the rounds then ask.
 */
#include "plugin/player/player_state.h"

#include <cstdint>
#include <cstring>

#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_messages.h"
#include "plugin/player/player_poller.h"

namespace dotmq::player {

namespace {

constexpr int32_t kMsPerSecond = 1000;
constexpr int32_t kMsPerHundredth = 10;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kHundredthsPerSecond = 100;

platform::PlayerLink& Link() {
    return platform::Service<platform::PlayerLink>();
}

// The date counts as well as the time: a clock set forward by exactly one day keeps its hour,
// minute and second, and the calendar fields must still be rebuilt.
bool SameSecond(const platform::LocalTime& a, const platform::LocalTime& b) {
    return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
           a.month == b.month && a.year == b.year && a.dayOfWeek == b.dayOfWeek;
}

}  // namespace

void PlayerState::Attach(platform::WindowHandle hostWindow) {
    hostWindow_ = hostWindow;
    playerGone_ = false;
    queries_.Bind(hostWindow, Link().GetSystemMenu(hostWindow));
    // Needs the Bind above, since the query goes to the bound window. A query that fails reads 0
    // and so counts as stopped below.
    const int32_t status = queries_.AskPlayStatus();
    playStatus_ = status;
    if (status == kStatusPlaying) {
        return;
    }
    // The order matters: play comes first, then the command that fits the status read before it,
    // pause for a paused player and stop for any other.
    Link().Post(hostWindow, kWmCommand, kPlayCommand, 0);
    Link().Post(hostWindow, kWmCommand, status == kStatusPaused ? kPauseCommand : kStopCommand, 0);
}

void PlayerState::SetCalendarFormats(const CalendarFormats& formats) {
    calendarFormats_ = formats;
    // Makes the next calendar build go ahead even within the second already built, so new formats
    // show without waiting for the clock.
    calendarDone_ = false;
}

bool PlayerState::Poll() {
    if (poller_ == nullptr) {
        return Apply(queries_.Ask());
    }
    if (poller_->Take(taken_)) {
        return Apply(taken_);
    }
    // No new answers: the other fields keep their texts, but the calendar depends on the clock
    // alone and goes on while a slow player is still answering.
    BuildCalendarFieldsOnChange();
    return false;
}

bool PlayerState::Apply(const PlayerAnswers& answers) {
    playerGone_ = answers.playerGone;
    // The remaining answers are then those of an earlier round, so nothing is applied and the
    // fields stay as they are.
    if (playerGone_) {
        return false;
    }
    elapsedMs_ = answers.elapsedMs;
    lengthSeconds_ = answers.lengthSeconds;
    if (answers.bitRateAnswered) {
        bitRate_ = answers.bitRate;
    }
    if (answers.playlistLength != lastPlaylistLength_) {
        lastPlaylistLength_ = answers.playlistLength;
        fields_.Format(Field::PlaylistLength, "%d", answers.playlistLength);
    }
    playStatus_ = answers.playStatus;
    shuffleOn_ = answers.shuffleOn;
    repeatOn_ = answers.repeatOn;

    // The change test: the same name, byte for byte, and for a name longer than the field the
    // same length and the same characters past the field.
    const bool newTrack = answers.pathCut != pathCut_ || std::strcmp(answers.path, path_) != 0;
    // Comes before BuildTimeFields, which formats the playlist position, sample rate and channel
    // count set here; the other way round they would show one call late.
    if (newTrack) {
        StartTrack(answers);
    }
    BuildTimeFields();
    BuildCalendarFieldsOnChange();
    return newTrack;
}

// Stores path_ and pathCut_ together, as the next change test compares both. The file path and
// playlist title must be in their fields before BuildTrackFields runs, because it falls back on
// them when tags are empty.
void PlayerState::StartTrack(const PlayerAnswers& answers) {
    std::memcpy(path_, answers.path, sizeof path_);
    fields_.Set(Field::FilePath, answers.path);
    pathCut_ = answers.pathCut;
    // A name cut to the field names some other file, or none; it gets no tag.
    if (answers.pathCut.length > kFilePathCapacity) {
        trackTags_.Clear();
    } else {
        tagReader_.Read(hostWindow_, answers.track.playerVersion, answers.path, &trackTags_);
    }
    playlistPosition_ = answers.entry;
    const TrackAnswers& track = answers.track;
    // An unanswered value keeps what the previous track left. An entry that is none counts as
    // answered with an empty title, so it clears the old one.
    if (track.titleAnswered) {
        fields_.Set(Field::PlaylistTitle, track.title);
    }
    if (track.sampleRateAnswered) {
        sampleRate_ = track.sampleRate;
    }
    if (track.channelsAnswered) {
        channelCount_ = track.channels;
    }
    BuildTrackFields();
}

void PlayerState::BuildTrackFields() {
    fields_.Set(Field::TagTitle, trackTags_.title);
    fields_.Set(Field::TagArtist, trackTags_.artist);
    fields_.Set(Field::TagAlbum, trackTags_.album);
    fields_.Set(Field::TagYear, trackTags_.year);
    fields_.Set(Field::TagComment, trackTags_.comment);
    // The fallbacks test the text as the field holds it, not the raw tag: an empty title gives way
    // to the playlist title, an empty artist to the name of the file's folder.
    const char* tagTitle = fields_.Text(Field::TagTitle);
    fields_.Set(Field::Title, tagTitle[0] != '\0' ? tagTitle : fields_.Text(Field::PlaylistTitle));
    const char* tagArtist = fields_.Text(Field::TagArtist);
    if (tagArtist[0] != '\0') {
        fields_.Set(Field::Artist, tagArtist);
    } else {
        char folder[text::BytesFor(kFilePathCapacity)];
        CopyFolderName(fields_.Text(Field::FilePath), folder, sizeof folder);
        fields_.Set(Field::Artist, folder);
    }
    fields_.Set(Field::Genre, trackTags_.genre);
}

// With 83456 ms played of 200 s, the elapsed second is 83 and the hundredth 8345, giving 01:23,
// 01:23.45, 01:57 remaining and 03:20 in total. Minutes never roll over into hours: 3700 s reads
// 61:40.
void PlayerState::BuildTimeFields() {
    const int32_t elapsedSecond = elapsedMs_ / kMsPerSecond;
    const int32_t elapsedHundredth = elapsedMs_ / kMsPerHundredth;
    Formatted& last = formatted_;
    const bool all = !last.done;
    const bool secondMoved = all || elapsedSecond != last.elapsedSecond;
    const bool lengthMoved = all || lengthSeconds_ != last.lengthSeconds;
    if (secondMoved) {
        fields_.Format(Field::ElapsedTime, "%02d:%02d", elapsedSecond / kSecondsPerMinute,
                       elapsedSecond % kSecondsPerMinute);
    }
    // The hundredths are counted from the start of the track, not within the second, so this one
    // comparison also catches a move by whole seconds.
    if (all || elapsedHundredth != last.elapsedHundredth) {
        fields_.Format(Field::ElapsedTimeFine, "%02d:%02d.%02d", elapsedSecond / kSecondsPerMinute,
                       elapsedSecond % kSecondsPerMinute, elapsedHundredth % kHundredthsPerSecond);
    }
    if (secondMoved || lengthMoved) {
        // Without a known length (the query failed, or a stream) the remaining time is 00:00,
        // never a negative time.
        const int32_t remaining =
            lengthSeconds_ > elapsedSecond ? lengthSeconds_ - elapsedSecond : 0;
        fields_.Format(Field::RemainingTime, "%02d:%02d", remaining / kSecondsPerMinute,
                       remaining % kSecondsPerMinute);
    }
    if (lengthMoved) {
        fields_.Format(Field::TotalTime, "%02d:%02d", lengthSeconds_ / kSecondsPerMinute,
                       lengthSeconds_ % kSecondsPerMinute);
    }
    if (all || playlistPosition_ != last.playlistPosition) {
        // The player counts entries from 0, the panel from 1; the last index of all still fits.
        // A position below 0 (a player before anything has played) is no entry: no number.
        if (playlistPosition_ >= 0) {
            fields_.Format(Field::PlaylistPosition, "%u",
                           static_cast<uint32_t>(playlistPosition_) + 1u);
        } else {
            fields_.Set(Field::PlaylistPosition, EmptyFieldText());
        }
    }
    if (all || sampleRate_ != last.sampleRate) {
        fields_.Format(Field::SampleRate, "%d", sampleRate_);
    }
    if (all || bitRate_ != last.bitRate) {
        fields_.Format(Field::BitRate, "%d", bitRate_);
    }
    if (all || channelCount_ != last.channelCount) {
        fields_.Format(Field::ChannelCount, "%d", channelCount_);
    }
    // Replaced only after every comparison above has used the old values. The initializers are
    // positional and must keep to the member order of Formatted.
    last =
        Formatted{true,        elapsedSecond, elapsedHundredth, lengthSeconds_, playlistPosition_,
                  sampleRate_, bitRate_,      channelCount_};
}

void PlayerState::BuildCalendarFieldsOnChange() {
    // The clock is read once, so the texts and the remembered second come from the same moment and
    // no second is skipped between them.
    const platform::LocalTime now = platform::Service<platform::Clock>().Now();
    if (calendarDone_ && SameSecond(now, calendarFrom_)) {
        return;
    }
    BuildCalendarFields(now, fields_, calendarFormats_);
    calendarFrom_ = now;
    calendarDone_ = true;
}

}  // namespace dotmq::player
