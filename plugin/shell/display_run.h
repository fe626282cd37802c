// A display run: what every module has in common from its Init to its Quit.
//
// The module's Init prepares its device, makes it the current display and hands over to
// StartDisplayRun, on the host's thread. From then on the worker thread refreshes the display
// every TickDelay ms, while the host calls Render on its own thread. EndDisplayRun, on the
// host's thread, stops the worker before anything else, so the display is never used by two
// threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "plugin/display/char_display.h"
#include "plugin/display/panel_refresh.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/threads.h"
#include "plugin/player/player_poller.h"
#include "plugin/player/player_state.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/vis_module.h"
#include "plugin/shell/worker.h"
#include "plugin/vis/visualization.h"

namespace dotmq {

constexpr int32_t kMinimumHostVersion = 0x2005;  // 2.05, the first player the plug-in serves

// What a module's Quit does with its device after the run's end (the window module closes its
// window); null for a module with nothing more to do.
using CloseDevice = void (*)();

// The one display run of the process, a member of PluginObjects. It owns the worker thread
// (whose tick is this object's Tick) and the vis lock, and uses the player state, the layout
// and the display that was current at Start; it owns none of those.
//
// Threads: Start and End on the host's thread that calls Init and Quit; Render on the host's
// thread that calls Render, at any time; Tick on the worker thread only. Guarded: the capture
// that Render and the visualization drawing share, by the vis lock. Everything else is used by
// the host's thread before the worker starts and after it has stopped, and by the worker in
// between.
class DisplayRun {
  public:
    DisplayRun(player::PlayerState& playerState, layout::Layout& layout)
        : playerState_(playerState), layout_(layout) {}
    DisplayRun(const DisplayRun&) = delete;
    DisplayRun& operator=(const DisplayRun&) = delete;

    // Starts the run on the current display: checks the player's version (`player` is its
    // window), sets the panel size, shows the start-up banner, loads the layout and makes its
    // first draw, sets up the visualization that section "Vis" chooses and starts the worker
    // thread. 0 when the run has started; 1 when the player is too old (after telling the
    // user), when there is no current display, when a run is going on already (it is left
    // alone) or when the worker cannot be started (the vis lock then stays for the next attempt
    // or the Quit).
    //
    // When the player's window goes away without a Quit (a player closed during Init never
    // calls it), the worker ends the run by itself at the next tick, as Quit would: the poller
    // stopped, the panel cleared as "ClearOnQuit" says, `close` called (null: nothing), the
    // worker's thread ended; nothing waits on the player. A later End or Start finds it so.
    int32_t Start(platform::WindowHandle player, CloseDevice close = nullptr);
    // The host's frame of sound data, captured for the visualization under the vis lock while
    // one runs. Never draws, never touches a device; always 0.
    int32_t Render(const VisModule& module);
    // Stops the worker and the player's poller, clears the run's display unless "ClearOnQuit"
    // is 0 and releases what the run made (the mini visualization's buffers, then the vis lock,
    // once no Render capture is under way). A worker that had to be let go may still be in its
    // tick: the display, the buffers and the lock then stay as they are. Safe after a Start that
    // failed, and when no run is on.
    void End();

  private:
    static bool RunTick(void* self);
    // One refresh of the panel, on the worker thread; false once it has ended the run for a
    // player that went away.
    bool Tick();
    // The end of the run's display that Quit and a vanished player share: the clear that
    // "ClearOnQuit" asks for and the last picture's way to a slow link.
    void ClearAtEnd();

    player::PlayerState& playerState_;
    layout::Layout& layout_;
    CharDisplay* display_ = nullptr;  // the current display at Start; null once the run ended
    CloseDevice close_ = nullptr;     // the module's, from Start
    std::atomic<bool> endedByWorker_{false};     // the player went away; the worker ended the run
    std::optional<platform::Lock> visLock_;      // made at Start, gone at End
    vis::Visualization visualization_;           // its bars carry over from run to run
    PanelRefresh refresh_;                       // the rewrites of "RefreshSeconds"
    player::PlayerPoller poller_{playerState_};  // asks the player for the worker's ticks
    Worker worker_{RunTick, this};               // last: its thread uses everything above
};

// The module records' entries, forwarding to the display run of PluginObjects.
//
// StartDisplayRun: the common part of every module's Init (for a module whose Quit does nothing
// more than EndDisplayRun); its result is the Init's result.
int32_t DOTMQ_CDECL StartDisplayRun(VisModule* module);
// The Render callback of every module.
int32_t DOTMQ_CDECL Render(VisModule* module);
// The Quit of the panel modules: ends the run, then EndHostVisThread.
void DOTMQ_CDECL EndDisplayRun(VisModule* module);
// The last step of every module's Quit. A player that runs the plug-in on a thread of its own
// keeps that thread in its message loop until WM_QUIT reaches it, so a Quit on a thread other
// than the player window's posts WM_QUIT to itself; one on the window's own thread posts nothing,
// which would end the player's main loop.
void EndHostVisThread(platform::WindowHandle player);

}  // namespace dotmq
