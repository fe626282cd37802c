#include "plugin/display/window/window_host.h"

#include "plugin/display/window/ui_thread.h"
#include "plugin/platform/service.h"
#include "plugin/resources/font_a00.h"

namespace dotmq {

namespace {

using platform::Point;

constexpr const char* kWindowTitle = "LCD Panel";
constexpr int32_t kFrame = 1;  // the black outline of the panel, in pixels
constexpr int32_t kGap = 1;    // pixels between cells, and between the cells and the frame

// Pixels across (or down) a window of `cells` cells of `cellDots` dots at `zoom`.
int64_t WindowSide(int64_t cells, int32_t cellDots, int32_t zoom) {
    return (static_cast<int64_t>(cellDots) * zoom + kGap) * cells + kGap + 2 * kFrame;
}

// The font strip: 256 codes side by side, each owning one byte (8 dots) of every row, with its 5
// dots in the low bits, so a glyph starts 3 dots into its byte.
constexpr int32_t kStripWidth = 2048;
constexpr int32_t kStripBytesPerRow = kStripWidth / 8;
constexpr int32_t kDotsPerCode = 8;
constexpr int32_t kGlyphOffset = 3;

// The high word of WM_SETCURSOR's lParam: the mouse message that moved the cursor.
uint32_t MouseMessageOf(intptr_t lParam) {
    return static_cast<uint32_t>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF);
}

}  // namespace

int32_t FittingZoom(int32_t wanted, int32_t columns, int32_t lines) {
    int32_t zoom = wanted < 1 ? 1 : wanted;
    while (zoom > 1 && (WindowSide(columns, kWindowCellWidth, zoom) > kMostWindowSide ||
                        WindowSide(lines, kWindowCellHeight, zoom) > kMostWindowSide)) {
        --zoom;
    }
    return zoom;
}

WindowHost::~WindowHost() {
    Destroy();
}

platform::WindowSystem& WindowHost::Windows() {
    return platform::Service<platform::WindowSystem>();
}

int32_t WindowHost::CellX(int32_t column) const {
    return column * (cellWidth_ * zoom_ + kGap) + kGap + kFrame;
}

int32_t WindowHost::CellY(int32_t line) const {
    return line * (cellHeight_ * zoom_ + kGap) + kGap + kFrame;
}

Result WindowHost::Create(platform::ModuleHandle instance, int32_t gridColumns, int32_t gridLines) {
    const Result registered = uiThread_->RegisterWindowClass(instance);
    if (registered != S_OK) {
        return registered;
    }
    parameters_.columns = gridColumns;
    parameters_.lines = gridLines;
    parameters_.instance = instance;
    // A window that did not come is not reported: drawing then does nothing.
    uiThread_->RunOnThread(this, &parameters_);
    return S_OK;
}

Result WindowHost::Destroy() {
    if (window_ != nullptr) {
        uiThread_->DestroyOnThread(window_);
    }
    return S_OK;
}

int32_t WindowHost::OnCreate(const CreateParameters* given) {
    if (given == nullptr) {
        return 1;
    }
    platform::WindowSystem& windows = Windows();
    wakePending_ = false;
    window_ = windows.CreatePopupWindow(zOrder_ == platform::kTopmost, className_, kWindowTitle,
                                        given->instance, this);
    if (window_ == nullptr) {
        return static_cast<int32_t>(windows.LastError());
    }
    backDc_ = windows.CreateMemorySurface(window_);
    fontDc_ = windows.CreateMemorySurface(window_);
    columns_ = given->columns;
    lines_ = given->lines;
    UpdateGeometry();
    LoadFont(given->instance);
    // Centred for the grid it is made with; later resizes keep the top-left corner.
    const Point screen = windows.ScreenSize();
    windows.SetWindowPos(window_, zOrder_, screen.x / 2 - windowWidth_ / 2,
                         screen.y / 2 - windowHeight_ / 2, 0, 0,
                         platform::kSwpNoSize | platform::kSwpNoActivate);
    grid_.Resize(columns_, lines_);
    ClearScreen(true);
    windows.ShowWindow(window_, platform::kSwShowNormal);
    return 0;
}

