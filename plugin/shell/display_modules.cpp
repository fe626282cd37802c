#include "plugin/shell/display_modules.h"

#include "plugin/display/current_display.h"
#include "plugin/display/lcd/port_open.h"
#include "plugin/platform/message_box.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/plugin_objects.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_path.h"

namespace dotmq {

namespace {
constexpr const char* kShowInitCaption = "LCD Initilize Result";  // so spelt, as users know it
constexpr const char* kSerialShowInitCaption = "Serial LCD Initialize Result";
constexpr uint32_t kReportSize = 512;
}  // namespace

CharDisplay* OpenLcdPanel(const char* settingsPath, platform::ModuleHandle) {
    const LcdSettings settings = ReadLcdSettings(settingsPath);
    // The open tests the panel's busy flags on the geometry the start-up will give it, so that
    // a one-controller panel is not tested for a second controller it does not have.
    const PanelSettings panel = ReadPanelSettings(settingsPath);
    LcdDisplay& display = Objects().lcd;
    int32_t capability = kNoPort;
    // Whatever the open gives, the run goes on: without a port the panel simply stays dark.
    display.Open(settings, panel.columns, panel.lines, &capability);
    if (settings.showInit) {
        platform::Service<platform::MessageBoxes>().Show(nullptr, CapabilityMessage(capability),
                                                         kShowInitCaption);
    }
    return &display;
}

CharDisplay* OpenVfdPanel(const char* settingsPath, platform::ModuleHandle) {
    VfdDisplay& display = Objects().vfd;
    // A port or panel that does not answer is not reported; the run starts all the same.
    display.Open(ReadVfdSettings(settingsPath));
    return &display;
}

CharDisplay* OpenSerialPanel(const char* settingsPath, platform::ModuleHandle) {
    const SerialSettings settings = ReadSerialSettings(settingsPath);
    SerialDisplay& display = Objects().serial;
    char report[kReportSize];
    // Without its port the panel stays dark, and the run goes on.
    display.Open(settings, report, sizeof report);
    if (settings.showInit) {
        platform::Service<platform::MessageBoxes>().Show(nullptr, report, kSerialShowInitCaption);
    }
    return &display;
}

CharDisplay* OpenWindowPanel(const char* settingsPath, platform::ModuleHandle instance) {
    PluginObjects& objects = Objects();
    objects.uiThread.SetClassName(kWindowClass);
    // Made at the size the start-up will give it, the window stands centred on the screen.
    const PanelSettings panel = ReadPanelSettings(settingsPath);
    // A refused class leaves a display that shows nothing and reports 0 x 0 cells; the run
    // goes on.
    objects.window.Open(ReadWindowSettings(settingsPath), panel.columns, panel.lines, instance,
                        kWindowClass, &objects.uiThread);
    return &objects.window;
}

int32_t RunModuleInit(VisModule* module, OpenDevice open, CloseDevice close) {
    ComputeSettingsPath(module->moduleInstance);
    // The module's own device, or none: never the device an earlier run of another module
    // left current, which this module must not drive.
    SetCurrentDisplay(open(SettingsPath(), module->moduleInstance));
    return Objects().displayRun.Start(module->parentWindow, close);
}

void CloseWindowPanel() {
    PluginObjects& objects = Objects();
    objects.window.CloseWindow();
    objects.uiThread.Shutdown();
}

void DOTMQ_CDECL QuitWindowModule(VisModule* module) {
    Objects().displayRun.End();
    CloseWindowPanel();
    EndHostVisThread(module->parentWindow);
}

}  // namespace dotmq
