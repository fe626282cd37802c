// The platform services of the DLL: thin calls into Win32.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "plugin/platform/clock.h"
#include "plugin/platform/code_page.h"
#include "plugin/platform/file_reader.h"
#include "plugin/platform/file_tail.h"
#include "plugin/platform/message_box.h"
#include "plugin/platform/module_file.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"
#include "plugin/platform/spin.h"
#include "plugin/platform/threads.h"
#include "plugin/platform/win32/disk_file.h"
#include "plugin/platform/win32/wide_chars.h"

namespace dotmq::platform {

namespace {

class Win32Settings final : public Settings {
  public:
    int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                    const char* path) override {
        return static_cast<int32_t>(GetPrivateProfileIntA(section, key, fallback, path));
    }
    uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                      uint32_t size, const char* path) override {
        if (out == nullptr || size == 0) {
            return 0;
        }
        return GetPrivateProfileStringA(section, key, fallback, out, size, path);
    }
};

class Win32Clock final : public Clock {
  public:
    void Sleep(uint32_t ms) override { ::Sleep(ms); }
    void Spin(int32_t iterations) override { SpinLoop(iterations); }
    uint64_t NowMicros() override {
        LARGE_INTEGER frequency;
        LARGE_INTEGER counter;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&counter);
        const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
        const uint64_t perSecond = static_cast<uint64_t>(frequency.QuadPart);
        return ticks / perSecond * 1000000u + ticks % perSecond * 1000000u / perSecond;
    }
    LocalTime Now() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        LocalTime result;
        result.year = now.wYear;
        result.month = now.wMonth;
        result.dayOfWeek = now.wDayOfWeek;
        result.day = now.wDay;
        result.hour = now.wHour;
        result.minute = now.wMinute;
        result.second = now.wSecond;
        result.milliseconds = now.wMilliseconds;
        return result;
    }
};

}  // namespace

// A thread of ours: the system's handle, and what the thread and its owner share. Both hold it;
// the last to let go of it frees it.
struct ThreadObject {
    HANDLE handle = nullptr;
    ThreadBody body = nullptr;
    void* context = nullptr;
    // kRunning until the body returns (kEnded); kHeld once the owner has given the thread a
    // reference to the library, which the thread then drops as its very last act.
    std::atomic<LONG> fate{0};
    HMODULE library = nullptr;
    std::atomic<LONG> holders{2};  // the owner's handle and the thread itself
};

namespace {

constexpr LONG kRunning = 0;
constexpr LONG kEnded = 1;
constexpr LONG kHeld = 2;
// How long a thread that has just left its body takes to leave the library's code.
constexpr DWORD kThreadLeavingWaitMs = 100;

void Release(ThreadObject* thread) {
    if (--thread->holders == 0) {
        delete thread;
    }
}

DWORD WINAPI RunThread(LPVOID argument) {
    auto* thread = static_cast<ThreadObject*>(argument);
    const DWORD code = thread->body(thread->context);
    if (thread->fate.exchange(kEnded) == kHeld) {
        // The library may be the player's no longer: it is released by the call that leaves
        // the thread, so no code of it runs after the release.
        HMODULE library = thread->library;
        Release(thread);
        FreeLibraryAndExitThread(library, code);
    }
    Release(thread);
    return code;
}

class Win32Threads final : public Threads {
  public:
    EventHandle MakeEvent() override {
        return reinterpret_cast<EventHandle>(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    }
    void SetEvent(EventHandle event) override { ::SetEvent(reinterpret_cast<HANDLE>(event)); }
    void ResetEvent(EventHandle event) override { ::ResetEvent(reinterpret_cast<HANDLE>(event)); }
    WaitResult Wait(EventHandle event, uint32_t timeoutMs) override {
        switch (WaitForSingleObject(reinterpret_cast<HANDLE>(event), timeoutMs)) {
            case WAIT_OBJECT_0:
                return WaitResult::Signalled;
            case WAIT_TIMEOUT:
                return WaitResult::TimedOut;
            default:
                return WaitResult::Failed;
        }
    }
    void CloseEvent(EventHandle event) override { CloseHandle(reinterpret_cast<HANDLE>(event)); }

    ThreadHandle StartThread(ThreadBody body, void* context, uint32_t* threadId) override {
        auto* thread = new (std::nothrow) ThreadObject;
        if (thread == nullptr) {
            return nullptr;
        }
        thread->body = body;
        thread->context = context;
        DWORD id = 0;
        thread->handle = CreateThread(nullptr, 0, RunThread, thread, 0, &id);
        if (thread->handle == nullptr) {
            delete thread;
            return nullptr;
        }
        if (threadId != nullptr) {
            *threadId = id;
        }
        return thread;
    }
    bool Join(ThreadHandle thread, uint32_t timeoutMs) override {
        return WaitForSingleObject(thread->handle, timeoutMs) == WAIT_OBJECT_0;
    }
    void Terminate(ThreadHandle thread, uint32_t exitCode) override {
        TerminateThread(thread->handle, exitCode);
    }
    void KeepLoadedUntilEnd(ThreadHandle thread) override {
        HMODULE library = nullptr;
        // A reference of the thread's own to the library that holds this code.
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                               reinterpret_cast<LPCSTR>(&RunThread), &library) == 0) {
            return;
        }
        thread->library = library;
        if (thread->fate.exchange(kHeld) == kEnded) {
            // The body has returned already: nothing to hold for, once the thread is out.
            thread->fate = kEnded;
            WaitForSingleObject(thread->handle, kThreadLeavingWaitMs);
            FreeLibrary(library);
        }
    }
    void CloseThread(ThreadHandle thread) override {
        CloseHandle(thread->handle);
        Release(thread);
    }

