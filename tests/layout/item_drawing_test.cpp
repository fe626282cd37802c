// Field items and marquees as the panel shows them, on the recording display: bouncing and
// looping windows, centred texts, aligned items that shrink, and windows cut to the panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace dotmq {
namespace {

using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;

// A marquee of "PlayStaticItems" showing `text` at (x, 0) in a window of `length`.
// `keys` are more keys of the item, each line ending in a newline.
std::string Marquee(const std::string& text, int32_t x, int32_t length, int32_t delay,
                    int32_t endDelay, int32_t type = 0, const std::string& separator = "",
                    const std::string& keys = "") {
    return "[PlayStaticItems]\nitem1text=" + text + "\nitem1x=" + std::to_string(x) +
           "\nitem1y=0\nitem1length=" + std::to_string(length) +
           "\nitem1ScrollDelay=" + std::to_string(delay) +
           "\nitem1ScrollEndDelay=" + std::to_string(endDelay) +
           "\nitem1ScrollType=" + std::to_string(type) + "\nitem1ScrollSepText=" + separator +
           "\n" + keys;
}

// The frames of a window, tick by tick, as one text: "ABC BCD".
std::string Joined(const std::vector<std::string>& frames) {
    std::string joined;
    for (const std::string& frame : frames) {
        joined += (joined.empty() ? "" : " ") + frame;
    }
    return joined;
}

class ItemDrawing : public ::testing::Test {
  protected:
    void Run(const std::string& ini) {
        under.Load(ini, screen.Columns());
        under.layout.Start(screen);
    }
    // What one tick leaves in the cells x to x + count - 1 of line y.
    std::vector<std::string> Frames(int32_t ticks, int32_t x, int32_t count, int32_t y = 0) {
        std::vector<std::string> frames;
        for (int32_t i = 0; i < ticks; ++i) {
            under.layout.Tick();
            frames.push_back(screen.Line(y).substr(x, count));
        }
        return frames;
    }

