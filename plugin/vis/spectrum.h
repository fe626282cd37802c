// The spectrum analyser: one bar per band over one or more lines, made of the bar glyphs that
// light the bottom 1 to h dot rows of a cell. A bar jumps up to the loudest bin of its band at
// once and falls back by the falloff each tick. The bars are shared with the mini spectrum.
//
// Threads: DefineBarGlyphs and SpectrumBars::SetUp on the host's thread at set-up, before the
// worker starts; Update and DrawSpectrum on the worker thread. The bar levels are the worker's
// alone; only the capture they are fed from is under the vis lock (SoundCapture).
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/vis/signal_core.h"
#include "plugin/vis/sound_capture.h"

namespace dotmq::vis {

class SpectrumBars {
  public:
    // The bands and their layout for bars that light up to `rows` dot rows; only the low 8
    // bits of `falloff` count (300 falls by 44 a tick, -1 by 255). The levels are kept: a new
    // run starts from what the last one left, which falls away within a few ticks.
    void SetUp(int32_t bands, int64_t rows, int32_t falloff);
    // One tick: every band falls, then takes up the bins captured since the last tick.
    void Update(SoundCapture& capture);

    int32_t Bands() const { return layout_.bands; }
    // A band's height in lit dot rows above the first: its level over the level divisor.
    int32_t Value(int32_t band) const { return levels_[band] / layout_.levelDivisor; }
    const BandLayout& Layout() const { return layout_; }

  private:
    BandLayout layout_;
    uint8_t falloff_ = 0;
    uint8_t levels_[kBins] = {};  // 0 at load, in the units of the level scale
};

// Custom characters 0 to h - 1 become the bar glyphs, glyph i lighting the bottom i + 1 rows.
// Nothing is defined when the display has fewer custom characters than its cells have rows,
// or cells of kGlyphRowLimit rows or more.
void DefineBarGlyphs(CharDisplay& display);

// Where an analyser stands: its top-left cell and its lines; it is one column per band wide.
struct AnalyserPlace {
    int32_t column;
    int32_t line;
    int32_t lines;
};

// One tick of the analyser: the bars are updated, then every cell is written from the top line
// down, the full glyph where the bar passes the cell, a blank (translated) above the bar and
// the glyph of the bar's top row in between. Even silence lights the bottom row.
void DrawSpectrum(CharDisplay& display, SpectrumBars& bars, SoundCapture& capture,
                  const AnalyserPlace& place);

}  // namespace dotmq::vis
