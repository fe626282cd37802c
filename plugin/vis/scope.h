// The oscilloscope: one line of cells, each showing one lit dot row at the height of the
// loudest sample of its column's group, from the line glyphs (glyph i lights only row h - 1 - i
// from the top). The most negative samples light the top row, silence the row just below the
// middle (row 4 of 8).
//
// Threads: DefineScopeGlyphs on the host's thread at set-up; DrawScope on the worker thread,
// which copies the peaks under the vis lock and draws from its copy outside it.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/vis/sound_capture.h"

namespace dotmq::vis {

// Custom characters 0 to h - 1 become the line glyphs; nothing is defined on a display with
// fewer custom characters than rows, or with cells of kGlyphRowLimit rows or more.
void DefineScopeGlyphs(CharDisplay& display);

// Level units per dot row of a line glyph: 256 / rows (32 for 8 rows, 36 for 7); at least 1.
int32_t ScopeRowSpan(int32_t rows);

struct ScopePlace {
    int32_t column;
    int32_t line;
    int32_t columns;
};

// One tick: every column's cell shows code h - 1 - (peak + 128) / span. When the rows do not
// divide 256 (7 rows) the loudest positive peaks give 255, which shows whatever the display
// holds there.
void DrawScope(CharDisplay& display, SoundCapture& capture, const ScopePlace& place);

}  // namespace dotmq::vis
