#include "display/vfd/vfd_module.h"

#include "display/current_display.h"
#include "shell/display_run.h"
#include "shell/plugin_objects.h"
#include "shell/settings.h"
#include "shell/settings_path.h"

namespace dotmq {

int32_t DOTMQ_CDECL InitVfdModule(VisModule* module) {
    ComputeSettingsPath(module->moduleInstance);
    const VfdSettings vfd = ReadVfdSettings(SettingsPath());
    VfdDisplay& display = Objects().vfd;
    // A port or panel that does not answer is not reported; the run starts all the same.
    display.OpenPort(static_cast<uint16_t>(vfd.port));
    SetCurrentDisplay(&display);
    return StartDisplayRun(module);
}

}  // namespace dotmq
