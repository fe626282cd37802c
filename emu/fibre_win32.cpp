// Fibre on Windows: the system's own fibres. SwitchToFiber needs a fibre on both sides, so the
// thread that resumes one becomes a fibre itself the first time, and stays one.
#include <windows.h>

#include "emu/fibre.h"

namespace dotmq::emu {

namespace {

// The stack reserved for a fibre, as much as a thread of the tools reserves; pages are committed
// only as the function reaches them.
constexpr SIZE_T kStackBytes = 8 * 1024 * 1024;

// The fibre that runs on this thread now: the thread's own once it has resumed one, or one that
// it resumed. Kept here rather than asked of the system, whose GetCurrentFiber is a read of the
// thread's block that the compiler takes for one past an array.
thread_local void* current = nullptr;

}  // namespace

struct Fibre::Stacks {
    Body body = nullptr;
    void* context = nullptr;
    void* self = nullptr;    // the fibre; null when the system made none
    void* caller = nullptr;  // the resumer's fibre, while the function runs
    bool started = false;
    bool finished = false;

    static void CALLBACK Run(void* argument) {
        auto* stacks = static_cast<Stacks*>(argument);
        stacks->body(stacks->context);
        stacks->finished = true;
        // A fibre's function never returns: that would end the thread that runs it.
        for (;;) {
            SwitchToFiber(stacks->caller);
        }
    }
};

Fibre::Fibre(Body body, void* context) : stacks_(std::make_unique<Stacks>()) {
    stacks_->body = body;
    stacks_->context = context;
    stacks_->self =
        CreateFiberEx(0, kStackBytes, FIBER_FLAG_FLOAT_SWITCH, Stacks::Run, stacks_.get());
}

Fibre::~Fibre() {
    // A function left mid-way keeps its stack as it was, never resumed.
    if (stacks_->self != nullptr && (!stacks_->started || stacks_->finished)) {
        DeleteFiber(stacks_->self);
    }
}

bool Fibre::Made() const {
    return stacks_->self != nullptr;
}

bool Fibre::Finished() const {
    return stacks_->finished;
}

void Fibre::Resume() {
    Stacks& stacks = *stacks_;
    if (stacks.self == nullptr || stacks.finished) {
        return;
    }
    if (current == nullptr) {
        current = ConvertThreadToFiber(nullptr);
        if (current == nullptr) {
            return;  // the system would not make this thread a fibre: the function cannot run
        }
    }
    stacks.started = true;
    stacks.caller = current;
    current = stacks.self;
    SwitchToFiber(stacks.self);
    current = stacks.caller;
}

void Fibre::Suspend() {
    SwitchToFiber(stacks_->caller);
}

}  // namespace dotmq::emu