    PlayerScript script;
    LayoutUnderTest under;
    fakes::ScreenDisplay screen;
};

TEST_F(ItemDrawing, ABouncingTextGoesToItsEndAndBack) {
    Run(Marquee("ABCDEFGHIJKL", 4, 10, 0, 0));
    // Positions 1, 2, 1, 0, 1, 2, 1, 0: with no end delay the ends get no extra rest.
    EXPECT_EQ(Frames(8, 4, 10),
              (std::vector<std::string>{"BCDEFGHIJK", "CDEFGHIJKL", "BCDEFGHIJK", "ABCDEFGHIJ",
                                        "BCDEFGHIJK", "CDEFGHIJKL", "BCDEFGHIJK", "ABCDEFGHIJ"}));
}

TEST_F(ItemDrawing, ABouncingTextRestsAtEachEnd) {
    Run(Marquee("ABCDEFGHIJKL", 0, 10, 1, 2));
    // A step every D + 1 = 2 ticks, E + D + 1 = 4 ticks standing at each end.
    std::vector<char> firsts;
    for (const std::string& frame : Frames(16, 0, 10)) {
        firsts.push_back(frame[0]);
    }
    EXPECT_EQ(std::string(firsts.begin(), firsts.end()), "AAABBCCCCBBAAAAB");
}

TEST_F(ItemDrawing, TheFirstStepComesAtTickEndDelayPlusScrollDelayPlusOne) {
    struct Case {
        int32_t delay;  // as written in the file; only its low 16 bits count
        int32_t endDelay;
        int32_t firstStep;
    };
    const Case cases[] = {
        {0, 0, 1},       {1, 2, 4},  {10, 10, 21},
        {-5, 0, 1},      {0, -1, 1}, {65541, 0, 6},  // 0x10005: 5
        {32768, 0, 1},                               // -32768: every tick is past it
        {9999999, 0, 1},                             // 0x98967F: 0x967F, negative
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(Marquee("ABCDEFGHIJKL", 0, 10, c.delay, c.endDelay), 40);
        layout.layout.Start(panel);
        int32_t tick = 0;
        while (tick < 100 && panel.Line(0)[0] != 'B') {
            layout.layout.Tick();
            ++tick;
        }
        EXPECT_EQ(tick, c.firstStep) << "delay " << c.delay << ", end delay " << c.endDelay;
    }
}

TEST_F(ItemDrawing, ALoopingTextRunsOnIntoItsSeparator) {
    // Text and separator are written as the codes of the character set, so neither of these
    // ever shows.
    screen.SetTranslation('-', '~');
    screen.SetTranslation('A', 'a');
    Run(Marquee("ABCDE", 7, 3, 0, 0, 1, "--"));
    EXPECT_EQ(Frames(8, 7, 3),
              (std::vector<std::string>{"BCD", "CDE", "DE-", "E--", "--A", "-AB", "ABC", "BCD"}));
}

TEST_F(ItemDrawing, ALoopingTextWithoutSeparatorJoinsItsEndToItsStart) {
    Run(Marquee("ABCDE", 0, 3, 0, 0, 2));
    EXPECT_EQ(Frames(6, 0, 3),
              (std::vector<std::string>{"BCD", "CDE", "DEA", "EAB", "ABC", "BCD"}));
}

// The text ABCDE in a window of 3 moving at every tick (D = 0), tick by tick.
TEST_F(ItemDrawing, APauseRestsAtEachEndOfABounceAndAtEachStartOfALoop) {
    struct Case {
        int32_t type;
        int32_t endDelay;
        const char* pause;  // as written; none when empty
        const char* frames;
    };
    const Case cases[] = {
        {0, 0, "", "BCD CDE BCD ABC BCD CDE BCD ABC"},    // no pause: as without the key
        {0, 0, "0", "BCD CDE BCD ABC BCD CDE BCD ABC"},   // 0, the default
        {0, 0, "-5", "BCD CDE BCD ABC BCD CDE BCD ABC"},  // below 0: none
        {0, 0, "1", "ABC BCD CDE CDE BCD ABC ABC BCD"},   // a tick more at each end
        {0, 1, "1", "ABC ABC BCD CDE CDE CDE BCD ABC"},   // pause and end delay add up
        {1, 0, "", "BCD CDE DE- E-- --A -AB ABC BCD"},
        // The loop rests at its start each time round, not where the separator passes.
        {1, 0, "2", "ABC ABC BCD CDE DE- E-- --A -AB ABC ABC ABC BCD"},
        // The end delay only after a reset; the pause at every start.
        {1, 1, "1", "ABC ABC BCD CDE DE- E-- --A -AB ABC ABC BCD"},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        const std::string pause =
            *c.pause != '\0' ? "item1ScrollPause=" + std::string(c.pause) + "\n" : "";
        layout.Load(Marquee("ABCDE", 0, 3, 0, c.endDelay, c.type, "--", pause), 40);
        layout.layout.Start(panel);
        std::vector<std::string> frames;
        const size_t count = (std::strlen(c.frames) + 1) / 4;
        for (size_t tick = 0; tick < count; ++tick) {
            layout.layout.Tick();
            frames.push_back(panel.Line(0).substr(0, 3));
        }
        EXPECT_EQ(Joined(frames), c.frames)
            << "type " << c.type << ", end delay " << c.endDelay << ", pause " << c.pause;
    }
}

TEST_F(ItemDrawing, AMarqueeThatGoesThroughOnceRestsAtItsStart) {
    struct Case {
        const char* text;
        int32_t type;
        const char* keys;
        const char* frames;  // ten ticks
    };
    const Case cases[] = {
        {"ABCDE", 0, "item1ScrollOnce=1\n", "BCD CDE BCD ABC ABC ABC ABC ABC ABC ABC"},
        {"ABCDE", 1, "item1ScrollOnce=1\n", "BCD CDE DE- E-- --A -AB ABC ABC ABC ABC"},
        // Only 1 turns it on.
        {"ABCDE", 0, "item1ScrollOnce=2\n", "BCD CDE BCD ABC BCD CDE BCD ABC BCD CDE"},
        // The far end still has its rest.
        {"ABCDE", 0, "item1ScrollOnce=1\nitem1ScrollPause=2\n",
         "ABC ABC BCD CDE CDE CDE BCD ABC ABC ABC"},
        {"ABC", 0, "item1ScrollOnce=1\n", "ABC ABC ABC ABC ABC ABC ABC ABC ABC ABC"},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(Marquee(c.text, 0, 3, 0, 0, c.type, "--", c.keys), 40);
        layout.layout.Start(panel);
        std::vector<std::string> frames;
        for (int32_t tick = 0; tick < 10; ++tick) {
            layout.layout.Tick();
            frames.push_back(panel.Line(0).substr(0, 3));
        }
        EXPECT_EQ(Joined(frames), c.frames) << c.keys << " type " << c.type;
    }
}

// The text ABCDEFG followed by the playlist's length, in a window of 5 moving at every tick
// after a rest of a tick at the start; the length goes from 1 to 2 before tick 5 and back to 1
// before tick 11, within the same track.
TEST_F(ItemDrawing, ANewTextKeepsItsPlaceOrStartsAgainAsTheMarqueeAsks) {
    struct Case {
        int32_t type;
        const char* keys;
        const char* frames;  // twelve ticks
    };
    const Case cases[] = {
        // As without the keys: the marquee keeps its place through both changes.
        {0, "", "ABCDE BCDEF CDEFG DEFG1 DEFG2 CDEFG BCDEF ABCDE ABCDE BCDEF CDEFG DEFG1"},
        {0, "item1ScrollRestart=1\n",
         "ABCDE BCDEF CDEFG DEFG1 ABCDE BCDEF CDEFG DEFG2 DEFG2 CDEFG ABCDE BCDEF"},
        // The pass goes on through the first change and ends at the start; the second change
        // gives another.
        {0, "item1ScrollOnce=1\n",
         "ABCDE BCDEF CDEFG DEFG1 DEFG2 CDEFG BCDEF ABCDE ABCDE ABCDE ABCDE BCDEF"},
        {1, "", "ABCDE BCDEF CDEFG DEFG1 EFG2- FG2-A G2-AB 2-ABC -ABCD ABCDE BCDEF CDEFG"},
        {1, "item1ScrollRestart=1\n",
         "ABCDE BCDEF CDEFG DEFG1 ABCDE BCDEF CDEFG DEFG2 EFG2- FG2-A ABCDE BCDEF"},
        {1, "item1ScrollOnce=1\n",
         "ABCDE BCDEF CDEFG DEFG1 EFG2- FG2-A G2-AB 2-ABC -ABCD ABCDE ABCDE BCDEF"},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        player.Plays(0, 1, "C:\\Music\\song.mp3", "Song", 100);
        layout.Load(
            "[PlayTextItems]\nitem1=ABCDEFG\n"
            "[PlayStringItems]\nstring1item1=101\nstring1item2=25\n"
            "[PlayItems]\nitem1=201\nitem1x=0\nitem1y=0\nitem1length=5\n"
            "item1ScrollDelay=0\nitem1ScrollEndDelay=1\nitem1ScrollSepText=-\n"
            "item1ScrollType=" +
                std::to_string(c.type) + "\n" + c.keys,
            40);
        layout.layout.Start(panel);
        std::vector<std::string> frames;
        for (int32_t tick = 1; tick <= 12; ++tick) {
            if (tick == 5 || tick == 11) {
                player.PlaylistLength(tick == 5 ? 2 : 1);
                player.Later();
            }
            layout.layout.Tick();
            frames.push_back(panel.Line(0).substr(0, 5));
        }
        EXPECT_EQ(Joined(frames), c.frames) << c.keys << " type " << c.type;
    }
}

TEST_F(ItemDrawing, ATextThatFitsStandsCentred) {
    struct Case {
        const char* text;
        int32_t length;
        int32_t type;
        const char* window;
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 10, 0, "ABCDEFGHIJ"},  // fills the window: no blanks
        {"ABCDEFG", 10, 0, "  ABCDEFG "},     // the odd spare column goes left
        {"ABCDEF", 10, 1, "  ABCDEF  "},      // looping items centre the same way
        {"ABCDEFG", 8, 0, " ABCDEFG"},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(Marquee(c.text, 5, c.length, 0, 0, c.type), 40);
        layout.layout.Start(panel);
        panel.SetCursor(5, 0);
        panel.PutString("############", kNoTranslation);
        layout.layout.Tick();
        EXPECT_EQ(panel.Line(0).substr(5, c.length), c.window) << c.text;
        EXPECT_EQ(panel.Line(0)[5 + c.length], '#') << c.text;
    }
}

