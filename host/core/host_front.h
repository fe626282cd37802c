// What a scenario can do with the plug-in, the way a player does it.
//
// A front hosts the plug-in on one platform: it loads the library, owns the player window (whose
// answers come from the PlayerModel) and the threads the callbacks run on, and notices every
// message box the plug-in shows. Everything here is called from the player's main thread,
// which keeps serving the player window while a callback runs elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/window_shot.h"
#include "plugin/shell/vis_module.h"

namespace dotmq::host {

// The threads of a player that the plug-in meets.
enum class HostThread {
    Main,    // owns the player window, pumps its messages, calls Config
    Plugin,  // calls Init, Render and Quit, and pumps messages of its own
    Other,   // a thread the player did not make (one of the plug-in's own)
};

const char* HostThreadName(HostThread thread);

// A message box as the front saw it on screen before closing it.
struct SeenBox {
    std::string caption;
    std::string text;
    bool ownedByPlayer = false;  // its owner is the player window
    HostThread thread = HostThread::Other;
};

class HostFront {
  public:
    // Loads the plug-in library (counted: each load needs an Unload) and returns its header,
    // or null with the reason in *error when the library or its export cannot be had.
    virtual const VisHeader* Load(std::string* error) = 0;
    virtual void Unload() = 0;

    // Fills the module's player fields (player window, library instance, audio format) and
    // calls Init on the plug-in thread; returns its result.
    virtual int32_t Init(VisModule* module) = 0;
    // Render and Quit on the plug-in thread, as after a successful Init. The plug-in thread, as
    // a player's vis thread, ends when WM_QUIT reaches it; Quit waits up to a second for that
    // and is true when it came (a fresh plug-in thread serves the next call). When it does not
    // come, the front posts it itself so that the scenario goes on, and Quit is false.
    virtual int32_t Render(VisModule* module) = 0;
    virtual bool Quit(VisModule* module) = 0;
    // Quit on the main thread, the one that owns the player window and answers the plug-in's
    // queries, as players that end a visualization from their window do: how long the call
    // took, and whether it left a WM_QUIT in the main thread's queue (which would end a
    // player's main loop; the front takes it out again).
    struct MainThreadQuit {
        uint32_t tookMs = 0;
        bool postedQuit = false;
    };
    virtual MainThreadQuit QuitOnMainThread(VisModule* module) = 0;
    // How many queries the player window has answered for threads other than its own (the
    // plug-in's), since the front started.
    virtual uint32_t ForeignQueries() = 0;
    // The processor time used so far, user and kernel, in microseconds: by the whole process,
    // and by the threads the front did not make (the plug-in's, as long as they run).
    struct CpuUse {
        uint64_t processMicros = 0;
        uint64_t pluginMicros = 0;
    };
    virtual CpuUse CpuMicros() = 0;
    // Config on the main thread; returns when the plug-in has returned.
    virtual void Config(VisModule* module) = 0;
    // The main thread lets `ms` milliseconds pass, serving the player window meanwhile, as a
    // player does between two Render calls.
    virtual void Wait(uint32_t ms) = 0;

    // The message boxes closed since the last call, in the order they appeared.
    virtual std::vector<SeenBox> TakeBoxes() = 0;

    // The plug-in's window of `className` as the screen shows it now (no window: a shot with a
    // null window), and `afterMs` into the next Init, while that Init runs; TakeInitShot hands
    // the latter out once the Init has returned.
    virtual WindowShot Shoot(const char* className) = 0;
    virtual void ShootDuringNextInit(const char* className, uint32_t afterMs) = 0;
    // Destroys the player window `afterMs` into the next Init, as a player closed while the
    // plug-in starts; such a player never calls Quit.
    virtual void CloseDuringNextInit(uint32_t afterMs) = 0;
    virtual WindowShot TakeInitShot() = 0;
    // Bitmap resource `id` of the loaded plug-in as the library stores it; empty when it has none.
    virtual std::vector<uint8_t> PluginBitmap(int32_t id) = 0;
    // Sends `command` to the player window, as a click on its buttons or menu would.
    virtual void Command(uintptr_t command) = 0;
    // Writes the emulated panel's screen to its screen log under `heading`, once the plug-in
    // has left the port alone for a moment so that no tick is half drawn. False when no
    // emulated panel serves the plug-in (our inpout32.dll is not loaded).
    virtual bool MarkPanelScreen(const std::string& heading) = 0;

  protected:
    ~HostFront() = default;
};

}  // namespace dotmq::host
