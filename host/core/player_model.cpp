/*
 * Answers window messages from the state of a simulated player. A command is recorded and changes
 * the status or a switch; a query is answered from the state, with the version and the answering
 * settings deciding what the player knows. Texts are held in UTF-8 and converted at the edge:
 * requests before they are compared, answers as they leave. Text answers point into two member
 * buffers, one narrow and one wide, so a caller must be done with one answer before it asks for
 * the next of the same width.
 */
#include "host/core/player_model.h"

#include "plugin/platform/file_info_request.h"

namespace dotmq::host {

namespace {
constexpr uintptr_t kCommandIdMask = 0xFFFF;  // the command id is the low word of wParam
constexpr uint32_t kLatin1End = 0x100;        // a narrow answer holds Latin-1; the rest is '?'
constexpr uint32_t kFirstSupplementary = 0x10000;
constexpr uint32_t kReplacement = 0xFFFD;
// The versions the other players report: the emulation its own numbering, the driver and the
// older player a 2.x version below the switch queries (2.4).
constexpr int32_t kEmulationVersion = 0x3003;
constexpr int32_t kDriverVersion = 0x2010;
constexpr int32_t kOlderVersion = 0x2030;

using platform::FileInfoRequest;
using platform::WideFileInfoRequest;

// The host's own conversions, apart from the plug-in's text/, so they cannot share its faults.

// The next character of a UTF-8 text; a byte that starts no sequence stands for itself.
uint32_t NextCharacter(const char*& p) {
    const auto lead = static_cast<unsigned char>(*p++);
    // The lead byte tells how many bytes follow, and the mask keeps its value bits: 0x1F, 0x0F or
    // 0x07 for one, two or three more. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t value = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // The byte that breaks a sequence is not consumed. It is read again as the next character,
        // and if it is the terminating zero, the callers' loops still see it and stop.
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) {
            return kReplacement;
        }
        value = (value << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    }
    return value;
}

// Encodes one code point in one to four bytes, the reverse of NextCharacter: 0xE9 becomes 0xC0 | 3
// and 0x80 | 0x29, which is C3 A9.
void AppendUtf8(uint32_t codePoint, std::string* out) {
    if (codePoint < 0x80) {
        *out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out += static_cast<char>(0xC0 | (codePoint >> 6));
        *out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < kFirstSupplementary) {
        *out += static_cast<char>(0xE0 | (codePoint >> 12));
        *out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (codePoint >> 18));
        *out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A request's wide text as UTF-8: UTF-16 with its pairs where wchar_t has 16 bits (the
// player's system), one character a unit where it is wider.
std::string FromWide(const wchar_t* wide) {
    std::string utf8;
    for (const wchar_t* p = wide; *p != L'\0'; ++p) {
        auto codePoint = static_cast<uint32_t>(*p);
        const auto next = static_cast<uint32_t>(p[1]);
        // Reading p[1] stays within the text, since *p is not the terminator. D83C DFB5 joins to
        // 0x10000 + 0xF000 + 0x3B5 = 0x1F3B5; half a pair on its own is encoded as it stands.
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            codePoint = kFirstSupplementary + ((codePoint - 0xD800) << 10) + (next - 0xDC00);
            ++p;
        }
        AppendUtf8(codePoint, &utf8);
    }
    return utf8;
}

// A request's narrow text, in the code page (Latin-1 here), as UTF-8.
std::string FromCodePage(const char* narrow) {
    std::string utf8;
    for (const char* p = narrow; *p != '\0'; ++p) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed and turn
        // into a huge code point.
        AppendUtf8(static_cast<unsigned char>(*p), &utf8);
    }
    return utf8;
}

