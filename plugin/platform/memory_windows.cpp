#include "plugin/platform/memory_windows.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "current_thread.h"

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

thread_local uint32_t lastError = 0;

uint32_t Distance(uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t d =
            static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}

uint32_t Le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

struct MemoryWindows::Bitmap {
    bool stock = false;
    bool mono = false;
    int32_t width = 0;
    int32_t height = 0;  // rows, always positive here
    bool topDown = true;
    int32_t stride = 0;  // bytes per stored row of a one-bit bitmap
    uint32_t colours[2] = {0, 0};
    std::vector<uint8_t> bits;     // one-bit bitmaps, rows as stored
    std::vector<uint32_t> pixels;  // screen-format bitmaps, top row first
    Surface* selectedInto = nullptr;

    int32_t StoredRow(int32_t y) const { return topDown ? y : height - 1 - y; }
    bool Bit(int32_t x, int32_t y) const {
        return (bits[static_cast<size_t>(StoredRow(y)) * stride + x / 8] >> (7 - x % 8)) & 1;
    }
    void SetBit(int32_t x, int32_t y, bool set) {
        uint8_t& byte = bits[static_cast<size_t>(StoredRow(y)) * stride + x / 8];
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
        byte = set ? (byte | mask) : (byte & ~mask);
    }
    bool NearerToColour1(uint32_t colour) const {
        return Distance(colour, colours[1]) < Distance(colour, colours[0]);
    }
};

struct MemoryWindows::Surface {
    Window* window = nullptr;  // set for a window's own surface
    Bitmap* selected = nullptr;
};

struct MemoryWindows::Window {
    bool alive = true;
    std::string className;
    std::string title;
    WindowClient* client = nullptr;
    uint32_t thread = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool visible = false;
    bool topmost = false;
    std::vector<uint32_t> pixels;
    // The part waiting for kWmPaint; empty when left >= right.
    int32_t updateLeft = 0, updateTop = 0, updateRight = 0, updateBottom = 0;
    bool paintPosted = false;
};

struct MemoryWindows::Queue {
    struct Entry {
        ThreadMessage message;
        uint64_t serial;
    };
    std::deque<Entry> entries;
    std::condition_variable changed;
    uint64_t nextSerial = 1;
    uint64_t taken = 0;  // serial of the message last taken
    uint64_t done = 0;   // serial of the message last dispatched
};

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

void MemoryWindows::AddBitmapResource(int32_t id, const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> hold(mutex_);
    resources_[id].assign(data, data + size);
}

void MemoryWindows::SetScreenSize(Point size) {
    std::lock_guard<std::mutex> hold(mutex_);
    screen_ = size;
}

void MemoryWindows::SetCursorPosition(Point position) {
    std::lock_guard<std::mutex> hold(mutex_);
    cursor_ = position;
}

MemoryWindows::Window* MemoryWindows::LiveWindow(WindowHandle window) {
    for (const auto& known : windows_) {
        if (known.get() == window) {
            return known->alive ? known.get() : nullptr;
        }
    }
    return nullptr;
}

MemoryWindows::Queue* MemoryWindows::QueueOf(uint32_t threadId) {
    const auto found = queues_.find(threadId);
    return found != queues_.end() ? found->second.get() : nullptr;
}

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

uint32_t MemoryWindows::Pixel(WindowHandle handle, int32_t x, int32_t y) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr || x < 0 || y < 0 || x >= window->width || y >= window->height) {
        return 0;
    }
    return window->pixels[static_cast<size_t>(y) * window->width + x];
}

std::vector<uint32_t> MemoryWindows::Pixels(WindowHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    return window != nullptr ? window->pixels : std::vector<uint32_t>{};
}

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

void MemoryWindows::AskToPaint(Window* window, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
    if (window->updateLeft < window->updateRight) {
        left = std::min(left, window->updateLeft);
        top = std::min(top, window->updateTop);
        right = std::max(right, window->updateRight);
        bottom = std::max(bottom, window->updateBottom);
    }
    window->updateLeft = std::max(left, 0);
    window->updateTop = std::max(top, 0);
    window->updateRight = std::min(right, window->width);
    window->updateBottom = std::min(bottom, window->height);
    if (!window->paintPosted && window->updateLeft < window->updateRight &&
        window->updateTop < window->updateBottom) {
        window->paintPosted = true;
        ThreadMessage paint;
        paint.window = window;
        paint.message = kWmPaint;
        Post(window->thread, paint);
    }
}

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

void MemoryWindows::Uncover(WindowHandle handle, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, uint32_t colour) {
    Overwrite(handle, left, top, right, bottom, colour);
    std::unique_lock<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
    AskToPaint(window, left, top, right, bottom);
    Queue* queue = QueueOf(window->thread);
    const uint64_t serial = queue->nextSerial - 1;
    dispatched_.wait_for(hold, std::chrono::milliseconds(kSendLimitMs),
                         [&] { return queue->done >= serial; });
}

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
    dispatched_.wait_for(hold, std::chrono::milliseconds(kSendLimitMs),
                         [&] { return queue->done >= serial; });
}

