// The "Futaba VFD Panel" module's Init, entered in its module record.
#pragma once

#include <cstdint>

#include "shell/vis_module.h"

namespace dotmq {

// On the host's thread: finds the settings file beside the library, opens the VFD panel on
// the "Port" of section "VFD" (hex, 0x378 when absent), makes it the current display and starts
// the display run. Returns what StartDisplayRun returns: 0 when the run has started, 1 when not.
// The module's Quit is EndDisplayRun.
int32_t DOTMQ_CDECL InitVfdModule(VisModule* module);

}  // namespace dotmq
