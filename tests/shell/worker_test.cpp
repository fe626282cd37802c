#include "shell/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fakes.h"
#include "platform/service.h"

namespace dotmq {
namespace {

struct TickLog {
    std::atomic<int> ticks{0};
    std::atomic<bool> stuck{false};  // the tick blocks while this is set
    std::atomic<bool> inTick{false};
};

void CountTick(void* context) {
    auto* log = static_cast<TickLog*>(context);
    log->inTick = true;
    while (log->stuck.load()) {
        std::this_thread::yield();
    }
    ++log->ticks;
    log->inTick = false;
}

void WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 5000 && !condition(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(condition());
}

TEST(Worker, WaitsTheTickDelayBeforeEveryTick) {
    fakes::RecordingThreads threads;
    platform::ScopedService<platform::Threads> use(threads);
    TickLog log;
    Worker worker(CountTick, &log);
    worker.SetTickDelay(3);
    ASSERT_TRUE(worker.StartWorker());
    WaitFor([&] { return log.ticks.load() >= 5; });
    worker.StopWorker();
    const std::vector<uint32_t> waits = threads.Waits();
    // Every tick follows a timed-out wait; the last wait ended on the stop signal.
    EXPECT_EQ(static_cast<int>(waits.size()), log.ticks.load() + 1);
    for (uint32_t wait : waits) {
        EXPECT_EQ(wait, 3u);
    }
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(threads.forcedEnds.size(), 0u);
}

TEST(Worker, ANegativeDelayTicksWithoutPause) {
    fakes::RecordingThreads threads;
    platform::ScopedService<platform::Threads> use(threads);
    TickLog log;
    Worker worker(CountTick, &log);
    worker.SetTickDelay(-5);
    ASSERT_TRUE(worker.StartWorker());
    WaitFor([&] { return log.ticks.load() >= 2; });
    worker.StopWorker();
    EXPECT_EQ(threads.Waits().front(), 0u);
}

TEST(Worker, ASecondStartLeavesTheRunningWorkerAlone) {
    fakes::RecordingThreads threads;
    platform::ScopedService<platform::Threads> use(threads);
    TickLog log;
    Worker worker(CountTick, &log);
    ASSERT_TRUE(worker.StartWorker());
    EXPECT_FALSE(worker.StartWorker());
    EXPECT_EQ(threads.threadsStarted, 1);
    EXPECT_TRUE(worker.IsRunning());
    worker.StopWorker();
    worker.StopWorker();  // nothing left to stop
    EXPECT_EQ(threads.joins.size(), 1u);
}

TEST(Worker, AnEventThatCannotBeMadeKeepsTheWorkerFromStarting) {
    fakes::RecordingThreads threads;
    platform::ScopedService<platform::Threads> use(threads);
    TickLog log;
    Worker worker(CountTick, &log);
    threads.failEvent = true;
    EXPECT_FALSE(worker.StartWorker());
    threads.failEvent = false;
    threads.failThread = true;
    EXPECT_FALSE(worker.StartWorker());
    EXPECT_EQ(threads.eventsMade, 1);
    threads.failThread = false;
    EXPECT_TRUE(worker.StartWorker());  // the event made before is used
    EXPECT_EQ(threads.eventsMade, 1);
    worker.StopWorker();
}

TEST(Worker, ATickThatWillNotEndIsEndedByForceAfter2500ms) {
    fakes::RecordingThreads threads;
    platform::ScopedService<platform::Threads> use(threads);
    // The worker outlives the test: a let-go thread may still look at it.
    static TickLog log;
    static Worker worker(CountTick, &log);
    log.stuck = true;
    worker.SetTickDelay(0);
    ASSERT_TRUE(worker.StartWorker());
    WaitFor([&] { return log.inTick.load(); });
    threads.joinTimesOut = true;
    worker.StopWorker();
    // The forced end is given time to take effect; natively it never does.
    EXPECT_EQ(threads.joins, (std::vector<uint32_t>{2500, 500}));
    EXPECT_EQ(threads.forcedEnds, std::vector<uint32_t>{666});
    EXPECT_FALSE(worker.IsRunning());
    log.stuck = false;  // natively the let-go thread now finds its stop event set and ends
}

}  // namespace
}  // namespace dotmq
