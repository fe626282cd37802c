#include "plugin/display/serial/serial_display.h"

#include <cstdio>
#include <cstring>

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

constexpr int32_t kCellWidth = 5;
constexpr int32_t kCellHeight = 8;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kDotMask = 0x1F;  // the 5 dots of a glyph row
constexpr uint64_t kMicrosPerMs = 1000;
constexpr const char* kNoPortReport =
    "No serial port is set: [Serial] Port is empty. Give the panel's port, such as Port=COM3.";
constexpr int32_t kMirroredCodes = 16;  // codes 8-15 show the custom characters 0-7 again

}  // namespace

bool IsSerialBaud(int32_t baud) {
    for (const int32_t known : kSerialBauds) {
        if (baud == known) {
            return true;
        }
    }
    return false;
}

SerialDisplay::SerialDisplay() : wanted_(kBlank) {
    cellWidth_ = kCellWidth;
    cellHeight_ = kCellHeight;
    customCharCount_ = mo::kCustomChars;
    ApplyA00Translation(translation_);
    latin1Board_ = true;
    wanted_.Resize(columns_, lines_);
    module_.Resize(columns_, lines_);
}

bool SerialDisplay::Open(const SerialSettings& settings, char* report, uint32_t reportSize) {
    const int32_t baud = IsSerialBaud(settings.baud) ? settings.baud : kDefaultBaud;
    backlight_ = settings.backlight;
    contrast_ = settings.contrast;
    if (settings.port[0] == '\0') {
        std::snprintf(report, reportSize, "%s", kNoPortReport);
        return false;
    }
    char reason[160] = {};
    if (!link_.Open(settings.port, baud, settings.bytesPerSecond,
                    static_cast<uint32_t>(settings.openDelayMs), reason, sizeof reason)) {
        std::snprintf(report, reportSize, "Serial port %s could not be opened: %s", settings.port,
                      reason);
        return false;
    }
    std::snprintf(report, reportSize, "Serial LCD on %s at %d baud.", settings.port, baud);
    SetUpModule();
    return true;
}

void SerialDisplay::SetUpModule() {
    setUp_ = {
        mo::kCommand, mo::kWrapOff,        mo::kCommand, mo::kScrollOff,
        mo::kCommand, mo::kBlockCursorOff, mo::kCommand, mo::kUnderlineCursorOff,
    };
    if (backlight_) {
        setUp_.insert(setUp_.end(), {mo::kCommand, mo::kBacklightOn, mo::kBacklightForGood});
    } else {
        setUp_.insert(setUp_.end(), {mo::kCommand, mo::kBacklightOff});
    }
    if (contrast_ != kNoContrast) {
        setUp_.insert(setUp_.end(), {mo::kCommand, mo::kContrast, static_cast<uint8_t>(contrast_)});
    }
    setUpWanted_ = true;
    Forget();
}

void SerialDisplay::DeviceSetUpAgain() {
    // A board that restarted has its wrap on and its write position at the top left.
    setUpWanted_ = true;
    module_.LosePosition();
}

void SerialDisplay::Forget() {
    module_.Forget();
    clearWanted_ = true;
    resumeCell_ = 0;
}

void SerialDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    // The base asks only for what its shadow does not show: the same rows again are a rewrite
    // (a panel that may have lost its picture), sent again however sure the link was.
    bool same = glyphDefined_[index];
    for (int32_t row = 0; row < mo::kGlyphRows; ++row) {
        same = same && wantedGlyphs_[index][row] == (rows[row] & kDotMask);
        wantedGlyphs_[index][row] = rows[row] & kDotMask;
    }
    glyphDefined_[index] = true;
    if (same) {
        module_.ForgetGlyph(index);
    }
}

void SerialDisplay::DeviceWriteChar(uint8_t code) {
    // The HD44780 shows codes 8 to 15 as the custom characters 0 to 7, but a module takes 0x08
    // to 0x0D as control codes (backspace, line feed, clear, carriage return): the character
    // goes as its code below 8.
    uint8_t shownCode = code;
    if (code == mo::kCommand) {
        shownCode = kBlank;
    } else if (code >= mo::kCustomChars && code < kMirroredCodes) {
        shownCode = static_cast<uint8_t>(code - mo::kCustomChars);
    }
    // As with the glyphs: the same code again is a rewrite, and the cell is sent again.
    if (wanted_.Contains(cursorColumn_, cursorLine_) &&
        wanted_.Get(cursorColumn_, cursorLine_) == shownCode) {
        module_.ForgetCell(cursorColumn_, cursorLine_);
    }
    wanted_.Set(cursorColumn_, cursorLine_, shownCode);
}

void SerialDisplay::DeviceClear() {
    wanted_.Fill();
    clearWanted_ = true;
}

void SerialDisplay::DeviceSetCursor(int32_t, int32_t) {}

void SerialDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    wanted_.Resize(newColumns, newLines);
    module_.Resize(wanted_.Columns(), wanted_.Lines());
    clearWanted_ = true;
    resumeCell_ = 0;
}

void SerialDisplay::DevicePresent(uint32_t waitMs) {
    if (!link_.IsOpen()) {
        if (!link_.Reopened()) {
            return;
        }
        SetUpModule();
    }
    platform::Clock& clock = platform::Service<platform::Clock>();
    const uint64_t deadline = clock.NowMicros() + waitMs * kMicrosPerMs;
    for (;;) {
        if (!link_.Flush()) {
            return;
        }
        outgoing_.clear();
        bool cleared = false;
        const bool done = Compose(&outgoing_, link_.Room(), &cleared);
        if (!outgoing_.empty() &&
            !link_.Send(outgoing_.data(), static_cast<int32_t>(outgoing_.size()),
                        cleared ? mo::kClearMicros : 0)) {
            return;
        }
        const uint64_t wait = link_.MicrosUntilRoom();
        if (done || clock.NowMicros() + wait > deadline) {
            return;
        }
        clock.Sleep(static_cast<uint32_t>((wait + kMicrosPerMs - 1) / kMicrosPerMs));
    }
}