int32_t MemoryWindows::LiveBitmaps() {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int32_t>(
        std::count_if(bitmaps_.begin(), bitmaps_.end(), [](const auto& b) { return !b->stock; }));
}

int32_t MemoryWindows::LiveSurfaces() {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int32_t>(surfaces_.size());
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

void MemoryWindows::EnsureMessageQueue() {
    std::lock_guard<std::mutex> hold(mutex_);
    const uint32_t thread = CurrentThreadId();
    if (QueueOf(thread) == nullptr) {
        queues_[thread] = std::make_unique<Queue>();
    }
}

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

bool MemoryWindows::NextMessage(ThreadMessage* message) {
    std::unique_lock<std::mutex> hold(mutex_);
    const uint32_t thread = CurrentThreadId();
    if (QueueOf(thread) == nullptr) {
        queues_[thread] = std::make_unique<Queue>();
    }
    Queue* queue = QueueOf(thread);
    queue->changed.wait(hold, [&] { return !queue->entries.empty(); });
    const Queue::Entry entry = queue->entries.front();
    queue->entries.pop_front();
    queue->taken = entry.serial;
    *message = entry.message;
    if (message->message == kWmPaint) {
        if (Window* window = LiveWindow(message->window)) {
            window->paintPosted = false;
        }
    }
    if (message->message != kWmQuit) {
        return true;
    }
    // The loop ends, and with it (as with its thread) the windows of the thread.
    for (size_t i = 0; i < windows_.size(); ++i) {
        Window* window = windows_[i].get();
        if (window->alive && window->thread == thread) {
            DestroyLocked(hold, window);
        }
    }
    queue->done = queue->taken;
    dispatched_.notify_all();
    return false;
}

void MemoryWindows::Dispatch(const ThreadMessage& message) {
    std::unique_lock<std::mutex> hold(mutex_);
    Window* window = LiveWindow(message.window);
    WindowClient* client = window != nullptr ? window->client : nullptr;
    hold.unlock();
    if (client != nullptr) {
        client->HandleMessage(message.window, message.message, message.wParam, message.lParam);
    } else if (window != nullptr) {
        DefaultProcedure(message.window, message.message, message.wParam, message.lParam);
    }
    hold.lock();
    if (Queue* queue = QueueOf(CurrentThreadId())) {
        queue->done = queue->taken;
    }
    dispatched_.notify_all();
}

intptr_t MemoryWindows::DefaultProcedure(WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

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
    hold.unlock();
    if (client != nullptr) {
        client->HandleMessage(window, kWmCreate, 0, 0);
    }
    return window;
}

void MemoryWindows::DestroyLocked(std::unique_lock<std::mutex>& hold, Window* window) {
    // The window is still valid while its client hears of the end.
    WindowClient* client = window->client;
    hold.unlock();
    if (client != nullptr) {
        client->HandleMessage(window, kWmDestroy, 0, 0);
    }
    hold.lock();
    window->alive = false;
    window->pixels.clear();
    if (capture_ == window) {
        capture_ = nullptr;
    }
}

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

void MemoryWindows::SetWindowPos(WindowHandle handle, int32_t insertAfter, int32_t x, int32_t y,
                                 int32_t width, int32_t height, uint32_t flags) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return;
    }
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
        if (window->visible) {
            AskToPaint(window, 0, 0, width, height);
        }
    }
}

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

Point MemoryWindows::ScreenToClient(WindowHandle handle, Point point) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (Window* window = LiveWindow(handle)) {
        point.x -= window->x;
        point.y -= window->y;
    }
    return point;
}

SurfaceHandle MemoryWindows::GetWindowSurface(WindowHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return nullptr;
    }
    auto surface = std::make_unique<Surface>();
    surface->window = window;
    surfaces_.push_back(std::move(surface));
    return surfaces_.back().get();
}

void MemoryWindows::ReleaseWindowSurface(WindowHandle, SurfaceHandle surface) {
    DeleteSurface(surface);
}

SurfaceHandle MemoryWindows::CreateMemorySurface(WindowHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto surface = std::make_unique<Surface>();
    surface->selected = bitmaps_.front().get();  // the stock bitmap
    surfaces_.push_back(std::move(surface));
    return surfaces_.back().get();
}

void MemoryWindows::DeleteSurface(SurfaceHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = std::find_if(surfaces_.begin(), surfaces_.end(),
                                    [&](const auto& s) { return s.get() == handle; });
    if (found == surfaces_.end()) {
        return;
    }
    if ((*found)->selected != nullptr && !(*found)->selected->stock) {
        (*found)->selected->selectedInto = nullptr;
    }
    surfaces_.erase(found);
}

