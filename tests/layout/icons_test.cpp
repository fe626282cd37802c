// The status icons on the recording display: which custom characters the symbols take, the
// glyphs they get (built in or drawn in a "c%d" section), and what each icon cell shows as the
// player changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace dotmq {
namespace {

using layout::Symbol;
using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;
using Rows = std::vector<uint8_t>;

// Eight rows from top to bottom, five pixels each, with the leftmost pixel worth 16: 30 is 11110,
// so the fourth row lights all but the last column.
const Rows kPlay = {16, 24, 28, 30, 28, 24, 16, 0};
const Rows kBlock = {0, 31, 31, 31, 31, 31, 0, 0};
const Rows kPause = {0, 27, 27, 27, 27, 27, 27, 0};
const Rows kMono = {0, 0, 0, 27, 21, 21, 17, 0};
const Rows kStereo = {0, 2, 11, 18, 26, 10, 17, 0};
const Rows kFull = {31, 31, 31, 31, 31, 31, 31, 31};

// Holds one run for tests that need a single settings text. Tests that load a different text per
// case build their own player, layout and panel inside the loop, so no glyph or log entry carries
// over between cases.
class Icons : public ::testing::Test {
  protected:
    // Stops after the first draw. A test that expects anything from a tick must call Tick or Ticks
    // itself.
    void Run(const std::string& ini) {
        under.Load(ini, 40);
        under.layout.Start(screen);
    }
    std::vector<std::string> Defined() const {
        std::vector<std::string> defined;
        for (const std::string& entry : screen.log) {
            // Searching backwards from position 0 can only match at position 0, so this is a
            // "starts with" test on the log entry.
            if (entry.rfind("define", 0) == 0) {
                defined.push_back(entry);
            }
        }
        return defined;
    }

    PlayerScript script;
    LayoutUnderTest under;
    fakes::ScreenDisplay screen;
};

TEST_F(Icons, WithoutIconKeysSevenCharactersGetTheBuiltInGlyphsAndNothingIsDrawn) {
    Run("");
    EXPECT_EQ(Defined(), (std::vector<std::string>{"define 0", "define 1", "define 2", "define 3",
                                                   "define 4", "define 5", "define 6"}));
    // Indexed by character code. The block appears three times because shuffle and repeat share
    // the built-in glyph of stop; a settings file has to draw its own to tell them apart.
    const Rows expected[] = {kPlay, kBlock, kPause, kMono, kStereo, kBlock, kBlock};
    for (int32_t code = 0; code < 7; ++code) {
        EXPECT_EQ(screen.Glyph(code), expected[code]) << code;
    }
    under.Ticks(3);
    for (int32_t line = 0; line < 4; ++line) {
        EXPECT_EQ(screen.Line(line), std::string(40, ' '));
    }
}

TEST_F(Icons, CodeKeysTakeSymbolsOutOfTheNumbering) {
    struct Case {
        const char* keys;
        std::vector<int32_t> codes;  // play, stop, pause, mono, stereo, shuffle, repeat
        int32_t customChars;
    };
    // Symbols without a code key are numbered from 0 in the order of the list, with no gaps. With
    // pause at 80 and repeat at 82, play and stop keep 0 and 1, and mono, stereo and shuffle close
    // up to 2, 3 and 4, which makes five custom characters. The last case gives every symbol its
    // usual number by key, yet uses none: the key decides, not the value.
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6}, 7},
        {"iconplaychar=62\n", {62, 0, 1, 2, 3, 4, 5}, 6},
        {"iconpausechar=80\niconrepeatchar=82\n", {0, 1, 80, 2, 3, 4, 82}, 5},
        {"iconmonochar=333\n", {0, 1, 2, 77, 3, 4, 5}, 6},  // low 8 bits: 333 - 256 = 77
        {"iconplaychar=0\niconstopchar=1\niconpausechar=2\niconmonochar=3\n"
         "iconstereochar=4\niconshufflechar=5\niconrepeatchar=6\n",
         {0, 1, 2, 3, 4, 5, 6},
         0},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(std::string("[PlayItems]\n") + c.keys, 40);
        layout.layout.Start(panel);
        // A name before "::" is looked up among namespaces and types only, so the local variable
        // "layout" does not hide the namespace. The qualifier is needed, since plain Icons is the
        // fixture here.
        const layout::Icons& icons = layout.layout.GetIcons();
        std::vector<int32_t> codes;
        for (Symbol symbol : {Symbol::Play, Symbol::Stop, Symbol::Pause, Symbol::Mono,
                              Symbol::Stereo, Symbol::Shuffle, Symbol::Repeat}) {
            codes.push_back(icons.Code(symbol));
        }
        EXPECT_EQ(codes, c.codes) << c.keys;
        EXPECT_EQ(icons.CustomCharsUsed(), c.customChars) << c.keys;
    }
}

TEST_F(Icons, TheStopGlyphOfPlayIsNotDefinedWhenPlayHasACode) {
    Run("[PlayItems]\niconplaychar=62\n");
    // Taking play out moves each later symbol down by one, so stop goes from 1 to 0 and repeat
    // from 6 to 5.
    EXPECT_EQ(screen.Glyph(0), kBlock);  // stop took character 0
    EXPECT_EQ(screen.Glyph(5), kBlock);  // repeat, the last
    EXPECT_EQ(Defined().size(), 6u);
}

