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
//
// A delay the settings do not give is the writer's own, a wait every HD44780 follows: 2 ms
// after an instruction (clear and home take 1.52 ms), and after a data byte (37 us) 1 ms on a
// sleep writer or, on a spin writer, the turns that last kOwnSpinMicros on this processor,
// timed against the clock when SetDelays is called (at the LCD module's Init) and topped up
// while the clock shows less. A fixed count of turns would last a few microseconds on a current
// processor and a panel would lose most of what it is sent.
#pragma once

#include <cstdint>
#include <optional>

#include "plugin/display/lcd/port_writer.h"

namespace dotmq {

class TimedWriter : public PortWriter {
  public:
    static constexpr uint32_t kInitialControlDelayMs = 2;
    static constexpr uint32_t kMaxSleepMs = 50;
    static constexpr uint32_t kMaxSpinTurns = 1000000;
    // The least a spin writer's own wait after a data byte lasts: the HD44780's 37 us and a
    // margin.
    static constexpr uint32_t kOwnSpinMicros = 40;
    // The top-up spins of an own wait that fell short are this fraction of its timed turns.
    static constexpr uint32_t kOwnSpinTopUps = 8;
    // At most this many top-ups: four times the timed turns again.
    static constexpr uint32_t kMaxOwnSpinTopUps = 4 * kOwnSpinTopUps;

    void WriteCommand(uint8_t byte) override;
    void WriteData(uint8_t byte) override;
    void WriteCommand2(uint8_t byte) override;
    void WriteData2(uint8_t byte) override;
    // Both delays, each held to its bound; an absent one is the writer's own.
    void SetDelays(std::optional<uint32_t> newControlDelay,
                   std::optional<uint32_t> newDataDelay) override;

  protected:
    explicit TimedWriter(uint32_t initialDataDelay) : dataDelay_(initialDataDelay) {}

    // The strobe sequence of one byte.
    virtual void Send(const lcd_lines::ByteLines& lines, uint8_t byte) = 0;
    // The wait after a data byte, the bound of dataDelay_ and the writer's own dataDelay_.
    virtual void WaitAfterData() = 0;
    virtual uint32_t MaxDataDelay() const = 0;
    virtual uint32_t OwnDataDelay() const = 0;

    void SleepAfterCommand();
    // The spin writers' wait after a data byte: dataDelay_ turns, and for the writer's own delay
    // as many more short spins as the clock shows are needed to make kOwnSpinMicros.
    void SpinAfterData();
    // The spin turns that last at least `micros` on this processor, timed against the clock
    // now, held to kMaxSpinTurns.
    static uint32_t TurnsLasting(uint32_t micros);

    uint32_t controlDelay_ = kInitialControlDelayMs;  // ms slept after an instruction byte
    uint32_t dataDelay_;                              // wait after a data byte
    bool ownDataDelay_ = false;  // dataDelay_ is the writer's own, not the settings'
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
    uint32_t OwnDataDelay() const override { return TurnsLasting(kOwnSpinMicros); }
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
    uint32_t OwnDataDelay() const override { return kInitialDataDelay; }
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
    uint32_t OwnDataDelay() const override { return kInitialDataDelay; }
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
    uint32_t OwnDataDelay() const override { return TurnsLasting(kOwnSpinMicros); }
};

}  // namespace dotmq
