/*
 * Converts zero-terminated wide text to UTF-8 and back, one code point at a time, joining
 * surrogate pairs one way and splitting them the other. FromUtf16 and FromWide share one template.
 * ToWide fills the caller's fixed buffer, so it alone can cut a text short.
 */
#include "plugin/player/wide_text.h"

#include <cstdint>

#include "plugin/text/utf8.h"

namespace dotmq::player {

namespace {
constexpr uint32_t kFirstHighSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kPastLowSurrogates = 0xE000;
constexpr uint32_t kFirstSupplementary = 0x10000;  // the first code point a surrogate pair holds
constexpr uint32_t kSurrogateBits = 10;            // bits of the code point in each surrogate
constexpr uint32_t kSurrogateMask = (1u << kSurrogateBits) - 1;

template <class Unit>
std::string Utf8Of(const Unit* text) {
    std::string utf8;
    for (const Unit* p = text; *p != 0; ++p) {
        auto codePoint = static_cast<uint32_t>(*p);
        // Looking one unit ahead stays inside the text: *p is not zero here, so p[1] is at worst
        // the terminator, which is no low surrogate.
        const auto next = static_cast<uint32_t>(p[1]);
        if (codePoint >= kFirstHighSurrogate && codePoint < kFirstLowSurrogate &&
            next >= kFirstLowSurrogate && next < kPastLowSurrogates) {
            // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = kFirstSupplementary +
                        ((codePoint - kFirstHighSurrogate) << kSurrogateBits) +
                        (next - kFirstLowSurrogate);
            ++p;
        }
        // Encode writes a lone surrogate as U+FFFD.
        char encoded[text::kMostBytesPerChar];
        utf8.append(encoded, text::Encode(codePoint, encoded));
    }
    return utf8;
}

}  // namespace

std::string FromUtf16(const char16_t* text) {
    return Utf8Of(text);
}

std::string FromWide(const wchar_t* text) {
    return Utf8Of(text);
}

// The length must be at least 1, because the terminator is written even when no character fits.
void ToWide(const char* utf8, wchar_t* out, size_t length) {
    size_t at = 0;
    while (*utf8 != '\0') {
        const uint32_t codePoint = text::DecodeNext(utf8);
        if (sizeof(wchar_t) == 2 && codePoint >= kFirstSupplementary) {
            // Both units and the terminator need room: with length 4, a pair fits at 1 but not at
            // 2.
            if (at + 3 > length) {
                break;
            }
            const uint32_t rest = codePoint - kFirstSupplementary;
            out[at++] = static_cast<wchar_t>(kFirstHighSurrogate + (rest >> kSurrogateBits));
            out[at++] = static_cast<wchar_t>(kFirstLowSurrogate + (rest & kSurrogateMask));
            continue;
        }
        if (at + 2 > length) {
            break;
        }
        out[at++] = static_cast<wchar_t>(codePoint);
    }
    out[at] = L'\0';
}

}  // namespace dotmq::player
