#include "plugin/shell/display_run.h"

#include "plugin/display/current_display.h"
#include "plugin/platform/message_box.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_messages.h"
#include "plugin/shell/plugin_objects.h"
#include "plugin/shell/run_setup.h"
#include "plugin/shell/settings_path.h"
#include "plugin/shell/startup_banner.h"

namespace dotmq {

static_assert(vis::kBins == kSampleCount, "the visualizations take the module record's frames");

namespace {

// How long Quit waits for a slow link to carry the last picture or the clear: the line holds
// at most two ticks of traffic ahead, and a clear is two bytes.
constexpr uint32_t kQuitPresentMs = 100;

bool PlayerIsTooOld(platform::WindowHandle player) {
    const intptr_t version = platform::Service<platform::PlayerLink>().Send(
        player, platform::kWmUser, 0, player::kVersionQuery);
    return static_cast<int32_t>(version) < kMinimumHostVersion;
}

}  // namespace

// The order of a display run's start; each step is the one the next builds on.
int32_t DisplayRun::Start(platform::WindowHandle player, CloseDevice close) {
    // A run that its worker ended for a vanished player is over: its thread is collected here.
    if (endedByWorker_) {
        End();
    }
    // A run going on keeps its display; otherwise the run (and its Quit) has the current one,
    // even when it does not get far.
    if (!worker_.IsRunning()) {
        display_ = CurrentDisplay();
        close_ = close;
    }
    if (PlayerIsTooOld(player)) {
        platform::Service<platform::MessageBoxes>().Show(
            player, "Sorry, You must have Winamp 2.05 or later", "Error");
        return 1;
    }
    // A second Init without Quit must not draw beside the running worker.
    if (display_ == nullptr || worker_.IsRunning()) {
        return 1;
    }
    if (!visLock_) {
        visLock_.emplace();
    }
    visualization_.StartRun(*visLock_);

    // The player and the banner come once the display has its grid, before the screens.
    struct AttachAndGreet final : SetUpSteps {
        DisplayRun& run;
        platform::WindowHandle player;
        AttachAndGreet(DisplayRun& r, platform::WindowHandle p) : run(r), player(p) {}
        void LayoutStarted() override {}
        void GridTaken(const RunSettings& settings) override {
            run.worker_.SetTickDelay(settings.panel.tickDelay);
            run.playerState_.SetCalendarFormats(settings.panel.calendar);
            run.playerState_.Attach(player);
            ShowStartupBanner(settings.panel.columns, settings.panel.lines);
        }
    } steps(*this, player);
    const RunSettings settings =
        SetUpRun(SettingsPath(), *display_, layout_, visualization_, steps);
    refresh_.Start(settings.panel.refreshSeconds);
    // The first draw asked the player itself; the ticks take the poller's answers. Without the
    // poller's thread they ask for themselves, as the first draw did.
    poller_.Start();
    if (!worker_.StartWorker()) {
        poller_.Stop();
        return 1;
    }
    return 0;
}

bool DisplayRun::RunTick(void* self) {
    return static_cast<DisplayRun*>(self)->Tick();
}

bool DisplayRun::Tick() {
    // One frame: what the tick blanks and draws over again reaches the device once, at Present.
    display_->BeginFrame();
    // The layout first: it polls the player and redraws the items and icons.
    layout_.Tick();
    if (playerState_.IsPlayerGone()) {
        // The player's window is gone, and no Quit will come: the run ends here, as Quit would
        // end it, with no wait on the player (its queries fail at once now).
        poller_.Stop();
        ClearAtEnd();
        if (close_ != nullptr) {
            close_();
        }
        endedByWorker_ = true;
        return false;
    }
    visualization_.DrawTick(*display_);
    // The rewrite sends what this tick drew; then a device behind a slow link sends what
    // changed now, never waiting for the link.
    refresh_.Tick(*display_);
    display_->Present(0);
    return true;
}

void DisplayRun::ClearAtEnd() {
    if (ReadClearOnQuit(SettingsPath())) {
        display_->Clear();
    }
    // The last picture, or the clear, reaches a slow link's panel before the run ends.
    display_->Present(kQuitPresentMs);
}

int32_t DisplayRun::Render(const VisModule& module) {
    visualization_.Render(
        vis::SoundFrame{module.spectrumChannels, module.spectrumData, module.waveformData});
    return 0;
}

void DisplayRun::End() {
    const bool workerEnded = worker_.StopWorker();
    poller_.Stop();
    if (!workerEnded) {
        return;
    }
    // A run the worker ended has had its clear.
    if (display_ != nullptr && !endedByWorker_) {
        ClearAtEnd();
    }
    endedByWorker_ = false;
    visualization_.EndRun();
    visLock_.reset();
    display_ = nullptr;
}

int32_t DOTMQ_CDECL StartDisplayRun(VisModule* module) {
    return Objects().displayRun.Start(module->parentWindow, nullptr);
}

int32_t DOTMQ_CDECL Render(VisModule* module) {
    return Objects().displayRun.Render(*module);
}

void DOTMQ_CDECL EndDisplayRun(VisModule* module) {
    Objects().displayRun.End();
    EndHostVisThread(module->parentWindow);
}

void EndHostVisThread(platform::WindowHandle player) {
    platform::PlayerLink& link = platform::Service<platform::PlayerLink>();
    if (link.WindowExists(player) && !link.IsWindowThread(player)) {
        link.PostQuitToThisThread();
    }
}

}  // namespace dotmq
