// The periodic full rewrite of a panel that loses its picture (a glitch on the cable, a module
// that resets itself): every `seconds` the display's custom characters and cells are sent again
// from its shadow, whatever the shadow says the panel shows, after the device's set-up.
//
// The rewrite is spread over several ticks so that no tick sends more than one line: the glyphs
// that have been given rows first, one a tick, then one line a tick. Time is the
// Clock service's. Not thread-safe: the display run's worker thread calls it, between Start
// and the end of the run.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"

namespace dotmq {

class PanelRefresh {
  public:
    // A new run: a rewrite every `seconds` from now; 0 and below: never.
    void Start(int32_t seconds);
    // After a tick's drawing: the next step of a rewrite that is due or under way.
    void Tick(CharDisplay& display);

  private:
    int64_t periodMicros_ = 0;
    uint64_t dueMicros_ = 0;
    // The step of the rewrite under way: glyphs from nextGlyph_, then line nextLine_; -1 when
    // none is.
    int32_t nextGlyph_ = -1;
    int32_t nextLine_ = -1;
};

}  // namespace dotmq
