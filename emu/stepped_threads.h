// Threads that wait in virtual time: a cooperative scheduler over a VirtualClock, so that the
// plug-in's threads, the emulated hardware and whoever drives them (the preview's player, a
// test) all follow one clock, and a run shows the same thing at the same moment however fast
// or slow the machine is.
//
// The driving thread calls RunUntil: it moves the clock on from one moment to the next at which
// something is due (a tick of the plug-in's worker, the driver's own next step) and lets the
// plug-in's threads run one at a time, waiting until each is waiting again. So a tick's own
// work (the panel's bus cycles and busy waits, which advance the clock as they happen) counts
// in virtual time as it would on the hardware, and nothing runs beside the driver's step.
// Between RunUntil calls the plug-in's threads stay where they wait: nothing ticks behind the
// driver's back. The hand-over blocks on both sides; neither spins on the real clock.
//
// Where the threads run: each on a system thread of its own (Turns::OwnThreads), a hand-over
// then waking one thread and putting the other to sleep; or, for the threads started with
// StartSteppableThread, all as fibres on the driving thread (Turns::OneThread), a hand-over then
// a switch of stacks that costs about a function call. They take the same turns at the same
// virtual times either way. In one thread the driver runs the fibres' turns wherever it would
// wait for them: in RunUntil, in a join, and in a wait of its own on an event (which a fibre
// may set); a wait of the driver's that no fibre ends goes on as a wait of the target's.
//
// Threads started through this service that wait with a time-out wait in virtual time, and a
// join of one of them is counted in virtual time too: it lasts as long as the thread works,
// however long that takes in real time, and while the thread waits the joining thread moves the
// clock on for it, up to the time-out. A thread ended by force leaves virtual time: its waits
// from then on go to the target, as every other thread's waits and all the rest do; a fibre
// ended by force never runs again, as a thread that the system ends.
//
// Threads: RunUntil on the driving thread only, which in one thread is the thread that made this
// object; the services from any thread, except that the joins and forced ends of fibres come
// from the driving thread or the fibres (StartSteppableThread elsewhere starts a system thread).
// The clock, the pace and the target must outlive this object.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "emu/fibre.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"

namespace dotmq::emu {

// Holds real time behind virtual time.
class Pace {
  public:
    // Returns once real time lets the clock move on to `virtualMicros`.
    virtual void Keep(uint64_t virtualMicros) = 0;

  protected:
    ~Pace() = default;
};

// Where the threads started with StartSteppableThread run.
enum class Turns {
    OwnThreads,  // each on a system thread of its own
    OneThread,   // as fibres on the thread that made the SteppedThreads
};

class SteppedThreads final : public platform::ThreadsWrapper {
  public:
    // `pace` null: the clock moves on as fast as the threads let it.
    explicit SteppedThreads(
        VirtualClock& clock, Pace* pace = nullptr,
        platform::Threads& target = platform::SystemService<platform::Threads>(),
        Turns turns = Turns::OwnThreads);
    SteppedThreads(const SteppedThreads&) = delete;
    SteppedThreads& operator=(const SteppedThreads&) = delete;

    // Runs the plug-in's waiting threads until virtual time reaches `micros`. It first waits
    // (real time, at most a few seconds) until every thread started here has called this
    // service, its first wait or whatever else it first asks, so that a thread started just now
    // is not left behind. `meanwhile`, when given, is called once on this thread before the
    // return, while a plug-in thread runs where there is one: work of the driver's that touches
    // nothing of the plug-in's.
    void RunUntil(uint64_t micros, const std::function<void()>& meanwhile = nullptr);

    // True while a thread started here has not left this object (one that a join gave up on
    // may wait in it still): the object must then outlive the run.
    bool AnyThreadInside();

