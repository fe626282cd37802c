#include "plugin/display/char_display.h"

#include <cstring>

#include "plugin/text/utf8.h"

namespace dotmq {

namespace {

// Wraps a position onto 0 .. extent - 1. Positions of 0 or more wrap by the remainder of the
// division; negative ones count back from the end, so they stay on the grid too.
int32_t Wrap(int32_t position, int32_t extent) {
    if (position >= 0 && position < extent) {  // most positions: no division
        return position;
    }
    int32_t wrapped = position % extent;
    return wrapped < 0 ? wrapped + extent : wrapped;
}

int32_t Within(int32_t extent, int32_t most) {
    return extent < 1 ? 1 : extent > most ? most : extent;
}

// What a clear leaves in every cell of every device: the space of the device's own character
// set (the HD44780 fills DDRAM with 0x20, the VFD module blanks, the window shows spaces),
// whatever the translation table makes of a space.
constexpr uint8_t kClearedCode = 0x20;

// The most characters PutText folds before it writes them: a line of any real panel.
constexpr int32_t kFoldPiece = 64;

// ASCII bytes PutText folds at once when the text has them: eight, one 64-bit word.
constexpr int32_t kFoldWord = 8;
constexpr uint64_t kHighBits = 0x8080808080808080;  // set in each byte that is not ASCII

// True when none of the kFoldWord bytes at p is above ASCII.
bool IsAsciiWord(const char* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

}  // namespace

CharDisplay::CharDisplay() {
    for (int code = 0; code < 256; ++code) {
        translation_[code] = static_cast<uint8_t>(code);
    }
    shadow_.Resize(columns_, lines_);
    blankHeld_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(lines_), false);
}

void CharDisplay::SetSize(int32_t newColumns, int32_t newLines) {
    newColumns = Within(newColumns, kMostColumns);
    newLines = Within(newLines, kMostLines);
    DeviceResize(newColumns, newLines);
    lines_ = newLines;
    columns_ = newColumns;
    cursorColumn_ = Wrap(cursorColumn_, columns_);
    cursorLine_ = Wrap(cursorLine_, lines_);
    shadow_.Resize(columns_, lines_);
    blankHeld_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(lines_), false);
    heldBlanks_ = 0;
    doubtPending_ = false;
}

void CharDisplay::ClearLine(int32_t line) {
    BlankCells(0, Wrap(line, lines_), columns_);
}

void CharDisplay::ClearChars(int32_t column, int32_t line, int32_t count) {
    if (count < 1) {
        return;
    }
    column = Wrap(column, columns_);
    const int32_t end = count > columns_ - column ? columns_ : column + count;
    BlankCells(column, Wrap(line, lines_), end - column);
}

void CharDisplay::BlankCells(int32_t column, int32_t line, int32_t count) {
    const uint8_t blank = Blank();
    if (!inFrame_) {
        const int32_t savedColumn = cursorColumn_;
        const int32_t savedLine = cursorLine_;
        cursorColumn_ = column;
        cursorLine_ = line;
        for (int32_t i = 0; i < count; ++i) {
            WriteCode(blank, false);
        }
        cursorColumn_ = savedColumn;
        cursorLine_ = savedLine;
        Settle();
        return;
    }
    const size_t lineStart = static_cast<size_t>(line) * static_cast<size_t>(columns_);
    for (int32_t at = column; at < column + count; ++at) {
        const size_t cell = lineStart + static_cast<size_t>(at);
        const bool wanted = !shadow_.Shows(at, line, blank);
        if (blankHeld_[cell] != wanted) {
            blankHeld_[cell] = wanted;
            heldBlanks_ += wanted ? 1 : -1;
        }
    }
}

void CharDisplay::DropHeldBlank(int32_t column, int32_t line) {
    const size_t cell =
        static_cast<size_t>(line) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    if (blankHeld_[cell]) {
        blankHeld_[cell] = false;
        --heldBlanks_;
    }
}

