#include "display/char_display.h"

#include "text/utf8.h"

namespace dotmq {

namespace {

// Wraps a position onto 0 .. extent - 1. Positions of 0 or more wrap by the remainder of the
// division; negative ones count back from the end, so they stay on the grid too.
int32_t Wrap(int32_t position, int32_t extent) {
    int32_t wrapped = position % extent;
    return wrapped < 0 ? wrapped + extent : wrapped;
}

int32_t Within(int32_t extent, int32_t most) {
    return extent < 1 ? 1 : extent > most ? most : extent;
}

}  // namespace

CharDisplay::CharDisplay() {
    for (int code = 0; code < 256; ++code) {
        translation[code] = static_cast<uint8_t>(code);
    }
}

Result CharDisplay::SetSize(int32_t newColumns, int32_t newLines) {
    newColumns = Within(newColumns, kMostColumns);
    newLines = Within(newLines, kMostLines);
    const Result result = DeviceResize(newColumns, newLines);
    lines = newLines;
    columns = newColumns;
    cursorColumn = Wrap(cursorColumn, columns);
    cursorLine = Wrap(cursorLine, lines);
    return result;
}

Result CharDisplay::ClearLine(int32_t line) {
    return BlankCells(0, Wrap(line, lines), columns);
}

Result CharDisplay::ClearChars(int32_t column, int32_t line, int32_t count) {
    if (count < 1) {
        return S_FALSE;
    }
    column = Wrap(column, columns);
    const int32_t end = count > columns - column ? columns : column + count;
    return BlankCells(column, Wrap(line, lines), end - column);
}

Result CharDisplay::BlankCells(int32_t column, int32_t line, int32_t count) {
    const int32_t savedColumn = cursorColumn;
    const int32_t savedLine = cursorLine;
    const Result moved = DeviceSetCursor(column, line);
    if (moved != S_OK) {
        return moved;
    }
    cursorColumn = column;
    cursorLine = line;
    for (int32_t i = 0; i < count; ++i) {
        DeviceWriteChar(Blank());
    }
    const Result restored = DeviceSetCursor(savedColumn, savedLine);
    cursorColumn = savedColumn;
    cursorLine = savedLine;
    return restored;
}

Result CharDisplay::GetCharHeight(int32_t* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = cellHeight;
    return S_OK;
}

Result CharDisplay::GetCharWidth(int32_t* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = cellWidth;
    return S_OK;
}

Result CharDisplay::Clear() {
    cursorLine = 0;
    cursorColumn = 0;
    return DeviceClear();
}

Result CharDisplay::GetCustomCharCount(int32_t* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = customCharCount;
    return S_OK;
}

Result CharDisplay::SetCursor(int32_t column, int32_t line) {
    column = Wrap(column, columns);
    line = Wrap(line, lines);
    const Result result = DeviceSetCursor(column, line);
    if (result >= 0) {
        cursorColumn = column;
        cursorLine = line;
    }
    return result;
}

Result CharDisplay::PutChar(int32_t code, int32_t translate) {
    const uint8_t byte = static_cast<uint8_t>(code & 0xFF);
    return DeviceWriteChar(translate != 0 ? translation[byte] : byte);
}

Result CharDisplay::PutString(const char* text, int32_t translate) {
    if (text == nullptr) {
        return S_OK;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        DeviceWriteChar(translate != 0 ? translation[byte] : byte);
    }
    return S_OK;
}

const char* CharDisplay::PutText(const char* text, int32_t count) {
    if (text == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < count && *text != '\0'; ++i) {
        DeviceWriteChar(FoldChar(characterSet, text::DecodeNext(text)));
    }
    return text;
}

Result CharDisplay::DefineChar(int32_t, const uint8_t*) {
    return S_FALSE;
}

void CharDisplay::Present(uint32_t) {}

Result CharDisplay::DeviceResize(int32_t, int32_t) {
    return S_OK;
}

void CharDisplay::AdvanceCursor() {
    if (++cursorColumn >= columns) {
        cursorColumn = 0;
        cursorLine = (cursorLine + 1) % lines;
    }
}

}  // namespace dotmq
