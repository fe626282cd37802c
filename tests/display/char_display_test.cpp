// The display's operations on the recording device: where the characters land, and what the
// device is sent for them (the shadow: only what differs, addressed once per run of changes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/fakes/screen_display.h"

namespace dotmq {
namespace {

using fakes::ScreenDisplay;
using Log = std::vector<std::string>;

// The device calls of `draw` on a display that has already drawn `before`.
template <class Draw>
Log Sent(ScreenDisplay& display, Draw draw) {
    display.log.clear();
    draw();
    return display.log;
}

TEST(CharDisplay, PositionsWrapOntoTheGrid) {
    struct Case {
        int32_t column, line;
        int32_t wantColumn, wantLine;
    };
    const Case cases[] = {{45, 1, 5, 1},   {3, 4, 3, 0},    {39, 3, 39, 3},
                          {-1, -1, 39, 3}, {-41, 0, 39, 0}, {80, 9, 0, 1}};
    for (const Case& c : cases) {
        ScreenDisplay display;  // 40 x 4
        display.SetCursor(c.column, c.line);
        display.PutChar('x', kNoTranslation);
        EXPECT_EQ(display.Cell(c.wantColumn, c.wantLine), 'x') << c.column << "," << c.line;
    }
}

TEST(CharDisplay, WritingRunsAlongTheLinesAndBackToTheTop) {
    ScreenDisplay display;
    display.SetCursor(0, 3);
    display.PutString(std::string(40, 'x').c_str(), kNoTranslation);
    EXPECT_EQ(display.CursorColumn(), 0);
    EXPECT_EQ(display.CursorLine(), 0);
    EXPECT_EQ(display.Line(3), std::string(40, 'x'));

    display.SetCursor(38, 0);
    display.PutString("abcd", kNoTranslation);
    EXPECT_EQ(display.Line(0).substr(38), "ab");
    EXPECT_EQ(display.Line(1).substr(0, 2), "cd");
}

TEST(CharDisplay, ClearingBlanksWithinTheLineAndKeepsTheCursor) {
    ScreenDisplay display;
    for (int line = 0; line < 4; ++line) {
        display.SetCursor(0, line);
        display.PutString(std::string(40, '#').c_str(), kNoTranslation);
    }
    display.SetCursor(7, 2);
    display.ClearChars(38, 0, 10);
    EXPECT_EQ(display.Line(0), std::string(38, '#') + "  ");
    EXPECT_EQ(display.Line(1), std::string(40, '#'));
    display.ClearChars(-2, 1, 5);  // a negative column counts from the end
    EXPECT_EQ(display.Line(1), std::string(38, '#') + "  ");
    for (int32_t count : {0, -3}) {
        display.ClearChars(0, 3, count);
    }
    EXPECT_EQ(display.Line(3), std::string(40, '#'));
    display.ClearLine(6);
    EXPECT_EQ(display.Line(2), std::string(40, ' '));
    // The cursor stayed: the next character lands where it was put.
    display.PutChar('c', kNoTranslation);
    EXPECT_EQ(display.Cell(7, 2), 'c');
}

TEST(CharDisplay, SetSizeLetsTheDeviceSeeTheOldSizeAndWrapsTheCursor) {
    ScreenDisplay display;
    display.SetCursor(25, 3);
    display.SetSize(20, 2);
    EXPECT_EQ(display.log.back(), "resize 20x2 from 40x4");
    EXPECT_EQ(display.CursorColumn(), 5);
    EXPECT_EQ(display.CursorLine(), 1);
}

TEST(CharDisplay, SizesAreHeldWithinTheLargestGrid) {
    struct Case {
        int32_t columns;
        int32_t lines;
        const char* resize;
    };
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, "resize 1024x64 from 40x4"},
        {1025, 65, "resize 1024x64 from 40x4"},
        {1000000, 2, "resize 1024x2 from 40x4"},
        {INT32_MIN, 3, "resize 1x3 from 40x4"},
        {0, -4, "resize 1x1 from 40x4"},
    };
    for (const Case& c : cases) {
        ScreenDisplay display;
        display.SetSize(c.columns, c.lines);
        EXPECT_EQ(display.log.back(), c.resize) << c.columns << " x " << c.lines;
    }

