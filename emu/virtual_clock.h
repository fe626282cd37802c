// A clock in which time passes only when someone says so: sleeping advances it at once, and the
// emulated hardware advances it by its bus cycles. Tests and benchmarks install it as the Clock
// service, so a 1975 ms banner takes microseconds and every wait can be asserted exactly.
//
// Threads: safe to call from several threads (the worker and a test's thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "plugin/platform/clock.h"
#include "plugin/platform/threads.h"

namespace dotmq::emu {

class VirtualClock final : public platform::Clock {
  public:
    VirtualClock() = default;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void Sleep(uint32_t ms) override;
    // Advances time by iterations x nanosPerSpinIteration.
    void Spin(int32_t iterations) override;
    uint64_t NowMicros() override;
    platform::LocalTime Now() override;

    // Moves time on by `nanos` (the emulated hardware's bus cycles).
    void AdvanceNanos(uint64_t nanos);
    uint64_t NowNanos();

    // The local time that Now() reports; it does not move with the virtual time.
    void SetLocalTime(const platform::LocalTime& time);

    // Every Sleep in order, in milliseconds.
    std::vector<uint32_t> Sleeps();
    // Called (without the clock's lock held) at the start of every Sleep, with its length.
    void OnSleep(std::function<void(uint32_t ms)> hook);

    // What one turn of a spin loop costs; about a turn per nanosecond by default.
    void SetNanosPerSpinIteration(uint64_t nanos);

  private:
    // The time itself needs no lock: every port access moves it, and a lock there would cost
    // more than the emulated access. The lock guards the rest.
    std::atomic<uint64_t> nowNanos_{0};
    std::atomic<uint64_t> nanosPerSpin_{1};
    // The system's own lock, whatever threads service a test has put in force.
    platform::Lock lock_{platform::SystemService<platform::Threads>()};
    platform::LocalTime localTime_;
    std::vector<uint32_t> sleeps_;
    std::function<void(uint32_t)> onSleep_;
};

}  // namespace dotmq::emu
