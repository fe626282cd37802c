#include "emu/stepped_threads.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace dotmq::emu {

namespace {

constexpr uint64_t kNanosPerMicro = 1000;
constexpr uint64_t kMicrosPerMilli = 1000;
// How long the driver waits for a thread started just now to call this service: a thread that
// has not by then is taken as one that never does.
constexpr auto kFirstWaitPatience = std::chrono::seconds(5);
// How long a join waits for the system's end of a thread that has left all code of ours: the
// time-out was for its work, and that is done.
constexpr uint32_t kSystemEndPatienceMs = 5000;
constexpr auto kSystemEndPatience = std::chrono::milliseconds(kSystemEndPatienceMs);
// The least a wait without pause (a tick delay of 0) stands for: a real tick takes at least
// this much of the processor, and a display that costs no bus time still lets time pass.
constexpr uint64_t kLeastWaitMicros = 100;

// The record of the thread started through SteppedThreads that runs here; none on every other
// thread.
thread_local void* ownStart = nullptr;

}  // namespace

SteppedThreads::SteppedThreads(VirtualClock& clock, Pace* pace, platform::Threads& target)
    : ThreadsWrapper(target), clock_(clock), pace_(pace) {}

bool SteppedThreads::IsSet(platform::EventHandle event) const {
    return std::find(setEvents_.begin(), setEvents_.end(), event) != setEvents_.end();
}

bool SteppedThreads::Runs(const Waiter& waiter) const {
    return !waiter.waiting || IsSet(waiter.event);
}

bool SteppedThreads::AnyRunning() const {
    for (const Waiter* waiter : waiters_) {
        if (Runs(*waiter)) {
            return true;
        }
    }
    return false;
}

bool SteppedThreads::StepTo(std::unique_lock<std::mutex>& hold, uint64_t limit) {
    uint64_t now = clock_.NowMicros();
    uint64_t next = limit;
    for (const Waiter* waiter : waiters_) {
        next = waiter->deadlineMicros < next ? waiter->deadlineMicros : next;
    }
    if (next > now) {
        hold.unlock();
        if (pace_ != nullptr) {
            pace_->Keep(next);
        }
        clock_.AdvanceNanos((next - now) * kNanosPerMicro);
        hold.lock();
        now = clock_.NowMicros();
    }
    bool woke = false;
    for (Waiter* waiter : waiters_) {
        if (waiter->deadlineMicros <= now) {
            waiter->waiting = false;
            waiter->wake.notify_one();
            woke = true;
        }
    }
    return woke;
}

void SteppedThreads::Arrive() {
    auto* start = static_cast<Start*>(ownStart);
    if (start != nullptr && start->self == this && !start->arrived) {
        start->arrived = true;
        drivers_.notify_all();
    }
}

bool SteppedThreads::AllArrived() const {
    for (const std::unique_ptr<Start>& start : started_) {
        if (start->inside && !start->letGo && !start->arrived) {
            return false;
        }
    }
    return true;
}

void SteppedThreads::RunUntil(uint64_t micros, const std::function<void()>& meanwhile) {
    bool meanwhileDone = !meanwhile;
    std::unique_lock<std::mutex> hold(mutex_);
    if (!AllArrived()) {
        drivers_.wait_for(hold, kFirstWaitPatience, [this] { return AllArrived(); });
    }
    for (;;) {
        drivers_.wait(hold, [this] { return !AnyRunning(); });
        if (StepTo(hold, micros)) {
            if (!meanwhileDone) {
                // The woken thread runs on the plug-in's side; the driver's own work overlaps it.
                hold.unlock();
                meanwhile();
                meanwhileDone = true;
                hold.lock();
            }
        } else if (clock_.NowMicros() >= micros) {
            hold.unlock();
            if (!meanwhileDone) {
                meanwhile();
            }
            return;
        }
    }
}

void SteppedThreads::SetEvent(platform::EventHandle event) {
    Target().SetEvent(event);
    std::lock_guard<std::mutex> hold(mutex_);
    Arrive();
    if (!IsSet(event)) {
        setEvents_.push_back(event);
    }
    // A set event only ever makes a thread run, which no driver waits for.
    for (Waiter* waiter : waiters_) {
        if (waiter->waiting && waiter->event == event) {
            waiter->wake.notify_one();
        }
    }
}

void SteppedThreads::ResetEvent(platform::EventHandle event) {
    Target().ResetEvent(event);
    std::lock_guard<std::mutex> hold(mutex_);
    Arrive();
    setEvents_.erase(std::remove(setEvents_.begin(), setEvents_.end(), event), setEvents_.end());
}

