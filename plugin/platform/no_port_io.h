// The port I/O back end of a machine without a parallel port: every read gives 0xFF, as the
// lines of an absent port float high, and writes go nowhere.
#pragma once

#include "plugin/platform/port_io.h"

namespace dotmq::platform {

class NoPortIo final : public PortIo {
  public:
    constexpr NoPortIo() = default;
    uint8_t In(uint16_t) override { return kFloatingLines; }
    void Out(uint16_t, uint8_t) override {}

  private:
    static constexpr uint8_t kFloatingLines = 0xFF;
};

}  // namespace dotmq::platform
