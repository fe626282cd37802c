#include "core/player_model.h"

namespace dotmq::host {

namespace {
constexpr uintptr_t kCommandIdMask = 0xFFFF;  // the command id is the low word of wParam
}  // namespace

bool PlayerModel::Answer(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* answer) {
    if ((message == kWmCommand || message == kWmUser) && beforeAnswer) {
        beforeAnswer(*this);
    }
    if (message == kWmCommand) {
        Command(wParam & kCommandIdMask);
        *answer = 0;
        return true;
    }
    if (message != kWmUser) {
        return false;
    }
    const bool inPlaylist = wParam < playlist.size();
    switch (lParam) {
        case kVersionQuery:
            ++versionQueries;
            *answer = version;
            break;
        case kPlayStatusQuery:
            *answer = static_cast<intptr_t>(status);
            break;
        case kTimeQuery:
            if (wParam == 0) {
                *answer = status == PlayStatus::Stopped ? -1 : positionMs;
            } else {
                *answer = wParam == 1 ? lengthSeconds : 0;
            }
            break;
        case kPlaylistLengthQuery:
            *answer = static_cast<intptr_t>(playlist.size());
            break;
        case kPlaylistPositionQuery:
            played_ = played_ || status != PlayStatus::Stopped;
            *answer = answering.noPositionBeforePlay && !played_ ? -1 : current;
            break;
        case kTrackInfoQuery:
            *answer = !answering.trackInfo ? 0
                      : wParam == 0        ? sampleRateKhz
                      : wParam == 1        ? bitRateKbps
                      : wParam == 2        ? channels
                                           : 0;
            break;
        case kEntryFileQuery:
        case kEntryTitleQuery:
            // A pointer into the player's own memory; past the playlist's end null, or the
            // player's own error text.
            if (!inPlaylist) {
                text_ = answering.outOfRangeText;
                *answer = text_.empty() ? 0 : reinterpret_cast<intptr_t>(text_.c_str());
                break;
            }
            text_ = lParam == kEntryFileQuery ? playlist[wParam].file : playlist[wParam].title;
            *answer = reinterpret_cast<intptr_t>(text_.c_str());
            break;
        case kShuffleQuery:
        case kRepeatQuery:
            *answer = answering.switchQueries && (lParam == kShuffleQuery ? shuffle : repeat);
            break;
        default:
            *answer = 0;
            break;
    }
    return true;
}

bool AnsweringByName(const std::string& name, PlayerAnswering* answering) {
    if (name == "full") {
        *answering = PlayerAnswering{};
        return true;
    }
    if (name == "sparse") {
        *answering = PlayerAnswering{};
        answering->switchesInMenu = false;
        answering->switchQueries = true;
        answering->trackInfo = false;
        answering->noPositionBeforePlay = true;
        answering->outOfRangeText = "INDEX OUT OF RANGE";
        return true;
    }
    return false;
}

void PlayerModel::Command(uintptr_t command) {
    commands.push_back(command);
    switch (command) {
        case kPlayCommand:
            if (status == PlayStatus::Playing) {
                positionMs = 0;
            }
            status = PlayStatus::Playing;
            break;
        case kPauseCommand:
            if (status != PlayStatus::Stopped) {
                status = status == PlayStatus::Paused ? PlayStatus::Playing : PlayStatus::Paused;
            }
            break;
        case kStopCommand:
            status = PlayStatus::Stopped;
            break;
        case kShuffleCommand:
            shuffle = !shuffle;
            break;
        case kRepeatCommand:
            repeat = !repeat;
            break;
        default:
            break;
    }
}

std::string PlayerModel::CommandsText() const {
    std::string text;
    for (uintptr_t command : commands) {
        text += (text.empty() ? "" : " ") + std::to_string(command);
    }
    return text;
}

}  // namespace dotmq::host
