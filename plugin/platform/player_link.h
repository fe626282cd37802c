// The player's window-message interface, as the plug-in uses it.
//
// The plug-in runs inside the player's process and talks to the player's main window. Queries
// wait at most their time-out, so a busy or hung player never holds up the caller for longer.
// Any thread may call; the player answers on its own thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/handles.h"

namespace dotmq::platform {

class PlayerLink {
  public:
    // Sends `message` and waits at most `timeoutMs` for the answer (SendMessageTimeoutA with
    // SMTO_NORMAL). True, with the answer in *answer, when the player answered in time.
    virtual bool Query(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                       uint32_t timeoutMs, intptr_t* answer) = 0;

    // A query whose answer points at a zero-terminated text in the player's memory. The text is
    // copied at once into `out`, at most capacity - 1 characters, and terminated; characters
    // past the capacity are never read. True when a text came back; false, with `out`
    // untouched, when the query failed or answered null.
    virtual bool QueryText(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                           uint32_t timeoutMs, char* out, size_t capacity) = 0;

    // Sends `message` and waits for the answer however long it takes (SendMessageA).
    virtual intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) = 0;

    // Posts `message` without waiting (PostMessageA).
    virtual void Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    // The window's system menu as it stands (not reverted); null when it has none.
    virtual MenuHandle GetSystemMenu(WindowHandle window) = 0;

    // The state flags of the menu item with command `command`, searched through the submenus
    // (GetMenuState by command); kNoMenuItem when there is no such item.
    virtual uint32_t GetMenuState(MenuHandle menu, uint32_t command) = 0;
    static constexpr uint32_t kNoMenuItem = 0xFFFFFFFFu;

  protected:
    ~PlayerLink() = default;
};

}  // namespace dotmq::platform