    LockHandle MakeLock() override {
        auto* section = static_cast<CRITICAL_SECTION*>(
            HeapAlloc(GetProcessHeap(), 0, sizeof(CRITICAL_SECTION)));
        if (section != nullptr) {
            InitializeCriticalSection(section);
        }
        return reinterpret_cast<LockHandle>(section);
    }
    void EnterLock(LockHandle lock) override {
        EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(lock));
    }
    void LeaveLock(LockHandle lock) override {
        LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(lock));
    }
    void DeleteLock(LockHandle lock) override {
        DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(lock));
        HeapFree(GetProcessHeap(), 0, lock);
    }
};

class Win32MessageBoxes final : public MessageBoxes {
  public:
    void Show(WindowHandle owner, const char* text, const char* caption) override {
        MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK);
    }
};

class Win32ModuleFile final : public ModuleFile {
  public:
    uint32_t GetFileName(ModuleHandle module, char* out, uint32_t size) override {
        if (out == nullptr || size == 0) {
            return 0;
        }
        // Older systems leave a cut name unterminated, so the last byte is never handed over.
        out[size - 1] = '\0';
        const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), out, size - 1);
        out[length < size - 1 ? length : size - 1] = '\0';
        return static_cast<uint32_t>(std::strlen(out));
    }
};

class Win32PlayerLink final : public PlayerLink {
  public:
    bool Query(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               uint32_t timeoutMs, intptr_t* answer) override {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(static_cast<HWND>(window), message, wParam, lParam, SMTO_NORMAL,
                                timeoutMs, &result) == 0) {
            return false;
        }
        if (answer != nullptr) {
            *answer = static_cast<intptr_t>(result);
        }
        return true;
    }
    bool QueryText(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                   uint32_t timeoutMs, char* out, size_t capacity, TextCut* cut) override {
        intptr_t answer = 0;
        if (out == nullptr || capacity == 0 ||
            !Query(window, message, wParam, lParam, timeoutMs, &answer) || answer == 0) {
            return false;
        }
        // The text lives in the player's own memory (we run inside its process) and the player
        // reuses the buffer for the next such query, so it is copied at once.
        CopyPlayerText(reinterpret_cast<const char*>(answer), out, capacity, cut);
        return true;
    }
    bool QueryWideText(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                       uint32_t timeoutMs, char16_t* out, size_t capacity, TextCut* cut) override {
        static_assert(sizeof(WCHAR) == sizeof(char16_t), "WCHAR is a UTF-16 unit");
        intptr_t answer = 0;
        if (out == nullptr || capacity == 0 ||
            !Query(window, message, wParam, lParam, timeoutMs, &answer) || answer == 0) {
            return false;
        }
        CopyPlayerText(reinterpret_cast<const char16_t*>(answer), out, capacity, cut);
        return true;
    }
    intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam,
                  intptr_t lParam) override {
        return static_cast<intptr_t>(
            SendMessageA(static_cast<HWND>(window), message, wParam, lParam));
    }
    void Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        PostMessageA(static_cast<HWND>(window), message, wParam, lParam);
    }
    MenuHandle GetSystemMenu(WindowHandle window) override {
        return ::GetSystemMenu(static_cast<HWND>(window), FALSE);
    }
    uint32_t GetMenuState(MenuHandle menu, uint32_t command) override {
        if (menu == nullptr) {
            return kNoMenuItem;
        }
        return ::GetMenuState(static_cast<HMENU>(menu), command, MF_BYCOMMAND);
    }
    bool IsWindowThread(WindowHandle window) override {
        return GetWindowThreadProcessId(static_cast<HWND>(window), nullptr) == GetCurrentThreadId();
    }
    bool WindowExists(WindowHandle window) override {
        return ::IsWindow(static_cast<HWND>(window)) != 0;
    }
    void PostQuitToThisThread() override { PostQuitMessage(0); }
};

