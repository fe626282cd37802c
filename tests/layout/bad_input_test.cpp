// Settings files that ask for the impossible: positions and lengths far outside the panel,
// scroll delays at the ends of their range, the longest texts in every text key. The panel
// must keep running with nothing written outside its grid (the recording display refuses any
// cell off the grid; the native tests run under AddressSanitizer).
#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace dotmq {
namespace {

using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;

constexpr int32_t kTicks = 60;

// A PlayItems entry n with the given keys.
std::string Item(int32_t n, int32_t field, int64_t x, int64_t y, int64_t length,
                 const std::string& more = "") {
    const std::string k = "item" + std::to_string(n);
    return k + "=" + std::to_string(field) + "\n" + k + "x=" + std::to_string(x) + "\n" + k +
           "y=" + std::to_string(y) + "\n" + k + "length=" + std::to_string(length) + "\n" + more;
}

TEST(LayoutBadInput, FarOffPositionsAndLengthsStayOnTheGrid) {
    const int64_t kFar = 9999999;
    const int64_t kMax = 2147483647;
    const int64_t kMin = -2147483648LL;
    struct Case {
        const char* name;
        std::string playItems;
    };
    const Case cases[] = {
        {"negative", Item(1, 16, -5, -1, 0) + Item(2, 16, -3, -2, -1) + Item(3, 16, -7, -9, 12)},
        {"past the panel", Item(1, 16, 40, 4, 0) + Item(2, 16, 45, 7, -1) + Item(3, 16, 41, 5, 10) +
                               Item(4, 5, 39, 3, 0)},
        {"not set", Item(1, 16, kFar, kFar, 0) + Item(2, 16, kFar, kFar, -1) +
                        Item(3, 16, 0, 0, kFar) + Item(4, 16, kFar, kFar, kFar)},
        {"32-bit ends", Item(1, 16, kMax, kMax, -1) + Item(2, 16, kMin, kMin, -1) +
                            Item(3, 16, kMin, kMin, kMax) + Item(4, 16, kMax, kMax, kMax) +
                            Item(5, 16, kMin, 0, kMin) + Item(6, 7, kMax, kMin, 0)},
        {"scroll delays",
         Item(1, 16, 0, 0, 10, "item1ScrollDelay=0\nitem1ScrollEndDelay=0\n") +
             Item(2, 16, 0, 1, 10, "item2ScrollDelay=-1\nitem2ScrollEndDelay=-32768\n") +
             Item(3, 16, 0, 2, 10, "item3ScrollDelay=32767\nitem3ScrollEndDelay=32767\n") +
             Item(4, 16, 0, 3, 10,
                  "item4ScrollDelay=9999999\nitem4ScrollEndDelay=-9999999\nitem4ScrollType=1\n")},
        {"icons",
         "iconx=-1\nicony=-1\nsticonx=40\nsticony=4\nshufflex=2147483647\nshuffley=0\n"
         "repeatx=0\nrepeaty=-2147483648\n"},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        player.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "A title that is longer than any window",
                     200);
        player.Shuffle(true);
        player.Repeat(true);
        LayoutUnderTest under;
        fakes::ScreenDisplay screen;
        under.Load("[PlayItems]\n" + c.playItems, 40);
        under.layout.Start(screen);
        under.Ticks(kTicks);
        player.Plays(0, 1, "C:\\Music\\Band\\other.mp3", "Short", 100);
        under.Ticks(kTicks);
        for (int32_t line = 0; line < 4; ++line) {
            EXPECT_EQ(screen.Line(line).size(), 40u) << c.name;
        }
    }
}

TEST(LayoutBadInput, TheLongestTextsInEveryKey) {
    const std::string longest(499, 'w');
    std::string ini = "[PlayTextItems]\n";
    for (int32_t n = 1; n <= 50; ++n) {
        ini += "item" + std::to_string(n) + "=" + longest + "\n";
    }
    ini += "[PlayStringItems]\n";
    for (int32_t i = 1; i <= 50; ++i) {
        ini += "string1item" + std::to_string(i) + "=" + std::to_string(100 + i) + "\n";
    }
    ini += "[PlayItems]\n" + Item(1, 201, 0, 0, 10) +
           Item(2, 101, 0, 1, 3,
                "item2ScrollType=1\nitem2ScrollDelay=0\nitem2ScrollSepText=" + longest + "\n") +
           Item(3, 201, 39, 2, -1) + Item(4, 201, 0, 3, 0) + "[PlayStaticItems]\n";
    for (int32_t n = 1; n <= 2; ++n) {
        const std::string k = "item" + std::to_string(n);
        ini += k + "text=" + longest + "\n" + k + "x=" + std::to_string(n * 7) + "\n" + k +
               "y=" + std::to_string(n) + "\n" + k + "length=" + std::to_string(n - 1) + "\n" + k +
               "ScrollSepText=" + longest + "\n" + k + "ScrollType=1\n";
    }
    PlayerScript player;
    LayoutUnderTest under;
    fakes::ScreenDisplay screen;
    under.Load(ini, 40);
    under.layout.Start(screen);
    under.Ticks(5);  // every tick writes the 24,950 characters of the composite string twice
    EXPECT_EQ(std::string(under.layout.FieldText(201)), std::string(50 * 499, 'w'));
    // The looping window runs through the text and its separator, both 'w'.
    EXPECT_EQ(screen.Line(1).substr(0, 3), "www");
}

}  // namespace
}  // namespace dotmq
