#include "plugin/player/player_queries.h"

#include <cstring>
#include <string>
#include <string_view>

#include "plugin/platform/clock.h"
#include "plugin/platform/code_page.h"
#include "plugin/platform/service.h"
#include "plugin/platform/window_system.h"
#include "plugin/player/player_messages.h"
#include "plugin/text/system_text.h"
#include "plugin/text/utf16.h"

namespace dotmq::player {

namespace {

constexpr int32_t kMsPerSecond = 1000;
constexpr uint64_t kMicrosPerMs = 1000;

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

void PlayerQueries::Pace::Asked(uint64_t nowMicros, uint32_t periodMs, bool useful) {
    if (useful || !useless_) {
        useless_ = !useful;
        uselessSinceMicros_ = nowMicros;
    }
    const bool longUseless = LongUseless(nowMicros);
    dueMicros_ =
        nowMicros + static_cast<uint64_t>(longUseless ? kUselessPeriodMs : periodMs) * kMicrosPerMs;
}

void PlayerQueries::Bind(platform::WindowHandle window, platform::MenuHandle menu) {
    window_ = window;
    menu_ = menu;
    firstRound_ = true;
    rounds_ = 0;
    lengthAnswer_ = -1;
    playerElapsedMs_ = 0;
    countedMicros_ = 0;
    lastRoundAtMicros_ = 0;
    filePace_ = Pace{};
    lengthPace_ = Pace{};
    bitRatePace_ = Pace{};
    elapsedPace_ = Pace{};
    switchPace_ = Pace{};
    versionAsked_ = false;
    version_ = 0;
    wideFileNames_ = WideFileNames::Untried;
}

intptr_t PlayerQueries::Version() {
    if (!versionAsked_) {
        versionAsked_ = true;
        // A player too busy to say keeps to the code page: that costs only the characters the
        // code page lacks, where asking again would cost a time-out at every round.
        if (!Query(kVersionQuery, 0, kVersionTimeoutMs, &version_)) {
            version_ = 0;
        }
    }
    return version_;
}

bool PlayerQueries::OnPlayerThread() {
    return Link().IsWindowThread(window_);
}

bool PlayerQueries::Query(intptr_t number, uintptr_t wParam, uint32_t timeoutMs, intptr_t* answer) {
    if (Stopping()) {
        return false;
    }
    return Link().Query(window_, platform::kWmUser, wParam, number, timeoutMs, answer);
}

int32_t PlayerQueries::AskPlayStatus() {
    link_ = &Link();
    intptr_t answer = 0;
    return Query(kPlayStatusQuery.number, kPlayStatusQuery.wParam, kPlayStatusQuery.timeoutMs,
                 &answer)
               ? ToInt32(answer)
               : 0;
}

const PlayerAnswers& PlayerQueries::Ask() {
    link_ = &Link();
    PlayerAnswers& out = answers_;
    intptr_t answer = 0;
    const auto ask = [&](const PlayerQuery& query) {
        return Query(query.number, query.wParam, query.timeoutMs, &answer);
    };
    out.playerGone = !link_->WindowExists(window_);
    if (out.playerGone) {
        return out;
    }

    const uint64_t now = platform::Service<platform::Clock>().NowMicros();
    const int32_t lastStatus = out.playStatus;
    out.playStatus = AskPlayStatus();
    const bool playing = out.playStatus == kStatusPlaying;
    const bool statusChanged = firstRound_ || out.playStatus != lastStatus;
    const bool wasFirst = firstRound_;
    firstRound_ = false;
    ++rounds_;

    // When the player does not say which entry plays, ask about the one that played last: the
    // same file still playing then reads as no change, where an index past the end of the
    // playlist would read as a new, empty track on every hiccup of a busy player.
    bool positionChanged = false;
    if (playing || statusChanged || rounds_ % 2 == 0) {
        const int32_t entry = ask(kPlaylistPositionQuery) ? ToInt32(answer) : trackEntry_;
        positionChanged = wasFirst || entry != out.entry;
        out.entry = entry;
    }

    bool trackChanged = false;
    if (filePace_.Due(now, statusChanged || positionChanged)) {
        filePace_.Asked(now, playing ? kPlayingPeriodMs : kIdlePeriodMs, true);
        const bool lengthAnswered = ask(kPlaylistLengthQuery);
        out.playlistLength = lengthAnswered ? ToInt32(answer) : 0;
        // An index below 0 or past the playlist's end names no entry. Some players answer -1
        // before anything has played and then, about such an index, give their own error text
        // where a file name belongs: such an entry is not asked about. A playlist length the
        // player did not give bounds nothing.
        const bool noEntry = out.entry < 0 || (lengthAnswered && out.entry >= out.playlistLength);
        if (noEntry || !AskFile()) {
            out.path[0] = '\0';
            out.pathCut = platform::TextCut{};
        }
        if (out.pathCut != trackCut_ || std::strcmp(out.path, trackPath_) != 0) {
            trackChanged = true;
            std::memcpy(trackPath_, out.path, sizeof trackPath_);
            trackCut_ = out.pathCut;
            trackEntry_ = out.entry;
            if (noEntry) {
                // No entry, no title; the sample rate and the channels stay as the player last
                // said, as the player itself keeps them on stop.
                out.track.titleAnswered = true;
                out.track.title[0] = '\0';
                out.track.sampleRateAnswered = false;
                out.track.channelsAnswered = false;
            } else {
                AskTrack();
            }
        }
    }
    const bool changed = statusChanged || trackChanged;

    // The plug-in's own count of the time played since the track began, pauses left out, for a
    // player that gives no play position.
    if (trackChanged || (out.playStatus != kStatusPlaying && out.playStatus != kStatusPaused)) {
        countedMicros_ = 0;
    } else if (playing && lastStatus == kStatusPlaying && !wasFirst) {
        countedMicros_ += now - lastRoundAtMicros_;
    }
    lastRoundAtMicros_ = now;
    // The play position P (ms) moves only while playing. A player that knows none answers -1,
    // which reads 0; one that keeps answering 0 while it plays gives none, and the count
    // stands in for it.
    if ((playing && elapsedPace_.Due(now, changed)) || statusChanged) {
        playerElapsedMs_ = ask(kElapsedQuery) ? AtLeastZero(answer) : 0;
        elapsedPace_.Asked(now, 0, playerElapsedMs_ > 0);
    }
    const uint64_t countedMs = countedMicros_ / kMicrosPerMs;
    const bool paused = out.playStatus == kStatusPaused;
    out.elapsedMs = (playing || paused) && elapsedPace_.LongUseless(now)
                        ? static_cast<int32_t>(countedMs < INT32_MAX ? countedMs : INT32_MAX)
                        : playerElapsedMs_;
    // The length L (s), never shorter than the whole seconds played. A player that knows no
    // length (a stream) answers -1, which reads 0.
    if (lengthPace_.Due(now, changed || positionChanged)) {
        lengthAnswer_ = ask(kTrackLengthQuery) && answer >= 0 ? AtLeastZero(answer) : -1;
        lengthPace_.Asked(now, kPlayingPeriodMs, lengthAnswer_ > 0);
    }
    const int32_t elapsedWholeSeconds = out.elapsedMs / kMsPerSecond;
    out.lengthSeconds = lengthAnswer_ < 0                     ? 0
                        : lengthAnswer_ < elapsedWholeSeconds ? elapsedWholeSeconds
                                                              : lengthAnswer_;
    if (bitRatePace_.Due(now, changed || positionChanged)) {
        out.bitRateAnswered = ask(kBitRateQuery);
        if (out.bitRateAnswered) {
            out.bitRate = ToInt32(answer);
        }
        bitRatePace_.Asked(now, kPlayingPeriodMs, out.bitRateAnswered && out.bitRate > 0);
    }

    if (switchPace_.Due(now, wasFirst)) {
        switchPace_.Asked(now, kPlayingPeriodMs, true);
        out.shuffleOn = AskSwitch(kShuffleQuery, kShuffleMenuItem);
        out.repeatOn = AskSwitch(kRepeatQuery, kRepeatMenuItem);
    }
    return out;
}

bool PlayerQueries::AskFile() {
    PlayerAnswers& out = answers_;
    const auto entry = static_cast<uintptr_t>(out.entry);
    const bool wide = HasWideTexts();
    if (Stopping()) {
        return false;
    }
    if (wide && wideFileNames_ != WideFileNames::Unknown) {
        if (link_->QueryWideText(window_, platform::kWmUser, entry, kWideEntryFileQuery,
                                 kEntryFileTimeoutMs, wideFile_,
                                 sizeof wideFile_ / sizeof wideFile_[0], &out.pathCut)) {
            wideFileNames_ = WideFileNames::Answered;
            if (!lastFile_.wide || std::u16string_view(wideFile_) != lastFile_.wideText) {
                lastFile_.wide = true;
                std::memcpy(lastFile_.wideText, wideFile_, sizeof wideFile_);
                text::CopyChars(text::Utf16ToUtf8(wideFile_).c_str(), kFilePathCapacity,
                                lastFile_.utf8, sizeof lastFile_.utf8);
            }
            std::memcpy(out.path, lastFile_.utf8, sizeof out.path);
            return true;
        }
        // A player that knows the wide query and gives nothing is busy or has no such entry:
        // its narrow answer would be no better.
        if (wideFileNames_ == WideFileNames::Answered) {
            return false;
        }
    }
    char narrow[kFilePathCapacity + 1];
    if (Stopping() || !link_->QueryText(window_, platform::kWmUser, entry, kEntryFileQuery,
                                        kEntryFileTimeoutMs, narrow, sizeof narrow, &out.pathCut)) {
        return false;
    }
    if (wide) {
        wideFileNames_ = WideFileNames::Unknown;
    }
    if (lastFile_.wide || std::strcmp(narrow, lastFile_.narrowText) != 0) {
        lastFile_.wide = false;
        std::memcpy(lastFile_.narrowText, narrow, std::strlen(narrow) + 1);
        // The name is the player's own, in the system's code page, to be opened by it: read
        // strictly in the code page, never guessed to be UTF-8.
        text::CopyChars(platform::Service<platform::CodePage>().ToUtf8(narrow).c_str(),
                        kFilePathCapacity, lastFile_.utf8, sizeof lastFile_.utf8);
    }
    std::memcpy(out.path, lastFile_.utf8, sizeof out.path);
    return true;
}

void PlayerQueries::AskTrack() {
    TrackAnswers& track = answers_.track;
    AskTitle();
    track.playerVersion = version_;
    intptr_t answer = 0;
    track.sampleRateAnswered = Query(kSampleRateQuery.number, kSampleRateQuery.wParam,
                                     kSampleRateQuery.timeoutMs, &answer);
    if (track.sampleRateAnswered) {
        track.sampleRate = ToInt32(answer);
    }
    track.channelsAnswered = Query(kChannelCountQuery.number, kChannelCountQuery.wParam,
                                   kChannelCountQuery.timeoutMs, &answer);
    if (track.channelsAnswered) {
        track.channels = ToInt32(answer);
    }
}

void PlayerQueries::AskTitle() {
    TrackAnswers& track = answers_.track;
    const auto entry = static_cast<uintptr_t>(answers_.entry);
    std::string utf8;
    if (Stopping()) {
        return;
    }
    if (HasWideTexts() &&
        link_->QueryWideText(window_, platform::kWmUser, entry, kWideEntryTitleQuery,
                             kEntryTitleTimeoutMs, wideTitle_,
                             sizeof wideTitle_ / sizeof wideTitle_[0], nullptr)) {
        utf8 = text::Utf16ToUtf8(wideTitle_);
    } else {
        char narrow[kPlaylistTitleCapacity + 1];
        track.titleAnswered =
            !Stopping() && link_->QueryText(window_, platform::kWmUser, entry, kEntryTitleQuery,
                                            kEntryTitleTimeoutMs, narrow, sizeof narrow, nullptr);
        if (!track.titleAnswered) {
            return;
        }
        // The player's narrow answers are in the system's code page.
        utf8 = text::FromSystemText(narrow);
    }
    track.titleAnswered = true;
    text::CopyChars(utf8.c_str(), kPlaylistTitleCapacity, track.title, sizeof track.title);
}

bool PlayerQueries::AskSwitch(const PlayerQuery& query, uint32_t menuItem) {
    intptr_t answer = 0;
    // A player that did not say its version is asked all the same.
    const intptr_t version = Version();
    if ((version == 0 || version >= kSwitchQueryVersion) &&
        Query(query.number, query.wParam, query.timeoutMs, &answer) && answer != 0) {
        return true;
    }
    if (menu_ == nullptr) {
        return false;
    }
    // A menu without the item reports all bits set; that is no check mark.
    const uint32_t state = link_->GetMenuState(menu_, menuItem);
    return state != platform::PlayerLink::kNoMenuItem && (state & kMenuItemChecked) != 0;
}

}  // namespace dotmq::player
