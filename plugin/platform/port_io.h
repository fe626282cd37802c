// Byte access to x86 I/O ports, for the parallel port.
//
// Which back end serves it is chosen when a panel module opens its port (OpenPortIo), first that
// can serve:
//   1. an emulated bus that a test or a tool has put in force with ScopedService<PortIo>;
//   2. Windows NT family: the port driver library inpout32.dll (its Inp32 and Out32);
//   3. Windows 9x: the processor's in and out instructions (never on the NT family, where they
//      would fault);
//   4. Linux: a ppdev device, or when asked the processor's instructions after ioperm (see
//      OpenPortIo);
//   5. none: every read gives 0xFF and writes go nowhere, as on a machine without a port, so a
//      probe reports no parallel port.
// No back end may crash the player. Called by one thread at a time (the one that drives the
// panel).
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

// The back ends that can serve; OpenPortIo tries them in the order of the list above.
enum class PortIoBackEnd {
    Emulated,       // a ScopedService<PortIo> is in force; it wins over every other
    DriverLibrary,  // inpout32.dll (Windows NT family)
    Instructions,   // in and out (Windows 9x; Linux after ioperm)
    Ppdev,          // a Linux ppdev device
    None,           // no port: reads 0xFF, writes nothing
};

// Chooses the back end that serves the system's port I/O from now on, for the parallel port
// whose data register is at `base` (status at base + 1, control at base + 2, the ECP extended
// control register at base + 0x402), and returns it. A panel module calls it when it opens its
// port, on the host's thread while no worker thread runs; a later call chooses afresh and lets
// the earlier back end go.
//
// Linux: the environment variable DOTMQ_PARPORT picks the back end. Unset or empty: the ppdev
// device /dev/parport0, else none. A device path (such as /dev/parport1): that ppdev device,
// else none. "ioperm": the processor's instructions on the port's registers, where the kernel
// grants them (x86, a privileged process), else none; they are never used unasked, since they
// reach whatever hardware answers at the address. "none": none. A ppdev device serves the three
// registers from `base`; it cannot reach the ECR, which then reads 0xFF (so a probe finds none),
// and every other address reads 0xFF.
PortIoBackEnd OpenPortIo(uint16_t base);

}  // namespace dotmq::platform
