// The serial line to a panel, paced by the clock: it hands the port no more bytes than the line
// carries in kMostQueuedMs, so nothing stale piles up in the port's buffer while the panel
// waits for it, and it reopens a port that went away.
//
// The line carries baud / 10 bytes a second (a start bit, 8 data bits, a stop bit). The link
// keeps, from the clock, the moment when the last byte it handed over will have left; the room
// it offers is what fits between that moment and kMostQueuedMs from now.
//
// Ownership: the link owns the port it opened. Threads: one at a time, as its display.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/display/serial/serial_settings.h"
#include "plugin/platform/serial_port.h"

namespace dotmq {

class SerialLink {
  public:
    // At most this much traffic is ahead on the line: two ticks of the default 20 ms, so what a
    // tick sends has left before the tick after next.
    static constexpr uint64_t kMostQueuedMicros = 40000;
    // How long after a failed port the link opens it again.
    static constexpr uint64_t kReopenMicros = 2000000;

    SerialLink() = default;
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Opens `name` at `baud` (closing any port open before). False when the system refuses,
    // with its reason in `reason`; the link then tries no reopen until the next Open.
    bool Open(const char* name, int32_t baud, char* reason, uint32_t reasonSize);
    void Close();
    bool IsOpen() const { return port_ != nullptr; }

    // For a link whose port failed while in use: true when the retry time has come and the
    // port opened again (the panel behind it may have lost power: set it up afresh).
    bool Reopened();

    // Bytes that Send may take now; 0 without a port.
    int32_t Room();
    // Hands `count` bytes (at most Room()) to the port. What the port does not take at once is
    // kept and handed over first by the next Send or Flush. False when the port failed: it is
    // closed, and Reopened tries it again later.
    bool Send(const uint8_t* bytes, int32_t count);
    // Hands over the bytes kept from an earlier Send; false when the port failed.
    bool Flush();
    // Microseconds until Room() grows, for a caller that waits for it.
    uint64_t MicrosUntilRoom();

  private:
    uint64_t Now() const;
    bool Push();
    void Fail();

    platform::SerialHandle port_ = nullptr;
    char name_[kSerialPortNameSize] = {};
    int32_t baud_ = 0;
    uint64_t microsPerByteTimes10_ = 0;  // tenths of a microsecond a byte takes on the line
    uint64_t lineFreeAt_ = 0;            // when the bytes handed over have left the line
    bool retry_ = false;                 // the port failed in use: try it again
    uint64_t retryAt_ = 0;
    std::vector<uint8_t> held_;  // taken by Send, not yet by the port
};

}  // namespace dotmq
