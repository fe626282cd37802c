#include "plugin/player/file_info_query.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "plugin/platform/code_page.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/platform/window_system.h"
#include "plugin/text/system_text.h"
#include "plugin/text/utf16.h"
#include "plugin/text/utf8.h"

namespace dotmq::player {

namespace {

// The longest answer taken from the player, in characters; longer ones are cut by the player.
constexpr size_t kFileInfoAnswerLength = 2048;
constexpr size_t kFileInfoPathLength = 32768;  // room for the longest path the system allows
constexpr size_t kNameLength = 32;             // room for the longest metadata name

// What the requests point at. Process-wide: a player that answers late still finds its buffer.
struct FileInfoSpace {
    platform::FileInfoRequest narrow{};
    platform::WideFileInfoRequest wide{};
    char narrowName[kNameLength] = {};
    wchar_t wideName[kNameLength] = {};
    char narrowAnswer[kFileInfoAnswerLength + 1] = {};
    wchar_t wideAnswer[kFileInfoAnswerLength + 1] = {};
    wchar_t widePath[kFileInfoPathLength] = {};
    char narrowPath[kFileInfoPathLength] = {};
};

FileInfoSpace& Space() {
    static FileInfoSpace space;
    return space;
}

}  // namespace

bool AskFileInfo(platform::WindowHandle player, intptr_t query, bool wide, const char* path,
                 const char* name, uint32_t timeoutMs, char* out, size_t mostChars,
                 size_t outSize) {
    if (path == nullptr || name == nullptr || out == nullptr || outSize == 0) {
        return false;
    }
    FileInfoSpace& space = Space();
    platform::PlayerLink& link = platform::Service<platform::PlayerLink>();
    intptr_t answer = 0;
    std::string utf8;
    if (wide) {
        text::Utf8ToUtf16(path, space.widePath, kFileInfoPathLength);
        text::Utf8ToUtf16(name, space.wideName, kNameLength);
        space.wideAnswer[0] = L'\0';
        space.wide = {space.widePath, space.wideName, space.wideAnswer, kFileInfoAnswerLength + 1};
        if (!link.Query(player, platform::kWmUser, reinterpret_cast<uintptr_t>(&space.wide), query,
                        timeoutMs, &answer) ||
            answer != 1) {
            return false;
        }
        space.wideAnswer[kFileInfoAnswerLength] = L'\0';
        utf8 = text::Utf16ToUtf8(space.wideAnswer);
    } else {
        // The narrow query names the file in the code page: a name the code page cannot hold,
        // or one too long for the room, names no file the player knows.
        std::string narrowPath;
        if (!platform::Service<platform::CodePage>().FromUtf8(path, &narrowPath) ||
            narrowPath.size() >= kFileInfoPathLength) {
            return false;
        }
        std::memcpy(space.narrowPath, narrowPath.c_str(), narrowPath.size() + 1);
        platform::CopyPlayerText(name, space.narrowName, kNameLength, nullptr);
        space.narrowAnswer[0] = '\0';
        space.narrow = {space.narrowPath, space.narrowName, space.narrowAnswer,
                        kFileInfoAnswerLength + 1};
        if (!link.Query(player, platform::kWmUser, reinterpret_cast<uintptr_t>(&space.narrow),
                        query, timeoutMs, &answer) ||
            answer != 1) {
            return false;
        }
        space.narrowAnswer[kFileInfoAnswerLength] = '\0';
        utf8 = text::FromSystemText(space.narrowAnswer);
    }
    text::CopyChars(utf8.c_str(), mostChars, out, outSize);
    return true;
}

}  // namespace dotmq::player