void CharDisplay::SendHeldBlanks() {
    const int32_t savedColumn = cursorColumn_;
    const int32_t savedLine = cursorLine_;
    const uint8_t blank = Blank();
    for (int32_t line = 0; line < lines_ && heldBlanks_ != 0; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            const size_t cell = static_cast<size_t>(line) * static_cast<size_t>(columns_) +
                                static_cast<size_t>(column);
            if (blankHeld_[cell]) {
                cursorColumn_ = column;
                cursorLine_ = line;
                WriteCode(blank, false);  // which lets go of the cell's blank
            }
        }
    }
    cursorColumn_ = savedColumn;
    cursorLine_ = savedLine;
    Settle();
}

void CharDisplay::Present(uint32_t waitMs) {
    if (heldBlanks_ != 0) {
        SendHeldBlanks();
    }
    inFrame_ = false;
    DevicePresent(waitMs);
}

void CharDisplay::Clear() {
    cursorLine_ = 0;
    cursorColumn_ = 0;
    blankHeld_.assign(blankHeld_.size(), false);
    heldBlanks_ = 0;
    DeviceClear();
    shadow_.Blank(kClearedCode);
    shadow_.MoveTo(0, 0);
    Settle();
}

void CharDisplay::SetCursor(int32_t column, int32_t line) {
    cursorColumn_ = Wrap(column, columns_);
    cursorLine_ = Wrap(line, lines_);
}

void CharDisplay::PutChar(int32_t code, bool translate) {
    const uint8_t byte = static_cast<uint8_t>(code & 0xFF);
    WriteCode(translate ? translation_[byte] : byte, false);
    Settle();
}

void CharDisplay::PutString(const char* text, bool translate) {
    if (text == nullptr) {
        return;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        WriteCode(translate ? translation_[byte] : byte, false);
    }
    Settle();
}

const char* CharDisplay::PutText(const char* text, int32_t count) {
    if (text == nullptr) {
        return nullptr;
    }
    // In pieces that end with the line: each piece folded into codes first (ASCII, most of any
    // text, through a table; only a longer sequence decoded), then the codes that the line
    // already shows are passed over together and only the others sent.
    const uint8_t* ascii = AsciiCodes(characterSet_);
    const char* p = text;
    int32_t left = count;
    while (left > 0 && *p != '\0') {
        uint8_t codes[kFoldPiece];
        int32_t most = columns_ - cursorColumn_;
        most = most < left ? most : left;
        most = most < kFoldPiece ? most : kFoldPiece;
        // The bytes known to hold no terminating zero: `most` characters take at most
        // kMostBytesPerChar bytes each, so the bound is never reached before `most` are folded.
        // Within them whole words of ASCII are folded eight at a time.
        const char* safeEnd = p + strnlen(p, static_cast<size_t>(most) * text::kMostBytesPerChar);
        int32_t folded = 0;
        while (most - folded >= kFoldWord && safeEnd - p >= kFoldWord && IsAsciiWord(p)) {
            for (int32_t i = 0; i < kFoldWord; ++i) {
                codes[folded + i] = ascii[static_cast<uint8_t>(p[i])];
            }
            p += kFoldWord;
            folded += kFoldWord;
        }
        while (folded < most && *p != '\0') {
            const auto byte = static_cast<uint8_t>(*p);
            if (byte < text::kAsciiEnd) {
                ++p;
                codes[folded++] = ascii[byte];
            } else {
                const char* next = p;
                const uint32_t codePoint = text::DecodeNext(next);
                p = next;
                codes[folded++] = FoldChar(characterSet_, codePoint);
            }
        }
        left -= folded;
        WriteLineRun(codes, folded);
    }
    Settle();
    return p;
}

void CharDisplay::PutCodes(const uint8_t* codes, int32_t count) {
    if (codes == nullptr) {
        return;
    }
    int32_t left = count;
    while (left > 0) {
        int32_t most = columns_ - cursorColumn_;
        most = most < left ? most : left;
        WriteLineRun(codes, most);
        codes += most;
        left -= most;
    }
    Settle();
}

