// MemoryWindows' windows: classes, windows and their places, message queues and dispatch, the
// mouse capture, and what a test reads of a window. The drawing surfaces are in
// memory_surfaces.cpp.
#include "plugin/platform/memory_windows.h"

#include <algorithm>
#include <chrono>

#include "current_thread.h"
#include "plugin/platform/memory_windows_records.h"

namespace dotmq::platform {

namespace {

// The system's error codes where the window code may see them.
constexpr uint32_t kErrorAccessDenied = 5;        // a window destroyed from another thread
constexpr uint32_t kErrorInvalidWindow = 1400;    // no such window
constexpr uint32_t kErrorClassExists = 1410;      // the class is registered already
constexpr uint32_t kErrorClassNotFound = 1411;    // no such class to remove
constexpr uint32_t kErrorClassHasWindows = 1412;  // a window of the class still lives
constexpr uint32_t kErrorCannotFindClass = 1407;  // a window of an unknown class
constexpr ClassAtom kFirstAtom = 0xC000;          // where the system's class atoms begin
constexpr Point kDefaultScreen = {1024, 768};     // as on the test desktop
constexpr uint64_t kSendLimitMs = 5000;           // the longest SendToWindow waits

// One value for each thread, so a failure on one thread does not overwrite the code another is
// about to read. Successful calls leave it alone, so it means something only straight after a call
// that reported failure.
thread_local uint32_t lastError = 0;

}  // namespace

// Puts the stock bitmap first in bitmaps_, where CreateMemorySurface expects it. It is a single
// one-bit dot, and its row still takes 4 bytes because rows are padded to 32 bits.
MemoryWindows::MemoryWindows() : nextAtom_(kFirstAtom), screen_(kDefaultScreen) {
    auto stock = std::make_unique<Bitmap>();
    stock->stock = true;
    stock->mono = true;
    stock->width = 1;
    stock->height = 1;
    stock->stride = 4;
    stock->colours[1] = 0xFFFFFF;
    stock->bits.assign(4, 0);
    bitmaps_.push_back(std::move(stock));
}

MemoryWindows::~MemoryWindows() = default;

void MemoryWindows::SetError(uint32_t code) {
    lastError = code;
}

uint32_t MemoryWindows::LastError() {
    return lastError;
}

void MemoryWindows::SetScreenSize(Point size) {
    std::lock_guard<std::mutex> hold(mutex_);
    screen_ = size;
}

void MemoryWindows::SetCursorPosition(Point position) {
    std::lock_guard<std::mutex> hold(mutex_);
    cursor_ = position;
}

// The caller holds mutex_. The handle is only compared with known addresses and never followed, so
// null or a foreign pointer just gives null. Destroyed windows stay in windows_ with `alive`
// false, which keeps their addresses from being reused for new windows.
MemoryWindows::Window* MemoryWindows::LiveWindow(WindowHandle window) {
    for (const auto& known : windows_) {
        if (known.get() == window) {
            return known->alive ? known.get() : nullptr;
        }
    }
    return nullptr;
}

// The caller holds mutex_. Null for a thread that has no queue yet. The map owns each queue
// through a pointer, so the result stays valid when other threads add theirs.
MemoryWindows::Queue* MemoryWindows::QueueOf(uint32_t threadId) {
    const auto found = queues_.find(threadId);
    return found != queues_.end() ? found->second.get() : nullptr;
}

// The live windows of the class in the order they were created, whichever instance registered it.
std::vector<WindowHandle> MemoryWindows::WindowsOfClass(const std::string& className) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<WindowHandle> found;
    for (const auto& window : windows_) {
        if (window->alive && window->className == className) {
            found.push_back(window.get());
        }
    }
    return found;
}

// A copy taken under the lock, so it does not change when the window does. For an unknown or
// destroyed window the fields keep their defaults.
MemoryWindows::WindowInfo MemoryWindows::Info(WindowHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    WindowInfo info;
    Window* window = LiveWindow(handle);
    if (window != nullptr) {
        info.exists = true;
        info.className = window->className;
        info.title = window->title;
        info.x = window->x;
        info.y = window->y;
        info.width = window->width;
        info.height = window->height;
        info.visible = window->visible;
        info.topmost = window->topmost;
    }
    return info;
}

