#include "native/stepped_time.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/service.h"

namespace dotmq::host {

namespace {

constexpr uint64_t kNanosPerMicro = 1000;
constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kMicrosPerSecond = 1000000;
// How long the player waits for a thread started just now to begin waiting: a thread that has
// not by then is taken as one that never waits in virtual time.
constexpr auto kFirstWaitPatience = std::chrono::seconds(5);
// The least a wait without pause (a tick delay of 0) stands for: a real tick takes at least
// this much of the processor, and a display that costs no bus time still lets time pass.
constexpr uint64_t kLeastWaitMicros = 100;
// How long a hand-over between the player's thread and a plug-in thread spins before it sleeps.
// Only as fast as possible: at a pace the sides have real time to sleep through.
constexpr uint64_t kSpinMicros = 5000;

// The thread started through SteppedTime that runs here, and its place among the waiters once
// it has waited; none on every other thread.
thread_local bool startedHere = false;
thread_local void* ownWaiter = nullptr;

uint64_t RealMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

platform::Threads& System() {
    return platform::SystemService<platform::Threads>();
}

}  // namespace

struct SteppedTime::Start {
    SteppedTime* self;
    platform::ThreadBody body;
    void* context;
};

SteppedTime::SteppedTime(double speed)
    : speed_(speed), startRealMicros_(RealMicros()), startLocal_(std::time(nullptr)) {}

void SteppedTime::WhileThePlayerSleeps(uint32_t stepMs, std::function<void()> step) {
    sleepStepMs_ = stepMs;
    sleepStep_ = std::move(step);
}

void SteppedTime::Sleep(uint32_t ms) {
    if (startedHere || speed_ <= 0 || !sleepStep_ || sleepStepMs_ == 0) {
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
    std::tm local{};
    localtime_r(&seconds, &local);
    platform::LocalTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.dayOfWeek = local.tm_wday;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.milliseconds = static_cast<int32_t>(micros % kMicrosPerSecond / kMicrosPerMilli);
    return time;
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

bool SteppedTime::AnyRunning() const {
    for (const Waiter* waiter : waiters_) {
        if (!waiter->waiting) {
            return true;
        }
    }
    return false;
}

void SteppedTime::RunUntil(uint64_t micros, bool awaitThread,
                           const std::function<void()>& meanwhile) {
    bool meanwhileDone = !meanwhile;
    std::unique_lock<std::mutex> hold(mutex_);
    if (awaitThread) {
        changed_.wait_for(hold, kFirstWaitPatience, [this] { return !waiters_.empty(); });
    }
    for (;;) {
        AwaitChange(hold, [this] { return !AnyRunning(); });
        uint64_t now = clock_.NowMicros();
        uint64_t next = micros;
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
            if (!meanwhileDone) {
                // The woken thread runs on the plug-in's side; the player's own work overlaps it.
                hold.unlock();
                meanwhile();
                meanwhileDone = true;
                hold.lock();
            }
        } else if (now >= micros) {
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
    if (!startedHere) {
        return System().Wait(event, timeoutMs);
    }
    std::unique_lock<std::mutex> hold(mutex_);
    auto* waiter = static_cast<Waiter*>(ownWaiter);
    if (waiter == nullptr) {
        waiter = new Waiter;
        ownWaiter = waiter;
        waiters_.push_back(waiter);
    }
    const uint64_t wait = timeoutMs * kMicrosPerMilli;
    waiter->deadlineMicros =
        clock_.NowMicros() + (wait < kLeastWaitMicros ? kLeastWaitMicros : wait);
    waiter->waiting = true;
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
    Start start = *static_cast<Start*>(argument);
    delete static_cast<Start*>(argument);
    startedHere = true;
    const uint32_t code = start.body(start.context);
    SteppedTime& self = *start.self;
    std::lock_guard<std::mutex> hold(self.mutex_);
    auto* waiter = static_cast<Waiter*>(ownWaiter);
    if (waiter != nullptr) {
        for (size_t index = 0; index < self.waiters_.size(); ++index) {
            if (self.waiters_[index] == waiter) {
                self.waiters_.erase(self.waiters_.begin() + static_cast<std::ptrdiff_t>(index));
                break;
            }
        }
        delete waiter;
        ownWaiter = nullptr;
    }
    self.Changed();
    return code;
}

platform::ThreadHandle SteppedTime::StartThread(platform::ThreadBody body, void* context,
                                                uint32_t* threadId) {
    auto* start = new Start{this, body, context};
    platform::ThreadHandle thread = System().StartThread(RunStarted, start, threadId);
    if (thread == nullptr) {
        delete start;
    }
    return thread;
}

bool SteppedTime::Join(platform::ThreadHandle thread, uint32_t timeoutMs) {
    return System().Join(thread, timeoutMs);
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
