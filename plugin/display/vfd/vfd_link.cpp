#include "plugin/display/vfd/vfd_link.h"

#include <array>

#include "plugin/platform/clock.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

// Control values written during a byte. Only bit 1 (pin 14, inverted by the port) moves: the
// module takes the byte on the strobe pulse; bits 0, 2 and 3 stay 0, the data lines outputs.
constexpr uint8_t kStrobeLow = 0x02;   // pin 14 low: strobe active
constexpr uint8_t kStrobeHigh = 0x00;  // pin 14 high: strobe idle

// Status bit 7 is the Busy pin inverted by the port: 1 = the module is ready for a byte.
constexpr uint8_t kReady = 0x80;

// While the module is silent, a byte looks at the status this often before it goes out.
constexpr uint32_t kSilentReadyReads = 1;

// The module's command bytes.
constexpr uint8_t kReset = 0x1F;            // sent twice to start the initialisation
constexpr uint8_t kInitialiseEnd = 0x13;    // ends the initialisation
constexpr uint32_t kInitialisePauseMs = 1;  // between the two reset bytes
constexpr uint8_t kClear = 0x0B;            // blank, write position to the top left
constexpr uint8_t kMoveTo = 0x10;           // followed by the position, column + 40 x line
constexpr uint8_t kDefineChar = 0x03;       // followed by the code and five pattern bytes
constexpr uint8_t kFirstUserCode = 0xFC;    // user characters 0, 1, 2 are codes 0xFC to 0xFE
constexpr uint8_t kFirstPrintable = 0x20;   // codes below this are commands, not characters

constexpr int32_t kGlyphRows = 7;   // dot rows of a cell
constexpr uint8_t kRowDots = 0x1F;  // the five dots of a row, bit value 16 leftmost

// The five pattern bytes of a glyph: the dots shifted into a bit stream, most significant bit
// first, and cut into bytes.
std::array<uint8_t, 5> PackGlyph(const uint8_t* rows) {
    std::array<uint8_t, 5> bytes{};
    int32_t bit = 0;
    for (int32_t row = 0; row < kGlyphRows; ++row) {
        for (int32_t dot = 4; dot >= 0; --dot, ++bit) {
            if (((rows[row] & kRowDots) >> dot) & 1) {
                bytes[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
            }
        }
    }
    return bytes;
}

}  // namespace

void VfdLink::SetPorts(uint16_t port) {
    dataPort_ = port;
    statusPort_ = static_cast<uint16_t>(port + ParallelPort::kStatusOffset);
    controlPort_ = static_cast<uint16_t>(port + ParallelPort::kControlOffset);
    silent_ = false;
}

void VfdLink::WaitForReady() {
    platform::PortIo& io = platform::Service<platform::PortIo>();
    const uint32_t bound = silent_ ? kSilentReadyReads : kReadyReads;
    for (uint32_t reads = 0; reads < bound; ++reads) {
        if ((io.In(statusPort_) & kReady) != 0) {
            silent_ = false;
            return;
        }
    }
    silent_ = true;
    unanswered_ = true;
}

void VfdLink::WriteByte(uint8_t byte) {
    WaitForReady();
    platform::PortIo& io = platform::Service<platform::PortIo>();
    io.Out(dataPort_, byte);
    io.Out(controlPort_, kStrobeLow);
    io.Out(controlPort_, kStrobeHigh);
    // The module raises Busy once it has taken the byte; a few reads give it the time to.
    for (uint32_t reads = 0; reads < kAckReads; ++reads) {
        if ((io.In(statusPort_) & kReady) == 0) {
            break;
        }
    }
}

void VfdLink::Initialize() {
    WriteByte(kReset);
    platform::Service<platform::Clock>().Sleep(kInitialisePauseMs);
    WriteByte(kReset);
    WriteByte(kInitialiseEnd);
}

void VfdLink::ClearPanel() {
    WriteByte(kClear);
}

void VfdLink::WriteChar(int32_t code) {
    const uint8_t c = static_cast<uint8_t>(code);
    if (c < kUserCharCount) {
        WriteByte(static_cast<uint8_t>(kFirstUserCode + c));
    } else if (c >= kFirstPrintable) {
        WriteByte(c);
    }
}

void VfdLink::Goto(int32_t column, int32_t line) {
    if (line < 0 || line >= kAddressableLines) {
        return;
    }
    WriteByte(kMoveTo);
    // Unsigned, so that no column can overflow the sum; the byte keeps it modulo 256.
    WriteByte(static_cast<uint8_t>(static_cast<uint32_t>(column) +
                                   static_cast<uint32_t>(kColumnsPerLine * line)));
}

void VfdLink::LoadGlyph(int32_t index, const uint8_t* rows) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kUserCharCount) || rows == nullptr) {
        return;
    }
    WriteByte(kDefineChar);
    WriteByte(static_cast<uint8_t>(kFirstUserCode + index));
    for (uint8_t pattern : PackGlyph(rows)) {
        WriteByte(pattern);
    }
}

}  // namespace dotmq