// Returns 0 for an unknown window or a place outside it, which cannot be told from a black pixel.
uint32_t MemoryWindows::Pixel(WindowHandle handle, int32_t x, int32_t y) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr || x < 0 || y < 0 || x >= window->width || y >= window->height) {
        return 0;
    }
    return window->pixels[static_cast<size_t>(y) * window->width + x];
}

// A copy of all pixels, row after row from the top: (x, y) is at y * width + x. Empty for a window
// that does not live.
std::vector<uint32_t> MemoryWindows::Pixels(WindowHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    return window != nullptr ? window->pixels : std::vector<uint32_t>{};
}

// The caller holds mutex_. A missing queue is made here, so a message to a window waits even if
// its thread has not started its loop. Each entry gets the next serial of its queue, by which
// SendToWindow and Uncover tell when it has been handled.
void MemoryWindows::Post(uint32_t threadId, const ThreadMessage& message) {
    Queue* queue = QueueOf(threadId);
    if (queue == nullptr) {
        auto made = std::make_unique<Queue>();
        queue = made.get();
        queues_[threadId] = std::move(made);
    }
    queue->entries.push_back({message, queue->nextSerial++});
    queue->changed.notify_all();
}

// The caller holds mutex_. Adds the rectangle to what the window still has to paint and posts one
// paint message if none is waiting. The area is kept as a single enclosing rectangle: 10 to 20
// joined with 30 to 40 becomes 10 to 40, the gap included.
void MemoryWindows::AskToPaint(Window* window, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
    if (window->updateLeft < window->updateRight) {
        left = std::min(left, window->updateLeft);
        top = std::min(top, window->updateTop);
        right = std::max(right, window->updateRight);
        bottom = std::max(bottom, window->updateBottom);
    }
    // Clipped to the window, so PaintFrom walks only pixels that exist and a request wholly
    // outside posts nothing.
    window->updateLeft = std::max(left, 0);
    window->updateTop = std::max(top, 0);
    window->updateRight = std::min(right, window->width);
    window->updateBottom = std::min(bottom, window->height);
    // One waiting message is enough, since the painter takes whatever the rectangle has grown to
    // by then.
    if (!window->paintPosted && window->updateLeft < window->updateRight &&
        window->updateTop < window->updateBottom) {
        window->paintPosted = true;
        ThreadMessage paint;
        paint.window = window;
        paint.message = kWmPaint;
        Post(window->thread, paint);
    }
}

// Changes the pixels behind the window's back: the client hears nothing and no paint is asked for.
// The rectangle is clipped to the window.
void MemoryWindows::Overwrite(WindowHandle handle, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, uint32_t colour) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
    for (int32_t y = std::max(top, 0); y < std::min(bottom, window->height); ++y) {
        for (int32_t x = std::max(left, 0); x < std::min(right, window->width); ++x) {
            window->pixels[static_cast<size_t>(y) * window->width + x] = colour;
        }
    }
}

// Spoils a part of the window, as another window passing over it would, then asks for a repaint
// and waits for it. Call it from a thread other than the window's, whose loop has to run
// meanwhile.
void MemoryWindows::Uncover(WindowHandle handle, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, uint32_t colour) {
    Overwrite(handle, left, top, right, bottom, colour);
    // Overwrite locks mutex_ itself, so the lock is taken only after it returns. The window may
    // have been destroyed in between and is looked up again.
    std::unique_lock<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
    AskToPaint(window, left, top, right, bottom);
    Queue* queue = QueueOf(window->thread);
    // The newest entry of the queue. If a paint message was already waiting, none was added, but
    // this serial is no earlier than that one, so the wait covers it too.
    const uint64_t serial = queue->nextSerial - 1;
    dispatched_.wait_for(hold, std::chrono::milliseconds(kSendLimitMs),
                         [&] { return queue->done >= serial; });
}

