/*
 * Paints a character panel into a map of one byte per pixel, 1 for dark, and turns that map into
 * RGB triples on request. The constructor fixes the size and paints the frame; each cell then goes
 * into a rectangle of its own, clear of the frame and the gaps, so cells can be set in any order
 * and set again.
 */
#include "panel_picture.h"

namespace dotmq::tools {

namespace {
constexpr uint8_t kLeftmostDot = 0x10;
}  // namespace

// For 16 x 2 cells of 8 rows at zoom 2, the width is (5 * 2 + 1) * 16 + 1 + 2 = 179 and the height
// (8 * 2 + 1) * 2 + 1 + 2 = 37.
PanelPicture::PanelPicture(int32_t columns, int32_t lines, int32_t cellRows, int32_t zoom)
    : cellRows_(cellRows),
      zoom_(zoom),
      columns_(columns),
      lines_(lines),
      width_((kCellDots * zoom + kCellGap) * columns + kCellGap + 2 * kFrame),
      height_((cellRows * zoom + kCellGap) * lines + kCellGap + 2 * kFrame),
      dark_(static_cast<size_t>(width_ * height_), 0) {
    for (int32_t x = 0; x < width_; ++x) {
        dark_[static_cast<size_t>(x)] = 1;
        dark_[static_cast<size_t>((height_ - 1) * width_ + x)] = 1;
    }
    for (int32_t y = 0; y < height_; ++y) {
        dark_[static_cast<size_t>(y * width_)] = 1;
        dark_[static_cast<size_t>(y * width_ + width_ - 1)] = 1;
    }
}

// A cell outside the panel is ignored before `rows` is read.
void PanelPicture::SetCell(int32_t column, int32_t line, const uint8_t* rows) {
    if (column < 0 || column >= columns_ || line < 0 || line >= lines_) {
        return;
    }
    const int32_t left = column * (kCellDots * zoom_ + kCellGap) + kCellGap + kFrame;
    const int32_t top = line * (cellRows_ * zoom_ + kCellGap) + kCellGap + kFrame;
    for (int32_t row = 0; row < cellRows_; ++row) {
        for (int32_t dot = 0; dot < kCellDots; ++dot) {
            // Unlit dots are written too, so a new glyph erases the old one. A row of 0x11 lights
            // dots 0 and 4; bits above 0x10 are ignored.
            const uint8_t lit = (rows[row] & (kLeftmostDot >> dot)) != 0 ? 1 : 0;
            for (int32_t y = 0; y < zoom_; ++y) {
                for (int32_t x = 0; x < zoom_; ++x) {
                    const int32_t px = left + dot * zoom_ + x;
                    const int32_t py = top + row * zoom_ + y;
                    dark_[static_cast<size_t>(py * width_ + px)] = lit;
                }
            }
        }
    }
}

std::vector<uint8_t> PanelPicture::RgbRows() const {
    std::vector<uint8_t> rgb;
    rgb.reserve(dark_.size() * 3);
    for (uint8_t dark : dark_) {
        const Rgb& colour = dark != 0 ? kDotColour : kPanelColour;
        rgb.push_back(colour.red);
        rgb.push_back(colour.green);
        rgb.push_back(colour.blue);
    }
    return rgb;
}

}  // namespace dotmq::tools
