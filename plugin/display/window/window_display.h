// The LCD simulation window as a character display: 5 x 8 dot cells drawn from the A00 font,
// 8 custom characters, 40 x 4 until SetSize says otherwise. Every character is drawn at once;
// a redefined custom character changes every cell that shows it, as on a panel. A cell that
// already shows the code and its glyph is not drawn again (the display's shadow).
//
// The cell size reads 0 x 0 until OpenWindow has registered the window class, and again after an
// OpenWindow whose class the system refused; while no window exists every drawing operation does
// nothing and still succeeds. Zoom and stacking order are kept between display runs.
//
// Ownership: the display owns its WindowHost, which destroys a window left open when it goes;
// the UiThread is the caller's and must outlive the
// window. Threads: as every CharDisplay, one thread at a time; OpenWindow, CloseWindow, SetZoom
// and SetTopmost on the host's thread while no worker runs.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/display/window/window_host.h"
#include "plugin/display/window/window_settings.h"
#include "plugin/platform/handles.h"

namespace dotmq {

class UiThread;

class WindowDisplay final : public CharDisplay {
  public:
    WindowDisplay();

    // The window's top-left corner on the screen.
    void SetPosition(int32_t x, int32_t y);
    // Shows or hides the window.
    void SetVisible(bool visible);
    // Pixels per dot.
    int32_t Zoom() const { return host_.Zoom(); }
    // Pixels per dot, 1 or more; 0 and below change nothing. The panel keeps its contents.
    void SetZoom(int32_t newZoom);
    // Whether the window stays above the others.
    bool Topmost() const { return host_.ZOrder() == platform::kTopmost; }
    // Keeps the window above the others or among them; stored for a later window.
    void SetTopmost(bool topmost);

    // Registers the class `className` with `uiThread` and has it make the window, for the
    // display's current size; the cell size becomes 5 x 8, or 0 x 0 when the class was refused.
    // Nothing drawn before is trusted afterwards.
    void OpenWindow(platform::ModuleHandle instance, const char* className, UiThread* uiThread);
    // The window module's open for a panel of `panelColumns` x `panelLines`: the stacking
    // order and zoom of the settings and that size (SetSize, before any window exists), then
    // OpenWindow, so that the window stands centred for the size the start-up's SetSize gives
    // it again (which keeps the window's top-left corner). A window that does not come is not
    // reported: the display then shows nothing.
    void Open(const WindowSettings& settings, int32_t panelColumns, int32_t panelLines,
              platform::ModuleHandle instance, const char* className, UiThread* uiThread);
    // Destroys the window on the UI thread.
    void CloseWindow();

    const WindowHost& Host() const { return host_; }

  private:
    // Draws the glyph of the code in the cursor's cell.
    void DeviceWriteChar(uint8_t code) override;
    // The panel emptied, every cell a space.
    void DeviceClear() override;
    // The cursor lives in the base only: nothing to do.
    void DeviceSetCursor(int32_t column, int32_t line) override;
    // Custom characters 0 to 7 (cellHeight_ rows); every cell showing one is redrawn.
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override;
    // A fresh, empty panel of the new size, its top-left corner kept.
    void DeviceResize(int32_t newColumns, int32_t newLines) override;
    // Each cell is drawn where the cursor says: the window has no write position of its own.
    bool DeviceRunsOn(int32_t, int32_t) const override { return true; }

    WindowHost host_;
};

}  // namespace dotmq
