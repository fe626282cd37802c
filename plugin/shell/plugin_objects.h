#include "display/vfd/vfd_display.h"
#include "player/player_state.h"

namespace dotmq {

struct PluginObjects {
    // The window's UI thread and the window display come first.
    LcdDisplay lcd;
    VfdDisplay vfd;
    player::PlayerState playerState;
    // The layout follows.
};

PluginObjects& Objects();

}  // namespace dotmq
