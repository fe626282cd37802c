// The LCD simulation window itself: the window, its back buffer, its font strip, the character
// grid it redraws from and its geometry.
//
// Picture: a 1-pixel black frame, then 1 pixel of panel colour, then the cells, 1 pixel apart,
// each cellWidth_ x cellHeight_ dots of zoom_ x zoom_ pixels; after the last cell 1 pixel of panel
// colour and the frame. Every drawing goes to the window and to the back buffer; painting copies
// from the back buffer only, so the window never recomputes the panel.
//
// Font strip: a one-bit bitmap 2048 dots wide and cellHeight_ rows high, top row first. Code c
// owns byte c of every row; its glyph is the low 5 bits (bit 4 the leftmost dot). It is loaded
// from bitmap resource 201 when the window opens; custom characters 0 to 7 are written into it.
//
// Threads: the window is made and destroyed on the UiThread (OnCreate, the kWmDestroy of
// HandleMessage), and its messages (painting, dragging) are handled there. Everything else is
// called by the thread that draws: the host's thread during Init and Quit, the worker thread in
// between. The grid and the strip are touched only by the thread that draws (and by the UI
// thread while the drawing thread waits for it). The back buffer is shared by the drawing thread
// and the painting UI thread: surfaceLock_ keeps a paint from copying a half-drawn cell over one
// just drawn on the screen. Every operation does nothing while no window exists.
//
// Some systems (Wine among them) copy what a thread drew on a window to the screen only when a
// thread of the process waits for messages, and the drawing threads do not: the host's sleeps
// through the banner, the worker waits on its event. So each drawing wakes the window's own
// thread with kWakeMessage, at most one of them on its way at a time, and the UI thread's next
// wait for messages brings the picture to the screen.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/display/cell_buffer.h"
#include "plugin/display/result_codes.h"
#include "plugin/platform/handles.h"
#include "plugin/platform/threads.h"
#include "plugin/platform/window_system.h"
#include "plugin/resources/font_a00.h"

