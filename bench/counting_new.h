// The heap allocations of a benchmark program: linking counting_new.cpp replaces the global
// operator new with one that counts every allocation (plain, array and nothrow forms) and
// hands out malloc blocks. Any thread may allocate; the count is atomic.
#pragma once

#include <cstdint>

namespace dotmq::bench {

// Allocations made since the program started.
uint64_t Allocations();

}  // namespace dotmq::bench
