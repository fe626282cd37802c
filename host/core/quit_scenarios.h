// The scenarios of how a display run ends: Quit on the player window's own thread while the
// plug-in's poller waits for that thread, and a vis thread that waits for WM_QUIT and starts the
// module again.
#pragma once

#include "host/core/scenario.h"

namespace dotmq::host {

// "quit-on-player-thread": runs= display runs of module= (default 1), each ended by Quit on the
// main thread at the moment the poller's round has just had an answer, so that its next query
// waits for the thread inside Quit. Each Quit must return within kQuickQuitMs and post no
// WM_QUIT to the player's main thread.
void QuitOnPlayerThread(ScenarioContext& context);

// "restart": rounds= display runs of module= (default 1) on vis threads that end only at
// WM_QUIT: each Quit must end its thread, a Render after it returns 0, and the next Init starts
// the module again.
void RestartOnVisThreads(ScenarioContext& context);

}  // namespace dotmq::host
