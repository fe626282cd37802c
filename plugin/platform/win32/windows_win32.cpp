// The window service of the DLL: thin calls into USER32 and GDI32.
#include <windows.h>

#include "plugin/platform/service.h"
#include "plugin/platform/window_system.h"

namespace dotmq::platform {

// Message numbers pass through this service untranslated in both directions, so a constant that
// differed from the system's has to stop the build.
static_assert(kWmCreate == WM_CREATE && kWmDestroy == WM_DESTROY && kWmPaint == WM_PAINT &&
                  kWmQuit == WM_QUIT && kWmSetCursor == WM_SETCURSOR &&
                  kWmMouseMove == WM_MOUSEMOVE && kWmLButtonDown == WM_LBUTTONDOWN &&
                  kWmLButtonUp == WM_LBUTTONUP && kWmUser == WM_USER && kMkLButton == MK_LBUTTON,
              "message numbers are the system's");
static_assert(kSwpNoSize == SWP_NOSIZE && kSwpNoMove == SWP_NOMOVE &&
                  kSwpNoActivate == SWP_NOACTIVATE && kSwpNoOwnerZOrder == SWP_NOOWNERZORDER,
              "placement flags are the system's");
static_assert(kSwHide == SW_HIDE && kSwShowNormal == SW_SHOWNORMAL && kSwShow == SW_SHOW,
              "show commands are the system's");

namespace {

// The one window procedure of the classes registered here. The client comes with the creation
// data of WM_CREATE and is kept in the window's user data; the messages before it (WM_NCCREATE
// and its like) and those of a window without a client take the default way.
LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CREATE arrives while CreateWindowExA is still running, so the client must be ready for
    // HandleMessage before CreatePopupWindow has returned the handle.
    if (message == WM_CREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    // Nothing here clears this pointer, so the client has to outlive the window's last message.
    auto* client = reinterpret_cast<WindowClient*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (client != nullptr && IsWindow(window)) {
        return client->HandleMessage(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A BITMAPINFO with room for a two-entry colour table.
struct MonoInfo {
    // The order matters: GDI gets this struct as a BITMAPINFO and reads the colour table straight
    // after the header, two entries for one bit per pixel.
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

// The input has red in its lowest byte, while RGBQUAD stores blue first, so the bytes are moved
// one by one: 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
RGBQUAD QuadOf(uint32_t colour) {
    RGBQUAD quad;
    quad.rgbRed = GetRValue(colour);
    quad.rgbGreen = GetGValue(colour);
    quad.rgbBlue = GetBValue(colour);
    quad.rgbReserved = 0;
    return quad;
}

constexpr LONG kDotsPerMetre = 1000;

// Describes an uncompressed bitmap of one bit per pixel, where a clear bit shows colour0 and a set
// bit colour1. The height's sign passes through: positive means the bottom row comes first in
// memory, negative the top row. Rows are padded to 32 bits, so a width of 100 takes 16 bytes a
// row.
MonoInfo InfoOf(const MonoFormat& format) {
    MonoInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = format.width;
    info.header.biHeight = format.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biXPelsPerMeter = kDotsPerMetre;
    info.header.biYPelsPerMeter = kDotsPerMetre;
    info.header.biClrUsed = 2;
    info.header.biClrImportant = 2;
    info.colours[0] = QuadOf(format.colour0);
    info.colours[1] = QuadOf(format.colour1);
    return info;
}

// Holds no state of its own: what the calls change lives in USER32 and GDI32, and some of it, such
// as the message queue and the mouse capture, belongs to the calling thread.
class Win32Windows final : public WindowSystem {
  public:
    bool ClassExists(const char* name, ModuleHandle instance) override {
        WNDCLASSEXA known{};
        known.cbSize = sizeof known;
        return GetClassInfoExA(static_cast<HINSTANCE>(instance), name, &known) != 0;
    }
    // Every class registered here shares ClassProcedure, so windows differ only by their client.
    // No background brush is set, so the system erases nothing and the client has to paint the
    // whole area. The result is 0 on failure.
    ClassAtom AddClass(const char* name, ModuleHandle instance) override {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ClassProcedure;
        windowClass.hInstance = static_cast<HINSTANCE>(instance);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = name;
        return RegisterClassExA(&windowClass);
    }
    // The atom travels in the low word of the name pointer, a form the system accepts in place of
    // a name. The call fails while a window of the class still exists.
    bool RemoveClass(ClassAtom atom, ModuleHandle instance) override {
        return UnregisterClassA(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)),
                                static_cast<HINSTANCE>(instance)) != 0;
    }
    // Ask right after the failed call and on the same thread: the value is kept per thread, and a
    // later system call may overwrite it.
    uint32_t LastError() override { return GetLastError(); }

    // A thread gets its message queue only when it first calls a function that needs one, and
    // PostToThread to it fails before that. PM_NOREMOVE leaves a message already waiting in place.
    void EnsureMessageQueue() override {
        MSG message;
        PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    }
    // Such a message has no window, so Dispatch would bring it to no client; the receiving loop
    // must look at it between NextMessage and Dispatch.
    bool PostToThread(uint32_t threadId, uint32_t message, uintptr_t wParam,
                      intptr_t lParam) override {
        return PostThreadMessageA(threadId, message, wParam, lParam) != 0;
    }
    bool PostToWindow(WindowHandle window, uint32_t message, uintptr_t wParam,
                      intptr_t lParam) override {
        return PostMessageA(static_cast<HWND>(window), message, wParam, lParam) != 0;
    }
    // Blocks until a message comes. The fields are filled in before the result is judged, so after
    // WM_QUIT the caller gets false and can still read the exit code in wParam.
    bool NextMessage(ThreadMessage* message) override {
        MSG taken{};
        // -1 is a failed wait (the queue is gone): the loop ends as for WM_QUIT.
        const BOOL got = GetMessageA(&taken, nullptr, 0, 0);
        message->window = taken.hwnd;
        message->message = taken.message;
        message->wParam = taken.wParam;
        message->lParam = taken.lParam;
        return got > 0;
    }
    // TranslateMessage turns key presses into character messages, which are posted and come back
    // through NextMessage. The message's time and cursor position are not carried over and stay
    // zero.
    void Dispatch(const ThreadMessage& message) override {
        MSG given{};
        given.hwnd = static_cast<HWND>(message.window);
        given.message = message.message;
        given.wParam = message.wParam;
        given.lParam = message.lParam;
        TranslateMessage(&given);
        DispatchMessageA(&given);
    }
    // ClassProcedure returns the client's answer as it is, with no fallback, so a client must call
    // this for the messages it does not handle itself.
    intptr_t DefaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) override {
        return DefWindowProcA(static_cast<HWND>(window), message, wParam, lParam);
    }

    // The window starts with no size and without WS_VISIBLE, so nothing appears until SetWindowPos
    // and ShowWindow are called. The last argument is the creation data from which ClassProcedure
    // takes its client.
    WindowHandle CreatePopupWindow(bool topmost, const char* className, const char* title,
                                   ModuleHandle instance, WindowClient* client) override {
        return CreateWindowExA(topmost ? WS_EX_TOPMOST : 0, className, title, WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, static_cast<HINSTANCE>(instance), client);
    }
    // Works only on the thread that created the window; the client receives WM_DESTROY before this
    // returns.
    bool DestroyWindow(WindowHandle window) override {
        return ::DestroyWindow(static_cast<HWND>(window)) != 0;
    }
    bool IsWindow(WindowHandle window) override {
        return ::IsWindow(static_cast<HWND>(window)) != 0;
    }
    // insertAfter holds one of the system's special values rather than a real window. Widening
    // through intptr_t keeps the sign, so -1 is still HWND_TOPMOST where pointers have 64 bits.
    void SetWindowPos(WindowHandle window, int32_t insertAfter, int32_t x, int32_t y, int32_t width,
                      int32_t height, uint32_t flags) override {
        ::SetWindowPos(static_cast<HWND>(window),
                       reinterpret_cast<HWND>(static_cast<intptr_t>(insertAfter)), x, y, width,
                       height, flags);
    }
    void ShowWindow(WindowHandle window, int32_t command) override {
        ::ShowWindow(static_cast<HWND>(window), command);
    }
    // Measures the primary monitor only, in pixels.
    Point ScreenSize() override {
        Point size;
        size.x = GetSystemMetrics(SM_CXSCREEN);
        size.y = GetSystemMetrics(SM_CYSCREEN);
        return size;
    }

    // While captured, mouse messages reach the window even with the cursor outside it, which a
    // drag depends on; ReleaseCapture ends this.
    void SetCapture(WindowHandle window) override { ::SetCapture(static_cast<HWND>(window)); }
    void ReleaseCapture() override { ::ReleaseCapture(); }
    Point CursorPosition() override {
        POINT cursor{};
        GetCursorPos(&cursor);
        Point point;
        point.x = cursor.x;
        point.y = cursor.y;
        return point;
    }
    Point ScreenToClient(WindowHandle window, Point point) override {
        POINT converted{point.x, point.y};
        ::ScreenToClient(static_cast<HWND>(window), &converted);
        Point result;
        result.x = converted.x;
        result.y = converted.y;
        return result;
    }

    // Each surface taken here must go back through ReleaseWindowSurface, not DeleteSurface, which
    // is for memory surfaces.
    SurfaceHandle GetWindowSurface(WindowHandle window) override {
        return GetDC(static_cast<HWND>(window));
    }
    void ReleaseWindowSurface(WindowHandle window, SurfaceHandle surface) override {
        ReleaseDC(static_cast<HWND>(window), static_cast<HDC>(surface));
    }
    // The window's surface serves only as a model and is given back at once. A new memory surface
    // holds a one-pixel monochrome bitmap, so select a real one before drawing.
    SurfaceHandle CreateMemorySurface(WindowHandle window) override {
        HDC windowDc = GetDC(static_cast<HWND>(window));
        HDC memory = CreateCompatibleDC(windowDc);
        ReleaseDC(static_cast<HWND>(window), windowDc);
        return memory;
    }
    void DeleteSurface(SurfaceHandle surface) override { DeleteDC(static_cast<HDC>(surface)); }
    // Made to match the window's surface, not a memory one: a fresh memory surface would yield a
    // monochrome bitmap.
    BitmapHandle CreateCompatibleBitmap(WindowHandle window, int32_t width,
                                        int32_t height) override {
        HDC windowDc = GetDC(static_cast<HWND>(window));
        HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, width, height);
        ReleaseDC(static_cast<HWND>(window), windowDc);
        return bitmap;
    }
    // The section owns the memory that bits points to, so the pointer is good only until
    // DeleteBitmap. Call FlushDrawing before touching those bytes after drawing on the section.
    BitmapHandle CreateMonoSection(SurfaceHandle surface, const MonoFormat& format,
                                   uint8_t** bits) override {
        MonoInfo info = InfoOf(format);
        void* pixels = nullptr;
        HBITMAP section =
            CreateDIBSection(static_cast<HDC>(surface), reinterpret_cast<BITMAPINFO*>(&info),
                             DIB_RGB_COLORS, &pixels, nullptr, 0);
        *bits = section != nullptr ? static_cast<uint8_t*>(pixels) : nullptr;
        return section;
    }
    // Returns the bitmap selected before; select that one again before deleting either the surface
    // or the new bitmap, since a selected bitmap cannot be deleted.
    BitmapHandle SelectBitmap(SurfaceHandle surface, BitmapHandle bitmap) override {
        return SelectObject(static_cast<HDC>(surface), static_cast<HBITMAP>(bitmap));
    }
    void DeleteBitmap(BitmapHandle bitmap) override { DeleteObject(static_cast<HBITMAP>(bitmap)); }
    // GDI may hold back a thread's drawing calls in a batch; this carries them out.
    void FlushDrawing() override { GdiFlush(); }
    // LR_CREATEDIBSECTION keeps the resource's own pixel format instead of converting it to the
    // display's. The caller owns the result and ends it with DeleteBitmap.
    BitmapHandle LoadBitmapResource(ModuleHandle instance, int32_t id, int32_t height) override {
        return LoadImageA(static_cast<HINSTANCE>(instance),
                          MAKEINTRESOURCEA(static_cast<uintptr_t>(id)), IMAGE_BITMAP, 0, height,
                          LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    }
    int32_t ReadBitmapLines(SurfaceHandle surface, BitmapHandle bitmap, int32_t lines,
                            uint8_t* bits, const MonoFormat& format) override {
        MonoInfo info = InfoOf(format);
        return GetDIBits(static_cast<HDC>(surface), static_cast<HBITMAP>(bitmap), 0,
                         static_cast<UINT>(lines), bits, reinterpret_cast<BITMAPINFO*>(&info),
                         DIB_RGB_COLORS);
    }

    void Copy(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
              SurfaceHandle source, int32_t sourceX, int32_t sourceY) override {
        BitBlt(static_cast<HDC>(target), x, y, width, height, static_cast<HDC>(source), sourceX,
               sourceY, SRCCOPY);
    }
    // Scales by the ratio of the two sizes: a source 10 wide drawn 20 wide is doubled.
    void Stretch(SurfaceHandle target, int32_t x, int32_t y, int32_t width, int32_t height,
                 SurfaceHandle source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                 int32_t sourceHeight) override {
        StretchBlt(static_cast<HDC>(target), x, y, width, height, static_cast<HDC>(source), sourceX,
                   sourceY, sourceWidth, sourceHeight, SRCCOPY);
    }
    // Right and bottom are exclusive: left 0 and right 10 cover columns 0 to 9, with the black
    // frame inside them.
    void FramedRectangle(SurfaceHandle surface, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, uint32_t fill) override {
        HDC dc = static_cast<HDC>(surface);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, left, top, right, bottom);
        // The old objects go back first, because a brush still selected cannot be deleted; the
        // stock pen needs no deletion.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    // Meant for WM_PAINT: BeginPaint marks the area as painted, without which the system would
    // keep sending the message. Source and window share coordinates, so an update from x 10 to 30
    // copies 20 columns starting at source column 10.
    void PaintFrom(WindowHandle window, SurfaceHandle source) override {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(static_cast<HWND>(window), &paint);
        const RECT& update = paint.rcPaint;
        BitBlt(dc, update.left, update.top, update.right - update.left, update.bottom - update.top,
               static_cast<HDC>(source), update.left, update.top, SRCCOPY);
        EndPaint(static_cast<HWND>(window), &paint);
    }
};

}  // namespace

template <>
WindowSystem& SystemService<WindowSystem>() {
    static Win32Windows service;
    return service;
}

}  // namespace dotmq::platform
