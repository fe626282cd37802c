/*
 * Draws bands or waveform peaks as dots into one bitmap per cell and sends the bitmaps to the
 * display as custom characters. SetUpMiniVis comes first; after that each tick draws into the
 * bitmaps and then presents them. A cell count of 0 is the shared sign that there are no bitmaps,
 * and it keeps drawing and presenting away from the null pointers.
 */
#include "plugin/vis/mini_vis.h"

#include <new>

#include "plugin/vis/scope.h"

namespace dotmq::vis {

namespace {
constexpr int32_t kPeakOffset = 128;  // peaks -128 to 127 become 0 to 255
}  // namespace

// A width of 5 gives 0x10; shifting it right visits five dot columns and then reaches 0, which
// ends the drawing loops. A width outside 1 to 8 gives 0 at once, so no dots are drawn.
uint8_t MiniVis::FirstMask(int32_t width) {
    return width >= 1 && width <= 8 ? static_cast<uint8_t>(1u << (width - 1)) : 0;
}

void MiniVis::SetUpMiniVis(CharDisplay& display, int32_t column, int32_t line, int32_t cells,
                           bool backBuffer) {
    ReleaseMiniVis();
    rows_ = display.CharHeight();
    column_ = column;
    line_ = line;
    backBuffer_ = backBuffer;
    spare_ = 0;
    if (cells < 1 || rows_ < 1) {
        return;
    }
    bitmaps_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(cells) * rows_]());
    if (backBuffer_) {
        codes_.reset(new (std::nothrow) uint8_t[cells]);
    }
    if (bitmaps_ == nullptr || (backBuffer_ && codes_ == nullptr)) {
        ReleaseMiniVis();
        return;
    }
    // Set only once every allocation has succeeded, since the other methods take a count above 0
    // as proof that the bitmaps exist.
    cells_ = cells;
    if (backBuffer_) {
        for (int32_t c = 0; c < cells_; ++c) {
            // Three cells start with codes 1, 2 and 3 while 0 is the spare, so no two share a
            // character.
            codes_[c] = static_cast<uint8_t>(c + 1);
        }
        return;
    }
    display.SetCursor(column_, line_);
    for (int32_t c = 0; c < cells_; ++c) {
        display.DefineChar(c, Bitmap(c));
        display.PutChar(c, kNoTranslation);
    }
}

void MiniVis::DrawMiniSpectrum(CharDisplay& display, SpectrumBars& bars, SoundCapture& capture) {
    const int32_t width = display.CharWidth();
    // Runs even without cells, so the bars go on following the sound.
    bars.Update(capture);
    int32_t band = 0;
    for (int32_t c = 0; c < cells_; ++c) {
        uint8_t* bitmap = Bitmap(c);
        for (uint8_t mask = FirstMask(width); mask != 0 && band < bars.Bands(); mask >>= 1) {
            const int32_t value = bars.Value(band++);
            for (int32_t r = 0; r < rows_; ++r) {
                // Dots are cleared as well as set because the bitmap still holds the last tick's
                // picture. On 8 rows a value of 3 lights rows 4 to 7.
                if (value >= rows_ - 1 - r) {
                    bitmap[r] = static_cast<uint8_t>(bitmap[r] | mask);
                } else {
                    bitmap[r] = static_cast<uint8_t>(bitmap[r] & ~mask);
                }
            }
        }
    }
}

void MiniVis::DrawMiniScope(CharDisplay& display, SoundCapture& capture, int32_t columns) {
    if (cells_ == 0) {
        return;
    }
    const int32_t width = display.CharWidth();
    const int32_t span = ScopeRowSpan(rows_);
    int8_t peaks[kBins];
    capture.CopyPeaks(peaks, columns);
    int32_t k = 0;
    for (int32_t c = 0; c < cells_; ++c) {
        uint8_t* bitmap = Bitmap(c);
        for (int32_t r = 0; r < rows_; ++r) {
            bitmap[r] = 0;
        }
        for (uint8_t mask = FirstMask(width); mask != 0 && k < columns && k < kBins; mask >>= 1) {
            // On 7 rows the span is 36, so a peak of 127 gives 255 / 36 = 7, one past the last
            // row; the limit below makes it 6 and keeps the write inside this cell's bitmap.
            int32_t fromBottom = (peaks[k++] + kPeakOffset) / span;
            if (fromBottom > rows_ - 1) {
                fromBottom = rows_ - 1;
            }
            bitmap[rows_ - 1 - fromBottom] =
                static_cast<uint8_t>(bitmap[rows_ - 1 - fromBottom] | mask);
        }
    }
}

void MiniVis::PresentMiniVis(CharDisplay& display) {
    if (cells_ == 0) {
        return;
    }
    if (!backBuffer_) {
        for (int32_t c = 0; c < cells_; ++c) {
            display.DefineChar(c, Bitmap(c));
        }
        return;
    }
    display.SetCursor(column_, line_);
    for (int32_t c = 0; c < cells_; ++c) {
        // The picture must be defined before the cell is switched to it. The code just freed
        // serves the next cell: with spare 0 and cells on 1 and 2, the first cell takes 0, the
        // second takes 1, and 2 is left as the spare.
        display.DefineChar(spare_, Bitmap(c));
        display.PutChar(spare_, kNoTranslation);
        const uint8_t shown = codes_[c];
        codes_[c] = spare_;
        spare_ = shown;
    }
}

void MiniVis::ReleaseMiniVis() {
    bitmaps_.reset();
    codes_.reset();
    cells_ = 0;
}

}  // namespace dotmq::vis
