// Quit against a player that takes 5 ms for every answer, while the player's thread keeps
// calling Render: the poller's round under way, the worker's tick and the frames all meet the
// end of the run. Run in the ThreadSanitizer build as well as the others.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "plugin/display/current_display.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_messages.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/settings_path.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/module_run_rig.h"
#include "tests/fakes/screen_display.h"

namespace dotmq {
namespace {

using platform::ScopedService;

constexpr auto kAnswerTime = std::chrono::milliseconds(5);

// A player that takes kAnswerTime for each query of `script`, and counts them.
class SlowPlayer final : public fakes::PlayerLinkWrapper {
  public:
    explicit SlowPlayer(fakes::ScriptedPlayer& script) : PlayerLinkWrapper(script) {}

    std::atomic<int> queries{0};

  private:
    void BeforeAnswer() override {
        ++queries;
        std::this_thread::sleep_for(kAnswerTime);
    }
};

TEST(PlayerQuit, QuitMeetsASlowRoundAndAStreamOfRender) {
    fakes::ModuleRunRig rig(
        "[Panel]\nColumns=20\nLines=2\nTickDelay=1\n"
        "[Vis]\nSpectrumX=0\nSpectrumY=0\nSpectrumWidth=20\nSpectrumHeight=2\n"
        "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\niconx=19\nicony=0\n");
    // The banner's waits pass at once in the rig's clock; the player's do not.
    rig.player.Answer(player::kPlayStatusQuery.number, 0, player::kStatusPlaying);
    rig.player.Answer(player::kPlaylistLengthQuery.number, 0, 1);
    rig.player.Plays(0, "C:\\Music\\Band\\song.mp3", "Band - Song");
    SlowPlayer player(rig.player);
    ScopedService<platform::PlayerLink> usePlayer(player);  // over the rig's own
    ComputeSettingsPath(nullptr);

    uint8_t spectrum[2][576] = {};
    for (int run = 0; run < 3; ++run) {
        fakes::ScreenDisplay display;
        SetCurrentDisplay(&display);
        VisModule module{};
        module.parentWindow = reinterpret_cast<platform::WindowHandle>(0x4711);
        module.spectrumChannels = 1;
        for (int i = 0; i < 576; ++i) {
            spectrum[0][i] = static_cast<uint8_t>(i * 7 + run);
        }
        std::memcpy(module.spectrumData, spectrum, sizeof module.spectrumData);
        ASSERT_EQ(StartDisplayRun(&module), 0) << run;

        std::atomic<bool> rendering{true};
        std::thread host([&] {
            while (rendering.load()) {
                Render(&module);
            }
        });
        // Quit at a different point of the round each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 17 * run));
        EndDisplayRun(&module);
        // Once Quit has returned nothing asks the player any more.
        const int atQuit = player.queries.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(player.queries.load(), atQuit) << run;
        rendering = false;
        host.join();
        EXPECT_EQ(display.Line(0), std::string(20, ' ')) << run;  // cleared at Quit
        SetCurrentDisplay(nullptr);
    }
}

}  // namespace
}  // namespace dotmq
