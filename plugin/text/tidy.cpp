#include "plugin/text/tidy.h"

#include <cstdint>

#include "plugin/text/text_tables.h"
#include "plugin/text/utf8.h"

namespace dotmq::text {

namespace {

constexpr uint32_t kTab = 0x09;
constexpr uint32_t kLineFeed = 0x0A;
constexpr uint32_t kCarriageReturn = 0x0D;
constexpr uint32_t kFirstPrintable = 0x20;  // below: the C0 control codes
constexpr uint32_t kDelete = 0x7F;
constexpr uint32_t kFirstC1 = 0x80;  // 0x80 to 0x9F: the C1 control codes
constexpr uint32_t kLastC1 = 0x9F;
constexpr uint32_t kNextLine = 0x85;  // NEL, the C1 line end
constexpr uint32_t kLineSeparator = 0x2028;
constexpr uint32_t kParagraphSeparator = 0x2029;
// The first character that can take no cell of its own (U+00AD, the soft hyphen, keeps one).
constexpr uint32_t kFirstNoCell = 0x0300;

bool IsBreak(uint32_t c) {
    return c == kTab || c == kLineFeed || c == kCarriageReturn || c == kNextLine ||
           c == kLineSeparator || c == kParagraphSeparator;
}

bool IsControl(uint32_t c) {
    return c < kFirstPrintable || c == kDelete || (c >= kFirstC1 && c <= kLastC1);
}

bool TakesNoCell(uint32_t c) {
    if (c < kFirstNoCell) {
        return false;
    }
    size_t low = 0;
    size_t high = tables::kNoCellCount;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const tables::Range& range = tables::kNoCell[middle];
        if (c < range.first) {
            high = middle;
        } else if (c > range.last) {
            low = middle + 1;
        } else {
            return true;
        }
    }
    return false;
}

// The one character that `base` and `mark` make, or 0 when Unicode has none.
uint32_t Composed(uint32_t base, uint32_t mark) {
    size_t low = 0;
    size_t high = tables::kCompositionCount;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const tables::Composition& at = tables::kCompositions[middle];
        if (at.base < base || (at.base == base && at.mark < mark)) {
            low = middle + 1;
        } else if (at.base == base && at.mark == mark) {
            return at.composed;
        } else {
            high = middle;
        }
    }
    return 0;
}

}  // namespace

size_t TidyChars(const char* text, size_t mostChars, char* out, size_t outSize) {
    static constexpr char kSpace[] = " ";
    size_t written = 0;
    size_t chars = 0;
    // The last character written and where it starts, for a mark to join; 0 before the first.
    uint32_t last = 0;
    size_t lastAt = 0;
    bool afterBreak = false;
    const char* p = text;
    while (*p != '\0') {
        // The character's own bytes, as the text has them: a stray byte stays one byte.
        const char* bytes = p;
        uint32_t c = DecodeNext(p);
        size_t length = static_cast<size_t>(p - bytes);
        if (IsBreak(c)) {
            if (afterBreak) {
                continue;
            }
            afterBreak = true;
            c = ' ';
            bytes = kSpace;
            length = 1;
        } else if (IsControl(c)) {
            continue;
        } else if (TakesNoCell(c)) {
            // The composed character is never longer than its letter and mark were in the text
            // (a mark takes two bytes or more), so it stays behind the reading position.
            const uint32_t composed = last != 0 ? Composed(last, c) : 0;
            char encoded[kMostBytesPerChar];
            const size_t composedLength = composed != 0 ? Encode(composed, encoded) : 0;
            if (composedLength != 0 && lastAt + composedLength + 1 <= outSize) {
                for (size_t i = 0; i < composedLength; ++i) {
                    out[lastAt + i] = encoded[i];
                }
                written = lastAt + composedLength;
                last = composed;
            }
            continue;
        } else {
            afterBreak = false;
        }
        if (chars == mostChars || written + length + 1 > outSize) {
            break;
        }
        for (size_t i = 0; i < length; ++i) {
            out[written + i] = bytes[i];
        }
        last = c;
        lastAt = written;
        written += length;
        ++chars;
    }
    out[written] = '\0';
    return written;
}

std::string Tidy(std::string text) {
    text.resize(TidyChars(text.c_str(), SIZE_MAX, text.data(), text.size() + 1));
    return text;
}

}  // namespace dotmq::text
