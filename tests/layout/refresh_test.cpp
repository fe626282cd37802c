// The refresh cycle on the recording display: composite strings rebuilt at every tick in
// buffers that grow, what a tick leaves alone, the redraw after a new track, and a display run
// with an empty playlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace dotmq {
namespace {

using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;

// Loads a layout, starts it on a recording screen, moves it on tick by tick and compares the
// screen's lines, the composite buffers' capacities and the order of the writes. The player's
// script is set before the start, because starting already draws labels and track items, while
// tick-list items wait for the first tick. Two tests give the layout a buffer source that can
// refuse memory, to see what a composite shows without it and how it recovers.
const char kThirtyTitle[] = "A Title Of Thirty Characters!!";  // 30 characters

// Composite buffers from the heap, refused from the moment the test says so.
class RefusingBuffers final : public layout::BufferSource {
  public:
    // Counts each refusal, so a test can tell how often the layout asked in vain.
    char* Allocate(size_t bytes) override {
        if (refuse) {
            ++refused;
            return nullptr;
        }
        return layout::HeapBuffers().Allocate(bytes);
    }
    // Passed on even while allocation is refused, so buffers handed out earlier can still go back
    // to the heap they came from.
    void Release(char* buffer) override { layout::HeapBuffers().Release(buffer); }
    bool refuse = false;
    int32_t refused = 0;
};

class Refresh : public ::testing::Test {
  protected:
    // Load comes first, since Start draws what Load placed; the width comes from the screen so
    // that windows are cut to the panel really drawn on.
    void Run(const std::string& ini) {
        under.Load(ini, screen.Columns());
        under.layout.Start(screen);
    }
    // Writes on the panel behind the layout's back: the marks last until the layout draws there
    // again, which makes a redraw visible.
    void Scribble(int32_t x, int32_t y, const char* text) {
        screen.SetCursor(x, y);
        screen.PutString(text, kNoTranslation);
    }

    PlayerScript script;
    LayoutUnderTest under;
    fakes::ScreenDisplay screen;
};

TEST_F(Refresh, ACompositeStringJoinsItsFieldsAtEveryTick) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", "Band - Song", 4 * 60 + 56);
    // 83000 ms is 01:23, and the track's 4 * 60 + 56 = 296 seconds are 04:56. The later 84500 ms
    // shows as 01:24, cut to whole seconds and not rounded.
    script.At(83000);
    Run("[PlayTextItems]\nitem1=\" / \"\n"
        "[PlayStringItems]\nstring1item1=5\nstring1item2=101\nstring1item3=8\n"
        "[PlayItems]\nitem1=201\nitem1x=0\nitem1y=2\n");
    EXPECT_EQ(screen.Line(2), std::string(40, ' ')) << "tick-list items wait for the first tick";
    under.layout.Tick();
    EXPECT_EQ(screen.Line(2).substr(0, 14), "01:23 / 04:56 ");
    script.At(84500);
    under.layout.Tick();
    EXPECT_EQ(screen.Line(2).substr(0, 14), "01:24 / 04:56 ");
}

TEST_F(Refresh, AMarqueeFollowsItsCompositeStringIntoALargerBuffer) {
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", kThirtyTitle, 200);
    Run("[PlayStringItems]\nstring1item1=16\n"
        "[PlayItems]\nitem1=201\nitem1x=0\nitem1y=1\nitem1length=10\n"
        "item1ScrollDelay=0\nitem1ScrollEndDelay=0\nitem1ScrollType=1\n"
        "item2=201\nitem2x=5\nitem2y=3\n");
    // The title's 30 characters and their ending zero need 31 bytes, so the first tick has to
    // replace this buffer. Both items must then read the new one.
    EXPECT_EQ(under.layout.Composite(0).Capacity(), 20u);
    under.layout.Tick();
    EXPECT_EQ(under.layout.Composite(0).Capacity(), 70u);
    // With both delays 0 the marquee steps within the first tick, so the window already starts at
    // the title's second character, the space.
    EXPECT_EQ(screen.Line(1).substr(0, 10), " Title Of ");
    EXPECT_EQ(screen.Line(3).substr(5, 30), kThirtyTitle);
    under.layout.Tick();
    EXPECT_EQ(screen.Line(1).substr(0, 10), "Title Of T");
    EXPECT_EQ(under.layout.Composite(0).Capacity(), 70u) << "a buffer that fits stays";
}

