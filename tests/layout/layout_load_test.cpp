// Loading the layout: the texts it takes from the file, the lists its items go to, the gaps
// and limits that end a section, and a second load.
#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace dotmq {
namespace {

using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;

// Writes small settings texts, loads them through the layout rig and checks what the layout then
// reports: field texts, list counts, composite strings and placed entries. Load alone fills these,
// so only the test of a second load also starts a display and ticks, because a composite's text is
// joined at a tick. A table-driven test loads into the same layout again and again, so it also
// relies on each Load replacing what the one before left.
std::string Numbered(const std::string& key, int32_t from, int32_t to, const std::string& value) {
    std::string lines;
    for (int32_t n = from; n <= to; ++n) {
        std::string name = key;
        // The key must hold a '#': without one, find gives npos and replace throws. Only the first
        // is replaced, so "string1item#" with 7 becomes "string1item7".
        name.replace(name.find('#'), 1, std::to_string(n));
        lines += name + "=" + value + "\n";
    }
    return lines;
}

class LayoutLoad : public ::testing::Test {
  protected:
    // Copied into a string so that comparisons are of characters, not of addresses.
    std::string Text(int32_t number) const { return under.layout.FieldText(number); }

    // Declared before the layout so that the scripted player and clock are in force while the
    // layout is built and until it is destroyed.
    PlayerScript script;
    LayoutUnderTest under;
};

TEST_F(LayoutLoad, TextItemsLoseOneTrailingQuote) {
    struct Case {
        const char* value;  // as written after item1=
        const char* text;
    };
    const Case cases[] = {
        {"Hello\"", "Hello"},   {"\"", ""},  // an empty text item; the section goes on
        {"\"Hi", "\"Hi"},                    // a leading quote stays
        {"\" / \"", " / "},                  // a quoted value loses its quotes as it is read
        {"Say \"\"", "Say \""},              // only one quote goes
    };
    for (const Case& c : cases) {
        // item2 shows that an item1 left empty by losing its quote still counts as present: were
        // it taken for a gap, 102 would be empty.
        under.Load(std::string("[PlayTextItems]\nitem1=") + c.value + "\nitem2=next\n", 40);
        EXPECT_EQ(Text(101), c.text) << c.value;
        EXPECT_EQ(Text(102), "next") << c.value;
    }
}

TEST_F(LayoutLoad, AGapEndsEachSection) {
    // Each section leaves out its second item and offers a third, which must not be read. The
    // strings have two such gaps: string 1 lacks item 2, so it keeps one field, and string 2 is
    // absent, so string 3 is never reached.
    under.Load(
        "[PlayTextItems]\nitem1=one\nitem3=three\n"
        "[PlayStringItems]\nstring1item1=101\nstring1item3=101\nstring3item1=101\n"
        "[PlayItems]\nitem1=5\nitem3=5\n"
        "[PlayStaticItems]\nitem1text=a\nitem3text=c\n",
        40);
    EXPECT_EQ(Text(101), "one");
    EXPECT_EQ(Text(102), "");
    const layout::Layout::Counts counts = under.layout.Loaded();
    EXPECT_EQ(counts.textItems, 1);
    EXPECT_EQ(counts.composites, 1);
    EXPECT_EQ(under.layout.Composite(0).FieldCount(), 1);
    EXPECT_EQ(counts.tickItems, 1);
    EXPECT_EQ(counts.staticItems, 1);
}

TEST_F(LayoutLoad, AStringWithoutItsFirstItemEndsTheStrings) {
    // string2item1 is complete in itself but is not reached, because the missing string1item1
    // already ends the list.
    under.Load("[PlayStringItems]\nstring1item2=5\nstring2item1=5\n", 40);
    EXPECT_EQ(under.layout.Loaded().composites, 0);
    under.Load("[PlayStringItems]\nstring1item1=5\nstring1item2=8\n", 40);
    ASSERT_EQ(under.layout.Loaded().composites, 1);
    EXPECT_EQ(under.layout.Composite(0).FieldCount(), 2);
    EXPECT_EQ(under.layout.Composite(0).Field(0), 5);
    EXPECT_EQ(under.layout.Composite(0).Field(1), 8);
}

TEST_F(LayoutLoad, EveryListStopsAtFifty) {
    under.Load("[PlayTextItems]\n" + Numbered("item#", 1, 51, "text") + "[PlayStringItems]\n" +
                   Numbered("string1item#", 1, 51, "101") + Numbered("string#item1", 2, 51, "101") +
                   "[PlayItems]\n" + Numbered("item#", 1, 51, "5") + "[PlayStaticItems]\n" +
                   Numbered("item#text", 1, 51, "label"),
               40);
    const layout::Layout::Counts counts = under.layout.Loaded();
    EXPECT_EQ(counts.textItems, 50);
    // Text items are numbered from 101, so the fiftieth is 150 and the refused one would have been
    // 151.
    EXPECT_EQ(Text(150), "text");
    EXPECT_EQ(Text(151), "");
    EXPECT_EQ(counts.composites, 50);
    EXPECT_EQ(under.layout.Composite(0).FieldCount(), 50);
    EXPECT_EQ(counts.tickItems, 50);
    EXPECT_EQ(counts.staticItems, 50);
}

TEST_F(LayoutLoad, MarqueesOfBothSectionsShareFiftyPlaces) {
    // Thirty field items and thirty labels, each with a length above 0, ask for 60 marquees; ten
    // find no place.
    under.Load("[PlayItems]\n" + Numbered("item#", 1, 30, "16") +
                   Numbered("item#length", 1, 30, "10") + "[PlayStaticItems]\n" +
                   Numbered("item#text", 1, 30, "label") + Numbered("item#length", 1, 30, "10"),
               40);
    EXPECT_EQ(under.layout.Loaded().scrollItems, 50);
}

// The account of what Load placed: each entry's kind and the columns a text of five
// characters covers from it, with the window cut to the panel and a right-aligned text ending
// at its column.
TEST_F(LayoutLoad, TheAccountOfEachEntryTellsWhereItsTextGoes) {
    using Kind = layout::PlacedEntry::Kind;
    struct Case {
        const char* entry;
        Kind kind;
        int64_t first;
        int64_t width;
    };
    // Worked for five characters on 40 columns: with length -1 the text ends at column 10 and so
    // starts at 10 - 5 + 1 = 6; a window of 20 at column 30 is cut to 40 - 30 = 10, and a bar at
    // 35 to 5. Without a length, 26 has no bar to draw and is unshown.
    const Case cases[] = {
        {"item1=16\nitem1x=3\n", Kind::Field, 3, 5},
        {"item1=16\nitem1x=10\nitem1length=-1\n", Kind::Field, 6, 5},
        {"item1=16\nitem1x=30\nitem1length=20\n", Kind::Marquee, 30, 10},
        {"item1=26\nitem1x=35\nitem1length=20\n", Kind::ProgressBar, 35, 5},
        {"item1=26\nitem1x=1\n", Kind::Unshown, 1, 0},
        {"item1=101\nitem1x=1\n", Kind::Unshown, 1, 0},
        {"item1=27\n", Kind::Unshown, 0, 0},
    };
    for (const Case& c : cases) {
        // Text item 101 is defined, so its entry is unshown because of its number and not for want
        // of a text.
        under.Load(std::string("[PlayTextItems]\nitem1=own\n[PlayItems]\n") + c.entry +
                       "[StopStaticItems]\nitem1text=Stopped\nitem1x=2\nitem1y=1\n",
                   40);
        const std::vector<layout::PlacedEntry>& placed = under.layout.Placed();
        // An unshown item still has its entry, so the stop screen's label is second in every case.
        // The size is asserted because the lines below index both.
        ASSERT_EQ(placed.size(), 2u) << c.entry;
        EXPECT_EQ(placed[0].kind, c.kind) << c.entry;
        const layout::Span span = layout::SpanOf(placed[0], 5);
        EXPECT_EQ(span.first, c.first) << c.entry;
        EXPECT_EQ(span.width, c.width) << c.entry;
        EXPECT_EQ(placed[1].screen, layout::Screen::Stop);
        EXPECT_EQ(placed[1].kind, Kind::Label);
        EXPECT_EQ(placed[1].label, "Stopped");
        EXPECT_EQ(placed[1].line, 1);
    }
}

TEST_F(LayoutLoad, FieldItemsGoToTheListOfTheirField) {
    struct Case {
        int32_t number;
        int32_t length;
        int32_t tick, track, scroll;
    };
    // A length of 0 or below leaves an item to the list of its field, as with 15 at -1 and 16 at
    // -7. A length above 0 makes it a marquee whatever its number, even 77.
    const Case cases[] = {
        {5, 0, 1, 0, 0},   {6, 0, 1, 0, 0},   {7, 0, 1, 0, 0},    {11, 0, 1, 0, 0},
        {15, -1, 1, 0, 0}, {18, 0, 1, 0, 0},  {21, 0, 1, 0, 0},   {23, 0, 1, 0, 0},
        {25, 0, 1, 0, 0},  {201, 0, 1, 0, 0},  // the one composite string loaded
        {0, 0, 0, 1, 0},   {8, 0, 0, 1, 0},   {9, 0, 0, 1, 0},    {10, 0, 0, 1, 0},
        {12, 0, 0, 1, 0},  {14, 0, 0, 1, 0},  {16, -7, 0, 1, 0},  {24, 0, 0, 1, 0},
        {101, 0, 0, 0, 0},  // a text item is never a field item
        {202, 0, 0, 0, 0},  // no second composite string
        {26, 0, 0, 0, 0},  {-5, 0, 0, 0, 0},  {102, 20, 0, 0, 1},  // any number can scroll
        {77, 3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Two text items and one string are loaded, so 101, 102 and 201 name something while 202
        // does not.
        under.Load(
            "[PlayTextItems]\nitem1=a\nitem2=b\n[PlayStringItems]\nstring1item1=5\n"
            "[PlayItems]\nitem1=" +
                std::to_string(c.number) + "\nitem1length=" + std::to_string(c.length) + "\n",
            40);
        const layout::Layout::Counts counts = under.layout.Loaded();
        EXPECT_EQ(counts.tickItems, c.tick) << c.number;
        EXPECT_EQ(counts.trackItems, c.track) << c.number;
        EXPECT_EQ(counts.scrollItems, c.scroll) << c.number;
    }
}

TEST_F(LayoutLoad, ASecondLoadStartsTheNumberingAgain) {
    under.Load("[PlayTextItems]\nitem1=first\nitem2=second\n[PlayStringItems]\nstring1item1=102\n",
               40);
    // One text fewer than before: 102 would still read "second" if the first load's texts were
    // kept.
    under.Load("[PlayTextItems]\nitem1=again\n[PlayStringItems]\nstring1item1=101\n", 40);
    EXPECT_EQ(Text(101), "again");
    EXPECT_EQ(Text(102), "");
    EXPECT_EQ(under.layout.Loaded().composites, 1);
    fakes::ScreenDisplay screen;
    under.layout.Start(screen);
    under.layout.Tick();
    EXPECT_EQ(Text(201), "again");
}

TEST_F(LayoutLoad, TextsAreCutTo499Characters) {
    const std::string longText(600, 'x');
    under.Load("[PlayTextItems]\nitem1=" + longText + "\n", 40);
    EXPECT_EQ(Text(101), std::string(499, 'x'));
}

TEST_F(LayoutLoad, FieldNumbersThatNameNothingGiveTheEmptyText) {
    under.Load("[PlayTextItems]\nitem1=a\n", 40);
    // These sit at the edges of the ranges: 100 is just below the first text item, 102 just past
    // the only one loaded, 150 the last place for one, and 201 the first composite, of which none
    // is loaded.
    for (int32_t number : {-1, 26, 100, 102, 150, 200, 201, 9999999}) {
        EXPECT_EQ(Text(number), "") << number;
    }
}

}  // namespace
}  // namespace dotmq
