// An HD44780 character LCD on the emulated parallel port: one or two controllers and the glass
// they drive, modelled on the controller's datasheet (8-bit interface).
//
// Wiring (the usual parallel-port LCD cable):
//   pin 2-9    D0-D7, both ways
//   pin 1      E of controller 1      (Strobe; the port inverts control bit 0)
//   pin 14     R/W, high = read       (Auto Feed; the port inverts control bit 1)
//   pin 16     RS, high = data        (Initialize; not inverted)
//   pin 17     E of controller 2      (Select In; the port inverts control bit 3)
// A controller takes a byte on the falling edge of its E, with R/W and RS as they stood while E
// was high; with R/W high and E high it drives D0-D7 (busy flag and address counter with RS
// low, the RAM byte at the address counter with RS high).
//
// Timing: every instruction and RAM access keeps the controller busy for 37 us, clear display
// and return home for 1.52 ms (the datasheet's times at 270 kHz). A byte written while the
// controller is busy is lost, as the datasheet allows nothing else. The panel is taken as
// powered up long before (its internal reset is over): DDRAM blank, display off, one-line
// mode, address counter incrementing.
//
// Threads: one thread at a time, like the port it hangs on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "emu/parallel_port.h"
#include "plugin/display/lcd/lcd_wiring.h"

namespace dotmq::emu {

// One HD44780: instruction set, DDRAM, CGRAM, address counter, entry mode and busy flag.
class Hd44780 {
  public:
    static constexpr uint64_t kExecutionNanos = 37000;    // most instructions, RAM reads and writes
    static constexpr uint64_t kClearHomeNanos = 1520000;  // clear display, return home

    // A byte taken at the falling edge of E with R/W low: an instruction (rs false) or RAM
    // data. Lost, and counted, while the controller is busy.
    void Write(bool rs, uint8_t byte, uint64_t nowNanos);
    // What the controller drives while E is high with R/W high: busy flag in bit 7 and the
    // address counter (rs false), or the RAM byte at the address counter (rs true).
    uint8_t Read(bool rs, uint64_t nowNanos) const;
    // The end of a read cycle (falling edge of E, R/W high): a RAM read moves the counter on.
    void EndRead(bool rs, uint64_t nowNanos);

    // Still executing the last instruction or RAM access.
    bool Busy(uint64_t nowNanos) const { return nowNanos < busyUntil_; }
    // When the last instruction or RAM access ends (virtual nanoseconds).
    uint64_t BusyUntil() const { return busyUntil_; }
    // A faulty panel whose busy flag always reads set; it still takes what it is sent when it
    // is really idle.
    void SetStuckBusy(bool stuck) { stuckBusy_ = stuck; }

    uint8_t Ddram(uint8_t address) const { return ddram_[address & 0x7F]; }
    // The 8 dot rows of character code 0-15 (codes 8-15 repeat 0-7), low 5 bits each.
    std::array<uint8_t, 8> Glyph(uint8_t code) const;
    bool DisplayOn() const { return displayOn_; }
    bool CursorOn() const { return cursorOn_; }
    bool BlinkOn() const { return blinkOn_; }
    bool TwoLineMode() const { return twoLines_; }
    // Characters the display has been shifted left by (modulo the line length).
    int32_t DisplayShift() const { return shift_; }
    uint8_t AddressCounter() const { return address_; }

    uint64_t LostWrites() const { return lostWrites_; }

  private:
    void Instruction(uint8_t byte);
    void WriteRam(uint8_t byte);
    void MoveAddress(bool increment);
    void ShiftDisplay(bool left);

    std::array<uint8_t, 128> ddram_ = MakeBlank();
    std::array<uint8_t, 64> cgram_{};
    uint8_t address_ = 0;
    bool addressInCgram_ = false;
    bool increment_ = true;      // entry mode I/D
    bool shiftOnWrite_ = false;  // entry mode S
    bool displayOn_ = false;
    bool cursorOn_ = false;
    bool blinkOn_ = false;
    bool twoLines_ = false;
    int32_t shift_ = 0;
    uint64_t busyUntil_ = 0;
    bool stuckBusy_ = false;
    uint64_t lostWrites_ = 0;

    static std::array<uint8_t, 128> MakeBlank();
};

// Where each visible cell of a panel's glass sits: which controller and which DDRAM position.
class PanelLayout {
  public:
    // The glass that a panel of columns x lines is wired as (display/lcd/lcd_wiring.h): one of
    // the three below.
    static PanelLayout For(int32_t columns, int32_t lines,
                           OneLineWiring oneLine = OneLineWiring::Halves);
    // One line wired as two display lines of 8 (16 x 1): columns 0-7 at 0x00-0x07, 8-15 at
    // 0x40-0x47.
    static PanelLayout Split(int32_t columns);
    // One controller, lines at 0x00, 0x40, then 0x00 + columns and 0x40 + columns (16 x 4 at
    // 0x10 and 0x50, 20 x 4 at 0x14 and 0x54).
    static PanelLayout Rows(int32_t columns, int32_t lines);
    // Two controllers: lines 0 and 1 on the first (0x00, 0x40), 2 and 3 on the second.
    static PanelLayout Dual(int32_t columns, int32_t lines);

    int32_t Columns() const { return columns_; }
    int32_t Lines() const { return lines_; }
    int32_t Controllers() const { return controllers_; }
    struct Cell {
        int32_t controller;  // 0 or 1
        bool secondRow;      // on the controller's second display line (DDRAM 0x40 upward)
        int32_t position;    // 0-39 within that display line (before any display shift)
    };
    Cell At(int32_t column, int32_t line) const;

  private:
    PanelLayout(int32_t columns, int32_t lines, int32_t controllers, bool split)
        : columns_(columns), lines_(lines), controllers_(controllers), split_(split) {}
    int32_t columns_;
    int32_t lines_;
    int32_t controllers_;
    bool split_;
};

// The panel: its controllers on the port's pins, and what a person sees on it.
class Hd44780Panel final : public PortPeripheral {
  public:
    explicit Hd44780Panel(const PanelLayout& layout);

    void OnPins(const PortPins& pins, uint64_t nowNanos) override;
    int32_t DrivenData(uint64_t nowNanos) override;
    uint8_t StatusPins(uint64_t nowNanos) override;

    // The character codes visible on one line, a space for every dark cell (display off, or
    // a line the controller does not scan in one-line mode).
    std::string Line(int32_t line) const;
    // The code visible in one cell, or -1 when the cell is dark.
    int32_t CellCode(int32_t column, int32_t line) const;
    // The dots of a cell that shows a custom character (codes 0-15); empty for a dark cell or a
    // character from the ROM.
    std::vector<uint8_t> CellGlyph(int32_t column, int32_t line) const;

    Hd44780& Controller(int32_t index) { return controllers_[index]; }
    const PanelLayout& Layout() const { return layout_; }
    void SetStuckBusy(bool stuck);
    // Bytes lost on all controllers because they arrived while busy.
    uint64_t LostWrites() const;

    // Every byte written to a controller, in order, taken or lost.
    struct Transfer {
        int32_t controller;  // 0 or 1
        bool data;           // RS high: a RAM byte, else an instruction
        uint8_t byte;
        bool lost;  // arrived while the controller was busy
    };
    std::vector<Transfer> transfers;

  private:
    PanelLayout layout_;
    std::array<Hd44780, 2> controllers_;
    PortPins last_;
};

}  // namespace dotmq::emu