namespace dotmq {

class UiThread;

// The window's font: cells of 5 x 8 dots, and custom characters 0 to 7 that the display may
// redefine.
constexpr int32_t kWindowCellWidth = 5;
constexpr int32_t kWindowCellHeight = 8;
constexpr int32_t kWindowCustomChars = 8;

// The most pixels a side a window can have: Windows holds a window to it, and so do the X servers
// that Wine draws on.
constexpr int32_t kMostWindowSide = 32767;

// The zoom the window takes for a grid: `wanted` (1 or more), or less where the window would be
// wider or taller than kMostWindowSide pixels at it, but never below 1 (1024 x 64 cells fit at
// zoom 1). The window of 1024 columns fits up to zoom 6.
int32_t FittingZoom(int32_t wanted, int32_t columns, int32_t lines);

// The panel colour RGB(209, 222, 189), as a Windows colour value (0x00BBGGRR).
constexpr uint32_t kPanelColour = 12443345;
constexpr uint32_t kDotColour = 0x000000;  // a lit dot is black

// Posted to the window after drawing; handled by doing nothing but noting that it came.
constexpr uint32_t kWakeMessage = platform::kWmUser + 2;

// What OnCreate needs, handed to the UI thread with the run request.
struct CreateParameters {
    int32_t columns = 0;
    int32_t lines = 0;
    platform::ModuleHandle instance = nullptr;
};

class WindowHost : public platform::WindowClient {
  public:
    WindowHost() = default;
    virtual ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Creates the window on the UI thread (OnCreate): the class is registered first (the
    // result of RegisterWindowClass comes back unchanged when it is not 0); otherwise 0, whether
    // the window came or not. Host's thread.
    Result Create(platform::ModuleHandle instance, int32_t gridColumns, int32_t gridLines);
    // Has the UI thread destroy the window, when one exists. Always 0. Host's thread.
    Result Destroy();

    // On the UI thread: makes the window (hidden, then centred on the screen for this grid),
    // the back buffer and the font strip, blanks the grid and shows the window. 1 for missing
    // parameters, the system's error code when the window cannot be made, else 0.
    int32_t OnCreate(const CreateParameters* parameters);
    // The window procedure (see window_host.cpp for the messages handled).
    intptr_t HandleMessage(platform::WindowHandle handle, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) override;

    // The frame and an empty panel, in the back buffer and on the screen; with `blankGrid` every
    // grid byte becomes a space too.
    void ClearScreen(bool blankGrid);
    // Shows the glyph of (code AND 255) in the cell and stores that code in the grid.
    void DrawCell(int32_t column, int32_t line, int32_t code);
    // A fresh, blank grid of the new size; the window takes the size, its top-left corner kept.
    void ResizeGrid(int32_t gridColumns, int32_t gridLines);
    void MoveTo(int32_t x, int32_t y);
    // Custom character `index` (0 to 7) takes `rows` (cellHeight_ bytes, whole) and every cell
    // showing it is redrawn, in grid order; any other index does nothing.
    void SetGlyph(int32_t index, const uint8_t* rows);
    // The window takes zOrder_, without moving, resizing or activating it.
    void ApplyZOrder();
    void Show(bool visible);
    // Pixels per dot, 1 or more (0 and below are ignored), held to what fits the grid
    // (FittingZoom) whenever the grid or the zoom changes; the panel keeps its contents.
    void SetZoom(int32_t newZoom);
    // The bitmap resource the next window takes its font strip from: 201 (A00) or 202 (A02).
    void SetFontResource(int32_t resource) { fontResource_ = resource; }
    // Loads the strip from the font's bitmap resource of `instance` (SetFontResource), unless a
    // strip exists.
    void LoadFont(platform::ModuleHandle instance);
    // Window size from the grid, cell and zoom; a new back buffer of that size (its old
    // contents are not kept: callers repaint); the window resized in place.
    void UpdateGeometry();

    // Where the window is to be attached; kept for the next Create.
    void SetClassName(const char* name) { className_ = name; }
    void SetUiThread(UiThread* thread) { uiThread_ = thread; }
    void SetZOrder(int32_t order) { zOrder_ = order; }

    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    int32_t Zoom() const { return zoom_; }
    int32_t ZOrder() const { return zOrder_; }
    platform::WindowHandle Window() const { return window_; }
    int32_t WindowWidth() const { return windowWidth_; }
    int32_t WindowHeight() const { return windowHeight_; }
    // The code last drawn in each cell: what the window redraws from.
    const CellBuffer& Grid() const { return grid_; }

  private:
    platform::WindowSystem& Windows();
    // Top-left pixel of a cell.
    int32_t CellX(int32_t column) const;
    int32_t CellY(int32_t line) const;
    void StartDrag(platform::WindowHandle handle);
    // Posts kWakeMessage to the window unless one is on its way already.
    void WakeWindowThread();

    int32_t cellWidth_ = kWindowCellWidth;    // dots per cell across
    int32_t cellHeight_ = kWindowCellHeight;  // dots per cell down
    int32_t wantedZoom_ = 1;                  // pixels per dot, as SetZoom was given it
    int32_t zoom_ = 1;                        // pixels per dot as drawn: wantedZoom_, fitted
    int32_t zOrder_ = platform::kTopmost;     // placement in the stacking order
    const char* className_ = nullptr;
    UiThread* uiThread_ = nullptr;
    platform::WindowHandle window_ = nullptr;
    int32_t windowWidth_ = 0;
    int32_t windowHeight_ = 0;
    int32_t columns_ = 0;
    int32_t lines_ = 0;
    platform::BitmapHandle savedBitmap_ = nullptr;       // what backDc_ held before the back buffer
    platform::SurfaceHandle backDc_ = nullptr;           // holds the back buffer
    platform::SurfaceHandle fontDc_ = nullptr;           // holds the font strip
    platform::BitmapHandle backBitmap_ = nullptr;        // the whole window's picture
    platform::BitmapHandle fontBitmap_ = nullptr;        // the font strip
    uint8_t* fontBits_ = nullptr;                        // the strip's rows, 256 bytes each
    int32_t fontResource_ = resources::kFontResourceId;  // the strip's bitmap resource
    CellBuffer grid_;

    // Kept here rather than on the requester's stack: a UI thread that answers after the
    // requester gave up still reads live parameters.
    CreateParameters parameters_;
    // The grabbed point, in window coordinates, while the user drags the window.
    platform::Point dragAnchor_;
    platform::Lock surfaceLock_;  // guards backDc_'s bitmap between drawing and painting
    // A kWakeMessage is posted and not yet handled: set by the drawing thread, cleared by the
    // UI thread when the message comes (and when a new window is made, the old one's message
    // having gone with it).
    std::atomic<bool> wakePending_{false};
};

}  // namespace dotmq