void CharDisplay::WriteLineRun(const uint8_t* codes, int32_t count) {
    for (int32_t k = 0; k < count;) {
        // The run ends with the line at the latest, so the cursor reaches the line's end only
        // with the last code; a refused code leaves it behind.
        const int32_t shown = shadow_.ShownRun(cursorColumn_, cursorLine_, codes + k, count - k);
        for (int32_t i = 0; heldBlanks_ != 0 && i < shown; ++i) {
            DropHeldBlank(cursorColumn_ + i, cursorLine_);
        }
        cursorColumn_ += shown;
        if (cursorColumn_ >= columns_) {
            cursorColumn_ = 0;
            cursorLine_ = (cursorLine_ + 1) % lines_;
        }
        k += shown;
        if (k < count) {
            SendCode(codes[k]);
            ++k;
        }
    }
}

void CharDisplay::DefineChar(int32_t index, const uint8_t* rows) {
    if (index < 0 || index >= customCharCount_ || rows == nullptr ||
        shadow_.HasGlyph(index, rows, cellHeight_)) {
        return;
    }
    DeviceDefineChar(index, rows);
    shadow_.RecordGlyph(index, rows, cellHeight_);
    Settle();
}

bool CharDisplay::RewriteGlyph(int32_t index) {
    if (index < 0 || index >= customCharCount_ || !shadow_.HasGlyphRows(index)) {
        return false;
    }
    const uint8_t* rows = shadow_.GlyphRows(index);
    DeviceDefineChar(index, rows);
    shadow_.RecordGlyph(index, rows, cellHeight_);
    Settle();
    return true;
}

void CharDisplay::RewriteLine(int32_t line) {
    // The line as it is wanted, with the blanks of this frame, is what is rewritten.
    if (heldBlanks_ != 0) {
        SendHeldBlanks();
    }
    const int32_t savedColumn = cursorColumn_;
    const int32_t savedLine = cursorLine_;
    cursorLine_ = Wrap(line, lines_);
    // Addressed afresh: the device's own idea of where it writes is not trusted either.
    shadow_.LosePosition();
    for (int32_t column = 0; column < columns_; ++column) {
        cursorColumn_ = column;
        if (shadow_.Has(column, cursorLine_)) {
            WriteCode(shadow_.Code(column, cursorLine_), true);
        } else {
            shadow_.LosePosition();
        }
    }
    cursorColumn_ = savedColumn;
    cursorLine_ = savedLine;
    Settle();
}

bool CharDisplay::WriteCode(uint8_t code, bool force) {
    if (!force && shadow_.Shows(cursorColumn_, cursorLine_, code)) {
        Unblank(cursorColumn_, cursorLine_);
        AdvanceCursor();
        return true;
    }
    return SendCode(code);
}

bool CharDisplay::SendCode(uint8_t code) {
    if (!DeviceTakes(code)) {
        return false;
    }
    const int32_t column = cursorColumn_;
    const int32_t line = cursorLine_;
    if (!shadow_.At(column, line)) {
        DeviceSetCursor(column, line);
    }
    shadow_.MoveTo(column, line);
    DeviceWriteChar(code);
    shadow_.Record(column, line, code);
    Unblank(column, line);
    AdvanceCursor();
    if (DeviceRunsOn(cursorColumn_, cursorLine_)) {
        shadow_.MoveTo(cursorColumn_, cursorLine_);
    } else {
        shadow_.LosePosition();
    }
    return true;
}

void CharDisplay::Settle() {
    if (doubtPending_) {
        doubtPending_ = false;
        shadow_.Doubt();
    }
}

void CharDisplay::DevicePresent(uint32_t) {}

bool CharDisplay::DeviceTakes(uint8_t) const {
    return true;
}

void CharDisplay::DeviceResize(int32_t, int32_t) {}

bool CharDisplay::DeviceRunsOn(int32_t column, int32_t) const {
    return column != 0;
}

void CharDisplay::AdvanceCursor() {
    if (++cursorColumn_ >= columns_) {
        cursorColumn_ = 0;
        cursorLine_ = (cursorLine_ + 1) % lines_;
    }
}

}  // namespace dotmq
