/*
 * Turns pin levels into bytes and bytes into screen contents. OnPins finds the end of each strobe
 * and passes the byte to Take, which either feeds the pending command or starts on a new byte,
 * then sets the time until which the module is busy. OnPins and StatusPins compare that same time
 * with the caller's, so a driver that waits for Busy to fall loses nothing.
 */
#include "emu/vfd_module.h"

namespace dotmq::emu {

namespace {

constexpr uint8_t kReset = 0x1F;
constexpr uint8_t kClear = 0x0B;
constexpr uint8_t kMoveTo = 0x10;
constexpr uint8_t kDefineChar = 0x03;
constexpr uint8_t kBrightness = 0x04;
constexpr uint8_t kFirstCharacter = 0x20;
constexpr uint8_t kBlank = 0x20;

// Argument bytes that follow each command with arguments.
constexpr size_t kMoveToArguments = 1;      // the position
constexpr size_t kDefineCharArguments = 6;  // the code and five pattern bytes
constexpr size_t kBrightnessArguments = 1;  // the level

// Zero tells Take that the byte starts no command with arguments, so a new command needs a case
// here as well as in Take.
size_t ArgumentsOf(uint8_t command) {
    switch (command) {
        case kMoveTo:
            return kMoveToArguments;
        case kDefineChar:
            return kDefineCharArguments;
        case kBrightness:
            return kBrightnessArguments;
        default:
            return 0;
    }
}

}  // namespace

EmulatedVfdModule::EmulatedVfdModule() {
    Blank();
}

void EmulatedVfdModule::OnPins(const PortPins& pins, uint64_t nowNanos) {
    const bool strobeLow = (pins.control & kPinAutoFeed) == 0;
    const bool risingEdge = strobeLow_ && !strobeLow;
    // Stored before the early returns: the falling edge has to be remembered for the next call to
    // see a rising one.
    strobeLow_ = strobeLow;
    if (!risingEdge) {
        return;
    }
    // The end time itself is free: after a character taken at 1000 ns, a strobe at 3999 is lost
    // and one at 4000 is taken.
    if (stuckBusy_ || nowNanos < busyUntil_) {
        ++lost_;
        return;
    }
    Take(pins.data, nowNanos);
}

int32_t EmulatedVfdModule::DrivenData(uint64_t) {
    return -1;
}

uint8_t EmulatedVfdModule::StatusPins(uint64_t nowNanos) {
    const bool busy = stuckBusy_ || nowNanos < busyUntil_;
    return static_cast<uint8_t>(busy ? kStatusPins : kStatusPins & ~kPinBusy);
}

void EmulatedVfdModule::Take(uint8_t byte, uint64_t nowNanos) {
    received_.push_back(byte);
    uint64_t busy = kByteBusyNanos;
    // While a command is pending every byte is an argument, even 0x1F or 0x0B, so a reset sent in
    // between does not blank the screen.
    if (command_ != 0) {
        arguments_.push_back(byte);
        if (arguments_.size() == ArgumentsOf(command_)) {
            switch (command_) {
                case kMoveTo:
                    // Show writes to cells_ at position_ unchecked, so this test keeps it inside
                    // the array.
                    if (arguments_[0] < kColumns * kLines) {
                        position_ = arguments_[0];
                    }
                    break;
                case kDefineChar:
                    DefineGlyph();
                    break;
                case kBrightness:
                    break;  // the module has one look here: its level is taken and not shown
            }
            command_ = 0;
            arguments_.clear();
        }
    } else if (byte >= kFirstCharacter) {
        Show(byte);
    } else if (byte == kReset || byte == kClear) {
        clears_ += byte == kClear ? 1 : 0;
        Blank();
        busy = kClearBusyNanos;
    } else if (ArgumentsOf(byte) > 0) {
        command_ = byte;
    }
    // 0x13 (the end of the initialisation) and the other codes change nothing visible.
    busyUntil_ = nowNanos + busy;
}

// Leaves glyphs_ alone, so user characters survive a clear and a reset.
void EmulatedVfdModule::Blank() {
    cells_.fill(kBlank);
    position_ = 0;
}

void EmulatedVfdModule::Show(uint8_t code) {
    cells_[position_] = code;
    position_ = (position_ + 1) % (kColumns * kLines);
}

void EmulatedVfdModule::DefineGlyph() {
    const int32_t index = arguments_[0] - kFirstUserCode;
    if (index < 0 || index >= kUserCharCount) {
        return;
    }
    // 35 dots in the five pattern bytes, most significant bit first, row by row.
    std::array<uint8_t, kGlyphRows>& rows = glyphs_[index];
    rows.fill(0);
    // Dot 12, for example, is bit 3 of arguments_[2] and lands in row 2 as 0x04; the last five
    // bits of the fifth byte are unused.
    for (int32_t dot = 0; dot < kGlyphRows * 5; ++dot) {
        const uint8_t pattern = arguments_[1 + dot / 8];
        if ((pattern >> (7 - dot % 8)) & 1) {
            rows[dot / 5] |= static_cast<uint8_t>(0x10 >> (dot % 5));
        }
    }
}

// The line must be 0 to 3; it is not checked.
std::string EmulatedVfdModule::Line(int32_t line) const {
    const auto start = cells_.begin() + line * kColumns;
    return std::string(start, start + kColumns);
}

std::vector<std::string> EmulatedVfdModule::Screen() const {
    std::vector<std::string> screen;
    for (int32_t line = 0; line < kLines; ++line) {
        screen.push_back(Line(line));
    }
    return screen;
}

}  // namespace dotmq::emu