TEST_F(ItemDrawing, ACentredTextOfTheSameLengthIsRewrittenAlone) {
    Run(Marquee("ABCDEFG", 0, 10, 0, 0));
    under.layout.Tick();
    screen.SetCursor(0, 0);
    screen.PutChar('#', kNoTranslation);
    screen.SetCursor(9, 0);
    screen.PutChar('#', kNoTranslation);
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 10), "# ABCDEFG#");
}

TEST_F(ItemDrawing, AlignedItemsBlankWhatAShorterTextNoLongerCovers) {
    script.PlaylistLength(12345);
    Run("[PlayItems]\n"
        "item1=25\nitem1x=39\nitem1y=0\nitem1length=-1\n"  // right-aligned, ends in column 39
        "item2=25\nitem2x=0\nitem2y=1\nitem2length=0\n");  // left-aligned from column 0
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(33), "  12345");
    EXPECT_EQ(screen.Line(1).substr(0, 7), "12345  ");
    script.PlaylistLength(123);
    script.Later();
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(33), "    123");
    EXPECT_EQ(screen.Line(1).substr(0, 7), "123    ");
}

TEST_F(ItemDrawing, AccentedTextsMoveAsTheirPlainLetters) {
    // A00 shows each of these accented letters as its base letter, so every frame of the
    // accented text is the plain text's; a character counted or skipped as its bytes would show.
    struct Case {
        const char* plain;
        const char* accented;
        int32_t length;
        int32_t type;
        const char* separator;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKL", "ÄBCDÉFGHÏJKL", 10, 0, ""},  // bounces; the window starts mid-text
        {"ABCDEFGHIJKA", "ABCDEFGHIJKÅ", 10, 0, ""},  // the last character two bytes
        {"ABCDE", "ÀBCDÈ", 3, 1, "--"},               // loops through its separator
        {"ABCDEFGHIJ", "ÂBCDEFGHIJ", 4, 2, ""},       // loops without one
        {"AEIOU AEIOU", "ÁÉÍÓÚ ÀÈÌÒÙ", 6, 1, "*"},    // nothing but accented letters
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown[2];
        for (int32_t accented = 0; accented < 2; ++accented) {
            PlayerScript player;
            LayoutUnderTest layout;
            fakes::ScreenDisplay panel;
            layout.Load(Marquee(accented != 0 ? c.accented : c.plain, 3, c.length, 0, 0, c.type,
                                c.separator),
                        40);
            layout.layout.Start(panel);
            for (int32_t tick = 0; tick < 30; ++tick) {
                layout.layout.Tick();
                shown[accented].push_back(panel.Line(0));
            }
        }
        EXPECT_EQ(shown[1], shown[0]) << c.accented;
    }
}

