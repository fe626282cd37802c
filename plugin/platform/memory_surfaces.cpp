// MemoryWindows' drawing surfaces: the window's own surface and memory ones, screen-format and
// one-bit bitmaps, bitmap resources, and the copies, stretches and fills between them.
#include "plugin/platform/memory_windows.h"

#include <algorithm>
#include <cstring>

#include "plugin/platform/memory_windows_records.h"

namespace dotmq::platform {

namespace {

// Keeps bitmaps and drawing surfaces as plain records in memory and moves pixels between them one
// at a time. A handle is the address of its record, and the public calls look it up in surfaces_
// or bitmaps_ under mutex_ before using it. Drawing ends in Read and Write, which hide whether a
// surface stands for a window or for a selected bitmap, and whether that bitmap has colour or
// one-bit dots. A bitmap outlives the surface it was selected into, so a caller creates a surface,
// selects a bitmap, draws, selects the old bitmap back and then deletes both.
uint32_t Le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

// Copies the bytes, so the caller may free `data` afterwards. Adding an id again replaces its
// earlier contents; bitmaps already loaded from it keep their own copy of the dots.
void MemoryWindows::AddBitmapResource(int32_t id, const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> hold(mutex_);
    resources_[id].assign(data, data + size);
}

// Leaves out the stock bitmap, which the constructor makes, so a caller that deletes what it
// created gets back to 0.
int32_t MemoryWindows::LiveBitmaps() {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int32_t>(
        std::count_if(bitmaps_.begin(), bitmaps_.end(), [](const auto& b) { return !b->stock; }));
}

// Counts window surfaces and memory surfaces alike, since both kinds live in surfaces_ until
// DeleteSurface erases them.
int32_t MemoryWindows::LiveSurfaces() {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int32_t>(surfaces_.size());
}

// Each call makes a new surface record that points at the window, so two calls for one window need
// two releases. The record holds no pixels: drawing on it goes straight into the window's own.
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

// Takes no lock here because DeleteSurface takes mutex_ itself, and a std::mutex must not be
// locked twice by one thread.
void MemoryWindows::ReleaseWindowSurface(WindowHandle, SurfaceHandle surface) {
    DeleteSurface(surface);
}

// A memory surface has a bitmap selected from the start, so Read and Write can follow `selected`
// without a null check whenever `window` is null.
SurfaceHandle MemoryWindows::CreateMemorySurface(WindowHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto surface = std::make_unique<Surface>();
    surface->selected = bitmaps_.front().get();  // the stock bitmap
    surfaces_.push_back(std::move(surface));
    return surfaces_.back().get();
}

// An unknown handle is ignored. The bitmap selected into the surface is not deleted with it, only
// marked as free, so that DeleteBitmap or another surface can have it afterwards.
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

// A colour bitmap with one 32-bit value for each pixel, all 0 (black) at first. Negative sizes
// become 0, which gives an empty bitmap.
BitmapHandle MemoryWindows::CreateCompatibleBitmap(WindowHandle, int32_t width, int32_t height) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = std::max(width, 0);
    bitmap->height = std::max(height, 0);
    bitmap->pixels.assign(static_cast<size_t>(bitmap->width) * bitmap->height, 0);
    bitmaps_.push_back(std::move(bitmap));
    return bitmaps_.back().get();
}

// A one-bit bitmap whose dots the caller can reach directly through *bits. A negative
// format.height means that the top row comes first in memory; the bitmap keeps the height as a
// positive number and the order in topDown.
BitmapHandle MemoryWindows::CreateMonoSection(SurfaceHandle, const MonoFormat& format,
                                              uint8_t** bits) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->mono = true;
    bitmap->width = std::max(format.width, 0);
    bitmap->height = format.height < 0 ? -format.height : format.height;
    bitmap->topDown = format.height < 0;
    // Rows are padded to whole 32-bit words: 33 dots need (33 + 31) / 32 = 2 words, so 8 bytes.
    bitmap->stride = (bitmap->width + 31) / 32 * 4;
    bitmap->colours[0] = format.colour0;
    bitmap->colours[1] = format.colour1;
    // The vector gets its full size before its address goes out. Resizing it later would leave the
    // caller's pointer dangling; moving the unique_ptr into bitmaps_ does not move the dots.
    bitmap->bits.assign(static_cast<size_t>(bitmap->stride) * bitmap->height, 0);
    *bits = bitmap->bits.data();
    bitmaps_.push_back(std::move(bitmap));
    return bitmaps_.back().get();
}

