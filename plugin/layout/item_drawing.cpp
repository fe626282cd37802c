#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "plugin/layout/items.h"
#include "plugin/layout/layout.h"
#include "plugin/text/utf8.h"

namespace dotmq::layout {

namespace {

constexpr int32_t kBlank = ' ';  // written through the translation table
// Every dot lit, in the A00 and A02 character ROMs and the window's font; sent untranslated.
constexpr int32_t kFullBlock = 0xFF;
constexpr int32_t kCellDotColumns = 5;  // a character cell's width in dots
constexpr int32_t kGlyphRowCount = 8;   // rows given to DefineChar; a 7-row cell takes seven
// A glyph row with the `n` left dot columns lit, for n from 0 to 4.
constexpr uint8_t kLeftColumns[kCellDotColumns] = {
    0b00000,  // .....
    0b10000,  // #....
    0b11000,  // ##...
    0b11100,  // ###..
    0b11110,  // ####.
};

constexpr int32_t kWholeText = INT32_MAX;  // PutText's count for a text written to its end

// A text's length in characters, each one cell on the panel.
int32_t Length(const char* text) {
    const size_t count = text::CharCount(text);
    return count > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(count);
}

// Folds the UTF-8 `text` into `codes` (room for one a character), each character one code of
// `set`; returns the codes written.
size_t FoldCodes(CharacterSet set, const char* text, uint8_t* codes) {
    const uint8_t* ascii = AsciiCodes(set);
    size_t count = 0;
    for (const char* p = text; *p != '\0';) {
        const auto byte = static_cast<uint8_t>(*p);
        if (byte < text::kAsciiEnd) {
            codes[count++] = ascii[byte];
            ++p;
        } else {
            codes[count++] = FoldChar(set, text::DecodeNext(p));
        }
    }
    return count;
}

// A marquee's text as Fold left it.
struct Folded {
    int32_t length;  // in characters
    bool newText;    // it differs from the text folded before
};

// Brings the item's codes up to date with its text and the display's character set, folding
// the text again only when either changed. When the heap has no room for a longer text the
// item shows none, and tries again at the next tick.
Folded Fold(const CharDisplay& display, ScrollItem& item) {
    const char* text = item.text != nullptr ? item.text : "";
    const size_t bytes = std::strlen(text);
    const CharacterSet set = display.GetCharacterSet();
    const bool sameText = bytes == item.foldedBytes &&
                          (bytes == 0 || std::memcmp(text, item.foldedText.get(), bytes) == 0);
    if (set == item.foldedSet && sameText) {
        return {item.codeCount, false};
    }
    item.foldedBytes = 0;
    item.codeCount = 0;
    if (bytes > item.foldCapacity) {
        std::unique_ptr<char[]> freshText(new (std::nothrow) char[bytes]);
        std::unique_ptr<uint8_t[]> freshCodes(new (std::nothrow) uint8_t[bytes]);
        if (freshText == nullptr || freshCodes == nullptr) {
            return {0, !sameText};
        }
        item.foldedText = std::move(freshText);
        item.codes = std::move(freshCodes);
        item.foldCapacity = bytes;
    }
    if (bytes > 0) {
        std::memcpy(item.foldedText.get(), text, bytes);
    }
    item.foldedBytes = bytes;
    if (set != item.foldedSet) {
        item.separatorFolded = false;
    }
    item.foldedSet = set;
    const size_t count = FoldCodes(set, text, item.codes.get());
    item.codeCount =
        count > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(count);
    return {item.codeCount, !sameText};
}

// The rest at an end of the text, as a tick counter to count up from: the end delay and the
// pause, each within 16 bits, so their sum cannot overflow.
int32_t EndRest(const ScrollItem& item) {
    return -(int32_t{item.endDelay} + item.pause);
}

// The text's start at the window's left edge, forward, resting, a new pass begun.
void BackToStart(ScrollItem& item) {
    item.position = 0;
    item.forward = true;
    item.tickCounter = EndRest(item);
    item.passDone = false;
}

// Takes in a new text: a marquee that restarts, and one that goes through once and has done
// its pass, start again as after a reset; any other keeps its place (one that goes through
// once then ends its pass where it would have).
void FollowNewText(ScrollItem& item, bool newText) {
    if (newText && (item.restart || (item.once && item.passDone))) {
        BackToStart(item);
    }
}

// Brings the separator's codes up to date with the display's character set.
void FoldSeparator(const CharDisplay& display, ScrollItem& item) {
    if (item.separatorFolded || item.separatorLength == 0) {
        return;
    }
    FoldCodes(display.GetCharacterSet(), item.separator.c_str(), item.separatorCodes.get());
    item.separatorFolded = true;
}

// The column as the display's wrapping would take it, computed wide so that an anchor near the
// ends of the 32-bit range plus or minus a length cannot overflow.
int32_t OnGrid(int64_t column, const CharDisplay& display) {
    const int64_t columns = display.Columns() > 0 ? display.Columns() : 1;
    const int64_t reduced = column % columns;
    return static_cast<int32_t>(reduced < 0 ? reduced + columns : reduced);
}

void Blanks(CharDisplay& display, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        display.PutChar(kBlank, kTranslate);
    }
}

// The window of a marquee: `width` cells showing characters `first` on of the text, where
// characters past `length` are the separator's up to `period`,
// and the text starts again after that; with period 0 blanks stand past the text's end. Written
// in runs (text, separator, blanks) from the item's folded codes.
void Window(CharDisplay& display, const ScrollItem& item, int32_t length, int32_t first,
            int32_t period) {
    int32_t i = 0;
    while (i < item.length) {
        int32_t k = first + i;
        if (period > 0) {
            k %= period;
        }
        const int32_t left = item.length - i;
        if (k < length) {
            // Within a run of text k stays below length, so below period: no wrap inside it.
            const int32_t run = length - k < left ? length - k : left;
            display.PutCodes(item.codes.get() + k, run);
            i += run;
        } else if (period > 0) {
            const int32_t run = period - k < left ? period - k : left;
            display.PutCodes(item.separatorCodes.get() + (k - length), run);
            i += run;
        } else {
            Blanks(display, left);
            i = item.length;
        }
    }
}

// The text, `length` characters, centred in the window, an odd spare column to its left. When
// the length is the same as at the previous centred draw only the text is written, else the
// whole window.
void DrawCentred(CharDisplay& display, ScrollItem& item, int32_t length) {
    const int32_t lead = (item.length - length + 1) / 2;
    if (length == item.lastLength) {
        display.SetCursor(OnGrid(int64_t{item.x} + lead, display), item.y);
        display.PutCodes(item.codes.get(), length);
        return;
    }
    display.SetCursor(item.x, item.y);
    Blanks(display, lead);
    display.PutCodes(item.codes.get(), length);
    Blanks(display, item.length - lead - length);
    item.lastLength = length;
}

}  // namespace

