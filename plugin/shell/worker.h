// The worker thread of a display run: it waits on its stop event with the tick delay as
// time-out and runs one tick at each time-out, so the time between ticks is the delay plus the
// tick's own work, and the thread sleeps in between.
//
// A tick that returns false ends the thread, as a stop would; the Worker still holds the thread
// until the next StopWorker.
//
// Threads: StartWorker, StopWorker and SetTickDelay on the host's thread; the tick runs on the
// worker thread. The tick function must not call back into the Worker.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/platform/threads.h"

namespace dotmq {

class Worker {
  public:
    using Tick = bool (*)(void* context);  // false: the run ends here

    Worker(Tick tick, void* context) : tick_(tick), context_(context) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Milliseconds between the end of one tick and the start of the next, read afresh for each
    // wait; below 0 taken as 0 (tick without pause).
    void SetTickDelay(int32_t ms);

    // True when a new worker thread runs. False when one runs already, or one let go by the last
    // StopWorker has not ended yet (it goes on untouched),
    // or when the stop event or the thread cannot be made (an event already made is kept for
    // the next attempt).
    bool StartWorker();

    // Signals the worker to stop and waits up to 2500 ms for it, then ends it by force. True
    // when the thread has ended (also when none ran); false when it was let go and may still be
    // in its tick, so that what the tick uses must stay. Afterwards the Worker holds no thread
    // and no stop event (a let-go thread keeps its own, set).
    bool StopWorker();

    bool IsRunning() const { return workerThread_ != nullptr; }

  private:
    static uint32_t Run(void* self);
    uint32_t WorkerLoop();

    Tick tick_;
    void* context_;
    std::atomic<int32_t> tickDelay_{20};
    // Who closes the stop event of the last thread: StopWorker once it has seen the thread end,
    // or the thread itself when it was let go.
    enum ThreadFate : int32_t { kThreadRunning, kThreadExited, kThreadLetGo };
    std::atomic<int32_t> threadFate_{kThreadExited};
    platform::EventHandle stopEvent_ = nullptr;
    platform::ThreadHandle workerThread_ = nullptr;
};

}  // namespace dotmq
