// The display in use: one process-wide pointer, null at load, set by each module's Init to its
// own device, or to null for a module without one. The devices live as long as the library, so
// it never dangles.
// Set on the host's thread before the worker thread starts; read by whoever draws.
#pragma once

#include "plugin/display/char_display.h"

namespace dotmq {

CharDisplay* CurrentDisplay();
void SetCurrentDisplay(CharDisplay* display);

}  // namespace dotmq
