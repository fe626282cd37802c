// An emulated serial LCD module of the Matrix Orbital command set, and the serial line that
// carries bytes to it at a baud rate on the virtual clock.
//
// The module: a grid of cells (up to 40 x 4) showing character codes, 8 custom characters of 8
// rows, a write position, the backlight and the contrast, and the line wrap as the commands of
// display/serial/matrix_orbital.h set them. A byte after the write position has run off the
// end of a line with the wrap off is lost, as on the modules; with the wrap on (the module's
// state at power-up) it goes on at the start of the next line. Unknown commands are ignored.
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
    int32_t Clears() const { return clears_; }

  private:
    void Command(uint8_t command);
    void Text(uint8_t code);
    size_t ArgumentsOf(uint8_t command) const;

    int32_t columns_;
    int32_t lines_;
    std::vector<uint8_t> cells_;
    std::array<std::array<uint8_t, kGlyphRows>, kCustomChars> glyphs_{};
    int32_t column_ = 0;
    int32_t line_ = 0;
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
    // Moves the virtual clock on until every byte written has arrived.
    void Settle();
    // The module's screen after Deliver.
    std::vector<std::string> Screen();

    // The adapter pulled out: writes fail and opens are refused; back in: the module has
    // been powered off and on.
    void Unplug();
    void Plug();
    // Another program holds the port: opens are refused as busy.
    void SetBusy(bool busy) { busy_ = busy; }

    bool IsOpen() const { return open_; }
    uint32_t Baud() const { return baud_; }
    int32_t Opens() const { return opens_; }
    // The bytes written since the line was made (or since ResetCounts).
    int64_t BytesWritten() const { return written_; }
    // The longest any byte waited in the port's buffer before it began to arrive, in us.
    uint64_t LongestQueueMicros() const { return longestQueue_; }
    void ResetCounts();

  private:
    uint64_t NanosPerByte() const;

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
};

}  // namespace dotmq::emu
