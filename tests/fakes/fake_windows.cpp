/*
 * Puts refusals, a draw count and a stall in front of MemoryWindows, and passes on unchanged each
 * call it does not refuse. One mutex guards the stall flag and the loop count, and one condition
 * variable wakes both the threads held by a stall and a test waiting for the count to reach zero.
 * A loop enters the count in EnsureMessageQueue and leaves it when NextMessage returns false, so a
 * loop must do each of these once.
 */
#include "tests/fakes/fake_windows.h"

#include <chrono>

#include "plugin/resources/font_a00.h"

namespace dotmq::fakes {

FakeWindows::FakeWindows() {
    AddBitmapResource(resources::kFontResourceId, resources::kFontResource,
                      resources::kFontResourceSize);
}

void FakeWindows::Stall() {
    std::lock_guard<std::mutex> hold(mutex_);
    stalled_ = true;
}

void FakeWindows::Release() {
    std::lock_guard<std::mutex> hold(mutex_);
    stalled_ = false;
    changed_.notify_all();
}

void FakeWindows::WaitWhileStalled() {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [&] { return !stalled_; });
}

void FakeWindows::WaitForLoopsToEnd() {
    std::unique_lock<std::mutex> hold(mutex_);
    // Only loops that have reached EnsureMessageQueue are counted, so with none there the wait
    // ends at once. The caller is not told whether the count reached zero or the time ran out.
    changed_.wait_for(hold, std::chrono::seconds(5), [&] { return loops_ == 0; });
}

platform::ClassAtom FakeWindows::AddClass(const char* name, platform::ModuleHandle instance) {
    if (refuseClass) {
        SetError(kRefusedError);
        return 0;
    }
    return MemoryWindows::AddClass(name, instance);
}

platform::WindowHandle FakeWindows::CreatePopupWindow(bool topmost, const char* className,
                                                      const char* title,
                                                      platform::ModuleHandle instance,
                                                      platform::WindowClient* client) {
    if (refuseWindow) {
        SetError(kRefusedError);
        return nullptr;
    }
    return MemoryWindows::CreatePopupWindow(topmost, className, title, instance, client);
}

void FakeWindows::Copy(platform::SurfaceHandle target, int32_t x, int32_t y, int32_t width,
                       int32_t height, platform::SurfaceHandle source, int32_t sourceX,
                       int32_t sourceY) {
    ++blits;
    MemoryWindows::Copy(target, x, y, width, height, source, sourceX, sourceY);
}

void FakeWindows::Stretch(platform::SurfaceHandle target, int32_t x, int32_t y, int32_t width,
                          int32_t height, platform::SurfaceHandle source, int32_t sourceX,
                          int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight) {
    ++blits;
    MemoryWindows::Stretch(target, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                           sourceHeight);
}

platform::BitmapHandle FakeWindows::CreateMonoSection(platform::SurfaceHandle surface,
                                                      const platform::MonoFormat& format,
                                                      uint8_t** bits) {
    if (refuseFontStrip) {
        *bits = nullptr;
        return nullptr;
    }
    return MemoryWindows::CreateMonoSection(surface, format, bits);
}

void FakeWindows::EnsureMessageQueue() {
    {
        // The lock ends with this block because WaitWhileStalled takes the same mutex, which a
        // thread cannot lock twice. The queue is made before a stall can hold the thread.
        std::lock_guard<std::mutex> hold(mutex_);
        ++loops_;
    }
    MemoryWindows::EnsureMessageQueue();
    WaitWhileStalled();
}

bool FakeWindows::NextMessage(platform::ThreadMessage* message) {
    // The stall is looked at before the message is fetched, so a thread already past this point
    // when Stall comes still returns from this call and is held at its next one.
    WaitWhileStalled();
    const bool more = MemoryWindows::NextMessage(message);
    if (!more) {
        std::lock_guard<std::mutex> hold(mutex_);
        --loops_;
        changed_.notify_all();
    }
    return more;
}

}  // namespace dotmq::fakes
