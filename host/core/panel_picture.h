// What the LCD simulation window must show, worked out from the font table alone: the picture a
// test compares with the window's pixels, on the fake surface and on the real screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::host {

// The 8 dot rows of every code, top first, 5 dots in the low bits.
using GlyphSet = std::array<std::array<uint8_t, 8>, 256>;

// The glyphs of a font strip resource as the plug-in stores it (bitmap 201: a 40-byte header, the
// colour table, then 8 lines of 256 bytes, the top glyph row first, code c in byte c), custom
// characters 0 to 7 blank as a fresh window shows them. All blank for data too short.
GlyphSet GlyphsFromResource(const uint8_t* data, size_t size);

struct PanelPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // Windows colour values (0x00BBGGRR), row by row from the top

    uint32_t At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
    }
};

// The most pixels a side of a window (Windows and Wine hold a window to it) and so of a picture
// of one.
constexpr int64_t kMostPictureSide = 32767;

struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;

    bool Fits() const { return width <= kMostPictureSide && height <= kMostPictureSide; }
};

// The size of the window of a columns x lines panel at `zoom`, worked out in 64 bits so that any
// 32-bit grid and zoom give the true size.
PictureSize PanelPictureSize(int32_t columns, int32_t lines, int32_t zoom);

// The window of a columns x lines panel at `zoom` showing `codes` (line by line; missing codes
// show as spaces): a black 1-pixel frame, the panel colour RGB(209, 222, 189), and each lit dot
// a black zoom x zoom square, cells 1 pixel apart and 1 pixel in from the frame. An empty
// picture (0 x 0) when the window would not fit kMostPictureSide or a side is below 1.
PanelPicture DrawPanel(int32_t columns, int32_t lines, int32_t zoom,
                       const std::vector<uint8_t>& codes, const GlyphSet& glyphs);

// Codes of a panel from its lines of text, each padded with spaces to `columns`.
std::vector<uint8_t> PanelCodes(int32_t columns, const std::vector<std::string>& lines);

// Empty when `seen` (width x height pixels, row by row) is the expected picture; otherwise where
// and how it differs first, and how many pixels differ.
std::string DescribeDifference(const PanelPicture& expected, int32_t width, int32_t height,
                               const std::vector<uint32_t>& seen);

}  // namespace dotmq::host
