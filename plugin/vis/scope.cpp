/*
 * Shows a waveform as one lit dot row per cell. DefineScopeGlyphs must have run before DrawScope,
 * which sends only character codes and relies on each code standing for its row.
 */
#include "plugin/vis/scope.h"

#include "plugin/vis/glyph_rows.h"

namespace dotmq::vis {

namespace {
// Peaks run from -128 to 127; adding this makes them 0 to 255.
constexpr int32_t kPeakOffset = 128;
}  // namespace

void DefineScopeGlyphs(CharDisplay& display) {
    const int32_t rows = RowsWithAGlyphEach(display);
    uint8_t glyph[kGlyphRowLimit];
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t r = 0; r < rows; ++r) {
            glyph[r] = 0;
        }
        glyph[rows - 1 - i] = kLitRow;
        display.DefineChar(i, glyph);
    }
}

int32_t ScopeRowSpan(int32_t rows) {
    const int32_t span = rows > 0 ? kLevelCount / rows : kLevelCount;
    // More than 256 rows would make the quotient 0, and callers divide by the span.
    return span > 0 ? span : 1;
}

void DrawScope(CharDisplay& display, SoundCapture& capture, const ScopePlace& place) {
    const int32_t rows = display.CharHeight();
    const int32_t span = ScopeRowSpan(rows);
    int8_t peaks[kBins];
    capture.CopyPeaks(peaks, place.columns);
    display.SetCursor(place.column, place.line);
    for (int32_t c = 0; c < place.columns && c < kBins; ++c) {
        // On 8 rows, silence gives 128 / 32 = 4, so code 3, whose glyph lights row 4 from the top;
        // -128 gives code 7 and the top row.
        const int32_t row = (peaks[c] + kPeakOffset) / span;
        display.PutChar(static_cast<uint8_t>(rows - 1 - row), kNoTranslation);
    }
}

}  // namespace dotmq::vis
