// Threads, events and locks.
//
// An event is manual-reset: once set it stays set until it is reset or closed. A thread runs a
// plain function; it can be joined with a time-out and, when it will not end, ended by force (on
// POSIX a forced end can only let the thread go: it is detached and keeps running). Any thread may
// call; a handle belongs to whoever created it and must be closed by that owner.
#pragma once

#include <cstdint>

namespace dotmq::platform {

struct EventObject;
struct ThreadObject;
using EventHandle = EventObject*;
using ThreadHandle = ThreadObject*;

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
    // Waits up to `timeoutMs` milliseconds for the thread to end; true when it has ended.
    virtual bool Join(ThreadHandle thread, uint32_t timeoutMs) = 0;
    // Ends the thread by force with `exitCode` (POSIX: lets it go, see above).
    virtual void Terminate(ThreadHandle thread, uint32_t exitCode) = 0;
    virtual void CloseThread(ThreadHandle thread) = 0;

  protected:
    ~Threads() = default;
};

// A lock that the same thread may take again (a critical section). It must be initialised
// before use and deleted after its last use; the object itself can live for the whole process.
class Lock {
  public:
    Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Initialize();
    void Delete();
    void Enter();
    void Leave();

  private:
    alignas(16) unsigned char storage_[64];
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
