// An emulated serial LCD module of the Matrix Orbital command set, and the serial line that
// carries bytes to it at a baud rate on the virtual clock.
//
// The module decodes the line with its own table of the commands, written from the modules'
// manuals and never from the plug-in's, so that a wrong byte of the plug-in shows as a wrong
// screen here. It is an HD44780 panel behind the module's firmware: a grid of cells (up to
// 40 x 4) in the controller's display memory, 8 custom characters of 8 rows, a write position,
// the backlight, the contrast and the line wrap.
//
//   | Bytes                  | What the module does                                          |
//   |------------------------|---------------------------------------------------------------|
//   | 0xFE 0x58              | clear the screen, write position to the top left              |
//   | 0xFE 0x48              | write position to the top left                                |
//   | 0xFE 0x47 column row   | write position to column, row (both from 1; off the screen:   |
//   |                        | ignored)                                                      |
//   | 0xFE 0x4C, 0xFE 0x4D   | write position one cell left, right                           |
//   | 0xFE 0x4E code r0..r7  | custom character code 0-7, rows top first, 5 low bits         |
//   | 0xFE 0x42 minutes      | backlight on                                                  |
//   | 0xFE 0x46              | backlight off                                                 |
//   | 0xFE 0x50 level        | contrast                                                      |
//   | 0xFE 0x91 level        | contrast, saved                                               |
//   | 0xFE 0x99 level        | brightness (ignored)                                          |
//   | 0xFE 0x43, 0xFE 0x44   | auto line wrap on, off                                        |
//   | 0xFE 0x51, 0xFE 0x52   | auto scroll on, off (the model never scrolls)                 |
//   | 0xFE 0x4A, 0xFE 0x4B   | underline cursor on, off (not drawn)                          |
//   | 0xFE 0x53, 0xFE 0x54   | blinking block cursor on, off (not drawn)                     |
//   | 0xFE 0x56 n, 0xFE 0x57 n | general purpose output n off, on (ignored)                  |
//   | 0xFE 0x23 column digit | a large digit (ignored)                                       |
//   | 0xFE 0x3D column length| a vertical bar (ignored)                                      |
//   | 0xFE 0x7C column row direction length | a horizontal bar (ignored)                     |
//   | 0xFE other             | ignored, taken as a command without arguments                 |
//   | 0x08                   | backspace: one cell left on the line and blanked              |
//   | 0x0A                   | line feed: the same column of the next line                   |
//   | 0x0C                   | clear the screen, as 0xFE 0x58                                |
//   | 0x0D                   | carriage return: the start of the line                        |
//   | any other byte         | shown at the write position (0 to 7 the custom characters)    |
//
// Past a line's end: with the wrap on (the module's state at power-up) text goes on at the start
// of the next line; with the wrap off the firmware leaves the controller's address counter alone,
// so text runs on through display memory as the controller lays it out: lines 0 and 1 at 0x00
// and 0x40, lines 2 and 3 at 0x00 + width and 0x40 + width, on a second controller for panels
// of more than 80 cells or of three lines wider than 20. On a 20 x 4 row 0 runs into row 2 and row
// 2 into row 1; on a 16 x 2 it runs into memory that no cell shows.
//
// The line: what the plug-in writes waits in the port's buffer and arrives at the module one
// byte per 10 bit times (start, 8 data, stop); a byte arrives when the virtual clock has passed
// its time and the line is looked at (Deliver, or any reading of the screen through the line).
//
// Threads: one thread drives the line and reads the module, or the callers take turns.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "emu/virtual_clock.h"
#include "plugin/platform/serial_port.h"

namespace dotmq::emu {

class MatrixOrbitalLcd {
  public:
    static constexpr int32_t kGlyphRows = 8;
    static constexpr int32_t kCustomChars = 8;

    MatrixOrbitalLcd(int32_t columns, int32_t lines);

    // One byte from the line.
    void Take(uint8_t byte);
    // Power lost and back: blank, wrap on, glyphs and the rest as at power-up.
    void PowerUp();

    int32_t Columns() const { return columns_; }
    int32_t Lines() const { return lines_; }
    // The codes shown on one line, custom characters as 0 to 7.
    std::string Line(int32_t line) const;
    std::vector<std::string> Screen() const;
    uint8_t CellCode(int32_t column, int32_t line) const;
    std::array<uint8_t, kGlyphRows> Glyph(int32_t index) const { return glyphs_[index]; }
    bool Backlight() const { return backlight_; }
    int32_t Contrast() const { return contrast_; }  // -1 until one is set
    bool Wraps() const { return wrap_; }
    // Every byte taken, in order.
    const std::vector<uint8_t>& Received() const { return received_; }
    // Clears of the screen, by command or by 0x0C.
    int32_t Clears() const { return clears_; }

