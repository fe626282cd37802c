// Windows, drawing surfaces and thread message queues: what the LCD simulation window needs of
// the system's user and graphics services, one thin call per system call.
//
// The Win32 implementation calls USER32 and GDI32 as named at each operation. The native one
// keeps every window's pixels in memory (memory_windows.h), so the same window can be shown and
// tested without a desktop. Message numbers, flags and placement values are the system's own,
// so they pass through unchanged.
//
// Threads: windows belong to the thread that creates them, and their messages are dispatched on
// that thread's loop (GetMessage, DispatchMessage). Drawing, placing and showing may come from
// any thread; so may posting to a thread's queue.
#pragma once

#include <cstdint>

#include "plugin/platform/handles.h"

namespace dotmq::platform {

using SurfaceHandle = void*;  // a device context (HDC)
using BitmapHandle = void*;   // a bitmap (HBITMAP)
using ClassAtom = uint16_t;   // a registered window class; 0 for none

// Messages, as the window procedure and the message loop receive them.
constexpr uint32_t kWmCreate = 0x0001;     // the window is being created; lParam the creation data
constexpr uint32_t kWmDestroy = 0x0002;    // the window is being destroyed
constexpr uint32_t kWmPaint = 0x000F;      // part of the window must be painted again
constexpr uint32_t kWmQuit = 0x0012;       // ends a message loop; wParam the exit code
constexpr uint32_t kWmSetCursor = 0x0020;  // the mouse is over the window; lParam's high word
                                           // names the mouse message that caused it
constexpr uint32_t kWmMouseMove = 0x0200;  // wParam holds the button flags
constexpr uint32_t kWmLButtonDown = 0x0201;  // left button pressed
constexpr uint32_t kWmLButtonUp = 0x0202;    // left button released
constexpr uint32_t kWmUser = 0x0400;         // the first message number free for our own use

constexpr uintptr_t kMkLButton = 0x0001;  // button flag of kWmMouseMove: the left button is down

// Placement in the stacking order, as SetWindowPos takes it.
constexpr int32_t kTopmost = -1;     // HWND_TOPMOST: above every window that is not topmost
constexpr int32_t kNotTopmost = -2;  // HWND_NOTOPMOST: among the ordinary windows

// SetWindowPos flags.
constexpr uint32_t kSwpNoSize = 0x0001;         // keep the size
constexpr uint32_t kSwpNoMove = 0x0002;         // keep the position
constexpr uint32_t kSwpNoActivate = 0x0010;     // do not activate the window
constexpr uint32_t kSwpNoOwnerZOrder = 0x0200;  // leave the owner's place in the order alone

// ShowWindow commands.
constexpr int32_t kSwHide = 0;        // hidden
constexpr int32_t kSwShowNormal = 1;  // shown and restored to its normal size
constexpr int32_t kSwShow = 5;        // shown as it is

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// One message taken from a thread's queue.
struct ThreadMessage {
    WindowHandle window = nullptr;  // null for a message posted to the thread itself
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The owner of a window of a class registered here: the class's window procedure hands it
// every message from kWmCreate on, on the window's thread (see AddClass).
class WindowClient {
  public:
    virtual intptr_t HandleMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) = 0;

  protected:
    ~WindowClient() = default;
};

// The format of a one-bit device-independent bitmap with a two-entry colour table.
struct MonoFormat {
    int32_t width = 0;
    int32_t height = 0;    // negative: top row first; positive: bottom row first
    uint32_t colour0 = 0;  // colour of a clear bit, a Windows colour value (0x00BBGGRR)
    uint32_t colour1 = 0;  // colour of a set bit
};

class WindowSystem {
  public:
    // --- Window classes

    // True when the system knows a class called `name` for `instance` (GetClassInfoExA).
    virtual bool ClassExists(const char* name, ModuleHandle instance) = 0;
    // Registers the class `name` for `instance` (RegisterClassExA): style 0, no extra bytes, no
    // icons, the arrow cursor, no background brush, no menu. Its one window procedure keeps the
    // WindowClient given at creation in the window's user data (GWL_USERDATA) from kWmCreate on,
    // and hands each message to it while the window is valid; every message before kWmCreate,
    // or with no client, goes to DefaultProcedure. The atom, or 0 with LastError set.
    virtual ClassAtom AddClass(const char* name, ModuleHandle instance) = 0;
    // UnregisterClassA by atom; false (for instance while a window of it exists) leaves it.
    virtual bool RemoveClass(ClassAtom atom, ModuleHandle instance) = 0;
    // The calling thread's last error code (GetLastError).
    virtual uint32_t LastError() = 0;

    // --- Message queues and loops

    // Makes sure the calling thread has a message queue, so that messages posted to it are kept
    // (PeekMessageA for kWmUser without removing anything).
    virtual void EnsureMessageQueue() = 0;
    // PostThreadMessageA; false when the thread has no queue.
    virtual bool PostToThread(uint32_t threadId, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) = 0;
    // PostMessageA: queues the message for the window on its thread's loop and returns at
    // once; false when the window does not exist.
    virtual bool PostToWindow(WindowHandle window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) = 0;
    // Waits for the next message of the calling thread (GetMessageA for all windows and all
    // messages). False for kWmQuit, whose wParam is then in *message too.
    virtual bool NextMessage(ThreadMessage* message) = 0;
    // TranslateMessage and DispatchMessageA: a window's message goes to its window procedure.
    virtual void Dispatch(const ThreadMessage& message) = 0;
    // DefWindowProcA.
    virtual intptr_t DefaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam) = 0;

