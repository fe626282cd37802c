#include "plugin/display/character_set.h"

#include <cctype>

#include "plugin/display/fold_tables.h"
#include "plugin/text/utf8.h"

namespace dotmq {

namespace {

constexpr uint32_t kFirstCustomCode = 0x20;  // codes below are the custom characters and mirrors
constexpr uint32_t kRawEnd = 0x100;
constexpr uint32_t kTableEnd = 0x10000;  // the tables cover the Basic Multilingual Plane

// Raw shows each code as itself, ASCII included.
constexpr uint8_t kRawAscii[text::kAsciiEnd] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
};

// Codes above ASCII whose A00 ROM cell does not look like the character that DOS (code page 850)
// and Windows (Latin-1) texts meant by them, and the ROM code sent instead.
struct Translation {
    uint8_t code;
    uint8_t panelCode;
};
constexpr Translation kA00Translations[] = {
    {0x81, 0xF5},  // DOS u umlaut: the ROM's u umlaut
    {0x94, 0xEF},  // DOS o umlaut: the ROM's o umlaut
    {0x9A, 0xF5},  // DOS U umlaut: the ROM has no capital, its u umlaut
    {0xA3, 0xE2},  // the ROM's beta
    {0xA8, 0x3F},  // DOS inverted question mark: a question mark
    {0xAD, 0x21},  // DOS inverted exclamation mark: an exclamation mark
    {0xDB, 0xFF},  // DOS full block: the ROM's all-dots cell
    {0xE1, 0xE2},  // DOS sharp s: the ROM's beta
    {0xEF, 0x60},  // DOS acute accent: the grave accent
    {0xF6, 0xEF},  // Latin-1 o umlaut: the ROM's o umlaut
    {0xFC, 0xF5},  // Latin-1 u umlaut: the ROM's u umlaut
    {0xFE, 0xDB},  // DOS small square: the ROM's open square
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
    if (codePoint < text::kAsciiEnd) {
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
    for (int32_t index = 0; kCharacterSetNames[index] != nullptr; ++index) {
        if (SameName(name, kCharacterSetNames[index])) {
            *out = static_cast<CharacterSet>(index);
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
        case CharacterSet::Latin1:
            return Look(fold::kLatin1Table, codePoint);
        case CharacterSet::Ascii:
            return Look(fold::kAsciiTable, codePoint);
        case CharacterSet::Raw:
            break;
    }
    return codePoint < kRawEnd ? static_cast<uint8_t>(codePoint) : kReplacementChar;
}

const uint8_t* AsciiCodes(CharacterSet set) {
    switch (set) {
        case CharacterSet::A00:
            return fold::kA00Table.ascii;
        case CharacterSet::A02:
            return fold::kA02Table.ascii;
        case CharacterSet::Latin1:
            return fold::kLatin1Table.ascii;
        case CharacterSet::Ascii:
            return fold::kAsciiTable.ascii;
        case CharacterSet::Raw:
            break;
    }
    return kRawAscii;
}

uint32_t ShownChar(CharacterSet set, uint8_t code) {
    switch (set) {
        case CharacterSet::A02:
            return fold::kA02Table.shown[code];
        case CharacterSet::Latin1:
            return fold::kLatin1Table.shown[code];
        case CharacterSet::Ascii:
            return fold::kAsciiTable.shown[code];
        case CharacterSet::A00:
        case CharacterSet::Raw:
            break;
    }
    return fold::kA00Table.shown[code];
}

void ApplyA00Translation(uint8_t (&translation)[256]) {
    for (uint32_t code = 0; code < text::kAsciiEnd; ++code) {
        translation[code] = fold::kA00Table.ascii[code];
    }
    for (uint32_t code = text::kAsciiEnd; code < kRawEnd; ++code) {
        translation[code] = static_cast<uint8_t>(code);
    }
    for (const Translation& entry : kA00Translations) {
        translation[entry.code] = entry.panelCode;
    }
}

}  // namespace dotmq
