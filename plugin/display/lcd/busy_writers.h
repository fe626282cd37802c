// The busy-flag writers: before each byte they turn the data lines round, raise E with R/W at
// read and poll the controller's busy flag on D7, then write the byte while E stays high. They
// wait only as long as the panel says it is busy, and never sleep.
//
// The wait is bounded, so a panel that never answers cannot hang the worker thread (nor Quit,
// which waits for it): a wait ends after kBusyWaitMicros (over three times the 1.52 ms of the
// slowest HD44780 instruction). After a wait has run out the panel counts as not answering and
// the following waits end after kUnansweredWaitMicros (more than the 37 us of a character),
// so a stuck busy flag costs little, until the flag reads clear again. Either way the byte is
// then written: a panel that cannot report its state may still take it.
#pragma once

#include <cstdint>
#include <optional>

#include "plugin/display/lcd/port_writer.h"

namespace dotmq {

class BusyWriter : public PortWriter {
  public:
    static constexpr uint64_t kBusyWaitMicros = 5000;
    static constexpr uint64_t kUnansweredWaitMicros = 50;

    void WriteCommand(uint8_t byte) override;
    void WriteData(uint8_t byte) override;
    void WriteCommand2(uint8_t byte) override;
    void WriteData2(uint8_t byte) override;
    // Busy-flag writers have no delays.
    void SetDelays(std::optional<uint32_t>, std::optional<uint32_t>) override {}

  protected:
    BusyWriter() = default;

    // The strobe sequence of one byte, from the busy-flag poll on.
    virtual void Send(const lcd_lines::ByteLines& lines, uint8_t byte) = 0;
    // Puts the poll value on the control lines and reads the data lines until D7 (the busy
    // flag) is 0 or the bound of the wait is reached. E stays high afterwards.
    void WaitWhileBusy(const lcd_lines::ByteLines& lines);

  private:
    bool answering_ = true;  // the last wait saw the busy flag clear
};

// Poll, wait, on, byte, off: the byte latches as E drops.
class EnableFirstBusyWriter final : public BusyWriter {
  private:
    void Send(const lcd_lines::ByteLines& lines, uint8_t byte) override;
};

// Poll, wait, on, byte, on again, off, idle: R/W rests at read.
class DataFirstBusyWriter final : public BusyWriter {
  private:
    void Send(const lcd_lines::ByteLines& lines, uint8_t byte) override;
};

}  // namespace dotmq
