// Process-wide access to the platform services.
//
// Portable code reaches the operating system only through Service<T>(), where T is one of the
// service interfaces of this folder. Each platform folder (win32/, posix/) defines
// SystemService<T>() for every service; a test or a tool swaps in its own implementation for its
// own duration with ScopedService<T>, and the system one comes back when the guard goes.
//
// Threads: install and remove overrides only while no worker or UI thread of the plug-in runs;
// the lookup itself takes no lock.
#pragma once

namespace dotmq::platform {

// The system implementation of service T; defined once per platform.
template <class T>
T& SystemService();

namespace detail {
template <class T>
T*& OverrideSlot() {
    static T* slot = nullptr;
    return slot;
}
}  // namespace detail

// The implementation of service T in force now.
template <class T>
T& Service() {
    T* override = detail::OverrideSlot<T>();
    return override != nullptr ? *override : SystemService<T>();
}

// Puts `replacement` in force for T while the guard lives; guards nest.
template <class T>
class ScopedService {
  public:
    explicit ScopedService(T& replacement) : previous_(detail::OverrideSlot<T>()) {
        detail::OverrideSlot<T>() = &replacement;
    }
    ~ScopedService() { detail::OverrideSlot<T>() = previous_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

  private:
    T* previous_;
};

}  // namespace dotmq::platform
