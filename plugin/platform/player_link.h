// The player's window-message interface, as the plug-in uses it.
//
// The plug-in runs inside the player's process and talks to the player's main window. Queries
// wait at most their time-out, so a busy or hung player never holds up the caller for longer.
// Any thread may call; the player answers on its own thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/platform/file_info_request.h"
#include "plugin/platform/handles.h"

namespace dotmq::platform {

// What a text query saw of the player's text beyond the part that fitted the caller's buffer.
// Two texts with equal copies and equal TextCut are the same text, short of a 64-bit digest
// collision in the characters past the copy. Texts longer than kLongestPlayerText characters are
// looked at only that far.
struct TextCut {
    size_t length = 0;        // length of the whole text, at most kLongestPlayerText
    uint64_t restDigest = 0;  // FNV-1a of the characters that did not fit; 0 when all fitted

    bool operator==(const TextCut& other) const {
        return length == other.length && restDigest == other.restDigest;
    }
    bool operator!=(const TextCut& other) const { return !(*this == other); }
};

// The longest text the plug-in looks at in the player's memory: the longest path the system
// allows (32,767 characters). The player's texts are zero-terminated well before this.
constexpr size_t kLongestPlayerText = 32767;

// Copies the zero-terminated `text` into `out` (capacity bytes, at least 1) as QueryText
// promises, and describes the whole text in *cut when `cut` is not null. Every PlayerLink
// implementation copies the player's texts with this, so they all agree on TextCut.
void CopyPlayerText(const char* text, char* out, size_t capacity, TextCut* cut);
// The same for a text of the player's wide characters (16-bit units of UTF-16, the WCHAR of the
// player's system): `capacity` counts units, and TextCut counts and digests units.
void CopyPlayerText(const char16_t* text, char16_t* out, size_t capacity, TextCut* cut);

class PlayerLink {
  public:
    // Sends `message` and waits at most `timeoutMs` for the answer (SendMessageTimeoutA with
    // SMTO_NORMAL). True, with the answer in *answer, when the player answered in time.
    virtual bool Query(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                       uint32_t timeoutMs, intptr_t* answer) = 0;

    // A query whose answer points at a zero-terminated text in the player's memory. The text is
    // copied at once (the player reuses its buffer) into `out`, at most capacity - 1
    // characters, and terminated; nothing is written past `out`'s capacity. When `cut` is not
    // null it describes the whole text, so a caller can tell two texts apart that agree in
    // what fitted (see CopyPlayerText). True when a text came back; false, with `out` and
    // `cut` untouched, when the query failed or answered null.
    virtual bool QueryText(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                           uint32_t timeoutMs, char* out, size_t capacity, TextCut* cut) = 0;

    // QueryText for a query whose answer points at a zero-terminated text of 16-bit UTF-16
    // units: copied at once into `out`, at most capacity - 1 units, and terminated, as
    // CopyPlayerText does. A link that knows no wide texts (a stand-in for a player that speaks
    // only code-page texts) keeps this one, which answers as a player that does not know the
    // query: false.
    virtual bool QueryWideText(WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam, uint32_t timeoutMs, char16_t* out, size_t capacity,
                               TextCut* cut);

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

    // True when the calling thread is the one the window belongs to, the thread that answers
    // its queries (GetWindowThreadProcessId): a query from there would be answered at once, one
    // sent there from another thread waits until that thread serves its window again. A
    // stand-in whose player answers on every thread keeps this one: false.
    virtual bool IsWindowThread(WindowHandle window);
    // False once the window has been destroyed (IsWindow). A stand-in keeps this one: true.
    virtual bool WindowExists(WindowHandle window);
    // Posts WM_QUIT to the calling thread's own queue (PostQuitMessage with exit code 0), which
    // ends the message loop that thread runs. A stand-in keeps this one: nothing.
    virtual void PostQuitToThisThread();

  protected:
    ~PlayerLink() = default;
};

}  // namespace dotmq::platform
