// A mini visualization: the spectrum or the oscilloscope at dot resolution inside a run of
// adjacent cells on one line, each cell a custom character used as a w x h bitmap, each dot
// column one band or one waveform peak.
//
// Without the back buffer, cell c always shows custom character c and is redefined in place
// each tick. With it, one custom character more than there are cells is used: each tick every
// cell's new picture goes into the spare character, the cell is switched over to it in one
// character write, and the character it showed before becomes the spare. So a character is
// only ever redefined while no cell shows it, and no cell is seen half drawn.
//
// Owns its bitmaps and code list from SetUpMiniVis to ReleaseMiniVis (or its destruction).
// Threads: SetUpMiniVis and ReleaseMiniVis on the host's thread while no worker runs; the
// drawing and PresentMiniVis on the worker thread.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/display/char_display.h"
#include "plugin/vis/sound_capture.h"
#include "plugin/vis/spectrum.h"

namespace dotmq::vis {

class MiniVis {
  public:
    MiniVis() = default;
    MiniVis(const MiniVis&) = delete;
    MiniVis& operator=(const MiniVis&) = delete;

    // Blank bitmaps for `cells` cells (0: none, and nothing is ever drawn) at (column, line),
    // wrapped by the display. Without the back buffer the cells are defined blank and written
    // at once; with it nothing shows before the first PresentMiniVis. When the bitmaps cannot
    // be had, nothing is drawn for the rest of the run.
    void SetUpMiniVis(CharDisplay& display, int32_t column, int32_t line, int32_t cells,
                      bool backBuffer);

    // Draws the bars (updated here, one per dot column) into the bitmaps: a column of v + 1
    // dots from the bottom, v being the band's value, so silence lights the bottom dot.
    void DrawMiniSpectrum(CharDisplay& display, SpectrumBars& bars, SoundCapture& capture);
    // Draws one dot per dot column for the first `columns` peaks, the most positive at the top
    // (the other way up from the oscilloscope): on 8 rows silence lights row 3. Peaks that
    // would fall above the top row (cells whose rows do not divide 256) light the top row.
    void DrawMiniScope(CharDisplay& display, SoundCapture& capture, int32_t columns);
    // Sends the bitmaps to the display, directly or through the spare character.
    void PresentMiniVis(CharDisplay& display);

    // Frees the bitmaps and the code list; nothing when there are none.
    void ReleaseMiniVis();

  private:
    uint8_t* Bitmap(int32_t cell) { return bitmaps_.get() + cell * rows_; }
    // The bit of the leftmost dot column of a cell `width` dots wide; 0 when it has none that
    // fits a byte.
    static uint8_t FirstMask(int32_t width);

    int32_t column_ = 0;
    int32_t line_ = 0;
    int32_t cells_ = 0;
    int32_t rows_ = 0;  // dot rows of each bitmap
    bool backBuffer_ = false;
    std::unique_ptr<uint8_t[]> bitmaps_;  // cells_ x rows_ bytes, cell by cell, top row first
    std::unique_ptr<uint8_t[]> codes_;    // back buffer: the character each cell shows
    uint8_t spare_ = 0;                   // back buffer: the character no cell shows
};

}  // namespace dotmq::vis
