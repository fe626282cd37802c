/*
 * Emulates a character LCD that takes text and commands as a byte stream, and the serial line that
 * feeds it. Write gives each byte an arrival time from the baud rate, and Deliver later hands the
 * bytes due by the virtual clock to Take, directly or through a receiver's small buffer. Take
 * either collects a command or puts text into the controller memory from which Screen reads.
 * Nothing runs by itself: the display catches up only when Write, Screen or Settle calls Deliver.
 */
#include "emu/serial_lcd.h"

#include <cstdio>

namespace dotmq::emu {

namespace {

// The command set as the modules' manuals give it: the prefix, then the command byte and its
// arguments.
constexpr uint8_t kPrefix = 0xFE;
constexpr uint8_t kClearScreen = 0x58;
constexpr uint8_t kGoHome = 0x48;
constexpr uint8_t kSetPosition = 0x47;  // column, row from 1
constexpr uint8_t kCursorLeft = 0x4C;
constexpr uint8_t kCursorRight = 0x4D;
constexpr uint8_t kDefineCustom = 0x4E;  // code, 8 rows
constexpr uint8_t kBacklightOn = 0x42;   // minutes
constexpr uint8_t kBacklightOff = 0x46;
constexpr uint8_t kSetContrast = 0x50;   // level
constexpr uint8_t kSaveContrast = 0x91;  // level, kept over power-off
constexpr uint8_t kBrightness = 0x99;    // level
constexpr uint8_t kWrapOn = 0x43;
constexpr uint8_t kWrapOff = 0x44;
constexpr uint8_t kScrollOn = 0x51;
constexpr uint8_t kScrollOff = 0x52;
constexpr uint8_t kUnderlineOn = 0x4A;
constexpr uint8_t kUnderlineOff = 0x4B;
constexpr uint8_t kBlockOn = 0x53;
constexpr uint8_t kBlockOff = 0x54;
constexpr uint8_t kOutputOff = 0x56;      // output number
constexpr uint8_t kOutputOn = 0x57;       // output number
constexpr uint8_t kLargeDigit = 0x23;     // column, digit
constexpr uint8_t kVerticalBar = 0x3D;    // column, length
constexpr uint8_t kHorizontalBar = 0x7C;  // column, row, direction, length

struct CommandShape {
    uint8_t command;
    uint8_t arguments;  // bytes after the command byte
};
// Take relies on these counts to know where a command ends; a wrong count would make it swallow
// text or show arguments as text.
constexpr CommandShape kCommands[] = {
    {kClearScreen, 0},  {kGoHome, 0},       {kSetPosition, 2}, {kCursorLeft, 0},
    {kCursorRight, 0},  {kDefineCustom, 9}, {kBacklightOn, 1}, {kBacklightOff, 0},
    {kSetContrast, 1},  {kSaveContrast, 1}, {kBrightness, 1},  {kWrapOn, 0},
    {kWrapOff, 0},      {kScrollOn, 0},     {kScrollOff, 0},   {kUnderlineOn, 0},
    {kUnderlineOff, 0}, {kBlockOn, 0},      {kBlockOff, 0},    {kOutputOff, 1},
    {kOutputOn, 1},     {kLargeDigit, 2},   {kVerticalBar, 2}, {kHorizontalBar, 4},
};

// Control codes the modules act on instead of showing them.
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kFormFeed = 0x0C;  // clears the screen
constexpr uint8_t kCarriageReturn = 0x0D;

// The HD44780 behind the firmware, in two-line mode.
constexpr int32_t kControllerCells = 80;  // a panel of more cells has a second controller
constexpr int32_t kSecondLine = 0x40;     // DDRAM address of the second display line
constexpr int32_t kLineLength = 0x28;     // 40 addresses a display line

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kDotMask = 0x1F;
constexpr uint64_t kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr uint64_t kNanosPerSecond = 1000000000;
constexpr uint64_t kNanosPerMicro = 1000;
// Any handle but null: the line has one port.
platform::SerialHandle const kHandle = reinterpret_cast<platform::SerialHandle>(0x5e71a1);

size_t ArgumentsOf(uint8_t command) {
    for (const CommandShape& shape : kCommands) {
        if (shape.command == command) {
            return shape.arguments;
        }
    }
    // A command that is not in the table counts as having no arguments, so it ends at once and the
    // next byte is text again.
    return 0;
}

}  // namespace

MatrixOrbitalLcd::MatrixOrbitalLcd(int32_t columns, int32_t lines)
    : columns_(columns), lines_(lines) {
    PowerUp();
}

// Puts back the state of a fresh start, dropping a half-received command, so the next byte is read
// as text or a prefix. The bytes in received_ and the count in clears_ are kept.
void MatrixOrbitalLcd::PowerUp() {
    for (auto& memory : ddram_) {
        memory.fill(kBlank);
    }
    glyphs_ = {};
    MoveTo(0, 0);
    wrap_ = true;
    backlight_ = true;
    contrast_ = -1;
    inCommand_ = false;
    command_.clear();
}

MatrixOrbitalLcd::Address MatrixOrbitalLcd::AddressOf(int32_t column, int32_t line) const {
    const int32_t secondLine = line % 2 == 1 ? kSecondLine : 0;
    // Lines 0 and 2 share a display line of 40: a panel they do not fit has two controllers.
    if (columns_ * lines_ > kControllerCells || (lines_ > 2 && columns_ * 2 > kLineLength)) {
        return {line / 2, secondLine + column};
    }
    return {0, secondLine + (line / 2) * columns_ + column};
}

// Keeps the position and the memory address in step. Callers pass a cell on the screen.
void MatrixOrbitalLcd::MoveTo(int32_t column, int32_t line) {
    column_ = column;
    line_ = line;
    address_ = AddressOf(column, line);
}

void MatrixOrbitalLcd::Take(uint8_t byte) {
    received_.push_back(byte);
    // Inside a command every byte is data, even one equal to the prefix or a control code. The
    // count includes the command byte: a set position ends on its third byte, a clear on its
    // first.
    if (inCommand_) {
        command_.push_back(byte);
        if (command_.size() == 1 + ArgumentsOf(command_[0])) {
            inCommand_ = false;
            Command(command_[0]);
            // Emptied only after Command has run, since that reads its arguments from here.
            command_.clear();
        }
        return;
    }
    switch (byte) {
        case kPrefix:
            inCommand_ = true;
            break;
        case kBackspace:
            if (column_ > 0) {
                // The column can stand at columns_, one past the last cell, after a full line. On
                // 20 columns, 20 goes back to 19, the cell just written.
                MoveTo((column_ < columns_ ? column_ : columns_) - 1, line_);
                // Must follow the move, because address_ now names the cell to blank.
                Memory(address_) = kBlank;
            }
            break;
        case kLineFeed:
            // Keeps the column, pulled back to the last cell if it was past the end; from the last
            // line it goes to the top without scrolling.
            MoveTo(column_ < columns_ ? column_ : columns_ - 1, (line_ + 1) % lines_);
            break;
        case kFormFeed:
            ClearScreen();
            break;
        case kCarriageReturn:
            MoveTo(0, line_);
            break;
        default:
            Text(byte);
            break;
    }
}

void MatrixOrbitalLcd::ClearScreen() {
    for (auto& memory : ddram_) {
        memory.fill(kBlank);
    }
    MoveTo(0, 0);
    // Deliver compares this count before and after a byte to see whether it cleared the screen.
    // Glyphs, wrap and backlight stay as they were.
    ++clears_;
}

void MatrixOrbitalLcd::Command(uint8_t command) {
    switch (command) {
        case kClearScreen:
            ClearScreen();
            break;
        case kGoHome:
            MoveTo(0, 0);
            break;
        case kSetPosition:
            // From 1; a position off the screen is ignored.
            if (command_[1] >= 1 && command_[1] <= columns_ && command_[2] >= 1 &&
                command_[2] <= lines_) {
                MoveTo(command_[1] - 1, command_[2] - 1);
            }
            break;
        case kCursorLeft:
            if (column_ > 0) {
                MoveTo((column_ < columns_ ? column_ : columns_) - 1, line_);
            }
            break;
        case kCursorRight:
            if (column_ + 1 < columns_) {
                MoveTo(column_ + 1, line_);
            }
            break;
        case kDefineCustom:
            // The code is in command_[1] and the rows in command_[2] to command_[9]; a code out of
            // range is ignored, though its rows have been consumed.
            if (command_[1] < kCustomChars) {
                for (int32_t row = 0; row < kGlyphRows; ++row) {
                    glyphs_[command_[1]][static_cast<size_t>(row)] = command_[2 + row] & kDotMask;
                }
            }
            break;
        case kBacklightOn:
            backlight_ = true;
            break;
        case kBacklightOff:
            backlight_ = false;
            break;
        case kSetContrast:
        case kSaveContrast:
            contrast_ = command_[1];
            break;
        case kWrapOn:
            wrap_ = true;
            break;
        case kWrapOff:
            wrap_ = false;
            break;
        // The other commands have no effect here, but their arguments have already been taken off
        // the stream.
        default:
            break;
    }
}

void MatrixOrbitalLcd::Text(uint8_t code) {
    // The wrap waits for the next character: filling the last cell leaves column_ at columns_, and
    // only a further character moves to the next line, or from the last line to the top.
    if (wrap_ && column_ >= columns_) {
        MoveTo(0, (line_ + 1) % lines_);
    }
    Memory(address_) = code;
    // The controller's address counter: the first display line runs on into the second, the
    // second back into the first.
    int32_t next = address_.ddram + 1;
    // So 0x27 is followed by 0x40, and 0x67 by 0.
    next = next == kLineLength ? kSecondLine : next == kSecondLine + kLineLength ? 0 : next;
    address_.ddram = next;
    // The address may now lie outside this line, which does no harm: the wrap above sets it anew
    // through MoveTo before the next write.
    if (wrap_) {
        ++column_;
        return;
    }
    // Without the wrap the firmware counts nothing: the position is the cell that shows the
    // address, if any cell does.
    column_ = columns_;
    for (int32_t line = 0; line < lines_; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            const Address at = AddressOf(column, line);
            if (at.controller == address_.controller && at.ddram == address_.ddram) {
                column_ = column;
                line_ = line;
            }
        }
    }
}