    void SetEvent(platform::EventHandle event) override;
    void ResetEvent(platform::EventHandle event) override;
    platform::WaitResult Wait(platform::EventHandle event, uint32_t timeoutMs) override;
    void CloseEvent(platform::EventHandle event) override;
    platform::ThreadHandle StartThread(platform::ThreadBody body, void* context,
                                       uint32_t* threadId) override;
    platform::ThreadHandle StartSteppableThread(platform::ThreadBody body, void* context,
                                                uint32_t* threadId) override;
    bool Join(platform::ThreadHandle thread, uint32_t timeoutMs) override;
    void Terminate(platform::ThreadHandle thread, uint32_t exitCode) override;
    void KeepLoadedUntilEnd(platform::ThreadHandle thread) override;
    void CloseThread(platform::ThreadHandle thread) override;

  private:
    struct Waiter {
        uint64_t deadlineMicros = 0;
        bool waiting = false;
        platform::EventHandle event = nullptr;  // what it waits for
        std::condition_variable wake;           // the waiting thread sleeps on this
    };
    // A thread started here, from its start until this object goes: the thread reaches its
    // own through a thread-local pointer, a join through the handle.
    struct Start {
        SteppedThreads* self = nullptr;
        platform::ThreadBody body = nullptr;
        void* context = nullptr;
        platform::ThreadHandle handle = nullptr;
        Waiter waiter;
        bool arrived = false;          // it has called this service
        bool registered = false;       // waiter is among waiters_
        bool inside = true;            // the body or this object's code still runs on the thread
        bool letGo = false;            // ended by force: it no longer waits in virtual time
        std::unique_ptr<Fibre> fibre;  // where it runs in one thread; null on a thread of its own
        bool inTurn = false;           // the fibre runs now, on the driving thread's stack
    };
    static uint32_t RunStarted(void* start);
    static void RunFibre(void* start);
    // The thread's body has returned; with mutex_ held.
    void Left(Start& start);
    // The next fibre whose turn it is: started and not yet run, woken, or its event set; null
    // when none or off the driving thread. With mutex_ held.
    Start* NextTurn();
    // Runs the fibre until it waits again or ends; with mutex_ held in `hold`, released meanwhile.
    void RunTurn(Start& start, std::unique_lock<std::mutex>& hold);
    // Lets the plug-in's threads run until `done`: the fibres' turns here, the system threads on
    // their own while this one sleeps. With mutex_ held in `hold`.
    void Settle(std::unique_lock<std::mutex>& hold, const std::function<bool()>& done);
    Start* Started(platform::ThreadHandle thread);  // with mutex_ held; null when not from here
    // Notes that the calling thread, when one started here, has arrived; with mutex_ held.
    void Arrive();
    bool AllArrived() const;  // with mutex_ held
    // Takes the waiter out of the schedule; with mutex_ held.
    void Unregister(Start& start);
    // Moves the clock on to the earliest deadline of the waiters, but not past `limit`, and wakes
    // the waiters that are due; false when the earliest deadline lies past `limit`. With mutex_
    // held in `hold`, every waiter waiting.
    bool StepTo(std::unique_lock<std::mutex>& hold, uint64_t limit);
    bool IsSet(platform::EventHandle event) const;  // set through this service; mutex_ held
    // Whether a waiter runs or is about to: woken, or its event set; with mutex_ held.
    bool Runs(const Waiter& waiter) const;
    bool AnyRunning() const;  // with mutex_ held

    VirtualClock& clock_;
    Pace* pace_;
    const Turns turns_;
    const std::thread::id driver_ = std::this_thread::get_id();  // in one thread: its thread

    std::mutex mutex_;
    // The driving and joining threads sleep on this until the plug-in's threads wait again.
    std::condition_variable drivers_;
    std::vector<Waiter*> waiters_;  // the plug-in's threads that wait in virtual time
    std::vector<std::unique_ptr<Start>> started_;
    // The events set through this service: a virtual wait looks here, and never sleeps in the
    // target's wait to learn it.
    std::vector<platform::EventHandle> setEvents_;
};

}  // namespace dotmq::emu
