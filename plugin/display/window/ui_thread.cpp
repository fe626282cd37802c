/*
 * Runs one thread with a message loop and lets a caller hand it work and wait for the outcome.
 * RunOnThread and DestroyOnThread reset the shared event, post a thread message and wait; Loop
 * does the work and sets the event. RegisterWindowClass has to succeed in registering the class
 * before StartThread will make the thread. Shutdown undoes both and clears the handles, so a later
 * StartThread begins afresh.
 */
#include "plugin/display/window/ui_thread.h"

#include "plugin/display/window/window_host.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

platform::WindowSystem& Windows() {
    return platform::Service<platform::WindowSystem>();
}

platform::Threads& Threads() {
    return platform::Service<platform::Threads>();
}

}  // namespace

UiThread::~UiThread() {
    if (thread_ != nullptr) {
        Shutdown();
    }
}

Result UiThread::RegisterWindowClass(platform::ModuleHandle moduleInstance) {
    platform::LockGuard hold(lock_);
    platform::WindowSystem& windows = Windows();
    // A class the system knows already leaves classAtom_ as it was; if that is 0, StartThread goes
    // on refusing with E_FAIL.
    if (windows.ClassExists(className_, moduleInstance)) {
        return S_OK;
    }
    const platform::ClassAtom atom = windows.AddClass(className_, moduleInstance);
    instance_ = moduleInstance;
    classAtom_ = atom;
    return atom != 0 ? S_OK : static_cast<Result>(windows.LastError());
}

Result UiThread::StartThread() {
    platform::LockGuard hold(lock_);
    if (classAtom_ == 0) {
        return E_FAIL;
    }
    if (thread_ != nullptr) {
        return S_FALSE;
    }
    requestDone_ = Threads().MakeEvent();
    if (requestDone_ == nullptr) {
        return E_FAIL;
    }
    thread_ = Threads().StartThread(Loop, requestDone_, &threadId_);
    if (thread_ == nullptr) {
        Threads().CloseEvent(requestDone_);
        requestDone_ = nullptr;
        return E_FAIL;
    }
    // A thread that is slow to come up still counts as started.
    Threads().Wait(requestDone_, kUiStartWaitMs);
    return S_OK;
}

Result UiThread::RunOnThread(WindowHost* target, const CreateParameters* parameters) {
    if (target == nullptr) {
        return E_POINTER;
    }
    // S_OK and S_FALSE (already running) both pass. StartThread takes the lock itself and has
    // released it before it is taken below.
    if (StartThread() < 0) {
        return E_FAIL;
    }
    platform::LockGuard hold(lock_);
    // Reset before the post: an event still set from earlier would end the wait at once, and a
    // reset after the post could wipe out the answer.
    Threads().ResetEvent(requestDone_);
    Windows().PostToThread(threadId_, kRunRequest, reinterpret_cast<uintptr_t>(parameters),
                           reinterpret_cast<intptr_t>(target));
    return Threads().Wait(requestDone_, kUiRequestWaitMs) == platform::WaitResult::Signalled
               ? S_OK
               : E_FAIL;
}

void UiThread::DestroyOnThread(platform::WindowHandle window) {
    platform::LockGuard hold(lock_);
    if (thread_ == nullptr) {
        return;
    }
    Threads().ResetEvent(requestDone_);
    Windows().PostToThread(threadId_, kDestroyRequest, 0, reinterpret_cast<intptr_t>(window));
    Threads().Wait(requestDone_, kUiRequestWaitMs);
}

void UiThread::Shutdown() {
    platform::LockGuard hold(lock_);
    // On failure the atom stays, so StartThread still accepts the class and a later Shutdown tries
    // again to remove it.
    if (classAtom_ != 0 && Windows().RemoveClass(classAtom_, instance_)) {
        classAtom_ = 0;
    }
    if (thread_ == nullptr) {
        return;
    }
    Windows().PostToThread(threadId_, platform::kWmQuit, 0, 0);
    platform::JoinOrEnd(Threads(), thread_, kUiQuitWaitMs);
    // Loop sets this event after each request, so it is closed only once the thread has been
    // joined or ended.
    Threads().CloseEvent(requestDone_);
    Threads().CloseThread(thread_);
    requestDone_ = nullptr;
    thread_ = nullptr;
    threadId_ = 0;
}

// The UI thread: the window is made and destroyed here, and its messages run here.
uint32_t UiThread::Loop(void* requestDoneEvent) {
    auto requestDone = static_cast<platform::EventHandle>(requestDoneEvent);
    platform::WindowSystem& windows = Windows();
    // A thread message cannot be posted to a thread without a queue, so the queue is made before
    // the event reports the thread as started.
    windows.EnsureMessageQueue();
    Threads().SetEvent(requestDone);
    platform::ThreadMessage message;
    while (windows.NextMessage(&message)) {
        // Thread messages carry no window; a window's own message with the same number goes to
        // Dispatch instead.
        if (message.window == nullptr && message.message == kRunRequest) {
            reinterpret_cast<WindowHost*>(message.lParam)
                ->OnCreate(reinterpret_cast<const CreateParameters*>(message.wParam));
            Threads().SetEvent(requestDone);
        } else if (message.window == nullptr && message.message == kDestroyRequest) {
            windows.DestroyWindow(reinterpret_cast<platform::WindowHandle>(message.lParam));
            Threads().SetEvent(requestDone);
        } else {
            windows.Dispatch(message);
        }
    }
    // kWmQuit ended the loop; Shutdown posts it with wParam 0, which becomes the exit code.
    return static_cast<uint32_t>(message.wParam);
}

}  // namespace dotmq