    // On the largest grid every position and count still lands on it.
    ScreenDisplay display;
    display.SetSize(INT32_MAX, INT32_MAX);
    display.SetCursor(INT32_MAX, INT32_MIN);
    display.PutString("edge", kNoTranslation);
    EXPECT_EQ(display.Line(0).substr(INT32_MAX % kMostColumns), "e");
    EXPECT_EQ(display.Line(1).substr(0, 3), "dge");
    display.ClearChars(INT32_MAX - 1, INT32_MAX, INT32_MAX);
    EXPECT_EQ(display.Line(INT32_MAX % kMostLines).substr(kMostColumns - 2), "  ");
}

TEST(CharDisplay, TranslationAppliesOnlyWhenAskedAndToTheLowByte) {
    ScreenDisplay display;  // translates 0x7F to '#', nothing else
    display.PutChar(0x17F, kTranslate);
    display.PutChar(0x17F, kNoTranslation);
    display.PutChar(0x141, kTranslate);
    display.PutChar(0x141, kNoTranslation);
    display.PutString("a\x7f", kTranslate);
    display.PutString("a\x7f", kNoTranslation);
    display.PutString(nullptr, kTranslate);
    EXPECT_EQ(display.Line(0).substr(0, 9),
              "#\x7f"
              "AAa#a\x7f ");
}

TEST(CharDisplay, RefusedCharactersAreSkippedWithoutMovingTheCursor) {
    ScreenDisplay display;
    display.refusedCodes = {10};
    display.PutString("ab\ncd", kNoTranslation);
    display.PutChar(10, kNoTranslation);
    display.PutChar('e', kNoTranslation);
    EXPECT_EQ(display.Line(0).substr(0, 6), "abcde ");
}

// What the device is sent for a second drawing of line 0 after a first one.
TEST(Shadow, OnlyChangedCellsAreSentAndEachRunIsAddressedOnce) {
    struct Case {
        const char* name;
        std::string first, second;
        Log sent;
    };
    const Case cases[] = {
        {"same text", "hello", "hello", {}},
        {"changed tail", "hello", "help!", {"cursor 3,0", "write 70", "write 21"}},
        {"two runs",
         "abcdef",
         "aXYdeZ",
         {"cursor 1,0", "write 58", "write 59", "cursor 5,0", "write 5a"}},
        {"first cell", "abc", "xbc", {"cursor 0,0", "write 78"}},
    };
    for (const Case& c : cases) {
        ScreenDisplay display;
        display.SetCursor(0, 0);
        display.PutString(c.first.c_str(), kNoTranslation);
        const Log sent = Sent(display, [&] {
            display.SetCursor(0, 0);
            display.PutString(c.second.c_str(), kNoTranslation);
        });
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(display.Line(0).substr(0, c.second.size()), c.second) << c.name;
    }
}

// PutText passes over what the line already shows in runs; the device must be sent exactly what
// writing the same codes one by one sends, and show the same.
TEST(Shadow, TextIsSentAsItsCodesOneByOneWouldBe) {
    struct Case {
        const char* name;
        int32_t columns;
        int32_t column, line;
        std::string first;  // drawn before, code by code
        std::string text;   // then drawn as a text
        std::string codes;  // the text's codes
        std::vector<uint8_t> refused;
    };
    const std::string longer(70, 'k');
    const Case cases[] = {
        {"same", 40, 0, 0, "hello", "hello", "hello", {}},
        {"nothing drawn before", 40, 0, 0, "", "hello", "hello", {}},
        {"changes on each side of eight cells",
         40,
         0,
         0,
         "abcdefghijklmnopqrst",
         "abcdefgXYjklmnoPqrsT",
         "abcdefgXYjklmnoPqrsT",
         {}},
        {"last of eighteen",
         40,
         2,
         1,
         "abcdefghijklmnopqr",
         "abcdefghijklmnopqZ",
         "abcdefghijklmnopqZ",
         {}},
        {"over the line end", 40, 35, 0, "vwxyzab", "vwxyzAb", "vwxyzAb", {}},
        {"past the last cell", 40, 36, 3, "", "abcdefgh", "abcdefgh", {}},
        {"longer than a piece",
         100,
         10,
         0,
         longer,
         longer.substr(0, 66) + "Qkkk",
         longer.substr(0, 66) + "Qkkk",
         {}},
        {"accented", 40, 0, 0, "Cafe Muller", "Café Müller", "Cafe M\xF5ller", {}},
        {"accented after eight plain",
         40,
         0,
         0,
         "",
         "abcdefghijé Müller",
         "abcdefghije M\xF5ller",
         {}},
        {"refused in a run", 40, 0, 0, "abcdefghij", "abc#efghij", "abc#efghij", {'#'}},
    };
    for (const Case& c : cases) {
        // Sent code by code, as a text, and as the text's codes folded before.
        ScreenDisplay byCodes;
        ScreenDisplay asText;
        ScreenDisplay asFolded;
        Log sent[3];
        ScreenDisplay* displays[3] = {&byCodes, &asText, &asFolded};
        for (int32_t i = 0; i < 3; ++i) {
            ScreenDisplay& display = *displays[i];
            display.SetSize(c.columns, 4);
            display.SetCursor(c.column, c.line);
            display.PutString(c.first.c_str(), kNoTranslation);
            display.refusedCodes = c.refused;
            sent[i] = Sent(display, [&] {
                display.SetCursor(c.column, c.line);
                if (i == 0) {
                    display.PutString(c.codes.c_str(), kNoTranslation);
                } else if (i == 1) {
                    display.PutText(c.text.c_str(), INT32_MAX);
                } else {
                    display.PutCodes(reinterpret_cast<const uint8_t*>(c.codes.data()),
                                     static_cast<int32_t>(c.codes.size()));
                }
            });
        }
        for (int32_t i = 1; i < 3; ++i) {
            const ScreenDisplay& display = *displays[i];
            EXPECT_EQ(sent[i], sent[0]) << c.name << " " << i;
            for (int32_t line = 0; line < 4; ++line) {
                EXPECT_EQ(display.Line(line), byCodes.Line(line)) << c.name << " " << i;
            }
            EXPECT_EQ(display.CursorColumn(), byCodes.CursorColumn()) << c.name << " " << i;
            EXPECT_EQ(display.CursorLine(), byCodes.CursorLine()) << c.name << " " << i;
        }
    }
}

