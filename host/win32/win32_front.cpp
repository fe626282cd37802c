/*
 * Acts as the player towards the plug-in: loads its library, runs Init, Render and Quit on a
 * thread set apart for them, and serves the player window on the main thread meanwhile. A callback
 * travels as a Call on the main thread's stack, posted to the plug-in thread, which signals an
 * event when it is done. A third thread, the watcher, records and closes message boxes and ends
 * the process when the run limit passes. Start comes first, since it makes the window and both
 * threads; Load must precede Init, which hands the library's handle to the module.
 */
#include "host/win32/win32_front.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <vector>

#include "host/core/host_main.h"
#include "host/win32/window_shot.h"

namespace dotmq::host {

// Apart from the thread procedures, WatchOnce and NoteWindow, the methods belong on the thread
// that called Start: it owns the player window, and their message loops serve only the calling
// thread's queue.
class Win32FrontImpl final : public Win32Front {
  public:
    static constexpr DWORD kRunLimitMs = 60000;  // the longest a whole scenario may take

    explicit Win32FrontImpl(PlayerModel& player);
    ~Win32FrontImpl() override;
    Win32FrontImpl(const Win32FrontImpl&) = delete;
    Win32FrontImpl& operator=(const Win32FrontImpl&) = delete;

    bool Start(const std::string& pluginPath, std::string* error) override;

    const VisHeader* Load(std::string* error) override;
    void Unload() override;
    int32_t Init(VisModule* module) override;
    int32_t Render(VisModule* module) override;
    bool Quit(VisModule* module) override;
    MainThreadQuit QuitOnMainThread(VisModule* module) override;
    uint32_t ForeignQueries() override { return foreignQueries_.load(); }
    CpuUse CpuMicros() override;
    void Config(VisModule* module) override;
    void Wait(uint32_t ms) override;
    std::vector<SeenBox> TakeBoxes() override;
    WindowShot Shoot(const char* className) override;
    void ShootDuringNextInit(const char* className, uint32_t afterMs) override;
    WindowShot TakeInitShot() override;
    void CloseDuringNextInit(uint32_t afterMs) override { closeAfterMs_ = afterMs; }
    std::vector<uint8_t> PluginBitmap(int32_t id) override;
    void Command(uintptr_t command) override;
    bool MarkPanelScreen(const std::string& heading) override;

    platform::WindowHandle window() const override { return window_; }
    void SetRunLimitMs(uint32_t ms) override { runLimitMs_ = ms; }

  private:
    struct Call;
    static LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
    static DWORD WINAPI PluginThread(LPVOID self);
    static DWORD WINAPI WatcherThread(LPVOID self);
    static BOOL CALLBACK NoteWindow(HWND window, LPARAM self);

    // Runs `call` on the plug-in thread, pumping the main thread's messages meanwhile; a
    // plug-in thread that a WM_QUIT has ended is replaced first.
    void RunOnPluginThread(Call& call);
    bool StartPluginThread();
    // Waits up to `ms` for the plug-in thread to end, pumping meanwhile; true when it has.
    bool AwaitPluginThreadEnd(DWORD ms);
    void WatchOnce();
    // Checks the shuffle and repeat items as the player's state says.
    void ShowSwitches();
    HostThread ThreadOf(DWORD threadId) const;

    // Held by reference, so the player must outlive the front; the window procedure reads it for
    // each query.
    PlayerModel& player_;
    std::string pluginPath_;
    HMODULE library_ = nullptr;
    // The references this object holds on the library: each successful Load adds one and each
    // Unload gives one back.
    int loads_ = 0;
    HWND window_ = nullptr;
    DWORD mainThreadId_ = 0;
    HANDLE pluginThread_ = nullptr;
    DWORD pluginThreadId_ = 0;
    HANDLE pluginReady_ = nullptr;
    HANDLE watcher_ = nullptr;
    DWORD watcherId_ = 0;
    HANDLE stopWatching_ = nullptr;
    DWORD startTick_ = 0;
    // Atomic because the main thread may set it while the watcher compares against it.
    std::atomic<DWORD> runLimitMs_{kRunLimitMs};
    std::atomic<uint32_t> foreignQueries_{0};
    // What the main thread or the plug-in thread is running, for the watchdog's report.
    std::atomic<const char*> running_{"scenario"};

