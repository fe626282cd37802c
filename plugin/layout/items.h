// The layout's items and their drawing: field items aligned at an anchor, scrolling items that
// bounce or loop in a window (or stand centred when the text fits), and fixed labels.
//
// Drawing goes through SetCursor, PutChar, PutText and PutCodes of the display it is given. Texts
// and separators are written as the codes of the display's character set, blanks through its
// translation table. Every position handed to the display is first brought onto its grid, so no
// sum of a far-off anchor and a length can overflow, and nothing lands outside the grid.
//
// Threads: whoever owns the layout, one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "plugin/display/char_display.h"

namespace dotmq::layout {

constexpr int32_t kNoComposite = -1;  // the item's text is not a composite string's
constexpr int32_t kBouncing = 0;      // the scroll type of a marquee that goes back and forth
// The longest pause of a marquee, in ticks: the scroll delays' 16-bit range, so a pause and an
// end delay together stay far inside the tick counter.
constexpr int32_t kMostScrollPause = INT16_MAX;

// A text drawn without scrolling, at the first draw, after a new track or at every tick.
struct FieldItem {
    int32_t x = 0;  // anchor column: the first column, or the last when right-aligned
    int32_t y = 0;
    bool rightAligned = false;
    const char* text = nullptr;        // a player field's text or a composite string's
    int32_t composite = kNoComposite;  // index of the composite string the text belongs to
    int32_t lastLength = 0;            // the text's length at the previous draw
};

// A marquee: a text that moves through a window of `length` columns when it is longer.
struct ScrollItem {
    int16_t scrollDelay = 0;  // ticks between two steps
    int16_t endDelay = 0;     // extra ticks of rest at the start (and at each end when bouncing)
    // Ticks of rest added at each end of a bouncing text and at each start of a looping one,
    // 0 to kMostScrollPause.
    int32_t pause = 0;
    bool once = false;     // the text goes through once, then rests at its start until it changes
    bool restart = false;  // a change of text puts the marquee back to its start
    int32_t x = 0;         // the window's first column
    int32_t y = 0;
    int32_t length = 0;          // the window's width in columns; cut to the panel by ResetScroll
    const char* text = nullptr;  // a field's text, or ownText
    int32_t composite = kNoComposite;
    std::string ownText;  // the label of an item from "PlayStaticItems"
    // Drawn between the end of a looping text and its beginning: the file's text as the layout
    // keeps its texts (UTF-8, tidied), and room for its codes, one a character.
    std::string separator;
    std::unique_ptr<uint8_t[]> separatorCodes;
    int32_t separatorLength = 0;     // characters; 0 for none, or when its codes had no room
    bool separatorFolded = false;    // separatorCodes hold it folded to the display's set
    int32_t scrollType = kBouncing;  // any other value loops

    int32_t position = 0;     // index of the first character shown
    int32_t tickCounter = 0;  // ticks up to the next step; below 0 while resting
    bool forward = true;      // bouncing: the window moves right over the text
    bool passDone = false;    // once: back at the start after its pass, resting until a change
    int32_t lastLength = 0;   // the text's length at the previous centred draw

    // The text as it was last folded (foldedBytes bytes), the character set it was folded to
    // and its codes, one a character: the window is rewritten at every tick while the text
    // seldom changes. Both buffers hold foldCapacity bytes, a code takes at least a byte of
    // the text, and they only grow, from the heap without throwing.
    std::unique_ptr<char[]> foldedText;
    std::unique_ptr<uint8_t[]> codes;
    size_t foldCapacity = 0;
    size_t foldedBytes = 0;
    int32_t codeCount = 0;
    CharacterSet foldedSet = CharacterSet::A00;
};

// A fixed label, drawn once at the first draw.
struct StaticItem {
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
};

// A progress bar: `length` cells from column x of line y (cut to the panel when loaded), lit
// from the left as far as the track has been played.
struct ProgressBar {
    int32_t x = 0;
    int32_t y = 0;
    int32_t length = 0;
};
constexpr int32_t kNoGlyph = -1;  // a bar's character not yet given a glyph on this display run

// Rewrites the item whole at its anchor; blanks cover what a longer previous text used.
void DrawFieldItem(CharDisplay& display, FieldItem& item);

// The width of a window of `length` columns from column x once cut so that it ends at the
// panel's last column and is never wider than the panel (0 when it starts past the last).
int32_t CutToPanel(int32_t x, int32_t length, int32_t columns);

// Back to the start: position 0, forward, a rest of endDelay + pause ticks, and a new pass for
// a marquee that goes through once; the window is cut so that it ends at the panel's last
// column and is never wider than the panel (0 columns when it starts past the last column).
void ResetScroll(ScrollItem& item, int32_t columns);

// One tick of a bouncing item: the text moves one column every scrollDelay + 1 ticks until its
// end reaches the window's right edge, rests endDelay + pause ticks more, and moves back to
// rest as long at its start; one that goes through once stays there. A text that fits is
// centred. Both scroll operations first take in a change of the text since the previous tick: a
// marquee that restarts goes back to its start (ResetScroll), one that goes through once
// gets a new pass, any other keeps its place.
void BounceScroll(CharDisplay& display, ScrollItem& item);

// One tick of a looping item: the text runs leftwards without end, followed by the separator,
// resting `pause` ticks each time its start is back at the window's left edge; one that goes
// through once stops there. A text that fits is centred.
void LoopScroll(CharDisplay& display, ScrollItem& item);

// The bar of `played` out of `total` (one unit, milliseconds say; a total of 0 or less is an
// empty bar), counted in dot columns and rounded down: the full block in every full cell, then
// custom character `partialChar` with as many of its dot columns lit from the left as remain
// (a blank when none remain), then blanks. `glyphColumns` holds the columns the character was
// last given (kNoGlyph: none); its glyph is sent again only when the count to show differs.
void DrawProgressBar(CharDisplay& display, const ProgressBar& bar, int64_t played, int64_t total,
                     int32_t partialChar, int32_t& glyphColumns);

}  // namespace dotmq::layout
