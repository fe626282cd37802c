/*
 * Gauges what the process holds (handles, threads, windows, GUI objects, private memory) and
 * reaches into the plug-in's module, found from the address of the header it returned. Read
 * gathers its numbers afresh at each call, some from system totals and some by walking handles,
 * threads and windows here. SettingsPath and HurrySleeps both start from ModuleOf: one builds a
 * file name beside the module, the other rewrites a slot of its import table. Nothing puts that
 * slot back, so a library that was unloaded and loaded anew needs HurrySleeps again.
 */
#include "host/win32/soak_probe_win32.h"

#include <windows.h>
// clang-format off: psapi.h needs windows.h before it
#include <psapi.h>
#include <tlhelp32.h>
// clang-format on

#include <cstring>
#include <string>

namespace dotmq::host {

namespace {

// Handle values are multiples of 4; the plug-in and the player together hold a few hundred,
// far below this.
constexpr ULONG_PTR kHandleStep = 4;
// Gives 0x10000 / 4 = 16384 probes for each count; a handle above this value would not be counted.
constexpr ULONG_PTR kLastHandleProbed = 0x10000;

constexpr DWORD kLongestSleepMs = 1;  // what a hurried sleep waits at most

// Tries each candidate value in turn: GetHandleInformation fails for a value that is no open
// handle, so the successes are the count.
int64_t CountHandles() {
    int64_t count = 0;
    for (ULONG_PTR value = kHandleStep; value <= kLastHandleProbed; value += kHandleStep) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
        }
    }
    return count;
}

int64_t CountThreads() {
    // A thread snapshot covers the whole system whatever process id is passed, hence the test of
    // the owner below. A failure answers -1, which no real count can be.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return -1;
    }
    int64_t count = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is filled in first.
    entry.dwSize = sizeof entry;
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == self ? 1 : 0;
    }
    CloseHandle(snapshot);
    return count;
}

// Travels through the enumeration callbacks as their LPARAM: `process` is the filter, `count` and
// `classes` grow together in Note.
struct WindowCount {
    DWORD process;
    int64_t count;
    std::string classes;
};

void Note(HWND window, WindowCount* windows) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    // The separator depends on the count before this window is added, so the increment has to come
    // after.
    windows->classes += (windows->count == 0 ? "" : ", ") + std::string(name);
    ++windows->count;
}

// EnumChildWindows already visits children of children, so this must not enumerate again or they
// would count twice.
BOOL CALLBACK CountChild(HWND window, LPARAM context) {
    Note(window, reinterpret_cast<WindowCount*>(context));
    return TRUE;
}

// A window of the process counts with all its descendants.
BOOL CALLBACK CountWindow(HWND window, LPARAM context) {
    auto* windows = reinterpret_cast<WindowCount*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == windows->process) {
        Note(window, windows);
        EnumChildWindows(window, CountChild, context);
    }
    return TRUE;
}

WindowCount CountWindows() {
    WindowCount windows{GetCurrentProcessId(), 0, ""};
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
    // Message-only windows are not top-level windows: walk them apart.
    for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) {
        CountWindow(window, reinterpret_cast<LPARAM>(&windows));
    }
    return windows;
}

// Keeps the signature and calling convention of Sleep, since the plug-in's calls arrive here
// through the patched slot. Sleep(0) stays 0 and Sleep(500) becomes 1 ms. The call inside uses
// this program's own import, so it does not come back here.
void WINAPI HurriedSleep(DWORD ms) {
    Sleep(ms < kLongestSleepMs ? ms : kLongestSleepMs);
}

// The module's reference count is left alone, so the caller owes no FreeLibrary and the handle is
// good only while the plug-in stays loaded. An address in no module gives null.
HMODULE ModuleOf(const VisHeader* header) {
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(header), &module);
    return module;
}

// Points the entry of `module`'s import table for `function` of `library` at `replacement`.
bool PointImportAt(HMODULE module, const char* library, const char* function, void* replacement) {
    // A module handle is the address the module is loaded at, and the offsets in its headers count
    // from there.
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return false;
    }
    for (auto* descriptor =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), library) != 0) {
            continue;
        }
        // Two parallel tables: the first keeps the names, the second holds the addresses the calls
        // go through. They must advance together, since a name belongs to the slot at the same
        // index.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name, so its value must not be followed as an offset to
            // one.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
                continue;
            }
            DWORD old = 0;
            // The table may lie in read-only memory, where the write would fault; the old
            // protection is put back afterwards.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                                &old)) {
                return false;
            }
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

}  // namespace

ProcessGauges Win32SoakProbe::Read() {
    ProcessGauges gauges;
    HANDLE process = GetCurrentProcess();
    gauges.handles = CountHandles();
    DWORD systemHandles = 0;
    if (GetProcessHandleCount(process, &systemHandles)) {
        gauges.systemHandles = systemHandles;
    }
    gauges.threads = CountThreads();
    const WindowCount windows = CountWindows();
    gauges.windows = windows.count;
    gauges.windowClasses = windows.classes;
    gauges.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    gauges.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof memory)) {
        // Wine leaves PrivateUsage 0; its commit charge is the nearest it keeps.
        gauges.privateBytes = static_cast<int64_t>(memory.PrivateUsage != 0 ? memory.PrivateUsage
                                                                            : memory.PagefileUsage);
    }
    return gauges;
}

std::string Win32SoakProbe::SettingsPath(const VisHeader* header) {
    char name[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(ModuleOf(header), name, sizeof name);
    // A length equal to the buffer size means the name was cut off, and counts as no name.
    std::string path(name, length < sizeof name ? length : 0);
    // With no backslash find_last_of gives npos, and npos + 1 is 0, so the bare file name is left.
    return path.substr(0, path.find_last_of('\\') + 1) + "vis_Dotmq.ini";
}

// Changes only the plug-in's own import by name; other modules keep the real Sleep. When it
// returns false, no slot has been changed.
bool Win32SoakProbe::HurrySleeps(const VisHeader* header, std::string* error) {
    HMODULE module = ModuleOf(header);
    if (module == nullptr ||
        !PointImportAt(module, "KERNEL32.dll", "Sleep", reinterpret_cast<void*>(HurriedSleep))) {
        *error = "cannot find the plug-in's import of Sleep";
        return false;
    }
    return true;
}

}  // namespace dotmq::host
