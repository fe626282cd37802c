// The simulated player's state and its answers to the plug-in's window messages.
//
// Every answer the player window gives lives here, so a front only routes its window messages
// to Answer() and a scenario only sets the state. Called on the player's main thread (the
// thread that owns the player window); the fronts never call it from elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dotmq::host {

constexpr uint32_t kWmUser = 1024;           // WM_USER: the message of every player query
constexpr uint32_t kWmCommand = 273;         // WM_COMMAND: a menu or button command
constexpr intptr_t kVersionQuery = 0;        // lParam of the version query
constexpr int32_t kDefaultVersion = 0x2090;  // the version a 2.9x player reports

// The player's state queries (lParam of WM_USER).
constexpr intptr_t kPlayStatusQuery = 104;         // 1 playing, 3 paused, 0 stopped
constexpr intptr_t kTimeQuery = 105;               // wParam 0: position in ms, 1: length in s
constexpr intptr_t kPlaylistLengthQuery = 124;     // number of entries
constexpr intptr_t kPlaylistPositionQuery = 125;   // 0-based index of the current entry
constexpr intptr_t kTrackInfoQuery = 126;          // wParam 0: kHz, 1: kbit/s, 2: channels
constexpr intptr_t kEntryFileQuery = 211;          // wParam: entry; pointer to its file name
constexpr intptr_t kEntryTitleQuery = 212;         // wParam: entry; pointer to its title
constexpr intptr_t kWideEntryTitleQuery = 213;     // the title as wide characters (UTF-16)
constexpr intptr_t kWideEntryFileQuery = 214;      // the file name as wide characters
constexpr int32_t kWideEntryTextVersion = 0x5031;  // the wide entry texts from 5.31 on
constexpr intptr_t kShuffleQuery = 250;            // 1 shuffle on, 0 off (players from 2.4)
constexpr intptr_t kRepeatQuery = 251;             // 1 repeat on, 0 off
constexpr int32_t kSwitchQueryVersion = 0x2040;    // the switch queries from 2.4 on
// Extended file information: wParam points at the plug-in's request, narrow or wide, which names a
// file and a metadata name; the player writes the value into the request's buffer and answers 1, or
// answers 0 when it has none.
constexpr intptr_t kFileInfoQuery = 290;
constexpr intptr_t kWideFileInfoQuery = 3026;
constexpr int32_t kFileInfoVersion = 0x2090;      // the narrow query from 2.9 on
constexpr int32_t kWideFileInfoVersion = 0x5013;  // the wide one from 5.13 on

// Commands (wParam of WM_COMMAND) and the menu items of the shuffle and repeat switches.
constexpr uintptr_t kPlayCommand = 40045;   // plays; restarts when playing, resumes when paused
constexpr uintptr_t kPauseCommand = 40046;  // toggles pause; nothing when stopped
constexpr uintptr_t kStopCommand = 40047;
constexpr uintptr_t kRepeatCommand = 40022;   // toggles repeat; its menu item is checked when on
constexpr uintptr_t kShuffleCommand = 40023;  // toggles shuffle; likewise

enum class PlayStatus : int32_t { Stopped = 0, Playing = 1, Paused = 3 };

// How a player answers beyond its state, as the players of the family differ.
struct PlayerAnswering {
    // Milliseconds each query's answer takes (a player that writes every query to a console).
    int32_t delayMs = 0;
    // The shuffle and repeat switches as items of the system menu (else there are none).
    bool switchesInMenu = true;
    // Answers to the shuffle and repeat queries (else 0, as players before 2.4 give).
    bool switchQueries = false;
    // Answers to the sample-rate, bit-rate and channel queries (else 0).
    bool trackInfo = true;
    // The position -1 until the player has first played; and for an entry outside the
    // playlist, this text where a file name or title belongs (empty: null, as the classic
    // player answers).
    bool noPositionBeforePlay = false;
    std::string outOfRangeText;
    // Answers to the extended file-information queries that the version has (else 0).
    bool fileInfo = true;
    // Answers to the wide entry-text queries when the version has them (else null).
    bool wideTexts = true;
    // The entry-title query answered in UTF-8 whatever the code page, with the current entry's
    // title whatever the index asked about.
    bool utf8Titles = false;
    // Only the version and the play status answered, the status "playing" whatever the player
    // does; every other query 0, every text query null.
    bool statusOnly = false;
    // The answer to a query the player does not know (real players give 0, some 1).
    intptr_t unknownAnswer = 0;
    // The version the player reports when version= does not say (0: the default).
    int32_t version = 0;
};

// The answering of a player that keeps its switches to the queries and says little else, as
// some players of the family do: "sparse"; the classic player's: "full"; another player's
// emulation of the interface, with its titles in UTF-8 for any index and its own version:
// "utf8"; a visualization driver that answers the version and "playing" only: "status";
// an older player that answers 1 to every query it does not know: "ones".
bool AnsweringByName(const std::string& name, PlayerAnswering* answering);

// The texts are UTF-8; the narrow queries answer them in the code page (Latin-1 here, '?' for
// the rest), the wide ones in UTF-16.
struct PlaylistEntry {
    std::string file;
    std::string title;
    // What the player knows of the file's metadata, name and UTF-8 value ("title", "Song").
    std::vector<std::pair<std::string, std::string>> info = {};
};

class PlayerModel {
  public:
    // What the player answers to the version query (0x20yx for 2.yx).
    int32_t version = kDefaultVersion;
    // How it answers; the fronts read switchesInMenu when they make the window and wait
    // delayMs before each query's answer.
    PlayerAnswering answering;
    // How often the version query has come, for scenarios that check the plug-in asked.
    int32_t versionQueries = 0;

    // The state the queries report. The track values stay as they are on stop, as on real
    // players.
    PlayStatus status = PlayStatus::Stopped;
    int32_t positionMs = 0;
    int32_t lengthSeconds = -1;  // -1: unknown, as for a stream
    std::vector<PlaylistEntry> playlist;
    int32_t current = 0;  // index of the current entry
    int32_t sampleRateKhz = 0;
    int32_t bitRateKbps = 0;
    int32_t channels = 0;
    bool shuffle = false;
    bool repeat = false;

    // Called at the start of every answer, so that what moves with time (the position of a
    // playlist that plays) is current when the player answers or obeys. Empty: the state stays
    // as the scenario set it.
    std::function<void(PlayerModel&)> beforeAnswer;

    // Every WM_COMMAND the window got, in order of arrival.
    std::vector<uintptr_t> commands;
    // The commands as text, in order, separated by blanks ("40045 40047").
    std::string CommandsText() const;

    // The player window's answer to `message`. True, with the answer in *answer, when the player
    // handles the message; false lets the front do what a plain window does. Queries the player
    // does not know are answered 0, as real players do. Commands change the state as a player's
    // buttons would.
    bool Answer(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* answer);

  private:
    void Command(uintptr_t command);
    intptr_t FileInfo(intptr_t query, uintptr_t request) const;
    // The one buffer the text queries answer in, narrow or wide; the next text query
    // overwrites it.
    std::string text_;
    std::u16string wideText_;
    bool played_ = false;  // the player has played since it started
};

}  // namespace dotmq::host
