// The LCD simulation window as a character display: 5 x 8 dot cells drawn from the A00 font,
// 8 custom characters, 40 x 4 until SetSize says otherwise. Every character is drawn at once;
// a redefined custom character changes every cell that shows it, as on a panel.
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

#include "display/char_display.h"
#include "display/window/window_host.h"
#include "display/window/window_settings.h"
#include "platform/handles.h"

namespace dotmq {

class UiThread;

class WindowDisplay final : public CharDisplay {
  public:
    WindowDisplay();

    // Custom characters 0 to 7 (cellHeight rows); any other index, and no rows, are ignored.
    // Always S_OK.
    Result DefineChar(int32_t index, const uint8_t* rows) override;
    Result DeviceWriteChar(uint8_t code) override;
    // The panel emptied, every cell a space.
    Result DeviceClear() override;
    // The cursor lives in the base only: nothing to do.
    Result DeviceSetCursor(int32_t column, int32_t line) override;
    // A fresh, empty panel of the new size, its top-left corner kept.
    Result DeviceResize(int32_t newColumns, int32_t newLines) override;

    // The window's top-left corner on the screen.
    virtual Result SetPosition(int32_t x, int32_t y);
    // Shows (non-zero) or hides the window.
    virtual Result SetVisible(int32_t flag);
    // Pixels per dot; E_POINTER for a null out.
    virtual Result GetZoom(int32_t* out);
    // Pixels per dot, 1 or more; 0 and below change nothing. The panel keeps its contents.
    virtual Result SetZoom(int32_t newZoom);
    // 1 when the window stays above the others, else 0; E_POINTER for a null out.
    virtual Result IsTopmost(int32_t* out);
    // Keeps the window above the others (non-zero) or among them; stored for a later window.
    virtual Result SetTopmost(int32_t flag);

    // Registers the class `className` with `uiThread` and has it make the window, for the
    // display's current size; the cell size becomes 5 x 8, or 0 x 0 when the class was refused.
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

    const WindowHost& Host() const { return host; }

  private:
    WindowHost host;
};

}  // namespace dotmq
