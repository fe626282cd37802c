#include "shell/plugin_entry.h"

#include <cstdio>

#include "display/lcd/lcd_module.h"
#include "display/vfd/vfd_module.h"
#include "platform/message_box.h"
#include "platform/service.h"
#include "shell/display_run.h"
#include "shell/product.h"
#include "shell/settings_path.h"

namespace dotmq {

namespace {

constexpr int32_t kLatencyMs = 15;  // the player hands over data this far ahead
constexpr int32_t kDelayMs = 15;    // the player waits this long between Render calls
constexpr int32_t kSpectrumChannels = 2;
constexpr int32_t kWaveformChannels = 1;

// The modules whose device is not built into the plug-in yet run the common steps alone; with
// no current display the run does not start and Init reports 1.
int32_t DOTMQ_CDECL InitWithoutDevice(VisModule* module) {
    ComputeSettingsPath(module->moduleInstance);
    return StartDisplayRun(module);
}

VisModule MakeRecord(const char* description, VisModuleIntCallback init, VisModuleCallback quit) {
    VisModule record{};
    record.description = description;
    record.latencyMs = kLatencyMs;
    record.delayMs = kDelayMs;
    record.spectrumChannels = kSpectrumChannels;
    record.waveformChannels = kWaveformChannels;
    record.Config = ShowConfiguration;
    record.Init = init;
    record.Render = Render;
    record.Quit = quit;
    return record;
}

// Writable: the player fills in its fields.
VisModule modules[] = {
    MakeRecord("Window (LCD Simulation)", InitWithoutDevice, EndDisplayRun),
    MakeRecord("LCD Panel", InitLcdModule, EndDisplayRun),
    MakeRecord("Futaba VFD Panel", InitVfdModule, EndDisplayRun),
};

VisHeader header = {kVisHeaderVersion, kProductBanner, GetModule};

}  // namespace

VisModule* DOTMQ_CDECL GetModule(int32_t index) {
    constexpr int32_t kModuleCount = sizeof modules / sizeof modules[0];
    return index >= 0 && index < kModuleCount ? &modules[index] : nullptr;
}

void DOTMQ_CDECL ShowConfiguration(VisModule* module) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s\n%s\n\nSee the Dotmarquee INI Guide for details\non configuring the "
                  "display.\n\nBy using this software, you agree that\nyou have read and "
                  "understand the Legal\nNotes in the vis_Dotmq.txt file\n",
                  kProductBanner, kConfigurationCredit);
    platform::Service<platform::MessageBoxes>().Show(
        module != nullptr ? module->parentWindow : nullptr, text, "Configuration");
}

}  // namespace dotmq

extern "C" dotmq::VisHeader* DOTMQ_CDECL winampVisGetHeader() {
    return &dotmq::header;
}
