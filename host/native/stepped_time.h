// The time of a preview: one virtual clock that the emulated panel, the plug-in's threads and
// the player all follow, so a preview runs in real time, at any speed, or as fast as the
// machine can, and shows the same thing at the same moment whatever the pace.
//
// The player's thread drives: RunUntil moves the virtual clock on from one moment to the next
// at which something is due (a tick of the plug-in's worker, the player's next step) and lets
// the plug-in's threads run one at a time, waiting until each is waiting again. So a tick's own
// work (the panel's bus cycles and busy waits, which advance the clock as they happen) counts
// in virtual time as it would on the hardware, and nothing runs beside the player's step.
//
// As the Clock service: Sleep moves the virtual clock on at once (on the player's thread, at a
// pace, step by step as real time passes); local time is the real local time at the start plus the
// virtual time passed. As the Threads service: threads started through it that wait with a time-out
// wait in virtual time, and a join of one of them is counted in virtual time too: it lasts as long
// as the thread works, however long that takes in real time, and while the thread waits the
// player's thread moves the clock on for it, up to the time-out. Every other wait and all the
// rest go to the system's threads.
//
// Threads: RunUntil on the player's thread only; the services from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "emu/virtual_clock.h"
#include "platform/clock.h"
#include "platform/threads.h"

namespace dotmq::host {

class SteppedTime final : public platform::Clock, public platform::Threads {
  public:
    // `speed`: virtual seconds per real second, at most 1000 and no less than a hundredth (the
    // preview refuses others); 0 or below: as fast as possible.
    explicit SteppedTime(double speed);
    SteppedTime(const SteppedTime&) = delete;
    SteppedTime& operator=(const SteppedTime&) = delete;

    // The clock the emulated hardware advances with its bus cycles.
    emu::VirtualClock& Virtual() { return clock_; }
    uint64_t NowMicros() override { return clock_.NowMicros(); }

    // Runs the plug-in's waiting threads until virtual time reaches `micros`. When
    // `awaitThread` is set it first waits (real time, at most a few seconds) until the
    // thread started last has begun to wait, so a worker started just now is not left behind.
    // `meanwhile`, when given, is called once on this thread before the return, while a plug-in
    // thread runs where there is one: work of the player's that touches nothing of the plug-in's.
    void RunUntil(uint64_t micros, bool awaitThread,
                  const std::function<void()>& meanwhile = nullptr);

    // At a pace, a sleep on the player's thread (the start-up banner holds up Init so) passes
    // in steps of `stepMs`, with `step` called after each, so the player can show the panel
    // meanwhile. `step` runs on the player's thread.
    void WhileThePlayerSleeps(uint32_t stepMs, std::function<void()> step);

    void Sleep(uint32_t ms) override;
    void Spin(int32_t iterations) override { clock_.Spin(iterations); }
    platform::LocalTime Now() override;

    platform::EventHandle MakeEvent() override;
    void SetEvent(platform::EventHandle event) override;
    void ResetEvent(platform::EventHandle event) override;
    platform::WaitResult Wait(platform::EventHandle event, uint32_t timeoutMs) override;
    void CloseEvent(platform::EventHandle event) override;
    platform::ThreadHandle StartThread(platform::ThreadBody body, void* context,
                                       uint32_t* threadId) override;
    bool Join(platform::ThreadHandle thread, uint32_t timeoutMs) override;
    void Terminate(platform::ThreadHandle thread, uint32_t exitCode) override;
    void CloseThread(platform::ThreadHandle thread) override;
    platform::LockHandle MakeLock() override;
    void EnterLock(platform::LockHandle lock) override;
    void LeaveLock(platform::LockHandle lock) override;
    void DeleteLock(platform::LockHandle lock) override;

    // True while a thread started here has not left this object (one that a join gave up on
    // waits in it still): the object must then outlive the run.
    bool AnyThreadInside();

  private:
    struct Waiter {
        uint64_t deadlineMicros = 0;
        bool waiting = false;
        platform::EventHandle event = nullptr;  // what it waits for
    };
    // A thread started here, from its start until this object goes: the thread reaches its
    // own through a thread-local pointer, a join through the handle.
    struct Start {
        SteppedTime* self = nullptr;
        platform::ThreadBody body = nullptr;
        void* context = nullptr;
        platform::ThreadHandle handle = nullptr;
        Waiter waiter;
        bool registered = false;  // waiter is among waiters_
        bool inside = true;       // the body or this object's code still runs on the thread
    };
    static uint32_t RunStarted(void* start);
    Start* Started(platform::ThreadHandle thread);  // with mutex_ held; null when not from here
    // Moves the clock on to the earliest deadline of the waiters, but not past `limit`, and wakes
    // the waiters that are due; false when the earliest deadline lies past `limit`. With mutex_
    // held in `hold`, every waiter waiting.
    bool StepTo(std::unique_lock<std::mutex>& hold, uint64_t limit);

    // Keeps real time behind virtual time at the chosen pace.
    void KeepPace(uint64_t virtualMicros);
    // Whether a waiter runs or is about to: woken, or its event set; with mutex_ held.
    bool Runs(const Waiter& waiter) const;
    bool AnyRunning() const;  // with mutex_ held
    // Tells every waiting side that the state changed; with mutex_ held.
    void Changed();
    // Waits, with mutex_ held in `hold`, until `done` holds.
    template <class Done>
    void AwaitChange(std::unique_lock<std::mutex>& hold, Done done);

    emu::VirtualClock clock_;
    double speed_;
    uint32_t sleepStepMs_ = 0;
    std::function<void()> sleepStep_;
    uint64_t startRealMicros_;
    std::time_t startLocal_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<uint64_t> version_{0};  // goes up at every change, for the spinning side
    std::vector<Waiter*> waiters_;      // the plug-in's threads that wait in virtual time
    std::vector<std::unique_ptr<Start>> started_;
    // The events set through this service: a virtual wait looks here, and never sleeps in the
    // system's wait to learn it.
    std::vector<platform::EventHandle> setEvents_;
};

}  // namespace dotmq::host