TEST(Shadow, ARunOverALineEndIsAddressedAtTheNewLine) {
    ScreenDisplay display;
    display.SetCursor(38, 0);
    const Log sent = Sent(display, [&] { display.PutString("abc", kNoTranslation); });
    EXPECT_EQ(sent, (Log{"cursor 38,0", "write 61", "write 62", "cursor 0,1", "write 63"}));
}

// Within a frame the blanks wait for Present: what is written over them in the same frame
// costs only the cells that change, and the rest are blanked then, each run addressed once.
// Outside a frame a blank goes at once.
TEST(Shadow, AFrameSendsOnlyTheBlanksNothingWasWrittenOver) {
    struct Case {
        const char* name;
        bool inFrame;
        const char* after;  // written at column 2 after the blanking of columns 2 to 9
        Log drawn;          // sent while drawing
        Log presented;      // sent by Present
        const char* shown;  // line 0 afterwards
    };
    const Case cases[] = {
        {"the same text again", true, "abcdefgh", {}, {}, "  abcdefgh  "},
        {"a text one cell shorter",
         true,
         "abcdefg",
         {},
         {"cursor 9,0", "write 20"},
         "  abcdefg   "},
        {"a text that differs in one cell",
         true,
         "abcXefgh",
         {"cursor 5,0", "write 58"},
         {},
         "  abcXefgh  "},
        {"nothing written over",
         true,
         "",
         {},
         {"cursor 2,0", "write 20", "write 20", "write 20", "write 20", "write 20", "write 20",
          "write 20", "write 20"},
         "            "},
        {"outside a frame",
         false,
         "abcdefgh",
         {"cursor 2,0", "write 20", "write 20", "write 20", "write 20", "write 20", "write 20",
          "write 20", "write 20", "cursor 2,0", "write 61", "write 62", "write 63", "write 64",
          "write 65", "write 66", "write 67", "write 68"},
         {},
         "  abcdefgh  "},
    };
    for (const Case& c : cases) {
        ScreenDisplay display;
        display.SetCursor(2, 0);
        display.PutString("abcdefgh", kNoTranslation);
        display.SetCursor(20, 3);
        const Log drawn = Sent(display, [&] {
            if (c.inFrame) {
                display.BeginFrame();
            }
            display.ClearChars(2, 0, 8);
            display.SetCursor(2, 0);
            display.PutString(c.after, kNoTranslation);
        });
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(Sent(display, [&] { display.Present(0); }), c.presented) << c.name;
        EXPECT_EQ(display.Line(0).substr(0, 12), c.shown) << c.name;
        // The cursor is where the text left it; the blanks sent at Present did not move it.
        EXPECT_EQ(display.CursorColumn(), 2 + static_cast<int32_t>(std::strlen(c.after))) << c.name;
        EXPECT_EQ(display.CursorLine(), 0) << c.name;
    }
}

