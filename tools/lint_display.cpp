#include "lint_display.h"

#include "display/lcd/lcd_display.h"
#include "display/vfd/vfd_display.h"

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

bool ShapeOf(const std::string& module, DeviceShape* shape) {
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
