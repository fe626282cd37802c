// The serial line to a panel, paced by the clock for the slower of its two parts: the line
// (baud / 10 bytes a second: a start bit, 8 data bits, a stop bit) and the receiver at its far
// end (a module's firmware, or a small board's program that passes each byte on to its
// HD44780), which takes `bytesPerSecond` and holds at most kReceiverBufferBytes unread. A
// receiver whose buffer overflows loses bytes, and a lost command prefix or argument puts
// command letters on the panel; so the link hands the port no more than that buffer holds
// (and no more than the line carries in kMostQueuedMicros, or kLeastAheadBytes, so nothing stale
// piles up while the panel waits for it).
//
// The link keeps, from the clock, the moment when the receiver will have taken the last byte
// handed over: each byte at the slower rate, a byte's time on the line before the first, and
// the receiver's extra time for a byte that asks for it (a clear of the screen). The room it
// offers is what fits between that moment and the bound from now. After each open it sends
// nothing for the open delay, for boards that restart when the port opens. It reopens a port
// that went away.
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
    // The receive buffer of the small boards (an 8-bit microcontroller's serial library): the
    // most that may be on the way to the receiver and not yet taken.
    static constexpr int32_t kReceiverBufferBytes = 64;
    // The least that may be ahead however slow the line: the longest thing the display sends at
    // once (the set-up, 14 bytes; a glyph, 11) must fit, or at 1200 baud it would never go.
    static constexpr int32_t kLeastAheadBytes = 16;
    // How long after a failed port the link opens it again.
    static constexpr uint64_t kReopenMicros = 2000000;

    SerialLink() = default;
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Opens `name` at `baud` (closing any port open before), paced for a receiver of
    // `bytesPerSecond` (kPaceOfTheBoard: kBoardBytesPerSecond), and sends nothing for
    // `openDelayMs`, now and after each reopen. False when the system refuses, with its reason in
    // `reason`; the link then tries no reopen until the next Open.
    bool Open(const char* name, int32_t baud, int32_t bytesPerSecond, uint32_t openDelayMs,
              char* reason, uint32_t reasonSize);
    void Close();
    bool IsOpen() const { return port_ != nullptr; }

    // For a link whose port failed while in use: true when the retry time has come and the
    // port opened again (the panel behind it may have lost power: set it up afresh).
    bool Reopened();

    // Bytes that Send may take now; 0 without a port and during the open delay.
    int32_t Room();
    // The bytes of room that `micros` of the receiver's time take.
    int32_t BytesOfReceiverTime(uint64_t micros) const;
    // Hands `count` bytes (at most Room()) to the port, which keep the receiver `extraMicros`
    // beyond its rate. What the port does not take at once (or before the open delay is over)
    // is kept and handed over first by the next Send or Flush. False when the port failed: it
    // is closed, and Reopened tries it again later.
    bool Send(const uint8_t* bytes, int32_t count, uint64_t extraMicros = 0);
    // Hands over the bytes kept from an earlier Send; false when the port failed.
    bool Flush();
    // Microseconds until Room() grows, for a caller that waits for it.
    uint64_t MicrosUntilRoom();

  private:
    uint64_t Now() const;
    // The most the receiver may have ahead of it, in its time.
    uint64_t MostAheadMicros() const;
    bool Push();
    void Fail();
    void Opened();

    platform::SerialHandle port_ = nullptr;
    char name_[kSerialPortNameSize] = {};
    int32_t baud_ = 0;
    uint64_t lineTenthsPerByte_ = 0;  // tenths of a microsecond a byte takes on the line
    uint64_t tenthsPerByte_ = 0;      // ... at the slower of the line and the receiver
    uint64_t openDelayMicros_ = 0;
    uint64_t readyAt_ = 0;  // the end of the open delay
    uint64_t takenAt_ = 0;  // when the receiver will have taken what was handed over
    bool retry_ = false;    // the port failed in use: try it again
    uint64_t retryAt_ = 0;
    std::vector<uint8_t> held_;  // taken by Send, not yet by the port
    uint64_t heldExtraMicros_ = 0;
};

}  // namespace dotmq
