// The port I/O service when no back end can serve: every read gives 0xFF (the level of
// undriven lines) and writes go nowhere, so a probe finds no parallel port, as on a machine
// without one. Tests and tools put the emulated bus in front of it with ScopedService<PortIo>.
#include "platform/port_io.h"
#include "platform/service.h"

namespace dotmq::platform {

namespace {

class NoPort final : public PortIo {
  public:
    uint8_t In(uint16_t) override { return kUndriven; }
    void Out(uint16_t, uint8_t) override {}

  private:
    static constexpr uint8_t kUndriven = 0xFF;
};

}  // namespace

template <>
PortIo& SystemService<PortIo>() {
    static NoPort service;
    return service;
}

}  // namespace dotmq::platform
