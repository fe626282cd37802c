// The platform services of the native build.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/clock.h"
#include "platform/file_tail.h"
#include "platform/message_box.h"
#include "platform/module_file.h"
#include "platform/player_link.h"
#include "platform/profile_reader.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "platform/spin.h"
#include "platform/threads.h"

namespace dotmq::platform {

namespace {

class PosixSettings final : public Settings {
  public:
    int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                    const char* path) override {
        return ReadProfileInt(section, key, fallback, path);
    }
    uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                      uint32_t size, const char* path) override {
        return ReadProfileText(section, key, fallback, out, size, path);
    }
};

class PosixClock final : public Clock {
  public:
    void Sleep(uint32_t ms) override {
        timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    void Spin(int32_t iterations) override { SpinLoop(iterations); }
    uint64_t NowMicros() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint64_t>(now.tv_sec) * 1000000u +
               static_cast<uint64_t>(now.tv_nsec) / 1000u;
    }
    LocalTime Now() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        LocalTime result;
        result.year = local.tm_year + 1900;
        result.month = local.tm_mon + 1;
        result.dayOfWeek = local.tm_wday;
        result.day = local.tm_mday;
        result.hour = local.tm_hour;
        result.minute = local.tm_min;
        result.second = local.tm_sec;
        result.milliseconds = static_cast<int32_t>(now.tv_nsec / 1000000);
        return result;
    }
};

}  // namespace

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

void* RunThread(void* argument) {
    auto* thread = static_cast<ThreadObject*>(argument);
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
            *threadId = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(thread));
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
    void CloseThread(ThreadHandle thread) override {
        pthread_mutex_lock(&thread->mutex);
        const bool detached = thread->detached;
        pthread_mutex_unlock(&thread->mutex);
        if (!detached) {
            pthread_join(thread->thread, nullptr);
        }
        Release(thread);
    }
};

class StandardErrorMessages final : public MessageBoxes {
  public:
    void Show(WindowHandle, const char* text, const char* caption) override {
        std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "",
                     text != nullptr ? text : "");
    }
};

// The native build has no module handles: a handle is taken as an address inside the module,
// whose file the dynamic linker names.
class PosixModuleFile final : public ModuleFile {
  public:
    uint32_t GetFileName(ModuleHandle module, char* out, uint32_t size) override {
        if (out == nullptr || size == 0) {
            return 0;
        }
        Dl_info info{};
        const char* name = nullptr;
        char executable[PATH_MAX];
        if (module != nullptr && dladdr(module, &info) != 0 && info.dli_fname != nullptr) {
            name = info.dli_fname;
        } else {
            const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
            executable[length > 0 ? length : 0] = '\0';
            name = executable;
        }
        const size_t length = std::strlen(name) < size - 1 ? std::strlen(name) : size - 1;
        std::memcpy(out, name, length);
        out[length] = '\0';
        return static_cast<uint32_t>(length);
    }
};

// Natively no player runs unless a simulator installs itself: every query fails.
class NoPlayer final : public PlayerLink {
  public:
    bool Query(WindowHandle, uint32_t, uintptr_t, intptr_t, uint32_t, intptr_t*) override {
        return false;
    }
    bool QueryText(WindowHandle, uint32_t, uintptr_t, intptr_t, uint32_t, char*, size_t,
                   TextCut*) override {
        return false;
    }
    intptr_t Send(WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    MenuHandle GetSystemMenu(WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(MenuHandle, uint32_t) override { return kNoMenuItem; }
};

// Only a regular file has a tail to read. The file is opened without blocking, so a name that
// turns out to be a FIFO (whose open would wait for a writer) or a device never holds up the
// poll; anything but a regular file is then let go unread.
class PosixFileTail final : public FileTail {
  public:
    bool ReadTail(const char* path, uint8_t* out, uint32_t count) override {
        if (path == nullptr) {
            return false;
        }
        const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (file < 0) {
            return false;
        }
        struct stat status {};
        const bool read = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                          status.st_size >= static_cast<off_t>(count) &&
                          ReadAt(file, status.st_size - static_cast<off_t>(count), out, count);
        close(file);
        return read;
    }

  private:
    // All `count` bytes from `offset`, or false (a file that shrank meanwhile reads short).
    static bool ReadAt(int file, off_t offset, uint8_t* out, uint32_t count) {
        uint32_t done = 0;
        while (done < count) {
            const ssize_t got = pread(file, out + done, count - done, offset + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            done += static_cast<uint32_t>(got);
        }
        return true;
    }
};

}  // namespace

static_assert(sizeof(pthread_mutex_t) <= 64, "the lock's storage holds a mutex");

void Lock::Initialize() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(reinterpret_cast<pthread_mutex_t*>(storage_), &attributes);
    pthread_mutexattr_destroy(&attributes);
}
void Lock::Delete() {
    pthread_mutex_destroy(reinterpret_cast<pthread_mutex_t*>(storage_));
}
void Lock::Enter() {
    pthread_mutex_lock(reinterpret_cast<pthread_mutex_t*>(storage_));
}
void Lock::Leave() {
    pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(storage_));
}

template <>
Settings& SystemService<Settings>() {
    static PosixSettings service;
    return service;
}
template <>
Clock& SystemService<Clock>() {
    static PosixClock service;
    return service;
}
template <>
Threads& SystemService<Threads>() {
    static PosixThreads service;
    return service;
}
template <>
MessageBoxes& SystemService<MessageBoxes>() {
    static StandardErrorMessages service;
    return service;
}
template <>
ModuleFile& SystemService<ModuleFile>() {
    static PosixModuleFile service;
    return service;
}
template <>
PlayerLink& SystemService<PlayerLink>() {
    static NoPlayer service;
    return service;
}
template <>
FileTail& SystemService<FileTail>() {
    static PosixFileTail service;
    return service;
}

}  // namespace dotmq::platform
