#include "native/stepped_time.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/posix/local_time.h"
#include "platform/service.h"

namespace dotmq::host {

namespace {

constexpr uint64_t kNanosPerMicro = 1000;
constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kMicrosPerSecond = 1000000;
// How long the player waits for a thread started just now to begin waiting: a thread that has
// not by then is taken as one that never waits in virtual time.
constexpr auto kFirstWaitPatience = std::chrono::seconds(5);
// How long a join waits for the system's end of a thread that has left all code of ours: the
// time-out was for its work, and that is done.
constexpr uint32_t kSystemEndPatienceMs = 5000;
// The least a wait without pause (a tick delay of 0) stands for: a real tick takes at least
// this much of the processor, and a display that costs no bus time still lets time pass.
constexpr uint64_t kLeastWaitMicros = 100;
// How long a hand-over between the player's thread and a plug-in thread spins before it sleeps.
// Only as fast as possible: at a pace the sides have real time to sleep through.
constexpr uint64_t kSpinMicros = 5000;

// The record of the thread started through SteppedTime that runs here; none on every other
// thread.
thread_local void* ownStart = nullptr;

uint64_t RealMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

platform::Threads& System() {
    return platform::SystemService<platform::Threads>();
}

}  // namespace

SteppedTime::SteppedTime(double speed)
    : speed_(speed), startRealMicros_(RealMicros()), startLocal_(std::time(nullptr)) {}

void SteppedTime::WhileThePlayerSleeps(uint32_t stepMs, std::function<void()> step) {
    sleepStepMs_ = stepMs;
    sleepStep_ = std::move(step);
}

void SteppedTime::Sleep(uint32_t ms) {
    if (ownStart != nullptr || speed_ <= 0 || !sleepStep_ || sleepStepMs_ == 0) {
        clock_.AdvanceNanos(static_cast<uint64_t>(ms) * kMicrosPerMilli * kNanosPerMicro);
        return;
    }
    for (uint32_t slept = 0; slept < ms; slept += sleepStepMs_) {
        const uint32_t step = ms - slept < sleepStepMs_ ? ms - slept : sleepStepMs_;
        clock_.AdvanceNanos(static_cast<uint64_t>(step) * kMicrosPerMilli * kNanosPerMicro);
        KeepPace(clock_.NowMicros());
        sleepStep_();
    }
}

platform::LocalTime SteppedTime::Now() {
    const uint64_t micros = clock_.NowMicros();
    const std::time_t seconds = startLocal_ + static_cast<std::time_t>(micros / kMicrosPerSecond);
    return platform::LocalTimeAt(seconds,
                                 static_cast<int32_t>(micros % kMicrosPerSecond / kMicrosPerMilli));
}

void SteppedTime::KeepPace(uint64_t virtualMicros) {
    if (speed_ <= 0) {
        return;
    }
    const uint64_t due = startRealMicros_ + static_cast<uint64_t>(virtualMicros / speed_);
    const uint64_t now = RealMicros();
    if (due > now) {
        std::this_thread::sleep_for(std::chrono::microseconds(due - now));
    }
}

void SteppedTime::Changed() {
    version_.fetch_add(1);
    changed_.notify_all();
}

template <class Done>
void SteppedTime::AwaitChange(std::unique_lock<std::mutex>& hold, Done done) {
    // The other side mostly answers within microseconds: a short spin on another core saves the
    // two trips through the scheduler that sleeping on the condition costs per hand-over.
    if (speed_ <= 0 && !done()) {
        const uint64_t seen = version_.load();
        hold.unlock();
        const uint64_t until = RealMicros() + kSpinMicros;
        while (version_.load() == seen && RealMicros() < until) {
        }
        // The changer still holds the mutex for a moment: taking it by force would put this
        // thread to sleep on it.
        while (!hold.try_lock() && RealMicros() < until) {
        }
        if (!hold.owns_lock()) {
            hold.lock();
        }
    }
    changed_.wait(hold, done);
}

bool SteppedTime::Runs(const Waiter& waiter) const {
    return !waiter.waiting ||
           std::find(setEvents_.begin(), setEvents_.end(), waiter.event) != setEvents_.end();
}

bool SteppedTime::AnyRunning() const {
    for (const Waiter* waiter : waiters_) {
        if (Runs(*waiter)) {
            return true;
        }
    }
    return false;
}

bool SteppedTime::StepTo(std::unique_lock<std::mutex>& hold, uint64_t limit) {
    uint64_t now = clock_.NowMicros();
    uint64_t next = limit;
    for (const Waiter* waiter : waiters_) {
        next = waiter->deadlineMicros < next ? waiter->deadlineMicros : next;
    }
    if (next > now) {
        hold.unlock();
        KeepPace(next);
        clock_.AdvanceNanos((next - now) * kNanosPerMicro);
        hold.lock();
        now = clock_.NowMicros();
    }
    bool woke = false;
    for (Waiter* waiter : waiters_) {
        if (waiter->deadlineMicros <= now) {
            waiter->waiting = false;
            woke = true;
        }
    }
    if (woke) {
        Changed();
    }
    return woke;
}

void SteppedTime::RunUntil(uint64_t micros, bool awaitThread,
                           const std::function<void()>& meanwhile) {
    bool meanwhileDone = !meanwhile;
    std::unique_lock<std::mutex> hold(mutex_);
    if (awaitThread) {
        // The thread started last (the worker, after the threads of the devices and the
        // player's poller): until it waits, the clock would move on without it.
        changed_.wait_for(hold, kFirstWaitPatience, [this] {
            return started_.empty() || started_.back()->registered || !started_.back()->inside;
        });
    }
    for (;;) {
        AwaitChange(hold, [this] { return !AnyRunning(); });
        if (StepTo(hold, micros)) {
            if (!meanwhileDone) {
                // The woken thread runs on the plug-in's side; the player's own work overlaps it.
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

platform::EventHandle SteppedTime::MakeEvent() {
    return System().MakeEvent();
}

void SteppedTime::SetEvent(platform::EventHandle event) {
    System().SetEvent(event);
    std::lock_guard<std::mutex> hold(mutex_);
    setEvents_.push_back(event);
    Changed();
}

void SteppedTime::ResetEvent(platform::EventHandle event) {
    System().ResetEvent(event);
    std::lock_guard<std::mutex> hold(mutex_);
    setEvents_.erase(std::remove(setEvents_.begin(), setEvents_.end(), event), setEvents_.end());
}

platform::WaitResult SteppedTime::Wait(platform::EventHandle event, uint32_t timeoutMs) {
    auto* start = static_cast<Start*>(ownStart);
    if (start == nullptr) {
        return System().Wait(event, timeoutMs);
    }
    std::unique_lock<std::mutex> hold(mutex_);
    Waiter* waiter = &start->waiter;
    if (!start->registered) {
        start->registered = true;
        waiters_.push_back(waiter);
    }
    const uint64_t wait = timeoutMs * kMicrosPerMilli;
    waiter->deadlineMicros =
        clock_.NowMicros() + (wait < kLeastWaitMicros ? kLeastWaitMicros : wait);
    waiter->waiting = true;
    waiter->event = event;
    Changed();
    for (;;) {
        if (std::find(setEvents_.begin(), setEvents_.end(), event) != setEvents_.end()) {
            waiter->waiting = false;
            return platform::WaitResult::Signalled;
        }
        // The player's thread has moved the clock to the deadline and let this thread run.
        if (!waiter->waiting) {
            return platform::WaitResult::TimedOut;
        }
        const uint64_t seen = version_.load();
        AwaitChange(hold, [this, seen] { return version_.load() != seen; });
    }
}

void SteppedTime::CloseEvent(platform::EventHandle event) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        setEvents_.erase(std::remove(setEvents_.begin(), setEvents_.end(), event),
                         setEvents_.end());
    }
    System().CloseEvent(event);
}

uint32_t SteppedTime::RunStarted(void* argument) {
    auto* start = static_cast<Start*>(argument);
    ownStart = start;
    const uint32_t code = start->body(start->context);
    SteppedTime& self = *start->self;
    std::lock_guard<std::mutex> hold(self.mutex_);
    if (start->registered) {
        self.waiters_.erase(std::remove(self.waiters_.begin(), self.waiters_.end(), &start->waiter),
                            self.waiters_.end());
        start->registered = false;
    }
    start->inside = false;
    ownStart = nullptr;
    self.Changed();
    return code;
}

platform::ThreadHandle SteppedTime::StartThread(platform::ThreadBody body, void* context,
                                                uint32_t* threadId) {
    // The record is complete before the thread can end: its end takes the mutex.
    std::lock_guard<std::mutex> hold(mutex_);
    auto start = std::make_unique<Start>();
    start->self = this;
    start->body = body;
    start->context = context;
    start->handle = System().StartThread(RunStarted, start.get(), threadId);
    if (start->handle == nullptr) {
        return nullptr;
    }
    started_.push_back(std::move(start));
    return started_.back()->handle;
}

SteppedTime::Start* SteppedTime::Started(platform::ThreadHandle thread) {
    for (const std::unique_ptr<Start>& start : started_) {
        if (start->handle == thread) {
            return start.get();
        }
    }
    return nullptr;
}

bool SteppedTime::Join(platform::ThreadHandle thread, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> hold(mutex_);
    Start* start = Started(thread);
    if (start == nullptr) {
        hold.unlock();
        return System().Join(thread, timeoutMs);
    }
    // A thread at work holds the clock where it is, as a tick on the hardware would: the
    // time-out runs only while every thread waits, so a thread in the middle of a tick is never
    // given up because the machine is slow.
    const uint64_t deadline = clock_.NowMicros() + timeoutMs * kMicrosPerMilli;
    for (;;) {
        AwaitChange(
            hold, [this, start] { return !start->inside || (start->registered && !AnyRunning()); });
        if (!start->inside) {
            break;
        }
        if (!StepTo(hold, deadline) && clock_.NowMicros() >= deadline) {
            return false;
        }
    }
    hold.unlock();
    // All that is left of the thread is the system's end of it, which touches nothing here.
    return System().Join(thread, kSystemEndPatienceMs);
}

bool SteppedTime::AnyThreadInside() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const std::unique_ptr<Start>& start : started_) {
        if (start->inside) {
            return true;
        }
    }
    return false;
}

void SteppedTime::Terminate(platform::ThreadHandle thread, uint32_t exitCode) {
    System().Terminate(thread, exitCode);
}

void SteppedTime::CloseThread(platform::ThreadHandle thread) {
    System().CloseThread(thread);
}

platform::LockHandle SteppedTime::MakeLock() {
    return System().MakeLock();
}

void SteppedTime::EnterLock(platform::LockHandle lock) {
    System().EnterLock(lock);
}

void SteppedTime::LeaveLock(platform::LockHandle lock) {
    System().LeaveLock(lock);
}

void SteppedTime::DeleteLock(platform::LockHandle lock) {
    System().DeleteLock(lock);
}

}  // namespace dotmq::host