    // Written by the watcher thread, taken by the main thread; guarded by boxesLock_.
    CRITICAL_SECTION boxesLock_;
    std::vector<SeenBox> boxes_;

    uint32_t closeAfterMs_ = 0;  // the player window goes this long into the next Init (0: never)
    // The shot to take during the next Init (main thread only).
    const char* initShotClass_ = nullptr;
    uint32_t initShotAfterMs_ = 0;
    WindowShot initShot_;
    std::vector<HWND> closing_;  // boxes already read and asked to close (watcher thread only)
};

namespace {

constexpr const char* kWindowClass = "DotmqHostPlayer";
constexpr const char* kWindowTitle = "Dotmarquee host player";
constexpr const char* kSwitchesMenu = "Playback";  // the system-menu popup with the switches
constexpr const char* kPluginFileName = "vis_Dotmq.dll";
constexpr const char* kHeaderExport = "winampVisGetHeader";
constexpr const char* kDialogClass = "#32770";  // the system's class of dialogs and message boxes
constexpr UINT kRunCall = WM_APP + 1;           // thread message: lParam is the Call to run
constexpr DWORD kWatchPeriodMs = 10;            // how often the watcher looks for boxes
constexpr int kWindowWidth = 275;               // the size of a classic player's main window
constexpr int kWindowHeight = 116;
constexpr UINT_PTR kCloseTimer = 1;      // the player window's timer that destroys it
constexpr DWORD kVisThreadEndMs = 1000;  // how long a vis thread may take to see WM_QUIT
constexpr int32_t kAudioRate = 44100;    // the format the player says it plays
constexpr int32_t kAudioChannels = 2;

using GetHeaderFunction = VisHeader*(__cdecl*)();

// The emulated panel's own entry points in our inpout32.dll, which the plug-in loads.
constexpr const char* kPanelLibrary = "inpout32.dll";
using MarkScreenFunction = void(__stdcall*)(const char* heading);
using IdleMicrosFunction = uint32_t(__stdcall*)();
constexpr uint32_t kQuietMicros = 5000;      // longer than any pause within a tick's drawing
constexpr DWORD kLongestQuietWaitMs = 2000;  // a plug-in that never pauses is marked anyway

const std::atomic<const char*>* runningNow = nullptr;  // the front's running_, for ReportCrash

// A crash anywhere in the process ends it at once with a failure, rather than with the
// system's crash dialog that nobody would close.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    // The filter gets no pointer to the front, so the name of what was running comes through the
    // global runningNow, which is null until Start has set it.
    std::printf("FAIL: unhandled exception 0x%08lx at %p (running: %s)\n",
                static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
                exception->ExceptionRecord->ExceptionAddress,
                runningNow != nullptr ? runningNow->load() : "?");
    // TerminateProcess does not flush the C library's buffers, so without this the report could be
    // lost.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), kExitFailed);
    return EXCEPTION_EXECUTE_HANDLER;
}

std::string ReadWindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // One character more than the text, for the terminating null that GetWindowTextA writes: a
    // text of 5 needs 6. The resize below then cuts the string to what was really copied, which
    // may be less if the text changed in between.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowTextA(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The message text of a box: its static control with text (the icon is a static without).
BOOL CALLBACK FindBoxText(HWND child, LPARAM out) {
    if (lstrcmpiA(ClassOf(child).c_str(), "Static") == 0) {
        std::string text = ReadWindowText(child);
        if (!text.empty()) {
            *reinterpret_cast<std::string*>(out) = text;
            // Stops the enumeration at the first static control with text; later ones do not
            // overwrite it.
            return FALSE;
        }
    }
    return TRUE;
}

// The folder of this program, with its trailing backslash.
std::string ProgramFolder() {
    char name[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    std::string path(name, length < sizeof name ? length : 0);
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// One callback to run on the plug-in thread.
struct Win32FrontImpl::Call {
    // One of the two callbacks is set, as the type of the module's function requires. PluginThread
    // looks at this one first and stores a result only for it.
    VisModuleIntCallback intCallback = nullptr;
    VisModuleCallback callback = nullptr;
    VisModule* module = nullptr;
    const char* name = nullptr;  // the callback's name, for the reports of a hang or a crash
    int32_t result = 0;
    // Made and closed by RunOnPluginThread. Once it is set the Call may be gone, as it lives on
    // the stack of the waiting caller.
    HANDLE done = nullptr;
};

Win32FrontImpl::Win32FrontImpl(PlayerModel& player) : player_(player) {
    InitializeCriticalSection(&boxesLock_);
}

// Takes things down in the order they depend on each other, and skips whatever a failed Start
// never made. The watcher outlives the plug-in thread, so boxes are still closed and the run limit
// still holds during the first wait.
Win32FrontImpl::~Win32FrontImpl() {
    if (pluginThread_ != nullptr) {
        PostThreadMessageA(pluginThreadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(pluginThread_, INFINITE);
        CloseHandle(pluginThread_);
    }
    if (watcher_ != nullptr) {
        SetEvent(stopWatching_);
        WaitForSingleObject(watcher_, INFINITE);
        CloseHandle(watcher_);
    }
    // Only after both threads have ended, so that the plug-in thread cannot be running code of a
    // library that is being unmapped.
    while (loads_ > 0) {
        Unload();
    }
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    for (HANDLE event : {pluginReady_, stopWatching_}) {
        if (event != nullptr) {
            CloseHandle(event);
        }
    }
    DeleteCriticalSection(&boxesLock_);
}

bool Win32FrontImpl::Start(const std::string& pluginPath, std::string* error) {
    // Taken before the watcher exists, as the watcher measures the run limit from this moment.
    startTick_ = GetTickCount();
    runningNow = &running_;
    // Keeps the system from putting up its own error boxes, which would hold the process until
    // somebody answered them.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    mainThreadId_ = GetCurrentThreadId();
    pluginPath_ = pluginPath.empty() ? ProgramFolder() + kPluginFileName : pluginPath;
    // The plug-in finds its settings beside itself by the last backslash of its file name.
    std::replace(pluginPath_.begin(), pluginPath_.end(), '/', '\\');

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlayerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassA(&windowClass) == 0) {
        *error = "cannot register the player window class";
        return false;
    }
    window_ = CreateWindowExA(0, kWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, kWindowWidth, kWindowHeight, nullptr, nullptr,
                              windowClass.hInstance, this);
    if (window_ == nullptr) {
        *error = "cannot create the player window (is there a display?)";
        return false;
    }
    // Shows the window without taking the focus from whatever the user is working in.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    // The shuffle and repeat switches sit in a popup of the window's system menu, where the
    // plug-in finds them by command id; some players have no such items.
    if (player_.answering.switchesInMenu) {
        HMENU switches = CreatePopupMenu();
        AppendMenuA(switches, MF_STRING, kShuffleCommand, "Shuffle");
        AppendMenuA(switches, MF_STRING, kRepeatCommand, "Repeat");
        // Asked with FALSE, the system gives this window its own copy of the system menu, so the
        // added popup shows up in no other window. The popup then belongs to that menu and is
        // destroyed with it.
        AppendMenuA(GetSystemMenu(window_, FALSE), MF_POPUP, reinterpret_cast<UINT_PTR>(switches),
                    kSwitchesMenu);
        ShowSwitches();
    }

    // Both events are manual-reset: they stay set until reset, so a signal given before the other
    // side begins to wait is not lost.
    pluginReady_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    stopWatching_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    watcher_ = CreateThread(nullptr, 0, WatcherThread, this, 0, &watcherId_);
    // The order of the tests matters: StartPluginThread waits on pluginReady_, so it runs only
    // once the event is known to exist. The watcher is already going by then and can close a box
    // that the first callback raises.
    if (pluginReady_ == nullptr || stopWatching_ == nullptr || watcher_ == nullptr ||
        !StartPluginThread()) {
        *error = "cannot start the plug-in and watcher threads";
        return false;
    }
    std::printf("player window: %p, plug-in library: %s\n", static_cast<void*>(window_),
                pluginPath_.c_str());
    return true;
}

const VisHeader* Win32FrontImpl::Load(std::string* error) {
    HMODULE library = LoadLibraryA(pluginPath_.c_str());
    if (library == nullptr) {
        *error =
            "LoadLibraryA(" + pluginPath_ + ") failed with error " + std::to_string(GetLastError());
        return nullptr;
    }
    // Through the generic function type, which any function pointer may be cast to and from.
    auto getHeader = reinterpret_cast<GetHeaderFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, kHeaderExport)));
    if (getHeader == nullptr) {
        FreeLibrary(library);
        *error = std::string("the library has no export ") + kHeaderExport;
        return nullptr;
    }
    library_ = library;
    // Counted before the header is asked for, so a null header still leaves a reference that
    // Unload or the destructor gives back. A missing export is released at once and never counted.
    ++loads_;
    const VisHeader* header = getHeader();
    if (header == nullptr) {
        *error = std::string(kHeaderExport) + " returned null";
    }
    return header;
}