BitmapHandle MemoryWindows::CreateCompatibleBitmap(WindowHandle, int32_t width, int32_t height) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = std::max(width, 0);
    bitmap->height = std::max(height, 0);
    bitmap->pixels.assign(static_cast<size_t>(bitmap->width) * bitmap->height, 0);
    bitmaps_.push_back(std::move(bitmap));
    return bitmaps_.back().get();
}

BitmapHandle MemoryWindows::CreateMonoSection(SurfaceHandle, const MonoFormat& format,
                                              uint8_t** bits) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->mono = true;
    bitmap->width = std::max(format.width, 0);
    bitmap->height = format.height < 0 ? -format.height : format.height;
    bitmap->topDown = format.height < 0;
    bitmap->stride = (bitmap->width + 31) / 32 * 4;
    bitmap->colours[0] = format.colour0;
    bitmap->colours[1] = format.colour1;
    bitmap->bits.assign(static_cast<size_t>(bitmap->stride) * bitmap->height, 0);
    *bits = bitmap->bits.data();
    bitmaps_.push_back(std::move(bitmap));
    return bitmaps_.back().get();
}

BitmapHandle MemoryWindows::SelectBitmap(SurfaceHandle surfaceHandle, BitmapHandle bitmapHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto surface = std::find_if(surfaces_.begin(), surfaces_.end(),
                                      [&](const auto& s) { return s.get() == surfaceHandle; });
    const auto bitmap = std::find_if(bitmaps_.begin(), bitmaps_.end(),
                                     [&](const auto& b) { return b.get() == bitmapHandle; });
    if (surface == surfaces_.end() || bitmap == bitmaps_.end() || (*surface)->window != nullptr) {
        return nullptr;
    }
    // A bitmap can be selected into one surface at a time.
    if (!(*bitmap)->stock && (*bitmap)->selectedInto != nullptr &&
        (*bitmap)->selectedInto != surface->get()) {
        return nullptr;
    }
    Bitmap* previous = (*surface)->selected;
    if (previous != nullptr && !previous->stock) {
        previous->selectedInto = nullptr;
    }
    (*surface)->selected = bitmap->get();
    if (!(*bitmap)->stock) {
        (*bitmap)->selectedInto = surface->get();
    }
    return previous;
}

void MemoryWindows::DeleteBitmap(BitmapHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = std::find_if(bitmaps_.begin(), bitmaps_.end(),
                                    [&](const auto& b) { return b.get() == handle; });
    // The stock bitmap is never deleted, nor one still selected into a surface.
    if (found != bitmaps_.end() && !(*found)->stock && (*found)->selectedInto == nullptr) {
        bitmaps_.erase(found);
    }
}

BitmapHandle MemoryWindows::LoadBitmapResource(ModuleHandle, int32_t id, int32_t) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = resources_.find(id);
    constexpr size_t kHeaderSize = 40;
    if (found == resources_.end() || found->second.size() < kHeaderSize) {
        return nullptr;
    }
    const std::vector<uint8_t>& data = found->second;
    const auto width = static_cast<int32_t>(Le32(&data[4]));
    const auto height = static_cast<int32_t>(Le32(&data[8]));
    const uint32_t bitsPerDot = data[14] | data[15] << 8;
    uint32_t colourCount = Le32(&data[32]);
    colourCount = colourCount == 0 ? 2 : colourCount;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->mono = true;
    bitmap->width = width;
    bitmap->height = height < 0 ? -height : height;
    bitmap->topDown = height < 0;
    bitmap->stride = (width + 31) / 32 * 4;
    const size_t tableEnd = kHeaderSize + colourCount * 4;
    const size_t bitsSize = static_cast<size_t>(bitmap->stride) * bitmap->height;
    if (bitsPerDot != 1 || width <= 0 || data.size() < tableEnd + bitsSize) {
        return nullptr;
    }
    for (int entry = 0; entry < 2; ++entry) {
        const uint8_t* quad = &data[kHeaderSize + entry * 4];  // blue, green, red
        bitmap->colours[entry] = quad[2] | quad[1] << 8 | static_cast<uint32_t>(quad[0]) << 16;
    }
    bitmap->bits.assign(data.begin() + static_cast<std::ptrdiff_t>(tableEnd),
                        data.begin() + static_cast<std::ptrdiff_t>(tableEnd + bitsSize));
    bitmaps_.push_back(std::move(bitmap));
    return bitmaps_.back().get();
}

