#include "tools/modules.h"

#include "host/core/panel_picture.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/display/serial/serial_display.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/display/window/window_host.h"
#include "plugin/platform/memory_windows.h"
#include "plugin/platform/service.h"
#include "plugin/resources/font_a02.h"
#include "plugin/shell/display_modules.h"
#include "plugin/shell/plugin_objects.h"
#include "plugin/shell/settings.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kLcdMostColumns = 40;  // what the emulated HD44780 panels model
constexpr int32_t kLcdMostLines = 4;

struct PortKindName {
    const char* name;
    emu::PortKind kind;
};
constexpr PortKindName kPortKinds[] = {
    {"standard", emu::PortKind::Standard},  // output only: the busy flag cannot be read
    {"bidirectional", emu::PortKind::Bidirectional},
    {"ecp", emu::PortKind::Ecp},
};

struct Grid {
    int32_t columns;
    int32_t lines;
};

// The grid a display takes for the file's Columns and Lines, asked of a display itself, so
// that the bounds stay the display's.
Grid GridTaken(const std::string& ini) {
    const PanelSettings panel = ReadPanelSettings(ini.c_str());
    LintDisplay display{DeviceShape{}};
    display.SetSize(panel.columns, panel.lines);
    return {display.Columns(), display.Lines()};
}

// The character set of the file's panel as a device that talks to its ROM itself takes it:
// Latin1, which only a board behind a serial line can mean, is A00 there.
CharacterSet RomSet(const std::string& ini) {
    const CharacterSet set = ReadPanelSettings(ini.c_str()).characterSet;
    return set == CharacterSet::Latin1 ? CharacterSet::A00 : set;
}

std::string FileName(const std::string& ini) {
    return ini.empty() ? std::string("the panel") : ini;
}

// A window service in memory with the plug-in's font resource: never destroyed, since a UI
// thread that Quit had to let go may still wait on its queue.
platform::MemoryWindows& WindowService() {
    static auto* windows = [] {
        auto* memory = new platform::MemoryWindows;
        memory->AddBitmapResource(resources::kFontResourceId, resources::kFontResource,
                                  resources::kFontResourceSize);
        memory->AddBitmapResource(resources::kFontA02ResourceId, resources::kFontResourceA02,
                                  resources::kFontResourceSize);
        return memory;
    }();
    return *windows;
}

DeviceShape ShapeOfDevice(const char* name, CharDisplay& device) {
    DeviceShape shape;
    shape.device = name;
    shape.cellWidth = device.CharWidth();
    shape.cellHeight = device.CharHeight();
    shape.customChars = device.CustomCharCount();
    return shape;
}

ModuleView WindowModuleView(const ViewRequest& request) {
    const auto [columns, lines] = GridTaken(request.ini);
    // The zoom the window takes: the file's, held to what fits the grid.
    const int32_t zoom = FittingZoom(ReadWindowSettings(request.ini.c_str()).zoom, columns, lines);
    ModuleView made;
    made.windows = &WindowService();
    made.view = std::make_unique<WindowView>(WindowService(), columns, lines, zoom);
    made.view->SetCharacterSet(RomSet(request.ini));
    return made;
}

// The emulated HD44780 panels model at most 40 x 4 cells; a grid beyond is refused rather than
// shown other than the panel would show it. The refusal, or the empty text for a grid that fits.
std::string PastEmulatedPanel(const std::string& ini, int32_t columns, int32_t lines) {
    if (columns <= kLcdMostColumns && lines <= kLcdMostLines) {
        return std::string();
    }
    return FileName(ini) + ": a " + std::to_string(columns) + " x " + std::to_string(lines) +
           " panel cannot be emulated (1 x 1 to 40 x 4)";
}

ModuleView LcdModuleView(const ViewRequest& request) {
    const auto [columns, lines] = GridTaken(request.ini);
    ModuleView made;
    made.error = PastEmulatedPanel(request.ini, columns, lines);
    if (!made.error.empty()) {
        return made;
    }
    const LcdSettings settings = ReadLcdSettings(request.ini.c_str());
    auto lcd = std::make_unique<LcdView>(request.clock, static_cast<uint16_t>(settings.port),
                                         request.portKind, columns, lines, settings.oneLine);
    made.bus = &lcd->Bus();
    lcd->SetCharacterSet(RomSet(request.ini));
    made.view = std::move(lcd);
    return made;
}

