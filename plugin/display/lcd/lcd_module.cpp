#include "display/lcd/lcd_module.h"

#include "display/current_display.h"
#include "display/lcd/lcd_display.h"
#include "display/parport/port_open.h"
#include "platform/message_box.h"
#include "platform/service.h"
#include "shell/display_run.h"
#include "shell/plugin_objects.h"
#include "shell/settings.h"
#include "shell/settings_path.h"

namespace dotmq {

namespace {
constexpr const char* kShowInitCaption = "LCD Initilize Result";  // so spelt, as users know it
}  // namespace

int32_t DOTMQ_CDECL InitLcdModule(VisModule* module) {
    ComputeSettingsPath(module->moduleInstance);
    const LcdSettings settings = ReadLcdSettings(SettingsPath());
    LcdDisplay& display = Objects().lcd;

    int32_t capability = kNoPort;
    // Whatever the open gives, the run goes on: without a port the panel simply stays dark.
    display.OpenPort(settings.port, settings.openMode, settings.compatibility, &capability);
    // Negative settings arrive as huge delays; the writer holds them to its bounds.
    display.SetDelays(static_cast<uint32_t>(settings.controlDelay),
                      static_cast<uint32_t>(settings.dataDelay));
    if (settings.showInit) {
        platform::Service<platform::MessageBoxes>().Show(nullptr, CapabilityMessage(capability),
                                                         kShowInitCaption);
    }
    SetCurrentDisplay(&display);
    return StartDisplayRun(module);
}

}  // namespace dotmq