class Win32FileTail final : public FileTail {
  public:
    bool ReadTail(const char* path, uint8_t* out, uint32_t count) override {
        // Only a file on a disk has a tail: a pipe or a device opened by name has none.
        HANDLE file = OpenDiskFile(path, CP_UTF8, FILE_SHARE_READ);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        bool read = false;
        LARGE_INTEGER size;
        LARGE_INTEGER back;
        back.QuadPart = -static_cast<LONGLONG>(count);
        if (GetFileSizeEx(file, &size) && size.QuadPart >= static_cast<LONGLONG>(count) &&
            SetFilePointerEx(file, back, nullptr, FILE_END)) {
            DWORD got = 0;
            read = ReadFile(file, out, count, &got, nullptr) != 0 && got == count;
        }
        CloseHandle(file);
        return read;
    }
};

class Win32OpenFile final : public OpenFile {
  public:
    Win32OpenFile(HANDLE file, int64_t size) : file_(file), size_(size) {}
    ~Win32OpenFile() override { CloseHandle(file_); }
    int64_t Size() override { return size_; }
    uint32_t ReadAt(int64_t offset, uint8_t* out, uint32_t count) override {
        LARGE_INTEGER at;
        at.QuadPart = offset;
        DWORD got = 0;
        if (offset < 0 || !SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) ||
            ReadFile(file_, out, count, &got, nullptr) == 0) {
            return 0;
        }
        return got;
    }

  private:
    HANDLE file_;
    int64_t size_;
};

class Win32CodePage final : public CodePage {
  public:
    std::string ToUtf8(const char* text) override {
        return BytesFromWide(WideFromBytes(text, CP_ACP), CP_UTF8, 0, nullptr);
    }

    bool FromUtf8(const char* text, std::string* out) override {
        // A system set to UTF-8 as its code page takes the text as it is; the conversion below
        // would refuse its flags.
        if (GetACP() == CP_UTF8) {
            *out = text != nullptr ? text : "";
            return true;
        }
        // No best fit: a name with "e" for "é" would name another file, or none.
        BOOL lacking = FALSE;
        *out = BytesFromWide(WideFromBytes(text, CP_UTF8), CP_ACP, WC_NO_BEST_FIT_CHARS, &lacking);
        return lacking == FALSE && (!out->empty() || text == nullptr || *text == '\0');
    }
};

class Win32FileReader final : public FileReader {
  public:
    std::unique_ptr<OpenFile> Open(const char* path) override {
        // Only a file on a disk: a pipe or a device opened by name could block a read.
        HANDLE file = OpenDiskFile(path, CP_UTF8, FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (file == INVALID_HANDLE_VALUE) {
            return nullptr;
        }
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file, &size)) {
            CloseHandle(file);
            return nullptr;
        }
        return std::make_unique<Win32OpenFile>(file, static_cast<int64_t>(size.QuadPart));
    }
};

}  // namespace

template <>
Settings& SystemService<Settings>() {
    static Win32Settings service;
    return service;
}
template <>
Clock& SystemService<Clock>() {
    static Win32Clock service;
    return service;
}
template <>
Threads& SystemService<Threads>() {
    static Win32Threads service;
    return service;
}
template <>
MessageBoxes& SystemService<MessageBoxes>() {
    static Win32MessageBoxes service;
    return service;
}
template <>
ModuleFile& SystemService<ModuleFile>() {
    static Win32ModuleFile service;
    return service;
}
template <>
PlayerLink& SystemService<PlayerLink>() {
    static Win32PlayerLink service;
    return service;
}
template <>
FileTail& SystemService<FileTail>() {
    static Win32FileTail service;
    return service;
}

template <>
FileReader& SystemService<FileReader>() {
    static Win32FileReader service;
    return service;
}

template <>
CodePage& SystemService<CodePage>() {
    static Win32CodePage service;
    return service;
}

}  // namespace dotmq::platform