void DrawFieldItem(CharDisplay& display, FieldItem& item) {
    const int32_t length = Length(item.text);
    const int32_t previous = item.lastLength;
    if (item.rightAligned) {
        if (length < previous) {
            display.SetCursor(OnGrid(int64_t{item.x} - previous + 1, display), item.y);
            Blanks(display, previous - length);
        } else {
            display.SetCursor(OnGrid(int64_t{item.x} - length + 1, display), item.y);
        }
        display.PutText(item.text, kWholeText);
    } else {
        display.SetCursor(item.x, item.y);
        display.PutText(item.text, kWholeText);
        Blanks(display, previous - length);
    }
    item.lastLength = length;
}

Span SpanOf(const PlacedEntry& entry, int64_t characters) {
    switch (entry.kind) {
        case PlacedEntry::Kind::Marquee:
        case PlacedEntry::Kind::ProgressBar:
            return {entry.column, entry.window};
        case PlacedEntry::Kind::Field:
            // DrawFieldItem ends a right-aligned text at its anchor.
            return {entry.rightAligned ? entry.column - characters + 1 : entry.column, characters};
        case PlacedEntry::Kind::Label:
            return {entry.column, characters};
        case PlacedEntry::Kind::Unshown:
            break;
    }
    return {entry.column, 0};
}

