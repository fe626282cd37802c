// Threads, events and locks.
//
// An event is manual-reset: once set it stays set until it is reset or closed. A thread runs a
// plain function; it can be joined with a time-out and, when it will not end, ended by force (on
// POSIX a forced end can only let the thread go: it is detached and keeps running). A lock is a
// critical section: the thread that holds it may take it again. Any thread may call; a handle
// belongs to whoever created it and must be closed (deleted) by that owner.
#pragma once

#include <cstdint>

#include "plugin/platform/service.h"

namespace dotmq::platform {

struct EventObject;
struct ThreadObject;
struct LockObject;
using EventHandle = EventObject*;
using ThreadHandle = ThreadObject*;
using LockHandle = LockObject*;

enum class WaitResult {
    Signalled,  // the event is set
    TimedOut,   // the time-out passed first
    Failed,     // the wait itself failed
};

// A thread's body; `context` is what StartThread was given. The result is the exit code.
using ThreadBody = uint32_t (*)(void* context);

class Threads {
  public:
    // A manual-reset event, not set; null when the system refuses one.
    virtual EventHandle MakeEvent() = 0;
    virtual void SetEvent(EventHandle event) = 0;
    // Clears the event, so that waits wait again.
    virtual void ResetEvent(EventHandle event) = 0;
    // Waits until the event is set or `timeoutMs` milliseconds have passed.
    virtual WaitResult Wait(EventHandle event, uint32_t timeoutMs) = 0;
    virtual void CloseEvent(EventHandle event) = 0;

    // Starts body(context) on a new thread with the default stack size; null when none could be
    // made. The thread's identifier goes to *threadId.
    virtual ThreadHandle StartThread(ThreadBody body, void* context, uint32_t* threadId) = 0;
    // Starts body(context) as StartThread does, for a thread that waits for other threads only
    // in Wait and Join of this service, and never while it holds a lock: whatever else it calls
    // returns without another thread's help. A service that keeps its threads in turns may run
    // such a thread as steps of one thread of its own, the thread's identifier then 0; the
    // system's services start it as any other.
    virtual ThreadHandle StartSteppableThread(ThreadBody body, void* context, uint32_t* threadId) {
        return StartThread(body, context, threadId);
    }
    // Waits up to `timeoutMs` milliseconds for the thread to end; true when it has ended.
    virtual bool Join(ThreadHandle thread, uint32_t timeoutMs) = 0;
    // Ends the thread by force with `exitCode` (POSIX: lets it go, see above).
    virtual void Terminate(ThreadHandle thread, uint32_t exitCode) = 0;
    // For a thread that its owner stops waiting for while it still runs: the thread keeps the
    // plug-in's library loaded until it has ended, so a player that unloads the library at once
    // never pulls the code from under it. Natively (a static program) nothing needs holding.
    virtual void KeepLoadedUntilEnd(ThreadHandle thread) = 0;
    virtual void CloseThread(ThreadHandle thread) = 0;

    // A lock ready for use; null when the system refuses one.
    virtual LockHandle MakeLock() = 0;
    // Waits until no other thread holds the lock and takes it; the holder may take it again and
    // leaves it as often as it took it.
    virtual void EnterLock(LockHandle lock) = 0;
    virtual void LeaveLock(LockHandle lock) = 0;
    // Deletes a lock that no thread holds.
    virtual void DeleteLock(LockHandle lock) = 0;

  protected:
    ~Threads() = default;
};

// Threads that pass every call on to `target`, once: a service that changes a few operations
// (a fake that records, a scheduler that waits in virtual time) derives from this and overrides
// only those, reaching the rest through Target(). The target must outlive the wrapper. Any
// thread may call, as the target allows.
class ThreadsWrapper : public Threads {
  public:
    explicit ThreadsWrapper(Threads& target) : target_(target) {}
    ThreadsWrapper(const ThreadsWrapper&) = delete;
    ThreadsWrapper& operator=(const ThreadsWrapper&) = delete;

    EventHandle MakeEvent() override { return target_.MakeEvent(); }
    void SetEvent(EventHandle event) override { target_.SetEvent(event); }
    void ResetEvent(EventHandle event) override { target_.ResetEvent(event); }
    WaitResult Wait(EventHandle event, uint32_t timeoutMs) override {
        return target_.Wait(event, timeoutMs);
    }
    void CloseEvent(EventHandle event) override { target_.CloseEvent(event); }
    ThreadHandle StartThread(ThreadBody body, void* context, uint32_t* threadId) override {
        return target_.StartThread(body, context, threadId);
    }
    ThreadHandle StartSteppableThread(ThreadBody body, void* context, uint32_t* threadId) override {
        return target_.StartSteppableThread(body, context, threadId);
    }
    bool Join(ThreadHandle thread, uint32_t timeoutMs) override {
        return target_.Join(thread, timeoutMs);
    }
    void Terminate(ThreadHandle thread, uint32_t exitCode) override {
        target_.Terminate(thread, exitCode);
    }
    void KeepLoadedUntilEnd(ThreadHandle thread) override { target_.KeepLoadedUntilEnd(thread); }
    void CloseThread(ThreadHandle thread) override { target_.CloseThread(thread); }
    LockHandle MakeLock() override { return target_.MakeLock(); }
    void EnterLock(LockHandle lock) override { target_.EnterLock(lock); }
    void LeaveLock(LockHandle lock) override { target_.LeaveLock(lock); }
    void DeleteLock(LockHandle lock) override { target_.DeleteLock(lock); }

  protected:
    ~ThreadsWrapper() = default;
    Threads& Target() { return target_; }

  private:
    Threads& target_;
};

// The exit code of a thread of ours that would not end and was ended by force.
constexpr uint32_t kForcedExitCode = 666;

// Waits up to `waitMs` for the thread to end and, when it will not, ends it by force with
// kForcedExitCode; the handle stays the caller's to close. True when the thread ended in time;
// false after a forced end, which takes effect some time later (natively never).
inline bool JoinOrEnd(Threads& threads, ThreadHandle thread, uint32_t waitMs) {
    if (threads.Join(thread, waitMs)) {
        return true;
    }
    threads.Terminate(thread, kForcedExitCode);
    return false;
}

// A lock that exists exactly as long as the object: made through the threads service in force
// at construction (or the one given), deleted through the same service at destruction, so it
// is never used before it is made nor deleted twice. Where the system refused the lock, Enter
// and Leave do nothing.
class Lock {
  public:
    Lock() : Lock(Service<Threads>()) {}
    explicit Lock(Threads& threads) : threads_(threads), handle_(threads_.MakeLock()) {}
    ~Lock() {
        if (handle_ != nullptr) {
            threads_.DeleteLock(handle_);
        }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Enter() {
        if (handle_ != nullptr) {
            threads_.EnterLock(handle_);
        }
    }
    void Leave() {
        if (handle_ != nullptr) {
            threads_.LeaveLock(handle_);
        }
    }

  private:
    Threads& threads_;
    LockHandle handle_;
};

// Holds a lock for the scope.
class LockGuard {
  public:
    explicit LockGuard(Lock& lock) : lock_(lock) { lock_.Enter(); }
    ~LockGuard() { lock_.Leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

  private:
    Lock& lock_;
};

}  // namespace dotmq::platform
