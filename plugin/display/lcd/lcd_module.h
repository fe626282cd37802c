// The LCD panel module's Init, entered in the module record "LCD Panel". Its Quit is the common
// EndDisplayRun, which leaves the port as it is.
#pragma once

#include <cstdint>

#include "shell/vis_module.h"

namespace dotmq {

// On the host's thread: reads section "LCD", opens the port of the process-wide LcdDisplay
// (whatever the open returns), sets its delays, shows the probe's result when "ShowInit" is
// set, makes it the current display and starts the display run. 0 when the run has started,
// 1 when not.
int32_t DOTMQ_CDECL InitLcdModule(VisModule* module);

}  // namespace dotmq
