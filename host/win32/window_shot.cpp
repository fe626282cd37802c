#include "host/win32/window_shot.h"

#include <windows.h>

namespace dotmq::host {

namespace {

struct Search {
    const char* className;
    HWND found = nullptr;
    int count = 0;
};

BOOL CALLBACK NoteWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (process == GetCurrentProcessId() && lstrcmpiA(name, search->className) == 0) {
        ++search->count;
        if (search->found == nullptr) {
            search->found = window;
        }
    }
    return TRUE;
}

}  // namespace

ShotWindow FindOwnWindow(const char* className) {
    Search search{className};
    EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int CountOwnWindows(const char* className) {
    Search search{className};
    EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

WindowShot ShootWindow(ShotWindow handle) {
    WindowShot shot;
    HWND window = static_cast<HWND>(handle);
    // Neither a wait for messages nor a flush before the capture: Wine copies a window's
    // picture to the screen when a thread of the process waits for messages, and the shot
    // must show what the plug-in brought to the screen by itself.
    if (window == nullptr || !IsWindow(window)) {
        return shot;
    }
    shot.window = window;
    RECT rect{};
    GetWindowRect(window, &rect);
    shot.x = rect.left;
    shot.y = rect.top;
    shot.width = rect.right - rect.left;
    shot.height = rect.bottom - rect.top;
    shot.topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    shot.visible = IsWindowVisible(window) != 0;
    shot.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    shot.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int32_t width = shot.width;
    const int32_t height = shot.height;
    // Only the screen can be read back, and a window past its edge (a wide grid at a large zoom
    // reaches tens of thousands of pixels) would need a section the process has no room for.
    if (width <= 0 || height <= 0 || shot.x < 0 || shot.y < 0 ||
        shot.x + width > shot.screenWidth || shot.y + height > shot.screenHeight) {
        return shot;
    }
    // Copy the screen under the window into a top-down 32-bit section and read it out.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, screen, shot.x, shot.y, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const uint8_t*>(bits);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        const uint8_t* quad = quads + i * 4;  // blue, green, red, unused
        shot.pixels[i] = RGB(quad[2], quad[1], quad[0]);
    }
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

namespace {

struct Shooter {
    const char* className;
    uint32_t afterMs;
    WindowShot* shot;
};

DWORD WINAPI Shoot(LPVOID context) {
    Shooter* shooter = static_cast<Shooter*>(context);
    Pause(shooter->afterMs);
    *shooter->shot = ShootWindow(FindOwnWindow(shooter->className));
    delete shooter;
    return 0;
}

}  // namespace

void* StartShotAfter(const char* className, uint32_t afterMs, WindowShot* shot) {
    auto* shooter = new Shooter{className, afterMs, shot};
    HANDLE thread = CreateThread(nullptr, 0, Shoot, shooter, 0, nullptr);
    if (thread == nullptr) {
        delete shooter;
    }
    return thread;
}

void FinishShot(void* shooter) {
    if (shooter != nullptr) {
        WaitForSingleObject(static_cast<HANDLE>(shooter), INFINITE);
        CloseHandle(static_cast<HANDLE>(shooter));
    }
}

void* ProgramInstance() {
    return GetModuleHandleA(nullptr);
}

bool ProgramHasClass(const char* className) {
    WNDCLASSEXA known{};
    known.cbSize = sizeof known;
    return GetClassInfoExA(GetModuleHandleA(nullptr), className, &known) != 0;
}

void Pause(uint32_t ms) {
    Sleep(ms);
}

}  // namespace dotmq::host
