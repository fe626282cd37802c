#include <gtest/gtest.h>

#include "display/current_display.h"
#include "screen_display.h"

namespace dotmq {
namespace {

using fakes::ScreenDisplay;

struct CursorCase {
    int32_t column, line;
    int32_t wantColumn, wantLine;
};

class SetCursorWraps : public testing::TestWithParam<CursorCase> {};

TEST_P(SetCursorWraps, OntoTheGrid) {
    ScreenDisplay display;  // 40 x 4
    const CursorCase& c = GetParam();
    EXPECT_EQ(display.SetCursor(c.column, c.line), S_OK);
    EXPECT_EQ(display.CursorColumn(), c.wantColumn);
    EXPECT_EQ(display.CursorLine(), c.wantLine);
    EXPECT_EQ(display.log.back(),
              "cursor " + std::to_string(c.wantColumn) + "," + std::to_string(c.wantLine));
}

INSTANTIATE_TEST_SUITE_P(Positions, SetCursorWraps,
                         testing::Values(CursorCase{45, 1, 5, 1}, CursorCase{3, 4, 3, 0},
                                         CursorCase{39, 3, 39, 3}, CursorCase{-1, -1, 39, 3},
                                         CursorCase{-41, 0, 39, 0}, CursorCase{80, 9, 0, 1}));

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

TEST(CharDisplay, ClearCharsStopsAtTheEndOfTheLineAndKeepsTheCursor) {
    ScreenDisplay display;
    for (int line = 0; line < 4; ++line) {
        display.SetCursor(0, line);
        display.PutString(std::string(40, '#').c_str(), kNoTranslation);
    }
    display.SetCursor(7, 2);
    EXPECT_EQ(display.ClearChars(38, 0, 10), S_OK);
    EXPECT_EQ(display.Line(0), std::string(38, '#') + "  ");
    EXPECT_EQ(display.Line(1), std::string(40, '#'));
    EXPECT_EQ(display.CursorColumn(), 7);
    EXPECT_EQ(display.CursorLine(), 2);
    EXPECT_EQ(display.log.back(), "cursor 7,2");

    EXPECT_EQ(display.ClearChars(-2, 1, 5), S_OK);  // a negative column counts from the end
    EXPECT_EQ(display.Line(1), std::string(38, '#') + "  ");
}

TEST(CharDisplay, ClearCharsRefusesCountsBelowOne) {
    for (int32_t count : {0, -3}) {
        ScreenDisplay display;
        display.log.clear();
        EXPECT_EQ(display.ClearChars(0, 0, count), S_FALSE);
        EXPECT_TRUE(display.log.empty());
    }
}

TEST(CharDisplay, ClearLineWrapsTheLineAndBlanksItWhole) {
    ScreenDisplay display;
    display.SetCursor(0, 1);
    display.PutString("hello", kNoTranslation);
    display.SetCursor(3, 3);
    EXPECT_EQ(display.ClearLine(5), S_OK);
    EXPECT_EQ(display.Line(1), std::string(40, ' '));
    EXPECT_EQ(display.CursorColumn(), 3);
    EXPECT_EQ(display.CursorLine(), 3);
}

TEST(CharDisplay, FailingDeviceCursorStopsTheClearingAndKeepsTheCursorFields) {
    ScreenDisplay display;
    display.SetCursor(4, 2);
    display.setCursorResult = E_FAIL;
    display.log.clear();
    EXPECT_EQ(display.ClearLine(0), E_FAIL);
    EXPECT_EQ(display.ClearChars(0, 0, 3), E_FAIL);
    EXPECT_EQ(display.log, (std::vector<std::string>{"cursor 0,0", "cursor 0,0"}));
    EXPECT_EQ(display.SetCursor(9, 1), E_FAIL);
    EXPECT_EQ(display.CursorColumn(), 4);
    EXPECT_EQ(display.CursorLine(), 2);

    display.setCursorResult = S_FALSE;  // only a negative result keeps SetCursor from moving
    EXPECT_EQ(display.SetCursor(9, 1), S_FALSE);
    EXPECT_EQ(display.CursorColumn(), 9);
}

TEST(CharDisplay, SetSizeLetsTheDeviceSeeTheOldSizeAndWrapsTheCursor) {
    ScreenDisplay display;
    display.SetCursor(25, 3);
    display.resizeResult = E_FAIL;
    EXPECT_EQ(display.SetSize(20, 2), E_FAIL);
    EXPECT_EQ(display.log.back(), "resize 20x2 from 40x4");
    EXPECT_EQ(display.Columns(), 20);
    EXPECT_EQ(display.Lines(), 2);
    EXPECT_EQ(display.CursorColumn(), 5);
    EXPECT_EQ(display.CursorLine(), 1);
}

TEST(CharDisplay, SizesBelowOneAreTakenAsOne) {
    ScreenDisplay display;
    display.SetSize(0, -4);
    EXPECT_EQ(display.log.back(), "resize 1x1 from 40x4");
    EXPECT_EQ(display.Columns(), 1);
    EXPECT_EQ(display.Lines(), 1);
    display.SetCursor(17, -3);
    display.PutString("ab", kNoTranslation);
    display.ClearChars(5, 5, 5);
    EXPECT_EQ(display.CursorColumn(), 0);
    EXPECT_EQ(display.CursorLine(), 0);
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
        {1024, 64, "resize 1024x64 from 40x4"},
        {1000000, 2, "resize 1024x2 from 40x4"},
        {INT32_MIN, 3, "resize 1x3 from 40x4"},
        {20, INT32_MIN, "resize 20x1 from 40x4"},
    };
    for (const Case& c : cases) {
        ScreenDisplay display;
        display.SetSize(c.columns, c.lines);
        EXPECT_EQ(display.log.back(), c.resize) << c.columns << " x " << c.lines;
    }

