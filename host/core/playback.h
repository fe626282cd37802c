// The player's clock: moves the PlayerModel's play position on with time and goes from one
// playlist entry to the next as a player does at the end of a track (in order, or at random with
// shuffle; round again with repeat; else it stops after the last).
//
// Threads: the caller holds whatever guards the model (see InProcessPlayerLink).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/player_model.h"

namespace dotmq::host {

// What the player knows of a playlist entry once it has opened the file.
struct TrackFormat {
    int32_t lengthMs = 0;
    int32_t sampleRateHz = 0;
    int32_t channels = 0;
    int32_t bitRateKbps = 0;
};

class Playback {
  public:
    // `formats` holds one entry per playlist entry of `player`, in the same order.
    Playback(PlayerModel& player, std::vector<TrackFormat> formats);

    // Makes entry `index` the current one at position 0 and reports its format to the player.
    void Select(int32_t index);

    // Lets `ms` of playing time pass: nothing while stopped or paused. True when the player
    // went on to another entry (or stopped at the end of the list) meanwhile.
    bool Advance(int32_t ms);

  private:
    int32_t NextEntry();

    PlayerModel& player_;
    std::vector<TrackFormat> formats_;
    std::minstd_rand shuffleOrder_{1};  // a fixed seed: every preview plays the same order
};

}  // namespace dotmq::host
