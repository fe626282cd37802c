// The Futaba VFD panel as a character display: 5 x 7 dot cells, 3 user-definable characters,
// 40 x 4 until SetSize says otherwise. Every operation becomes a few bytes of the module's own
// command set, sent through the VfdLink; what the module was last sent is the base's shadow, and
// a byte that went out while the module did not show ready is sent again at its next draw.
//
// Ownership: the display owns its link and its ParallelPort for its whole life. The port's
// registers, saved by each open's probe, are written back when the display is destroyed (at
// library unload), not at Quit.
//
// Threads: as every CharDisplay, one thread at a time; OpenPort and Open on the host's thread
// before the worker starts.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/display/parport/parallel_port.h"
#include "plugin/display/result_codes.h"
#include "plugin/display/vfd/vfd_link.h"
#include "plugin/display/vfd/vfd_settings.h"

namespace dotmq {

class VfdDisplay final : public CharDisplay {
  public:
    VfdDisplay();
    ~VfdDisplay();

    // Chooses the port back end, probes the port at `port` (only to save its registers for the
    // restore), points the link at it and initialises the module; what the module showed is
    // then no longer trusted. Always S_OK: a port or module that does not answer is not
    // reported (the link bounds its waits).
    Result OpenPort(uint16_t port);
    // The VFD module's open: OpenPort on the settings' port. Always S_OK.
    Result Open(const VfdSettings& settings);

  private:
    // Codes 3 to 31 are not characters of the module: refused, nothing sent for them, not even
    // the position of their cell.
    bool DeviceTakes(uint8_t code) const override;
    void DeviceWriteChar(uint8_t code) override;
    void DeviceClear() override;
    // Lines beyond 3 send nothing (the module has 4 lines of 40 positions).
    void DeviceSetCursor(int32_t column, int32_t line) override;
    // Custom characters 0 to 2, rows 0 to 6; the write position is not touched.
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override;
    // The module's write position runs on through its 40 positions a line: to the next line of
    // the grid only when the grid is 40 wide, and never from the last line back to the first.
    bool DeviceRunsOn(int32_t column, int32_t line) const override;
    // A byte of the last operation went out while the module did not show ready.
    void CheckConfirmed();

    VfdLink link_;
    ParallelPort parallelPort_;
};

}  // namespace dotmq
