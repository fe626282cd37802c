/*
 * Turns zero-terminated texts from UTF-16 to UTF-8 and back, one template for each direction, so
 * that the char16_t and wchar_t forms share the same steps. Towards UTF-8, surrogate pairs are
 * joined into one code point before Encode writes it; towards UTF-16, DecodeNext reads a code
 * point, which is split into a pair when the unit has 16 bits. No state is kept between calls.
 */
#include "plugin/text/utf16.h"

namespace dotmq::text {

namespace {

constexpr uint32_t kFirstHighSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kPastLowSurrogates = 0xE000;
constexpr uint32_t kFirstSupplementary = 0x10000;  // the first code point a pair holds
constexpr uint32_t kSurrogateBits = 10;            // bits of the code point in each surrogate
constexpr uint32_t kSurrogateMask = (1u << kSurrogateBits) - 1;

bool IsHighSurrogate(uint32_t unit) {
    return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate;
}

bool IsLowSurrogate(uint32_t unit) {
    return unit >= kFirstLowSurrogate && unit < kPastLowSurrogates;
}

// A pair is joined by putting ten bits from each half above the offset 0x10000: 0xD83D 0xDE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
template <class Unit>
std::string ToUtf8(const Unit* text, uint32_t lone) {
    std::string utf8;
    for (const Unit* p = text; *p != 0; ++p) {
        auto codePoint = static_cast<uint32_t>(*p);
        // The terminating zero is no low surrogate, so this never reads past the text.
        const auto next = static_cast<uint32_t>(p[1]);
        if (IsHighSurrogate(codePoint) && IsLowSurrogate(next)) {
            codePoint = kFirstSupplementary +
                        ((codePoint - kFirstHighSurrogate) << kSurrogateBits) +
                        (next - kFirstLowSurrogate);
            // Skips the low half; the loop's own step then leaves the pair.
            ++p;
        } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
            // The substitute passes through Encode too, so a surrogate given as `lone` comes out
            // as U+FFFD.
            codePoint = lone;
        }
        // Encode writes a unit past U+10FFFF, which only a wider wchar_t holds, as U+FFFD.
        char encoded[kMostBytesPerChar];
        utf8.append(encoded, Encode(codePoint, encoded));
    }
    return utf8;
}

template <class Unit>
size_t FromUtf8(const char* text, Unit* out, size_t capacity) {
    size_t at = 0;
    while (*text != '\0') {
        const uint32_t codePoint = DecodeNext(text);
        if (sizeof(Unit) == 2 && codePoint >= kFirstSupplementary) {
            // Room for both halves and the terminating zero: with capacity 3 a pair fits at 0 but
            // not at 1. Stopping here, instead of trying a shorter character further on, keeps the
            // result an unbroken beginning of the text.
            if (at + 3 > capacity) {
                break;
            }
            const uint32_t rest = codePoint - kFirstSupplementary;
            out[at++] = static_cast<Unit>(kFirstHighSurrogate + (rest >> kSurrogateBits));
            out[at++] = static_cast<Unit>(kFirstLowSurrogate + (rest & kSurrogateMask));
            continue;
        }
        if (at + 2 > capacity) {
            break;
        }
        // DecodeNext yields no surrogates, so a unit stored here can't be mistaken for half of a
        // pair.
        out[at++] = static_cast<Unit>(codePoint);
    }
    out[at] = 0;
    return at;
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* text, uint32_t lone) {
    return ToUtf8(text, lone);
}

std::string Utf16ToUtf8(const wchar_t* text, uint32_t lone) {
    return ToUtf8(text, lone);
}

size_t Utf8ToUtf16(const char* text, char16_t* out, size_t capacity) {
    return FromUtf8(text, out, capacity);
}

size_t Utf8ToUtf16(const char* text, wchar_t* out, size_t capacity) {
    return FromUtf8(text, out, capacity);
}

}  // namespace dotmq::text
