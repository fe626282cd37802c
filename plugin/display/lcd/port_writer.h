// The ways of clocking a byte into an HD44780 panel on the parallel port.
//
// A writer knows the panel's lines (port_lines.h) and how long to wait; it knows nothing of
// instructions, DDRAM or rows. Timed writers wait a fixed time after each byte; busy-flag
// writers read the panel's busy flag before each byte. Enable-first writers raise E, put the
// byte on the data lines and drop E; data-first writers put the byte out first and then pulse
// E, leaving R/W at read.
//
// A writer touches the port only while one of its operations runs; it owns nothing. The LCD
// display owns its writer and replaces it at each open. Threads: one at a time (the host's
// during Init and Quit, the worker's in between).
#pragma once

#include <cstdint>
#include <optional>

#include "plugin/display/parport/port_lines.h"

namespace dotmq {

class PortWriter {
  public:
    virtual ~PortWriter() = default;
    PortWriter(const PortWriter&) = delete;
    PortWriter& operator=(const PortWriter&) = delete;

    // An instruction byte or a data byte, to controller 1 or controller 2.
    virtual void WriteCommand(uint8_t byte) = 0;
    virtual void WriteData(uint8_t byte) = 0;
    virtual void WriteCommand2(uint8_t byte) = 0;
    virtual void WriteData2(uint8_t byte) = 0;
    // The waits of a timed writer: ms slept after an instruction byte, and the wait after a
    // data byte (ms slept or loop turns spun, by writer). An absent one is the writer's own,
    // a wait every HD44780 follows (timed_writers.h). Busy-flag writers ignore them.
    virtual void SetDelays(std::optional<uint32_t> controlDelay,
                           std::optional<uint32_t> dataDelay) = 0;

    // Where the port is: data register at `base`, control register at base + 2.
    void SetPorts(uint16_t base);
    // Whether a byte since the last call went out without the panel having shown that it was
    // ready for it (a busy flag that never cleared), and starts counting afresh. A timed writer
    // cannot tell and always answers false.
    bool TakeUnanswered() {
        const bool was = unanswered_;
        unanswered_ = false;
        return was;
    }

  protected:
    PortWriter() = default;

    // The steps of a sequence: a control value, the byte on the data lines, a read of them.
    void Control(uint8_t value);
    void Data(uint8_t byte);
    uint8_t ReadData();

    // The two orders of the strobe. Enable-first: on, byte, off (the byte latches at off).
    // Data-first: off, byte, on, off, idle.
    void EnableFirst(const lcd_lines::ByteLines& lines, uint8_t byte);
    void DataFirst(const lcd_lines::ByteLines& lines, uint8_t byte);
    // A byte is going out although the panel did not show it was ready.
    void MarkUnanswered() { unanswered_ = true; }

  private:
    uint16_t dataPort_ = 0;
    uint16_t controlPort_ = 0;
    bool unanswered_ = false;
};

}  // namespace dotmq
