/*
 * Copies a player's zero-terminated text into a bounded buffer and, if asked, measures and digests
 * the whole text, with one template serving both character widths; the PlayerLink defaults return
 * fixed answers without contacting a player.
 */
#include "plugin/platform/player_link.h"

#include <cstring>
#include <type_traits>

namespace dotmq::platform {

namespace {
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;  // 64-bit FNV-1a start value
constexpr uint64_t kFnvPrime = 1099511628211ull;               // 64-bit FNV-1a multiplier

// Capacity must be at least 1, because capacity - 1 wraps round at 0.
template <class Char>
void CopyText(const Char* text, Char* out, size_t capacity, TextCut* cut) {
    // The part that fits: up to the terminating zero, or capacity - 1 characters.
    const size_t room = capacity - 1;
    size_t length = 0;
    if constexpr (sizeof(Char) == 1) {
        const void* zero = std::memchr(text, '\0', room);
        length =
            zero != nullptr ? static_cast<size_t>(static_cast<const Char*>(zero) - text) : room;
    } else {
        while (length < room && text[length] != 0) {
            ++length;
        }
    }
    std::memcpy(out, text, length * sizeof(Char));
    out[length] = 0;
    if (cut == nullptr) {
        return;
    }
    TextCut seen;
    // A text that fits keeps restDigest 0. Otherwise hashing starts at the cut: "abcdef" with
    // capacity 4 copies "abc", digests "def" and reports length 6.
    if (text[length] != 0) {
        uint64_t digest = kFnvOffsetBasis;
        while (length < kLongestPlayerText && text[length] != 0) {
            // The unsigned cast stops a signed char such as 0xE9 from being sign-extended to 64
            // bits, which would change the digest.
            digest = (digest ^ static_cast<std::make_unsigned_t<Char>>(text[length])) * kFnvPrime;
            ++length;
        }
        seen.restDigest = digest;
    }
    seen.length = length;
    *cut = seen;
}

}  // namespace

void CopyPlayerText(const char* text, char* out, size_t capacity, TextCut* cut) {
    CopyText(text, out, capacity, cut);
}

void CopyPlayerText(const char16_t* text, char16_t* out, size_t capacity, TextCut* cut) {
    CopyText(text, out, capacity, cut);
}

bool PlayerLink::QueryWideText(WindowHandle, uint32_t, uintptr_t, intptr_t, uint32_t, char16_t*,
                               size_t, TextCut*) {
    return false;
}

bool PlayerLink::IsWindowThread(WindowHandle) {
    return false;
}

bool PlayerLink::WindowExists(WindowHandle) {
    return true;
}

void PlayerLink::PostQuitToThisThread() {}

}  // namespace dotmq::platform