void WindowHost::UpdateGeometry() {
    if (window_ == nullptr || backDc_ == nullptr) {
        return;
    }
    platform::WindowSystem& windows = Windows();
    zoom_ = FittingZoom(wantedZoom_, columns_, lines_);
    windowWidth_ = static_cast<int32_t>(WindowSide(columns_, cellWidth_, zoom_));
    windowHeight_ = static_cast<int32_t>(WindowSide(lines_, cellHeight_, zoom_));
    {
        platform::LockGuard hold(surfaceLock_);
        if (savedBitmap_ != nullptr) {
            windows.SelectBitmap(backDc_, savedBitmap_);
        }
        if (backBitmap_ != nullptr) {
            windows.DeleteBitmap(backBitmap_);
        }
        backBitmap_ = windows.CreateCompatibleBitmap(window_, windowWidth_, windowHeight_);
        savedBitmap_ = windows.SelectBitmap(backDc_, backBitmap_);
    }
    // Outside the lock: a resize from another thread waits for the UI thread, which may be
    // waiting for the lock to paint.
    windows.SetWindowPos(window_, zOrder_, 0, 0, windowWidth_, windowHeight_,
                         platform::kSwpNoMove | platform::kSwpNoActivate);
}

void WindowHost::LoadFont(platform::ModuleHandle instance) {
    if (fontBits_ != nullptr) {
        return;
    }
    platform::WindowSystem& windows = Windows();
    platform::MonoFormat strip;
    strip.width = kStripWidth;
    strip.height = -cellHeight_;  // top row first
    strip.colour0 = kPanelColour;
    strip.colour1 = kDotColour;
    fontBitmap_ = windows.CreateMonoSection(fontDc_, strip, &fontBits_);
    if (fontBitmap_ == nullptr) {
        fontBits_ = nullptr;
        return;
    }
    windows.SelectBitmap(fontDc_, fontBitmap_);
    platform::BitmapHandle loaded =
        windows.LoadBitmapResource(instance, fontResource_, cellHeight_);
    if (loaded == nullptr) {
        return;  // every glyph stays blank; custom characters still work
    }
    // Asked for bottom-up into a top-down strip: the resource's first stored line, the top row
    // of every glyph, becomes the strip's top row.
    platform::MonoFormat bottomUp = strip;
    bottomUp.height = cellHeight_;
    windows.ReadBitmapLines(fontDc_, loaded, cellHeight_, fontBits_, bottomUp);
    windows.DeleteBitmap(loaded);
}

void WindowHost::ClearScreen(bool blankGrid) {
    if (window_ == nullptr || backDc_ == nullptr) {
        return;
    }
    platform::WindowSystem& windows = Windows();
    {
        platform::LockGuard hold(surfaceLock_);
        windows.FramedRectangle(backDc_, 0, 0, windowWidth_, windowHeight_, kPanelColour);
        platform::SurfaceHandle screen = windows.GetWindowSurface(window_);
        windows.Copy(screen, 0, 0, windowWidth_, windowHeight_, backDc_, 0, 0);
        windows.ReleaseWindowSurface(window_, screen);
    }
    WakeWindowThread();
    if (blankGrid) {
        grid_.Fill();
    }
}

void WindowHost::DrawCell(int32_t column, int32_t line, int32_t code) {
    if (window_ == nullptr) {
        return;
    }
    const uint8_t shown = static_cast<uint8_t>(code & 0xFF);
    // Without a strip there is nothing to copy: the cell keeps the panel colour.
    if (fontBits_ != nullptr) {
        platform::WindowSystem& windows = Windows();
        const int32_t sourceX = shown * kDotsPerCode + kGlyphOffset;
        const int32_t x = CellX(column);
        const int32_t y = CellY(line);
        platform::LockGuard hold(surfaceLock_);
        platform::SurfaceHandle screen = windows.GetWindowSurface(window_);
        if (zoom_ == 1) {
            windows.Copy(screen, x, y, cellWidth_, cellHeight_, fontDc_, sourceX, 0);
            windows.Copy(backDc_, x, y, cellWidth_, cellHeight_, fontDc_, sourceX, 0);
        } else {
            const int32_t width = cellWidth_ * zoom_;
            const int32_t height = cellHeight_ * zoom_;
            windows.Stretch(screen, x, y, width, height, fontDc_, sourceX, 0, cellWidth_,
                            cellHeight_);
            windows.Stretch(backDc_, x, y, width, height, fontDc_, sourceX, 0, cellWidth_,
                            cellHeight_);
        }
        windows.ReleaseWindowSurface(window_, screen);
        WakeWindowThread();
    }
    grid_.Set(column, line, shown);
}

void WindowHost::WakeWindowThread() {
    // After the drawing, so that a wait that the message ends shows it; the flag is cleared
    // before the UI thread waits again, so a drawing it did not see posts anew.
    if (!wakePending_.exchange(true) && !Windows().PostToWindow(window_, kWakeMessage, 0, 0)) {
        wakePending_ = false;  // a full queue: the next drawing tries again
    }
}

