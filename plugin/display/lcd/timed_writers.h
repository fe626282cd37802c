// The timed writers: they send each byte blind and then wait a fixed time for the panel, a
// sleep of controlDelay_ ms after an instruction byte and dataDelay_ (ms slept, or loop turns
// spun) after a data byte.
//
// The delays come from the settings, where a negative number arrives here as a huge one and
// the platform would take the largest sleep as endless. So each delay is held to a bound far
// above what any HD44780 needs (its slowest instruction takes 1.52 ms): kMaxSleepMs for the
// sleeps, kMaxSpinTurns for the spins. A wrong setting makes the panel slow, never frozen.
//
// A spin is the clock's Spin, a loop that really turns every time (its counter is volatile);
// what a turn costs depends on the processor, a few nanoseconds on a current one.
#pragma once

#include <cstdint>

#include "plugin/display/lcd/port_writer.h"

namespace dotmq {

class TimedWriter : public PortWriter {
  public:
    static constexpr uint32_t kInitialControlDelayMs = 2;
    static constexpr uint32_t kMaxSleepMs = 50;
    static constexpr uint32_t kMaxSpinTurns = 1000000;

    void WriteCommand(uint8_t byte) override;
    void WriteData(uint8_t byte) override;
    void WriteCommand2(uint8_t byte) override;
    void WriteData2(uint8_t byte) override;
    // Both delays, each held to its bound.
    void SetDelays(uint32_t newControlDelay, uint32_t newDataDelay) override;

  protected:
    explicit TimedWriter(uint32_t initialDataDelay) : dataDelay_(initialDataDelay) {}

    // The strobe sequence of one byte.
    virtual void Send(const lcd_lines::ByteLines& lines, uint8_t byte) = 0;
    // The wait after a data byte, and the bound of dataDelay_.
    virtual void WaitAfterData() = 0;
    virtual uint32_t MaxDataDelay() const = 0;

    void SleepAfterCommand();

    uint32_t controlDelay_ = kInitialControlDelayMs;  // ms slept after an instruction byte
    uint32_t dataDelay_;                              // wait after a data byte
};

// Enable-first strobe, spins dataDelay_ loop turns after a data byte.
class EnableFirstSpinWriter final : public TimedWriter {
  public:
    static constexpr uint32_t kInitialDataDelay = 5000;  // loop turns
    EnableFirstSpinWriter() : TimedWriter(kInitialDataDelay) {}

  private:
    void Send(const lcd_lines::ByteLines& lines, uint8_t byte) override;
    void WaitAfterData() override;
    uint32_t MaxDataDelay() const override { return kMaxSpinTurns; }
};

// Enable-first strobe, sleeps dataDelay_ ms after a data byte.
class EnableFirstSleepWriter final : public TimedWriter {
  public:
    static constexpr uint32_t kInitialDataDelay = 1;  // ms
    EnableFirstSleepWriter() : TimedWriter(kInitialDataDelay) {}

  private:
    void Send(const lcd_lines::ByteLines& lines, uint8_t byte) override;
    void WaitAfterData() override;
    uint32_t MaxDataDelay() const override { return kMaxSleepMs; }
};

// Data-first strobe, sleeps dataDelay_ ms after a data byte.
class DataFirstSleepWriter final : public TimedWriter {
  public:
    static constexpr uint32_t kInitialDataDelay = 1;  // ms
    DataFirstSleepWriter() : TimedWriter(kInitialDataDelay) {}

  private:
    void Send(const lcd_lines::ByteLines& lines, uint8_t byte) override;
    void WaitAfterData() override;
    uint32_t MaxDataDelay() const override { return kMaxSleepMs; }
};

// Data-first strobe, spins dataDelay_ loop turns after a data byte.
class DataFirstSpinWriter final : public TimedWriter {
  public:
    static constexpr uint32_t kInitialDataDelay = 5000;  // loop turns
    DataFirstSpinWriter() : TimedWriter(kInitialDataDelay) {}

  private:
    void Send(const lcd_lines::ByteLines& lines, uint8_t byte) override;
    void WaitAfterData() override;
    uint32_t MaxDataDelay() const override { return kMaxSpinTurns; }
};

}  // namespace dotmq
