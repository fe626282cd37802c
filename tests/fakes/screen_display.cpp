/*
 * Mirrors a display in memory: every device call is logged as text, and writes, clears and resizes
 * also change the cell buffer that Line and Cell read back. The cursor and the size come from the
 * base class.
 */
#include "tests/fakes/screen_display.h"

#include <algorithm>
#include <cstdio>

namespace dotmq::fakes {

namespace {
constexpr int32_t kCustomChars = 8;
constexpr int32_t kCellHeight = 8;
constexpr int32_t kCellWidth = 5;
}  // namespace

ScreenDisplay::ScreenDisplay() : glyphs_(kCustomChars, std::vector<uint8_t>(kCellHeight, 0)) {
    customCharCount_ = kCustomChars;
    cellHeight_ = kCellHeight;
    cellWidth_ = kCellWidth;
    translation_[kTranslatedCode] = kTranslatedTo;
    cells_.Resize(columns_, lines_);
}

void ScreenDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    // Copies the rows, so the caller's array may go afterwards; index must be 0 to 7, as nothing
    // checks it.
    glyphs_[index].assign(rows, rows + cellHeight_);
    log.push_back("define " + std::to_string(index));
}

bool ScreenDisplay::DeviceTakes(uint8_t code) const {
    return std::find(refusedCodes.begin(), refusedCodes.end(), code) == refusedCodes.end();
}

void ScreenDisplay::DeviceWriteChar(uint8_t code) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "write %02x", code);
    log.push_back(entry);
    // DeviceSetCursor only logs, so the place comes from the base class's cursor, which is not
    // advanced here.
    cells_.Set(cursorColumn_, cursorLine_, code);
}

void ScreenDisplay::DeviceClear() {
    log.push_back("clear");
    cells_.Fill();
}

void ScreenDisplay::DeviceSetCursor(int32_t column, int32_t line) {
    log.push_back("cursor " + std::to_string(column) + "," + std::to_string(line));
}

void ScreenDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    // columns_ and lines_ must still hold the old size here, or "from" would name the new one.
    log.push_back("resize " + std::to_string(newColumns) + "x" + std::to_string(newLines) +
                  " from " + std::to_string(columns_) + "x" + std::to_string(lines_));
    cells_.Resize(newColumns, newLines);
}

std::string ScreenDisplay::Line(int32_t line) const {
    std::string text;
    for (int32_t column = 0; column < cells_.Columns(); ++column) {
        // Code 0 becomes a NUL inside the string without ending it.
        text += static_cast<char>(cells_.Get(column, line));
    }
    return text;
}

uint8_t ScreenDisplay::Cell(int32_t column, int32_t line) const {
    return cells_.Get(column, line);
}

}  // namespace dotmq::fakes
