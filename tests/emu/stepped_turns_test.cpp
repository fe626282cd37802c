// The plug-in's threads stepped in virtual time as fibres on the driving thread, held to what
// they do on threads of their own: the same turns at the same virtual times, the driver's own
// waits giving the fibres their turns, a join that moves the clock on for a waiting fibre and
// gives up at its time-out, and a forced end after which the fibre never runs again.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "emu/stepped_threads.h"

namespace dotmq::emu {
namespace {

constexpr uint64_t kMicrosPerMs = 1000;
constexpr uint64_t kNanosPerMicro = 1000;

// A worker and a poller as the plug-in has them: each tick the worker asks the poller for a
// round and waits for it; the poller answers a first wake that asks nothing, then rounds.
struct Pair {
    SteppedThreads* time = nullptr;
    VirtualClock* clock = nullptr;
    platform::EventHandle stop = nullptr;
    platform::EventHandle wake = nullptr;
    platform::EventHandle done = nullptr;
    bool primed = false;
    bool stopping = false;
    std::vector<uint64_t> ticks;   // the virtual time at the end of each tick
    std::vector<uint64_t> rounds;  // the virtual time at each round
    std::vector<std::thread::id> ranOn;
};

uint32_t Poller(void* context) {
    auto& pair = *static_cast<Pair*>(context);
    pair.ranOn.push_back(std::this_thread::get_id());
    while (!pair.stopping) {
        if (pair.time->Wait(pair.wake, 1000) != platform::WaitResult::Signalled || pair.stopping) {
            continue;
        }
        pair.time->ResetEvent(pair.wake);
        if (!pair.primed) {
            pair.primed = true;
            pair.time->SetEvent(pair.done);
            continue;
        }
        pair.clock->AdvanceNanos(40 * kNanosPerMicro);  // the player's answers
        pair.rounds.push_back(pair.clock->NowMicros());
        pair.time->SetEvent(pair.done);
    }
    return 0;
}

uint32_t Worker(void* context) {
    auto& pair = *static_cast<Pair*>(context);
    pair.ranOn.push_back(std::this_thread::get_id());
    while (pair.time->Wait(pair.stop, 20) == platform::WaitResult::TimedOut) {
        pair.time->ResetEvent(pair.done);
        pair.time->SetEvent(pair.wake);
        if (pair.time->Wait(pair.done, 10) == platform::WaitResult::Signalled) {
            pair.clock->AdvanceNanos(1500 * kNanosPerMicro);  // the panel's bus time
        }
        pair.ticks.push_back(pair.clock->NowMicros());
    }
    return 0;
}

struct PairRun {
    std::vector<uint64_t> ticks;
    std::vector<uint64_t> rounds;
    uint64_t primedAt = 0;  // the virtual time when the poller's first wake was answered
    std::vector<std::thread::id> ranOn;
};

// Starts the pair as the plug-in's start-up does, steps 100 ms in steps of 25 ms, then stops
// both as its Quit does.
PairRun RunPair(Turns turns) {
    VirtualClock clock;
    SteppedThreads time{clock, nullptr, platform::SystemService<platform::Threads>(), turns};
    Pair pair;
    pair.time = &time;
    pair.clock = &clock;
    pair.stop = time.MakeEvent();
    pair.wake = time.MakeEvent();
    pair.done = time.MakeEvent();
    PairRun run;
    platform::ThreadHandle poller = time.StartSteppableThread(Poller, &pair, nullptr);
    EXPECT_NE(poller, nullptr);
    time.SetEvent(pair.wake);
    EXPECT_EQ(time.Wait(pair.done, 2500), platform::WaitResult::Signalled);
    run.primedAt = clock.NowMicros();
    platform::ThreadHandle worker = time.StartSteppableThread(Worker, &pair, nullptr);
    EXPECT_NE(worker, nullptr);
    for (uint64_t ms = 25; ms <= 100; ms += 25) {
        time.RunUntil(ms * kMicrosPerMs);
    }
    time.SetEvent(pair.stop);
    EXPECT_TRUE(time.Join(worker, 2500));
    pair.stopping = true;
    time.SetEvent(pair.wake);
    EXPECT_TRUE(time.Join(poller, 2500));
    EXPECT_FALSE(time.AnyThreadInside());
    time.CloseThread(worker);
    time.CloseThread(poller);
    for (platform::EventHandle event : {pair.stop, pair.wake, pair.done}) {
        time.CloseEvent(event);
    }
    run.ticks = pair.ticks;
    run.rounds = pair.rounds;
    run.ranOn = pair.ranOn;
    return run;
}

TEST(SteppedTurns, OneThreadTakesTheTurnsThatThreadsOfTheirOwnTake) {
    const PairRun own = RunPair(Turns::OwnThreads);
    const PairRun one = RunPair(Turns::OneThread);
    // A tick every 20 ms of waiting plus 1.54 ms of its own work; the priming wake costs none.
    const std::vector<uint64_t> ticks = {21540, 43080, 64620, 86160};
    EXPECT_EQ(own.ticks, ticks);
    EXPECT_EQ(one.ticks, ticks);
    EXPECT_EQ(one.rounds, own.rounds);
    EXPECT_EQ(one.primedAt, 0u);
    EXPECT_EQ(own.primedAt, 0u);
    // As fibres, both ran on the driving thread.
    ASSERT_EQ(one.ranOn.size(), 2u);
    EXPECT_EQ(one.ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(one.ranOn[1], std::this_thread::get_id());
    ASSERT_EQ(own.ranOn.size(), 2u);
    EXPECT_NE(own.ranOn[0], std::this_thread::get_id());
}

struct Sleeper {
    SteppedThreads* time = nullptr;
    platform::EventHandle stop = nullptr;
    uint32_t waitMs = 0;
    int ticks = 0;
    size_t stackBytes = 0;  // touched at the start, as deep calls would
};

uint32_t SleepAndTick(void* context) {
    auto& sleeper = *static_cast<Sleeper*>(context);
    if (sleeper.stackBytes > 0) {
        // A frame as large as a deep tick's under the sanitizers, touched page by page from the
        // top as the calls would, so that a short stack meets its guard page.
        constexpr size_t kPage = 4096;
        auto* frame = static_cast<volatile char*>(__builtin_alloca(sleeper.stackBytes));
        for (size_t at = sleeper.stackBytes; at >= kPage; at -= kPage) {
            frame[at - 1] = 1;
        }
    }
    while (sleeper.time->Wait(sleeper.stop, sleeper.waitMs) == platform::WaitResult::TimedOut) {
        ++sleeper.ticks;
    }
    return 0;
}

class SteppedFibre : public ::testing::Test {
  protected:
    void Start() {
        sleeper_.time = &time_;
        sleeper_.stop = time_.MakeEvent();
        thread_ = time_.StartSteppableThread(SleepAndTick, &sleeper_, nullptr);
        ASSERT_NE(thread_, nullptr);
    }
    void TearDown() override {
        time_.CloseThread(thread_);
        time_.CloseEvent(sleeper_.stop);
    }

    VirtualClock clock_;
    SteppedThreads time_{clock_, nullptr, platform::SystemService<platform::Threads>(),
                         Turns::OneThread};
    Sleeper sleeper_;
    platform::ThreadHandle thread_ = nullptr;
};

TEST_F(SteppedFibre, HasTheStackOfAThread) {
    sleeper_.waitMs = 30;
    sleeper_.stackBytes = 2 * 1024 * 1024;
    Start();
    time_.RunUntil(100 * kMicrosPerMs);
    EXPECT_EQ(sleeper_.ticks, 3);
    time_.SetEvent(sleeper_.stop);
    EXPECT_TRUE(time_.Join(thread_, 0));
    EXPECT_FALSE(time_.AnyThreadInside());
}

TEST_F(SteppedFibre, AJoinMovesTheClockOnAndGivesUpAtItsTimeOut) {
    sleeper_.waitMs = 200;
    Start();
    EXPECT_FALSE(time_.Join(thread_, 100));
    EXPECT_EQ(clock_.NowMicros(), 100 * kMicrosPerMs);
    EXPECT_EQ(sleeper_.ticks, 0);
    // Past its wait the join that goes on lets it tick, and a stop ends it.
    EXPECT_FALSE(time_.Join(thread_, 300));
    EXPECT_EQ(sleeper_.ticks, 2);
    time_.SetEvent(sleeper_.stop);
    EXPECT_TRUE(time_.Join(thread_, 0));
    EXPECT_EQ(clock_.NowMicros(), 400 * kMicrosPerMs);
}

TEST_F(SteppedFibre, EndedByForceItNeverRunsAgain) {
    sleeper_.waitMs = 20;
    Start();
    time_.RunUntil(50 * kMicrosPerMs);
    EXPECT_EQ(sleeper_.ticks, 2);
    time_.Terminate(thread_, platform::kForcedExitCode);
    time_.SetEvent(sleeper_.stop);
    time_.RunUntil(200 * kMicrosPerMs);
    EXPECT_EQ(sleeper_.ticks, 2);
    EXPECT_FALSE(time_.Join(thread_, 2500));
    EXPECT_TRUE(time_.AnyThreadInside());
    EXPECT_EQ(clock_.NowMicros(), 200 * kMicrosPerMs);
}

}  // namespace
}  // namespace dotmq::emu