// Drops one reference; library_ stays valid until the last one goes. Without a load it does
// nothing.
void Win32FrontImpl::Unload() {
    if (loads_ == 0) {
        return;
    }
    FreeLibrary(library_);
    if (--loads_ == 0) {
        library_ = nullptr;
    }
}

void Win32FrontImpl::ShowSwitches() {
    // A search by command id also descends into popups, so the items are found below the system
    // menu. Where the player has no such items the calls change nothing.
    HMENU menu = GetSystemMenu(window_, FALSE);
    CheckMenuItem(menu, kShuffleCommand,
                  MF_BYCOMMAND | (player_.shuffle ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, kRepeatCommand,
                  MF_BYCOMMAND | (player_.repeat ? MF_CHECKED : MF_UNCHECKED));
}

// Fills in what a player provides before the plug-in sees the module: its window, the library's
// handle and the audio format. The switches are brought up to date first, since the plug-in may
// read them from the menu during Init.
int32_t Win32FrontImpl::Init(VisModule* module) {
    ShowSwitches();
    module->parentWindow = window_;
    module->moduleInstance = library_;
    module->audioRate = kAudioRate;
    module->audioChannels = kAudioChannels;
    Call call;
    call.intCallback = module->Init;
    call.module = module;
    call.name = "Init";
    void* shooter = nullptr;
    // Both requests serve one Init and are cleared as they are taken. They have to be started
    // before RunOnPluginThread, which returns only after Init has; the timer's message is
    // delivered by the loop inside that call.
    if (initShotClass_ != nullptr) {
        initShot_ = WindowShot{};
        shooter = StartShotAfter(initShotClass_, initShotAfterMs_, &initShot_);
        initShotClass_ = nullptr;
    }
    if (closeAfterMs_ != 0) {
        SetTimer(window_, kCloseTimer, closeAfterMs_, nullptr);
        closeAfterMs_ = 0;
    }
    RunOnPluginThread(call);
    FinishShot(shooter);
    return call.result;
}

WindowShot Win32FrontImpl::Shoot(const char* className) {
    return ShootWindow(FindOwnWindow(className));
}

// Keeps the pointer and not the text, so the name must stay valid at least until the next Init.
void Win32FrontImpl::ShootDuringNextInit(const char* className, uint32_t afterMs) {
    initShotClass_ = className;
    initShotAfterMs_ = afterMs;
}

// Hands out a copy: the shot stays here until an Init with a new request clears it.
WindowShot Win32FrontImpl::TakeInitShot() {
    return initShot_;
}

// The bytes are copied, so they outlive an Unload. They start at the bitmap's info header, because
// a bitmap resource carries no file header. No library loaded, or no such id, gives an empty
// vector.
std::vector<uint8_t> Win32FrontImpl::PluginBitmap(int32_t id) {
    HRSRC found =
        library_ != nullptr ? FindResourceA(library_, MAKEINTRESOURCEA(id), RT_BITMAP) : nullptr;
    const void* data = found != nullptr ? LockResource(LoadResource(library_, found)) : nullptr;
    if (data == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(library_, found));
}

int32_t Win32FrontImpl::Render(VisModule* module) {
    Call call;
    call.intCallback = module->Render;
    call.module = module;
    call.name = "Render";
    RunOnPluginThread(call);
    return call.result;
}

// Runs Quit and then checks its side effect: it should have posted WM_QUIT to the thread it ran
// on, which ends PluginThread's loop. True when the thread ended within kVisThreadEndMs. The next
// callback finds the thread gone and gets a new one.
bool Win32FrontImpl::Quit(VisModule* module) {
    Call call;
    call.callback = module->Quit;
    call.module = module;
    call.name = "Quit";
    RunOnPluginThread(call);
    running_ = "the vis thread's end";
    if (AwaitPluginThreadEnd(kVisThreadEndMs)) {
        running_ = "scenario";
        return true;
    }
    std::printf("the plug-in thread got no WM_QUIT from Quit\n");
    // Ends the thread in the plug-in's place, so the next callback does not run on the old one.
    // This wait has no limit of its own; the watcher's run limit bounds it.
    PostThreadMessageA(pluginThreadId_, WM_QUIT, 0, 0);
    AwaitPluginThreadEnd(INFINITE);
    running_ = "scenario";
    return false;
}

// Calls the plug-in directly, so no message is served here except by Quit itself, and the measured
// time includes any wait inside it.
HostFront::MainThreadQuit Win32FrontImpl::QuitOnMainThread(VisModule* module) {
    running_ = "Quit on the main thread";
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    module->Quit(module);
    QueryPerformanceCounter(&end);
    running_ = "scenario";
    MainThreadQuit seen;
    // Multiplied before the division to keep the part below a second: 25000 counts at 10000000 a
    // second give 2 ms, rounded down.
    seen.tookMs =
        static_cast<uint32_t>((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    MSG message;
    // Looks for WM_QUIT alone and takes it out of the queue, so it is not left for a later message
    // loop on this thread.
    seen.postedQuit = PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    return seen;
}

// Gives the CPU time of the whole process and, apart from it, that of the threads which are none
// of this object's three. A callback's own time on the plug-in thread is therefore in the process
// total but not in pluginMicros. Ended threads are missing from the snapshot, so pluginMicros can
// fall between two calls. Times that cannot be read leave their figure as it was.
HostFront::CpuUse Win32FrontImpl::CpuMicros() {
    const auto micros = [](const FILETIME& kernel, const FILETIME& user) {
        const auto ticks = [](const FILETIME& time) {
            // The two halves form one 64-bit count: a high part of 1 with a low part of 0 is
            // 4294967296 ticks, or 429496729 microseconds.
            return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
        };
        constexpr uint64_t kTicksPerMicro = 10;  // FILETIME counts 100 ns
        return (ticks(kernel) + ticks(user)) / kTicksPerMicro;
    };
    CpuUse use;
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) != 0) {
        use.processMicros = micros(kernel, user);
    }
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return use;
    }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more != 0;
         more = Thread32Next(snapshot, &entry)) {
        const DWORD id = entry.th32ThreadID;
        if (entry.th32OwnerProcessID != GetCurrentProcessId() || id == mainThreadId_ ||
            id == pluginThreadId_ || id == watcherId_) {
            continue;
        }
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
        if (thread != nullptr) {
            if (GetThreadTimes(thread, &created, &exited, &kernel, &user) != 0) {
                use.pluginMicros += micros(kernel, user);
            }
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return use;
}

// Returns once the new thread has a message queue. Closing the old handle does not end a thread,
// so callers come here only with none started yet or with one that has ended.
bool Win32FrontImpl::StartPluginThread() {
    if (pluginThread_ != nullptr) {
        CloseHandle(pluginThread_);
    }
    // Still set from the thread before. Left so, the wait below would pass at once, and a call
    // posted before the new thread had its queue would be lost.
    ResetEvent(pluginReady_);
    pluginThread_ = CreateThread(nullptr, 0, PluginThread, this, 0, &pluginThreadId_);
    if (pluginThread_ == nullptr) {
        return false;
    }
    WaitForSingleObject(pluginReady_, INFINITE);
    return true;
}

bool Win32FrontImpl::AwaitPluginThreadEnd(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD passed = GetTickCount() - start;
        // What is left of the time: of 1000 ms with 300 passed, 700. Past the limit it is 0, which
        // still checks the thread once more. The unsigned subtraction above stays right when the
        // tick count wraps round.
        const DWORD left = ms == INFINITE ? INFINITE : (passed < ms ? ms - passed : 0);
        const DWORD woke = MsgWaitForMultipleObjects(1, &pluginThread_, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            return true;
        }
        // With one handle, WAIT_OBJECT_0 + 1 means that messages have arrived; any other answer is
        // a time-out or a failure.
        if (woke != WAIT_OBJECT_0 + 1) {
            return false;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

// Runs on the calling thread and not on the plug-in thread. A message box it opens is closed by
// the watcher, which is what lets the call return.
void Win32FrontImpl::Config(VisModule* module) {
    module->parentWindow = window_;
    module->moduleInstance = library_;
    running_ = "Config";
    module->Config(module);
    running_ = "scenario";
}

void Win32FrontImpl::Wait(uint32_t ms) {
    const DWORD start = GetTickCount();
    // Each message wakes the wait early, so the loop goes back for the rest: of 100 ms with 30
    // passed, 70 more. With 0 it returns at once and serves no message.
    for (DWORD passed = 0; passed < ms; passed = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

std::vector<SeenBox> Win32FrontImpl::TakeBoxes() {
    // A box is recorded before it is closed, so every box that a callback waited on is here.
    EnterCriticalSection(&boxesLock_);
    std::vector<SeenBox> taken;
    // The swap leaves the shared list empty, so each box is handed out once, and the watcher is
    // held up only for a moment.
    taken.swap(boxes_);
    LeaveCriticalSection(&boxesLock_);
    return taken;
}

// Sent to a window of the same thread, so PlayerWindowProc has handled the command by the time
// this returns.
void Win32FrontImpl::Command(uintptr_t command) {
    SendMessageA(window_, WM_COMMAND, command, 0);
}

bool Win32FrontImpl::MarkPanelScreen(const std::string& heading) {
    // Finds the library only if it is loaded already, and takes no reference on it. False
    // therefore also means that the plug-in has not loaded the panel.
    HMODULE panel = GetModuleHandleA(kPanelLibrary);
    if (panel == nullptr) {
        return false;
    }
    auto mark = reinterpret_cast<MarkScreenFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(panel, "DotmqMarkScreen")));
    auto idle = reinterpret_cast<IdleMicrosFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(panel, "DotmqIdleMicros")));
    if (mark == nullptr || idle == nullptr) {
        return false;
    }
    // The worker's tick asks the player window first, so while this thread marks (and serves
    // no message) a tick that has not begun drawing cannot begin.
    const DWORD start = GetTickCount();
    while (idle() < kQuietMicros && GetTickCount() - start < kLongestQuietWaitMs) {
        // Serves messages while it waits: a tick that is asking the player window needs its answer
        // before it can finish and the panel fall quiet.
        Wait(1);
    }
    mark(heading.c_str());
    return true;
}

void Win32FrontImpl::RunOnPluginThread(Call& call) {
    // A wait of 0 ms only asks whether the thread has ended, as it does after Quit. A message
    // posted to an ended thread would reach nobody, and the wait for the call's event would not
    // end.
    if (WaitForSingleObject(pluginThread_, 0) == WAIT_OBJECT_0 && !StartPluginThread()) {
        std::printf("FAIL: cannot start a plug-in thread for %s\n", call.name);
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), kExitFailed);
    }
    // Set before the call is posted, so a hang or crash in the callback's first moments is already
    // reported under its name.
    running_ = call.name;
    call.done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Passes the address of the caller's Call. That holds because this method does not return
    // before the plug-in thread has signalled that it is done with it.
    PostThreadMessageA(pluginThreadId_, kRunCall, 0, reinterpret_cast<LPARAM>(&call));
    // The plug-in sends to the player window while it runs: keep serving it.
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &call.done, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            break;
        }
        MSG message;
        // Empties the queue before waiting again: the wait wakes for new input only, so a message
        // seen but left behind could lie there unserved.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    CloseHandle(call.done);
    running_ = "scenario";
}

