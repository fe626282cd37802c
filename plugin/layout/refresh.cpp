// The refresh cycle: the first draw of a display run, the redraw after a new track or a change
// of screen, and the refresh at every tick.
#include <cstdint>
#include <cstring>

#include "plugin/layout/layout.h"
#include "plugin/player/player_messages.h"

namespace dotmq::layout {

namespace {

constexpr int64_t kMsPerSecond = 1000;

}  // namespace

void Layout::Start(CharDisplay& display) {
    display_ = &display;
    display.Clear();
    icons_.DefineIconChars(display, settingsPath_.c_str());
    // Whatever the character showed before this run, the bar gives it its glyph again.
    progressGlyphColumns_ = kNoGlyph;
    FirstDraw();
}

Screen Layout::ScreenFor(int32_t playStatus) const {
    if (playStatus == player::kStatusPlaying) {
        return Screen::Play;
    }
    const Screen own = playStatus == player::kStatusPaused ? Screen::Pause : Screen::Stop;
    return HasScreen(own) ? own : Screen::Play;
}

void Layout::FirstDraw() {
    if (display_ == nullptr) {
        return;
    }
    shown_ = ScreenFor(player_.GetPlayStatus());
    DrawStaticItems(ShownSet());
    const bool newTrack = player_.Poll();
    const Screen wanted = ScreenFor(player_.GetPlayStatus());
    if (wanted != shown_) {
        ShowScreen(wanted);
        return;
    }
    if (newTrack) {
        TrackRedraw();
    }
    ItemSet& shown = ShownSet();
    for (int32_t i = 0; i < shown.counts.trackItems; ++i) {
        DrawFieldItem(*display_, shown.trackItems[i]);
    }
    icons_.DrawChannelIcon(*display_, player_);
}

void Layout::ShowScreen(Screen screen) {
    shown_ = screen;
    for (int32_t line = 0; line < display_->Lines(); ++line) {
        display_->ClearLine(line);
    }
    ItemSet& set = ShownSet();
    DrawStaticItems(set);
    // The lines are blank now: every item is drawn as if for the first time.
    for (int32_t i = 0; i < set.counts.tickItems; ++i) {
        set.tickItems[i].lastLength = 0;
    }
    for (int32_t i = 0; i < set.counts.trackItems; ++i) {
        set.trackItems[i].lastLength = 0;
        DrawFieldItem(*display_, set.trackItems[i]);
    }
    icons_.DrawChannelIcon(*display_, player_);
    for (int32_t i = 0; i < set.counts.scrollItems; ++i) {
        set.scrollItems[i].lastLength = 0;
        ResetScroll(set.scrollItems[i], columns_);
    }
}

void Layout::DrawStaticItems(const ItemSet& set) {
    for (int32_t i = 0; i < set.counts.staticItems; ++i) {
        display_->SetCursor(set.staticItems[i].x, set.staticItems[i].y);
        display_->PutText(set.staticItems[i].text.c_str(), INT32_MAX);
    }
}

void Layout::TrackRedraw() {
    if (display_ == nullptr) {
        return;
    }
    ItemSet& set = ShownSet();
    for (int32_t i = 0; i < set.counts.scrollItems; ++i) {
        const ScrollItem& item = set.scrollItems[i];
        display_->ClearChars(item.x, item.y, item.length);
    }
    for (int32_t i = 0; i < set.counts.trackItems; ++i) {
        DrawFieldItem(*display_, set.trackItems[i]);
    }
    icons_.DrawChannelIcon(*display_, player_);
    for (int32_t i = 0; i < set.counts.scrollItems; ++i) {
        ResetScroll(set.scrollItems[i], columns_);
    }
}

void Layout::Tick() {
    if (display_ == nullptr) {
        return;
    }
    const bool newTrack = player_.Poll();
    const Screen wanted = ScreenFor(player_.GetPlayStatus());
    if (wanted != shown_) {
        ShowScreen(wanted);
    } else if (newTrack) {
        TrackRedraw();
    }
    RebuildComposites();
    ItemSet& set = ShownSet();
    for (int32_t i = 0; i < set.counts.scrollItems; ++i) {
        ScrollItem& item = set.scrollItems[i];
        if (item.scrollType == kBouncing) {
            BounceScroll(*display_, item);
        } else {
            LoopScroll(*display_, item);
        }
    }
    for (int32_t i = 0; i < set.counts.tickItems; ++i) {
        DrawFieldItem(*display_, set.tickItems[i]);
    }
    DrawProgressBars();
    icons_.DrawStatusIcons(*display_, player_);
}

void Layout::DrawProgressBars() {
    const ItemSet& set = ShownSet();
    const int64_t totalMs = int64_t{player_.GetLengthSeconds()} * kMsPerSecond;
    for (int32_t i = 0; i < set.counts.progressBars; ++i) {
        DrawProgressBar(*display_, set.progressBars[i], player_.GetElapsedMs(), totalMs,
                        progressBarChar_, progressGlyphColumns_);
    }
}

void Layout::RebuildComposites() {
    // Only the shown screen's strings: the others are rebuilt before they are next drawn.
    ItemSet& set = ShownSet();
    for (int32_t i = 0; i < set.counts.composites; ++i) {
        CompositeString& composite = set.composites[i];
        composite.Clear();
        // Whether the piece before was empty (or itself left out), for a string that skips.
        bool emptyBefore = false;
        for (int32_t f = 0; f < composite.FieldCount(); ++f) {
            const int32_t number = composite.Field(f);
            // A string's own number would read the buffer being written: it adds nothing. A
            // lower number gives that string's text of this tick, a higher one its text of
            // the previous tick.
            if (number == kFirstComposite + i) {
                emptyBefore = true;
                continue;
            }
            const bool textItem =
                number >= kFirstTextItem && number < kFirstTextItem + set.counts.textItems;
            if (composite.SkipsEmpty() && textItem && f > 0 && emptyBefore) {
                continue;
            }
            const char* piece = SetFieldText(set, number);
            const size_t length = std::strlen(piece);
            emptyBefore = length == 0;
            composite.Append(piece, length);
        }
    }
    // Items showing a string whose buffer moved follow it to the new one.
    for (int32_t i = 0; i < set.counts.tickItems; ++i) {
        FieldItem& item = set.tickItems[i];
        if (item.composite != kNoComposite) {
            item.text = set.composites[item.composite].Text();
        }
    }
    for (int32_t i = 0; i < set.counts.scrollItems; ++i) {
        ScrollItem& item = set.scrollItems[i];
        if (item.composite != kNoComposite) {
            item.text = set.composites[item.composite].Text();
        }
    }
}

}  // namespace dotmq::layout
