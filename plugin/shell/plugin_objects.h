// The plug-in's process-wide objects. They are members of one object built when the library is
// loaded and destroyed when it is unloaded, so the language guarantees their order: the
// window's UI thread, the window display, the LCD display, the VFD display, the serial display, the
// player state, the layout and the display run that uses them, destroyed in the reverse order. They
// outlive display runs.
//
// Everything else takes what it uses as arguments or through the current display, so tests
// build their own devices and player state beside these.
#pragma once

#include "plugin/display/lcd/lcd_display.h"
#include "plugin/display/serial/serial_display.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"
#include "plugin/layout/layout.h"
#include "plugin/player/player_state.h"
#include "plugin/shell/display_run.h"

namespace dotmq {

struct PluginObjects {
    UiThread uiThread;
    WindowDisplay window;
    LcdDisplay lcd;
    VfdDisplay vfd;
    SerialDisplay serial;
    player::PlayerState playerState;
    layout::Layout layout{playerState};
    DisplayRun displayRun{playerState, layout};
};

PluginObjects& Objects();

}  // namespace dotmq
