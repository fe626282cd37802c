#include "shell/display_run.h"

#include "display/current_display.h"
#include "platform/message_box.h"
#include "platform/player_link.h"
#include "platform/service.h"
#include "player/player_messages.h"
#include "shell/plugin_objects.h"
#include "shell/settings_path.h"
#include "shell/startup_banner.h"
#include "shell/worker.h"

namespace dotmq {

namespace {

// One refresh of the panel, on the worker thread. The layout's Tick and then the
// visualization drawing belong here, in that order.
void DisplayTick(void*) {}

// What a display run keeps between its Init and its Quit.
struct RunState {
    Worker worker{DisplayTick, nullptr};
    platform::Lock visLock;
    bool visLockReady = false;  // the vis lock is initialised and not yet deleted
    VisSettings vis;
};

RunState& Run() {
    static RunState state;
    return state;
}

bool HostIsTooOld(platform::WindowHandle host) {
    const intptr_t version = platform::Service<platform::PlayerLink>().Send(
        host, player::kWmUser, 0, player::kVersionQuery);
    return static_cast<int32_t>(version) < kMinimumHostVersion;
}

}  // namespace

int32_t DOTMQ_CDECL StartDisplayRun(VisModule* module) {
    RunState& run = Run();
    if (HostIsTooOld(module->parentWindow)) {
        platform::Service<platform::MessageBoxes>().Show(
            module->parentWindow, "Sorry, You must have Winamp 2.05 or later", "Error");
        return 1;
    }
    CharDisplay* display = CurrentDisplay();
    if (display == nullptr) {
        return 1;
    }
    // A second Init without Quit must not draw beside the running worker.
    if (run.worker.IsRunning()) {
        return 1;
    }
    if (!run.visLockReady) {
        run.visLock.Initialize();
        run.visLockReady = true;
    }

    const PanelSettings panel = ReadPanelSettings(SettingsPath());
    run.worker.SetTickDelay(panel.tickDelay);
    display->SetSize(panel.columns, panel.lines);
    run.vis = ReadVisSettings(SettingsPath());
    Objects().playerState.Attach(module->parentWindow);
    ShowStartupBanner(panel.columns, panel.lines);
    // Then the layout is loaded and started (its first draw), and the visualization chosen
    // from run.vis.
    return run.worker.StartWorker() ? 0 : 1;
}

int32_t DOTMQ_CDECL Render(VisModule*) {
    // Nothing is captured until a visualization is chosen, so the lock is not taken.
    return 0;
}

void DOTMQ_CDECL EndDisplayRun(VisModule*) {
    RunState& run = Run();
    run.worker.StopWorker();
    CharDisplay* display = CurrentDisplay();
    if (display != nullptr && ReadClearOnQuit(SettingsPath())) {
        display->Clear();
    }
    if (run.visLockReady) {
        run.visLock.Delete();
        run.visLockReady = false;
    }
}

platform::Lock& VisLock() {
    return Run().visLock;
}

}  // namespace dotmq