// Posts the message and waits until the window's thread has handled it, for at most kSendLimitMs.
// The caller is not told whether the time ran out. From the window's own thread the wait could
// only time out, as that thread would not be running its loop.
void MemoryWindows::SendToWindow(WindowHandle handle, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
    std::unique_lock<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
    ThreadMessage sent{handle, message, wParam, lParam};
    Post(window->thread, sent);
    Queue* queue = QueueOf(window->thread);
    const uint64_t serial = queue->nextSerial - 1;
    // The wait gives up mutex_, which NextMessage and Dispatch need in order to get to the
    // message. Serials only rise, so `done` at or past this one means that it was handled.
    dispatched_.wait_for(hold, std::chrono::milliseconds(kSendLimitMs),
                         [&] { return queue->done >= serial; });
}

WindowHandle MemoryWindows::CaptureWindow() {
    std::lock_guard<std::mutex> hold(mutex_);
    return capture_;
}

bool MemoryWindows::ClassExists(const char* name, ModuleHandle instance) {
    std::lock_guard<std::mutex> hold(mutex_);
    return std::any_of(classes_.begin(), classes_.end(), [&](const Class& known) {
        return known.name == name && known.instance == instance;
    });
}

// A class is known by name and instance together, so two instances may register the same name.
// Returns 0 on failure; atoms count up from kFirstAtom (0xC000, then 0xC001) and are not given out
// again after RemoveClass.
ClassAtom MemoryWindows::AddClass(const char* name, ModuleHandle instance) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const Class& known : classes_) {
        if (known.name == name && known.instance == instance) {
            SetError(kErrorClassExists);
            return 0;
        }
    }
    classes_.push_back({name, instance, nextAtom_});
    return nextAtom_++;
}

// Fails while a window of that name lives. Destroyed windows stay in windows_ but do not count, so
// the class can go once its windows have been destroyed.
bool MemoryWindows::RemoveClass(ClassAtom atom, ModuleHandle instance) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto known = std::find_if(classes_.begin(), classes_.end(), [&](const Class& c) {
        return c.atom == atom && c.instance == instance;
    });
    if (known == classes_.end()) {
        SetError(kErrorClassNotFound);
        return false;
    }
    for (const auto& window : windows_) {
        if (window->alive && window->className == known->name) {
            SetError(kErrorClassHasWindows);
            return false;
        }
    }
    classes_.erase(known);
    return true;
}

// Makes the queue of the calling thread, so it has to run on the thread that will receive. Until
// that thread has a queue, PostToThread to it fails.
void MemoryWindows::EnsureMessageQueue() {
    std::lock_guard<std::mutex> hold(mutex_);
    const uint32_t thread = CurrentThreadId();
    if (QueueOf(thread) == nullptr) {
        queues_[thread] = std::make_unique<Queue>();
    }
}

// Unlike Post, refuses a thread without a queue instead of making one. The message carries no
// window, so Dispatch hands it to no client; the thread's own loop has to look at it.
bool MemoryWindows::PostToThread(uint32_t threadId, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (threadId == 0 || QueueOf(threadId) == nullptr) {
        SetError(kErrorInvalidWindow);
        return false;
    }
    ThreadMessage posted{nullptr, message, wParam, lParam};
    Post(threadId, posted);
    return true;
}

// Returns at once; the message is handled when the window's thread gets to it. Messages go to the
// thread that created the window, whichever thread posts.
bool MemoryWindows::PostToWindow(WindowHandle handle, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        SetError(kErrorInvalidWindow);
        return false;
    }
    Post(window->thread, ThreadMessage{handle, message, wParam, lParam});
    return true;
}

