#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/service.h"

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

}  // namespace
}  // namespace dotmq::platform