TEST_F(ItemDrawing, ALoopingAccentedTextRunsOnIntoItsSeparatorInOrder) {
    Run(Marquee("ÀBÇDÈ", 7, 4, 0, 0, 1, "-+"));
    EXPECT_EQ(Frames(8, 7, 4), (std::vector<std::string>{"BCDE", "CDE-", "DE-+", "E-+A", "-+AB",
                                                         "+ABC", "ABCD", "BCDE"}));
}

// A separator is folded as the text is and counted in characters: the guide's " ~ " shows the
// A00 panel's stand-in for the tilde, an accent one cell, in either set.
TEST_F(ItemDrawing, ASeparatorIsShownInThePanelsCharacterSet) {
    struct Case {
        CharacterSet set;
        const char* separator;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {CharacterSet::A00, "\" ~ \"", {"BCD", "CD ", "D -", " - ", "- A", " AB", "ABC"}},
        {CharacterSet::A00, "\xC3\xA9", {"BCD", "CDe", "DeA", "eAB", "ABC"}},
        {CharacterSet::A02,
         "\xC3\xA9\t~",
         {"BCD", "CD\xE9", "D\xE9 ", "\xE9 ~", " ~A", "~AB", "ABC"}},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        panel.SetCharacterSet(c.set);
        layout.Load(Marquee("ABCD", 0, 3, 0, 0, 1, c.separator), 40);
        layout.layout.Start(panel);
        std::vector<std::string> frames;
        for (size_t tick = 0; tick < c.frames.size(); ++tick) {
            layout.layout.Tick();
            frames.push_back(panel.Line(0).substr(0, 3));
        }
        EXPECT_EQ(frames, c.frames) << c.separator;
    }
}

