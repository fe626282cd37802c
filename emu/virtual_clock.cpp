/*
 * Adds sleeps, spins and bus time to one nanosecond counter without really waiting. A sleep is
 * recorded and announced to the hook before its time is added.
 */
#include "emu/virtual_clock.h"

namespace dotmq::emu {

void VirtualClock::Sleep(uint32_t ms) {
    std::function<void(uint32_t)> hook;
    {
        platform::LockGuard hold(lock_);
        sleeps_.push_back(ms);
        // Copied so that it runs after the lock is released and may itself call Sleeps or OnSleep.
        hook = onSleep_;
    }
    if (hook) {
        hook(ms);
    }
    // Widened first: 5000 ms is 5,000,000,000 ns, too much for 32 bits.
    AdvanceNanos(static_cast<uint64_t>(ms) * 1000000u);
}

void VirtualClock::Spin(int32_t iterations) {
    // A negative count, cast to unsigned, would throw the time far off.
    if (iterations > 0) {
        nowNanos_ += static_cast<uint64_t>(iterations) * nanosPerSpin_.load();
    }
}

uint64_t VirtualClock::NowMicros() {
    return NowNanos() / 1000u;
}

platform::LocalTime VirtualClock::Now() {
    platform::LockGuard hold(lock_);
    return localTime_;
}

void VirtualClock::AdvanceNanos(uint64_t nanos) {
    nowNanos_ += nanos;
}

uint64_t VirtualClock::NowNanos() {
    return nowNanos_.load();
}

void VirtualClock::SetLocalTime(const platform::LocalTime& time) {
    platform::LockGuard hold(lock_);
    localTime_ = time;
}

std::vector<uint32_t> VirtualClock::Sleeps() {
    platform::LockGuard hold(lock_);
    return sleeps_;
}

void VirtualClock::OnSleep(std::function<void(uint32_t)> hook) {
    platform::LockGuard hold(lock_);
    onSleep_ = std::move(hook);
}

void VirtualClock::SetNanosPerSpinIteration(uint64_t nanos) {
    nanosPerSpin_ = nanos;
}

}  // namespace dotmq::emu
