// PlayerQueries: one round of questions to the player, and the answers it gave.
//
// A round first checks that the player's window is still there (no message: a player closing
// answers nothing more), then asks each value at the pace it can change:
//   - the play status every round;
//   - the playlist position every round while playing, every second round otherwise (it is what
//     a track change shows first);
//   - the playlist length and the file of the entry when the status or the position changed,
//     otherwise every kPlayingPeriodMs while playing and every kIdlePeriodMs while not; and,
//     only when that file is not the one of the previous round, the entry's title, the sample
//     rate and the channels;
//   - the play position every round while playing, and once when the status changes;
//   - the track length and the bit rate with the file, and at once after a change of track or
//     status;
//   - the shuffle and repeat switches every kPlayingPeriodMs.
// A player that answers 0 for the play position while it plays gives none: the play position is
// then the time played since the track began, on platform::Clock, pauses left out (a seek is not
// seen).
// A value the player keeps answering with nothing useful (0, or a failure) for kUselessAfterMs
// is asked at most every kUselessPeriodMs from then on (and at once after a change of track or
// status): a player that does not know the query answers 0 however often it is asked. What a
// round does not ask stays as the last round had it. The pace follows platform::Clock.
//
// The player's version is asked once, before the first file name. The file name and the title
// are asked in wide characters of a player whose version has them, and in the code page when it
// does not answer that; a player that answers the narrow file name and not the wide one is asked
// only the narrow one from then on, and one that has answered the wide one is asked only that.
// Both forms end up as UTF-8.
//
// Every query waits at most its own time-out (player_messages.h), so a hung player holds a
// round up for at most 1,475 ms, or 1,100 ms when the file has not changed. A player whose
// version has the wide texts can add 125 ms for its title, and 200 ms for the file name while it
// has answered neither form of it yet.
//
// A round told to stop (SetStopFlag) sends no further query: each query that would come after
// the flag is set fails at once, so a round that is to end ends within the query under way.
//
// Threads: one thread at a time. The object asks nothing by itself: whoever owns it calls Ask.
// The stop flag may be set from any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/platform/handles.h"
#include "plugin/platform/player_link.h"
#include "plugin/player/display_fields.h"
#include "plugin/player/player_messages.h"
#include "plugin/text/utf8.h"

namespace dotmq::player {

// What the player said about its current file, asked when the file changed and carried along
// unchanged by the rounds after.
struct TrackAnswers {
    bool titleAnswered = false;  // false: the title query failed; the old title stands
    char title[text::BytesFor(kPlaylistTitleCapacity)] = {};  // UTF-8, cut to the capacity
    bool sampleRateAnswered = false;
    int32_t sampleRate = 0;
    bool channelsAnswered = false;
    int32_t channels = 0;
    // The player's version, asked once for the player window before its first file name; 0
    // when the player did not say. It tells which queries the player knows.
    intptr_t playerVersion = 0;
};

// The answers of one round, as the fields take them: a failed query already reads as its
// failure value, or as "not answered" where the old value is to stand.
struct PlayerAnswers {
    // The player's window is no window any more: the round asked nothing, and the rest of the
    // answers are those of the round before.
    bool playerGone = false;
    int32_t elapsedMs = 0;      // 0 when unknown or nothing plays
    int32_t lengthSeconds = 0;  // 0 when unknown; never shorter than the whole seconds played
    bool bitRateAnswered = false;
    int32_t bitRate = 0;
    int32_t playlistLength = 0;  // 0 when the query failed
    // The entry asked about: the player's playlist position, or, when it did not say, the
    // entry whose file the previous change of file came from.
    int32_t entry = 0;
    // The entry's file (UTF-8); empty when the query failed or the entry is no entry of the
    // playlist. pathCut describes the player's whole answer, in the units of the form it came in:
    // a length past kFilePathCapacity means the name was cut to the field.
    char path[text::BytesFor(kFilePathCapacity)] = {};
    platform::TextCut pathCut;
    TrackAnswers track;
    int32_t playStatus = 0;  // 1 playing, 3 paused, anything else stopped; 0 when it failed
    bool shuffleOn = false;
    bool repeatOn = false;
};

constexpr uint32_t kPlayingPeriodMs = 500;
constexpr uint32_t kIdlePeriodMs = 3000;
constexpr uint32_t kUselessAfterMs = 1000;
constexpr uint32_t kUselessPeriodMs = 3000;

class PlayerQueries {
  public:
    PlayerQueries() = default;
    PlayerQueries(const PlayerQueries&) = delete;
    PlayerQueries& operator=(const PlayerQueries&) = delete;

