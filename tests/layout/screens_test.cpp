// The Stop and Pause screens, the progress bar and strings that leave out a text after an
// empty field, as the recording display shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace dotmq {
namespace {

using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;

constexpr intptr_t kStopped = 0;
constexpr intptr_t kPaused = player::kStatusPaused;
constexpr intptr_t kPlaying = player::kStatusPlaying;

// The tests without a case table share this fixture's one player, layout and display. The
// table-driven tests leave these members idle and build a fresh set for each case, because cells,
// marquee positions and defined glyphs would otherwise carry over from one case to the next.
class Screens : public ::testing::Test {
  protected:
    // The player has to be scripted before this call, since Start already draws for the state it
    // finds. No Tick happens here, so a test can look at the first draw on its own.
    void Run(const std::string& ini) {
        under.Load(ini, screen.Columns());
        under.layout.Start(screen);
    }
    // Compares whole log entries, so a count for 5 does not take in an entry such as "define 15".
    int32_t Defines(int32_t code) const {
        return static_cast<int32_t>(
            std::count(screen.log.begin(), screen.log.end(), "define " + std::to_string(code)));
    }

    PlayerScript script;
    LayoutUnderTest under;
    fakes::ScreenDisplay screen;
};

// A title and a label while playing, the clock and another label while stopped; the play
// status icon in the last column of line 0, from the Play section, on every screen.
const char kPlayAndStop[] =
    "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\niconx=39\nicony=0\n"
    "[PlayStaticItems]\nitem1text=Playing\nitem1x=0\nitem1y=1\n"
    "[StopItems]\nitem1=15\nitem1x=0\nitem1y=0\n"
    "[StopStaticItems]\nitem1text=Stopped\nitem1x=0\nitem1y=1\n";
// With neither Stop section present, a stopped player has no screen of its own here and the Play
// screen has to serve.
const char kWithPause[] =
    "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\niconx=39\nicony=0\n"
    "[PlayStaticItems]\nitem1text=Playing\nitem1x=0\nitem1y=1\n"
    "[PauseItems]\nitem1=5\nitem1x=0\nitem1y=0\n"
    "[PauseStaticItems]\nitem1text=Paused\nitem1x=0\nitem1y=1\n";

// One poll of the player: the status it reports and the two lines expected after a single Tick.
// The texts are padded to 12 columns, so remains of a longer text from the screen before would
// fail the comparison.
struct Step {
    intptr_t status;
    const char* line0;  // the first 12 columns
    const char* line1;
};
struct StateCase {
    const char* name;
    const char* ini;
    std::vector<Step> steps;
};

TEST_F(Screens, EachStateShowsItsOwnScreenFromTheTickOfThePollThatSeesIt) {
    // A state without its own screen falls back to Play whichever screen was up. The second case
    // ends with a pause straight after a stop to show that the Stop screen is not simply kept.
    const StateCase cases[] = {
        {"play, stop, play",
         kPlayAndStop,
         {{kPlaying, "Song Title  ", "Playing     "},
          {kStopped, "09:05:09pm  ", "Stopped     "},
          {kPlaying, "Song Title  ", "Playing     "}}},
        {"pause without a Pause screen stays on Play",
         kPlayAndStop,
         {{kPlaying, "Song Title  ", "Playing     "},
          {kPaused, "Song Title  ", "Playing     "},
          {kStopped, "09:05:09pm  ", "Stopped     "},
          {kPaused, "Song Title  ", "Playing     "}}},
        {"pause with a Pause screen, stop without one",
         kWithPause,
         {{kPlaying, "Song Title  ", "Playing     "},
          {kPaused, "01:23       ", "Paused      "},
          {kStopped, "Song Title  ", "Playing     "},
          {kPaused, "01:23       ", "Paused      "},
          {kPlaying, "Song Title  ", "Playing     "}}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        player.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Song Title", 200);
        // 83000 ms is 1 minute 23 seconds, the "01:23" that item 5 shows on the Pause screen.
        player.At(83000);
        layout.Load(c.ini, panel.Columns());
        layout.layout.Start(panel);
        // The steps of one case run on the same layout, so each starts from the screen the
        // previous one left. A single Tick per step means a change may not take a second poll to
        // appear.
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.status);
            player.Status(step.status);
            layout.layout.Tick();
            EXPECT_EQ(panel.Line(0).substr(0, 12), step.line0);
            EXPECT_EQ(panel.Line(1).substr(0, 12), step.line1);
        }
    }
}