  private:
    // Where a cell sits in the controllers' display memory.
    struct Address {
        int32_t controller;  // 0, or 1 on panels of more than 80 cells
        int32_t ddram;       // 0x00-0x27 the first display line, 0x40-0x67 the second
    };
    Address AddressOf(int32_t column, int32_t line) const;
    // The write position becomes the cell's, or the memory it stands for.
    void MoveTo(int32_t column, int32_t line);
    void Command(uint8_t command);
    void Text(uint8_t code);
    void ClearScreen();
    uint8_t& Memory(const Address& at) {
        return ddram_[static_cast<size_t>(at.controller)][static_cast<size_t>(at.ddram)];
    }

    int32_t columns_;
    int32_t lines_;
    // Display memory of the two controllers, 128 addresses each.
    std::array<std::array<uint8_t, 128>, 2> ddram_{};
    std::array<std::array<uint8_t, kGlyphRows>, kCustomChars> glyphs_{};
    // The write position: the cell the firmware counts (column `columns_` once text ran past
    // the line's end), and the controller's address, which text past the end follows.
    int32_t column_ = 0;
    int32_t line_ = 0;
    Address address_{0, 0};
    bool wrap_ = true;
    bool backlight_ = true;
    int32_t contrast_ = -1;
    bool inCommand_ = false;
    std::vector<uint8_t> command_;  // the command byte and its arguments so far
    std::vector<uint8_t> received_;
    int32_t clears_ = 0;
};

class EmulatedSerialLine final : public platform::SerialPorts {
  public:
    // A port of the system's buffer size; what the port takes beyond it is refused.
    static constexpr size_t kBufferBytes = 4096;

    // The port called `name`, with `lcd` at its far end.
    EmulatedSerialLine(VirtualClock& clock, MatrixOrbitalLcd& lcd, std::string name);

    platform::SerialHandle Open(const char* name, uint32_t baud, char* reason,
                                uint32_t reasonSize) override;
    int32_t Write(platform::SerialHandle port, const uint8_t* bytes, int32_t count) override;
    void Close(platform::SerialHandle port) override;

    // Bytes whose time has come arrive at the module.
    void Deliver();
    // Moves the virtual clock on until every byte written has arrived (and the board, if any,
    // has passed it on).
    void Settle();
    // The module's screen after Deliver.
    std::vector<std::string> Screen();

    // The adapter pulled out: writes fail and opens are refused; back in: the module has
    // been powered off and on.
    void Unplug();
    void Plug();
    // Another program holds the port: opens are refused as busy.
    void SetBusy(bool busy) { busy_ = busy; }

    // A small board between the line and the module, as the microcontroller boards that speak
    // the command set are: a receive buffer of `bufferBytes` that its program empties one byte
    // each `byteMicros` (what it takes to pass a byte on to its HD44780), a clear of the screen
    // keeping it `clearMicros` longer. A byte that arrives while the buffer is full is lost.
    // Without one, every byte reaches the module as it leaves the line.
    struct Receiver {
        size_t bufferBytes;
        uint64_t byteMicros;
        uint64_t clearMicros;
    };
    void SetReceiver(const Receiver& receiver);
    // A board that restarts whenever the port is opened (its reset wired to DTR, which the open
    // raises): the module powers up afresh and takes no byte for `bootMicros`.
    void SetResetOnOpen(uint64_t bootMicros) { bootMicros_ = bootMicros; }

    bool IsOpen() const { return open_; }
    uint32_t Baud() const { return baud_; }
    int32_t Opens() const { return opens_; }
    // The bytes written since the line was made (or since ResetCounts).
    int64_t BytesWritten() const { return written_; }
    // The longest any byte waited in the port's buffer before it began to arrive, in us.
    uint64_t LongestQueueMicros() const { return longestQueue_; }
    // Bytes the board's full buffer lost, and bytes that came while it was starting.
    int64_t OverrunBytes() const { return overrun_; }
    int64_t BytesWhileBooting() const { return whileBooting_; }
    void ResetCounts();

  private:
    uint64_t NanosPerByte() const;
    // The byte at the head of the line arrives: at the module, or in the board's buffer.
    void Arrive();
    // When the board takes the next byte from its buffer; only with bytes there.
    uint64_t BoardTakesAt() const;

    VirtualClock& clock_;
    MatrixOrbitalLcd& lcd_;
    std::string name_;
    bool open_ = false;
    bool plugged_ = true;
    bool busy_ = false;
    uint32_t baud_ = 0;
    int32_t opens_ = 0;
    struct InFlight {
        uint8_t byte;
        uint64_t arrivesAt;  // virtual ns
    };
    std::deque<InFlight> buffer_;
    uint64_t lineFreeAt_ = 0;
    int64_t written_ = 0;
    uint64_t longestQueue_ = 0;

    bool hasReceiver_ = false;
    Receiver receiver_{};
    std::deque<InFlight> boardBuffer_;  // in the board's buffer, with the time each came
    uint64_t boardFreeAt_ = 0;          // virtual ns
    int64_t overrun_ = 0;
    uint64_t bootMicros_ = 0;
    uint64_t bootedAt_ = 0;  // virtual ns
    int64_t whileBooting_ = 0;
};

}  // namespace dotmq::emu
