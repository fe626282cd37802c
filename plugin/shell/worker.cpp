#include "plugin/shell/worker.h"

#include "plugin/platform/service.h"

namespace dotmq {

namespace {

constexpr uint32_t kStopWaitMs = 2500;      // how long a stopping tick may take to finish
constexpr uint32_t kForcedEndWaitMs = 500;  // how long a forced end may take to take effect

platform::Threads& Threads() {
    return platform::Service<platform::Threads>();
}

}  // namespace

void Worker::SetTickDelay(int32_t ms) {
    tickDelay_ = ms < 0 ? 0 : ms;
}

bool Worker::StartWorker() {
    // A thread let go at the last stop counts as running until it has ended.
    if (workerThread_ != nullptr || threadFate_.load() == kThreadLetGo) {
        return false;
    }
    if (stopEvent_ == nullptr) {
        stopEvent_ = Threads().MakeEvent();
        if (stopEvent_ == nullptr) {
            return false;
        }
    }
    threadFate_ = kThreadRunning;
    // The worker waits only on its stop event and the poller's answers.
    workerThread_ = Threads().StartSteppableThread(Run, this, nullptr);
    return workerThread_ != nullptr;
}

bool Worker::StopWorker() {
    if (stopEvent_ == nullptr || workerThread_ == nullptr) {
        return true;
    }
    Threads().SetEvent(stopEvent_);
    // A forced end takes effect some time after the call (and natively never: the thread is let
    // go), so the thread counts as ended only once a join has seen it end.
    const bool ended = platform::JoinOrEnd(Threads(), workerThread_, kStopWaitMs) ||
                       Threads().Join(workerThread_, kForcedEndWaitMs);
    Threads().CloseThread(workerThread_);
    workerThread_ = nullptr;
    // A thread let go keeps its stop event, set, so that it ends when its tick does, and closes
    // it then; unless it has ended by now after all.
    if (ended || threadFate_.exchange(kThreadLetGo) == kThreadExited) {
        threadFate_ = kThreadExited;
        Threads().CloseEvent(stopEvent_);
    }
    stopEvent_ = nullptr;
    return ended;
}

uint32_t Worker::Run(void* self) {
    return static_cast<Worker*>(self)->WorkerLoop();
}

uint32_t Worker::WorkerLoop() {
    // The handle is taken once: StopWorker clears the member when it is done with the thread.
    const platform::EventHandle stop = stopEvent_;
    while (Threads().Wait(stop, static_cast<uint32_t>(tickDelay_.load())) ==
               platform::WaitResult::TimedOut &&
           tick_(context_)) {
    }
    if (threadFate_.exchange(kThreadExited) == kThreadLetGo) {
        Threads().CloseEvent(stop);
    }
    return 0;
}

}  // namespace dotmq
