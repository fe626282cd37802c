// The refresh cycle: the first draw of a display run, the redraw after a new track and the
// refresh at every tick.
#include <cstdint>
#include <cstring>

#include "layout/layout.h"

namespace dotmq::layout {

void Layout::Start(CharDisplay& display) {
    display_ = &display;
    display.Clear();
    icons_.DefineIconChars(display, settingsPath_.c_str());
    FirstDraw();
}

void Layout::FirstDraw() {
    if (display_ == nullptr) {
        return;
    }
    for (int32_t i = 0; i < counts_.staticItems; ++i) {
        display_->SetCursor(staticItems_[i].x, staticItems_[i].y);
        display_->PutText(staticItems_[i].text.c_str(), INT32_MAX);
    }
    if (player_.Poll()) {
        TrackRedraw();
    }
    for (int32_t i = 0; i < counts_.trackItems; ++i) {
        DrawFieldItem(*display_, trackItems_[i]);
    }
    icons_.DrawChannelIcon(*display_, player_);
}

void Layout::TrackRedraw() {
    if (display_ == nullptr) {
        return;
    }
    for (int32_t i = 0; i < counts_.scrollItems; ++i) {
        const ScrollItem& item = scrollItems_[i];
        display_->ClearChars(item.x, item.y, item.length);
    }
    for (int32_t i = 0; i < counts_.trackItems; ++i) {
        DrawFieldItem(*display_, trackItems_[i]);
    }
    icons_.DrawChannelIcon(*display_, player_);
    for (int32_t i = 0; i < counts_.scrollItems; ++i) {
        ResetScroll(scrollItems_[i], columns_);
    }
}

void Layout::Tick() {
    if (display_ == nullptr) {
        return;
    }
    if (player_.Poll()) {
        TrackRedraw();
    }
    RebuildComposites();
    for (int32_t i = 0; i < counts_.scrollItems; ++i) {
        ScrollItem& item = scrollItems_[i];
        if (item.scrollType == kBouncing) {
            BounceScroll(*display_, item);
        } else {
            LoopScroll(*display_, item);
        }
    }
    for (int32_t i = 0; i < counts_.tickItems; ++i) {
        DrawFieldItem(*display_, tickItems_[i]);
    }
    icons_.DrawStatusIcons(*display_, player_);
}

void Layout::RebuildComposites() {
    for (int32_t i = 0; i < counts_.composites; ++i) {
        CompositeString& composite = composites_[i];
        composite.Clear();
        for (int32_t f = 0; f < composite.FieldCount(); ++f) {
            const int32_t number = composite.Field(f);
            // A string's own number would read the buffer being written: it adds nothing. A
            // lower number gives that string's text of this tick, a higher one its text of
            // the previous tick.
            if (number == kFirstComposite + i) {
                continue;
            }
            const char* piece = FieldText(number);
            composite.Append(piece, std::strlen(piece));
        }
    }
    // Items showing a string whose buffer moved follow it to the new one.
    for (int32_t i = 0; i < counts_.tickItems; ++i) {
        FieldItem& item = tickItems_[i];
        if (item.composite != kNoComposite) {
            item.text = composites_[item.composite].Text();
        }
    }
    for (int32_t i = 0; i < counts_.scrollItems; ++i) {
        ScrollItem& item = scrollItems_[i];
        if (item.composite != kNoComposite) {
            item.text = composites_[item.composite].Text();
        }
    }
}

}  // namespace dotmq::layout
