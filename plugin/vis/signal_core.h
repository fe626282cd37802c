// The signal maths of the visualizations: how the 576 spectrum bins are shared among the bands
// of an analyser, the curve that lifts quiet levels, how the 576 waveform samples are grouped
// per oscilloscope column, and how a bar follows its band from tick to tick.
//
// Pure: no display, no player, no lock, no allocation. Every table is built once per display
// run at set-up; the per-frame and per-tick operations (UpdateBars, PeakOf) are integer-only.
#pragma once

#include <cstdint>

namespace dotmq::vis {

// Spectrum bins and waveform samples per channel in one frame from the player.
constexpr int32_t kBins = 576;
// Levels are bytes: 0 (silence) to 255.
constexpr int32_t kLevelCount = 256;
// Base of the level scale: the curve that maps a bin's raw level to the level shown.
constexpr int32_t kScaleBase = 20;

struct BandLayout {
    int32_t bands = 0;           // 0 to kBins
    uint8_t widths[kBins] = {};  // bins per band, lowest frequencies first
    int32_t levelDivisor = 1;    // level units per lit dot row of a bar
};

// The band layout of an analyser of `bands` bands (taken into 0 to kBins) whose bars can light
// `rows` dot rows (lines x cell height; below 1 taken as 1). The level divisor is 256 / rows,
// with rows at most 256 (8 rows: 32, 16: 16, 24: 10).
//
// Every band starts with one bin and the rest are handed out from the top band down in weights
// 128, 64, 32, ... (8-bit widths, wrapping), which gives the low bands single bins and the top
// bands wide ranges. The total stays at 576 or below up to 322 bands, and the bins past it are
// never shown; for some wider analysers the last addition overshoots 576 by up to 127 bins, and
// then the top band (at least 129 wide there) is shortened to end at the last bin, so that no
// band ever reads past it.
BandLayout BuildBandLayout(int32_t bands, int64_t rows);

// Rewrites each entry x (0 or more) of `table` to trunc(256 ln(x / k + 1) / ln(base)) with
// k = 255 / (base - 1.00001) in single precision; a base below 2 is taken as 2. With base 20
// the entries 0 to 255 become 0 to 255 again, quiet levels lifted.
void BuildScaleCurve(int32_t table[kLevelCount], int32_t base);

// The level scale of the spectrum capture: entry i is what a raw level i is shown as.
struct LevelScale {
    uint8_t entries[kLevelCount];
};
LevelScale BuildLevelScale();

// How the 576 waveform samples are split among `columns` oscilloscope columns (taken into 0 to
// kBins): group i holds sizes[i] consecutive samples; the groups cover the samples once, in
// order (40 columns: 14, 14, 15, 14, 15 repeated).
struct SampleGroups {
    int32_t columns = 0;
    uint16_t sizes[kBins] = {};
};
SampleGroups BuildSampleGroups(int32_t columns);

// One tick of the bars of `layout`: each band falls by `falloff` (to 0 when below it), then
// rises to the loudest of its bins in `capture`, and those bins are set back to 0 so that each
// counts once. Bins past the layout's total are neither read nor cleared.
void UpdateBars(uint8_t levels[kBins], const BandLayout& layout, uint8_t capture[kBins],
                uint8_t falloff);

// The sample of largest magnitude among `count` samples, with its sign; the earlier one on
// equal magnitudes (so -128 outranks 127, and -5, 7, -7 gives 7); 0 for no samples.
int8_t PeakOf(const int8_t* samples, int32_t count);

}  // namespace dotmq::vis