    // The player's main window and its system menu (null: none), for the rounds to come.
    void Bind(platform::WindowHandle window, platform::MenuHandle menu);

    // Asks one round and returns its answers; they stay as they are until the next Ask.
    const PlayerAnswers& Ask();

    // The play status alone (one query): 0 when it fails.
    int32_t AskPlayStatus();

    // From now on a query is sent only while *stop is false (null: always). The flag must
    // outlive its use here.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // True when the calling thread is the one that answers the player window's queries.
    bool OnPlayerThread();

  private:
    // When one query is next due, and since when its answers have said nothing useful.
    class Pace {
      public:
        bool Due(uint64_t nowMicros, bool changed) const {
            return changed || nowMicros >= dueMicros_;
        }
        // The query was asked now; the next time comes `periodMs` on, or kUselessPeriodMs on
        // once its answers have been of no use for kUselessAfterMs.
        void Asked(uint64_t nowMicros, uint32_t periodMs, bool useful);
        // True when the answers have said nothing useful for kUselessAfterMs.
        bool LongUseless(uint64_t nowMicros) const {
            return useless_ && nowMicros - uselessSinceMicros_ >= uint64_t{kUselessAfterMs} * 1000u;
        }

      private:
        uint64_t dueMicros_ = 0;
        bool useless_ = false;
        uint64_t uselessSinceMicros_ = 0;
    };

    bool Stopping() const { return stop_ != nullptr && stop_->load(); }
    bool Query(intptr_t number, uintptr_t wParam, uint32_t timeoutMs, intptr_t* answer);
    // The entry's file name into the answers' path and pathCut; false when none came back.
    bool AskFile();
    void AskTrack();
    void AskTitle();
    // The player's version, asked once for each Bind; 0 when the player did not say.
    intptr_t Version();
    // True when the player's version has the wide entry texts.
    bool HasWideTexts() { return Version() >= kWideEntryTextVersion; }
    // A switch: the player's own query first; a player that does not know it answers 0,
    // and then the check mark of the switch's item in the system menu decides, as on players
    // that keep the switches only there.
    bool AskSwitch(const PlayerQuery& query, uint32_t menuItem);

    const std::atomic<bool>* stop_ = nullptr;
    platform::PlayerLink* link_ = nullptr;  // the service in force, taken at each Ask
    platform::WindowHandle window_ = nullptr;
    platform::MenuHandle menu_ = nullptr;
    PlayerAnswers answers_;
    // The file the track answers belong to, and the entry it came from.
    char trackPath_[text::BytesFor(kFilePathCapacity)] = {};
    platform::TextCut trackCut_;
    int32_t trackEntry_ = 0;
    bool versionAsked_ = false;
    intptr_t version_ = 0;
    // The pace of the rounds since the last Bind.
    bool firstRound_ = true;
    uint32_t rounds_ = 0;
    int32_t lengthAnswer_ = -1;    // the player's last length answer; below 0: none
    int32_t playerElapsedMs_ = 0;  // the player's last play position
    // The time played of this track as the plug-in counts it, and when the last round was.
    uint64_t countedMicros_ = 0;
    uint64_t lastRoundAtMicros_ = 0;
    Pace filePace_;
    Pace lengthPace_;
    Pace bitRatePace_;
    Pace elapsedPace_;
    Pace switchPace_;
    // What the player made of the wide file-name query so far, for each Bind.
    enum class WideFileNames { Untried, Answered, Unknown };
    WideFileNames wideFileNames_ = WideFileNames::Untried;
    // Room for the player's wide file name: as many units as the field holds characters, so a
    // name that fits here fits the field, and the cut is counted where the system counts a
    // path's length.
    char16_t wideFile_[kFilePathCapacity + 1] = {};
    // The file name as the player last gave it, in the form it came in, and its UTF-8: an answer
    // like the last is not converted again, so a round that finds the same file allocates
    // nothing.
    struct FileAnswer {
        bool wide = false;
        char16_t wideText[kFilePathCapacity + 1] = {};
        char narrowText[kFilePathCapacity + 1] = {};
        char utf8[text::BytesFor(kFilePathCapacity)] = {};
    };
    FileAnswer lastFile_;
    // Room for the player's wide title, copied at once as its buffer is reused: two units for
    // each character the field holds, so a pair of surrogates is never cut within the field.
    char16_t wideTitle_[2 * kPlaylistTitleCapacity + 1] = {};
};

}  // namespace dotmq::player