// Writes a value into a request's buffer, cut to fit. The length counts units of Char with the
// terminator, so 4 holds three characters and the zero. A character too big for one unit is
// replaced, by '?' in a narrow buffer and by 0xFFFD in a 16-bit one, so the cut cannot split a
// surrogate pair.
template <class Char>
void Write(const std::string& utf8, Char* out, size_t length) {
    size_t at = 0;
    for (const char* p = utf8.c_str(); *p != '\0' && at + 1 < length;) {
        uint32_t codePoint = NextCharacter(p);
        if (sizeof(Char) == 1 && codePoint >= kLatin1End) {
            codePoint = '?';
        }
        if (sizeof(Char) == 2 && codePoint >= kFirstSupplementary) {
            codePoint = kReplacement;
        }
        out[at++] = static_cast<Char>(codePoint);
    }
    out[at] = 0;
}
// A UTF-8 text as the player's narrow answers hold it: the code page, Latin-1 here.
std::string InCodePage(const std::string& utf8) {
    std::string narrow;
    for (const char* p = utf8.c_str(); *p != '\0';) {
        const uint32_t codePoint = NextCharacter(p);
        // A broken sequence arrives as 0xFFFD and so becomes '?' too.
        narrow += codePoint < kLatin1End ? static_cast<char>(codePoint) : '?';
    }
    return narrow;
}

// A UTF-8 text as UTF-16, characters past the first plane as surrogate pairs.
std::u16string InUtf16(const std::string& utf8) {
    std::u16string wide;
    for (const char* p = utf8.c_str(); *p != '\0';) {
        const uint32_t codePoint = NextCharacter(p);
        if (codePoint >= kFirstSupplementary) {
            // 0x1F3B5 leaves 0xF3B5: its upper bits, 0x3C, give D83C and its low ten, 0x3B5, give
            // DFB5.
            const uint32_t rest = codePoint - kFirstSupplementary;
            wide += static_cast<char16_t>(0xD800 + (rest >> 10));
            wide += static_cast<char16_t>(0xDC00 + (rest & 0x3FF));
        } else {
            wide += static_cast<char16_t>(codePoint);
        }
    }
    return wide;
}

}  // namespace

// Looks up a metadata value. The request's file and name are turned into UTF-8 and compared
// exactly, case included, with those of the playlist; the first match is written into the
// request's buffer. A narrow request can name only what Latin-1 holds, so a file with other
// characters in its name is found by the wide query alone.
intptr_t PlayerModel::FileInfo(intptr_t query, uintptr_t request) const {
    const bool wide = query == kWideFileInfoQuery;
    if (version < (wide ? kWideFileInfoVersion : kFileInfoVersion)) {
        return answering.unknownAnswer;  // a query this player does not know
    }
    // Tested after the version, so a player too old for the query gives its unknown answer even
    // when the request is null.
    if (!answering.fileInfo || request == 0) {
        return 0;
    }
    std::string file;
    std::string name;
    if (wide) {
        const auto* asked = reinterpret_cast<const WideFileInfoRequest*>(request);
        file = FromWide(asked->file);
        name = FromWide(asked->name);
    } else {
        const auto* asked = reinterpret_cast<const FileInfoRequest*>(request);
        file = FromCodePage(asked->file);
        name = FromCodePage(asked->name);
    }
    for (const PlaylistEntry& entry : playlist) {
        if (entry.file != file) {
            continue;
        }
        // An entry that lacks the name does not end the search: a later entry for the same file
        // may have it.
        for (const auto& [key, value] : entry.info) {
            if (key != name) {
                continue;
            }
            if (wide) {
                const auto* asked = reinterpret_cast<const WideFileInfoRequest*>(request);
                Write(value, asked->answer, asked->answerLength);
            } else {
                const auto* asked = reinterpret_cast<const FileInfoRequest*>(request);
                Write(value, asked->answer, asked->answerLength);
            }
            return 1;
        }
    }
    return 0;
}

