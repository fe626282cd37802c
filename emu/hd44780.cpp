/*
 * Turns pin changes on the port into controller cycles, and controller RAM back into visible text.
 * Hd44780Panel::OnPins compares the new pins with the last ones and, when an E line falls, hands
 * the byte to Hd44780::Write or closes a read with EndRead. DrivenData answers from the same
 * remembered pins, so OnPins must have seen a pin change first. For the picture, PanelLayout::At
 * maps a cell to a controller, row and position, and CellCode applies the controller's mode and
 * shift. The caller passes in the time; nothing here waits or reads a clock.
 */
#include "emu/hd44780.h"

namespace dotmq::emu {

namespace {

// Instruction bytes: the highest set bit names the instruction.
constexpr uint8_t kClearDisplay = 0x01;
constexpr uint8_t kReturnHome = 0x02;       // bit 0 is ignored
constexpr uint8_t kEntryMode = 0x04;        // bit 1 I/D (increment), bit 0 S (shift on write)
constexpr uint8_t kDisplayControl = 0x08;   // bit 2 display, bit 1 cursor, bit 0 blink
constexpr uint8_t kShift = 0x10;            // bit 3 S/C (display rather than cursor), bit 2 R/L
constexpr uint8_t kFunctionSet = 0x20;      // bit 4 DL (8 bits), bit 3 N (two lines), bit 2 F
constexpr uint8_t kSetCgramAddress = 0x40;  // low 6 bits the address
constexpr uint8_t kSetDdramAddress = 0x80;  // low 7 bits the address

constexpr uint8_t kBusyFlag = 0x80;
constexpr uint8_t kBlank = 0x20;
constexpr int32_t kTwoLineLength = 40;  // DDRAM positions per display line in two-line mode
constexpr int32_t kOneLineLength = 80;  // in one-line mode
constexpr uint8_t kSecondRow = 0x40;    // DDRAM address of the second display line
constexpr uint8_t kLastOfFirstRow = 0x27;
constexpr uint8_t kLastOfSecondRow = 0x67;
constexpr uint8_t kLastOneLine = 0x4F;

// The panel's pins as the controllers see them.
bool EnableHigh(const PortPins& pins, int32_t controller) {
    return (pins.control & (controller == 0 ? kPinStrobe : kPinSelectIn)) != 0;
}
bool ReadSelected(const PortPins& pins) {
    return (pins.control & kPinAutoFeed) != 0;
}
bool DataSelected(const PortPins& pins) {
    return (pins.control & kPinInitialize) != 0;
}

}  // namespace

std::array<uint8_t, 128> Hd44780::MakeBlank() {
    std::array<uint8_t, 128> blank;
    blank.fill(kBlank);
    return blank;
}

void Hd44780::Write(bool rs, uint8_t byte, uint64_t nowNanos) {
    if (Busy(nowNanos)) {
        ++lostWrites_;
        return;
    }
    uint64_t takes = kExecutionNanos;
    if (rs) {
        WriteRam(byte);
    } else {
        // Masking bit 0 makes both 0x02 and 0x03 count as return home. Other instructions take the
        // short time, even 0x00, which changes nothing.
        if (byte == kClearDisplay || (byte & ~1u) == kReturnHome) {
            takes = kClearHomeNanos;
        }
        Instruction(byte);
    }
    busyUntil_ = nowNanos + takes;
}

// Reading changes no state, so the port may ask repeatedly while E is high; the address counter
// moves only in EndRead.
uint8_t Hd44780::Read(bool rs, uint64_t nowNanos) const {
    if (rs) {
        return addressInCgram_ ? cgram_[address_ & 0x3F] : ddram_[address_ & 0x7F];
    }
    return static_cast<uint8_t>((stuckBusy_ || Busy(nowNanos) ? kBusyFlag : 0) | (address_ & 0x7F));
}

void Hd44780::EndRead(bool rs, uint64_t nowNanos) {
    // A status read leaves busyUntil_ alone, so polling the busy flag does not prolong it. A RAM
    // read that ends while the controller is busy does not move the counter.
    if (rs && !Busy(nowNanos)) {
        MoveAddress(increment_);
        busyUntil_ = nowNanos + kExecutionNanos;
    }
}

// The tests run from bit 7 down, so the first match is the highest set bit and the bits below it
// are operands. Function set 0x38, for example, also carries the bits of kShift and
// kDisplayControl, but it stops at kFunctionSet and selects two lines. In another order it would
// be taken for a shift.
void Hd44780::Instruction(uint8_t byte) {
    if ((byte & kSetDdramAddress) != 0) {
        address_ = byte & 0x7F;
        addressInCgram_ = false;
    } else if ((byte & kSetCgramAddress) != 0) {
        address_ = byte & 0x3F;
        addressInCgram_ = true;
    } else if ((byte & kFunctionSet) != 0) {
        twoLines_ = (byte & 0x08) != 0;
    } else if ((byte & kShift) != 0) {
        const bool right = (byte & 0x04) != 0;
        if ((byte & 0x08) != 0) {
            ShiftDisplay(!right);
        } else {
            MoveAddress(right);
        }
    } else if ((byte & kDisplayControl) != 0) {
        displayOn_ = (byte & 0x04) != 0;
        cursorOn_ = (byte & 0x02) != 0;
        blinkOn_ = (byte & 0x01) != 0;
    } else if ((byte & kEntryMode) != 0) {
        increment_ = (byte & 0x02) != 0;
        shiftOnWrite_ = (byte & 0x01) != 0;
    } else if ((byte & kReturnHome) != 0) {
        address_ = 0;
        addressInCgram_ = false;
        shift_ = 0;
    } else if (byte == kClearDisplay) {
        ddram_.fill(kBlank);
        address_ = 0;
        addressInCgram_ = false;
        // Clearing also puts the entry mode back to increment but leaves shiftOnWrite_ as it was;
        // return home touches neither and keeps DDRAM.
        increment_ = true;
        shift_ = 0;
    }
}

void Hd44780::WriteRam(uint8_t byte) {
    if (addressInCgram_) {
        cgram_[address_ & 0x3F] = byte;
    } else {
        ddram_[address_ & 0x7F] = byte;
        // Shifting left as the address goes up, and right as it goes down, keeps the write
        // position in the same column of the glass. CGRAM writes do not shift.
        if (shiftOnWrite_) {
            ShiftDisplay(increment_);
        }
    }
    MoveAddress(increment_);
}

void Hd44780::MoveAddress(bool increment) {
    if (addressInCgram_) {
        // Adding 63 modulo 64 is one step back: 5 + 63 = 68 is masked to 4, and 0 becomes 63.
        address_ = static_cast<uint8_t>((address_ + (increment ? 1 : 63)) & 0x3F);
        return;
    }
    if (twoLines_) {
        // The two display lines are 0x00-0x27 and 0x40-0x67, run one after the other.
        if (increment) {
            address_ = address_ == kLastOfFirstRow    ? kSecondRow
                       : address_ == kLastOfSecondRow ? 0
                                                      : static_cast<uint8_t>((address_ + 1) & 0x7F);
        } else {
            address_ = address_ == kSecondRow ? kLastOfFirstRow
                       : address_ == 0        ? kLastOfSecondRow
                                              : static_cast<uint8_t>((address_ - 1) & 0x7F);
        }
    } else if (increment) {
        // The test is >= because a set-address instruction can leave the counter above 0x4F, up to
        // 0x7F; the next step up then goes to 0.
        address_ = address_ >= kLastOneLine ? 0 : static_cast<uint8_t>(address_ + 1);
    } else {
        address_ = address_ == 0 ? kLastOneLine : static_cast<uint8_t>(address_ - 1);
    }
}

void Hd44780::ShiftDisplay(bool left) {
    const int32_t length = twoLines_ ? kTwoLineLength : kOneLineLength;
    // Adding length - 1 is a step back that never goes negative: a right shift from 0 gives 39 in
    // two-line mode and 79 in one-line mode.
    shift_ = (shift_ + (left ? 1 : length - 1)) % length;
}

std::array<uint8_t, 8> Hd44780::Glyph(uint8_t code) const {
    std::array<uint8_t, 8> rows{};
    for (int32_t row = 0; row < 8; ++row) {
        // Code 9 counts as 1 and reads CGRAM bytes 8 to 15. The upper three bits of a byte are
        // stored but are no dots.
        rows[row] = static_cast<uint8_t>(cgram_[(code & 7) * 8 + row] & 0x1F);
    }
    return rows;
}

PanelLayout PanelLayout::For(int32_t columns, int32_t lines, OneLineWiring oneLine) {
    switch (WiringFor(columns, lines, oneLine)) {
        case LcdWiring::SplitLine:
            return Split(columns);
        case LcdWiring::TwoControllers:
            return Dual(columns, lines);
        case LcdWiring::OneController:
            break;
    }
    return Rows(columns, lines);
}

PanelLayout PanelLayout::Split(int32_t columns) {
    return PanelLayout(columns, 1, 1, true);
}

PanelLayout PanelLayout::Rows(int32_t columns, int32_t lines) {
    return PanelLayout(columns, lines, 1, false);
}

PanelLayout PanelLayout::Dual(int32_t columns, int32_t lines) {
    return PanelLayout(columns, lines, 2, false);
}

PanelLayout::Cell PanelLayout::At(int32_t column, int32_t line) const {
    // Column 11 of a split line is position 3 of the second row, DDRAM address 0x43.
    if (split_) {
        return {0, column >= 8, column % 8};
    }
    if (controllers_ == 2) {
        return {line / 2, line % 2 == 1, column};
    }
    // Lines 2 and 3 continue lines 0 and 1 in the same DDRAM lines.
    return {0, line % 2 == 1, column + (line / 2) * columns_};
}

Hd44780Panel::Hd44780Panel(const PanelLayout& layout) : layout_(layout) {}

void Hd44780Panel::OnPins(const PortPins& pins, uint64_t nowNanos) {
    // A floating bus (port turned round, nobody driving) reads high.
    const uint8_t bus = pins.dataDriven ? pins.data : 0xFF;
    for (int32_t index = 0; index < layout_.Controllers(); ++index) {
        if (EnableHigh(last_, index) && !EnableHigh(pins, index)) {
            // Falling edge: the cycle is what R/W and RS were while E was high.
            if (ReadSelected(last_)) {
                controllers_[index].EndRead(DataSelected(last_), nowNanos);
            } else {
                Hd44780& controller = controllers_[index];
                // Busy is asked before Write, because a byte that is taken makes the controller
                // busy and would then be recorded as lost.
                transfers.push_back({index, DataSelected(last_), bus, controller.Busy(nowNanos)});
                controller.Write(DataSelected(last_), bus, nowNanos);
            }
        }
    }
    // Stored after the loop, so that both controllers are compared with the same earlier state.
    last_ = pins;
}

int32_t Hd44780Panel::DrivenData(uint64_t nowNanos) {
    if (!ReadSelected(last_)) {
        return -1;
    }
    for (int32_t index = 0; index < layout_.Controllers(); ++index) {
        if (EnableHigh(last_, index)) {
            return controllers_[index].Read(DataSelected(last_), nowNanos);
        }
    }
    return -1;
}

uint8_t Hd44780Panel::StatusPins(uint64_t) {
    return kStatusPins;
}  // no status pin is wired

int32_t Hd44780Panel::CellCode(int32_t column, int32_t line) const {
    const PanelLayout::Cell cell = layout_.At(column, line);
    const Hd44780& controller = controllers_[cell.controller];
    if (!controller.DisplayOn()) {
        return -1;
    }
    uint8_t address = 0;
    if (controller.TwoLineMode()) {
        // The shift wraps within the row: position 15 with a shift of 30 gives 45 % 40 = 5, which
        // is address 0x45 in the second row.
        const int32_t position = (cell.position + controller.DisplayShift()) % kTwoLineLength;
        address = static_cast<uint8_t>((cell.secondRow ? kSecondRow : 0) + position);
    } else {
        // One-line mode scans only the first display line, 80 positions long.
        if (cell.secondRow) {
            return -1;
        }
        address =
            static_cast<uint8_t>((cell.position + controller.DisplayShift()) % kOneLineLength);
    }
    return controller.Ddram(address);
}

std::string Hd44780Panel::Line(int32_t line) const {
    std::string text;
    for (int32_t column = 0; column < layout_.Columns(); ++column) {
        const int32_t code = CellCode(column, line);
        // Custom characters go in as their raw codes, so the text may contain a NUL; rely on its
        // size, not on a terminator.
        text += code < 0 ? ' ' : static_cast<char>(code);
    }
    return text;
}

std::vector<uint8_t> Hd44780Panel::CellGlyph(int32_t column, int32_t line) const {
    const int32_t code = CellCode(column, line);
    if (code < 0 || code >= 16) {
        return {};
    }
    const std::array<uint8_t, 8> rows =
        controllers_[layout_.At(column, line).controller].Glyph(static_cast<uint8_t>(code));
    return std::vector<uint8_t>(rows.begin(), rows.end());
}

void Hd44780Panel::SetStuckBusy(bool stuck) {
    for (Hd44780& controller : controllers_) {
        controller.SetStuckBusy(stuck);
    }
}

uint64_t Hd44780Panel::LostWrites() const {
    return controllers_[0].LostWrites() + controllers_[1].LostWrites();
}

}  // namespace dotmq::emu
