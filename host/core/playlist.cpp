/*
 * Reads a track list from text and moves a player model through it by the clock, with no timer or
 * thread of its own. Play copies the tracks into the model and hooks Follow into beforeAnswer;
 * each Follow then adds the time since the one before and passes over tracks that have ended.
 * Select writes a track's figures into the model, while EndMs, AnyAudio and NextEntry decide when
 * and where to go on. Load or Add must have supplied a track before Play or Next.
 */
#include "host/core/playlist.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dotmq::host {

namespace {

constexpr char kFieldSeparator = '|';
constexpr char kInfoMark = '@';  // a line of metadata for the track above
constexpr char kCommentMark = '#';
constexpr size_t kFieldCount = 6;  // seconds, kHz, kbit/s, channels, file, title
constexpr int64_t kMsPerSecond = 1000;

bool ReadNumber(const std::string& text, int32_t* value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // strtol reads empty text as 0 and stops at its end, so that case needs its own test; in 12x
    // it stops at the x, and the field is refused.
    if (text.empty() || *end != '\0') {
        return false;
    }
    *value = static_cast<int32_t>(number);
    return true;
}

}  // namespace

bool Playlist::Load(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read the playlist " + path;
        return false;
    }
    // Cleared only once the file is open: an unreadable path leaves the old tracks, a malformed
    // line leaves those read before it.
    tracks_.clear();
    std::string line;
    int32_t number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == kCommentMark) {
            continue;
        }
        if (line[0] == kInfoMark) {
            const size_t equals = line.find('=');
            // equals == 1 means an empty name, as in @=x. Only the first = splits, so @a=b=c gives
            // the name a and the value b=c.
            if (tracks_.empty() || equals == std::string::npos || equals == 1) {
                *error = path + ":" + std::to_string(number) + ": not @NAME=VALUE after a track";
                return false;
            }
            tracks_.back().info.emplace_back(line.substr(1, equals - 1), line.substr(equals + 1));
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        // Stops after five fields, so that in 3|44|128|2|one.mp3|A|B the rest, A|B, stays whole as
        // the title.
        while (fields.size() + 1 < kFieldCount && std::getline(split, field, kFieldSeparator)) {
            fields.push_back(field);
        }
        std::getline(split, field);  // the title may hold the separator itself
        fields.push_back(field);
        Track track;
        if (fields.size() != kFieldCount || !ReadNumber(fields[0], &track.lengthSeconds) ||
            !ReadNumber(fields[1], &track.sampleRateKhz) ||
            !ReadNumber(fields[2], &track.bitRateKbps) || !ReadNumber(fields[3], &track.channels)) {
            *error =
                path + ":" + std::to_string(number) + ": not SECONDS|KHZ|KBPS|CHANNELS|FILE|TITLE";
            return false;
        }
        track.file = fields[4];
        track.title = fields[5];
        tracks_.push_back(track);
    }
    if (tracks_.empty()) {
        *error = "the playlist " + path + " has no track";
        return false;
    }
    return true;
}

void Playlist::Play(PlayerModel& player) {
    player.playlist.clear();
    for (const Track& track : tracks_) {
        player.playlist.push_back({track.file, track.title, track.info});
    }
    Select(player, 0);
    player.status = PlayStatus::Playing;
    lastStatus_ = PlayStatus::Playing;
    lastMs_ = clock_();
    player.beforeAnswer = [this](PlayerModel& model) { Follow(model); };
}

void Playlist::Next(PlayerModel& player) {
    // Settles the old track's time and sets lastMs_ to now; otherwise the next Follow would count
    // that time towards the new track.
    Follow(player);
    // Wraps whatever repeat and shuffle say: with 3 tracks, entry 2 gives (2 + 1) % 3 = 0.
    Select(player, (player.current + 1) % static_cast<int32_t>(tracks_.size()));
}

void Playlist::Select(PlayerModel& player, int32_t index) {
    const Track& track = tracks_[static_cast<size_t>(index)];
    player.current = index;
    player.positionMs = 0;
    player.lengthSeconds = track.lengthSeconds;
    player.sampleRateKhz = track.sampleRateKhz;
    player.bitRateKbps = track.bitRateKbps;
    player.channels = track.channels;
}

// Runs before the player answers or obeys, so the status found here has been in force since
// the last call: a command changes it only after this has run.
void Playlist::Follow(PlayerModel& player) {
    const uint64_t now = clock_();
    if (player.status == PlayStatus::Playing) {
        if (lastStatus_ == PlayStatus::Stopped) {
            player.positionMs = 0;  // play after a stop starts the track from its beginning
        }
        // At 2500 ms of a 3 s track, 1000 ms later: 3500 passes the end at 3000, and the next
        // track starts with the 500 left over. The sum stays in this local because Select sets
        // positionMs to 0.
        int64_t position = player.positionMs + static_cast<int64_t>(now - lastMs_);
        // Tracks that ended while nobody asked give way to the next, one after the other.
        for (int64_t end = EndMs(player.current); end >= 0 && position >= end;
             end = EndMs(player.current)) {
            position -= end;
            const int32_t next = NextEntry(player);
            // A track that ends at 0 takes nothing off position, so if all were like that, repeat
            // or shuffle would keep this loop turning without end.
            if (next < 0 || (end == 0 && !AnyAudio())) {
                player.status = PlayStatus::Stopped;
                position = 0;
                break;
            }
            Select(player, next);
        }
        player.positionMs = static_cast<int32_t>(position);
    }
    lastStatus_ = player.status;
    // Taken in every status, so that time spent paused or stopped is not added once play goes on.
    lastMs_ = now;
}

int64_t Playlist::EndMs(int32_t index) const {
    const Track& track = tracks_[static_cast<size_t>(index)];
    // Known audio wins over the reported length: audioMs 2500 with lengthSeconds 3 ends at 2500,
    // not 3000. 0 is a real end, unlike -1.
    if (track.audioMs >= 0) {
        return track.audioMs;
    }
    return track.lengthSeconds > 0 ? track.lengthSeconds * kMsPerSecond : -1;
}

bool Playlist::AnyAudio() const {
    for (size_t index = 0; index < tracks_.size(); ++index) {
        if (EndMs(static_cast<int32_t>(index)) != 0) {
            return true;
        }
    }
    return false;
}

int32_t Playlist::NextEntry(const PlayerModel& player) {
    const int32_t count = static_cast<int32_t>(tracks_.size());
    // With a single track the draw below could never differ from the current one, so it takes the
    // path without shuffle. With more, shuffle always finds a next entry, and repeat does not
    // matter.
    if (player.shuffle && count > 1) {
        int32_t next = player.current;
        while (next == player.current) {
            next = static_cast<int32_t>(shuffleOrder_() % static_cast<uint32_t>(count));
        }
        return next;
    }
    if (player.current + 1 < count) {
        return player.current + 1;
    }
    return player.repeat ? 0 : -1;
}

uint64_t Playlist::NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace dotmq::host
