// OneProcessor on Windows: a new thread takes the process's affinity, not its maker's, so the
// whole process is held to the processor the calling thread runs on now.
#include <windows.h>

#include "emu/stepped_threads.h"

namespace dotmq::emu {

struct OneProcessor::Mask {
    DWORD_PTR process;
};

OneProcessor::OneProcessor() : previous_(std::make_unique<Mask>()) {
    DWORD_PTR system = 0;
    const DWORD here = GetCurrentProcessorNumber();
    const DWORD_PTR one = static_cast<DWORD_PTR>(1) << here;
    if (here >= sizeof(DWORD_PTR) * 8 ||
        GetProcessAffinityMask(GetCurrentProcess(), &previous_->process, &system) == 0 ||
        SetProcessAffinityMask(GetCurrentProcess(), one) == 0) {
        previous_.reset();
    }
}

OneProcessor::~OneProcessor() {
    if (previous_ != nullptr) {
        SetProcessAffinityMask(GetCurrentProcess(), previous_->process);
    }
}

}  // namespace dotmq::emu
