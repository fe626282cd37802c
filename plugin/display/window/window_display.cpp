#include "display/window/window_display.h"

#include "resources/font_a02.h"

namespace dotmq {

WindowDisplay::WindowDisplay() {
    customCharCount = kWindowCustomChars;
}

void WindowDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    host.SetGlyph(index, rows);
}

bool WindowDisplay::DeviceWriteChar(uint8_t code) {
    host.DrawCell(cursorColumn, cursorLine, code);
    return true;
}

void WindowDisplay::DeviceClear() {
    host.ClearScreen(true);
}

void WindowDisplay::DeviceSetCursor(int32_t, int32_t) {}

void WindowDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    host.ResizeGrid(newColumns, newLines);
}

void WindowDisplay::SetPosition(int32_t x, int32_t y) {
    host.MoveTo(x, y);
}

void WindowDisplay::SetVisible(bool visible) {
    host.Show(visible);
}

void WindowDisplay::SetZoom(int32_t newZoom) {
    host.SetZoom(newZoom);
}

void WindowDisplay::SetTopmost(bool topmost) {
    host.SetZOrder(topmost ? platform::kTopmost : platform::kNotTopmost);
    host.ApplyZOrder();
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
    ForgetShown();
}

void WindowDisplay::Open(const WindowSettings& settings, int32_t panelColumns, int32_t panelLines,
                         platform::ModuleHandle instance, const char* className,
                         UiThread* uiThread) {
    // No window exists yet: the three are kept and applied when it opens, the size held to
    // the grid the display can take.
    SetTopmost(settings.alwaysOnTop);
    SetZoom(settings.zoom);
    host.SetFontResource(settings.characterSet == CharacterSet::A02 ? resources::kFontA02ResourceId
                                                                    : resources::kFontResourceId);
    SetSize(panelColumns, panelLines);
    OpenWindow(instance, className, uiThread);
}

void WindowDisplay::CloseWindow() {
    host.Destroy();
}

}  // namespace dotmq
