// The player window of the native player simulator: a PlayerLink that answers the plug-in's
// window messages in-process from a PlayerModel, as the player's main window would, with the
// shuffle and repeat switches as items of its system menu.
//
// Threads: the plug-in's threads query while the player's thread changes the model; both go
// through the one mutex of this object (Locked), so every answer sees the model whole.
#pragma once

#include <mutex>

#include "host/core/player_model.h"
#include "plugin/platform/player_link.h"

namespace dotmq::host {

class InProcessPlayerLink final : public platform::PlayerLink {
  public:
    explicit InProcessPlayerLink(PlayerModel& player) : player_(player) {}

    // The handle the plug-in gets as the player's main window.
    platform::WindowHandle Window() { return &player_; }

    // Holds the model still for the player's own changes.
    std::unique_lock<std::mutex> Locked() { return std::unique_lock<std::mutex>(mutex_); }

    bool Query(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               uint32_t timeoutMs, intptr_t* answer) override;
    bool QueryText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam, uint32_t timeoutMs, char* out, size_t capacity,
                   platform::TextCut* cut) override;
    bool QueryWideText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam, uint32_t timeoutMs, char16_t* out, size_t capacity,
                       platform::TextCut* cut) override;
    intptr_t Send(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                  intptr_t lParam) override;
    void Post(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
              intptr_t lParam) override;
    platform::MenuHandle GetSystemMenu(platform::WindowHandle window) override;
    uint32_t GetMenuState(platform::MenuHandle menu, uint32_t command) override;

  private:
    // The player's answer, with the mutex held; false for a window that is not the player's.
    bool Answer(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                intptr_t* answer);
    // A text query's answer (narrow or wide) copied out under the mutex.
    template <class Char>
    bool AnswerText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                    intptr_t lParam, Char* out, size_t capacity, platform::TextCut* cut);

    PlayerModel& player_;
    std::mutex mutex_;
    int menu_ = 0;  // only its address matters: the system menu's handle
};

}  // namespace dotmq::host
