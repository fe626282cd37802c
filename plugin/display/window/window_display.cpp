#include "display/window/window_display.h"

namespace dotmq {

namespace {
constexpr int32_t kCustomChars = 8;
}  // namespace

WindowDisplay::WindowDisplay() {
    customCharCount = kCustomChars;
}

Result WindowDisplay::DefineChar(int32_t index, const uint8_t* rows) {
    // No rows load nothing, as on the panels: the glyph and the window stay as they are.
    if (index >= 0 && index < customCharCount && rows != nullptr) {
        host.SetGlyph(index, rows);
    }
    return S_OK;
}

Result WindowDisplay::DeviceWriteChar(uint8_t code) {
    host.DrawCell(cursorColumn, cursorLine, code);
    AdvanceCursor();
    return S_OK;
}

Result WindowDisplay::DeviceClear() {
    host.ClearScreen(true);
    return S_OK;
}

Result WindowDisplay::DeviceSetCursor(int32_t, int32_t) {
    return S_OK;
}

Result WindowDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    host.ResizeGrid(newColumns, newLines);
    return S_OK;
}

Result WindowDisplay::SetPosition(int32_t x, int32_t y) {
    host.MoveTo(x, y);
    return S_OK;
}

Result WindowDisplay::SetVisible(int32_t flag) {
    host.Show(flag);
    return S_OK;
}

Result WindowDisplay::GetZoom(int32_t* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = host.Zoom();
    return S_OK;
}

Result WindowDisplay::SetZoom(int32_t newZoom) {
    host.SetZoom(newZoom);
    return S_OK;
}

Result WindowDisplay::IsTopmost(int32_t* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = host.ZOrder() == platform::kTopmost ? 1 : 0;
    return S_OK;
}

Result WindowDisplay::SetTopmost(int32_t flag) {
    host.SetZOrder(flag != 0 ? platform::kTopmost : platform::kNotTopmost);
    host.ApplyZOrder();
    return S_OK;
}

void WindowDisplay::OpenWindow(platform::ModuleHandle instance, const char* className,
                               UiThread* uiThread) {
    host.SetClassName(className);
    host.SetUiThread(uiThread);
    if (host.Create(instance, columns, lines) == S_OK) {
        cellHeight = host.CellHeight();
        cellWidth = host.CellWidth();
    } else {
        cellHeight = 0;
        cellWidth = 0;
    }
}

void WindowDisplay::Open(const WindowSettings& settings, int32_t panelColumns, int32_t panelLines,
                         platform::ModuleHandle instance, const char* className,
                         UiThread* uiThread) {
    // No window exists yet: the three are kept and applied when it opens, the size held to
    // the grid the display can take.
    SetTopmost(settings.alwaysOnTop ? 1 : 0);
    SetZoom(settings.zoom);
    SetSize(panelColumns, panelLines);
    OpenWindow(instance, className, uiThread);
}

void WindowDisplay::CloseWindow() {
    host.Destroy();
}

}  // namespace dotmq
