// A function run on a stack of its own, in turns with the code that resumes it: Resume runs the
// function until it calls Suspend or returns, and the next Resume carries on from there. A turn
// is a switch of stacks in user space, about what a function call costs, with no system call
// and no other thread to wake.
//
// The stack is as large as a thread's, and only the pages the function touches take memory.
// AddressSanitizer is told of every switch, so that it checks each stack as its own. The
// switching is the platform's: fibre_posix.cpp, fibre_win32.cpp.
//
// Threads: one thread at a time resumes a fibre, and only while it is not running; Suspend only
// from inside the function. A fibre destroyed before its function returned never runs again and
// unwinds nothing: what its stack held stays as it was.
#pragma once

#include <cstddef>
#include <memory>

namespace dotmq::emu {

class Fibre {
  public:
    using Body = void (*)(void* context);

    // The fibre of body(context), not yet started; Made() tells whether its stack was had.
    Fibre(Body body, void* context);
    ~Fibre();
    Fibre(const Fibre&) = delete;
    Fibre& operator=(const Fibre&) = delete;

    bool Made() const;
    // Runs the function until it suspends or returns. Nothing once it has returned.
    void Resume();
    // From inside the function: back to the caller of Resume, until the next Resume.
    void Suspend();
    // The function has returned.
    bool Finished() const;

  private:
    struct Stacks;
    std::unique_ptr<Stacks> stacks_;
};

}  // namespace dotmq::emu