// Returns the bitmap that was selected before, for the caller to select back when done. Null means
// that nothing changed: a handle is unknown, the surface belongs to a window, or another surface
// holds the bitmap.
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
    // The old bitmap is let go before the new one is marked, so selecting the bitmap that is
    // already selected ends with its selectedInto set.
    Bitmap* previous = (*surface)->selected;
    if (previous != nullptr && !previous->stock) {
        previous->selectedInto = nullptr;
    }
    (*surface)->selected = bitmap->get();
    // The stock bitmap carries no mark, since any number of memory surfaces can hold it at once.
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

// Reads a packed bitmap: a 40-byte header, the colour table, then the rows of dots. Null when the
// id is unknown, the data is too short for its sizes or the dots are not one-bit.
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
    // A colour count of 0 in the header stands for the full table, which has two entries at one
    // bit per dot.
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
        // The table stores blue first, while colours here have red in the lowest byte: the bytes
        // 10 20 30 (hex) become 0x102030, with red 0x30.
        bitmap->colours[entry] = quad[2] | quad[1] << 8 | static_cast<uint32_t>(quad[0]) << 16;
    }
    bitmap->bits.assign(data.begin() + static_cast<std::ptrdiff_t>(tableEnd),
                        data.begin() + static_cast<std::ptrdiff_t>(tableEnd + bitsSize));
    bitmaps_.push_back(std::move(bitmap));
    return bitmaps_.back().get();
}

// Copies a one-bit bitmap out row by row, matching each dot's colour to the nearer of the two in
// `format`, so the bits come out inverted when the two colour tables are in opposite order.
// Returns the number of lines written, which is at most the bitmap's height, or 0 for a colour
// bitmap or an unknown one.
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
    // The rows are spaced by the width asked for, not the bitmap's own, because the caller laid
    // out `bits` from `format`.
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
        // Clears the whole row, padding included, as the loop below only sets bits. Dots beyond
        // the bitmap's width therefore read as colour 0.
        std::memset(out, 0, static_cast<size_t>(stride));
        for (int32_t x = 0; x < width; ++x) {
            if (target.NearerToColour1(source.colours[source.Bit(x, row) ? 1 : 0])) {
                // The leftmost dot is the highest bit: x = 10 falls in byte 1 with the mask 0x80
                // >> 2 = 0x20.
                out[x / 8] = static_cast<uint8_t>(out[x / 8] | (0x80 >> (x % 8)));
            }
        }
    }
    return lines;
}

// The caller holds mutex_. Anything outside the surface reads as 0, and so does a destroyed
// window, whose pixels are gone while surfaces may still point at its record.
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

// The caller holds mutex_. Writes outside the surface are dropped, so the drawing calls need no
// clipping of their own. The stock bitmap is shared between surfaces and takes no writes.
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
        // A one-bit bitmap cannot keep the colour itself, only which of its two colours is nearer.
        bitmap.SetBit(x, y, bitmap.NearerToColour1(colour));
    } else {
        bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = colour;
    }
}

// A stretch with equal sizes, where column * width / width gives back each column unchanged.
// Stretch takes the lock.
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
    // One pass finds both surfaces, and the same handle may serve as source and target.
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
            // Two source dots stretched over 6 pixels: columns 0 to 2 give 0 and columns 3 to 5
            // give 1, so each dot becomes 3 pixels wide.
            const int32_t fromX = sourceX + column * sourceWidth / width;
            Write(target, x + column, y + row, Read(source, fromX, fromY));
        }
    }
}

// Fills the rectangle and draws a black border one pixel wide inside it. `right` and `bottom` are
// excluded: from 0 to 4 the border lies at 0 and 3. A rectangle 2 pixels wide or high is all
// border.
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

// Answers a paint request: copies the part of the window that needs painting from the same
// coordinates of the source surface.
void MemoryWindows::PaintFrom(WindowHandle handle, SurfaceHandle sourceHandle) {
    std::lock_guard<std::mutex> hold(mutex_);
    Window* window = LiveWindow(handle);
    const auto source = std::find_if(surfaces_.begin(), surfaces_.end(),
                                     [&](const auto& s) { return s.get() == sourceHandle; });
    if (window == nullptr) {
        return;
    }
    if (source != surfaces_.end()) {
        // A temporary surface that never enters surfaces_, so it has no handle and LiveSurfaces
        // does not count it.
        Surface onWindow;
        onWindow.window = window;
        for (int32_t y = window->updateTop; y < window->updateBottom; ++y) {
            for (int32_t x = window->updateLeft; x < window->updateRight; ++x) {
                Write(&onWindow, x, y, Read(source->get(), x, y));
            }
        }
    }
    // Empties the update rectangle even when the source is unknown; otherwise the next AskToPaint
    // would join its area to one already dealt with.
    window->updateLeft = window->updateTop = window->updateRight = window->updateBottom = 0;
}

}  // namespace dotmq::platform
