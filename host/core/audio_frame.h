// One frame of what a player of the family hands a visualization plug-in's Render: 2 channels
// of 576 spectrum levels and 2 channels of 576 waveform samples, in the module record's own
// arrangement.
#pragma once

#include <cstdint>

#include "plugin/shell/vis_module.h"

namespace dotmq::host {

constexpr int32_t kFrameChannels = 2;

struct AudioFrame {
    uint8_t spectrum[kFrameChannels][kSampleCount];  // 0 to 255, low frequencies first
    int8_t waveform[kFrameChannels][kSampleCount];   // the top byte of each 16-bit sample
};

}  // namespace dotmq::host
