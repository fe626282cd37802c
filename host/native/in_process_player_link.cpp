/*
 * Plug-in messages are answered on the calling thread: each entry point takes the mutex, and
 * Answer checks the window handle before passing the message to the player model. Since nothing is
 * sent to another thread, the time-outs are ignored, and a caller can wait only for the mutex.
 * That mutex is not recursive, so a thread that holds Locked() must not call the queries, Send,
 * Post or GetMenuState.
 */
#include "host/native/in_process_player_link.h"

#include "plugin/player/player_messages.h"

namespace dotmq::host {

namespace {
constexpr uint32_t kMenuItemChecked = player::kMenuItemChecked;
constexpr uint32_t kMenuItemUnchecked = 0;  // a plain string item
}  // namespace

// Takes no lock itself, so callers must hold the mutex. A foreign handle stops at the comparison,
// leaving the model and *answer untouched.
bool InProcessPlayerLink::Answer(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam, intptr_t* answer) {
    return window == Window() && player_.Answer(message, wParam, lParam, answer);
}

bool InProcessPlayerLink::Query(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam, uint32_t, intptr_t* answer) {
    std::lock_guard<std::mutex> hold(mutex_);
    return Answer(window, message, wParam, lParam, answer);
}

// The answer is an address passed as an integer; Char must match the text the message yields, as
// the cast checks nothing.
template <class Char>
bool InProcessPlayerLink::AnswerText(platform::WindowHandle window, uint32_t message,
                                     uintptr_t wParam, intptr_t lParam, Char* out, size_t capacity,
                                     platform::TextCut* cut) {
    std::lock_guard<std::mutex> hold(mutex_);
    intptr_t answer = 0;
    // Zero would be a null text pointer, so it counts as failure and leaves out and cut unwritten.
    if (!Answer(window, message, wParam, lParam, &answer) || answer == 0) {
        return false;
    }
    // The model's text buffer is reused by the next text query: copied before the lock goes.
    platform::CopyPlayerText(reinterpret_cast<const Char*>(answer), out, capacity, cut);
    return true;
}

bool InProcessPlayerLink::QueryText(platform::WindowHandle window, uint32_t message,
                                    uintptr_t wParam, intptr_t lParam, uint32_t, char* out,
                                    size_t capacity, platform::TextCut* cut) {
    return AnswerText(window, message, wParam, lParam, out, capacity, cut);
}

bool InProcessPlayerLink::QueryWideText(platform::WindowHandle window, uint32_t message,
                                        uintptr_t wParam, intptr_t lParam, uint32_t, char16_t* out,
                                        size_t capacity, platform::TextCut* cut) {
    return AnswerText(window, message, wParam, lParam, out, capacity, cut);
}

intptr_t InProcessPlayerLink::Send(platform::WindowHandle window, uint32_t message,
                                   uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    intptr_t answer = 0;
    // A refused message also gives 0, so callers cannot tell it from a real answer of 0.
    return Answer(window, message, wParam, lParam, &answer) ? answer : 0;
}

void InProcessPlayerLink::Post(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
    // The player's thread would take it up at once; in-process it is taken up here.
    Send(window, message, wParam, lParam);
}

// Needs no lock, because it compares and returns only addresses that stay fixed for the object's
// life.
platform::MenuHandle InProcessPlayerLink::GetSystemMenu(platform::WindowHandle window) {
    return window == Window() ? &menu_ : nullptr;
}

uint32_t InProcessPlayerLink::GetMenuState(platform::MenuHandle menu, uint32_t command) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Also catches the null that GetSystemMenu gives for a foreign window.
    if (menu != &menu_) {
        return kNoMenuItem;
    }
    if (command == kShuffleCommand) {
        return player_.shuffle ? kMenuItemChecked : kMenuItemUnchecked;
    }
    if (command == kRepeatCommand) {
        return player_.repeat ? kMenuItemChecked : kMenuItemUnchecked;
    }
    return kNoMenuItem;
}

}  // namespace dotmq::host
