// The generated tables behind text/tidy.h; made by make_text_tables.py from Unicode's data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dotmq::text::tables {

// Characters `first` to `last`, both included.
struct Range {
    uint32_t first;
    uint32_t last;
};

// `base` followed by the mark `mark` is the one character `composed`.
struct Composition {
    uint32_t base;
    uint32_t mark;
    uint32_t composed;
};

// The characters that take no cell of their own, in ascending order, none overlapping.
extern const Range kNoCell[];
extern const size_t kNoCellCount;

// Sorted by base, then by mark.
extern const Composition kCompositions[];
extern const size_t kCompositionCount;

}  // namespace dotmq::text::tables