TEST_F(Screens, AFileWithoutStopOrPauseSectionsNeverRedrawsOnAChangeOfState) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Song Title", 200);
    Run(kWithPause);
    under.layout.Tick();
    // The mark goes straight to the display, in cells no item of this layout uses. Only a clearing
    // of the screen could remove it, so its survival shows that no change of screen took place.
    screen.SetCursor(30, 2);
    screen.PutString("####", kNoTranslation);
    script.Status(kStopped);
    under.Ticks(2);
    EXPECT_EQ(under.layout.Shown(), layout::Screen::Play);
    EXPECT_EQ(screen.Line(2).substr(30, 4), "####") << "no Stop screen: nothing is cleared";
}

TEST_F(Screens, TheIconsOfPlayItemsShowOnEveryScreen) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Song Title", 200);
    Run(kPlayAndStop);
    const layout::Icons& icons = under.layout.GetIcons();
    under.layout.Tick();
    // The expected character is asked of the layout's icon set, not written as a number, because
    // the codes are assigned when the layout is set up.
    EXPECT_EQ(screen.Cell(39, 0), icons.Code(layout::Symbol::Play));
    script.Status(kStopped);
    under.layout.Tick();
    EXPECT_EQ(screen.Cell(39, 0), icons.Code(layout::Symbol::Stop));
}

TEST_F(Screens, AStoppedPlayerAtTheStartGetsTheStopScreenAtTheFirstDraw) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Song Title", 200);
    script.Status(kStopped);
    Run(kPlayAndStop);
    EXPECT_EQ(screen.Line(1).substr(0, 8), "Stopped ");
    EXPECT_EQ(screen.Line(0).substr(0, 10), std::string(10, ' ')) << "no Play item is drawn";
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 10), "09:05:09pm");
}

TEST_F(Screens, MarqueesOfTheScreenShownStartAtTheirFirstPosition) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "A Title Longer Than Its Window", 200);
    Run("[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\nitem1length=10\n"
        "item1ScrollDelay=1\nitem1ScrollEndDelay=0\n"
        "[StopStaticItems]\nitem1text=A Stop Label Longer Too\nitem1x=0\nitem1y=0\n"
        "item1length=10\nitem1ScrollDelay=1\nitem1ScrollEndDelay=0\n");
    // After seven ticks the window of 10 starts at offset 3 of the title, past "A T".
    under.Ticks(7);
    EXPECT_EQ(screen.Line(0).substr(0, 10), "itle Longe") << "the Play marquee has moved on";
    script.Status(kStopped);
    under.layout.Tick();
    // Twelve columns are compared for a window of 10: the two blanks show that the label is cut at
    // its length.
    EXPECT_EQ(screen.Line(0).substr(0, 12), "A Stop Lab  ");
    // Moves the Stop label on and gives the Play marquee time to be wrong: on return it must begin
    // at offset 0, not resume at 3.
    under.Ticks(6);
    script.Status(kPlaying);
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 12), "A Title Lo  ");
}

