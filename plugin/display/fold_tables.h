// The generated folding tables behind FoldChar (character_set.h); made by make_fold_tables.py.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dotmq::fold {

// One character at U+0080 or above and the panel code it folds to.
struct Fold {
    uint16_t codePoint;
    uint8_t code;
};

struct FoldTable {
    const uint8_t* ascii;  // the codes of U+0000 to U+007F
    const Fold* folds;     // sorted by code point; a character not listed has no code
    size_t count;
    const uint16_t* shown;  // for each code, the character the set shows there; 0 for none
};

extern const FoldTable kA00Table;
extern const FoldTable kA02Table;
extern const FoldTable kLatin1Table;
extern const FoldTable kAsciiTable;

}  // namespace dotmq::fold