int32_t MemoryWindows::ReadBitmapLines(SurfaceHandle, BitmapHandle handle, int32_t lines,
                                       uint8_t* bits, const MonoFormat& format) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = std::find_if(bitmaps_.begin(), bitmaps_.end(),
                                    [&](const auto& b) { return b.get() == handle; });
    if (found == bitmaps_.end() || !(*found)->mono || bits == nullptr) {
        return 0;
    }
    const Bitmap& source = **found;
    const int32_t width = std::min(format.width, source.width);
    const int32_t stride = (format.width + 31) / 32 * 4;
    lines = std::min(lines, source.height);
    // Line 0 of the answer is the bottom row for a bottom-up format, the top row otherwise.
    const bool bottomUp = format.height > 0;
    Bitmap target;
    target.mono = true;
    target.colours[0] = format.colour0;
    target.colours[1] = format.colour1;
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t row = bottomUp ? source.height - 1 - line : line;
        uint8_t* out = bits + static_cast<size_t>(line) * stride;
        std::memset(out, 0, static_cast<size_t>(stride));
        for (int32_t x = 0; x < width; ++x) {
            if (target.NearerToColour1(source.colours[source.Bit(x, row) ? 1 : 0])) {
                out[x / 8] = static_cast<uint8_t>(out[x / 8] | (0x80 >> (x % 8)));
            }
        }
    }
    return lines;
}

uint32_t MemoryWindows::Read(Surface* surface, int32_t x, int32_t y) {
    if (surface->window != nullptr) {
        const Window& window = *surface->window;
        if (!window.alive || x < 0 || y < 0 || x >= window.width || y >= window.height) {
            return 0;
        }
        return window.pixels[static_cast<size_t>(y) * window.width + x];
    }
    const Bitmap& bitmap = *surface->selected;
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) {
        return 0;
    }
    if (bitmap.mono) {
        return bitmap.colours[bitmap.Bit(x, y) ? 1 : 0];
    }
    return bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
}

void MemoryWindows::Write(Surface* surface, int32_t x, int32_t y, uint32_t colour) {
    if (surface->window != nullptr) {
        Window& window = *surface->window;
        if (window.alive && x >= 0 && y >= 0 && x < window.width && y < window.height) {
            window.pixels[static_cast<size_t>(y) * window.width + x] = colour;
        }
        return;
    }
    Bitmap& bitmap = *surface->selected;
    if (bitmap.stock || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) {
        return;
    }
    if (bitmap.mono) {
        bitmap.SetBit(x, y, bitmap.NearerToColour1(colour));
    } else {
        bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = colour;
    }
}

void MemoryWindows::Copy(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
                         SurfaceHandle source, int32_t sourceX, int32_t sourceY) {
    Stretch(target, x, y, width, height, source, sourceX, sourceY, width, height);
}

void MemoryWindows::Stretch(SurfaceHandle targetHandle, int32_t x, int32_t y, int32_t width,
                            int32_t height, SurfaceHandle sourceHandle, int32_t sourceX,
                            int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight) {
    std::lock_guard<std::mutex> hold(mutex_);
    Surface* target = nullptr;
    Surface* source = nullptr;
    for (const auto& surface : surfaces_) {
        target = surface.get() == targetHandle ? surface.get() : target;
        source = surface.get() == sourceHandle ? surface.get() : source;
    }
    if (target == nullptr || source == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Nearest dot: each target pixel takes the source dot it falls on, so a whole-number
    // enlargement turns every dot into a square.
    for (int32_t row = 0; row < height; ++row) {
        const int32_t fromY = sourceY + row * sourceHeight / height;
        for (int32_t column = 0; column < width; ++column) {
            const int32_t fromX = sourceX + column * sourceWidth / width;
            Write(target, x + column, y + row, Read(source, fromX, fromY));
        }
    }
}

void MemoryWindows::FramedRectangle(SurfaceHandle handle, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom, uint32_t fill) {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto surface = std::find_if(surfaces_.begin(), surfaces_.end(),
                                      [&](const auto& s) { return s.get() == handle; });
    if (surface == surfaces_.end()) {
        return;
    }
    constexpr uint32_t kBlackPen = 0x000000;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const bool edge = x == left || y == top || x == right - 1 || y == bottom - 1;
            Write(surface->get(), x, y, edge ? kBlackPen : fill);
        }
    }
}

void MemoryWindows::PaintFrom(WindowHandle handle, SurfaceHandle sourceHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    const auto source = std::find_if(surfaces_.begin(), surfaces_.end(),
                                     [&](const auto& s) { return s.get() == sourceHandle; });
    if (window == nullptr) {
        return;
    }
    if (source != surfaces_.end()) {
        Surface onWindow;
        onWindow.window = window;
        for (int32_t y = window->updateTop; y < window->updateBottom; ++y) {
            for (int32_t x = window->updateLeft; x < window->updateRight; ++x) {
                Write(&onWindow, x, y, Read(source->get(), x, y));
            }
        }
    }
    window->updateLeft = window->updateTop = window->updateRight = window->updateBottom = 0;
}

}  // namespace dotmq::platform
