#include "plugin/player/player_poller.h"

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"

namespace dotmq::player {

namespace {

// How long the idle thread waits for a request before it looks at the stop flag again; a stop
// sets the request event as well, so this only bounds a missed wake-up.
constexpr uint32_t kIdleWaitMs = 1000;
// How long Start waits for the new thread to answer its first wake, which takes it no time.
constexpr uint32_t kPollerStartWaitMs = 2500;

}  // namespace

bool PlayerPoller::Start() {
    if (letGo_) {
        if (!threads_->Join(thread_, kPollerStopWaitMs)) {
            return false;
        }
        Finish();
    }
    if (thread_ != nullptr) {
        return false;
    }
    threads_ = &platform::Service<platform::Threads>();
    if (wake_ == nullptr) {
        wake_ = threads_->MakeEvent();
    }
    if (done_ == nullptr) {
        done_ = threads_->MakeEvent();
    }
    if (wake_ == nullptr || done_ == nullptr) {
        return false;
    }
    threads_->ResetEvent(wake_);
    threads_->ResetEvent(done_);
    stopping_ = false;
    fresh_ = false;
    inFlight_ = false;
    lastRoundMicros_ = 0;
    state_.Queries().SetStopFlag(&stopping_);
    // The thread waits only on its wake event; the player's answers come by themselves.
    thread_ = threads_->StartSteppableThread(Run, this, nullptr);
    if (thread_ == nullptr) {
        return false;
    }
    // The thread's first wake asks nothing and only answers: once it has, the thread has been
    // at its wait, so the first tick's round goes to a thread that is there (a clock that steps
    // virtual time counts a thread from its first wait on, and would move on without it).
    priming_ = true;
    threads_->SetEvent(wake_);
    if (threads_->Wait(done_, kPollerStartWaitMs) != platform::WaitResult::Signalled) {
        Stop();  // a thread that does not come: the state asks for itself
        return false;
    }
    state_.UsePoller(this);
    return true;
}

void PlayerPoller::Stop() {
    if (thread_ == nullptr || letGo_) {
        return;
    }
    stopping_ = true;
    threads_->SetEvent(wake_);
    const uint32_t waitMs =
        state_.Queries().OnPlayerThread() ? kPlayerThreadStopWaitMs : kPollerStopWaitMs;
    if (!threads_->Join(thread_, waitMs)) {
        // The thread may still be in its round: its events and the state's queries stay its
        // own, and the state, still bound to this poller, asks nothing meanwhile.
        letGo_ = true;
        threads_->KeepLoadedUntilEnd(thread_);
        return;
    }
    Finish();
}

void PlayerPoller::Finish() {
    threads_->CloseThread(thread_);
    thread_ = nullptr;
    letGo_ = false;
    state_.Queries().SetStopFlag(nullptr);
    state_.UsePoller(nullptr);
    threads_->CloseEvent(wake_);
    threads_->CloseEvent(done_);
    wake_ = nullptr;
    done_ = nullptr;
}

uint32_t PlayerPoller::Run(void* self) {
    return static_cast<PlayerPoller*>(self)->Loop();
}

uint32_t PlayerPoller::Loop() {
    platform::Clock& clock = platform::Service<platform::Clock>();
    while (!stopping_.load()) {
        const platform::WaitResult woken = threads_->Wait(wake_, kIdleWaitMs);
        if (woken == platform::WaitResult::Failed) {
            break;
        }
        if (woken == platform::WaitResult::TimedOut || stopping_.load()) {
            continue;
        }
        // Take, from here on, sets the event again only once this round is published.
        threads_->ResetEvent(wake_);
        if (priming_.exchange(false)) {
            threads_->SetEvent(done_);
            continue;
        }
        const uint64_t began = clock.NowMicros();
        const PlayerAnswers& answers = state_.Queries().Ask();
        if (stopping_.load()) {
            break;  // a round cut short answers nothing
        }
        published_ = answers;
        lastRoundMicros_ = clock.NowMicros() - began;
        inFlight_.store(false, std::memory_order_release);
        threads_->SetEvent(done_);
    }
    return 0;
}

bool PlayerPoller::TakeFresh(PlayerAnswers& out) {
    if (!fresh_) {
        return false;
    }
    out = published_;
    fresh_ = false;
    return true;
}

bool PlayerPoller::Take(PlayerAnswers& out) {
    if (letGo_ || inFlight_.load(std::memory_order_acquire)) {
        // A slow player's round: no waiting for it.
        return false;
    }
    const bool got = TakeFresh(out);
    const bool prompt = lastRoundMicros_ <= kPromptRoundMicros;
    // The next round. A round that ended leaves its answers for the next Take: fresh_ is set
    // here, before the thread can end the round and the worker look at it.
    fresh_ = true;
    inFlight_.store(true, std::memory_order_relaxed);
    threads_->ResetEvent(done_);
    threads_->SetEvent(wake_);
    // A slow player's answers at hand are taken as they are; a prompt player's round is waited
    // for, so that the answers are this tick's.
    if (got && !prompt) {
        return true;
    }
    threads_->Wait(done_, kPromptWaitMs);
    if (inFlight_.load(std::memory_order_acquire)) {
        return got;
    }
    return TakeFresh(out) || got;
}

}  // namespace dotmq::player
