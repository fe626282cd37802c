// The window module's window held open for a real mouse: vis_Dotmq.dll runs in the player
// simulator's Win32 front while this program writes where the window is, "x y" on one line of
// POSITION_FILE, every few milliseconds, until STOP_FILE appears. window_drag.sh moves the X
// server's pointer over it with xdotool and reads the positions.
//
//   window_drag_test PLUGIN POSITION_FILE STOP_FILE
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/core/player_model.h"
#include "host/win32/win32_front.h"
#include "host/win32/window_shot.h"

namespace {

constexpr const char* kClass = "DotmqWindow";
constexpr DWORD kPeriodMs = 20;          // how often the position is written
constexpr DWORD kLongestHoldMs = 60000;  // the script stops it well before this

// Serves this thread's messages (the player window's) for `ms`.
void ServeMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - (GetTickCount() - start), QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: window_drag_test PLUGIN POSITION_FILE STOP_FILE\n");
        return 2;
    }
    dotmq::host::PlayerModel player;
    auto front = dotmq::host::Win32Front::Make(player);
    std::string error;
    const dotmq::VisHeader* header = nullptr;
    if (!front->Start(argv[1], &error) || (header = front->Load(&error)) == nullptr) {
        std::printf("FAIL: %s\n", error.c_str());
        return 1;
    }
    dotmq::VisModule* module = header->getModule(0);
    if (front->Init(module) != 0) {
        std::printf("FAIL: the window module's Init did not start the run\n");
        return 1;
    }
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES &&
           GetTickCount() - start < kLongestHoldMs) {
        RECT rect{};
        GetWindowRect(static_cast<HWND>(dotmq::host::FindOwnWindow(kClass)), &rect);
        const std::string temporary = std::string(argv[2]) + ".new";
        if (FILE* out = std::fopen(temporary.c_str(), "w")) {
            std::fprintf(out, "%ld %ld\n", rect.left, rect.top);
            std::fclose(out);
            MoveFileExA(temporary.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
        }
        ServeMessages(kPeriodMs);
    }
    front->Quit(module);
    front->Unload();
    std::printf("PASSED: the window was held for the mouse\n");
    return 0;
}
