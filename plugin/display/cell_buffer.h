// The codes last written to each cell of a grid: the memory of a display that has no memory of
// its own (the simulation window redraws from it, the test display reads it back).
//
// Cells start and are reset as the blank given to the constructor. Positions off the grid are
// ignored by Set and read as the blank by Get, so a caller's bad position can never reach
// outside the store. Not thread-safe: it belongs to the display that owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotmq {

class CellBuffer {
  public:
    explicit CellBuffer(uint8_t blank = ' ') : blank_(blank) {}

    // A fresh grid of columns x lines blanks; sizes below 1 give an empty grid.
    void Resize(int32_t columns, int32_t lines);
    // Every cell back to the blank; the size stays.
    void Fill();

    void Set(int32_t column, int32_t line, uint8_t code);
    uint8_t Get(int32_t column, int32_t line) const;

    int32_t Columns() const { return columns_; }
    int32_t Lines() const { return lines_; }
    bool Contains(int32_t column, int32_t line) const {
        return column >= 0 && column < columns_ && line >= 0 && line < lines_;
    }

  private:
    uint8_t blank_;
    int32_t columns_ = 0;
    int32_t lines_ = 0;
    std::vector<uint8_t> codes_;  // line by line, columns_ codes each
};

}  // namespace dotmq
