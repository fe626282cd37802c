#include "plugin/text/utf8.h"

#include <cstring>

namespace dotmq::text {

namespace {

constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;

// The high bit of each byte of a 64-bit word: set in a byte that is not ASCII.
constexpr uint64_t kHighBits = 0x8080808080808080;

// True when none of the eight bytes at p is above ASCII.
bool IsAsciiWord(const char* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at p, or 0 when the bytes there are not one; the
// character itself in *codePoint. Overlong forms, surrogates and values past U+10FFFF are not.
size_t SequenceAt(const unsigned char* p, uint32_t* codePoint) {
    const unsigned char lead = p[0];
    if (lead < kAsciiEnd) {
        *codePoint = lead;
        return 1;
    }
    size_t length = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        // The terminating zero is no continuation byte, so this never reads past the text.
        if (!IsContinuation(p[i])) {
            return 0;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < least || value > kLastCodePoint ||
        (value >= kFirstSurrogate && value <= kLastSurrogate)) {
        return 0;
    }
    *codePoint = value;
    return length;
}

}  // namespace

uint32_t DecodeNext(const char*& p) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    uint32_t codePoint = 0;
    const size_t length = SequenceAt(bytes, &codePoint);
    if (length == 0) {
        ++p;
        return bytes[0];
    }
    p += length;
    return codePoint;
}

size_t Encode(uint32_t codePoint, char* out) {
    if (codePoint > kLastCodePoint ||
        (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate)) {
        codePoint = kReplacementChar;
    }
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

size_t CharCount(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // Most texts are ASCII throughout, and an ASCII byte is one character: the leading ASCII
    // part counts as its bytes, found eight at a time by their high bits; the last few bytes of
    // a text of eight or more are read as its last eight, which may overlap those already seen.
    const size_t bytes = std::strlen(text);
    size_t ascii = 0;
    while (bytes - ascii >= sizeof(uint64_t) && IsAsciiWord(text + ascii)) {
        ascii += sizeof(uint64_t);
    }
    if (bytes - ascii < sizeof(uint64_t) && bytes >= sizeof(uint64_t) &&
        IsAsciiWord(text + bytes - sizeof(uint64_t))) {
        ascii = bytes;
    }
    // The rest: ASCII bytes are counted here; only a longer sequence is decoded, through a copy
    // of the position, so that the loop's own position stays in a register.
    size_t count = ascii;
    const char* p = text + ascii;
    while (*p != '\0') {
        if (static_cast<unsigned char>(*p) < kAsciiEnd) {
            ++p;
        } else {
            const char* next = p;
            DecodeNext(next);
            p = next;
        }
        ++count;
    }
    return count;
}

size_t CopyChars(const char* text, size_t mostChars, char* out, size_t outSize) {
    size_t written = 0;
    const char* p = text;
    for (size_t chars = 0; chars < mostChars && *p != '\0'; ++chars) {
        const char* start = p;
        DecodeNext(p);
        const size_t length = static_cast<size_t>(p - start);
        if (written + length + 1 > outSize) {
            break;
        }
        // Forward byte by byte: out never runs ahead of the source when they overlap.
        for (size_t i = 0; i < length; ++i) {
            out[written + i] = start[i];
        }
        written += length;
    }
    out[written] = '\0';
    return written;
}

bool IsValidUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != '\0') {
        uint32_t codePoint = 0;
        const size_t length = SequenceAt(p, &codePoint);
        if (length == 0) {
            return false;
        }
        p += length;
    }
    return true;
}

size_t Latin1ToUtf8(const uint8_t* in, size_t count, char* out, size_t outSize) {
    size_t written = 0;
    for (size_t i = 0; i < count && in[i] != 0; ++i) {
        char encoded[kMostBytesPerChar];
        const size_t length = Encode(in[i], encoded);
        if (written + length + 1 > outSize) {
            break;
        }
        for (size_t k = 0; k < length; ++k) {
            out[written + k] = encoded[k];
        }
        written += length;
    }
    out[written] = '\0';
    return written;
}

}  // namespace dotmq::text
