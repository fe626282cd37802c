/*
 * Keeps the grid in one flat vector, which Set and Get index only once Contains accepts the
 * position.
 */
#include "plugin/display/cell_buffer.h"

namespace dotmq {

void CellBuffer::Resize(int32_t columns, int32_t lines) {
    // Left negative, a size would become a huge size_t in the product below.
    if (columns < 1 || lines < 1) {
        columns = 0;
        lines = 0;
    }
    columns_ = columns;
    lines_ = lines;
    codes_.assign(static_cast<size_t>(columns) * static_cast<size_t>(lines), blank_);
}

void CellBuffer::Fill() {
    codes_.assign(codes_.size(), blank_);
}

void CellBuffer::Set(int32_t column, int32_t line, uint8_t code) {
    if (Contains(column, line)) {
        codes_[static_cast<size_t>(line) * static_cast<size_t>(columns_) + column] = code;
    }
}

uint8_t CellBuffer::Get(int32_t column, int32_t line) const {
    return Contains(column, line)
               ? codes_[static_cast<size_t>(line) * static_cast<size_t>(columns_) + column]
               : blank_;
}

}  // namespace dotmq
