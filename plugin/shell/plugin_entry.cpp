#include "plugin/shell/plugin_entry.h"

#include <cstdio>

#include "plugin/platform/message_box.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_modules.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/product.h"

namespace dotmq {

namespace {

constexpr int32_t kLatencyMs = 15;  // the player hands over data this far ahead
constexpr int32_t kDelayMs = 15;    // the player waits this long between Render calls
constexpr int32_t kSpectrumChannels = 2;
constexpr int32_t kWaveformChannels = 1;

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

// The display modules in the order of Module: the name the player lists, the Init with the
// opener of the module's device, the Quit. Writable: the player fills in their fields.
VisModule modules[kModuleCount] = {
    MakeRecord("Window (LCD Simulation)", InitModule<OpenWindowPanel, CloseWindowPanel>,
               QuitWindowModule),
    MakeRecord("LCD Panel", InitModule<OpenLcdPanel>, EndDisplayRun),
    MakeRecord("Futaba VFD Panel", InitModule<OpenVfdPanel>, EndDisplayRun),
    MakeRecord("Serial LCD (Matrix Orbital)", InitModule<OpenSerialPanel>, EndDisplayRun),
};

VisHeader header = {kVisHeaderVersion, kProductBanner, GetModule};

}  // namespace

VisModule* DOTMQ_CDECL GetModule(int32_t index) {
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
