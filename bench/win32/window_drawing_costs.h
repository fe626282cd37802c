// The simulation window's drawing costs on this program's own window.
#pragma once

namespace dotmq {

// Prints microseconds per cell of a full 40 x 4 redraw at zoom 1 and 3, and of a custom
// character's redefinition with 0, 2 and 160 cells showing it.
void PrintDrawingCosts();

}  // namespace dotmq