TEST_F(Refresh, APieceThatFindsNoMemoryIsLeftOutForThatTickOnly) {
    // Declared before the layout, which takes it by reference, so that it outlives the layout.
    RefusingBuffers buffers;
    LayoutUnderTest refusing(buffers);
    script.Plays(0, 1, "C:\\Music\\Band\\song.mp3", kThirtyTitle, 200);
    refusing.Load(
        "[PlayTextItems]\nitem1=<\nitem2=>\n"
        "[PlayStringItems]\nstring1item1=101\nstring1item2=16\nstring1item3=102\n"
        "[PlayItems]\nitem1=201\nitem1x=0\nitem1y=0\n",
        40);
    refusing.layout.Start(screen);
    // Refusal begins only after the start, when the composite already has its first 20 bytes. "<"
    // and ">" fit in those; the title between them needs more, is refused once and left out.
    buffers.refuse = true;
    refusing.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 4), "<>  ");
    EXPECT_EQ(buffers.refused, 1);
    EXPECT_EQ(refusing.layout.Composite(0).Capacity(), 20u);
    buffers.refuse = false;
    refusing.layout.Tick();
    // The join starts afresh at this tick, so the title is back in its place: 1 + 30 + 1
    // characters and a blank make the 33 compared.
    EXPECT_EQ(screen.Line(0).substr(0, 33), std::string("<") + kThirtyTitle + "> ");
}

TEST_F(Refresh, ACompositeWithoutAnyBufferShowsNothingUntilOneCanBeHad) {
    RefusingBuffers buffers;
    buffers.refuse = true;  // not even the first 20 bytes
    LayoutUnderTest refusing(buffers);
    refusing.Load(
        "[PlayTextItems]\nitem1=abc\n[PlayStringItems]\nstring1item1=101\n"
        "[PlayItems]\nitem1=201\nitem1x=0\nitem1y=0\n"
        "item2=201\nitem2x=0\nitem2y=1\nitem2length=10\n",
        40);
    refusing.layout.Start(screen);
    refusing.layout.Tick();
    EXPECT_EQ(screen.Line(0), std::string(40, ' '));
    buffers.refuse = false;
    refusing.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 4), "abc ");
    // A text shorter than its marquee window is centred: of the 7 spare columns 4 go left and 3
    // right.
    EXPECT_EQ(screen.Line(1).substr(0, 10), "    abc   ");
}

TEST_F(Refresh, ACompositeTakesInLowerStringsOfThisTickHigherOnesOfTheLastAndNotItself) {
    Run("[PlayTextItems]\nitem1=>\n"
        "[PlayStringItems]\n"
        "string1item1=101\nstring1item2=201\nstring1item3=202\n"  // >, itself, 202
        "string2item1=201\nstring2item2=101\n"                    // 201, >
        "[PlayItems]\nitem1=201\nitem1x=0\nitem1y=0\nitem2=202\nitem2x=0\nitem2y=1\n");
    // Strings are joined in rising order. In this tick 201 finds 202 still empty and gives ">",
    // then 202 takes that in and gives ">>". In the next, 201 is ">" and the old ">>", and 202
    // adds one more to make four.
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 6), ">     ");
    EXPECT_EQ(screen.Line(1).substr(0, 6), ">>    ");
    under.layout.Tick();
    EXPECT_EQ(screen.Line(0).substr(0, 6), ">>>   ");
    EXPECT_EQ(screen.Line(1).substr(0, 6), ">>>>  ");
}

TEST_F(Refresh, TwoStringsThatTakeEachOtherInStopGrowingAtTheirLimit) {
    const std::string piece(499, 'x');
    Run("[PlayTextItems]\nitem1=" + piece +
        "\n[PlayStringItems]\nstring1item1=202\nstring1item2=101\n"
        "string2item1=201\nstring2item2=101\n"
        "[PlayItems]\nitem1=202\nitem1x=0\nitem1y=0\nitem1length=40\nitem1ScrollType=1\n");
    // Each tick would add two pieces, 998 characters, to string 202, which makes 39920 after forty
    // if nothing stopped it.
    under.Ticks(40);
    const size_t length = std::strlen(under.layout.FieldText(202));
    EXPECT_LE(length, layout::kCompositeTextLimit);
    // The lower bound shows that the strings did grow up to the limit; it allows for less than two
    // pieces of unused room.
    EXPECT_GT(length, layout::kCompositeTextLimit - 2 * piece.size());
    EXPECT_EQ(screen.Line(0), std::string(40, 'x'));
}

