/*
 * Advance adds time to the position; once that reaches the current entry's length, NextEntry picks
 * the successor and Select writes it into the shared PlayerModel. The model's current entry
 * indexes the formats unchecked, so it must stay within the list.
 */
#include "core/playback.h"

namespace dotmq::host {

namespace {
constexpr int32_t kHzPerKhz = 1000;
}  // namespace

Playback::Playback(PlayerModel& player, std::vector<TrackFormat> formats)
    : player_(player), formats_(std::move(formats)) {}

void Playback::Select(int32_t index) {
    const TrackFormat& format = formats_[index];
    player_.current = index;
    player_.positionMs = 0;
    player_.lengthSeconds = format.lengthMs / 1000;
    // Players report the rate in whole kHz: 44100 reads 44.
    player_.sampleRateKhz = format.sampleRateHz / kHzPerKhz;
    player_.bitRateKbps = format.bitRateKbps;
    player_.channels = format.channels;
}

int32_t Playback::NextEntry() {
    const int32_t count = static_cast<int32_t>(formats_.size());
    if (player_.shuffle && count > 1) {
        int32_t next = player_.current;
        // Draws until the entry differs from the current one. A list of one could never satisfy
        // that, hence the test for count > 1.
        while (next == player_.current) {
            next = static_cast<int32_t>(shuffleOrder_() % static_cast<uint32_t>(count));
        }
        return next;
    }
    if (player_.current + 1 < count) {
        return player_.current + 1;
    }
    return player_.repeat ? 0 : -1;
}

bool Playback::Advance(int32_t ms) {
    if (player_.status != PlayStatus::Playing || formats_.empty()) {
        return false;
    }
    player_.positionMs += ms;
    const int32_t length = formats_[player_.current].lengthMs;
    if (player_.positionMs < length) {
        return false;
    }
    // One call ends at most one entry, and the next starts at 0: 179900 + 250 in a track of 180000
    // ms drops the 150 ms left over.
    const int32_t next = NextEntry();
    if (next < 0) {
        // After the last entry a player stops and stays on it.
        player_.status = PlayStatus::Stopped;
        player_.positionMs = 0;
        return true;
    }
    Select(next);
    return true;
}

}  // namespace dotmq::host
