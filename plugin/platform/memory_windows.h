// A window service in memory: windows, surfaces and bitmaps kept in memory, with the system's
// rules where the window code relies on them, so that the LCD simulation window draws the same
// pixels here as on the desktop and can be looked at and tested without one. It is the native
// build's window service, and the one the Windows tools preview the window module on.
//
// What it models:
//  - classes by name and instance; a class with a living window cannot be removed;
//  - windows as pixel buffers (Windows colour values, 0x00BBGGRR) with a position, a size, a
//    visible flag and a topmost flag. A window belongs to the thread that made it: only that
//    thread may destroy it, and its messages are dispatched on that thread's loop. When a loop
//    takes kWmQuit, the windows of its thread are destroyed, as when a thread ends;
//  - a resize keeps the pixels that still fit (new ones black) and, like showing the window,
//    asks it to paint itself with kWmPaint through its thread's queue;
//  - memory surfaces with a stock 1 x 1 bitmap until another is selected; screen-format
//    bitmaps; one-bit sections with a two-entry colour table, top-down or bottom-up;
//  - block copies and integer stretches between all of them, clipped to the target;
//  - bitmap resources that the owner of the service adds (AddBitmapResource), as packed
//    one-bit device-independent bitmaps.
//
// Threads: every operation may be called from any thread; one lock guards the state, and it is
// never held while a window's client runs. Message queues belong to the threads of the system's
// Threads service (CurrentThreadId); natively a thread that the service did not start has none.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/platform/window_system.h"

namespace dotmq::platform {

class MemoryWindows : public WindowSystem {
  public:
    // What a window looks like from outside.
    struct WindowInfo {
        bool exists = false;
        std::string className;
        std::string title;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool visible = false;
        bool topmost = false;
    };

    MemoryWindows();
    ~MemoryWindows();
    MemoryWindows(const MemoryWindows&) = delete;
    MemoryWindows& operator=(const MemoryWindows&) = delete;

    // Makes bitmap resource `id` (of any instance) the packed bitmap `data`: a 40-byte header,
    // the colour table and the scan lines, as a bitmap resource stores them.
    void AddBitmapResource(int32_t id, const uint8_t* data, size_t size);
    // The screen size that ScreenSize reports (1024 x 768 unless set).
    void SetScreenSize(Point size);
    // Puts the mouse cursor at a screen position.
    void SetCursorPosition(Point position);

    // The living windows of class `className`, oldest first.
    std::vector<WindowHandle> WindowsOfClass(const std::string& className);
    WindowInfo Info(WindowHandle window);
    // One pixel of the window, as a Windows colour value; 0 off the window.
    uint32_t Pixel(WindowHandle window, int32_t x, int32_t y);
    // All pixels of the window, row by row from the top.
    std::vector<uint32_t> Pixels(WindowHandle window);
    // Overwrites the pixels of the rectangle (left, top) to (right, bottom) with `colour` and
    // nothing else: a stale picture that only a redraw of those pixels mends.
    void Overwrite(WindowHandle window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint32_t colour);
    // Overwrites the rectangle as a window passing over it would, and has the window paint it
    // again: kWmPaint through its thread's queue. Returns when the window's loop has handled it.
    void Uncover(WindowHandle window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 uint32_t colour);
    // Posts a message to the window's thread for the window and waits until its loop has
    // dispatched it (at most 5 s); the mouse messages of a test come this way.
    void SendToWindow(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Bitmaps and surfaces made and not yet deleted (stock bitmaps not counted).
    int32_t LiveBitmaps();
    int32_t LiveSurfaces();
    // The window that holds the mouse capture, or null.
    WindowHandle CaptureWindow();

    bool ClassExists(const char* name, ModuleHandle instance) override;
    ClassAtom AddClass(const char* name, ModuleHandle instance) override;
    bool RemoveClass(ClassAtom atom, ModuleHandle instance) override;
    uint32_t LastError() override;

    void EnsureMessageQueue() override;
    bool PostToThread(uint32_t threadId, uint32_t message, uintptr_t wParam,
                      intptr_t lParam) override;
    bool PostToWindow(WindowHandle window, uint32_t message, uintptr_t wParam,
                      intptr_t lParam) override;
    bool NextMessage(ThreadMessage* message) override;
    void Dispatch(const ThreadMessage& message) override;
    intptr_t DefaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) override;

