// The player's window-message interface as the poller uses it: every query, command and menu
// item, with what it does on the wire.
#pragma once

#include <cstdint>

#include "plugin/platform/window_system.h"

namespace dotmq::player {

// Queries go out as WM_USER (platform::kWmUser) with the query number in lParam and a
// query-specific wParam, and wait at most their time-out (SendMessageTimeoutA, SMTO_NORMAL). The
// answer is the result word.

// The plain version query: SendMessageA (WM_USER, 0, kVersionQuery), no time-out. 0x20yx for
// 2.yx, 0x50yx for 5.yx.
constexpr intptr_t kVersionQuery = 0;

struct PlayerQuery {
    intptr_t number;     // lParam: which piece of state
    uintptr_t wParam;    // the query's argument
    uint32_t timeoutMs;  // longest wait for the player's answer
};

// 1 playing, 3 paused, anything else stopped.
constexpr PlayerQuery kPlayStatusQuery{104, 0, 100};
// Play position in ms; -1 when nothing plays.
constexpr PlayerQuery kElapsedQuery{105, 0, 125};
// Track length in seconds; -1 when there is none (a stream).
constexpr PlayerQuery kTrackLengthQuery{105, 1, 125};
// Number of playlist entries.
constexpr PlayerQuery kPlaylistLengthQuery{124, 0, 100};
// 0-based index of the current playlist entry.
constexpr PlayerQuery kPlaylistPositionQuery{125, 0, 125};
// Sample rate of the current track, as the player counts it (kHz on the players we know).
constexpr PlayerQuery kSampleRateQuery{126, 0, 125};
// Bit rate of the current track (kbit/s).
constexpr PlayerQuery kBitRateQuery{126, 1, 125};
// Channels of the current track.
constexpr PlayerQuery kChannelCountQuery{126, 2, 125};
// File name of the playlist entry in wParam: a pointer to a text in the player's memory.
constexpr intptr_t kEntryFileQuery = 211;
constexpr uint32_t kEntryFileTimeoutMs = 200;
// Playlist title of the entry in wParam: a pointer to a text in the player's memory.
constexpr intptr_t kEntryTitleQuery = 212;
constexpr uint32_t kEntryTitleTimeoutMs = 125;
// The same two as texts of wide characters (UTF-16), from 5.31 on: they hold what the code page
// cannot. Each waits as long as its narrow form. An older player may answer them with anything
// (some answer 1 to a query they do not know), so they are asked only of a player whose version
// has them, and one that answers null is asked the narrow form.
constexpr intptr_t kWideEntryFileQuery = 214;
constexpr intptr_t kWideEntryTitleQuery = 213;
constexpr intptr_t kWideEntryTextVersion = 0x5031;

// The shuffle and repeat switches, on players from 2.4 on: 1 on, 0 off. An older player knows
// neither and answers 0; it keeps the switches in its system menu only (below).
constexpr PlayerQuery kShuffleQuery{250, 0, 100};
constexpr PlayerQuery kRepeatQuery{251, 0, 100};
// Not asked of a player whose version is older: it may answer anything (some answer 1 to a
// query they do not know, which would read as on).
constexpr intptr_t kSwitchQueryVersion = 0x2040;
// Extended file information: wParam points at a request that names the file and the metadata
// ("title", "artist", ...) and holds the buffer the player writes the answer into; the answer
// is 1 when the player filled it. The narrow form (code-page texts) from 2.9 on, the wide one
// (UTF-16) from 5.13 on; a player that does not know the query answers 0.
constexpr intptr_t kFileInfoQuery = 290;
constexpr intptr_t kWideFileInfoQuery = 3026;
constexpr uint32_t kFileInfoTimeoutMs = 125;
constexpr intptr_t kFileInfoVersion = 0x2090;
constexpr intptr_t kWideFileInfoVersion = 0x5013;
constexpr uint32_t kVersionTimeoutMs = 125;  // the version query, asked once for the tags

// Play-status answers.
constexpr intptr_t kStatusPlaying = 1;
constexpr intptr_t kStatusPaused = 3;

// Commands are posted as WM_COMMAND with the command in wParam and 0 in lParam; the player
// acts on them when it gets round to it.
constexpr uint32_t kWmCommand = 273;
constexpr uintptr_t kPlayCommand = 40045;   // start; restarts when playing, resumes when paused
constexpr uintptr_t kPauseCommand = 40046;  // toggles pause; nothing when stopped
constexpr uintptr_t kStopCommand = 40047;   // stop

// The shuffle and repeat switches are items of a popup in the player window's system menu,
// found by command id and checked when on.
constexpr uint32_t kShuffleMenuItem = 40023;
constexpr uint32_t kRepeatMenuItem = 40022;
constexpr uint32_t kMenuItemChecked = 8;  // MF_CHECKED in the item's state flags

}  // namespace dotmq::player
