/*
 * Fetches the cell shape of a named module's device, and implements a display that shows nothing
 * but keeps a list of the glyphs defined and the cells written.
 */
#include "tools/lint_display.h"

#include "tools/modules.h"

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
    cellWidth_ = shape.cellWidth;
    cellHeight_ = shape.cellHeight;
    customCharCount_ = shape.customChars;
}

void LintDisplay::DeviceWriteChar(uint8_t) {
    // The base writes at its cursor and moves it on afterwards.
    if (recording_) {
        cells_.push_back({CursorColumn(), CursorLine()});
    }
}

void LintDisplay::DeviceDefineChar(int32_t index, const uint8_t*) {
    // The definer is copied as it stands now, so SetDefiner has to come before the definitions it
    // names.
    definitions_.push_back({index, definer_});
}

}  // namespace dotmq::tools
