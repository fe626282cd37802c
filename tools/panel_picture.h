// A picture of the panel in the geometry and colours of the simulation window: a 1-pixel black
// frame, 1 pixel of panel colour, cells of 5 x rows dots each `zoom` x `zoom` pixels, 1 pixel
// apart, lit dots black on the pale green panel. Built cell by cell from glyph rows, whatever
// device showed them, so every device's state can be looked at as the window would show it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotmq::tools {

constexpr int32_t kCellDots = 5;  // dots across a cell
constexpr int32_t kCellGap = 1;   // pixels between cells, and between the cells and the frame
constexpr int32_t kFrame = 1;     // pixels of black frame round the panel

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
constexpr Rgb kPanelColour{209, 222, 189};  // the window's unlit panel, RGB(209, 222, 189)
constexpr Rgb kDotColour{0, 0, 0};          // lit dots and the frame

class PanelPicture {
  public:
    // A blank panel of columns x lines cells of `cellRows` dot rows (8, or 7 on the VFD).
    PanelPicture(int32_t columns, int32_t lines, int32_t cellRows, int32_t zoom);

    // Draws the cell from `rows` (cellRows bytes, top row first, bit value 16 the leftmost dot).
    void SetCell(int32_t column, int32_t line, const uint8_t* rows);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Whether the pixel is dark (a lit dot or the frame).
    bool Dark(int32_t x, int32_t y) const {
        return dark_[static_cast<size_t>(y * width_ + x)] != 0;
    }
    // Three bytes per pixel, row after row, top row first.
    std::vector<uint8_t> RgbRows() const;

  private:
    int32_t cellRows_;
    int32_t zoom_;
    int32_t columns_;
    int32_t lines_;
    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> dark_;
};

}  // namespace dotmq::tools