TEST_F(ItemDrawing, AMarqueeShowsItsNewTextWhenItChangesToOneOfTheSameSize) {
    // The title marquee keeps its text's codes from tick to tick: the next track's title, of
    // the same length in bytes or in characters, must show as itself.
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKL", "MNOPQRSTUVWX"},  // scrolls
        {"ABCD", "WXYZ"},                  // centred
        {"ÀBCDEFGHIJKL", "ÉBCDEFGHIJKL"},  // one accented letter for another
        {"ÀBCDEFGHIJK", "ZBCDEFGHIJKL"},   // as many bytes, one character more
    };
    const std::string ini =
        "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\nitem1length=10\n"
        "item1ScrollDelay=0\nitem1ScrollEndDelay=0\nitem1ScrollType=0\n";
    for (const Case& c : cases) {
        std::string shown[2];
        for (int32_t changed = 0; changed < 2; ++changed) {
            PlayerScript player;
            LayoutUnderTest layout;
            fakes::ScreenDisplay panel;
            player.Plays(0, 1, "C:\\a.mp3", changed != 0 ? c.before : c.after, 100);
            layout.Load(ini, 40);
            layout.layout.Start(panel);
            if (changed != 0) {
                for (int32_t tick = 0; tick < 3; ++tick) {
                    layout.layout.Tick();
                }
                // The next track starts its marquee afresh, as the first track of a run does.
                player.Plays(0, 1, "C:\\b.mp3", c.after, 100);
                player.Later();
            }
            for (int32_t tick = 0; tick < 3; ++tick) {
                layout.layout.Tick();
            }
            shown[changed] = panel.Line(0);
        }
        EXPECT_EQ(shown[1], shown[0]) << c.after;
    }
}

TEST_F(ItemDrawing, AMarqueeFollowsTheCharacterSetOfEachDisplayRun) {
    // The same text on A00 and on A02 gives different codes; a run on A02 after one on A00
    // shows what a run on A02 alone shows.
    const std::string ini = Marquee("ÄBCDÉFGHÏJKL", 0, 10, 0, 0);
    std::string alone;
    {
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        panel.SetCharacterSet(CharacterSet::A02);
        layout.Load(ini, 40);
        layout.layout.Start(panel);
        layout.layout.Tick();
        layout.layout.Tick();  // where the other run's marquee stands after its second tick
        alone = panel.Line(0);
    }
    Run(ini);
    under.layout.Tick();
    const std::string onA00 = screen.Line(0);
    fakes::ScreenDisplay a02;
    a02.SetCharacterSet(CharacterSet::A02);
    under.layout.Start(a02);
    under.layout.Tick();
    EXPECT_NE(onA00, alone);
    EXPECT_EQ(a02.Line(0), alone);
}

TEST_F(ItemDrawing, ARightAlignedTextEndsAtItsAnchorWhateverItsCharacters) {
    // Character counts place the text: a multi-byte character at every kind of place in texts
    // shorter than, as long as and longer than eight bytes.
    struct Case {
        const char* text;
        const char* shown;  // the last columns of the line, one blank before the text
    };
    const Case cases[] = {
        {"é", " e"},
        {"123456é", " 123456e"},
        {"1234567é", " 1234567e"},
        {"12345678é", " 12345678e"},
        {"é12345678", " e12345678"},
        {"12345678ABCDEFGH", " 12345678ABCDEFGH"},
        {"12345678ABCDEFGHI", " 12345678ABCDEFGHI"},
        {"12345678ABCDEFGé", " 12345678ABCDEFGe"},
        {"12345678é1234567", " 12345678e1234567"},
        {"ÄÖÜ12345€x", " AOU12345?x"},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(std::string("[PlayTextItems]\nitem1=\"") + c.text +
                        "\"\n[PlayStringItems]\nstring1item1=101\n"
                        "[PlayItems]\nitem1=201\nitem1x=39\nitem1y=0\nitem1length=-1\n",
                    40);
        layout.layout.Start(panel);
        layout.layout.Tick();
        const std::string shown = c.shown;
        EXPECT_EQ(panel.Line(0).substr(40 - shown.size()), shown) << c.text;
    }
}

TEST_F(ItemDrawing, AWindowIsCutToThePanelAtLoad) {
    struct Case {
        int32_t x;
        int32_t length;
        const char* line0;  // columns 30 to 39
    };
    const Case cases[] = {
        {30, 20, "BCDEFGHIJK"},  // cut to 10 columns
        {39, 5, "         B"},   // cut to 1 column
        {40, 5, "          "},   // starts past the last column: 0 columns, nothing shown
        {45, 5, "          "},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(Marquee("ABCDEFGHIJKLMNO", c.x, c.length, 0, 0), 40);
        layout.layout.Start(panel);
        layout.layout.Tick();
        EXPECT_EQ(panel.Line(0).substr(30), c.line0) << "x " << c.x;
        EXPECT_EQ(panel.Line(1), std::string(40, ' ')) << "x " << c.x << ": the window wrapped";
        EXPECT_EQ(panel.Line(0).substr(0, 30), std::string(30, ' ')) << "x " << c.x;
    }
}

}  // namespace
}  // namespace dotmq
