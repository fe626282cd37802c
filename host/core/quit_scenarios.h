// The scenarios of how a display run ends: Quit on the player window's own thread while the
// plug-in's poller waits for that thread, a vis thread that waits for WM_QUIT and starts the
// module again, and a player that closes during Init and never calls Quit; and what a run costs
// the player and the processor.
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

// "close-during-init": the player window is destroyed closeat= ms (default 500) into the Init of
// module= (default 1), and the player never calls Quit. A second after Init the plug-in's window
// must be gone and the panel's screen is marked ("at 1000 ms") for the caller to read; then the
// library is unloaded without a Quit.
void CloseDuringInit(ScenarioContext& context);

// "idle-cost": a display run of module= (default 1) against a player that is paused (status=3,
// the default), playing (1) or stopped (0) for seconds= (default 10): reports the queries the
// player window answered a second and the processor time of the whole process, in per cent of
// one core. A figure to compare, not a test: it fails only when the run does not start.
void IdleCost(ScenarioContext& context);

}  // namespace dotmq::host