platform::WaitResult SteppedThreads::Wait(platform::EventHandle event, uint32_t timeoutMs) {
    auto* start = static_cast<Start*>(ownStart);
    if (start == nullptr) {
        return Target().Wait(event, timeoutMs);
    }
    std::unique_lock<std::mutex> hold(mutex_);
    if (start->letGo) {
        hold.unlock();
        return Target().Wait(event, timeoutMs);
    }
    Waiter& waiter = start->waiter;
    const bool arrives = !start->arrived;
    start->arrived = true;
    if (!start->registered) {
        start->registered = true;
        waiters_.push_back(&waiter);
    }
    const uint64_t wait = timeoutMs * kMicrosPerMilli;
    waiter.deadlineMicros =
        clock_.NowMicros() + (wait < kLeastWaitMicros ? kLeastWaitMicros : wait);
    waiter.waiting = true;
    waiter.event = event;
    // The drivers wait for every thread to wait: while another still runs (the player's poller
    // answering the worker), waking them would only send them back to sleep.
    if (arrives || !AnyRunning()) {
        drivers_.notify_all();
    }
    for (;;) {
        if (IsSet(event)) {
            waiter.waiting = false;
            return platform::WaitResult::Signalled;
        }
        // The driver has moved the clock to the deadline and let this thread run.
        if (!waiter.waiting) {
            return platform::WaitResult::TimedOut;
        }
        if (start->letGo) {
            waiter.waiting = false;
            hold.unlock();
            return Target().Wait(event, timeoutMs);
        }
        waiter.wake.wait(hold);
    }
}

void SteppedThreads::CloseEvent(platform::EventHandle event) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        setEvents_.erase(std::remove(setEvents_.begin(), setEvents_.end(), event),
                         setEvents_.end());
    }
    Target().CloseEvent(event);
}

void SteppedThreads::Unregister(Start& start) {
    if (start.registered) {
        waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), &start.waiter),
                       waiters_.end());
        start.registered = false;
    }
}

uint32_t SteppedThreads::RunStarted(void* argument) {
    auto* start = static_cast<Start*>(argument);
    ownStart = start;
    const uint32_t code = start->body(start->context);
    SteppedThreads& self = *start->self;
    std::lock_guard<std::mutex> hold(self.mutex_);
    self.Unregister(*start);
    start->inside = false;
    ownStart = nullptr;
    self.drivers_.notify_all();
    return code;
}

platform::ThreadHandle SteppedThreads::StartThread(platform::ThreadBody body, void* context,
                                                   uint32_t* threadId) {
    // The record is complete before the thread can end: its end takes the mutex.
    std::lock_guard<std::mutex> hold(mutex_);
    auto start = std::make_unique<Start>();
    start->self = this;
    start->body = body;
    start->context = context;
    start->handle = Target().StartThread(RunStarted, start.get(), threadId);
    if (start->handle == nullptr) {
        return nullptr;
    }
    started_.push_back(std::move(start));
    return started_.back()->handle;
}

SteppedThreads::Start* SteppedThreads::Started(platform::ThreadHandle thread) {
    for (const std::unique_ptr<Start>& start : started_) {
        if (start->handle == thread) {
            return start.get();
        }
    }
    return nullptr;
}

bool SteppedThreads::Join(platform::ThreadHandle thread, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> hold(mutex_);
    Start* start = Started(thread);
    if (start == nullptr || start->letGo) {
        hold.unlock();
        return Target().Join(thread, timeoutMs);
    }
    // A thread at work holds the clock where it is, as a tick on the hardware would: the
    // time-out runs only while every thread waits, so a thread in the middle of a tick is never
    // given up because the machine is slow.
    const uint64_t deadline = clock_.NowMicros() + timeoutMs * kMicrosPerMilli;
    for (;;) {
        drivers_.wait(
            hold, [this, start] { return !start->inside || (start->registered && !AnyRunning()); });
        if (!start->inside) {
            break;
        }
        if (!StepTo(hold, deadline) && clock_.NowMicros() >= deadline) {
            return false;
        }
    }
    hold.unlock();
    // All that is left of the thread is the system's end of it, which touches nothing here and
    // comes at once. A timed wait of the system may still give up early (a library that fakes
    // the time for the pictures of the guide bends the time-outs of waits), so it is asked again
    // until the patience runs out in real time.
    const auto until = std::chrono::steady_clock::now() + kSystemEndPatience;
    while (!Target().Join(thread, kSystemEndPatienceMs)) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

void SteppedThreads::Terminate(platform::ThreadHandle thread, uint32_t exitCode) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        Start* start = Started(thread);
        if (start != nullptr && start->inside && !start->letGo) {
            // Whatever it still does, it does outside virtual time: nothing waits for it.
            start->letGo = true;
            Unregister(*start);
            start->waiter.wake.notify_one();
            drivers_.notify_all();
        }
    }
    Target().Terminate(thread, exitCode);
}

bool SteppedThreads::AnyThreadInside() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const std::unique_ptr<Start>& start : started_) {
        if (start->inside) {
            return true;
        }
    }
    return false;
}

}  // namespace dotmq::emu
