// Accented and foreign titles on the emulated HD44780: each character becomes one cell of the
// character set the settings name.
#include <gtest/gtest.h>

#include <string>

#include "plugin/display/serial/serial_display.h"
#include "plugin/text/tidy.h"
#include "plugin/text/utf8.h"
#include "tests/lcd/lcd_rig.h"

namespace dotmq::testing_lcd {
namespace {

// The text as the plug-in keeps it (tidied) and then shows it.
std::string Shown(CharacterSet set, const char* text) {
    LcdRig rig(20, 2);
    rig.display.SetCharacterSet(set);
    rig.display.SetCursor(0, 0);
    rig.display.PutText(text::Tidy(text).c_str(), INT32_MAX);
    const std::string line = rig.panel.Line(0);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(LcdText, FoldedToThePanelsCharacterSet) {
    struct Case {
        CharacterSet set;
        const char* text;
        std::string shown;
    };
    const Case cases[] = {
        // A00 has ü, ä, ö, ñ, ß-like β, ° and µ of its own; other accents lose their marks.
        {CharacterSet::A00, "Café Müller", "Cafe M\xF5ller"},
        {CharacterSet::A00, "Björk Ärzte Ñu", "Bj\xEFrk Arzte Nu"},
        {CharacterSet::A00, "Straße 20°C 5µs",
         "Stra\xE2"
         "e 20\xDF"
         "C 5\xE4s"},
        {CharacterSet::A00, "Σπ÷Ω ¥", "\xF6\xF7\xFD\xF4 \x5C"},
        {CharacterSet::A00, "ﾃｽﾄ テスト", "\xC3\xBD\xC4 \xC3\xBD\xC4"},  // half- and full-width
        // What A00 lacks: the backslash and the tilde (its ¥ and →), and letters of no set.
        {CharacterSet::A00, "C:\\a~b", "C:/a-b"},
        {CharacterSet::A00, "Œuvre – “Ж”", "Ouvre - \"?\""},
        {CharacterSet::A02, "Café Müller Å", "Caf\xE9 M\xFCller \xC5"},
        {CharacterSet::A02, "C:\\a~b Ωő", "C:\\a~b \x9Ao"},
        // The eight Latin-1 codes where A02 holds other signs fold as in A00; A02's own signs,
        // Greek and Cyrillic at their codes, and capitals that look Latin as Latin.
        {CharacterSet::A02, "\u00A0\u00A8\u00AC\u00AD\u00AF\u00B4\u00B8\u00D8", " \"---',O"},
        {CharacterSet::A00, "\u00A0\u00A8\u00AC\u00AD\u00AF\u00B4\u00B8\u00D8", " \"---',O"},
        {CharacterSet::A02, "↑↓→←≤≥▲▼⌂", "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F"},
        {CharacterSet::A02, "αΓπΣσΩμω ПАРК ЮЯ",
         "\x90\x92\x93\x94\x95\x9A\xB5\xB8 \x87"
         "APK \xAC\xAD"},
        {CharacterSet::Raw, "Café Ω", "Caf\xE9 ?"},

        // A byte that is no UTF-8 reads as the Latin-1 character it is.
        {CharacterSet::A00, "Caf\xE9", "Cafe"},
        // Decomposed accents fold as the letters they compose; a mark that composes nothing
        // goes, as do characters that are never drawn.
        {CharacterSet::A00, "Cafe\u0301 Mu\u0308ller", "Cafe M\xF5ller"},
        {CharacterSet::A02, "Cafe\u0301 Mu\u0308ller", "Caf\xE9 M\xFCller"},
        {CharacterSet::A02, "u\u0308\u0301 q\u0301 \u0301x", "\xFC q x"},
        {CharacterSet::A00, "a\u200Bb\u200Dc\u200Ed\u202Ee\u2066f\uFE0Fg\uFEFFh", "abcdefgh"},
        // A tab or line end is one space, a run of them too; other control codes go.
        {CharacterSet::A00, "Tab\there\r\n\tx", "Tab here x"},
        {CharacterSet::A00, "Form\ffeed\x7F\x01\u0090|\u0085x", "Formfeed| x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(c.set, c.text), c.shown) << c.text;
    }
    // A board that translates Latin-1 itself gets the Latin-1 bytes, and the rest folded to
    // what Latin-1 has, ASCII as its A00 ROM shows it.
    const struct {
        const char* text;
        std::string codes;
    } latin1[] = {
        {"Café Mü ä ö ß°", "Caf\xE9 M\xFC \xE4 \xF6 \xDF\xB0"},
        {"C:\\a~b Ωő€ Ǘ", "C:/a-b ?o? \xDC"},
    };
    for (const auto& c : latin1) {
        std::string codes;
        const std::string tidy = text::Tidy(c.text);
        for (const char* p = tidy.c_str(); *p != '\0';) {
            codes += static_cast<char>(FoldChar(CharacterSet::Latin1, text::DecodeNext(p)));
        }
        EXPECT_EQ(codes, c.codes) << c.text;
    }
    // Never a control code of the C1 range for a board that reads Latin-1.
    for (uint32_t c = 0x80; c < 0xA0; ++c) {
        EXPECT_EQ(FoldChar(CharacterSet::Latin1, c), kReplacementChar) << c;
    }
}

TEST(LcdText, OneCellPerCharacterWhateverItsLength) {
    LcdRig rig(16, 2);
    rig.display.SetCursor(0, 1);
    // Two-, three- and four-byte characters, and a custom character's code.
    const char* rest = rig.display.PutText("é€😀\x01xyz", 4);
    EXPECT_STREQ(rest, "xyz");
    EXPECT_EQ(rig.display.CursorColumn(), 4);
    EXPECT_EQ(rig.panel.Line(1).substr(0, 3), "e??");
}

// Tidying cuts to whole characters as CopyChars does, in place too, and a mark joins its letter
// even at the last place.
TEST(TidyText, CutToCharactersAndBytes) {
    struct Case {
        const char* text;
        size_t mostChars;
        size_t outSize;
        const char* tidy;
    };
    const Case cases[] = {
        {"a\tb\r\nc", 3, 16, "a b"},      {"abe\u0301z", 3, 16, "ab\u00E9"},
        {"abe\u0301", 3, 4, "abe"},  // é does not fit: the mark goes
        {"\u00E9\u00E9", 5, 4, "\u00E9"}, {"\x01\x02", 5, 4, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        text::TidyChars(c.text, c.mostChars, out, c.outSize);
        EXPECT_STREQ(out, c.tidy) << c.text;
    }
    char same[] = "x\r\n\r\ny e\u0301";
    text::TidyChars(same, SIZE_MAX, same, sizeof same);
    EXPECT_STREQ(same, "x y \u00E9");
}

// A code sent through the translation table looks like the character it stands for, as the
// folding shows that character: one A00 table for every device with that ROM behind it.
TEST(LcdText, TheSendTableOfEveryA00DeviceIsTheFolding) {
    const LcdDisplay lcd;
    const SerialDisplay serial;
    for (uint32_t code = 0; code < 0x80; ++code) {
        const uint8_t folded = FoldChar(CharacterSet::A00, code);
        EXPECT_EQ(lcd.Translate(static_cast<uint8_t>(code)), folded) << code;
        EXPECT_EQ(serial.Translate(static_cast<uint8_t>(code)), folded) << code;
    }
    EXPECT_EQ(lcd.Translate('~'), '-');
    EXPECT_EQ(serial.Translate('\\'), '/');
}

// Only a serial module can have a board that translates Latin-1 before its ROM; a panel on the
// parallel port, and the window, show A00 for it.
TEST(LcdText, Latin1IsForTheSerialBoardsAlone) {
    LcdDisplay lcd;
    SerialDisplay serial;
    lcd.SetCharacterSet(CharacterSet::Latin1);
    serial.SetCharacterSet(CharacterSet::Latin1);
    EXPECT_EQ(lcd.GetCharacterSet(), CharacterSet::A00);
    EXPECT_EQ(serial.GetCharacterSet(), CharacterSet::Latin1);
}

TEST(CharacterSetNames, AsTheSettingsGiveThem) {
    CharacterSet set = CharacterSet::A00;
    EXPECT_TRUE(ParseCharacterSet("a02", &set));
    EXPECT_EQ(set, CharacterSet::A02);
    EXPECT_TRUE(ParseCharacterSet("RAW", &set));
    EXPECT_EQ(set, CharacterSet::Raw);
    EXPECT_TRUE(ParseCharacterSet("A00", &set));
    EXPECT_EQ(set, CharacterSet::A00);
    EXPECT_TRUE(ParseCharacterSet("latin1", &set));
    EXPECT_EQ(set, CharacterSet::Latin1);
    for (const char* wrong : {"", "A0", "A000", "ascii", "latin"}) {
        EXPECT_FALSE(ParseCharacterSet(wrong, &set)) << wrong;
    }
}

}  // namespace
}  // namespace dotmq::testing_lcd
