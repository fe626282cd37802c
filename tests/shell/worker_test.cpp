#include "plugin/shell/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "emu/stepped_threads.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fakes.h"

namespace dotmq {
namespace {

constexpr uint64_t kMicrosPerMs = 1000;

struct TickLog {
    std::atomic<int> ticks{0};
    std::atomic<bool> stuck{false};  // the tick blocks while this is set
    std::atomic<bool> inTick{false};
};

bool CountTick(void* context) {
    auto* log = static_cast<TickLog*>(context);
    log->inTick = true;
    while (log->stuck.load()) {
        std::this_thread::yield();
    }
    ++log->ticks;
    log->inTick = false;
    return true;
}

// The worker's waits recorded and held in virtual time: it ticks only while the test steps the
// clock, so every count below is exact.
class WorkerTest : public testing::Test {
  protected:
    // Lets the worker run until `ms` of virtual time have passed.
    void RunFor(uint64_t ms) { stepped.RunUntil(clock.NowMicros() + ms * kMicrosPerMs); }

    emu::VirtualClock clock;
    emu::SteppedThreads stepped{clock};
    fakes::RecordingThreads threads{stepped};
    platform::ScopedService<platform::Threads> use{threads};
    TickLog log;
    Worker worker{CountTick, &log};
};

TEST_F(WorkerTest, WaitsTheTickDelayBeforeEveryTick) {
    worker.SetTickDelay(3);
    ASSERT_TRUE(worker.StartWorker());
    RunFor(16);
    EXPECT_EQ(log.ticks.load(), 5);
    worker.StopWorker();
    // Every tick follows a timed-out wait; the last wait ended on the stop signal.
    EXPECT_EQ(threads.Waits(), std::vector<uint32_t>(6, 3));
    EXPECT_EQ(clock.NowMicros(), 16 * kMicrosPerMs);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(threads.forcedEnds.size(), 0u);
}

TEST_F(WorkerTest, ANegativeDelayTicksWithoutPause) {
    worker.SetTickDelay(-5);
    ASSERT_TRUE(worker.StartWorker());
    RunFor(1);
    worker.StopWorker();
    EXPECT_GE(log.ticks.load(), 2);
    EXPECT_EQ(threads.Waits().front(), 0u);
}

TEST_F(WorkerTest, ASecondStartLeavesTheRunningWorkerAlone) {
    ASSERT_TRUE(worker.StartWorker());
    EXPECT_FALSE(worker.StartWorker());
    EXPECT_EQ(threads.threadsStarted, 1);
    EXPECT_TRUE(worker.IsRunning());
    worker.StopWorker();
    worker.StopWorker();  // nothing left to stop
    EXPECT_EQ(threads.joins.size(), 1u);
    EXPECT_EQ(log.ticks.load(), 0);  // stopped before its first delay was up
}

TEST_F(WorkerTest, AnEventThatCannotBeMadeKeepsTheWorkerFromStarting) {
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

TEST_F(WorkerTest, ATickThatWillNotEndIsEndedByForceAfter2500ms) {
    log.stuck = true;
    worker.SetTickDelay(0);
    ASSERT_TRUE(worker.StartWorker());
    // The host quits while the first tick hangs.
    stepped.RunUntil(clock.NowMicros() + kMicrosPerMs, [&] {
        while (!log.inTick.load()) {
            std::this_thread::yield();
        }
        threads.joinTimesOut = true;
        worker.StopWorker();
    });
    // The forced end is given time to take effect; natively it never does.
    EXPECT_EQ(threads.joins, (std::vector<uint32_t>{2500, 500}));
    EXPECT_EQ(threads.forcedEnds, std::vector<uint32_t>{666});
    EXPECT_FALSE(worker.IsRunning());
    // Natively the let-go thread, once its tick returns, finds its stop event set and ends.
    log.stuck = false;
    while (stepped.AnyThreadInside()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(log.ticks.load(), 1);
}

}  // namespace
}  // namespace dotmq
