// The display modules as the tools know them, one row each, in the order of the plug-in's
// Module (plugin/shell/plugin_entry.h): the name --module takes, the preview's
// view of the module's device, and the shape of that device that lint checks a file against.
// A module the tools learn is one row more in modules.cpp.
//
// Threads: the tool's main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/serial_port.h"
#include "plugin/platform/window_system.h"
#include "plugin/shell/plugin_entry.h"
#include "tools/lint_display.h"
#include "tools/panel_view.h"

namespace dotmq::tools {

// What the preview asks of a module's view.
struct ViewRequest {
    emu::VirtualClock& clock;  // the preview's virtual time, which emulated devices follow
    std::string ini;           // the settings file; empty: every key its default
    // A real serial device for the serial module (any name, "" too); none: emulated.
    std::optional<std::string> serialPort;
    emu::PortKind portKind = emu::PortKind::Bidirectional;  // the LCD's and VFD's parallel port
};

// The device a preview watches and the service the plug-in reaches it through. The services
// outlive the view's use (a window service is never destroyed: a UI thread that Quit had to
// let go may still wait on its queue).
struct ModuleView {
    std::unique_ptr<PanelView> view;               // null when the file asks for what cannot be
    std::string error;                             // shown: why, one line
    platform::PortIo* bus = nullptr;               // the emulated port the device hangs on
    platform::WindowSystem* windows = nullptr;     // the window service the module draws on
    platform::SerialPorts* serialPorts = nullptr;  // the serial ports the module opens
};

struct ToolModule {
    const char* name;  // as --module takes it
    Module module;     // the plug-in's module it runs
    // The device of the module as the file at `request.ini` sets it up.
    ModuleView (*view)(const ViewRequest& request);
    // The device's cells and custom characters (opened with the file at `ini` if it must be).
    DeviceShape (*shape)(const std::string& ini);
};

// Every module, by index.
const std::vector<ToolModule>& ToolModules();

// The module called `name`; null when there is none.
const ToolModule* FindModule(const std::string& name);

// The modules' names, by index, for the command line's choices.
std::vector<std::string> ModuleNames();

// The names as a sentence lists them: "window, lcd or vfd".
std::string ModuleNameList();

// The kinds of parallel port the preview emulates, by the names --port-kind takes; false for a
// name of none.
bool PortKindNamed(const std::string& name, emu::PortKind* kind);
std::vector<std::string> PortKindNames();

}  // namespace dotmq::tools
