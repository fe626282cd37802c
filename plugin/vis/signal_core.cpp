/*
 * Computes the tables that share bins and samples among bands and columns, and the per-tick steps
 * that use such data. BuildBandLayout gives UpdateBars its widths, and BuildLevelScale fills its
 * byte table through BuildScaleCurve. The functions work on their arguments alone, so the caller
 * keeps the bar levels and the captured bins between ticks.
 */
#include "plugin/vis/signal_core.h"

#include <cmath>

namespace dotmq::vis {

namespace {

// The first weight of each pass of the classic layout, halved after each addition down to 1.
constexpr int32_t kFirstWeight = 128;
// Subtracted from the base so that the top entry stays at 255 (255.99996 truncated), not 256.
constexpr float kScaleOffset = 1.00001f;
// Slightly above 576 so that the last group ends exactly at sample 576 despite the inexact
// additions.
constexpr float kGroupSpan = 576.0001f;

// Each sweep restarts at the top band and reaches one band lower than the sweep before, so higher
// bands receive more and larger weights. With 40 bands the first additions are 128 and then 64 to
// band 39, 32 to band 38, 16 to 39, 8 to 38 and 4 to 37. The last addition may take the remainder
// below 0.
void ClassicWidths(BandLayout& layout) {
    const int32_t last = layout.bands - 1;
    int32_t remainder = kBins - layout.bands;
    while (remainder > 0) {
        int32_t weight = kFirstWeight;
        for (int32_t i = last; i >= 0 && remainder > 0; --i) {
            for (int32_t j = last; j >= i && remainder > 0; --j) {
                layout.widths[j] = static_cast<uint8_t>(layout.widths[j] + weight);
                remainder -= weight;
                if (weight > 1) {
                    weight /= 2;
                }
            }
        }
    }
}

void EndTopBandAtLastBin(BandLayout& layout) {
    int32_t total = 0;
    for (int32_t b = 0; b < layout.bands; ++b) {
        total += layout.widths[b];
    }
    if (total > kBins) {
        uint8_t& top = layout.widths[layout.bands - 1];
        top = static_cast<uint8_t>(top - (total - kBins));
    }
}

// Widened before negating, because 128, the magnitude of -128, does not fit an int8_t.
int32_t Magnitude(int8_t sample) {
    return sample < 0 ? -static_cast<int32_t>(sample) : sample;
}

}  // namespace

BandLayout BuildBandLayout(int32_t bands, int64_t rows) {
    BandLayout layout;
    layout.bands = bands < 0 ? 0 : (bands > kBins ? kBins : bands);
    const int64_t levels = rows < 1 ? 1 : (rows > kLevelCount ? kLevelCount : rows);
    layout.levelDivisor = kLevelCount / static_cast<int32_t>(levels);
    for (int32_t b = 0; b < layout.bands; ++b) {
        layout.widths[b] = 1;
    }
    // With no bands, ClassicWidths would never lower its remainder and so never return, and the
    // top band's index would be -1.
    if (layout.bands > 0) {
        ClassicWidths(layout);
        EndTopBandAtLastBin(layout);
    }
    return layout;
}

void BuildScaleCurve(int32_t table[kLevelCount], int32_t base) {
    // A base of 1 would make the logarithm below 0, and the curve divides by it.
    if (base < 2) {
        base = 2;
    }
    const float k = 255.0f / (static_cast<float>(base) - kScaleOffset);
    const double logBase = std::log(static_cast<double>(base));
    for (int32_t i = 0; i < kLevelCount; ++i) {
        const double x = table[i];
        table[i] = static_cast<int32_t>(256.0 * std::log(x / k + 1.0) / logBase);
    }
}

LevelScale BuildLevelScale() {
    int32_t curve[kLevelCount];
    for (int32_t i = 0; i < kLevelCount; ++i) {
        curve[i] = i;
    }
    BuildScaleCurve(curve, kScaleBase);
    LevelScale scale;
    for (int32_t i = 0; i < kLevelCount; ++i) {
        // The curve must end at 255: an entry of 256 would wrap to 0 in a byte and show the
        // loudest level as silence.
        scale.entries[i] = static_cast<uint8_t>(curve[i]);
    }
    return scale;
}

SampleGroups BuildSampleGroups(int32_t columns) {
    SampleGroups groups;
    groups.columns = columns < 0 ? 0 : (columns > kBins ? kBins : columns);
    if (groups.columns == 0) {
        return groups;
    }
    const double step = static_cast<double>(kGroupSpan) / groups.columns;
    double position = 0.0;
    int32_t total = 0;
    for (int32_t i = 0; i < kBins && position < kBins && total < kBins; ++i) {
        const double next = position + step;
        // A group never reaches past the last sample, whatever the rounding did.
        int32_t end = static_cast<int32_t>(next);
        if (end > kBins) {
            end = kBins;
        }
        // Sizes are differences of truncated positions, so the fraction carries over instead of
        // being lost in each group. With 40 columns the step is about 14.4: the ends 14, 28 and 43
        // give sizes 14, 14 and 15.
        groups.sizes[i] = static_cast<uint16_t>(end - static_cast<int32_t>(position));
        total += groups.sizes[i];
        position = next;
    }
    return groups;
}

void UpdateBars(uint8_t levels[kBins], const BandLayout& layout, uint8_t capture[kBins],
                uint8_t falloff) {
    int32_t bin = 0;
    for (int32_t b = 0; b < layout.bands; ++b) {
        // Compared before subtracting, as a level below the falloff would wrap round to a high
        // one.
        uint8_t level = levels[b] < falloff ? 0 : static_cast<uint8_t>(levels[b] - falloff);
        // The bin index runs on from band to band, so the widths alone decide where each band
        // starts. A level of 100 with a falloff of 8 drops to 92, then rises to 95 if that is its
        // loudest bin, or stays at 92 if that is 50.
        for (int32_t n = 0; n < layout.widths[b] && bin < kBins; ++n, ++bin) {
            if (capture[bin] > level) {
                level = capture[bin];
            }
            capture[bin] = 0;
        }
        levels[b] = level;
    }
}

int8_t PeakOf(const int8_t* samples, int32_t count) {
    // Written without a branch on the data, which music makes unpredictable.
    int8_t best = 0;
    int32_t bestMagnitude = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t magnitude = Magnitude(samples[k]);
        // Strictly greater, so that the earlier of two equally loud samples stays.
        const bool louder = magnitude > bestMagnitude;
        best = louder ? samples[k] : best;
        bestMagnitude = louder ? magnitude : bestMagnitude;
    }
    return best;
}

}  // namespace dotmq::vis
