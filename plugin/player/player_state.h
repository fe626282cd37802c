// PlayerState: what the player is doing, as the panel shows it.
//
// It asks the player through its window messages (PlayerQueries) for the play position and
// length, the playlist, the playing file and its title, the sample and bit rates, the channels,
// the play status and the shuffle and repeat switches, takes the track's tags at a track change
// (TrackTagReader: the player's answer, the file's tags, its ID3v1 tag), and keeps the display
// field texts built from all that (DisplayFields). A field's text is formatted again only when
// what it shows has changed.
//
// Where the answers come from: while a PlayerPoller is attached (a display run's worker is
// going), from the poller's thread, so that a player slow to answer never holds up the drawing;
// otherwise Poll asks itself, each query waiting at most its own time-out (player_queries.h).
//
// Threads: one thread at a time; Attach and the first Poll on the player's thread during Init,
// then Poll and the getters on the worker thread only. The field texts stay at their addresses
// for the object's life, and are not cleared between display runs.
#pragma once

#include <cstdint>

#include "plugin/platform/clock.h"
#include "plugin/platform/handles.h"
#include "plugin/player/display_fields.h"
#include "plugin/player/player_queries.h"
#include "plugin/player/track_tags.h"

namespace dotmq::player {

class PlayerPoller;

class PlayerState {
  public:
    PlayerState() = default;
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // Binds to the player's main window and its system menu. A player that is not playing is
    // sent Play and straight back to Pause or Stop (whichever it was in), so that it has a
    // current track to report.
    void Attach(platform::WindowHandle hostWindow);

    // The formats of the Clock and Date fields from the next poll on (the defaults until set).
    void SetCalendarFormats(const CalendarFormats& formats);

    // The queries that Attach bound, for a poller to ask on its own thread. Only the poller
    // calls them, and only while it is attached.
    PlayerQueries& Queries() { return queries_; }
    // From now on Poll takes its answers from `poller` (null: asks itself again). The poller
    // must be attached before its thread starts asking and detached after it has stopped.
    void UsePoller(PlayerPoller* poller) { poller_ = poller; }

    // Takes the newest answers and brings the field texts up to date. True when a new track
    // began since the previous Poll (the playing file's name changed). Without new answers
    // (a poller still waiting for a slow player) only the clock and date fields move on.
    bool Poll();

    // As the last answers said: the play status (1 playing, 3 paused, anything else stopped;
    // 0 when the query failed; before the first poll, the status Attach found), the shuffle and
    // repeat switches, and the channel count of the track as last seen on a new track (0 when the
    // player never said).
    int32_t GetPlayStatus() const { return playStatus_; }
    bool IsShuffleOn() const { return shuffleOn_; }
    bool IsRepeatOn() const { return repeatOn_; }
    int32_t GetChannelCount() const { return channelCount_; }
    // The play position in ms (0 while stopped) and the track's length in seconds (0 when
    // unknown, as for a stream), as the last poll said.
    int32_t GetElapsedMs() const { return elapsedMs_; }
    // True once a poll found the player's window gone; the fields then stay as they were.
    bool IsPlayerGone() const { return playerGone_; }
    int32_t GetLengthSeconds() const { return lengthSeconds_; }

    // The text of field number `number`: a player field for 0 to 25, the shared empty text
    // for any other number. The pointer stays valid, and the text current, for the object's
    // life.
    const char* FieldText(int32_t number) const { return fields_.Text(number); }

  private:
    // Brings the state and the fields to `answers`; true on a new track.
    bool Apply(const PlayerAnswers& answers);
    // The one place a new track is taken in: its file, tag, title, rates and channels, and
    // every field that shows them.
    void StartTrack(const PlayerAnswers& answers);
    void BuildTrackFields();
    // The fields that can change from poll to poll, each formatted only when its value did.
    void BuildTimeFields();
    void BuildCalendarFieldsOnChange();

    PlayerQueries queries_;
    PlayerPoller* poller_ = nullptr;
    PlayerAnswers taken_;  // the answers a poller handed over

    int32_t elapsedMs_ = 0;
    int32_t lengthSeconds_ = 0;
    int32_t playlistPosition_ = 0;
    int32_t lastPlaylistLength_ = 0;
    int32_t sampleRate_ = 0;
    int32_t bitRate_ = 0;
    int32_t channelCount_ = 0;
    int32_t playStatus_ = 0;
    bool shuffleOn_ = false;
    bool repeatOn_ = false;
    bool playerGone_ = false;

    // The playing file's name as the player gave it (the FilePath field shows it tidied);
    // pathCut_ tells apart names longer than the field that agree in what fitted.
    char path_[text::BytesFor(kFilePathCapacity)] = {};
    platform::TextCut pathCut_;

    // The track's tags, from the player or the file.
    platform::WindowHandle hostWindow_ = nullptr;
    TrackTagReader tagReader_;
    TrackTags trackTags_;

    // What each changing field was last formatted from; nothing before the first build.
    struct Formatted {
        bool done = false;
        int32_t elapsedSecond = 0;  // whole seconds played
        int32_t elapsedHundredth = 0;
        int32_t lengthSeconds = 0;
        int32_t playlistPosition = 0;
        int32_t sampleRate = 0;
        int32_t bitRate = 0;
        int32_t channelCount = 0;
    };
    Formatted formatted_;
    CalendarFormats calendarFormats_;
    bool calendarDone_ = false;
    platform::LocalTime calendarFrom_;

    DisplayFields fields_;
};

}  // namespace dotmq::player
