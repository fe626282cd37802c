// The scenario "playlist-run": a panel module's display run against a player that plays a
// playlist, with the emulated panel's screen written to its log at chosen moments.
//
// Options: module= (1 LCD, 2 VFD), playlist= (a playlist file, see playlist.h) and steps=, a
// comma-separated list of MS:ACTION run in order, MS counted from the end of Init. The actions:
// screen (the panel's screen into its log, headed "== at MS ms"), play, pause, stop, shuffle,
// repeat (the player's commands) and next (the next track of the playlist).
#pragma once

#include "host/core/scenario.h"

namespace dotmq::host {

void PlaylistRun(ScenarioContext& context);

}  // namespace dotmq::host
