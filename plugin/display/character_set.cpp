#include "display/character_set.h"

#include <cctype>

#include "display/fold_tables.h"

namespace dotmq {

namespace {

constexpr uint32_t kFirstCustomCode = 0x20;  // codes below are the custom characters and mirrors
constexpr uint32_t kAsciiEnd = 0x80;
constexpr uint32_t kRawEnd = 0x100;
constexpr uint32_t kTableEnd = 0x10000;  // the tables cover the Basic Multilingual Plane

struct Named {
    const char* name;
    CharacterSet set;
};
constexpr Named kNames[] = {
    {"A00", CharacterSet::A00},
    {"A02", CharacterSet::A02},
    {"Raw", CharacterSet::Raw},
};

bool SameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

uint8_t Look(const fold::FoldTable& table, uint32_t codePoint) {
    if (codePoint < kAsciiEnd) {
        return table.ascii[codePoint];
    }
    if (codePoint >= kTableEnd) {
        return kReplacementChar;
    }
    size_t low = 0;
    size_t high = table.count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const uint32_t at = table.folds[middle].codePoint;
        if (at == codePoint) {
            return table.folds[middle].code;
        }
        if (at < codePoint) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return kReplacementChar;
}

}  // namespace

bool ParseCharacterSet(const char* name, CharacterSet* out) {
    if (name == nullptr) {
        return false;
    }
    for (const Named& named : kNames) {
        if (SameName(name, named.name)) {
            *out = named.set;
            return true;
        }
    }
    return false;
}

uint8_t FoldChar(CharacterSet set, uint32_t codePoint) {
    if (codePoint < kFirstCustomCode) {
        return static_cast<uint8_t>(codePoint);
    }
    switch (set) {
        case CharacterSet::A00:
            return Look(fold::kA00Table, codePoint);
        case CharacterSet::A02:
            return Look(fold::kA02Table, codePoint);
        case CharacterSet::Ascii:
            return Look(fold::kAsciiTable, codePoint);
        case CharacterSet::Raw:
            break;
    }
    return codePoint < kRawEnd ? static_cast<uint8_t>(codePoint) : kReplacementChar;
}

}  // namespace dotmq
