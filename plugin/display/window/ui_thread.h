// The simulation window's own thread: it registers the window class and runs a message loop on
// which the window is created, destroyed, painted and dragged.
//
// Requests (create a window, destroy it) are thread messages answered through requestDone_; a
// requester holds the lock from resetting the event until the answer or its time-out, so at
// most one request is outstanding. Nothing the UI thread does takes the lock.
//
// Lifetime: one process-wide object, all fields clear at load; its lock lives as long as the
// object. The class is registered at each Init and unregistered at Quit; the thread runs from
// the first RunOnThread to Shutdown. Host's thread only.
#pragma once

#include <cstdint>

#include "plugin/display/result_codes.h"
#include "plugin/platform/handles.h"
#include "plugin/platform/threads.h"
#include "plugin/platform/window_system.h"

namespace dotmq {

class WindowHost;
struct CreateParameters;

// Thread messages of the UI thread's loop.
constexpr uint32_t kRunRequest = platform::kWmUser;  // wParam the parameters, lParam the host
constexpr uint32_t kDestroyRequest = platform::kWmUser + 1;  // lParam the window

// How long the host's thread waits for the UI thread.
constexpr uint32_t kUiStartWaitMs = 5000;     // for a new thread to make its queue
constexpr uint32_t kUiRequestWaitMs = 15000;  // for a request's answer
constexpr uint32_t kUiQuitWaitMs = 1500;      // for the thread to end after kWmQuit

class UiThread {
  public:
    UiThread() = default;
    // A thread still running (a run whose Quit never came) is ended as Shutdown ends it, so it
    // never runs on in a library that is gone.
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // The class name to register; the text must outlive the object's use of it.
    void SetClassName(const char* name) { className_ = name; }

    // Registers the class for `instance` unless the system knows it already (then 0, and
    // nothing changes). 0 when registered, else the system's error code.
    Result RegisterWindowClass(platform::ModuleHandle instance);
    // Starts the UI thread and waits up to kUiStartWaitMs for its queue: 0 (also when the wait
    // ran out), S_FALSE when it runs already, E_FAIL when this object registered no class or
    // the event or the thread cannot be made.
    Result StartThread();
    // Starts the thread if need be and has it run target->OnCreate(parameters): 0 when it
    // answered within kUiRequestWaitMs, E_FAIL when it did not or could not start, E_POINTER
    // for a null target.
    Result RunOnThread(WindowHost* target, const CreateParameters* parameters);
    // Has the thread destroy `window`, waiting up to kUiRequestWaitMs; nothing when no thread
    // runs.
    void DestroyOnThread(platform::WindowHandle window);
    // Unregisters the class (a failure, such as a window of it still living, keeps the atom),
    // then ends the thread: kWmQuit, up to kUiQuitWaitMs, then by force.
    void Shutdown();

    bool Running() const { return thread_ != nullptr; }

  private:
    static uint32_t Loop(void* requestDoneEvent);

    platform::Lock lock_;
    const char* className_ = nullptr;
    platform::ThreadHandle thread_ = nullptr;
    uint32_t threadId_ = 0;
    platform::ClassAtom classAtom_ = 0;  // 0 unless this object registered the class
    platform::ModuleHandle instance_ = nullptr;
    platform::EventHandle requestDone_ = nullptr;
};

}  // namespace dotmq
