// The settings of section "VFD" as the VFD display opens with them; the shell reads them from
// the settings file at each Init of the VFD module.
#pragma once

#include <cstdint>

#include "plugin/display/parport/parallel_port.h"

namespace dotmq {

struct VfdSettings {
    int32_t port = kUsualPortBase;  // "Port" (hex): base address of the parallel port
};

}  // namespace dotmq