// A Clear within a frame leaves no blank waiting, and a frame ends at Present: blanking after it
// goes at once again.
TEST(Shadow, AClearDropsTheWaitingBlanksAndPresentEndsTheFrame) {
    ScreenDisplay display;
    display.PutString("abcd", kNoTranslation);
    display.BeginFrame();
    display.ClearChars(0, 0, 4);
    display.Clear();
    EXPECT_EQ(Sent(display, [&] { display.Present(0); }), Log{});
    display.PutString("ab", kNoTranslation);
    EXPECT_EQ(Sent(display, [&] { display.ClearChars(0, 0, 1); }), (Log{"cursor 0,0", "write 20"}));
}

TEST(Shadow, ClearMakesEveryCellBlankAndGlyphsStay) {
    ScreenDisplay display;
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    display.DefineChar(2, rows);
    display.PutString("text", kNoTranslation);
    display.Clear();
    const Log sent = Sent(display, [&] {
        display.SetCursor(0, 1);
        display.PutString("    ", kNoTranslation);  // blank already
        display.DefineChar(2, rows);                // the glyph is kept by a clear
        display.SetCursor(0, 0);
        display.PutString("t", kNoTranslation);  // blank since the clear: sent
    });
    EXPECT_EQ(sent, (Log{"write 74"}));  // the clear left the write position at the top left
}

TEST(Shadow, AGlyphIsLoadedOnlyWhenItsRowsChange) {
    ScreenDisplay display;
    const uint8_t bar[8] = {0, 0, 0, 0, 0, 0, 31, 31};
    uint8_t other[8] = {0, 0, 0, 0, 0, 0, 31, 31};
    other[0] = 4;
    const Log sent = Sent(display, [&] {
        display.DefineChar(1, bar);
        display.DefineChar(1, bar);
        display.DefineChar(1, other);
        display.DefineChar(1, bar);
        display.DefineChar(3, bar);  // another character: its own glyph
        display.DefineChar(8, bar);  // not one of the device's
        display.DefineChar(0, nullptr);
    });
    EXPECT_EQ(sent, (Log{"define 1", "define 1", "define 1", "define 3"}));
    EXPECT_EQ(display.Glyph(1), std::vector<uint8_t>(bar, bar + 8));
}

TEST(Shadow, AResizeForgetsEverything) {
    ScreenDisplay display;
    const uint8_t rows[8] = {1};
    display.DefineChar(0, rows);
    display.PutString("ab", kNoTranslation);
    display.SetSize(20, 2);
    const Log sent = Sent(display, [&] {
        display.DefineChar(0, rows);
        display.SetCursor(0, 0);
        display.PutString("ab", kNoTranslation);
    });
    EXPECT_EQ(sent, (Log{"define 0", "cursor 0,0", "write 61", "write 62"}));
}

TEST(Shadow, RewritesSendWhatIsShownWhateverTheShadowSays) {
    ScreenDisplay display;
    const uint8_t rows[8] = {7};
    display.DefineChar(4, rows);
    display.SetCursor(2, 1);
    display.PutString("ab", kNoTranslation);
    display.SetCursor(9, 3);
    const Log sent = Sent(display, [&] {
        for (int32_t index = -1; index <= 8; ++index) {
            display.RewriteGlyph(index);
        }
        display.RewriteLine(5);  // line 1
        display.RewriteLine(0);  // nothing drawn there
    });
    EXPECT_EQ(sent, (Log{"define 4", "cursor 2,1", "write 61", "write 62"}));
    display.PutChar('c', kNoTranslation);  // the cursor stayed
    EXPECT_EQ(display.Cell(9, 3), 'c');
}

// A rewrite keeps the rows it sent: the next rewrite sends them again, and drawing the glyph
// with them sends nothing.
TEST(Shadow, RewritesKeepTheGlyphsRows) {
    ScreenDisplay display;
    const uint8_t rows[8] = {0x04, 0x0E, 0x1F, 0x0E, 0x04, 0x00, 0x11, 0x1F};
    display.DefineChar(3, rows);
    for (int32_t rewrite = 0; rewrite < 3; ++rewrite) {
        display.RewriteGlyph(3);
        EXPECT_EQ(display.Glyph(3), std::vector<uint8_t>(rows, rows + 8)) << rewrite;
    }
    EXPECT_EQ(Sent(display, [&] { display.DefineChar(3, rows); }), Log{});
}

}  // namespace
}  // namespace dotmq
