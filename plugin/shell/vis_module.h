// The records through which the player finds and runs the plug-in's display modules. Their
// layout is fixed by the player's visualization interface: fields in this order, 32-bit
// pointers and integers, callbacks in the C calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

#include "callback_abi.h"
#include "plugin/platform/handles.h"

namespace dotmq {

constexpr int32_t kSampleCount = 576;  // samples (or spectrum bins) per channel in one frame

struct VisModule;

using VisModuleCallback = void(DOTMQ_CDECL*)(VisModule* module);
using VisModuleIntCallback = int32_t(DOTMQ_CDECL*)(VisModule* module);

struct VisModule {
    const char* description;                // shown in the player's list; static
    platform::WindowHandle parentWindow;    // the player's main window; filled before Init
    platform::ModuleHandle moduleInstance;  // this library; filled before Init
    int32_t audioRate;                      // filled by the player, unused
    int32_t audioChannels;                  // filled by the player, unused
    int32_t latencyMs;                      // the player reads it
    int32_t delayMs;                        // the player reads it
    int32_t spectrumChannels;               // channels of spectrum data asked for
    int32_t waveformChannels;               // channels of waveform data asked for
    uint8_t spectrumData[2][kSampleCount];  // 0..255 per bin, low frequencies first
    int8_t waveformData[2][kSampleCount];   // signed 8-bit samples
    VisModuleCallback Config;
    VisModuleIntCallback Init;    // 0: the display run has started; 1: it has not
    VisModuleIntCallback Render;  // always 0
    VisModuleCallback Quit;
    void* userData;
};

struct VisHeader {
    int32_t version;  // interface version of the player's visualization header
    const char* description;
    VisModule*(DOTMQ_CDECL* getModule)(int32_t index);
};

// The layout on the 32-bit platform that the player runs on.
static_assert(sizeof(void*) != 4 || sizeof(VisModule) == 2360, "module record is 2360 bytes");
static_assert(sizeof(void*) != 4 || offsetof(VisModule, latencyMs) == 20, "latencyMs at 20");
static_assert(sizeof(void*) != 4 || offsetof(VisModule, spectrumChannels) == 28,
              "spectrumChannels at 28");
static_assert(sizeof(void*) != 4 || offsetof(VisModule, spectrumData) == 36, "spectrumData at 36");
static_assert(sizeof(void*) != 4 || offsetof(VisModule, waveformData) == 1188,
              "waveformData at 1188");
static_assert(sizeof(void*) != 4 || offsetof(VisModule, Config) == 2340, "Config at 2340");
static_assert(sizeof(void*) != 4 || offsetof(VisModule, userData) == 2356, "userData at 2356");
static_assert(sizeof(void*) != 4 || sizeof(VisHeader) == 12, "header is 12 bytes");

}  // namespace dotmq