// Waits without limit for the calling thread's next message, in the order posted. False means
// kWmQuit: by then the thread's windows are destroyed and the loop should end.
bool MemoryWindows::NextMessage(ThreadMessage* message) {
    std::unique_lock<std::mutex> hold(mutex_);
    const uint32_t thread = CurrentThreadId();
    if (QueueOf(thread) == nullptr) {
        queues_[thread] = std::make_unique<Queue>();
    }
    Queue* queue = QueueOf(thread);
    // Gives up mutex_ while waiting, so others can post. The condition is checked again after each
    // wake-up, as a condition variable may wake without cause.
    queue->changed.wait(hold, [&] { return !queue->entries.empty(); });
    const Queue::Entry entry = queue->entries.front();
    queue->entries.pop_front();
    // Taken but not yet done: `done` follows only in Dispatch, so a loop must dispatch what it
    // takes or the threads waiting on it stay blocked.
    queue->taken = entry.serial;
    *message = entry.message;
    if (message->message == kWmPaint) {
        if (Window* window = LiveWindow(message->window)) {
            // Cleared when the message is taken, not when painting ends, so an area spoiled during
            // painting posts a new message instead of being lost.
            window->paintPosted = false;
        }
    }
    if (message->message != kWmQuit) {
        return true;
    }
    // The loop ends, and with it (as with its thread) the windows of the thread.
    for (size_t i = 0; i < windows_.size(); ++i) {
        // Walks by index because DestroyLocked gives up the lock while the client runs; a window
        // created then may move the vector's storage, which would break an iterator.
        Window* window = windows_[i].get();
        if (window->alive && window->thread == thread) {
            DestroyLocked(hold, window);
        }
    }
    // kWmQuit never reaches Dispatch, so it is marked as done here to release whoever waits for
    // it.
    queue->done = queue->taken;
    dispatched_.notify_all();
    return false;
}

// Hands the message to the window's client on the calling thread, then marks it as done. A window
// destroyed since the message was posted is skipped, but the message still counts as done, so a
// sender does not wait in vain.
void MemoryWindows::Dispatch(const ThreadMessage& message) {
    std::unique_lock<std::mutex> hold(mutex_);
    Window* window = LiveWindow(message.window);
    WindowClient* client = window != nullptr ? window->client : nullptr;
    // The client runs without the lock, because it calls back into this class and each such call
    // locks mutex_.
    hold.unlock();
    if (client != nullptr) {
        client->HandleMessage(message.window, message.message, message.wParam, message.lParam);
    } else if (window != nullptr) {
        DefaultProcedure(message.window, message.message, message.wParam, message.lParam);
    }
    hold.lock();
    if (Queue* queue = QueueOf(CurrentThreadId())) {
        // Everything this thread has taken so far counts as done, which includes earlier messages
        // that its loop took but did not dispatch.
        queue->done = queue->taken;
    }
    dispatched_.notify_all();
}

intptr_t MemoryWindows::DefaultProcedure(WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

// Null when the class is not registered for this instance. The window belongs to the calling
// thread, which receives its messages and alone may destroy it. The client gets kWmCreate
// directly, before this returns, so it hears of the handle before the caller does.
WindowHandle MemoryWindows::CreatePopupWindow(bool topmost, const char* className,
                                              const char* title, ModuleHandle instance,
                                              WindowClient* client) {
    std::unique_lock<std::mutex> hold(mutex_);
    const bool known = std::any_of(classes_.begin(), classes_.end(), [&](const Class& c) {
        return c.name == className && c.instance == instance;
    });
    if (!known) {
        SetError(kErrorCannotFindClass);
        return nullptr;
    }
    auto made = std::make_unique<Window>();
    made->className = className;
    made->title = title != nullptr ? title : "";
    made->client = client;
    made->thread = CurrentThreadId();
    made->topmost = topmost;
    Window* window = made.get();
    windows_.push_back(std::move(made));
    // The window is already in windows_, so the client can use its handle during kWmCreate; the
    // lock has to go first, as those calls take it.
    hold.unlock();
    if (client != nullptr) {
        client->HandleMessage(window, kWmCreate, 0, 0);
    }
    return window;
}

// Called with the lock held and returns with it held, but gives it up while the client handles
// kWmDestroy. Callers must not rely on anything they read under the lock before the call.
void MemoryWindows::DestroyLocked(std::unique_lock<std::mutex>& hold, Window* window) {
    // The window is still valid while its client hears of the end.
    WindowClient* client = window->client;
    hold.unlock();
    if (client != nullptr) {
        client->HandleMessage(window, kWmDestroy, 0, 0);
    }
    hold.lock();
    // The record stays and is only marked as dead, because surfaces and queued messages may still
    // carry its address.
    window->alive = false;
    window->pixels.clear();
    if (capture_ == window) {
        capture_ = nullptr;
    }
}

// Only the thread that created the window may destroy it; another one gets false and
// kErrorAccessDenied. The client has handled kWmDestroy by the time this returns true.
bool MemoryWindows::DestroyWindow(WindowHandle handle) {
    std::unique_lock<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        SetError(kErrorInvalidWindow);
        return false;
    }
    if (window->thread != CurrentThreadId()) {
        SetError(kErrorAccessDenied);
        return false;
    }
    DestroyLocked(hold, window);
    return true;
}

