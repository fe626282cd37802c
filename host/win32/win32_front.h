// The Win32 front of the player simulator: hosts vis_Dotmq.dll the way a player does.
//
// The main thread owns a real top-level player window and pumps its messages whenever it waits;
// the window's answers come from the PlayerModel, and its system menu holds the shuffle and
// repeat items, checked as the PlayerModel says. Init, Render and Quit run on a plug-in thread
// of the front's own, which pumps messages too; Config runs on the main thread. A watcher thread
// reads every message box of the process (caption, text, owner, thread), closes it, and ends the
// whole program with a failure when a run goes on for longer than kRunLimitMs, so a hung
// plug-in never hangs a test. A crash anywhere in the process ends it with a failure too.
//
// The header keeps the system's own declarations out: <windows.h> is for the .cpp alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/core/host_front.h"
#include "host/core/player_model.h"

namespace dotmq::host {

class Win32Front : public HostFront {
  public:
    // A front for `player`; its window and threads come with Start.
    static std::unique_ptr<Win32Front> Make(PlayerModel& player);
    virtual ~Win32Front() = default;

    // Makes the player window and the threads. `pluginPath` is the library to load; empty means
    // vis_Dotmq.dll in the program's own folder. False, with the reason in *error, on failure.
    virtual bool Start(const std::string& pluginPath, std::string* error) = 0;

    // A longer (or shorter) limit for the whole run than the usual 60 s, for long scenarios.
    virtual void SetRunLimitMs(uint32_t ms) = 0;

    // The player window, for test programs that send it messages themselves. Other programs
    // may have player windows on the same desktop, so look it up here, never by its class.
    virtual platform::WindowHandle window() const = 0;
};

}  // namespace dotmq::host
