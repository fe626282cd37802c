// The in-memory window service with switches for the ways the system can let the window down:
// a refused class, a refused window, no font strip, and a UI thread that stops answering.
// Bitmap resource 201 is the font the DLL carries.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "plugin/platform/memory_windows.h"

namespace dotmq::fakes {

class FakeWindows final : public platform::MemoryWindows {
  public:
    FakeWindows();

    bool refuseClass = false;                     // AddClass fails with kRefusedError
    bool refuseWindow = false;                    // CreatePopupWindow fails with kRefusedError
    bool refuseFontStrip = false;                 // CreateMonoSection fails
    static constexpr uint32_t kRefusedError = 8;  // ERROR_NOT_ENOUGH_MEMORY
    // Copies and stretches drawn, on any surface.
    std::atomic<uint64_t> blits{0};

    // While stalled, a thread that has made its queue, or asks for its next message, waits (as
    // a hung UI thread would) until Release; messages posted meanwhile are kept.
    void Stall();
    void Release();
    // Waits (at most 5 s) until every message loop of this service has taken kWmQuit, so no
    // late thread still works on a test's objects.
    void WaitForLoopsToEnd();

    platform::ClassAtom AddClass(const char* name, platform::ModuleHandle instance) override;
    void Copy(platform::SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
              platform::SurfaceHandle source, int32_t sourceX, int32_t sourceY) override;
    void Stretch(platform::SurfaceHandle target, int32_t x, int32_t y, int32_t width,
                 int32_t height, platform::SurfaceHandle source, int32_t sourceX, int32_t sourceY,
                 int32_t sourceWidth, int32_t sourceHeight) override;
    platform::WindowHandle CreatePopupWindow(bool topmost, const char* className, const char* title,
                                             platform::ModuleHandle instance,
                                             platform::WindowClient* client) override;
    platform::BitmapHandle CreateMonoSection(platform::SurfaceHandle surface,
                                             const platform::MonoFormat& format,
                                             uint8_t** bits) override;
    void EnsureMessageQueue() override;
    bool NextMessage(platform::ThreadMessage* message) override;

  private:
    void WaitWhileStalled();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stalled_ = false;
    int loops_ = 0;  // threads between making their queue and taking kWmQuit
};

}  // namespace dotmq::fakes
