// The simulation window on a real desktop (under Wine, or on Windows): what a cell costs when
// drawn with the system's block copies, what a custom character's redefinition costs against the
// scan alone, and the share of one core that the window module takes with a static panel at
// TickDelay 20, through the DLL in the player simulator's front.
//
//   window_wine_bench [PLUGIN]   (without PLUGIN, the idle figure is left out)
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <tlhelp32.h>

#include <cstdio>
#include <map>
#include <string>

#include "host/core/player_model.h"
#include "host/win32/win32_front.h"
#include "host/win32/window_shot.h"

#include "bench/win32/window_drawing_costs.h"

namespace {

constexpr DWORD kIdleMs = 10000;

double ProcessCpuSeconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return (ticks(kernel) + ticks(user)) / 1e7;
}

// CPU seconds of every thread of this process, by thread identifier.
std::map<DWORD, double> ThreadCpuSeconds() {
    std::map<DWORD, double> seconds;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) {
            continue;
        }
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        FILETIME created, ended, kernel, user;
        if (thread != nullptr && GetThreadTimes(thread, &created, &ended, &kernel, &user)) {
            auto ticks = [](const FILETIME& time) {
                return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                       time.dwLowDateTime;
            };
            seconds[entry.th32ThreadID] = (ticks(kernel) + ticks(user)) / 1e7;
        }
        if (thread != nullptr) {
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return seconds;
}

// The window module through the DLL with a static panel: the process's CPU time over 10 s.
void IdleShare(const char* plugin) {
    dotmq::host::PlayerModel player;
    auto front = dotmq::host::Win32Front::Make(player);
    std::string error;
    const dotmq::VisHeader* header = nullptr;
    if (!front->Start(plugin, &error) || (header = front->Load(&error)) == nullptr) {
        std::printf("cannot run the plug-in: %s\n", error.c_str());
        return;
    }
    dotmq::VisModule* module = header->getModule(0);
    const std::map<DWORD, double> hostThreads = ThreadCpuSeconds();
    if (front->Init(module) == 0) {
        const std::map<DWORD, double> threadsBefore = ThreadCpuSeconds();
        const double before = ProcessCpuSeconds();
        dotmq::host::Pause(kIdleMs);
        const double used = ProcessCpuSeconds() - before;
        const std::map<DWORD, double> threadsAfter = ThreadCpuSeconds();
        std::printf(
            "window module run at TickDelay 20, whole process (player simulator with its "
            "box watcher included): %.2f %% of one core over %lu s\n",
            used * 100.0 * 1000.0 / kIdleMs, kIdleMs / 1000);
        // Threads that came with Init (the worker, the UI thread) are the plug-in's.
        double pluginSeconds = 0;
        for (const auto& [id, seconds] : threadsAfter) {
            const auto found = threadsBefore.find(id);
            const double spent = seconds - (found != threadsBefore.end() ? found->second : 0);
            const bool ours = hostThreads.count(id) == 0;
            pluginSeconds += ours ? spent : 0;
            std::printf("  thread %lu (%s): %.2f %% of one core\n", id,
                        ours ? "the plug-in's" : "the player simulator's",
                        spent * 100.0 * 1000.0 / kIdleMs);
        }
        std::printf("the plug-in's threads together: %.2f %% of one core\n",
                    pluginSeconds * 100.0 * 1000.0 / kIdleMs);
        front->Quit(module);
    }
    front->Unload();
}

}  // namespace

int main(int argc, char** argv) {
    dotmq::PrintDrawingCosts();
    if (argc > 1) {
        IdleShare(argv[1]);
    }
    return 0;
}
