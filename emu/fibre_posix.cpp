// Fibre natively: Boost.Context's fibers, on stacks mapped with a guard page below them, with
// AddressSanitizer told of every switch.
#include "emu/fibre.h"

#include <boost/context/fiber.hpp>
#include <boost/context/preallocated.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <new>
#include <utility>

// AddressSanitizer, as GCC and as Clang say it is on.
#if defined(__SANITIZE_ADDRESS__)
#define DOTMQ_FIBRE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOTMQ_FIBRE_ASAN 1
#endif
#endif
#ifndef DOTMQ_FIBRE_ASAN
#define DOTMQ_FIBRE_ASAN 0
#endif
#if DOTMQ_FIBRE_ASAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace dotmq::emu {

namespace context = boost::context;

namespace {

// As much stack as a system thread gets by default: the plug-in's ticks run here, and under the
// sanitizers their frames are several times larger. Only the pages touched take memory.
constexpr size_t kStackBytes = 8 * 1024 * 1024;

}  // namespace

// The two sides of the switch, and what AddressSanitizer needs to know of each stack.
struct Fibre::Stacks {
    Body body = nullptr;
    void* context = nullptr;
    context::fiber self;    // where the function goes on; empty once it has returned
    context::fiber caller;  // where Resume goes on, while the function runs
    bool started = false;
    bool finished = false;
    context::stack_context stack{};
    // The resumer's stack, as the sanitizer reported it at the switch into the fibre.
    const void* callerBottom = nullptr;
    size_t callerSize = 0;

    // Tells the sanitizer of a switch to the stack of `size` bytes from `bottom`; `fake` keeps
    // the stack frames it moved aside for the side left, null when that side ends.
    static void Leaving([[maybe_unused]] void** fake, [[maybe_unused]] const void* bottom,
                        [[maybe_unused]] size_t size) {
#if DOTMQ_FIBRE_ASAN
        __sanitizer_start_switch_fiber(fake, bottom, size);
#endif
    }
    // Tells the sanitizer that the switch has come: `fake` as Leaving kept it on this side.
    static void Arrived([[maybe_unused]] void* fake, [[maybe_unused]] const void** bottom,
                        [[maybe_unused]] size_t* size) {
#if DOTMQ_FIBRE_ASAN
        __sanitizer_finish_switch_fiber(fake, bottom, size);
#endif
    }
    const void* Bottom() const {
        return static_cast<const char*>(stack.sp) - stack.size;
    }
};

Fibre::Fibre(Body body, void* context) : stacks_(std::make_unique<Stacks>()) {
    stacks_->body = body;
    stacks_->context = context;
    context::protected_fixedsize_stack allocator(kStackBytes);
    Stacks* stacks = stacks_.get();
    // The allocator throws when the system gives no memory: the fibre is then not made.
    try {
        stacks->stack = allocator.allocate();
    } catch (const std::bad_alloc&) {
        return;
    }
    stacks->self =
        context::fiber(std::allocator_arg,
                       context::preallocated(stacks->stack.sp, stacks->stack.size, stacks->stack),
                       allocator, [stacks](context::fiber&& caller) {
                           stacks->caller = std::move(caller);
                           Stacks::Arrived(nullptr, &stacks->callerBottom, &stacks->callerSize);
                           stacks->body(stacks->context);
                           stacks->finished = true;
                           // The fibre's own frames end here: the sanitizer forgets them.
                           Stacks::Leaving(nullptr, stacks->callerBottom, stacks->callerSize);
                           return std::move(stacks->caller);
                       });
}

Fibre::~Fibre() {
    if (stacks_->self && stacks_->started) {
        // A function that was left mid-way: destroying its fiber would unwind the stack through
        // code that never expects it. It stays as it was, never resumed, and is no leak to
        // report.
        [[maybe_unused]] auto* kept = new context::fiber(std::move(stacks_->self));
#if DOTMQ_FIBRE_ASAN
        __lsan_ignore_object(kept);
#endif
    }
}

bool Fibre::Made() const {
    return stacks_->stack.sp != nullptr;
}

bool Fibre::Finished() const {
    return stacks_->finished;
}

void Fibre::Resume() {
    Stacks& stacks = *stacks_;
    if (!stacks.self) {
        return;
    }
    stacks.started = true;
    void* fake = nullptr;
    Stacks::Leaving(&fake, stacks.Bottom(), stacks.stack.size);
    stacks.self = std::move(stacks.self).resume();
    Stacks::Arrived(fake, nullptr, nullptr);
}

void Fibre::Suspend() {
    Stacks& stacks = *stacks_;
    void* fake = nullptr;
    Stacks::Leaving(&fake, stacks.callerBottom, stacks.callerSize);
    stacks.caller = std::move(stacks.caller).resume();
    Stacks::Arrived(fake, &stacks.callerBottom, &stacks.callerSize);
}

}  // namespace dotmq::emu