TEST_F(Refresh, ATickWithoutANewTrackLeavesStaticAndTrackItemsAlone) {
    script.Plays(0, 3, "C:\\Music\\Band\\song.mp3", "Band - Song", 200);
    Run("[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\n"
        "[PlayStaticItems]\nitem1text=Now:\nitem1x=20\nitem1y=3\n");
    EXPECT_EQ(screen.Line(0).substr(0, 12), "Band - Song ");
    EXPECT_EQ(screen.Line(3).substr(20, 5), "Now: ");
    Scribble(0, 0, "####");
    Scribble(20, 3, "####");
    // The marks must survive these ticks: "####" covers "Band" and leaves " - Song" from the first
    // drawing.
    under.Ticks(3);
    EXPECT_EQ(screen.Line(0).substr(0, 12), "#### - Song ");
    EXPECT_EQ(screen.Line(3).substr(20, 5), "#### ");
}

TEST_F(Refresh, ANewTrackBlanksTheMarqueesRedrawsTrackItemsAndRestartsTheMarquees) {
    struct Case {
        int32_t delay;
        int32_t endDelay;
        const char* window;  // the title's marquee right after the new track
    };
    // The sum of the two delays decides: 2 + 3 = 5 lets the new title rest at its start, while 0 +
    // 0 and 3 - 4 = -1 let it step by one character in the same tick.
    const Case cases[] = {
        {2, 3, "QRSTUVWXYZ"},   // at its start, resting
        {0, 0, "RSTUVWXYZ0"},   // delays summing to 0: the first step at once
        {3, -4, "RSTUVWXYZ0"},  // below 0 too
    };
    for (const Case& c : cases) {
        // Each case has its own player, layout and panel, so no marquee position or log carries
        // over from the case before.
        PlayerScript player;
        player.Plays(0, 2, "C:\\Music\\Band\\one.mp3", "ABCDEFGHIJKLMNOP", 100, 1);
        LayoutUnderTest layout;
        fakes::ScreenDisplay panel;
        layout.Load(
            "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\nitem1length=10\n"
            "item1ScrollDelay=" +
                std::to_string(c.delay) + "\nitem1ScrollEndDelay=" + std::to_string(c.endDelay) +
                "\nitem2=16\nitem2x=0\nitem2y=2\n"
                "item3=13\nitem3x=39\nitem3y=1\nitem3length=12\n"  // cut to 1 column
                "sticonx=39\nsticony=3\n",
            40);
        layout.layout.Start(panel);
        EXPECT_EQ(panel.Cell(39, 3), 3) << "mono";
        layout.Ticks(30);
        // Had the marquee not left its start, the restart checked below would prove nothing.
        ASSERT_NE(panel.Line(0).substr(0, 10), "ABCDEFGHIJ") << "the marquee moved";

        player.Plays(1, 2, "C:\\Music\\Band\\two.mp3", "QRSTUVWXYZ0123456", 100, 2);
        // Only the size of this copy is used: it marks where the log of the next tick begins.
        std::vector<std::string> before = panel.log;
        layout.layout.Tick();
        std::vector<std::string> writes(panel.log.begin() + static_cast<long>(before.size()),
                                        panel.log.end());
        EXPECT_EQ(writes.at(0), "cursor 0,0") << "the window is blanked first";
        // Ten blanks, one for each column of the window, must be among the first twelve entries,
        // so the old title is gone before anything new is drawn.
        EXPECT_EQ(std::count(writes.begin(), writes.begin() + 12, "write 20"), 10);
        EXPECT_EQ(panel.Line(0).substr(0, 10), c.window) << c.delay << "/" << c.endDelay;
        EXPECT_EQ(panel.Line(2).substr(0, 18), "QRSTUVWXYZ0123456 ");
        EXPECT_EQ(panel.Cell(39, 3), 4) << "stereo";
    }
}

TEST_F(Refresh, AnEmptyPlaylistShowsTheFieldsAsTheyStand) {
    // Plays is not called, so the script names no track. The three items are track items, drawn by
    // the start itself, and no tick is needed.
    Run("[PlayItems]\nitem1=9\nitem1x=0\nitem1y=0\nitem2=8\nitem2x=5\nitem2y=0\n"
        "item3=16\nitem3x=0\nitem3y=1\n");
    EXPECT_EQ(screen.Line(0).substr(0, 11), "1    00:00 ");
    EXPECT_EQ(screen.Line(1), std::string(40, ' '));
}

}  // namespace
}  // namespace dotmq
