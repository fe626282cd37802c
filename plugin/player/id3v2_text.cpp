#include "plugin/player/id3v2_text.h"

#include <cstddef>
#include <string>

#include "plugin/text/utf16.h"

namespace dotmq::player {

namespace {

constexpr char kBad = '?';

// The continuation bytes a UTF-8 sequence of each lead byte takes, and the range its second
// byte must lie in (Unicode's table of well-formed byte sequences); the later ones are
// 0x80 to 0xBF.
struct Lead {
    unsigned char first, last;  // the lead bytes of this row
    int continuations;
    unsigned char secondLeast, secondMost;
};
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF}, {0xED, 0xED, 2, 0x80, 0x9F},  // not the surrogates
    {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},  // not overlong
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},  // not past U+10FFFF
};

// The bytes of the sequence at p (at least one byte left): *wellFormed tells whether they make
// a character; when they do not, they are the longest start of one that is still possible, the
// bad sequence that one '?' stands for.
size_t SequenceLength(const unsigned char* p, size_t left, bool* wellFormed) {
    *wellFormed = true;
    if (p[0] < 0x80) {
        return 1;
    }
    for (const Lead& lead : kLeads) {
        if (p[0] < lead.first || p[0] > lead.last) {
            continue;
        }
        size_t length = 1;
        for (int i = 1; i <= lead.continuations; ++i) {
            const unsigned char least = i == 1 ? lead.secondLeast : 0x80;
            const unsigned char most = i == 1 ? lead.secondMost : 0xBF;
            if (length >= left || p[length] < least || p[length] > most) {
                *wellFormed = false;
                return length;
            }
            ++length;
        }
        return length;
    }
    *wellFormed = false;
    return 1;
}

TagLib::ByteVector MendUtf8(const TagLib::ByteVector& body, unsigned int textStart) {
    TagLib::ByteVector mended(body.size(), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(body.data());
    char* out = mended.data();
    size_t written = 0;
    for (size_t i = 0; i < textStart; ++i) {
        out[written++] = body[static_cast<int>(i)];
    }
    bool changed = false;
    for (size_t at = textStart; at < body.size();) {
        bool wellFormed = true;
        const size_t length = SequenceLength(in + at, body.size() - at, &wellFormed);
        if (wellFormed) {
            for (size_t i = 0; i < length; ++i) {
                out[written++] = static_cast<char>(in[at + i]);
            }
        } else {
            out[written++] = kBad;
            changed = true;
        }
        at += length;
    }
    return changed ? mended : TagLib::ByteVector();
}

TagLib::ByteVector MendUtf16(const TagLib::ByteVector& body, unsigned int textStart) {
    const auto* in = reinterpret_cast<const unsigned char*>(body.data());
    const bool marked = in[0] == kEncodingUtf16;
    bool changed = false;
    std::u16string units;  // the mended texts, each followed by a zero unit
    size_t at = textStart;
    while (at + 1 < body.size()) {
        size_t end = at;
        while (end + 1 < body.size() && (in[end] != 0 || in[end + 1] != 0)) {
            end += 2;
        }
        bool bigEndian = true;
        if (marked && end > at && in[at] == 0xFE && in[at + 1] == 0xFF) {
            at += 2;
        } else if (marked && end > at && in[at] == 0xFF && in[at + 1] == 0xFE) {
            bigEndian = false;
            at += 2;
        } else if (marked) {
            // No mark: Latin letters have their zero byte first in big-endian order, last in
            // little-endian.
            size_t zerosFirst = 0;
            size_t zerosLast = 0;
            for (size_t i = at; i < end; i += 2) {
                zerosFirst += in[i] == 0 ? 1 : 0;
                zerosLast += in[i + 1] == 0 ? 1 : 0;
            }
            bigEndian = zerosLast <= zerosFirst;
            changed = changed || end > at;
        }
        std::u16string text;
        for (size_t i = at; i < end; i += 2) {
            text.push_back(bigEndian ? static_cast<char16_t>(in[i] << 8 | in[i + 1])
                                     : static_cast<char16_t>(in[i + 1] << 8 | in[i]));
        }
        // Through UTF-8 and back, so that what makes a pair is decided where the player's wide
        // texts are read: every character comes back as it was, and a surrogate without its
        // partner as one '?', one unit for one, so the text keeps its length.
        const std::string utf8 = text::Utf16ToUtf8(text.c_str(), kBad);
        std::u16string mendedText(text.size() + 1, u'\0');
        mendedText.resize(text::Utf8ToUtf16(utf8.c_str(), &mendedText[0], mendedText.size()));
        changed = changed || mendedText != text;
        units += mendedText;
        units.push_back(0);
        at = end + 2;
    }
    if (!changed) {
        return TagLib::ByteVector();
    }
    TagLib::ByteVector mended(body.size(), '\0');
    mended[0] = static_cast<char>(kEncodingUtf16Be);
    for (size_t i = 1; i < textStart; ++i) {
        mended[static_cast<int>(i)] = body[static_cast<int>(i)];
    }
    size_t written = textStart;
    for (const char16_t unit : units) {
        if (written + 1 >= mended.size()) {
            break;
        }
        mended[static_cast<int>(written++)] = static_cast<char>(unit >> 8);
        mended[static_cast<int>(written++)] = static_cast<char>(unit & 0xFF);
    }
    return mended;
}

}  // namespace

TagLib::ByteVector MendFrameText(const TagLib::ByteVector& body, unsigned int prefix) {
    const unsigned int textStart = 1 + prefix;
    if (body.size() <= textStart) {
        return TagLib::ByteVector();
    }
    switch (static_cast<unsigned char>(body[0])) {
        case kEncodingUtf8:
            return MendUtf8(body, textStart);
        case kEncodingUtf16:
        case kEncodingUtf16Be:
            return MendUtf16(body, textStart);
        default:
            return TagLib::ByteVector();
    }
}

}  // namespace dotmq::player