LRESULT CALLBACK Win32FrontImpl::PlayerWindowProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    // Start passes the front as the creation parameter, and it is kept in the window from here on.
    // Messages that come before this one find no front and get the system's default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32FrontImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Timers repeat, so it is stopped before the window goes. This usually happens while the main
    // thread is pumping inside RunOnPluginThread, with Init still under way on the other thread.
    if (message == WM_TIMER && wParam == kCloseTimer) {
        KillTimer(window, kCloseTimer);
        std::printf("the player window closes\n");
        DestroyWindow(window);
        return 0;
    }
    intptr_t answer = 0;
    // InSendMessage is true only for a message sent from another thread, so a query the main
    // thread sends to its own window is not counted.
    if (self != nullptr && message == WM_USER && InSendMessage()) {
        ++self->foreignQueries_;
    }
    // Holds up the whole main thread, so a sender waits for its answer as it would with a slow
    // player.
    if (self != nullptr && message == WM_USER && self->player_.answering.delayMs > 0) {
        Sleep(static_cast<DWORD>(self->player_.answering.delayMs));
    }
    if (self != nullptr && self->player_.Answer(message, wParam, lParam, &answer)) {
        // The command may have switched shuffle or repeat, so the menu is made to match the
        // player's state again.
        if (message == WM_COMMAND) {
            self->ShowSwitches();
        }
        return answer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI Win32FrontImpl::PluginThread(LPVOID argument) {
    auto* self = static_cast<Win32FrontImpl*>(argument);
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
    SetEvent(self->pluginReady_);
    // Ends at WM_QUIT, where GetMessageA answers 0, and also at a failure, where it answers -1.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // A message posted to the thread has no window. One of the same number meant for a window
        // of the plug-in must go on to DispatchMessageA.
        if (message.hwnd == nullptr && message.message == kRunCall) {
            auto* call = reinterpret_cast<Call*>(message.lParam);
            if (call->intCallback != nullptr) {
                call->result = call->intCallback(call->module);
            } else {
                call->callback(call->module);
            }
            // The last use of the Call: the main thread may return and drop it as soon as the
            // event is set.
            SetEvent(call->done);
            continue;
        }
        // Serves the windows the plug-in has made on this thread, between one callback and the
        // next.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

DWORD WINAPI Win32FrontImpl::WatcherThread(LPVOID argument) {
    auto* self = static_cast<Win32FrontImpl*>(argument);
    // One wait serves as both the pause between rounds and the stop signal: a time-out means
    // another round, anything else ends the thread.
    while (WaitForSingleObject(self->stopWatching_, kWatchPeriodMs) == WAIT_TIMEOUT) {
        self->WatchOnce();
        // Checked on this thread so that it works even when the main thread or the plug-in thread
        // hangs. The unsigned difference stays right when the tick count wraps round.
        if (GetTickCount() - self->startTick_ > self->runLimitMs_) {
            std::printf("FAIL: the scenario did not end within %lu ms (running: %s)\n",
                        static_cast<unsigned long>(self->runLimitMs_.load()),
                        self->running_.load());
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), kExitFailed);
        }
    }
    return 0;
}