// A bar of 4 cells, 20 dot columns, with the default character 7.
TEST_F(Screens, TheProgressBarLightsThePartPlayedInDotColumns) {
    struct BarCase {
        const char* name;
        intptr_t elapsedMs;
        intptr_t lengthSeconds;
        std::string cells;
        // Zero means that no partly lit cell is expected, and the glyph is then not checked.
        uint8_t partialRow;  // the glyph row of character 7 when one is shown
    };
    const std::string full(1, '\xFF');
    // Columns are rounded down. 37 % of 20 is 7.4, so 7: one full cell of 5 and 2 more, lit from
    // the left as binary 11000, 0x18. 99 % gives 19.8, so 19: three cells and 4 columns, 11110 or
    // 0x1E.
    const BarCase cases[] = {
        {"0 %", 0, 100, "    ", 0},
        {"37 %: one cell and 2 of the next cell's 5 columns", 37000, 100, full + "\x07  ", 0x18},
        {"99 %: three cells and 4 columns", 99000, 100, full + full + full + "\x07", 0x1E},
        {"100 %", 100000, 100, full + full + full + full, 0},
        {"past the end", 150000, 100, full + full + full + full, 0},
        {"a stream without a length", 37000, -1, "    ", 0},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        player.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Song", c.lengthSeconds);
        player.At(c.elapsedMs);
        layout.Load("[PlayItems]\nitem1=26\nitem1x=2\nitem1y=3\nitem1length=4\n", panel.Columns());
        layout.layout.Start(panel);
        layout.layout.Tick();
        // The two blanks on each side show that the bar keeps to columns 2 to 5.
        EXPECT_EQ(panel.Line(3).substr(0, 8), "  " + c.cells + "  ");
        if (c.partialRow != 0) {
            EXPECT_EQ(panel.Glyph(7), std::vector<uint8_t>(8, c.partialRow));
        }
    }
}

TEST_F(Screens, TheBarsCharacterIsDefinedAgainOnlyWhenItsColumnsChange) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Song", 100);
    script.At(37000);
    // The icons take characters 0 to 6 at the start; the bar gets one of the user's choice.
    Run("[PlayItems]\nProgressBarChar=5\niconshufflechar=42\niconrepeatchar=43\n"
        "item1=26\nitem1x=0\nitem1y=0\nitem1length=4\n");
    // Start alone does not define the bar's character; the first Tick that needs a partial cell
    // does.
    EXPECT_EQ(Defines(5), 0);
    under.Ticks(3);
    EXPECT_EQ(Defines(5), 1);
    script.At(37500);  // 7.5 of 20 columns: still 2 in the partial cell
    under.layout.Tick();
    EXPECT_EQ(Defines(5), 1);
    script.At(40000);  // 8 columns
    under.layout.Tick();
    // 8 columns are one full cell and 3 more, binary 11100, which is the 0x1C expected in every
    // row below.
    EXPECT_EQ(Defines(5), 2);
    EXPECT_EQ(screen.Cell(1, 0), 5);
    EXPECT_EQ(screen.Glyph(5), std::vector<uint8_t>(8, 0x1C));
}

TEST_F(Screens, AStringThatSkipsEmptyLeavesOutTheTextAfterAnEmptyField) {
    struct SkipCase {
        const char* name;
        const char* path;  // the artist is the folder; a file in a drive's root has none
        const char* skip;
        const char* shown;
    };
    const SkipCase cases[] = {
        {"an artist", "C:\\Music\\Band\\song.mp3", "1", "Band - Song "},
        {"no artist, skipping", "C:\\song.mp3", "1", "Song        "},
        {"no artist, not skipping", "C:\\song.mp3", "0", " - Song     "},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScript player;
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        player.Plays(0, 1, c.path, "Song", 100);
        // String 1 joins the artist, text 1 and the title, and item 201 puts it on the screen. The
        // text is quoted in the settings and arrives with its outer spaces, as the leading blank
        // of the last case shows.
        layout.Load(std::string("[PlayTextItems]\nitem1=\" - \"\n"
                                "[PlayStringItems]\nstring1item1=17\nstring1item2=101\n"
                                "string1item3=16\nstring1skipempty=") +
                        c.skip + "\n[PlayItems]\nitem1=201\n",
                    panel.Columns());
        layout.layout.Start(panel);
        layout.layout.Tick();
        EXPECT_EQ(panel.Line(0).substr(0, 12), c.shown);
    }
}

}  // namespace
}  // namespace dotmq
