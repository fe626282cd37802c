#include "plugin/display/lcd/timed_writers.h"

#include <algorithm>

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

uint32_t AtMost(uint32_t value, uint32_t bound) {
    return value < bound ? value : bound;
}

void SleepMs(uint32_t ms) {
    platform::Service<platform::Clock>().Sleep(ms);
}

// kMaxSpinTurns fits a signed count, so the bounded delay never turns negative here.
void SpinTurns(uint32_t turns) {
    platform::Service<platform::Clock>().Spin(static_cast<int32_t>(turns));
}

// Timing the spin loop: runs of at least kCalibrationRunMicros (far above any clock's
// resolution), from kFirstCalibrationTurns doubled until a run lasts that long, then the fastest
// of kCalibrationRuns runs of that many turns. A run the system interrupted only looks slower,
// and a slower loop would give a spin too short for the panel, so the fastest one counts.
constexpr uint64_t kCalibrationRunMicros = 1000;
constexpr uint32_t kFirstCalibrationTurns = 1000;
constexpr int32_t kCalibrationRuns = 3;

}  // namespace

uint32_t TimedWriter::TurnsLasting(uint32_t micros) {
    platform::Clock& clock = platform::Service<platform::Clock>();
    const auto timed = [&clock](uint32_t turns) {
        const uint64_t start = clock.NowMicros();
        SpinTurns(turns);
        return clock.NowMicros() - start;
    };
    uint32_t turns = kFirstCalibrationTurns;
    uint64_t took = timed(turns);
    while (took < kCalibrationRunMicros && turns <= kMaxSpinTurns / 2) {
        turns *= 2;
        took = timed(turns);
    }
    for (int32_t run = 1; run < kCalibrationRuns; ++run) {
        took = std::min(took, timed(turns));
    }
    if (took == 0) {  // a clock that stands still while the loop turns: the longest spin
        return kMaxSpinTurns;
    }
    const uint64_t needed = (uint64_t{turns} * micros + took - 1) / took;
    return static_cast<uint32_t>(std::min<uint64_t>(needed, kMaxSpinTurns));
}

void TimedWriter::WriteCommand(uint8_t byte) {
    Send(lcd_lines::kCommand1, byte);
    SleepAfterCommand();
}

void TimedWriter::WriteData(uint8_t byte) {
    Send(lcd_lines::kData1, byte);
    WaitAfterData();
}

void TimedWriter::WriteCommand2(uint8_t byte) {
    Send(lcd_lines::kCommand2, byte);
    SleepAfterCommand();
}

void TimedWriter::WriteData2(uint8_t byte) {
    Send(lcd_lines::kData2, byte);
    WaitAfterData();
}

void TimedWriter::SetDelays(std::optional<uint32_t> newControlDelay,
                            std::optional<uint32_t> newDataDelay) {
    controlDelay_ = AtMost(newControlDelay.value_or(kInitialControlDelayMs), kMaxSleepMs);
    dataDelay_ = newDataDelay ? AtMost(*newDataDelay, MaxDataDelay()) : OwnDataDelay();
    ownDataDelay_ = !newDataDelay.has_value();
}

void TimedWriter::SpinAfterData() {
    if (!ownDataDelay_) {
        SpinTurns(dataDelay_);
        return;
    }
    // The writer's own spin is held to the clock as well as timed at SetDelays: a processor that
    // turns the loop faster than it did then (its clock speed raised with the load, a core it no
    // longer shares) would cut the wait short, and a loaded machine lost every fifth byte so.
    // The top-ups are bounded, for a clock that stands still or runs far slower than it did.
    platform::Clock& clock = platform::Service<platform::Clock>();
    const uint64_t start = clock.NowMicros();
    SpinTurns(dataDelay_);
    for (uint32_t topUp = 0; topUp < kMaxOwnSpinTopUps && dataDelay_ < kMaxSpinTurns &&
                             clock.NowMicros() - start < kOwnSpinMicros;
         ++topUp) {
        SpinTurns(dataDelay_ / kOwnSpinTopUps + 1);
    }
}

void TimedWriter::SleepAfterCommand() {
    SleepMs(controlDelay_);
}

void EnableFirstSpinWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    EnableFirst(lines, byte);
}
void EnableFirstSpinWriter::WaitAfterData() {
    SpinAfterData();
}

void EnableFirstSleepWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    EnableFirst(lines, byte);
}
void EnableFirstSleepWriter::WaitAfterData() {
    SleepMs(dataDelay_);
}

void DataFirstSleepWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    DataFirst(lines, byte);
}
void DataFirstSleepWriter::WaitAfterData() {
    SleepMs(dataDelay_);
}

void DataFirstSpinWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    DataFirst(lines, byte);
}
void DataFirstSpinWriter::WaitAfterData() {
    SpinAfterData();
}

}  // namespace dotmq
