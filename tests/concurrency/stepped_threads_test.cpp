// Threads stepped in virtual time as the plug-in's Quit meets it: a join waits for a thread at work
// however slow the machine is, and moves the clock on only while the thread waits, up to the
// time-out.
#include "emu/stepped_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace dotmq::emu {
namespace {

constexpr uint64_t kMicrosPerMs = 1000;

struct Body {
    SteppedThreads* time = nullptr;
    VirtualClock* clock = nullptr;
    platform::EventHandle stop = nullptr;
    uint32_t waitMs = 0;
    int32_t mostTicks = 0;             // the body ends after this many ticks; below 0: never
    uint64_t tickNanos = 0;            // the bus time of one tick
    std::atomic<bool> released{true};  // a tick holds on in real time until this is set
    std::atomic<bool> inTick{false};
    std::atomic<int32_t> ticks{0};
    std::atomic<bool> finished{false};
};

uint32_t RunBody(void* context) {
    auto& body = *static_cast<Body*>(context);
    while (body.ticks != body.mostTicks &&
           body.time->Wait(body.stop, body.waitMs) == platform::WaitResult::TimedOut) {
        body.inTick = true;
        while (!body.released) {
            std::this_thread::yield();
        }
        body.clock->AdvanceNanos(body.tickNanos);
        ++body.ticks;
    }
    body.finished = true;
    return 0;
}

class SteppedThreadsJoin : public ::testing::Test {
  protected:
    void Start() {
        body_.time = &time_;
        body_.clock = &clock_;
        body_.stop = time_.MakeEvent();
        thread_ = time_.StartThread(RunBody, &body_, nullptr);
        ASSERT_NE(thread_, nullptr);
    }
    void TearDown() override {
        if (thread_ != nullptr) {
            time_.CloseThread(thread_);
        }
        if (body_.stop != nullptr) {
            time_.CloseEvent(body_.stop);
        }
    }

    VirtualClock clock_;
    SteppedThreads time_{clock_};
    Body body_;
    platform::ThreadHandle thread_ = nullptr;
};

TEST_F(SteppedThreadsJoin, WaitsForATickThatTakesLongInRealTime) {
    body_.waitMs = 20;
    body_.mostTicks = 1;
    body_.released = false;
    Start();
    std::thread slowMachine;
    bool joined = false;
    // The player's thread quits while the tick is under way, on a machine that takes its time.
    time_.RunUntil(20 * kMicrosPerMs, [&] {
        while (!body_.inTick) {
            std::this_thread::yield();
        }
        slowMachine = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            body_.released = true;
        });
        time_.SetEvent(body_.stop);
        // No time-out at all: only the tick's own time could run it out, and it costs none.
        joined = time_.Join(thread_, 0);
    });
    EXPECT_TRUE(joined);
    slowMachine.join();
    EXPECT_TRUE(body_.finished);
    EXPECT_EQ(body_.ticks, 1);
    EXPECT_EQ(clock_.NowMicros(), 20 * kMicrosPerMs);
    EXPECT_FALSE(time_.AnyThreadInside());
}

TEST_F(SteppedThreadsJoin, MovesTheClockOnForAThreadThatWaits) {
    // Three ticks of 1 ms after waits of 30 ms, then the thread ends by itself.
    body_.waitMs = 30;
    body_.mostTicks = 3;
    body_.tickNanos = kMicrosPerMs * 1000;
    Start();
    EXPECT_TRUE(time_.Join(thread_, 2500));
    EXPECT_TRUE(body_.finished);
    EXPECT_EQ(body_.ticks, 3);
    EXPECT_EQ(clock_.NowMicros(), 3 * 31 * kMicrosPerMs);
}

TEST_F(SteppedThreadsJoin, AStopSetBeforeTheJoinCostsNoTime) {
    body_.waitMs = 30;
    body_.mostTicks = -1;
    Start();
    time_.SetEvent(body_.stop);
    EXPECT_TRUE(time_.Join(thread_, 2500));
    EXPECT_EQ(body_.ticks, 0);
    EXPECT_EQ(clock_.NowMicros(), 0u);
}

TEST_F(SteppedThreadsJoin, GivesUpOnAThreadThatWaitsPastTheTimeOut) {
    body_.waitMs = 200;
    body_.mostTicks = -1;
    Start();
    time_.RunUntil(0);
    EXPECT_FALSE(time_.Join(thread_, 100));
    EXPECT_EQ(clock_.NowMicros(), 100 * kMicrosPerMs);
    EXPECT_EQ(body_.ticks, 0);
    EXPECT_TRUE(time_.AnyThreadInside());
    // Stopped after all, it ends without a tick.
    time_.SetEvent(body_.stop);
    EXPECT_TRUE(time_.Join(thread_, 2500));
    EXPECT_EQ(body_.ticks, 0);
    EXPECT_FALSE(time_.AnyThreadInside());
}

// The plug-in starts the player's poller before its worker: the first run waits for every
// thread started, the last too, however long it takes to come, instead of moving the clock on
// for the thread that came first. Otherwise the worker's ticks fall where the machine's load puts
// them.
TEST(SteppedThreadsStart, TheFirstRunWaitsForTheThreadStartedLast) {
    VirtualClock clock;
    SteppedThreads time{clock};
    Body first;
    first.time = &time;
    first.clock = &clock;
    first.stop = time.MakeEvent();
    first.waitMs = 20;
    first.mostTicks = -1;
    platform::ThreadHandle firstThread = time.StartThread(RunBody, &first, nullptr);
    ASSERT_NE(firstThread, nullptr);
    // The first thread comes at once and waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Body last = {};
    last.time = &time;
    last.clock = &clock;
    last.stop = time.MakeEvent();
    last.waitMs = 20;
    last.mostTicks = 1;
    // A thread slow to come: it begins to wait only after a while of real time.
    last.released = false;
    struct Late {
        Body* body;
        uint64_t firstWaitMicros = ~0ULL;
    } late{&last};
    platform::ThreadHandle lastThread = time.StartThread(
        [](void* context) -> uint32_t {
            auto& self = *static_cast<Late*>(context);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            self.firstWaitMicros = self.body->clock->NowMicros();
            self.body->released = true;
            return RunBody(self.body);
        },
        &late, nullptr);
    ASSERT_NE(lastThread, nullptr);
    time.RunUntil(100 * kMicrosPerMs);
    EXPECT_EQ(late.firstWaitMicros, 0u);
    EXPECT_EQ(last.ticks, 1);
    EXPECT_EQ(first.ticks, 5);
    time.SetEvent(first.stop);
    EXPECT_TRUE(time.Join(firstThread, 2500));
    EXPECT_TRUE(time.Join(lastThread, 2500));
    time.CloseThread(firstThread);
    time.CloseThread(lastThread);
    time.CloseEvent(first.stop);
    time.CloseEvent(last.stop);
}

}  // namespace
}  // namespace dotmq::emu
