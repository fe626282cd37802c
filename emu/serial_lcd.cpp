#include "emu/serial_lcd.h"

#include <cstdio>

#include "plugin/display/serial/matrix_orbital.h"

namespace dotmq::emu {

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kWrapOn = 0x43;      // auto line wrap on
constexpr uint8_t kScrollOn = 0x51;    // auto scroll on
constexpr uint64_t kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr uint64_t kNanosPerSecond = 1000000000;
constexpr uint64_t kNanosPerMicro = 1000;
// Any handle but null: the line has one port.
platform::SerialHandle const kHandle = reinterpret_cast<platform::SerialHandle>(0x5e71a1);

}  // namespace

MatrixOrbitalLcd::MatrixOrbitalLcd(int32_t columns, int32_t lines)
    : columns_(columns), lines_(lines) {
    PowerUp();
}

void MatrixOrbitalLcd::PowerUp() {
    cells_.assign(static_cast<size_t>(columns_ * lines_), kBlank);
    glyphs_ = {};
    column_ = 0;
    line_ = 0;
    wrap_ = true;
    backlight_ = true;
    contrast_ = -1;
    inCommand_ = false;
    command_.clear();
}

size_t MatrixOrbitalLcd::ArgumentsOf(uint8_t command) const {
    switch (command) {
        case mo::kGoto:
            return 2;
        case mo::kDefineChar:
            return 1 + kGlyphRows;
        case mo::kBacklightOn:
        case mo::kContrast:
            return 1;
        default:
            return 0;
    }
}

void MatrixOrbitalLcd::Take(uint8_t byte) {
    received_.push_back(byte);
    if (inCommand_) {
        command_.push_back(byte);
        if (command_.size() == 1 + ArgumentsOf(command_[0])) {
            inCommand_ = false;
            Command(command_[0]);
            command_.clear();
        }
        return;
    }
    if (byte == mo::kCommand) {
        inCommand_ = true;
        return;
    }
    Text(byte);
}

void MatrixOrbitalLcd::Command(uint8_t command) {
    switch (command) {
        case mo::kClear:
            cells_.assign(cells_.size(), kBlank);
            column_ = 0;
            line_ = 0;
            ++clears_;
            break;
        case mo::kGoto:
            // 1-based; a position off the screen is ignored.
            if (command_[1] >= 1 && command_[1] <= columns_ && command_[2] >= 1 &&
                command_[2] <= lines_) {
                column_ = command_[1] - 1;
                line_ = command_[2] - 1;
            }
            break;
        case mo::kDefineChar:
            if (command_[1] < kCustomChars) {
                for (int32_t row = 0; row < kGlyphRows; ++row) {
                    glyphs_[command_[1]][static_cast<size_t>(row)] = command_[2 + row] & 0x1F;
                }
            }
            break;
        case mo::kBacklightOn:
            backlight_ = true;
            break;
        case mo::kBacklightOff:
            backlight_ = false;
            break;
        case mo::kContrast:
            contrast_ = command_[1];
            break;
        case mo::kWrapOff:
            wrap_ = false;
            break;
        case kWrapOn:
            wrap_ = true;
            break;
        case mo::kScrollOff:
        case kScrollOn:
        case mo::kBlockCursorOff:
        case mo::kUnderlineCursorOff:
        default:
            break;
    }
}

void MatrixOrbitalLcd::Text(uint8_t code) {
    if (column_ >= columns_) {
        if (!wrap_) {
            return;
        }
        column_ = 0;
        line_ = (line_ + 1) % lines_;
    }
    cells_[static_cast<size_t>(line_ * columns_ + column_)] = code;
    ++column_;
}

uint8_t MatrixOrbitalLcd::CellCode(int32_t column, int32_t line) const {
    return cells_[static_cast<size_t>(line * columns_ + column)];
}

std::string MatrixOrbitalLcd::Line(int32_t line) const {
    return std::string(cells_.begin() + line * columns_, cells_.begin() + (line + 1) * columns_);
}

std::vector<std::string> MatrixOrbitalLcd::Screen() const {
    std::vector<std::string> screen;
    for (int32_t line = 0; line < lines_; ++line) {
        screen.push_back(Line(line));
    }
    return screen;
}

EmulatedSerialLine::EmulatedSerialLine(VirtualClock& clock, MatrixOrbitalLcd& lcd, std::string name)
    : clock_(clock), lcd_(lcd), name_(std::move(name)) {}

platform::SerialHandle EmulatedSerialLine::Open(const char* name, uint32_t baud, char* reason,
                                                uint32_t reasonSize) {
    const char* refusal = nullptr;
    if (name_ != name || !plugged_) {
        refusal = "The system cannot find the file specified.";
    } else if (busy_ || open_) {
        refusal = "Access is denied.";
    }
    if (refusal != nullptr) {
        std::snprintf(reason, reasonSize, "%s", refusal);
        return nullptr;
    }
    open_ = true;
    baud_ = baud;
    ++opens_;
    return kHandle;
}

uint64_t EmulatedSerialLine::NanosPerByte() const {
    return kBitsPerByte * kNanosPerSecond / baud_;
}

int32_t EmulatedSerialLine::Write(platform::SerialHandle, const uint8_t* bytes, int32_t count) {
    if (!open_ || !plugged_) {
        return -1;
    }
    Deliver();
    const uint64_t now = clock_.NowNanos();
    int32_t taken = 0;
    for (; taken < count && buffer_.size() < kBufferBytes; ++taken) {
        const uint64_t start = lineFreeAt_ > now ? lineFreeAt_ : now;
        const uint64_t waited = (start - now) / kNanosPerMicro;
        longestQueue_ = waited > longestQueue_ ? waited : longestQueue_;
        lineFreeAt_ = start + NanosPerByte();
        buffer_.push_back({bytes[taken], lineFreeAt_});
    }
    written_ += taken;
    return taken;
}

void EmulatedSerialLine::Close(platform::SerialHandle) {
    open_ = false;
}

void EmulatedSerialLine::Deliver() {
    const uint64_t now = clock_.NowNanos();
    while (!buffer_.empty() && buffer_.front().arrivesAt <= now) {
        lcd_.Take(buffer_.front().byte);
        buffer_.pop_front();
    }
}

void EmulatedSerialLine::Settle() {
    const uint64_t now = clock_.NowNanos();
    if (lineFreeAt_ > now) {
        clock_.AdvanceNanos(lineFreeAt_ - now);
    }
    Deliver();
}

std::vector<std::string> EmulatedSerialLine::Screen() {
    Deliver();
    return lcd_.Screen();
}

void EmulatedSerialLine::Unplug() {
    plugged_ = false;
    buffer_.clear();
}

void EmulatedSerialLine::Plug() {
    plugged_ = true;
    open_ = false;
    lcd_.PowerUp();
}

void EmulatedSerialLine::ResetCounts() {
    written_ = 0;
    longestQueue_ = 0;
}

}  // namespace dotmq::emu
