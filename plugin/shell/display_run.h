// A display run: what every module has in common from its Init to its Quit.
//
// The module's Init prepares its device, makes it the current display and hands over to
// StartDisplayRun, on the host's thread. From then on the worker thread refreshes the display
// every TickDelay ms, while the host calls Render on its own thread. EndDisplayRun, on the
// host's thread, stops the worker before anything else, so the display is never used by two
// threads at once.
#pragma once

#include <cstdint>

#include "platform/threads.h"
#include "shell/settings.h"
#include "shell/vis_module.h"

namespace dotmq {

constexpr int32_t kMinimumHostVersion = 0x2005;  // 2.05, the first player the plug-in serves

// Starts the display run on the current display: checks the player's version, sets the panel
// size, shows the start-up banner and starts the worker thread. 0 when the run has started;
// 1 when the player is too old (after telling the user), when there is no current display,
// when a run is going on already (it is left alone) or when the worker cannot be started.
int32_t DOTMQ_CDECL StartDisplayRun(VisModule* module);

// The host's Render callback: hands the frame's sound data to the visualization. Never draws,
// never touches a device; always 0.
int32_t DOTMQ_CDECL Render(VisModule* module);

// Ends the display run: stops the worker, clears the display unless "ClearOnQuit" is 0, and
// releases what the run set up. Safe after an Init that failed and when no run is going on.
void DOTMQ_CDECL EndDisplayRun(VisModule* module);

// The lock between Render and the worker's visualization drawing; initialised from
// StartDisplayRun to EndDisplayRun.
platform::Lock& VisLock();

}  // namespace dotmq
