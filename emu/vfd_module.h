// An emulated Futaba VFD module with an 8-bit parallel input, on the emulated parallel port's
// connector, wired as the VFD display drives it: D0-D7 on pins 2-9, the write strobe on pin 14
// (Auto Feed), the module's Busy output on pin 11.
//
// The model: 4 lines of 40 character positions, one write position (0 to 159, column + 40 x
// line) that advances after each character and runs from the last position back to the first,
// and three user-definable characters at the codes 0xFC to 0xFE. The module takes a byte on the
// rising edge of the strobe (the end of its low pulse) and then holds Busy high for the time the
// byte takes; a strobe while Busy is high is lost, as on the real module. Bytes:
//
//   | Bytes                  | What the module does                                          |
//   |------------------------|---------------------------------------------------------------|
//   | 0x1F                   | reset: blanks the screen, write position 0                    |
//   | 0x13                   | ends the initialisation (no visible change)                   |
//   | 0x0B                   | blanks the screen, write position 0                           |
//   | 0x10, position         | write position = position; one beyond 159 is ignored          |
//   | 0x03, code, 5 patterns | glyph of code 0xFC to 0xFE: 35 dots, rows top first, MSB first |
//   | 0x04, level            | brightness byte                                               |
//   | 0x20 to 0xFF           | shows the character at the write position, which advances     |
//   | any other below 0x20   | ignored                                                       |
//
// Threads: called by the port, on the one thread that drives it; the test reads between calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "emu/parallel_port.h"

namespace dotmq::emu {

class EmulatedVfdModule final : public PortPeripheral {
  public:
    static constexpr int32_t kColumns = 40;
    static constexpr int32_t kLines = 4;
    static constexpr int32_t kGlyphRows = 7;
    static constexpr uint8_t kFirstUserCode = 0xFC;  // user characters 0xFC, 0xFD, 0xFE
    static constexpr int32_t kUserCharCount = 3;

    // How long Busy stays high after a byte, by the kind of byte.
    static constexpr uint64_t kByteBusyNanos = 3000;     // a character or a command argument
    static constexpr uint64_t kClearBusyNanos = 400000;  // 0x0B and 0x1F blank 160 cells

    EmulatedVfdModule();

    void OnPins(const PortPins& pins, uint64_t nowNanos) override;
    int32_t DrivenData(uint64_t nowNanos) override;
    uint8_t StatusPins(uint64_t nowNanos) override;

    // A module that has stopped answering: Busy stays high and no byte is taken.
    void SetStuckBusy(bool stuck) { stuckBusy_ = stuck; }

    // The visible screen: one text per line, the module's character codes as they stand (user
    // characters as 0xFC to 0xFE, blanks as spaces).
    std::string Line(int32_t line) const;
    std::vector<std::string> Screen() const;
    // Dot rows of user character `index` (0 to 2), top row first, bit value 16 leftmost.
    std::array<uint8_t, kGlyphRows> Glyph(int32_t index) const { return glyphs_[index]; }
    int32_t WritePosition() const { return position_; }
    // Every byte the module took, in order; bytes lost to Busy are not among them.
    const std::vector<uint8_t>& Received() const { return received_; }
    // Strobes that came while Busy was high.
    int32_t LostBytes() const { return lost_; }
    // Clear commands (0x0B) taken so far.
    int32_t Clears() const { return clears_; }

  private:
    void Take(uint8_t byte, uint64_t nowNanos);
    void Blank();
    void Show(uint8_t code);
    void DefineGlyph();

    std::array<uint8_t, kColumns * kLines> cells_;
    std::array<std::array<uint8_t, kGlyphRows>, kUserCharCount> glyphs_{};
    int32_t position_ = 0;
    bool strobeLow_ = false;
    bool stuckBusy_ = false;
    uint64_t busyUntil_ = 0;
    // A command waiting for its argument bytes.
    uint8_t command_ = 0;
    std::vector<uint8_t> arguments_;
    std::vector<uint8_t> received_;
    int32_t lost_ = 0;
    int32_t clears_ = 0;
};

}  // namespace dotmq::emu
