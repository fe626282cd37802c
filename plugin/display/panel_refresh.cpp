/*
 * Runs the rewrite as a state machine over nextGlyph_ and nextLine_: both are -1 while it waits
 * for the due time, then the glyph index advances, then the line index, until both are -1 again.
 * Until Start sets a period, Tick does nothing.
 */
#include "plugin/display/panel_refresh.h"

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;

uint64_t Now() {
    return platform::Service<platform::Clock>().NowMicros();
}

}  // namespace

void PanelRefresh::Start(int32_t seconds) {
    periodMicros_ = seconds > 0 ? int64_t{seconds} * kMicrosPerSecond : 0;
    dueMicros_ = Now() + static_cast<uint64_t>(periodMicros_);
    nextGlyph_ = -1;
    nextLine_ = -1;
}

void PanelRefresh::Tick(CharDisplay& display) {
    if (periodMicros_ == 0) {
        return;
    }
    if (nextGlyph_ < 0 && nextLine_ < 0) {
        const uint64_t now = Now();
        if (now < dueMicros_) {
            return;
        }
        // Counted from this tick, not from the old due time, so late ticks never queue up several
        // rewrites.
        dueMicros_ = now + static_cast<uint64_t>(periodMicros_);
        nextGlyph_ = 0;
        display.RewriteSetUp();
    }
    if (nextGlyph_ >= 0) {
        // One glyph a tick (on two controllers it goes to both): never more than a line.
        while (nextGlyph_ < display.CustomCharCount() && !display.RewriteGlyph(nextGlyph_)) {
            ++nextGlyph_;
        }
        if (nextGlyph_ < display.CustomCharCount()) {
            ++nextGlyph_;
            return;
        }
        nextGlyph_ = -1;
        nextLine_ = 0;
    }
    display.RewriteLine(nextLine_++);
    if (nextLine_ >= display.Lines()) {
        nextLine_ = -1;
    }
}

}  // namespace dotmq