TEST_F(Icons, GlyphSectionsGiveTheirRowsOrFallBackWhole) {
    const std::string fullRows =
        "0=11111\n1=11111\n2=11111\n3=11111\n4=11111\n5=11111\n"
        "6=11111\n7=11111\n";
    struct Case {
        const char* name;
        std::string section;
        Rows stopGlyph;
    };
    // The first five characters of a row count, and only a '1' sets a pixel: 1"1x1 reads as 10101,
    // which is 21, and junk with a '1' in fourth place gives 2. Tabs before the digits are dropped
    // first, or the row with two tabs would give 7 instead of 31. One missing or short row
    // discards the whole section, not just that row.
    const Case cases[] = {
        {"all rows", fullRows, kFull},
        {"row 5 missing", "0=11111\n1=11111\n2=11111\n3=11111\n4=11111\n6=11111\n7=11111\n",
         kBlock},
        {"row 5 short", "0=11111\n1=11111\n2=11111\n3=11111\n4=11111\n5=111\n6=11111\n7=11111\n",
         kBlock},
        {"long rows count five",
         "0=10101xyz\n1=01010111\n2=1\"1x1 \n3=00000\n4=11111\n5=10001\n6=01110\n7=00100\n",
         {21, 10, 21, 0, 31, 17, 14, 4}},
        {"binary junk",
         "0=\x01\xff\x80\x31\x7f\n1=\x31\x31\x31\x31\x31\n2=\t\t11111\n"
         "3=\xe4\xf6\xfc\xdf\x31\n4=11111\n5=11111\n6=11111\n7=11111\n",
         {2, 31, 31, 1, 31, 31, 31, 31}},
        {"no section", "", kBlock},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load("[PlayItems]\niconstop=3\n[c3]\n" + c.section, 40);
        layout.layout.Start(panel);
        // Stop is character 1 here because play has no code key and takes 0.
        EXPECT_EQ(panel.Glyph(1), c.stopGlyph) << c.name;
    }
}

TEST_F(Icons, SectionNumbersFrom1000OrBelow0StandForTheBuiltInGlyph) {
    for (const char* number : {"1000", "1200", "-1", "9999"}) {
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        // The file does contain a full [c1000] section, so a lookup that accepted 1000 would show
        // solid rows instead of the built-in glyph.
        layout.Load(std::string("[PlayItems]\niconshuffle=") + number + "\niconmono=" + number +
                        "\n[c1000]\n0=11111\n1=11111\n2=11111\n3=11111\n4=11111\n5=11111\n"
                        "6=11111\n7=11111\n",
                    40);
        layout.layout.Start(panel);
        EXPECT_EQ(panel.Glyph(5), kBlock) << number;
        EXPECT_EQ(panel.Glyph(3), kMono) << number;
    }
}

TEST_F(Icons, ThePlayStatusIconFollowsThePlayer) {
    Run("[PlayItems]\niconx=0\nicony=0\n");
    struct Case {
        intptr_t status;
        uint8_t shown;
    };
    // Status 1 shows play and 3 shows pause; both 0 and 2 show stop. The return to 1 at the end
    // checks that the icon also leaves the stop symbol again.
    const Case cases[] = {{1, 0}, {3, 2}, {0, 1}, {2, 1}, {1, 0}};
    for (const Case& c : cases) {
        script.Status(c.status);
        under.layout.Tick();
        EXPECT_EQ(screen.Cell(0, 0), c.shown) << "status " << c.status;
    }
}

TEST_F(Icons, ShuffleAndRepeatShowTheirSymbolOrABlank) {
    screen.SetTranslation(' ', '_');  // the blank of an icon that is off is translated
    Run("[PlayItems]\nshufflex=10\nshuffley=2\nrepeatx=11\nrepeaty=2\n");
    under.layout.Tick();
    EXPECT_EQ(screen.Line(2).substr(10, 2), "__");
    script.Shuffle(true);
    script.Later();
    under.layout.Tick();
    // The hex escape ends at '_' because that is no hex digit. A following letter from A to F
    // would be read as part of the character code.
    EXPECT_EQ(screen.Line(2).substr(10, 2), std::string("\x05_"));
    script.Repeat(true);
    script.Shuffle(false);
    script.Later();
    under.layout.Tick();
    EXPECT_EQ(screen.Line(2).substr(10, 2), std::string("_\x06"));
}

// Mono is one channel; no count at all (before the first track, or a player that never says)
// shows neither symbol.
TEST_F(Icons, TheChannelIconShowsMonoForOneChannelAndNothingWithoutACount) {
    struct Case {
        bool track;  // a track is seen at the first draw
        intptr_t channels;
        uint8_t shown;
    };
    // Any count above one shows stereo, as the case of 6 channels checks; 0 and -1 both leave the
    // cell blank.
    const Case cases[] = {
        {false, 0, ' '}, {true, 0, ' '}, {true, -1, ' '}, {true, 1, 3}, {true, 2, 4}, {true, 6, 4},
    };
    for (const Case& c : cases) {
        PlayerScript player;
        if (c.track) {
            player.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Band - Song", 200, c.channels);
        }
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load("[PlayItems]\nsticonx=39\nsticony=3\n", 40);
        layout.layout.Start(panel);
        // Checked with no tick in between: the channel icon is already drawn by Start.
        EXPECT_EQ(panel.Cell(39, 3), c.shown) << c.channels << " channels";
    }
}

TEST_F(Icons, IconsWithHalfAPositionAreNotDrawn) {
    Run("[PlayItems]\niconx=3\nshufflex=4\nshuffley=-1\nrepeatx=9999999\nrepeaty=0\n"
        "sticony=2\n");
    // With both modes off, an icon drawn by mistake would write a blank and go unnoticed. Switched
    // on, it would leave character 5 or 6 in a line expected to be empty.
    script.Shuffle(true);
    script.Repeat(true);
    under.Ticks(2);
    for (int32_t line = 0; line < 4; ++line) {
        EXPECT_EQ(screen.Line(line), std::string(40, ' ')) << line;
    }
}

}  // namespace
}  // namespace dotmq
