// A display run attaches the player state to the player before the start-up banner shows.
#include <gtest/gtest.h>

#include <vector>

#include "emu/virtual_clock.h"
#include "plugin/display/current_display.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_run.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/screen_display.h"

namespace dotmq {
namespace {

constexpr uintptr_t kPlay = 40045;
constexpr uintptr_t kStop = 40047;

// For a stopped player the attach posts play and then stop. The order against the banner is proved
// by noting, at each sleep, how many posts had been made: the first sleep must already find both.
TEST(DisplayRunPlayer, AStoppedPlayerIsAttachedBeforeTheBanner) {
    fakes::ScriptedPlayer host;
    host.Answer(104, 0, 0);  // stopped
    emu::VirtualClock clock;
    fakes::ScreenDisplay screen;
    platform::ScopedService<platform::PlayerLink> hostGuard(host);
    platform::ScopedService<platform::Clock> clockGuard(clock);
    SetCurrentDisplay(&screen);
    std::vector<size_t> postsAtSleep;
    clock.OnSleep([&](uint32_t) { postsAtSleep.push_back(host.Posts().size()); });

    VisModule module{};
    module.parentWindow = reinterpret_cast<platform::WindowHandle>(0x42);
    ASSERT_EQ(StartDisplayRun(&module), 0);
    EndDisplayRun(&module);
    // The display is a local of this test, so the global pointer to it is dropped before it goes.
    SetCurrentDisplay(nullptr);

    std::vector<uintptr_t> posted;
    for (const auto& post : host.Posts()) {
        posted.push_back(post.wParam);
    }
    // Compared whole and after the run's end, so a further post from the run would fail as well.
    EXPECT_EQ(posted, (std::vector<uintptr_t>{kPlay, kStop}));
    ASSERT_FALSE(postsAtSleep.empty());
    EXPECT_EQ(postsAtSleep.front(), 2u) << "the banner's wait came before the attach";
}

}  // namespace
}  // namespace dotmq
