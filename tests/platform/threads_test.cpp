/*
 * Runs the system's thread service for real: an event that stays set, a thread joined after its
 * body returns, and a lock taken by two threads. Handles come from the service and go back to it
 * at the end of each test. Waits and joins carry a time limit, so a lost signal fails the test
 * instead of hanging it.
 */
#include "plugin/platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "plugin/platform/service.h"

namespace dotmq::platform {
namespace {

Threads& System() {
    return SystemService<Threads>();
}

TEST(Threads, ManualResetEventStaysSet) {
    EventHandle event = System().MakeEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(System().Wait(event, 1), WaitResult::TimedOut);
    System().SetEvent(event);
    EXPECT_EQ(System().Wait(event, 1000), WaitResult::Signalled);
    // An event that reset itself after letting one wait through would time out here.
    EXPECT_EQ(System().Wait(event, 1000), WaitResult::Signalled);
    System().CloseEvent(event);
}

uint32_t Quick(void* ran) {
    static_cast<std::atomic<bool>*>(ran)->store(true);
    return 0;
}

TEST(Threads, JoinEndsWhenTheBodyReturns) {
    std::atomic<bool> ran{false};
    uint32_t id = 0;
    ThreadHandle thread = System().StartThread(Quick, &ran, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(System().Join(thread, 5000));
    EXPECT_TRUE(ran.load());
    EXPECT_NE(id, 0u);
    System().CloseThread(thread);
}

struct Shared {
    Lock lock;
    int64_t count = 0;  // guarded by lock
};

uint32_t CountUnderTheLock(void* context) {
    auto* shared = static_cast<Shared*>(context);
    for (int i = 0; i < 20000; ++i) {
        LockGuard hold(shared->lock);
        LockGuard again(shared->lock);  // the holder may take it again
        shared->count = shared->count + 1;
    }
    return 0;
}

TEST(Threads, ALockKeepsOutOtherThreadsButNotItsHolder) {
    Shared shared;
    ThreadHandle other = System().StartThread(CountUnderTheLock, &shared, nullptr);
    ASSERT_NE(other, nullptr);
    CountUnderTheLock(&shared);
    // The join comes before the read of count, which takes no lock.
    EXPECT_TRUE(System().Join(other, 10000));
    System().CloseThread(other);
    // Two runs of 20000 each; an update lost between the threads would leave less.
    EXPECT_EQ(shared.count, 40000);
}

}  // namespace
}  // namespace dotmq::platform