    // --- Windows

    // CreateWindowExA of a window of `className` with the style WS_POPUP only (no caption, no
    // border, not yet visible), WS_EX_TOPMOST when `topmost`, at (0, 0) with size 0, no parent
    // and no menu; `client` is the creation data. Its kWmCreate reaches the client before this
    // returns. Null, with LastError set, when it cannot be made.
    virtual WindowHandle CreatePopupWindow(bool topmost, const char* className, const char* title,
                                           ModuleHandle instance, WindowClient* client) = 0;
    // DestroyWindow, on the window's own thread: kWmDestroy reaches the client before it returns.
    virtual bool DestroyWindow(WindowHandle window) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    // SetWindowPos with `insertAfter` kTopmost or kNotTopmost.
    virtual void SetWindowPos(WindowHandle window, int32_t insertAfter, int32_t x, int32_t y,
                              int32_t width, int32_t height, uint32_t flags) = 0;
    virtual void ShowWindow(WindowHandle window, int32_t command) = 0;
    // The size of the primary screen in pixels (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN).
    virtual Point ScreenSize() = 0;

    // --- The mouse

    virtual void SetCapture(WindowHandle window) = 0;
    virtual void ReleaseCapture() = 0;
    // The cursor's position on the screen (GetCursorPos).
    virtual Point CursorPosition() = 0;
    // A screen position in the window's client coordinates (ScreenToClient).
    virtual Point ScreenToClient(WindowHandle window, Point point) = 0;

    // --- Surfaces and bitmaps

    // GetDC and ReleaseDC: a surface that draws on the window itself.
    virtual SurfaceHandle GetWindowSurface(WindowHandle window) = 0;
    virtual void ReleaseWindowSurface(WindowHandle window, SurfaceHandle surface) = 0;
    // CreateCompatibleDC of the window's surface: a memory surface holding a 1 x 1 stock bitmap
    // until another is selected into it. DeleteDC.
    virtual SurfaceHandle CreateMemorySurface(WindowHandle window) = 0;
    virtual void DeleteSurface(SurfaceHandle surface) = 0;
    // CreateCompatibleBitmap of the window's surface: width x height pixels of the screen's
    // format, contents undefined.
    virtual BitmapHandle CreateCompatibleBitmap(WindowHandle window, int32_t width,
                                                int32_t height) = 0;
    // CreateDIBSection of a one-bit bitmap in `format` (1 plane, uncompressed, 1000 dots per
    // metre, both colours used and important), all bits clear. Its bits, rows of width / 8
    // bytes padded to 4, go to *bits; null (and *bits null) when it cannot be made.
    virtual BitmapHandle CreateMonoSection(SurfaceHandle surface, const MonoFormat& format,
                                           uint8_t** bits) = 0;
    // SelectObject of a bitmap into a memory surface; returns the bitmap it held before.
    virtual BitmapHandle SelectBitmap(SurfaceHandle surface, BitmapHandle bitmap) = 0;
    // DeleteObject of a bitmap.
    virtual void DeleteBitmap(BitmapHandle bitmap) = 0;
    // GdiFlush: drawing this thread has asked for is done, so the bits of a section may be
    // written directly.
    virtual void FlushDrawing() = 0;
    // LoadImageA of bitmap resource `id` of `instance` as a device-independent section (width
    // 0, the given height, LR_CREATEDIBSECTION | LR_DEFAULTSIZE); null when there is none.
    virtual BitmapHandle LoadBitmapResource(ModuleHandle instance, int32_t id, int32_t height) = 0;
    // GetDIBits: `lines` scan lines of `bitmap` from line 0 in `format` into `bits`, through
    // `surface`. Returns the lines copied.
    virtual int32_t ReadBitmapLines(SurfaceHandle surface, BitmapHandle bitmap, int32_t lines,
                                    uint8_t* bits, const MonoFormat& format) = 0;

    // --- Drawing

    // BitBlt with SRCCOPY.
    virtual void Copy(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
                      SurfaceHandle source, int32_t sourceX, int32_t sourceY) = 0;
    // StretchBlt with SRCCOPY.
    virtual void Stretch(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
                         SurfaceHandle source, int32_t sourceX, int32_t sourceY,
                         int32_t sourceWidth, int32_t sourceHeight) = 0;
    // Rectangle from (left, top) to (right, bottom), exclusive, filled with a solid brush of
    // `fill` and outlined with the stock black pen, whose one-pixel line covers the outermost
    // pixel on each side; the surface's pen and brush are restored and the brush deleted.
    virtual void FramedRectangle(SurfaceHandle surface, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, uint32_t fill) = 0;
    // BeginPaint, BitBlt of the update rectangle from `source` to the same place in the window,
    // EndPaint: the answer to kWmPaint of a window that keeps its picture in `source`.
    virtual void PaintFrom(WindowHandle window, SurfaceHandle source) = 0;

  protected:
    ~WindowSystem() = default;
};

}  // namespace dotmq::platform
