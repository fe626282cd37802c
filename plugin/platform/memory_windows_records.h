// The records that MemoryWindows keeps of its windows, surfaces, bitmaps and message queues,
// shared by the two files that implement it: the windows and their messages
// (memory_windows.cpp) and the drawing surfaces and bitmaps (memory_surfaces.cpp). Every record
// is guarded by the service's one lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "plugin/platform/memory_windows.h"

namespace dotmq::platform::memory_windows {

// How far apart two colours are, the squared distance of their components: a one-bit bitmap
// takes a colour as the nearer of its two.
inline uint32_t Distance(uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t d =
            static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}

}  // namespace dotmq::platform::memory_windows

namespace dotmq::platform {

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
        return memory_windows::Distance(colour, colours[1]) <
               memory_windows::Distance(colour, colours[0]);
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

}  // namespace dotmq::platform
