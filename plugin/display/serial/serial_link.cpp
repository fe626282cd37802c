#include "plugin/display/serial/serial_link.h"

#include <cstdio>

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

constexpr uint64_t kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr uint64_t kTenthMicrosPerSecond = 10000000;

platform::SerialPorts& Ports() {
    return platform::Service<platform::SerialPorts>();
}

}  // namespace

SerialLink::~SerialLink() {
    Close();
}

bool SerialLink::Open(const char* name, int32_t baud, char* reason, uint32_t reasonSize) {
    Close();
    std::snprintf(name_, sizeof name_, "%s", name);
    baud_ = baud;
    microsPerByteTimes10_ = kBitsPerByte * kTenthMicrosPerSecond / static_cast<uint64_t>(baud);
    port_ = Ports().Open(name_, static_cast<uint32_t>(baud_), reason, reasonSize);
    lineFreeAt_ = Now();
    return port_ != nullptr;
}

void SerialLink::Close() {
    if (port_ != nullptr) {
        Ports().Close(port_);
        port_ = nullptr;
    }
    held_.clear();
    retry_ = false;
}

bool SerialLink::Reopened() {
    if (port_ != nullptr || !retry_ || Now() < retryAt_) {
        return false;
    }
    char reason[128];
    port_ = Ports().Open(name_, static_cast<uint32_t>(baud_), reason, sizeof reason);
    lineFreeAt_ = Now();
    retryAt_ = Now() + kReopenMicros;
    retry_ = port_ == nullptr;
    return port_ != nullptr;
}

uint64_t SerialLink::Now() const {
    return platform::Service<platform::Clock>().NowMicros();
}

int32_t SerialLink::Room() {
    if (port_ == nullptr) {
        return 0;
    }
    const uint64_t now = Now();
    const uint64_t ahead = lineFreeAt_ > now ? lineFreeAt_ - now : 0;
    if (ahead >= kMostQueuedMicros) {
        return 0;
    }
    const int64_t room =
        static_cast<int64_t>((kMostQueuedMicros - ahead) * 10 / microsPerByteTimes10_) -
        static_cast<int64_t>(held_.size());
    return room > 0 ? static_cast<int32_t>(room) : 0;
}

uint64_t SerialLink::MicrosUntilRoom() {
    const uint64_t now = Now();
    const uint64_t ahead = lineFreeAt_ > now ? lineFreeAt_ - now : 0;
    const uint64_t byte = microsPerByteTimes10_ / 10 + 1;
    return ahead + byte > kMostQueuedMicros ? ahead + byte - kMostQueuedMicros : byte;
}

bool SerialLink::Send(const uint8_t* bytes, int32_t count) {
    if (port_ == nullptr) {
        return false;
    }
    held_.insert(held_.end(), bytes, bytes + count);
    return Push();
}

bool SerialLink::Flush() {
    return port_ != nullptr && Push();
}

bool SerialLink::Push() {
    if (held_.empty()) {
        return true;
    }
    const int32_t taken = Ports().Write(port_, held_.data(), static_cast<int32_t>(held_.size()));
    if (taken < 0) {
        Fail();
        return false;
    }
    const uint64_t now = Now();
    lineFreeAt_ = (lineFreeAt_ > now ? lineFreeAt_ : now) +
                  static_cast<uint64_t>(taken) * microsPerByteTimes10_ / 10;
    held_.erase(held_.begin(), held_.begin() + taken);
    return true;
}

void SerialLink::Fail() {
    Ports().Close(port_);
    port_ = nullptr;
    held_.clear();
    retry_ = true;
    retryAt_ = Now() + kReopenMicros;
}

}  // namespace dotmq
