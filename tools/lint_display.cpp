#include "lint_display.h"

#include "display/lcd/lcd_display.h"
#include "display/vfd/vfd_display.h"
#include "platform/posix/memory_windows.h"
#include "platform/service.h"
#include "resources/font_a00.h"
#include "shell/display_modules.h"
#include "shell/plugin_objects.h"

namespace dotmq::tools {

namespace {

DeviceShape ShapeOfDevice(const char* name, CharDisplay& device) {
    DeviceShape shape;
    shape.device = name;
    device.GetCharWidth(&shape.cellWidth);
    device.GetCharHeight(&shape.cellHeight);
    device.GetCustomCharCount(&shape.customChars);
    return shape;
}

}  // namespace

bool ShapeOf(const std::string& module, const std::string& path, DeviceShape* shape) {
    // The devices are asked as they stand before a port is opened, which they never touch.
    if (module == "lcd") {
        LcdDisplay lcd;
        *shape = ShapeOfDevice("LCD", lcd);
        return true;
    }
    if (module == "vfd") {
        VfdDisplay vfd;
        *shape = ShapeOfDevice("VFD", vfd);
        return true;
    }
    if (module == "window") {
        // The window reports its cells once it is open: opened as its module opens it, on a
        // window service in memory, and closed again.
        static auto* windows = new platform::MemoryWindows;  // a let-go UI thread may use it
        windows->AddBitmapResource(resources::kFontResourceId, resources::kFontResource,
                                   resources::kFontResourceSize);
        platform::ScopedService<platform::WindowSystem> use(*windows);
        CharDisplay* window =
            OpenWindowPanel(path.c_str(), reinterpret_cast<platform::ModuleHandle>(&ShapeOf));
        *shape = ShapeOfDevice("window", *window);
        Objects().window.CloseWindow();
        Objects().uiThread.Shutdown();
        return true;
    }
    return false;
}

LintDisplay::LintDisplay(const DeviceShape& shape) {
    cellWidth = shape.cellWidth;
    cellHeight = shape.cellHeight;
    customCharCount = shape.customChars;
}

Result LintDisplay::DefineChar(int32_t index, const uint8_t*) {
    definitions_.push_back({index, definer_});
    return index >= 0 && index < customCharCount ? S_OK : S_FALSE;
}

Result LintDisplay::DeviceWriteChar(uint8_t) {
    AdvanceCursor();
    return S_OK;
}

Result LintDisplay::DeviceClear() {
    return S_OK;
}

Result LintDisplay::DeviceSetCursor(int32_t, int32_t) {
    return S_OK;
}

}  // namespace dotmq::tools
