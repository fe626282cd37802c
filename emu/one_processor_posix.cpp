// OneProcessor on Linux: the calling thread's affinity, which the threads it starts inherit.
#include <pthread.h>
#include <sched.h>

#include "emu/stepped_threads.h"

namespace dotmq::emu {

struct OneProcessor::Mask {
    cpu_set_t set;
};

OneProcessor::OneProcessor() : previous_(std::make_unique<Mask>()) {
    const int here = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    if (here >= 0) {
        CPU_SET(here, &one);
    }
    // The old mask is saved before the new one is set. If any step fails, previous_ becomes null,
    // which tells the destructor that there is nothing to restore.
    if (here < 0 ||
        pthread_getaffinity_np(pthread_self(), sizeof previous_->set, &previous_->set) != 0 ||
        pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0) {
        previous_.reset();
    }
}

// Has to run on the constructing thread, since pthread_self() names the caller.
OneProcessor::~OneProcessor() {
    if (previous_ != nullptr) {
        pthread_setaffinity_np(pthread_self(), sizeof previous_->set, &previous_->set);
    }
}

}  // namespace dotmq::emu
