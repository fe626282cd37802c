#include "shell/worker.h"

#include "platform/service.h"

namespace dotmq {

namespace {

constexpr uint32_t kStopWaitMs = 2500;  // how long a stopping tick may take to finish

platform::Threads& Threads() {
    return platform::Service<platform::Threads>();
}

}  // namespace

void Worker::SetTickDelay(int32_t ms) {
    tickDelay_ = ms < 0 ? 0 : ms;
}

bool Worker::StartWorker() {
    if (workerThread_ != nullptr) {
        return false;
    }
    if (stopEvent_ == nullptr) {
        stopEvent_ = Threads().MakeEvent();
        if (stopEvent_ == nullptr) {
            return false;
        }
    }
    workerThread_ = Threads().StartThread(Run, this, nullptr);
    return workerThread_ != nullptr;
}

void Worker::StopWorker() {
    if (stopEvent_ == nullptr || workerThread_ == nullptr) {
        return;
    }
    Threads().SetEvent(stopEvent_);
    platform::JoinOrEnd(Threads(), workerThread_, kStopWaitMs);
    Threads().CloseThread(workerThread_);
    workerThread_ = nullptr;
    Threads().CloseEvent(stopEvent_);
    stopEvent_ = nullptr;
}

uint32_t Worker::Run(void* self) {
    return static_cast<Worker*>(self)->WorkerLoop();
}

uint32_t Worker::WorkerLoop() {
    // The handle is taken once: StopWorker clears the member when it is done with the thread.
    const platform::EventHandle stop = stopEvent_;
    while (Threads().Wait(stop, static_cast<uint32_t>(tickDelay_.load())) ==
           platform::WaitResult::TimedOut) {
        tick_(context_);
    }
    return 0;
}

}  // namespace dotmq