uint8_t MatrixOrbitalLcd::CellCode(int32_t column, int32_t line) const {
    const Address at = AddressOf(column, line);
    return ddram_[static_cast<size_t>(at.controller)][static_cast<size_t>(at.ddram)];
}

std::string MatrixOrbitalLcd::Line(int32_t line) const {
    std::string text;
    for (int32_t column = 0; column < columns_; ++column) {
        text += static_cast<char>(CellCode(column, line));
    }
    return text;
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
    // A wrong name or an unplugged device is reported ahead of a port in use.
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
    // With a boot time set, opening the port restarts the board: the display starts afresh, and
    // bytes that arrive before bootedAt_ are lost.
    if (bootMicros_ > 0) {
        lcd_.PowerUp();
        boardBuffer_.clear();
        bootedAt_ = clock_.NowNanos() + bootMicros_ * kNanosPerMicro;
    }
    return kHandle;
}

uint64_t EmulatedSerialLine::NanosPerByte() const {
    // At 9600 baud this is 1041666 ns, the fraction cut off.
    return kBitsPerByte * kNanosPerSecond / baud_;
}

// Queues as many bytes as fit and returns that number, which may be less than count or 0; a closed
// or unplugged port gives -1.
int32_t EmulatedSerialLine::Write(platform::SerialHandle, const uint8_t* bytes, int32_t count) {
    if (!open_ || !plugged_) {
        return -1;
    }
    // Bytes that have arrived by now leave the buffer first, making room for new ones.
    Deliver();
    const uint64_t now = clock_.NowNanos();
    int32_t taken = 0;
    for (; taken < count && buffer_.size() < kBufferBytes; ++taken) {
        // Bytes follow one another on the line. Two written at once to an idle line at 9600 baud
        // arrive after 1041666 and 2083332 ns, and the second has waited 1041 microseconds.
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

void EmulatedSerialLine::SetReceiver(const Receiver& receiver) {
    hasReceiver_ = true;
    receiver_ = receiver;
}

// Takes the oldest byte off the line, so buffer_ must not be empty. It is lost if the board is
// booting or its buffer is full; without a receiver it goes straight to the display.
void EmulatedSerialLine::Arrive() {
    const InFlight byte = buffer_.front();
    buffer_.pop_front();
    if (byte.arrivesAt < bootedAt_) {
        ++whileBooting_;
    } else if (!hasReceiver_) {
        lcd_.Take(byte.byte);
    } else if (boardBuffer_.size() >= receiver_.bufferBytes) {
        ++overrun_;
    } else {
        boardBuffer_.push_back(byte);
    }
}

// The board takes its oldest byte when that has come and the previous one is finished, whichever
// is later. Needs a byte in boardBuffer_.
uint64_t EmulatedSerialLine::BoardTakesAt() const {
    const uint64_t came = boardBuffer_.front().arrivesAt;
    return boardFreeAt_ > came ? boardFreeAt_ : came;
}

// Plays all events due by now, from the line and from the board's buffer, in order of time. Their
// own times are used rather than the present one, so a late call drops the same bytes as frequent
// calls would.
void EmulatedSerialLine::Deliver() {
    const uint64_t now = clock_.NowNanos();
    for (;;) {
        const bool arrives = !buffer_.empty() && buffer_.front().arrivesAt <= now;
        const bool takes = !boardBuffer_.empty() && BoardTakesAt() <= now;
        // The board frees a place in its buffer before a byte that comes at the same moment.
        if (takes && (!arrives || BoardTakesAt() <= buffer_.front().arrivesAt)) {
            const uint64_t at = BoardTakesAt();
            // Taken before the byte is handled, so that a clear, by command or by form feed, adds
            // its extra time to this byte.
            const int32_t clears = lcd_.Clears();
            lcd_.Take(boardBuffer_.front().byte);
            boardBuffer_.pop_front();
            boardFreeAt_ = at + receiver_.byteMicros * kNanosPerMicro +
                           (lcd_.Clears() != clears ? receiver_.clearMicros * kNanosPerMicro : 0);
        } else if (arrives) {
            Arrive();
        } else {
            return;
        }
    }
}

// Moves the virtual clock from event to event until both buffers are empty, so the caller sees the
// display after everything written has been handled.
void EmulatedSerialLine::Settle() {
    for (;;) {
        Deliver();
        uint64_t next = 0;
        if (!buffer_.empty()) {
            next = buffer_.front().arrivesAt;
        } else if (!boardBuffer_.empty()) {
            next = BoardTakesAt();
        } else {
            return;
        }
        const uint64_t now = clock_.NowNanos();
        if (next > now) {
            clock_.AdvanceNanos(next - now);
        }
    }
}

std::vector<std::string> EmulatedSerialLine::Screen() {
    Deliver();
    return lcd_.Screen();
}

// Bytes on their way are lost. The port still counts as open, but Write fails until the device is
// plugged in and opened again.
void EmulatedSerialLine::Unplug() {
    plugged_ = false;
    buffer_.clear();
    boardBuffer_.clear();
}

void EmulatedSerialLine::Plug() {
    plugged_ = true;
    // The old handle's session is over; left open, the port would refuse the next Open as in use.
    open_ = false;
    lcd_.PowerUp();
}

// The number of opens is not among the counts reset.
void EmulatedSerialLine::ResetCounts() {
    written_ = 0;
    longestQueue_ = 0;
    overrun_ = 0;
    whileBooting_ = 0;
}

}  // namespace dotmq::emu
