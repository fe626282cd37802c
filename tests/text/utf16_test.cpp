// The player's wide texts to the plug-in's UTF-8 and back: surrogates, cuts to the room, and
// what a byte that is no UTF-8 becomes on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "plugin/text/utf16.h"

namespace dotmq::text {
namespace {

// Every way a UTF-16 text can hold a character or fail to, with what each surrogate without its
// partner becomes.
TEST(Utf16, ToUtf8KeepsPairsAndReplacesLoneSurrogates) {
    struct Case {
        const char* name;
        std::u16string wide;
        uint32_t lone;
        std::string utf8;
    };
    const Case cases[] = {
        {"ASCII", u"Abc 09", kReplacementChar, "Abc 09"},
        {"two and three bytes", u"Caf\u00e9 \u6771", kReplacementChar, "Caf\u00e9 \u6771"},
        {"a pair, the first character past the first plane", u"\U00010000", kReplacementChar,
         "\xF0\x90\x80\x80"},
        {"a pair, the last character", u"\U0010FFFF", kReplacementChar, "\xF4\x8F\xBF\xBF"},
        {"a pair between others", u"a\U0001D11Eb", kReplacementChar, "a\U0001D11Eb"},
        {"a lone high surrogate", u"a\xD834!", kReplacementChar, "a\uFFFD!"},
        {"a lone low surrogate", u"a\xDD1E!", kReplacementChar, "a\uFFFD!"},
        {"a pair reversed: two lone ones", u"\xDD1E\xD834", kReplacementChar, "\uFFFD\uFFFD"},
        {"a pair cut by the end", u"ab\xD834", kReplacementChar, "ab\uFFFD"},
        {"two high surrogates, then a low one", u"\xD834\xD834\xDD1E", kReplacementChar,
         "\uFFFD\U0001D11E"},
        {"U+FFFD itself", u"\uFFFD", '?', "\uFFFD"},
        {"the last character of the first plane", u"\uFFFF", kReplacementChar, "\uFFFF"},
        {"lone ones as '?'", u"\xDD1E\U0001D11E\xD834", '?', "?\U0001D11E?"},
        {"empty", u"", kReplacementChar, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.wide.c_str(), c.lone), c.utf8) << c.name;
    }
}

// UTF-8 to UTF-16, cut to whole characters; a byte that starts no well-formed sequence (a stray
// byte, an overlong form, an encoded surrogate, a value past U+10FFFF) is its Latin-1
// character, as everywhere the plug-in reads UTF-8.
TEST(Utf16, FromUtf8InWholeCharactersThatFit) {
    struct Case {
        const char* name;
        const char* utf8;
        size_t capacity;
        std::u16string wide;
        size_t written;
    };
    const Case cases[] = {
        {"ASCII", "Abc", 8, u"Abc", 3},
        {"two and three bytes", "Caf\u00e9 \u6771", 8, u"Caf\u00e9 \u6771", 6},
        {"past the first plane: a pair", "a\U0001D11Eb", 8, u"a\U0001D11Eb", 4},
        {"U+FFFD itself", "\uFFFD", 8, u"\uFFFD", 1},
        {"cut to the room", "abcdef", 4, u"abc", 3},
        {"room for the zero alone", "abc", 1, u"", 0},
        {"a pair that does not fit whole goes", "ab\U0001D11E", 4, u"ab", 2},
        {"a pair that just fits", "ab\U0001D11E", 5, u"ab\U0001D11E", 4},
        {"a stray continuation byte", "a\x80z", 8, u"a\u0080z", 3},
        {"an overlong '/' in two bytes", "\xC0\xAF", 8, u"\u00C0\u00AF", 2},
        {"an overlong '/' in three bytes", "\xE0\x80\xAF", 8, u"\u00E0\u0080\u00AF", 3},
        {"an overlong '/' in four bytes", "\xF0\x80\x80\xAF", 8, u"\u00F0\u0080\u0080\u00AF", 4},
        {"an encoded surrogate", "\xED\xA0\x80", 8, u"\u00ED\u00A0\u0080", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 8, u"\u00F4\u0090\u0080\u0080", 4},
        {"a sequence cut by the end", "a\xE6\x9D", 8, u"a\u00E6\u009D", 3},
        {"empty", "", 8, u"", 0},
    };
    for (const Case& c : cases) {
        char16_t out[8];
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(Utf8ToUtf16(c.utf8, out, c.capacity), c.written) << c.name;
        EXPECT_EQ(std::u16string(out), c.wide) << c.name;
    }
}

// Every character there is comes back from UTF-16 as it went in.
TEST(Utf16, EveryCharacterMakesTheRoundTrip) {
    for (uint32_t codePoint = 1; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        char utf8[kMostBytesPerChar + 1] = {};
        Encode(codePoint, utf8);
        char16_t wide[3];
        Utf8ToUtf16(utf8, wide, 3);
        ASSERT_EQ(Utf16ToUtf8(wide), utf8) << std::hex << codePoint;
    }
}

// The file-information requests' wchar_t texts: UTF-16 where wchar_t has 16 bits, one unit a
// character where it is wider; either way the same characters.
TEST(Utf16, WideCharactersHoldTheSameTexts) {
    const char* utf8 = "Caf\u00e9 \U0001D11E";
    wchar_t wide[8];
    EXPECT_EQ(Utf8ToUtf16(utf8, wide, 8), std::wstring(L"Caf\u00e9 \U0001D11E").size());
    EXPECT_EQ(std::wstring(wide), L"Caf\u00e9 \U0001D11E");
    EXPECT_EQ(Utf16ToUtf8(wide), utf8);
    wchar_t cut[4];
    Utf8ToUtf16("abcdef", cut, 4);
    EXPECT_EQ(std::wstring(cut), L"abc");
}

}  // namespace
}  // namespace dotmq::text
