#include "platform/player_link.h"

#include <cstring>

namespace dotmq::platform {

namespace {
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;  // 64-bit FNV-1a start value
constexpr uint64_t kFnvPrime = 1099511628211ull;               // 64-bit FNV-1a multiplier
}  // namespace

void CopyPlayerText(const char* text, char* out, size_t capacity, TextCut* cut) {
    // The part that fits: up to the terminating zero, or capacity - 1 characters.
    const size_t room = capacity - 1;
    const void* zero = std::memchr(text, '\0', room);
    size_t length =
        zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : room;
    std::memcpy(out, text, length);
    out[length] = '\0';
    if (cut == nullptr) {
        return;
    }
    TextCut seen;
    if (text[length] != '\0') {
        uint64_t digest = kFnvOffsetBasis;
        while (length < kLongestPlayerText && text[length] != '\0') {
            digest = (digest ^ static_cast<unsigned char>(text[length])) * kFnvPrime;
            ++length;
        }
        seen.restDigest = digest;
    }
    seen.length = length;
    *cut = seen;
}

}  // namespace dotmq::platform
