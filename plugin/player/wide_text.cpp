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
}  // namespace

std::string FromUtf16(const char16_t* text) {
    std::string utf8;
    for (const char16_t* p = text; *p != 0; ++p) {
        uint32_t codePoint = *p;
        if (codePoint >= kFirstHighSurrogate && codePoint < kFirstLowSurrogate &&
            p[1] >= kFirstLowSurrogate && p[1] < kPastLowSurrogates) {
            codePoint = kFirstSupplementary +
                        ((codePoint - kFirstHighSurrogate) << kSurrogateBits) +
                        (p[1] - kFirstLowSurrogate);
            ++p;
        }
        // Encode writes a lone surrogate as U+FFFD.
        char encoded[text::kMostBytesPerChar];
        utf8.append(encoded, text::Encode(codePoint, encoded));
    }
    return utf8;
}

}  // namespace dotmq::player
