// The scenario that plays a song into the plug-in: a frame file (core/frame_file.h) replayed
// into Render at the file's pace, on the player's plug-in thread, while the plug-in's worker
// draws. What the panel showed is for the caller to read from the emulated hardware.
//
// Options: frames= the frame file (required); module= the module (default 1, the LCD panel);
// rest= ms between the last frame and Quit (default 300).
#pragma once

#include "host/core/scenario.h"

namespace dotmq::host {

void PlayFrames(ScenarioContext& context);

}  // namespace dotmq::host
