// The threads, events and locks of the native build, on POSIX threads.
//
// POSIX has no forced end of a thread, so Terminate can only let a thread go; the let-go and
// kept-events logic below keeps such a thread from touching an event that was closed under it.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <vector>

#include "plugin/platform/posix/current_thread.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"

namespace dotmq::platform {

// A manual-reset event: a flag under a mutex, waited on with a monotonic condition variable.
struct EventObject {
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    bool set = false;
};

struct ThreadObject {
    pthread_t thread;
    ThreadBody body;
    void* context;
    pthread_mutex_t mutex;
    pthread_cond_t ended;
    bool finished = false;
    bool detached = false;  // let go by Terminate: it is never joined
    int owners = 2;         // the creator's handle and the running thread; the last one frees
};

namespace {

timespec DeadlineAfter(uint32_t timeoutMs) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

void InitMonotonicCondition(pthread_cond_t* condition) {
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(condition, &attributes);
    pthread_condattr_destroy(&attributes);
}

void FreeThreadObject(ThreadObject* thread) {
    pthread_mutex_destroy(&thread->mutex);
    pthread_cond_destroy(&thread->ended);
    delete thread;
}

// Gives up one owner's share of the thread object; the last owner frees it.
void Release(ThreadObject* thread) {
    pthread_mutex_lock(&thread->mutex);
    const bool last = --thread->owners == 0;
    pthread_mutex_unlock(&thread->mutex);
    if (last) {
        FreeThreadObject(thread);
    }
}

// The identifier that StartThread reports for a thread object.
uint32_t IdentifierOf(const ThreadObject* thread) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(thread));
}

thread_local uint32_t currentThreadId = 0;

void* RunThread(void* argument) {
    auto* thread = static_cast<ThreadObject*>(argument);
    currentThreadId = IdentifierOf(thread);
    thread->body(thread->context);
    pthread_mutex_lock(&thread->mutex);
    thread->finished = true;
    pthread_cond_broadcast(&thread->ended);
    pthread_mutex_unlock(&thread->mutex);
    Release(thread);
    return nullptr;
}

// POSIX cannot end a thread by force: Terminate lets it go, and it runs on until it next waits.
// So once any thread has been let go, closed events are not freed but left set and kept here:
// a let-go thread that waits on one then sees it set and ends, instead of touching freed memory.
std::atomic<bool> threadsLetGo{false};
std::vector<EventObject*>& KeptEvents() {
    static auto* kept = new std::vector<EventObject*>;  // never destroyed: a let-go thread may wait
    return *kept;
}
pthread_mutex_t keptEventsMutex = PTHREAD_MUTEX_INITIALIZER;

class PosixThreads final : public Threads {
  public:
    EventHandle MakeEvent() override {
        auto* event = new (std::nothrow) EventObject;
        if (event == nullptr) {
            return nullptr;
        }
        pthread_mutex_init(&event->mutex, nullptr);
        InitMonotonicCondition(&event->changed);
        return event;
    }
    void SetEvent(EventHandle event) override {
        pthread_mutex_lock(&event->mutex);
        event->set = true;
        pthread_cond_broadcast(&event->changed);
        pthread_mutex_unlock(&event->mutex);
    }
    void ResetEvent(EventHandle event) override {
        pthread_mutex_lock(&event->mutex);
        event->set = false;
        pthread_mutex_unlock(&event->mutex);
    }
    WaitResult Wait(EventHandle event, uint32_t timeoutMs) override {
        const timespec deadline = DeadlineAfter(timeoutMs);
        pthread_mutex_lock(&event->mutex);
        int status = 0;
        while (!event->set && status == 0) {
            status = pthread_cond_timedwait(&event->changed, &event->mutex, &deadline);
        }
        const bool set = event->set;
        pthread_mutex_unlock(&event->mutex);
        if (set) {
            return WaitResult::Signalled;
        }
        return status == ETIMEDOUT ? WaitResult::TimedOut : WaitResult::Failed;
    }
    void CloseEvent(EventHandle event) override {
        if (threadsLetGo.load()) {
            SetEvent(event);
            pthread_mutex_lock(&keptEventsMutex);
            KeptEvents().push_back(event);
            pthread_mutex_unlock(&keptEventsMutex);
            return;
        }
        pthread_mutex_destroy(&event->mutex);
        pthread_cond_destroy(&event->changed);
        delete event;
    }

    ThreadHandle StartThread(ThreadBody body, void* context, uint32_t* threadId) override {
        auto* thread = new (std::nothrow) ThreadObject;
        if (thread == nullptr) {
            return nullptr;
        }
        thread->body = body;
        thread->context = context;
        pthread_mutex_init(&thread->mutex, nullptr);
        InitMonotonicCondition(&thread->ended);
        if (pthread_create(&thread->thread, nullptr, RunThread, thread) != 0) {
            FreeThreadObject(thread);
            return nullptr;
        }
        if (threadId != nullptr) {
            *threadId = IdentifierOf(thread);
        }
        return thread;
    }
    bool Join(ThreadHandle thread, uint32_t timeoutMs) override {
        const timespec deadline = DeadlineAfter(timeoutMs);
        pthread_mutex_lock(&thread->mutex);
        int status = 0;
        while (!thread->finished && status == 0) {
            status = pthread_cond_timedwait(&thread->ended, &thread->mutex, &deadline);
        }
        const bool finished = thread->finished;
        pthread_mutex_unlock(&thread->mutex);
        return finished;
    }
    void Terminate(ThreadHandle thread, uint32_t) override {
        pthread_mutex_lock(&thread->mutex);
        const bool letGo = !thread->detached;
        thread->detached = true;
        pthread_mutex_unlock(&thread->mutex);
        if (letGo) {
            threadsLetGo = true;
            pthread_detach(thread->thread);
        }
    }
    void KeepLoadedUntilEnd(ThreadHandle) override {}
    void CloseThread(ThreadHandle thread) override {
        pthread_mutex_lock(&thread->mutex);
        const bool detached = thread->detached;
        pthread_mutex_unlock(&thread->mutex);
        if (!detached) {
            pthread_join(thread->thread, nullptr);
        }
        Release(thread);
    }

    LockHandle MakeLock() override {
        auto* mutex = new (std::nothrow) pthread_mutex_t;
        if (mutex == nullptr) {
            return nullptr;
        }
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        return reinterpret_cast<LockHandle>(mutex);
    }
    void EnterLock(LockHandle lock) override {
        pthread_mutex_lock(reinterpret_cast<pthread_mutex_t*>(lock));
    }
    void LeaveLock(LockHandle lock) override {
        pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(lock));
    }
    void DeleteLock(LockHandle lock) override {
        auto* mutex = reinterpret_cast<pthread_mutex_t*>(lock);
        pthread_mutex_destroy(mutex);
        delete mutex;
    }
};

}  // namespace

uint32_t CurrentThreadId() {
    return currentThreadId;
}

template <>
Threads& SystemService<Threads>() {
    static PosixThreads service;
    return service;
}
}  // namespace dotmq::platform
