// A player for the benchmarks that answers every query at once from fixed values, without
// allocating: it plays entry `entry` of two, whose files are paths[0] and paths[1] and whose
// playlist title is `title`, at 1:23.45 of 4:05, 44 kHz, 192 kbit/s, two channels. It has no system
// menu, so shuffle and repeat read as off.
#pragma once

#include <cstdint>

#include "plugin/platform/player_link.h"
#include "plugin/player/player_messages.h"

namespace dotmq::bench {

class InProcessPlayer final : public platform::PlayerLink {
  public:
    const char* paths[2] = {"", ""};
    const char* title = "Some Band - Some Song";  // the playlist title of either entry
    int32_t entry = 0;

    bool Query(platform::WindowHandle, uint32_t, uintptr_t wParam, intptr_t lParam, uint32_t,
               intptr_t* answer) override {
        switch (lParam) {
            case 104:
                *answer = 1;
                break;  // playing
            case 105:
                *answer = wParam == 0 ? 83450 : 245;
                break;  // 1:23.45 of 4:05
            case 124:
                *answer = 2;
                break;  // two entries
            case 125:
                *answer = entry;
                break;
            case 126:
                *answer = wParam == 0 ? 44 : wParam == 1 ? 192 : 2;
                break;
            default:
                return false;
        }
        return true;
    }
    bool QueryText(platform::WindowHandle, uint32_t, uintptr_t wParam, intptr_t lParam, uint32_t,
                   char* out, size_t capacity, platform::TextCut* cut) override {
        const char* text = lParam == player::kEntryFileQuery    ? paths[wParam & 1]
                           : lParam == player::kEntryTitleQuery ? title
                                                                : nullptr;
        if (text == nullptr) {
            return false;
        }
        platform::CopyPlayerText(text, out, capacity, cut);
        return true;
    }
    intptr_t Send(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    platform::MenuHandle GetSystemMenu(platform::WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(platform::MenuHandle, uint32_t) override { return kNoMenuItem; }
};

}  // namespace dotmq::bench