    WindowHandle CreatePopupWindow(bool topmost, const char* className, const char* title,
                                   ModuleHandle instance, WindowClient* client) override;
    bool DestroyWindow(WindowHandle window) override;
    bool IsWindow(WindowHandle window) override;
    void SetWindowPos(WindowHandle window, int32_t insertAfter, int32_t x, int32_t y, int32_t width,
                      int32_t height, uint32_t flags) override;
    void ShowWindow(WindowHandle window, int32_t command) override;
    Point ScreenSize() override;

    void SetCapture(WindowHandle window) override;
    void ReleaseCapture() override;
    Point CursorPosition() override;
    Point ScreenToClient(WindowHandle window, Point point) override;

    SurfaceHandle GetWindowSurface(WindowHandle window) override;
    void ReleaseWindowSurface(WindowHandle window, SurfaceHandle surface) override;
    SurfaceHandle CreateMemorySurface(WindowHandle window) override;
    void DeleteSurface(SurfaceHandle surface) override;
    BitmapHandle CreateCompatibleBitmap(WindowHandle window, int32_t width,
                                        int32_t height) override;
    BitmapHandle CreateMonoSection(SurfaceHandle surface, const MonoFormat& format,
                                   uint8_t** bits) override;
    BitmapHandle SelectBitmap(SurfaceHandle surface, BitmapHandle bitmap) override;
    void DeleteBitmap(BitmapHandle bitmap) override;
    void FlushDrawing() override {}  // nothing is ever pending
    BitmapHandle LoadBitmapResource(ModuleHandle instance, int32_t id, int32_t height) override;
    int32_t ReadBitmapLines(SurfaceHandle surface, BitmapHandle bitmap, int32_t lines,
                            uint8_t* bits, const MonoFormat& format) override;

    void Copy(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
              SurfaceHandle source, int32_t sourceX, int32_t sourceY) override;
    void Stretch(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
                 SurfaceHandle source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                 int32_t sourceHeight) override;
    void FramedRectangle(SurfaceHandle surface, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, uint32_t fill) override;
    void PaintFrom(WindowHandle window, SurfaceHandle source) override;

  protected:
    // Sets what LastError reports to the calling thread.
    void SetError(uint32_t code);

  private:
    struct Bitmap;
    struct Surface;
    struct Window;
    struct Queue;
    struct Class {
        std::string name;
        ModuleHandle instance;
        ClassAtom atom;
    };

    Window* LiveWindow(WindowHandle window);  // null for a handle of no living window
    Queue* QueueOf(uint32_t threadId);        // null for a thread without a queue
    void Post(uint32_t threadId, const ThreadMessage& message);
    void AskToPaint(Window* window, int32_t left, int32_t top, int32_t right, int32_t bottom);
    uint32_t Read(Surface* surface, int32_t x, int32_t y);
    void Write(Surface* surface, int32_t x, int32_t y, uint32_t colour);
    void DestroyLocked(std::unique_lock<std::mutex>& hold, Window* window);

    std::mutex mutex_;
    std::condition_variable dispatched_;  // a message was dispatched (see SendToWindow)
    std::vector<Class> classes_;
    ClassAtom nextAtom_;
    std::vector<std::unique_ptr<Window>> windows_;  // kept after destruction, marked dead
    std::map<uint32_t, std::unique_ptr<Queue>> queues_;
    std::vector<std::unique_ptr<Bitmap>> bitmaps_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::map<int32_t, std::vector<uint8_t>> resources_;
    Point screen_;
    Point cursor_;
    Window* capture_ = nullptr;
};

// The native system's window service (posix/windows_posix.cpp).
MemoryWindows& SystemMemoryWindows();

}  // namespace dotmq::platform