void Win32FrontImpl::WatchOnce() {
    // Forget boxes that have gone, so a new box with a reused handle is read again.
    closing_.erase(std::remove_if(closing_.begin(), closing_.end(),
                                  [](HWND box) { return IsWindow(box) == 0; }),
                   closing_.end());
    EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK Win32FrontImpl::NoteWindow(HWND window, LPARAM argument) {
    auto* self = reinterpret_cast<Win32FrontImpl*>(argument);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    // Passes over windows of other processes, hidden ones, those that are no dialogs, and boxes
    // already dealt with. The last test matters because a box takes a while to close and would
    // otherwise be recorded again 10 ms later.
    if (process != GetCurrentProcessId() || IsWindowVisible(window) == 0 ||
        ClassOf(window) != kDialogClass ||
        std::find(self->closing_.begin(), self->closing_.end(), window) != self->closing_.end()) {
        return TRUE;
    }
    SeenBox box;
    box.caption = ReadWindowText(window);
    EnumChildWindows(window, FindBoxText, reinterpret_cast<LPARAM>(&box.text));
    box.ownedByPlayer = GetWindow(window, GW_OWNER) == self->window_;
    box.thread = self->ThreadOf(thread);
    std::printf("message box on the %s: %s\n", HostThreadName(box.thread), box.caption.c_str());
    std::fflush(stdout);
    // Held for the push alone; closing_ needs no lock, since only this thread uses it.
    EnterCriticalSection(&self->boxesLock_);
    self->boxes_.push_back(box);
    LeaveCriticalSection(&self->boxesLock_);
    self->closing_.push_back(window);
    HWND ok = GetDlgItem(window, IDOK);
    // Posted and not sent, so the watcher does not wait for the box's thread. A box with an OK
    // button gets a click on it, one without is asked to close.
    PostMessageA(ok != nullptr ? ok : window, ok != nullptr ? BM_CLICK : WM_CLOSE, 0, 0);
    return TRUE;
}

// A thread that the plug-in started itself is Other. The plug-in thread is known by its current
// id, so one that has been replaced no longer matches.
HostThread Win32FrontImpl::ThreadOf(DWORD threadId) const {
    if (threadId == mainThreadId_) {
        return HostThread::Main;
    }
    return threadId == pluginThreadId_ ? HostThread::Plugin : HostThread::Other;
}

// Callers get the interface alone, so the implementation class can stay in this source file.
std::unique_ptr<Win32Front> Win32Front::Make(PlayerModel& player) {
    return std::unique_ptr<Win32Front>(new Win32FrontImpl(player));
}

}  // namespace dotmq::host
