// The settings of section "LCD" as the LCD display opens with them; the shell reads them from
// the settings file at each Init of the LCD module.
#pragma once

#include <cstdint>

#include "plugin/display/lcd/lcd_wiring.h"
#include "plugin/display/parport/parallel_port.h"
#include "plugin/platform/settings.h"

namespace dotmq {

struct LcdSettings {
    int32_t port = kUsualPortBase;  // "Port" (hex): base address of the parallel port
    int32_t openMode = 0;           // "OpenMode": 1 to 5; 0 (and anything else) automatic
    int32_t compatibility = 0;      // "Compatibility": 1 to 3; anything else 0
    // "ControlDelay": ms after an instruction byte, and "DataDelay": the wait after a data byte
    // (timed writes). NOT_SET, when the file does not give one: the writer's own, which every
    // HD44780 follows.
    int32_t controlDelay = platform::NOT_SET;
    int32_t dataDelay = platform::NOT_SET;
    bool showInit = false;  // "ShowInit": report the probe in a message box
    // "OneLine": how a one-line panel of up to 16 columns is wired; any other value Halves.
    OneLineWiring oneLine = OneLineWiring::Halves;
};

}  // namespace dotmq
