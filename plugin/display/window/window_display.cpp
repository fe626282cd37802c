/*
 * Passes each display operation on to a window host, which does the drawing. Open applies the
 * options first, then the grid size, and last has OpenWindow create the window from columns_ and
 * lines_. OpenWindow takes the cell size back from the host.
 */
#include "plugin/display/window/window_display.h"

#include "plugin/resources/font_a02.h"

namespace dotmq {

WindowDisplay::WindowDisplay() {
    customCharCount_ = kWindowCustomChars;
}

void WindowDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    host_.SetGlyph(index, rows);
}

void WindowDisplay::DeviceWriteChar(uint8_t code) {
    // The cell is named in each call, from the cursor fields, which is why DeviceSetCursor has
    // nothing to send.
    host_.DrawCell(cursorColumn_, cursorLine_, code);
}

void WindowDisplay::DeviceClear() {
    host_.ClearScreen(true);
}

void WindowDisplay::DeviceSetCursor(int32_t, int32_t) {}

void WindowDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    host_.ResizeGrid(newColumns, newLines);
}

void WindowDisplay::SetPosition(int32_t x, int32_t y) {
    host_.MoveTo(x, y);
}

void WindowDisplay::SetVisible(bool visible) {
    host_.Show(visible);
}

void WindowDisplay::SetZoom(int32_t newZoom) {
    host_.SetZoom(newZoom);
}

void WindowDisplay::SetTopmost(bool topmost) {
    host_.SetZOrder(topmost ? platform::kTopmost : platform::kNotTopmost);
    host_.ApplyZOrder();
}

void WindowDisplay::OpenWindow(platform::ModuleHandle instance, const char* className,
                               UiThread* uiThread) {
    host_.SetClassName(className);
    host_.SetUiThread(uiThread);
    if (host_.Create(instance, columns_, lines_) == S_OK) {
        cellHeight_ = host_.CellHeight();
        cellWidth_ = host_.CellWidth();
    } else {
        // Without a window the cell size is 0 x 0, replacing whatever an earlier open left.
        cellHeight_ = 0;
        cellWidth_ = 0;
    }
    // Done on failure too: nothing drawn before this open counts as shown, so the next draw sends
    // it again.
    ForgetShown();
}

void WindowDisplay::Open(const WindowSettings& settings, int32_t panelColumns, int32_t panelLines,
                         platform::ModuleHandle instance, const char* className,
                         UiThread* uiThread) {
    // No window exists yet: the three are kept and applied when it opens, the size held to
    // the grid the display can take.
    SetTopmost(settings.alwaysOnTop);
    SetZoom(settings.zoom);
    // Every character set other than A02 gets the default font resource.
    host_.SetFontResource(settings.characterSet == CharacterSet::A02 ? resources::kFontA02ResourceId
                                                                     : resources::kFontResourceId);
    SetSize(panelColumns, panelLines);
    OpenWindow(instance, className, uiThread);
}

void WindowDisplay::CloseWindow() {
    host_.Destroy();
}

}  // namespace dotmq