void WindowHost::SetGlyph(int32_t index, const uint8_t* rows) {
    if (index < 0 || index >= kWindowCustomChars) {
        return;
    }
    if (fontBits_ != nullptr) {
        // The strip's bits are written directly: blits still pending from it must finish first.
        Windows().FlushDrawing();
        for (int32_t row = 0; row < cellHeight_; ++row) {
            fontBits_[row * kStripBytesPerRow + index] = rows[row];
        }
    }
    // A panel changes every cell showing a redefined character at once; so does the window,
    // by redrawing just those cells.
    for (int32_t line = 0; line < grid_.Lines(); ++line) {
        for (int32_t column = 0; column < grid_.Columns(); ++column) {
            if (grid_.Get(column, line) == index) {
                DrawCell(column, line, index);
            }
        }
    }
}

void WindowHost::SetZoom(int32_t newZoom) {
    if (newZoom <= 0) {
        return;
    }
    wantedZoom_ = newZoom;
    zoom_ = newZoom;
    if (window_ == nullptr) {
        return;
    }
    UpdateGeometry();
    ClearScreen(false);
    for (int32_t line = 0; line < grid_.Lines(); ++line) {
        for (int32_t column = 0; column < grid_.Columns(); ++column) {
            DrawCell(column, line, grid_.Get(column, line));
        }
    }
}

void WindowHost::ResizeGrid(int32_t gridColumns, int32_t gridLines) {
    if (window_ == nullptr) {
        return;
    }
    lines_ = gridLines;
    columns_ = gridColumns;
    grid_.Resize(columns_, lines_);
    UpdateGeometry();
    ClearScreen(true);
}

void WindowHost::MoveTo(int32_t x, int32_t y) {
    if (window_ != nullptr) {
        Windows().SetWindowPos(window_, zOrder_, x, y, 0, 0,
                               platform::kSwpNoSize | platform::kSwpNoActivate);
    }
}

void WindowHost::Show(bool visible) {
    if (window_ != nullptr) {
        Windows().ShowWindow(window_, visible ? platform::kSwShow : platform::kSwHide);
    }
}

void WindowHost::ApplyZOrder() {
    if (window_ != nullptr) {
        Windows().SetWindowPos(window_, zOrder_, 0, 0, 0, 0,
                               platform::kSwpNoMove | platform::kSwpNoSize |
                                   platform::kSwpNoActivate | platform::kSwpNoOwnerZOrder);
    }
}

void WindowHost::StartDrag(platform::WindowHandle handle) {
    platform::WindowSystem& windows = Windows();
    windows.SetCapture(handle);
    dragAnchor_ = windows.ScreenToClient(handle, windows.CursorPosition());
}

// The window has no non-client area, so window coordinates and its place on the screen differ
// by its top-left corner only: placing that corner at cursor minus anchor keeps the grabbed
// point under the cursor.
intptr_t WindowHost::HandleMessage(platform::WindowHandle handle, uint32_t message,
                                   uintptr_t wParam, intptr_t lParam) {
    platform::WindowSystem& windows = Windows();
    switch (message) {
        case platform::kWmDestroy: {
            platform::LockGuard hold(surfaceLock_);
            if (savedBitmap_ != nullptr) {
                windows.SelectBitmap(backDc_, savedBitmap_);
            }
            windows.DeleteSurface(backDc_);
            windows.DeleteBitmap(backBitmap_);
            windows.DeleteSurface(fontDc_);
            windows.DeleteBitmap(fontBitmap_);
            grid_.Resize(0, 0);
            savedBitmap_ = nullptr;
            backDc_ = nullptr;
            backBitmap_ = nullptr;
            fontDc_ = nullptr;
            fontBitmap_ = nullptr;
            fontBits_ = nullptr;
            window_ = nullptr;
            return 0;
        }
        case kWakeMessage:
            wakePending_ = false;
            return 0;
        case platform::kWmPaint: {
            platform::LockGuard hold(surfaceLock_);
            windows.PaintFrom(handle, backDc_);
            return 0;
        }
        case platform::kWmLButtonDown:
            StartDrag(handle);
            return 0;
        case platform::kWmMouseMove:
            if ((wParam & platform::kMkLButton) != 0) {
                const Point cursor = windows.CursorPosition();
                windows.SetWindowPos(handle, zOrder_, cursor.x - dragAnchor_.x,
                                     cursor.y - dragAnchor_.y, 0, 0, platform::kSwpNoSize);
            }
            return 0;
        case platform::kWmLButtonUp:
            windows.ReleaseCapture();
            return 0;
        case platform::kWmSetCursor:
            if (MouseMessageOf(lParam) == platform::kWmLButtonDown) {
                StartDrag(handle);
            } else if (MouseMessageOf(lParam) == platform::kWmLButtonUp) {
                windows.ReleaseCapture();
            }
            return windows.DefaultProcedure(handle, message, wParam, lParam);
        default:
            return windows.DefaultProcedure(handle, message, wParam, lParam);
    }
}

}  // namespace dotmq
