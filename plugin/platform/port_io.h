// Byte access to x86 I/O ports, for the parallel port.
//
// Which back end serves it (an emulated bus, a port driver library, the processor's own
// instructions, or none at all) is chosen when a panel module opens its port. With no back end
// every read gives 0xFF and writes go nowhere, as on a machine without a port. No back end may
// crash the player. Called by one thread at a time (the one that drives the panel).
#pragma once

#include <cstdint>

namespace dotmq::platform {

class PortIo {
  public:
    virtual uint8_t In(uint16_t address) = 0;
    virtual void Out(uint16_t address, uint8_t value) = 0;

  protected:
    ~PortIo() = default;
};

}  // namespace dotmq::platform
