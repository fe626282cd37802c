/*
 * Paces bytes to a serial port by the clock, through takenAt_, the estimated moment when the
 * receiver is done with what the port accepted. A caller opens the link, asks Room, and gives Send
 * no more than that. Send appends to held_, and Push writes from its front and moves takenAt_ on
 * by the bytes the port took. A write error ends in Fail, which closes the port and arms the retry
 * that Reopened carries out.
 */
#include "plugin/display/serial/serial_link.h"

#include <algorithm>
#include <cstdio>

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

constexpr uint64_t kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr uint64_t kTenthMicrosPerSecond = 10000000;
constexpr uint64_t kTenths = 10;
constexpr uint64_t kMicrosPerMs = 1000;

platform::SerialPorts& Ports() {
    return platform::Service<platform::SerialPorts>();
}

}  // namespace

SerialLink::~SerialLink() {
    Close();
}

bool SerialLink::Open(const char* name, int32_t baud, int32_t bytesPerSecond, uint32_t openDelayMs,
                      char* reason, uint32_t reasonSize) {
    Close();
    std::snprintf(name_, sizeof name_, "%s", name);
    baud_ = baud;
    // Counting in tenths keeps the fraction: at 19200 baud a byte takes 5208 tenths, slower than
    // the 3333 of a 3000-byte receiver. `baud` must not be zero.
    lineTenthsPerByte_ = kBitsPerByte * kTenthMicrosPerSecond / static_cast<uint64_t>(baud);
    const uint64_t receiverTenths =
        kTenthMicrosPerSecond /
        static_cast<uint64_t>(bytesPerSecond > 0 ? bytesPerSecond : kBoardBytesPerSecond);
    tenthsPerByte_ = std::max(lineTenthsPerByte_, receiverTenths);
    openDelayMicros_ = uint64_t{openDelayMs} * kMicrosPerMs;
    port_ = Ports().Open(name_, static_cast<uint32_t>(baud_), reason, reasonSize);
    Opened();
    return port_ != nullptr;
}

// Bytes held for an earlier port are dropped, and takenAt_ starts at the end of the delay, so
// nothing counts as ahead then.
void SerialLink::Opened() {
    readyAt_ = Now() + openDelayMicros_;
    takenAt_ = readyAt_;
    held_.clear();
    heldExtraMicros_ = 0;
}

void SerialLink::Close() {
    if (port_ != nullptr) {
        Ports().Close(port_);
        port_ = nullptr;
    }
    held_.clear();
    heldExtraMicros_ = 0;
    retry_ = false;
}

bool SerialLink::Reopened() {
    if (port_ != nullptr || !retry_ || Now() < retryAt_) {
        return false;
    }
    char reason[128];
    port_ = Ports().Open(name_, static_cast<uint32_t>(baud_), reason, sizeof reason);
    Opened();
    retryAt_ = Now() + kReopenMicros;
    // A failed attempt stays armed for another kReopenMicros; a successful one disarms until the
    // next Fail.
    retry_ = port_ == nullptr;
    return port_ != nullptr;
}

uint64_t SerialLink::Now() const {
    return platform::Service<platform::Clock>().NowMicros();
}

// At 19200 baud the line allows 40000 us but 64 bytes take 33331, so the buffer decides. At 1200
// baud the 16-byte minimum, 133332 us, replaces the 40000.
uint64_t SerialLink::MostAheadMicros() const {
    const uint64_t lineBound = std::max(kMostQueuedMicros * tenthsPerByte_ / lineTenthsPerByte_,
                                        uint64_t{kLeastAheadBytes} * tenthsPerByte_ / kTenths);
    return std::min(lineBound, uint64_t{kReceiverBufferBytes} * tenthsPerByte_ / kTenths);
}

// Rounds up, so 2000 us at 5208 tenths a byte costs 4 bytes, not 3. The rate is zero only before
// the first Open.
int32_t SerialLink::BytesOfReceiverTime(uint64_t micros) const {
    return tenthsPerByte_ == 0
               ? 0
               : static_cast<int32_t>((micros * kTenths + tenthsPerByte_ - 1) / tenthsPerByte_);
}

int32_t SerialLink::Room() {
    const uint64_t now = Now();
    if (port_ == nullptr || now < readyAt_) {
        return 0;
    }
    const uint64_t ahead = takenAt_ > now ? takenAt_ - now : 0;
    const uint64_t most = MostAheadMicros();
    if (ahead >= most) {
        return 0;
    }
    // takenAt_ does not include held bytes yet, so they and their extra time come off here, signed
    // so that the result can fall below zero without wrapping.
    const int64_t room = static_cast<int64_t>((most - ahead) * kTenths / tenthsPerByte_) -
                         static_cast<int64_t>(held_.size()) - BytesOfReceiverTime(heldExtraMicros_);
    return room > 0 ? static_cast<int32_t>(room) : 0;
}

uint64_t SerialLink::MicrosUntilRoom() {
    const uint64_t now = Now();
    if (now < readyAt_) {
        return readyAt_ - now;
    }
    const uint64_t ahead = takenAt_ > now ? takenAt_ - now : 0;
    const uint64_t byte = tenthsPerByte_ / kTenths + 1;
    const uint64_t most = MostAheadMicros();
    return ahead + byte > most ? ahead + byte - most : byte;
}

bool SerialLink::Send(const uint8_t* bytes, int32_t count, uint64_t extraMicros) {
    if (port_ == nullptr) {
        return false;
    }
    // New bytes go behind those still held, which keeps commands and their arguments in order.
    held_.insert(held_.end(), bytes, bytes + count);
    heldExtraMicros_ += extraMicros;
    return Push();
}

bool SerialLink::Flush() {
    return port_ != nullptr && Push();
}

bool SerialLink::Push() {
    const uint64_t now = Now();
    if (held_.empty() || now < readyAt_) {
        return true;
    }
    const int32_t taken = Ports().Write(port_, held_.data(), static_cast<int32_t>(held_.size()));
    if (taken < 0) {
        Fail();
        return false;
    }
    // Zero is no failure: the bytes and their extra time stay held for the next Push.
    if (taken == 0) {
        return true;
    }
    // The first byte is on the line for a byte's time before the receiver can take it; the
    // receiver's extra time goes with the first bytes handed over, as they hold the clear.
    const uint64_t start = std::max(takenAt_, now + lineTenthsPerByte_ / kTenths);
    takenAt_ = start + static_cast<uint64_t>(taken) * tenthsPerByte_ / kTenths + heldExtraMicros_;
    heldExtraMicros_ = 0;
    held_.erase(held_.begin(), held_.begin() + taken);
    return true;
}

// Unlike Close, this leaves retry_ set. Held bytes can go because the display sends its set-up and
// whole picture after a reopen.
void SerialLink::Fail() {
    Ports().Close(port_);
    port_ = nullptr;
    held_.clear();
    heldExtraMicros_ = 0;
    retry_ = true;
    retryAt_ = Now() + kReopenMicros;
}

}  // namespace dotmq
