// A playlist for the player window: tracks read from a text file, played the way a player
// plays them, with the position moving on with the host's clock.
//
// The file has one track a line, six fields separated by '|':
//   SECONDS|KHZ|KBPS|CHANNELS|FILE|TITLE
// for instance 3|44|128|2|Z:\tmp\one.mp3|Band - One. Empty lines and lines starting with '#'
// are skipped. A line "@NAME=VALUE" gives the track above it metadata that the player answers
// to the extended file-information queries, such as @title=Café Müller (UTF-8).
//
// While the player plays, the position advances with the host's clock (real time unless
// another clock is given); a track that reaches its end gives way to the next (with shuffle
// on, another at random), and after the last the player stops (or, with repeat on, starts the
// first again). A track ends when its audio ends where that is known, however short (a file of
// no samples ends at once); otherwise at its length in whole seconds, and a track of no length
// (a stream) plays on. With repeat or shuffle over tracks that all have no audio, the player
// stops when the first ends, rather than go round them for ever. Play after a stop starts the track
// from its beginning. Used on the player's main thread, like the PlayerModel it drives.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/core/player_model.h"

namespace dotmq::host {

struct Track {
    int32_t lengthSeconds = 0;  // what the player reports
    int64_t audioMs = -1;       // how long its audio lasts; below 0: not known
    int32_t sampleRateKhz = 0;
    int32_t bitRateKbps = 0;
    int32_t channels = 0;
    std::string file;
    std::string title;
    std::vector<std::pair<std::string, std::string>> info = {};  // as PlaylistEntry::info
};

class Playlist {
  public:
    // Milliseconds from some fixed moment; never goes backwards.
    using Clock = std::function<uint64_t()>;

    // Reads the tracks; false, with the reason in *error, when the file cannot be read, a line
    // is not six fields with four numbers, or there is no track.
    bool Load(const std::string& path, std::string* error);
    // Adds a track at the end.
    void Add(const Track& track) { tracks_.push_back(track); }
    // The clock the position follows from the next Play on; the steady clock unless set.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Puts the tracks in the player's playlist, starts playing the first and makes the player
    // follow the playlist from now on. The playlist must outlive the player's use of it.
    void Play(PlayerModel& player);
    // Goes on with the next track (the first after the last), as the player's Next button.
    void Next(PlayerModel& player);

    const std::vector<Track>& tracks() const { return tracks_; }

    // Moves the position on by the time played since the last call; the player does so before
    // every answer and command.
    void Follow(PlayerModel& player);

  private:
    void Select(PlayerModel& player, int32_t index);
    // The entry after the current one: the next, or with shuffle another at random; -1 after
    // the last without repeat.
    int32_t NextEntry(const PlayerModel& player);
    // When track `index` ends, in ms from its start; below 0: never.
    int64_t EndMs(int32_t index) const;
    // Whether any track plays for a time: if none does, repeat and shuffle have nothing to play.
    bool AnyAudio() const;
    static uint64_t NowMs();

    std::vector<Track> tracks_;
    Clock clock_ = NowMs;
    std::minstd_rand shuffleOrder_{1};  // a fixed seed: every run plays the same order
    uint64_t lastMs_ = 0;
    PlayStatus lastStatus_ = PlayStatus::Stopped;
};

}  // namespace dotmq::host
