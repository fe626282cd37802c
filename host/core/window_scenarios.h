// The window module's scenarios: what the user sees of the simulation window on the screen.
#pragma once

#include "host/core/scenario.h"

namespace dotmq::host {

// Two display runs of the window module, each seen on the screen during its start-up banner,
// after Init and after a Render, then gone after Quit. Options: columns=, lines= (the panel
// the settings file asks for, default 40 x 4), zoom= (the zoom it must come out at, default 1),
// topmost= (1 when the window must stay on top, default 0), line0= to line3= (what the layout
// shows on each line once the run has started, default blank), png= (a file name without .png
// for screenshots, default none).
void WindowRun(ScenarioContext& context);

}  // namespace dotmq::host
