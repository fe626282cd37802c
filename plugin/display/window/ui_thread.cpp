#include "display/window/ui_thread.h"

#include "display/window/window_host.h"
#include "platform/service.h"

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
    if (thread != nullptr) {
        Shutdown();
    }
}

Result UiThread::RegisterWindowClass(platform::ModuleHandle moduleInstance) {
    platform::LockGuard hold(lock);
    platform::WindowSystem& windows = Windows();
    if (windows.ClassExists(className, moduleInstance)) {
        return S_OK;
    }
    const platform::ClassAtom atom = windows.AddClass(className, moduleInstance);
    instance = moduleInstance;
    classAtom = atom;
    return atom != 0 ? S_OK : static_cast<Result>(windows.LastError());
}

Result UiThread::StartThread() {
    platform::LockGuard hold(lock);
    if (classAtom == 0) {
        return E_FAIL;
    }
    if (thread != nullptr) {
        return S_FALSE;
    }
    requestDone = Threads().MakeEvent();
    if (requestDone == nullptr) {
        return E_FAIL;
    }
    thread = Threads().StartThread(Loop, requestDone, &threadId);
    if (thread == nullptr) {
        Threads().CloseEvent(requestDone);
        requestDone = nullptr;
        return E_FAIL;
    }
    // A thread that is slow to come up still counts as started.
    Threads().Wait(requestDone, kUiStartWaitMs);
    return S_OK;
}

Result UiThread::RunOnThread(WindowHost* target, const CreateParameters* parameters) {
    if (target == nullptr) {
        return E_POINTER;
    }
    if (StartThread() < 0) {
        return E_FAIL;
    }
    platform::LockGuard hold(lock);
    Threads().ResetEvent(requestDone);
    Windows().PostToThread(threadId, kRunRequest, reinterpret_cast<uintptr_t>(parameters),
                           reinterpret_cast<intptr_t>(target));
    return Threads().Wait(requestDone, kUiRequestWaitMs) == platform::WaitResult::Signalled
               ? S_OK
               : E_FAIL;
}

void UiThread::DestroyOnThread(platform::WindowHandle window) {
    platform::LockGuard hold(lock);
    if (thread == nullptr) {
        return;
    }
    Threads().ResetEvent(requestDone);
    Windows().PostToThread(threadId, kDestroyRequest, 0, reinterpret_cast<intptr_t>(window));
    Threads().Wait(requestDone, kUiRequestWaitMs);
}

void UiThread::Shutdown() {
    platform::LockGuard hold(lock);
    if (classAtom != 0 && Windows().RemoveClass(classAtom, instance)) {
        classAtom = 0;
    }
    if (thread == nullptr) {
        return;
    }
    Windows().PostToThread(threadId, platform::kWmQuit, 0, 0);
    platform::JoinOrEnd(Threads(), thread, kUiQuitWaitMs);
    Threads().CloseEvent(requestDone);
    Threads().CloseThread(thread);
    requestDone = nullptr;
    thread = nullptr;
    threadId = 0;
}

// The UI thread: the window is made and destroyed here, and its messages run here.
uint32_t UiThread::Loop(void* requestDoneEvent) {
    auto requestDone = static_cast<platform::EventHandle>(requestDoneEvent);
    platform::WindowSystem& windows = Windows();
    windows.EnsureMessageQueue();
    Threads().SetEvent(requestDone);
    platform::ThreadMessage message;
    while (windows.NextMessage(&message)) {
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
    return static_cast<uint32_t>(message.wParam);
}

}  // namespace dotmq