int32_t SerialDisplay::ChangedCells() const {
    int32_t changed = 0;
    for (int32_t line = 0; line < wanted_.Lines(); ++line) {
        for (int32_t column = 0; column < wanted_.Columns(); ++column) {
            changed += module_.Shows(column, line, wanted_.Get(column, line)) ? 0 : 1;
        }
    }
    return changed;
}

bool SerialDisplay::Compose(std::vector<uint8_t>* out, int32_t room, bool* cleared) {
    if (setUpWanted_) {
        if (room < static_cast<int32_t>(setUp_.size())) {
            return false;
        }
        out->insert(out->end(), setUp_.begin(), setUp_.end());
        room -= static_cast<int32_t>(setUp_.size());
        setUpWanted_ = false;
    }
    if (clearWanted_) {
        // The clear costs two bytes and takes every cell to the blank; it pays when sending the
        // changed cells one by one would cost more than sending the non-blank ones after it.
        int32_t afterClear = 0;
        for (int32_t line = 0; line < wanted_.Lines(); ++line) {
            for (int32_t column = 0; column < wanted_.Columns(); ++column) {
                afterClear += wanted_.Get(column, line) != kBlank ? 1 : 0;
            }
        }
        if (mo::kClearBytes + afterClear < ChangedCells()) {
            // The receiver takes the clear's time too: the bytes after it wait for it.
            const int32_t cost = mo::kClearBytes + link_.BytesOfReceiverTime(mo::kClearMicros);
            if (room < cost) {
                return false;
            }
            out->insert(out->end(), {mo::kCommand, mo::kClear});
            room -= cost;
            *cleared = true;
            module_.Blank(kBlank);
            module_.MoveTo(0, 0);
        }
        clearWanted_ = false;
    }
    return ComposeCells(out, &room);
}

// Glyphs and cells take their turns in one ring, glyphs 0 to 7 first and then the cells line by
// line, from where the last Present stopped: a glyph that changes every tick cannot keep the
// cells from the line, nor the cells the glyphs.
bool SerialDisplay::ComposeCells(std::vector<uint8_t>* out, int32_t* room) {
    const int32_t width = wanted_.Columns();
    const int32_t ring = mo::kCustomChars + width * wanted_.Lines();
    for (int32_t step = 0; step < ring; ++step) {
        const int32_t item = (resumeCell_ + step) % ring;
        const int32_t cell = item - mo::kCustomChars;
        const bool fitted = item < mo::kCustomChars
                                ? ComposeGlyph(item, out, room)
                                : ComposeCell(cell % width, cell / width, out, room);
        if (!fitted) {
            resumeCell_ = item;
            return false;
        }
    }
    resumeCell_ = 0;
    return true;
}

bool SerialDisplay::ComposeGlyph(int32_t index, std::vector<uint8_t>* out, int32_t* room) {
    if (!glyphDefined_[index] || module_.HasGlyph(index, wantedGlyphs_[index], mo::kGlyphRows)) {
        return true;
    }
    if (*room < mo::kDefineCharBytes) {
        return false;
    }
    out->insert(out->end(), {mo::kCommand, mo::kDefineChar, static_cast<uint8_t>(index)});
    out->insert(out->end(), wantedGlyphs_[index], wantedGlyphs_[index] + mo::kGlyphRows);
    module_.RecordGlyph(index, wantedGlyphs_[index], mo::kGlyphRows);
    *room -= mo::kDefineCharBytes;
    // A board's sketch may leave its controller's address in character memory after a
    // definition: the next text is addressed again.
    module_.LosePosition();
    return true;
}

bool SerialDisplay::ComposeCell(int32_t column, int32_t line, std::vector<uint8_t>* out,
                                int32_t* room) {
    const uint8_t code = wanted_.Get(column, line);
    if (module_.Shows(column, line, code)) {
        return true;
    }
    // A short gap on the line is cheaper to write again than to jump over: the write position
    // stands up to kGotoBytes - 1 cells before this one.
    int32_t gap = mo::kGotoBytes;
    for (int32_t before = 0; before < mo::kGotoBytes && before <= column; ++before) {
        gap = module_.At(column - before, line) ? before : gap;
    }
    const bool jump = gap >= mo::kGotoBytes;
    const int32_t cost = (jump ? mo::kGotoBytes : gap) + 1;
    if (*room < cost) {
        return false;
    }
    if (jump) {
        out->insert(out->end(), {mo::kCommand, mo::kGoto, static_cast<uint8_t>(column + 1),
                                 static_cast<uint8_t>(line + 1)});
    } else {
        for (int32_t between = column - gap; between < column; ++between) {
            const uint8_t again = wanted_.Get(between, line);
            out->push_back(again);
            module_.Record(between, line, again);
        }
    }
    out->push_back(code);
    module_.Record(column, line, code);
    *room -= cost;
    // With the wrap off, the module's position past a line's end is no cell of this line.
    if (column + 1 < wanted_.Columns()) {
        module_.MoveTo(column + 1, line);
    } else {
        module_.LosePosition();
    }
    return true;
}

}  // namespace dotmq