bool MemoryWindows::IsWindow(WindowHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    return LiveWindow(handle) != nullptr;
}

// Changes place, size and topmost state independently, as `flags` and `insertAfter` tell. An
// unknown window is ignored.
void MemoryWindows::SetWindowPos(WindowHandle handle, int32_t insertAfter, int32_t x, int32_t y,
                                 int32_t width, int32_t height, uint32_t flags) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
    // Any insertAfter other than the two constants leaves the topmost state as it was.
    window->topmost = insertAfter == kTopmost      ? true
                      : insertAfter == kNotTopmost ? false
                                                   : window->topmost;
    if ((flags & kSwpNoMove) == 0) {
        window->x = x;
        window->y = y;
    }
    if ((flags & kSwpNoSize) == 0 && (width != window->width || height != window->height)) {
        width = std::max(width, 0);
        height = std::max(height, 0);
        // Pixels are stored by rows of the old width, so they are copied place by place into a new
        // buffer. From 4 x 2 to 3 x 3, the left 3 columns of both rows stay and the third row
        // starts as 0.
        std::vector<uint32_t> resized(static_cast<size_t>(width) * height, 0);
        for (int32_t row = 0; row < std::min(height, window->height); ++row) {
            for (int32_t column = 0; column < std::min(width, window->width); ++column) {
                resized[static_cast<size_t>(row) * width + column] =
                    window->pixels[static_cast<size_t>(row) * window->width + column];
            }
        }
        window->pixels = std::move(resized);
        window->width = width;
        window->height = height;
        // A hidden window needs no message now, since ShowWindow asks for the whole window when it
        // appears.
        if (window->visible) {
            AskToPaint(window, 0, 0, width, height);
        }
    }
}

// Any command but kSwHide shows the window. Only the change from hidden to visible asks for
// painting; showing a visible window again posts nothing.
void MemoryWindows::ShowWindow(WindowHandle handle, int32_t command) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
    const bool wasVisible = window->visible;
    window->visible = command != kSwHide;
    if (window->visible && !wasVisible) {
        AskToPaint(window, 0, 0, window->width, window->height);
    }
}

Point MemoryWindows::ScreenSize() {
    std::lock_guard<std::mutex> hold(mutex_);
    return screen_;
}

// There is one capture for all threads, and a later call replaces the earlier one. An unknown or
// destroyed window leaves no capture at all.
void MemoryWindows::SetCapture(WindowHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    capture_ = LiveWindow(handle);
}

void MemoryWindows::ReleaseCapture() {
    std::lock_guard<std::mutex> hold(mutex_);
    capture_ = nullptr;
}

Point MemoryWindows::CursorPosition() {
    std::lock_guard<std::mutex> hold(mutex_);
    return cursor_;
}

// Client coordinates begin at the window's own corner, with no border between: for a window at
// (100, 50) the screen point (120, 90) becomes (20, 40). For an unknown window the point comes
// back unchanged.
Point MemoryWindows::ScreenToClient(WindowHandle handle, Point point) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (Window* window = LiveWindow(handle)) {
        point.x -= window->x;
        point.y -= window->y;
    }
    return point;
}

}  // namespace dotmq::platform
