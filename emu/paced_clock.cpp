/*
 * Ties a virtual clock to real time by sleeping whenever the virtual side runs ahead. Keep does
 * the waiting, for the steps of the player's own Sleep and for callers that pass it their virtual
 * time. Both start points are taken in the constructor, and Now builds local time from one of
 * them.
 */
#include "emu/paced_clock.h"

#include <chrono>

#include "local_time.h"

namespace dotmq::emu {

namespace {

constexpr uint64_t kNanosPerMicro = 1000;
constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kMicrosPerSecond = 1000000;

uint64_t RealMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

PacedClock::PacedClock(double speed)
    : speed_(speed), startRealMicros_(RealMicros()), startLocal_(std::time(nullptr)) {}

void PacedClock::WhileThePlayerSleeps(uint32_t stepMs, std::function<void()> step) {
    sleepStepMs_ = stepMs;
    sleepStep_ = std::move(step);
}

void PacedClock::Sleep(uint32_t ms) {
    // The plug-in's threads sleep in bus time, which the player's steps hold to the pace.
    if (std::this_thread::get_id() != player_ || speed_ <= 0 || !sleepStep_ || sleepStepMs_ == 0) {
        clock_.AdvanceNanos(static_cast<uint64_t>(ms) * kMicrosPerMilli * kNanosPerMicro);
        return;
    }
    // A sleep of 250 ms in steps of 100 runs as 100, 100 and 50. Each step is shown only after
    // real time has caught up with it.
    for (uint32_t slept = 0; slept < ms; slept += sleepStepMs_) {
        const uint32_t step = ms - slept < sleepStepMs_ ? ms - slept : sleepStepMs_;
        clock_.AdvanceNanos(static_cast<uint64_t>(step) * kMicrosPerMilli * kNanosPerMicro);
        Keep(clock_.NowMicros());
        sleepStep_();
    }
}

platform::LocalTime PacedClock::Now() {
    const uint64_t micros = clock_.NowMicros();
    const std::time_t seconds = startLocal_ + static_cast<std::time_t>(micros / kMicrosPerSecond);
    return platform::LocalTimeAt(seconds,
                                 static_cast<int32_t>(micros % kMicrosPerSecond / kMicrosPerMilli));
}

void PacedClock::Keep(uint64_t virtualMicros) {
    if (speed_ <= 0) {
        return;
    }
    // Counted from the start rather than from the last call, so oversleeping does not add up. At
    // speed 2, virtual second 10 is due 5 real seconds after the start.
    const uint64_t due = startRealMicros_ + static_cast<uint64_t>(virtualMicros / speed_);
    const uint64_t now = RealMicros();
    if (due > now) {
        std::this_thread::sleep_for(std::chrono::microseconds(due - now));
    }
}

}  // namespace dotmq::emu
