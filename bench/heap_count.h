// Heap allocations made so far by the whole program, counted by the replaced operator new of
// heap_count.cpp (linked into the benchmarks that report allocations). Any thread may ask.
#pragma once

#include <cstdint>

namespace dotmq::bench {
uint64_t HeapAllocations();
}  // namespace dotmq::bench
