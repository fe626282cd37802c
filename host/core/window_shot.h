// A window of the plug-in as the screen shows it: where it is, whether it stays on top, and its
// pixels as a person sees them.
#pragma once

#include <cstdint>
#include <vector>

namespace dotmq::host {

struct WindowShot {
    void* window = nullptr;  // the window's handle; null when there was no such window
    int32_t x = 0;           // top-left corner on the screen
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool topmost = false;  // WS_EX_TOPMOST
    bool visible = false;
    int32_t screenWidth = 0;  // the screen the window is on
    int32_t screenHeight = 0;
    // Windows colour values (0x00BBGGRR), row by row from the top; none when the window reaches
    // past the screen's edge, where its pixels cannot be read back.
    std::vector<uint32_t> pixels;
};

}  // namespace dotmq::host
