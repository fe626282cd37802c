// The byte link to a Futaba VFD module with an 8-bit parallel input on the PC parallel port,
// and the module's command set as the display uses it.
//
// Wiring (port register bits; the port inverts control bit 1 and status bit 7):
//
//   | Register bit       | Pin                  | Module signal                             |
//   |--------------------|----------------------|-------------------------------------------|
//   | data bits 0-7      | 2-9                  | D0-D7                                     |
//   | control bit 1      | 14 (Auto Feed, inv.) | write strobe: control 0x02 pulls it low   |
//   | control bits 0,2,3 | 1, 16, 17            | unused; held at 0 while writing           |
//   | status bit 7       | 11 (Busy, inverted)  | module busy: bit 7 = 0 while it is busy   |
//
// Each byte goes out with a handshake instead of fixed delays: wait for ready, put the byte on
// the data lines, pulse the strobe, and give the module a few status reads to raise Busy.
//
// A module that never shows ready (none connected, or switched off: the Busy line floats high) must
// not hold the panel's thread: the first byte that finds no ready within kReadyReads status reads
// marks the module as silent, and while it is silent every byte looks at the status only once
// before it goes out. As soon as the module shows ready again the full wait comes back; SetPorts
// also brings it back, so each open gives the module its full chance. A dead panel therefore costs
// one long wait per open and a handful of port accesses per byte after it.
//
// Threads: none of its own; used by one thread at a time (the display's).
#pragma once

#include <cstdint>

#include "plugin/display/parport/parallel_port.h"

namespace dotmq {

class VfdLink {
  public:
    static constexpr uint32_t kAckReads = 8;         // status reads spent on the acknowledge
    static constexpr uint32_t kReadyReads = 64200;   // status reads spent waiting for ready
    static constexpr int32_t kUserCharCount = 3;     // definable characters, codes 0xFC to 0xFE
    static constexpr int32_t kColumnsPerLine = 40;   // the module's write positions per line
    static constexpr int32_t kAddressableLines = 4;  // lines that Goto can reach

    // Data register at `port`, status at port + 1, control at port + 2; the module counts as
    // answering again.
    void SetPorts(uint16_t port);
    // One byte with the handshake described above.
    void WriteByte(uint8_t byte);

    // The module's initialisation: 0x1F, a 1 ms pause, 0x1F, 0x13.
    void Initialize();
    // Blanks the module and puts its write position at the top left.
    void ClearPanel();
    // Shows the character in the low 8 bits of `code` at the write position, which advances:
    // 0 to 2 are the user characters (sent as 0xFC to 0xFE); 3 to 31 are not characters of the
    // module and send nothing.
    void WriteChar(int32_t code);
    // Moves the write position to column + 40 x line (modulo 256), for lines 0 to 3; any other
    // line sends nothing.
    void Goto(int32_t column, int32_t line);
    // Gives user character `index` (0 to 2) the glyph of rows 0 to 6 (low 5 bits each, bit value
    // 16 the leftmost dot): the 35 dots go out row by row, top row first, most significant bit
    // first, in five pattern bytes whose last five bits are 0. Any other index sends nothing.
    void LoadGlyph(int32_t index, const uint8_t* rows);
    // Whether a byte since the last call went out without the module having shown ready for
    // it, and starts counting afresh.
    bool TakeUnanswered() {
        const bool was = unanswered_;
        unanswered_ = false;
        return was;
    }

  private:
    // Reads the status until the module shows ready, within the bound that applies now.
    void WaitForReady();

    uint16_t dataPort_ = kUsualPortBase;
    uint16_t statusPort_ = kUsualPortBase + ParallelPort::kStatusOffset;
    uint16_t controlPort_ = kUsualPortBase + ParallelPort::kControlOffset;
    bool silent_ = false;      // the last full wait for ready ran out
    bool unanswered_ = false;  // a byte went out without ready since TakeUnanswered
};

}  // namespace dotmq
