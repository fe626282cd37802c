#include "plugin/vis/spectrum.h"

#include "plugin/vis/glyph_rows.h"

namespace dotmq::vis {

void SpectrumBars::SetUp(int32_t bands, int64_t rows, int32_t falloff) {
    layout_ = BuildBandLayout(bands, rows);
    falloff_ = static_cast<uint8_t>(falloff);
}

void SpectrumBars::Update(SoundCapture& capture) {
    capture.UpdateBars(levels_, layout_, falloff_);
}

void DefineBarGlyphs(CharDisplay& display) {
    const int32_t rows = RowsWithAGlyphEach(display);
    // Never cleared between glyphs: each keeps the rows of the one before and adds one above.
    uint8_t glyph[kGlyphRowLimit] = {};
    for (int32_t i = 0; i < rows; ++i) {
        glyph[rows - 1 - i] = kLitRow;
        display.DefineChar(i, glyph);
    }
}

void DrawSpectrum(CharDisplay& display, SpectrumBars& bars, SoundCapture& capture,
                  const AnalyserPlace& place) {
    const int32_t rows = display.CharHeight();
    bars.Update(capture);
    // The dot rows of the line being drawn, counted from the bottom of the analyser: the line
    // covers the rows from `bottom` up to `top` - 1.
    int64_t top = static_cast<int64_t>(place.lines) * rows;
    int64_t bottom = top - rows;
    for (int32_t line = place.line; top > 0; ++line, top -= rows, bottom -= rows) {
        display.SetCursor(place.column, line);
        for (int32_t b = 0; b < bars.Bands(); ++b) {
            const int32_t value = bars.Value(b);
            if (value >= top) {
                display.PutChar(rows - 1, kNoTranslation);
            } else if (value < bottom) {
                display.PutChar(kBlankCode, kTranslate);
            } else {
                display.PutChar(static_cast<int32_t>(value - bottom), kNoTranslation);
            }
        }
    }
}

}  // namespace dotmq::vis