void ResetScroll(ScrollItem& item, int32_t columns) {
    BackToStart(item);
    item.length = CutToPanel(item.x, item.length, columns);
}

int32_t CutToPanel(int32_t x, int32_t length, int32_t columns) {
    int64_t room = int64_t{columns} - x;
    if (room > columns) {
        room = columns;
    }
    if (room < 0) {
        room = 0;
    }
    return length > room ? static_cast<int32_t>(room) : length;
}

void DrawProgressBar(CharDisplay& display, const ProgressBar& bar, int64_t played, int64_t total,
                     int32_t partialChar, int32_t& glyphColumns) {
    if (bar.length <= 0) {
        return;
    }
    const int64_t columns = int64_t{bar.length} * kCellDotColumns;
    int64_t lit = 0;
    if (total > 0 && played > 0) {
        // played * columns stays far inside 64 bits: a 32-bit time times 5 x the panel width.
        lit = played >= total ? columns : played * columns / total;
    }
    const int32_t fullCells = static_cast<int32_t>(lit / kCellDotColumns);
    const int32_t partial = static_cast<int32_t>(lit % kCellDotColumns);
    if (partial != 0 && partial != glyphColumns) {
        uint8_t rows[kGlyphRowCount];
        for (uint8_t& row : rows) {
            row = kLeftColumns[partial];
        }
        display.DefineChar(partialChar, rows);
        glyphColumns = partial;
    }
    display.SetCursor(bar.x, bar.y);
    for (int32_t i = 0; i < bar.length; ++i) {
        if (i < fullCells) {
            display.PutChar(kFullBlock, kNoTranslation);
        } else if (i == fullCells && partial != 0) {
            display.PutChar(partialChar, kNoTranslation);
        } else {
            display.PutChar(kBlank, kTranslate);
        }
    }
}

void BounceScroll(CharDisplay& display, ScrollItem& item) {
    const Folded folded = Fold(display, item);
    const int32_t length = folded.length;
    FollowNewText(item, folded.newText);
    if (length <= item.length) {
        DrawCentred(display, item, length);
        return;
    }
    if (!item.passDone && ++item.tickCounter > item.scrollDelay) {
        item.tickCounter = 0;
        if (!item.forward) {
            if (--item.position < 1) {
                item.forward = true;
                item.tickCounter = EndRest(item);
                item.passDone = item.once;
            }
        } else if (length - ++item.position <= item.length) {
            item.forward = false;
            item.tickCounter = EndRest(item);
        }
    }
    display.SetCursor(item.x, item.y);
    // A text that shrank while it was scrolled can leave the position near or past its end:
    // the window shows blanks there rather than anything beyond the text.
    Window(display, item, length, item.position, 0);
    // The window now holds scrolled text, so a later centred draw must rewrite all of it.
    item.lastLength = length;
}

void LoopScroll(CharDisplay& display, ScrollItem& item) {
    const Folded folded = Fold(display, item);
    const int32_t length = folded.length;
    FollowNewText(item, folded.newText);
    if (length <= item.length) {
        DrawCentred(display, item, length);
        return;
    }
    FoldSeparator(display, item);
    display.SetCursor(item.x, item.y);
    const int32_t period = length + item.separatorLength;
    if (!item.passDone && ++item.tickCounter > item.scrollDelay) {
        item.tickCounter = 0;
        item.position = (item.position + 1) % period;
        if (item.position == 0) {
            // The start is back: only the pause rests here, the end delay waits after a reset.
            item.tickCounter = -item.pause;
            item.passDone = item.once;
        }
    }
    Window(display, item, length, item.position, period);
    item.lastLength = length;
}

}  // namespace dotmq::layout
