// The plug-in's process-wide objects. They are members of one object built when the library is
// loaded and destroyed when it is unloaded, so the language guarantees their order: the
// window's UI thread, the window display, the LCD display, the VFD display, the player state
// and the layout, destroyed in the reverse order. They outlive display runs.
//
// Everything else takes what it uses as arguments or through the current display, so tests
// build their own devices and player state beside these.
#pragma once

#include "display/vfd/vfd_display.h"

namespace dotmq {

struct PluginObjects {
    VfdDisplay vfd;
};

PluginObjects& Objects();

}  // namespace dotmq
