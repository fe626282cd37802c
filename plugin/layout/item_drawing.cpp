#include <cstring>

#include "layout/items.h"

namespace dotmq::layout {

namespace {

constexpr int32_t kBlank = ' ';  // written through the translation table

int32_t Length(const char* text) {
    return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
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

void Characters(CharDisplay& display, const char* text, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        display.PutChar(static_cast<uint8_t>(text[i]), kNoTranslation);
    }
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
        display.PutString(item.text, kNoTranslation);
    } else {
        display.SetCursor(item.x, item.y);
        display.PutString(item.text, kNoTranslation);
        Blanks(display, previous - length);
    }
    item.lastLength = length;
}

void ResetScroll(ScrollItem& item, int32_t columns) {
    item.position = 0;
    item.forward = true;
    item.tickCounter = -int32_t{item.endDelay};
    int64_t room = int64_t{columns} - item.x;
    if (room > columns) {
        room = columns;
    }
    if (room < 0) {
        room = 0;
    }
    if (item.length > room) {
        item.length = static_cast<int32_t>(room);
    }
}

void DrawCentred(CharDisplay& display, ScrollItem& item) {
    const int32_t length = Length(item.text);
    const int32_t lead = (item.length - length + 1) / 2;
    if (length == item.lastLength) {
        display.SetCursor(OnGrid(int64_t{item.x} + lead, display), item.y);
        Characters(display, item.text, length);
        return;
    }
    display.SetCursor(item.x, item.y);
    Blanks(display, lead);
    Characters(display, item.text, length);
    Blanks(display, item.length - lead - length);
    item.lastLength = length;
}

void BounceScroll(CharDisplay& display, ScrollItem& item) {
    const int32_t length = Length(item.text);
    if (length <= item.length) {
        DrawCentred(display, item);
        return;
    }
    if (++item.tickCounter > item.scrollDelay) {
        item.tickCounter = 0;
        if (!item.forward) {
            if (--item.position < 1) {
                item.forward = true;
                item.tickCounter = -int32_t{item.endDelay};
            }
        } else if (length - ++item.position <= item.length) {
            item.forward = false;
            item.tickCounter = -int32_t{item.endDelay};
        }
    }
    display.SetCursor(item.x, item.y);
    // A text that shrank while it was scrolled can leave the position near or past its end:
    // the window shows blanks there rather than anything beyond the text.
    for (int32_t i = 0; i < item.length; ++i) {
        const int32_t k = item.position + i;
        if (k < length) {
            display.PutChar(static_cast<uint8_t>(item.text[k]), kNoTranslation);
        } else {
            display.PutChar(kBlank, kTranslate);
        }
    }
    // The window now holds scrolled text, so a later centred draw must rewrite all of it.
    item.lastLength = length;
}

void LoopScroll(CharDisplay& display, ScrollItem& item) {
    const int32_t length = Length(item.text);
    if (length <= item.length) {
        DrawCentred(display, item);
        return;
    }
    display.SetCursor(item.x, item.y);
    const int32_t period = length + static_cast<int32_t>(item.separator.size());
    if (++item.tickCounter > item.scrollDelay) {
        item.tickCounter = 0;
        item.position = (item.position + 1) % period;
    }
    for (int32_t i = 0; i < item.length; ++i) {
        const int32_t k = (item.position + i) % period;
        if (k < length) {
            display.PutChar(static_cast<uint8_t>(item.text[k]), kNoTranslation);
        } else {
            display.PutChar(static_cast<uint8_t>(item.separator[k - length]), kTranslate);
        }
    }
    item.lastLength = length;
}

}  // namespace dotmq::layout
