// The clock of a preview: a virtual clock that the emulated panel, the plug-in's threads and the
// player all follow, held to real time at a chosen pace, or let run as fast as the machine can.
//
// As the Clock service: a sleep moves the virtual clock on at once, except on the player's thread
// (the one that made the clock) at a pace, where it passes step by step as real time passes;
// local time is the real local time at the start plus the virtual time passed. As the Pace of
// SteppedThreads it holds each step of the plug-in's threads back until real time reaches it.
//
// Threads: WhileThePlayerSleeps on the player's thread before any other thread uses the clock;
// the rest from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <thread>

#include "emu/stepped_threads.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/clock.h"

namespace dotmq::emu {

class PacedClock final : public platform::Clock, public Pace {
  public:
    // `speed`: virtual seconds per real second, at most 1000 and no less than a hundredth (the
    // preview refuses others); 0 or below: as fast as possible.
    explicit PacedClock(double speed);
    PacedClock(const PacedClock&) = delete;
    PacedClock& operator=(const PacedClock&) = delete;

    // The clock the emulated hardware advances with its bus cycles.
    VirtualClock& Virtual() { return clock_; }

    // At a pace, a sleep on the player's thread (the start-up banner holds up Init so) passes
    // in steps of `stepMs`, with `step` called after each, so the player can show the panel
    // meanwhile. `step` runs on the player's thread.
    void WhileThePlayerSleeps(uint32_t stepMs, std::function<void()> step);

    void Sleep(uint32_t ms) override;
    void Spin(int32_t iterations) override { clock_.Spin(iterations); }
    uint64_t NowMicros() override { return clock_.NowMicros(); }
    platform::LocalTime Now() override;

    void Keep(uint64_t virtualMicros) override;

  private:
    VirtualClock clock_;
    double speed_;
    std::thread::id player_ = std::this_thread::get_id();
    uint32_t sleepStepMs_ = 0;
    std::function<void()> sleepStep_;
    uint64_t startRealMicros_;
    std::time_t startLocal_;
};

}  // namespace dotmq::emu