ModuleView VfdModuleView(const ViewRequest& request) {
    const Grid grid = GridTaken(request.ini);
    auto vfd = std::make_unique<VfdView>(
        request.clock, static_cast<uint16_t>(ReadVfdSettings(request.ini.c_str()).port),
        request.portKind, grid.columns, grid.lines);
    ModuleView made;
    made.bus = &vfd->Bus();
    made.view = std::move(vfd);
    return made;
}

// Serial modules are HD44780 panels behind their controller: at most 40 x 4 too.
ModuleView SerialModuleView(const ViewRequest& request) {
    const auto [columns, lines] = GridTaken(request.ini);
    ModuleView made;
    made.error = PastEmulatedPanel(request.ini, columns, lines);
    if (!made.error.empty()) {
        return made;
    }
    const SerialSettings settings = ReadSerialSettings(request.ini.c_str());
    auto serial =
        std::make_unique<SerialView>(request.clock, settings.port, request.serialPort.value_or(""),
                                     request.serialPort.has_value(), columns, lines);
    std::string reason;
    if (request.serialPort.has_value() &&
        !serial->OpenAhead(static_cast<uint32_t>(settings.baud), &reason)) {
        made.error = "the serial port \"" + *request.serialPort + "\" cannot be opened: " + reason;
        return made;
    }
    made.serialPorts = &serial->Ports();
    serial->SetCharacterSet(ReadPanelSettings(request.ini.c_str()).characterSet);
    made.view = std::move(serial);
    return made;
}

// The devices are asked as they stand before a port is opened, which they never touch.
DeviceShape LcdShape(const std::string&) {
    LcdDisplay lcd;
    return ShapeOfDevice(kLcdDevice, lcd);
}

DeviceShape VfdShape(const std::string&) {
    VfdDisplay vfd;
    return ShapeOfDevice("VFD", vfd);
}

DeviceShape SerialShape(const std::string&) {
    SerialDisplay serial;
    return ShapeOfDevice("serial LCD", serial);
}

// The window reports its cells once it is open: opened as its module opens it, on the window
// service in memory, and closed again.
DeviceShape WindowShape(const std::string& ini) {
    platform::ScopedService<platform::WindowSystem> use(WindowService());
    CharDisplay* window =
        OpenWindowPanel(ini.c_str(), reinterpret_cast<platform::ModuleHandle>(&WindowShape));
    const DeviceShape shape = ShapeOfDevice("window", *window);
    Objects().window.CloseWindow();
    Objects().uiThread.Shutdown();
    return shape;
}

}  // namespace

const std::vector<ToolModule>& ToolModules() {
    static const std::vector<ToolModule> modules = {
        {"window", Module::Window, WindowModuleView, WindowShape},
        {"lcd", Module::Lcd, LcdModuleView, LcdShape},
        {"vfd", Module::Vfd, VfdModuleView, VfdShape},
        {"serial", Module::Serial, SerialModuleView, SerialShape},
    };
    return modules;
}

const ToolModule* FindModule(const std::string& name) {
    for (const ToolModule& module : ToolModules()) {
        if (name == module.name) {
            return &module;
        }
    }
    return nullptr;
}

std::vector<std::string> ModuleNames() {
    std::vector<std::string> names;
    for (const ToolModule& module : ToolModules()) {
        names.emplace_back(module.name);
    }
    return names;
}

std::string ModuleNameList() {
    const std::vector<std::string> names = ModuleNames();
    std::string list;
    for (size_t at = 0; at < names.size(); ++at) {
        list += (at == 0 ? "" : at + 1 == names.size() ? " or " : ", ") + names[at];
    }
    return list;
}

bool PortKindNamed(const std::string& name, emu::PortKind* kind) {
    for (const PortKindName& entry : kPortKinds) {
        if (name == entry.name) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

std::vector<std::string> PortKindNames() {
    std::vector<std::string> names;
    for (const PortKindName& entry : kPortKinds) {
        names.emplace_back(entry.name);
    }
    return names;
}

}  // namespace dotmq::tools
