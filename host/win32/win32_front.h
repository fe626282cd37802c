// The Win32 front of the player simulator: hosts vis_Dotmq.dll the way a player does.
//
// The main thread owns a real top-level player window and pumps its messages whenever it waits;
// the window's answers come from the PlayerModel, and its system menu holds the shuffle and
// repeat items, checked as the PlayerModel says. Init, Render and Quit run on a plug-in thread
// of the front's own, which pumps messages too; Config runs on the main thread. A watcher thread
// reads every message box of the process (caption, text, owner, thread), closes it, and ends the
// whole program with a failure when a run goes on for longer than kRunLimitMs, so a hung
// plug-in never hangs a test. A crash anywhere in the process ends it with a failure too.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/host_front.h"
#include "core/player_model.h"

namespace dotmq::host {

class Win32Front final : public HostFront {
  public:
    static constexpr DWORD kRunLimitMs = 60000;  // the longest a whole scenario may take

    explicit Win32Front(PlayerModel& player);
    ~Win32Front();
    Win32Front(const Win32Front&) = delete;
    Win32Front& operator=(const Win32Front&) = delete;

    // Makes the player window and the threads. `pluginPath` is the library to load; empty means
    // vis_Dotmq.dll in the program's own folder. False, with the reason in *error, on failure.
    bool Start(const std::string& pluginPath, std::string* error);

    const VisHeader* Load(std::string* error) override;
    void Unload() override;
    int32_t Init(VisModule* module) override;
    int32_t Render(VisModule* module) override;
    void Quit(VisModule* module) override;
    void Config(VisModule* module) override;
    std::vector<SeenBox> TakeBoxes() override;

    // A longer (or shorter) limit than kRunLimitMs for the whole run, for long scenarios.
    void SetRunLimitMs(DWORD ms) { runLimitMs_ = ms; }

    // The player window, for test programs that send it messages themselves. Other programs
    // may have player windows on the same desktop, so look it up here, never by its class.
    HWND window() const { return window_; }

  private:
    struct Call;
    static LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
    static DWORD WINAPI PluginThread(LPVOID self);
    static DWORD WINAPI WatcherThread(LPVOID self);
    static BOOL CALLBACK NoteWindow(HWND window, LPARAM self);

    // Runs `call` on the plug-in thread, pumping the main thread's messages meanwhile.
    void RunOnPluginThread(Call& call);
    void WatchOnce();
    // Checks the shuffle and repeat items as the player's state says.
    void ShowSwitches();
    HostThread ThreadOf(DWORD threadId) const;

    PlayerModel& player_;
    std::string pluginPath_;
    HMODULE library_ = nullptr;
    int loads_ = 0;
    HWND window_ = nullptr;
    DWORD mainThreadId_ = 0;
    HANDLE pluginThread_ = nullptr;
    DWORD pluginThreadId_ = 0;
    HANDLE pluginReady_ = nullptr;
    HANDLE watcher_ = nullptr;
    HANDLE stopWatching_ = nullptr;
    DWORD startTick_ = 0;
    std::atomic<DWORD> runLimitMs_{kRunLimitMs};
    // What the main thread or the plug-in thread is running, for the watchdog's report.
    std::atomic<const char*> running_{"scenario"};

    // Written by the watcher thread, taken by the main thread; guarded by boxesLock_.
    CRITICAL_SECTION boxesLock_;
    std::vector<SeenBox> boxes_;
    std::vector<HWND> closing_;  // boxes already read and asked to close (watcher thread only)
};

}  // namespace dotmq::host
