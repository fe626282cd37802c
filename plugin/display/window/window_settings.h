// The settings of section "Window" as the window display opens with them; the shell reads them
// from the settings file at each Init of the window module.
#pragma once

#include <cstdint>

#include "plugin/display/character_set.h"

namespace dotmq {

struct WindowSettings {
    bool alwaysOnTop = false;  // "AlwaysOnTop": any value but 0 keeps the window above the others
    int32_t zoom = 1;          // "WindowZoom": pixels per dot, 1 to 8
    // [Panel] "CharacterSet": the window draws the A02 ROM's glyphs for A02, else the A00 ones.
    CharacterSet characterSet = CharacterSet::A00;
};

}  // namespace dotmq