    // On the largest grid every position and count still lands on it.
    ScreenDisplay display;
    display.SetSize(INT32_MAX, INT32_MAX);
    EXPECT_EQ(display.Columns(), kMostColumns);
    EXPECT_EQ(display.Lines(), kMostLines);
    display.SetCursor(INT32_MAX, INT32_MIN);
    EXPECT_EQ(display.CursorColumn(), INT32_MAX % kMostColumns);
    EXPECT_EQ(display.CursorLine(), 0);
    display.PutString("edge", kNoTranslation);
    display.log.clear();
    EXPECT_EQ(display.ClearChars(INT32_MAX - 1, INT32_MAX, INT32_MAX), S_OK);
    EXPECT_EQ(display.log.size(), 2u + 2u);  // two cursor moves, two blanks: the last two cells
    display.log.clear();
    EXPECT_EQ(display.ClearLine(INT32_MIN), S_OK);
    EXPECT_EQ(display.log.size(), 2u + static_cast<size_t>(kMostColumns));
}

TEST(CharDisplay, ClearAlwaysHomesTheCursor) {
    ScreenDisplay display;
    display.SetCursor(12, 3);
    EXPECT_EQ(display.Clear(), S_OK);
    EXPECT_EQ(display.CursorColumn(), 0);
    EXPECT_EQ(display.CursorLine(), 0);
    EXPECT_EQ(display.log.back(), "clear");
}

TEST(CharDisplay, TranslationAppliesOnlyWhenAskedAndToTheLowByte) {
    ScreenDisplay display;  // translates 0x7F to '#', nothing else
    display.log.clear();
    display.PutChar(0x17F, kTranslate);
    display.PutChar(0x17F, kNoTranslation);
    display.PutChar(0x141, kTranslate);
    display.PutChar(0x141, kNoTranslation);
    EXPECT_EQ(display.log,
              (std::vector<std::string>{"write 23", "write 7f", "write 41", "write 41"}));
    display.log.clear();
    display.PutString("a\x7f", kTranslate);
    display.PutString("a\x7f", kNoTranslation);
    EXPECT_EQ(display.log,
              (std::vector<std::string>{"write 61", "write 23", "write 61", "write 7f"}));
    EXPECT_EQ(display.PutString(nullptr, kTranslate), S_OK);
    EXPECT_EQ(display.log.size(), 4u);
}

TEST(CharDisplay, RefusedCharactersAreSkippedWithoutMovingTheCursor) {
    ScreenDisplay display;
    display.refusedCodes = {10};
    EXPECT_EQ(display.PutString("ab\ncd", kNoTranslation), S_OK);
    EXPECT_EQ(display.Line(0).substr(0, 5), "abcd ");
    EXPECT_EQ(display.CursorColumn(), 4);
    EXPECT_EQ(display.PutChar(10, kNoTranslation), S_FALSE);
}

TEST(CharDisplay, GettersStoreTheirFieldAndRefuseNull) {
    ScreenDisplay display;
    int32_t value = -1;
    EXPECT_EQ(display.GetCharHeight(&value), S_OK);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(display.GetCharWidth(&value), S_OK);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(display.GetCustomCharCount(&value), S_OK);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(display.GetCharHeight(nullptr), E_POINTER);
    EXPECT_EQ(display.GetCharWidth(nullptr), E_POINTER);
    EXPECT_EQ(display.GetCustomCharCount(nullptr), E_POINTER);
}

// A display with no definable characters keeps the base DefineChar.
class PlainDisplay final : public CharDisplay {
  private:
    Result DeviceWriteChar(uint8_t) override { return S_OK; }
    Result DeviceClear() override { return S_OK; }
    Result DeviceSetCursor(int32_t, int32_t) override { return S_OK; }
};

TEST(CharDisplay, BaseDefineCharRefusesAndTableStartsAsIdentity) {
    PlainDisplay display;
    const uint8_t rows[8] = {};
    EXPECT_EQ(display.DefineChar(0, rows), S_FALSE);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(display.Translate(static_cast<uint8_t>(code)), code);
    }
    EXPECT_EQ(display.SetSize(16, 2), S_OK);
}

}  // namespace
}  // namespace dotmq
