// PlayerState: what the player is doing, as the panel shows it.
//
// It asks the player through its window messages (platform::PlayerLink) for the play position
// and length, the playlist, the playing file and its title, the sample and bit rates and the
// channels, reads the ID3v1 tag at the end of the playing file (platform::FileTail), and keeps
// the display field texts built from all that (DisplayFields).
//
// Every query waits at most its own time-out, so a busy or hung player holds up one Poll for at
// most 800 ms, or 1,175 ms when a new track is seen. A query that fails leaves its value as
// Poll's steps say: position, length and play status read 0, the path empty, the rest keeps its
// last value.
//
// Threads: one thread at a time; Attach and the first Poll on the player's thread during Init,
// then Poll and the getters on the worker thread only. Nothing is locked. The field texts stay
// at their addresses for the object's life, and are not cleared between display runs.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/player_link.h"
#include "player/display_fields.h"
#include "player/player_messages.h"

namespace dotmq::player {

// The ID3v1 tag: the last 128 bytes of the file, "TAG" and then this block.
constexpr uint32_t kTagSize = 128;
constexpr uint32_t kTagBlockSize = 125;

class PlayerState {
  public:
    PlayerState() = default;
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // Binds to the player's main window and its system menu. A player that is not playing is
    // sent Play and straight back to Pause or Stop (whichever it was in), so that it has a
    // current track to report.
    void Attach(platform::WindowHandle hostWindow);

    // Asks the player for its state and rebuilds the field texts. True when a new track began
    // since the previous Poll (the playing file's name changed).
    bool Poll();

    // One play-status query: 1 playing, 3 paused, anything else stopped; 0 when it fails.
    int32_t GetPlayStatus();
    // One playlist-length query; 0 when it fails.
    int32_t GetPlaylistLength();
    // The checks of the player's shuffle and repeat menu items; off without a menu or item.
    bool IsShuffleOn();
    bool IsRepeatOn();
    // The channel count of the playing track as last seen on a new track (no query).
    int32_t GetChannelCount() const { return channelCount_; }

    // Fills the raw tag block from the last 128 bytes of the file at `path`; a file that
    // cannot be opened or read, or does not end in a tag, leaves the block all zero and the
    // tag absent.
    void ReadTag(const char* path);

    // Rebuilds the field texts from the state held: with full, every field but PlaylistTitle,
    // FilePath and PlaylistLength (which Poll stores itself); else only the fields that change
    // from poll to poll (times, numbers, clock and date).
    void BuildFieldTexts(bool full);

    // The text of field number `number`: a player field for 0 to 25, the shared empty text
    // for any other number. The pointer stays valid, and the text current, for the object's
    // life.
    const char* FieldText(int32_t number) const { return fields_.Text(number); }

    // The tag as last read: whether the playing file has one, and the 125 bytes behind its
    // "TAG" (title, artist, album, year, comment, genre byte), all zero without a tag.
    bool TagPresent() const { return tagPresent_; }
    const uint8_t* RawTag() const { return rawTag_; }

  private:
    bool Query(const PlayerQuery& query, intptr_t* answer);
    void ClearTag();
    bool MenuItemChecked(uint32_t command);
    void BuildTimeFields();

    platform::WindowHandle hostWindow_ = nullptr;
    platform::MenuHandle hostMenu_ = nullptr;

    int32_t elapsedMinutes_ = 0;
    int32_t elapsedSeconds_ = 0;
    int32_t elapsedHundredths_ = 0;
    int32_t totalMinutes_ = 0;
    int32_t totalSeconds_ = 0;
    int32_t remainingMinutes_ = 0;
    int32_t remainingSeconds_ = 0;

    int32_t playlistPosition_ = 0;
    int32_t lastPlaylistLength_ = 0;
    int32_t sampleRate_ = 0;
    int32_t bitRate_ = 0;
    int32_t channelCount_ = 0;

    // The playing file's name is the FilePath field; pathCut_ tells apart names longer than
    // the field that agree in what fitted. queriedPath_ holds each poll's answer until the
    // change test is done.
    platform::TextCut pathCut_;
    char queriedPath_[kFilePathCapacity + 1] = {};

    uint8_t rawTag_[kTagBlockSize] = {};
    bool tagPresent_ = false;

    DisplayFields fields_;
};

}  // namespace dotmq::player
