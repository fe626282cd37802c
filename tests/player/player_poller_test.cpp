// PlayerState with its queries on the poller's thread: a prompt player's answers are those of
// the same Poll, as without the poller; a player stuck in a round holds up no Poll, and its
// answers arrive at a later one; after Stop the state asks for itself again.
#include "plugin/player/player_poller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"
#include "tests/fakes/fakes.h"

namespace dotmq::player {
namespace {

// A scripted player whose answers wait while its gate is shut, as a busy player's do.
class GatedPlayer final : public fakes::PlayerLinkWrapper {
  public:
    GatedPlayer() : PlayerLinkWrapper(script) {}

    fakes::ScriptedPlayer script;
    std::atomic<int> asked{0};  // queries begun, answered or not

    void Shut() {
        std::lock_guard<std::mutex> hold(mutex_);
        open_ = false;
    }
    void Open() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

  private:
    void BeforeAnswer() override {
        ++asked;
        std::unique_lock<std::mutex> hold(mutex_);
        opened_.wait(hold, [this] { return open_; });
    }
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
};

class PlayerPollerTest : public ::testing::Test {
  protected:
    PlayerPollerTest() {
        host.script.Plays(0, "C:\\Music\\Band\\one.mp3", "Band - One");
        host.script.Answer(kElapsedQuery.number, kElapsedQuery.wParam, 61000);
        host.script.Answer(kPlayStatusQuery.number, 0, kStatusPlaying);
    }
    ~PlayerPollerTest() override {
        host.Open();
        poller.Stop();
    }
    std::string Text(Field field) const { return state.FieldText(static_cast<int32_t>(field)); }
    // A poll once every query is due again, whatever its pace.
    bool Poll() {
        clock.AdvanceNanos(uint64_t{kIdlePeriodMs} * 1000000u);
        return state.Poll();
    }

    GatedPlayer host;
    emu::VirtualClock clock;  // every round takes no time: the player counts as prompt
    platform::ScopedService<platform::PlayerLink> hostGuard{host};
    platform::ScopedService<platform::Clock> clockGuard{clock};
    PlayerState state;
    PlayerPoller poller{state};
};

TEST_F(PlayerPollerTest, APromptPlayersAnswersAreThoseOfTheSamePoll) {
    ASSERT_TRUE(poller.Start());
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::Title), "Band - One");
    EXPECT_EQ(Text(Field::ElapsedTime), "01:01");
    for (int second = 2; second < 6; ++second) {
        host.script.Answer(kElapsedQuery.number, kElapsedQuery.wParam, 60000 + second * 1000);
        EXPECT_FALSE(Poll());
        EXPECT_EQ(Text(Field::ElapsedTime), "01:0" + std::to_string(second));
    }
    host.script.Plays(1, "C:\\Music\\Band\\two.mp3", "Band - Two");
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::Title), "Band - Two");
}

TEST_F(PlayerPollerTest, APlayerStuckInARoundHoldsUpNoPoll) {
    ASSERT_TRUE(poller.Start());
    host.Shut();
    host.asked = 0;
    platform::LocalTime now;
    now.hour = 13;
    clock.SetLocalTime(now);
    // The round waits on the player; Poll does not, and the clock moves on without it.
    EXPECT_FALSE(Poll());
    EXPECT_EQ(Text(Field::FilePath), "");
    EXPECT_EQ(Text(Field::Clock), "01:00:00pm");
    now.second = 1;
    clock.SetLocalTime(now);
    EXPECT_FALSE(Poll());
    EXPECT_EQ(Text(Field::Clock), "01:00:01pm");
    EXPECT_EQ(host.asked.load(), 1) << "a second round began beside the first";

    host.Open();
    bool newTrack = false;
    for (int i = 0; i < 5000 && !newTrack; ++i) {
        newTrack = Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(newTrack);
    EXPECT_EQ(Text(Field::Title), "Band - One");
    EXPECT_EQ(Text(Field::ElapsedTime), "01:01");
}

TEST_F(PlayerPollerTest, AfterStopTheStateAsksForItself) {
    ASSERT_TRUE(poller.Start());
    EXPECT_TRUE(Poll());
    poller.Stop();
    host.script.ClearCalls();
    host.script.Answer(kElapsedQuery.number, kElapsedQuery.wParam, 62000);
    EXPECT_FALSE(Poll());
    EXPECT_EQ(Text(Field::ElapsedTime), "01:02");
    EXPECT_FALSE(host.script.Calls().empty());
    ASSERT_TRUE(poller.Start()) << "a second run";
    host.script.Plays(1, "C:\\Music\\Band\\two.mp3", "Band - Two");
    EXPECT_TRUE(Poll());
}

// Waits (really) until the player has been asked `count` queries in all.
void AwaitAsked(const GatedPlayer& host, int count) {
    for (int i = 0; i < 5000 && host.asked.load() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(host.asked.load(), count);
}

// Quit on the player's own thread: the query under way was sent to that very thread, which will
// not answer it before Stop returns. Stop lets the round go, the round asks nothing more, and the
// next run's Start waits for it to end.
TEST_F(PlayerPollerTest, StopOnThePlayersThreadLetsAHeldRoundGo) {
    ASSERT_TRUE(poller.Start());
    host.script.AnswerOn(std::this_thread::get_id());
    host.Shut();
    host.asked = 0;
    EXPECT_FALSE(Poll());
    AwaitAsked(host, 1);
    poller.Stop();  // returns with the gate still shut: the round is let go
    std::thread answering([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        host.Open();
    });
    ASSERT_TRUE(poller.Start()) << "the let-go round did not end";
    answering.join();
    EXPECT_EQ(host.asked.load(), 1) << "the stopped round went on asking";
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::Title), "Band - One");
}

// Quit on another thread waits for the query under way, and the round sends no other.
TEST_F(PlayerPollerTest, StopEndsTheRoundAfterTheQueryUnderWay) {
    ASSERT_TRUE(poller.Start());
    host.Shut();
    host.asked = 0;
    EXPECT_FALSE(Poll());
    AwaitAsked(host, 1);
    std::thread answering([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        host.Open();
    });
    poller.Stop();
    answering.join();
    EXPECT_EQ(host.asked.load(), 1);
    host.script.ClearCalls();
    EXPECT_TRUE(Poll()) << "the state asks for itself again";
    EXPECT_FALSE(host.script.Calls().empty());
}

}  // namespace
}  // namespace dotmq::player
