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

SteppedThreads::SteppedThreads(VirtualClock& clock, Pace* pace, platform::Threads& target,
                               Turns turns)
    : ThreadsWrapper(target), clock_(clock), pace_(pace), turns_(turns) {}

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
        Settle(hold, [this] { return !AnyRunning(); });
        if (StepTo(hold, micros)) {
            if (!meanwhileDone) {
                // The woken thread runs on the plug-in's side: on a thread of its own the
                // driver's work overlaps it; as a fibre it takes its turn after.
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
    // A set event only ever makes a thread run, which no driver waits for; but a fibre runs
    // only when the driver gives it its turn.
    bool fibreWakes = false;
    for (const std::unique_ptr<Start>& start : started_) {
        Waiter& waiter = start->waiter;
        if (start->registered && waiter.waiting && waiter.event == event) {
            waiter.wake.notify_one();
            fibreWakes = fibreWakes || start->fibre != nullptr;
        }
    }
    if (fibreWakes) {
        drivers_.notify_all();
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
        // The driver's own wait: the fibres take their turns until one sets the event.
        std::unique_lock<std::mutex> hold(mutex_);
        while (!IsSet(event)) {
            Start* turn = NextTurn();
            if (turn == nullptr) {
                break;
            }
            RunTurn(*turn, hold);
        }
        hold.unlock();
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
        if (start->fibre != nullptr) {
            // Back to the driver, until it gives this fibre its next turn.
            hold.unlock();
            start->fibre->Suspend();
            hold.lock();
        } else {
            waiter.wake.wait(hold);
        }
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

void SteppedThreads::Left(Start& start) {
    Unregister(start);
    start.inside = false;
    drivers_.notify_all();
}

uint32_t SteppedThreads::RunStarted(void* argument) {
    auto* start = static_cast<Start*>(argument);
    ownStart = start;
    const uint32_t code = start->body(start->context);
    std::lock_guard<std::mutex> hold(start->self->mutex_);
    start->self->Left(*start);
    ownStart = nullptr;
    return code;
}

void SteppedThreads::RunFibre(void* argument) {
    auto* start = static_cast<Start*>(argument);
    // The exit code goes nowhere: a join tells only that the thread has ended.
    start->body(start->context);
    std::lock_guard<std::mutex> hold(start->self->mutex_);
    start->self->Left(*start);
}

SteppedThreads::Start* SteppedThreads::NextTurn() {
    if (std::this_thread::get_id() != driver_) {
        return nullptr;
    }
    for (const std::unique_ptr<Start>& start : started_) {
        if (start->fibre != nullptr && start->registered && !start->inTurn && Runs(start->waiter)) {
            return start.get();
        }
    }
    return nullptr;
}

void SteppedThreads::RunTurn(Start& start, std::unique_lock<std::mutex>& hold) {
    start.inTurn = true;
    void* const driver = ownStart;
    ownStart = &start;
    hold.unlock();
    start.fibre->Resume();
    hold.lock();
    ownStart = driver;
    start.inTurn = false;
}

void SteppedThreads::Settle(std::unique_lock<std::mutex>& hold, const std::function<bool()>& done) {
    for (;;) {
        if (Start* turn = NextTurn()) {
            RunTurn(*turn, hold);
        } else if (done()) {
            return;
        } else {
            drivers_.wait(hold);
        }
    }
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

platform::ThreadHandle SteppedThreads::StartSteppableThread(platform::ThreadBody body,
                                                            void* context, uint32_t* threadId) {
    if (turns_ != Turns::OneThread || std::this_thread::get_id() != driver_) {
        return StartThread(body, context, threadId);
    }
    std::lock_guard<std::mutex> hold(mutex_);
    auto start = std::make_unique<Start>();
    start->self = this;
    start->body = body;
    start->context = context;
    start->fibre = std::make_unique<Fibre>(RunFibre, start.get());
    if (!start->fibre->Made()) {
        return nullptr;
    }
    // The handle names the record: no system thread stands behind it.
    start->handle = reinterpret_cast<platform::ThreadHandle>(start.get());
    // Its first turn comes before the clock moves on, as a thread that has come to its first
    // wait: so it counts as arrived, and runs until it waits.
    start->arrived = true;
    start->registered = true;
    waiters_.push_back(&start->waiter);
    if (threadId != nullptr) {
        *threadId = 0;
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
    if (start != nullptr && start->letGo && start->fibre != nullptr) {
        return false;  // never resumed again, it never ends
    }
    if (start == nullptr || start->letGo) {
        hold.unlock();
        return Target().Join(thread, timeoutMs);
    }
    // A thread at work holds the clock where it is, as a tick on the hardware would: the
    // time-out runs only while every thread waits, so a thread in the middle of a tick is never
    // given up because the machine is slow.
    const uint64_t deadline = clock_.NowMicros() + timeoutMs * kMicrosPerMilli;
    for (;;) {
        Settle(hold,
               [this, start] { return !start->inside || (start->registered && !AnyRunning()); });
        if (!start->inside) {
            break;
        }
        if (!StepTo(hold, deadline) && clock_.NowMicros() >= deadline) {
            return false;
        }
    }
    if (start->fibre != nullptr) {
        return true;  // no system thread to end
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
            // Whatever it still does, it does outside virtual time: nothing waits for it. A
            // fibre does nothing more: it is never given another turn.
            start->letGo = true;
            Unregister(*start);
            start->waiter.wake.notify_one();
            drivers_.notify_all();
        }
        if (start != nullptr && start->fibre != nullptr) {
            return;
        }
    }
    Target().Terminate(thread, exitCode);
}

void SteppedThreads::KeepLoadedUntilEnd(platform::ThreadHandle thread) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        Start* start = Started(thread);
        if (start != nullptr && start->fibre != nullptr) {
            return;  // it runs in this program's own code, which no one unloads
        }
    }
    Target().KeepLoadedUntilEnd(thread);
}

void SteppedThreads::CloseThread(platform::ThreadHandle thread) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        Start* start = Started(thread);
        if (start != nullptr && start->fibre != nullptr) {
            return;  // nothing of the system's: the stack went when the body returned
        }
    }
    Target().CloseThread(thread);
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
