#include "lint_display.h"

#include "modules.h"

namespace dotmq::tools {

bool ShapeOf(const std::string& module, const std::string& path, DeviceShape* shape) {
    const ToolModule* found = FindModule(module);
    if (found == nullptr) {
        return false;
    }
    *shape = found->shape(path);
    return true;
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