bool PlayerModel::Answer(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* answer) {
    // Runs before the message is acted on, so time that has passed counts under the old status
    // before a command changes it.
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
    // Stands after the command branch, so a player of this kind still obeys commands; only its
    // queries are cut down.
    if (answering.statusOnly && lParam != kVersionQuery) {
        *answer = lParam == kPlayStatusQuery ? static_cast<intptr_t>(PlayStatus::Playing) : 0;
        return true;
    }
    // The index in wParam is ignored here. A current entry outside the playlist falls back to
    // entry 0, and an empty playlist goes on to the switch, where every index is out of range.
    if (answering.utf8Titles && lParam == kEntryTitleQuery && !playlist.empty()) {
        const size_t entry = current >= 0 && static_cast<size_t>(current) < playlist.size()
                                 ? static_cast<size_t>(current)
                                 : 0;
        text_ = playlist[entry].title;
        *answer = reinterpret_cast<intptr_t>(text_.c_str());
        return true;
    }
    // wParam is unsigned, so an index of -1 arrives as a huge value and fails this test as well.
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
            // The position reads as -1 while stopped, whatever positionMs holds. A wParam other
            // than 0 or 1 gets 0.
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
            // Once this query has found the player playing or paused, played_ stays true, so a
            // later stop no longer brings back the -1.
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
            text_ = InCodePage(lParam == kEntryFileQuery ? playlist[wParam].file
                                                         : playlist[wParam].title);
            *answer = reinterpret_cast<intptr_t>(text_.c_str());
            break;
        case kWideEntryFileQuery:
        case kWideEntryTitleQuery:
            // A version without the query gives the unknown answer; a version that has it gives
            // null when wide texts are off or the index is out of range. The out-of-range text
            // belongs to the narrow queries alone.
            if (version < kWideEntryTextVersion) {
                *answer = answering.unknownAnswer;
                break;
            }
            if (!answering.wideTexts || !inPlaylist) {
                *answer = 0;
                break;
            }
            // Kept apart from text_, so a wide answer leaves the last narrow one readable.
            wideText_ = InUtf16(lParam == kWideEntryFileQuery ? playlist[wParam].file
                                                              : playlist[wParam].title);
            *answer = reinterpret_cast<intptr_t>(wideText_.c_str());
            break;
        case kShuffleQuery:
        case kRepeatQuery:
            // The version decides first: a player at 0x2030 gives its unknown answer, one at
            // 0x2040 gives 0 unless switchQueries is set.
            if (version < kSwitchQueryVersion) {
                *answer = answering.unknownAnswer;
                break;
            }
            *answer = answering.switchQueries && (lParam == kShuffleQuery ? shuffle : repeat);
            break;
        case kFileInfoQuery:
        case kWideFileInfoQuery:
            *answer = FileInfo(lParam, wParam);
            break;
        // An unknown query still counts as handled, so the front gives this answer and does not
        // fall back to a plain window's.
        default:
            *answer = answering.unknownAnswer;
            break;
    }
    return true;
}

// Each known name starts again from the defaults, so nothing of an earlier choice remains; an
// unknown name returns false and leaves *answering as it was. The version set here is only a
// setting: Answer goes by PlayerModel::version, a separate field.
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
    if (name == "utf8") {
        *answering = PlayerAnswering{};
        answering->utf8Titles = true;
        answering->fileInfo = false;
        answering->version = kEmulationVersion;
        return true;
    }
    if (name == "status") {
        *answering = PlayerAnswering{};
        answering->statusOnly = true;
        answering->switchesInMenu = false;
        answering->version = kDriverVersion;
        return true;
    }
    if (name == "ones") {
        *answering = PlayerAnswering{};
        // With the model at 0x2030, below the versions that bring the switch, file-information and
        // wide-text queries, all of those are answered 1.
        answering->unknownAnswer = 1;
        answering->version = kOlderVersion;
        return true;
    }
    return false;
}

void PlayerModel::Command(uintptr_t command) {
    // Recorded before the switch, so the list also holds ids that change nothing.
    commands.push_back(command);
    switch (command) {
        case kPlayCommand:
            // Only a track that is already playing goes back to 0; from pause the position is kept
            // and playing resumes there.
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
        // The blank goes in front of each id but the first, so the text neither starts nor ends
        // with one.
        text += (text.empty() ? "" : " ") + std::to_string(command);
    }
    return text;
}

}  // namespace dotmq::host
