// The settings of section "LCD" as the LCD display opens with them; the shell reads them from
// the settings file at each Init of the LCD module.
#pragma once

#include <cstdint>

#include "plugin/display/parport/parallel_port.h"

namespace dotmq {

struct LcdSettings {
    int32_t port = kUsualPortBase;  // "Port" (hex): base address of the parallel port
    int32_t openMode = 0;           // "OpenMode": 1 to 5; 0 (and anything else) automatic
    int32_t compatibility = 0;      // "Compatibility": 1 to 3; anything else 0
    int32_t controlDelay = 0;       // "ControlDelay": ms after an instruction byte (timed writes)
    int32_t dataDelay = 0;          // "DataDelay": wait after a data byte (timed writes)
    bool showInit = false;          // "ShowInit": report the probe in a message box
};

}  // namespace dotmq
