// The signal maths against the figures the visualizations are built to: band widths, the level
// scale, the sample groups, the bars' rise and fall and the peak of a group.
#include "plugin/vis/signal_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace dotmq::vis {
namespace {

std::vector<int> Widths(const BandLayout& layout) {
    return std::vector<int>(layout.widths, layout.widths + layout.bands);
}

// A run of widths from `first` to `last`, one apart.
std::vector<int> Steps(int first, int last) {
    std::vector<int> run;
    for (int w = first; w <= last; ++w) {
        run.push_back(w);
    }
    return run;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(BandLayout, WidthsForCommonBandCounts) {
    struct Case {
        int32_t bands;
        std::vector<int> widths;
        int total;
    };
    const Case cases[] = {
        {40, Join({std::vector<int>(17, 1), Steps(2, 11), Steps(13, 22), {26, 62, 231}}), 576},
        {35, Join({std::vector<int>(12, 1), Steps(2, 6), Steps(8, 22), {26, 62, 231}}), 576},
        {20, Join({Steps(2, 18), {22, 58, 99}}), 349},
        {16, Join({Steps(2, 14), {18, 54, 159}}), 335},
        {8, {3, 5, 7, 9, 11, 19, 91, 45}, 190},
        {1, {129}, 129},
        {0, {}, 0},
    };
    for (const Case& c : cases) {
        const BandLayout layout = BuildBandLayout(c.bands, 8);
        EXPECT_EQ(Widths(layout), c.widths) << c.bands << " bands";
        const std::vector<int> widths = Widths(layout);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.total) << c.bands;
    }
}

TEST(BandLayout, NoBandCountReadsPastTheLastBin) {
    // Up to 322 bands the classic layout stays within the 576 bins as it is; wider analysers
    // (a panel of hundreds of columns) have their top band end at the last bin. Every band
    // keeps at least one bin, and the low bands stay as the classic layout made them.
    for (int32_t bands = 1; bands <= kBins; ++bands) {
        const std::vector<int> widths = Widths(BuildBandLayout(bands, 8));
        ASSERT_EQ(static_cast<int32_t>(widths.size()), bands);
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        EXPECT_LE(total, kBins) << bands << " bands";
        EXPECT_GE(*std::min_element(widths.begin(), widths.end()), 1) << bands << " bands";
    }
    // 575 bands: 127 bins too many, taken from the top band's 129 + 127.
    const std::vector<int> wide = Widths(BuildBandLayout(575, 8));
    EXPECT_EQ(std::accumulate(wide.begin(), wide.end(), 0), kBins);
    EXPECT_EQ(wide.back(), 2);
    EXPECT_EQ(BuildBandLayout(1000, 8).bands, kBins);
    EXPECT_EQ(BuildBandLayout(-3, 8).bands, 0);
}

TEST(BandLayout, LevelDivisorFollowsTheDotRows) {
    struct Case {
        int64_t rows;
        int32_t divisor;
    };
    const Case cases[] = {{8, 32},  {16, 16},  {24, 10}, {32, 8},  {7, 36},
                          {256, 1}, {2000, 1}, {0, 256}, {-5, 256}};
    for (const Case& c : cases) {
        EXPECT_EQ(BuildBandLayout(40, c.rows).levelDivisor, c.divisor) << c.rows << " rows";
    }
}

TEST(LevelScale, EntriesLiftQuietLevels) {
    const LevelScale scale = BuildLevelScale();
    const int pairs[][2] = {{0, 0},     {1, 6},     {2, 11},   {3, 17},    {10, 47},
                            {16, 67},   {32, 104},  {64, 149}, {100, 182}, {128, 201},
                            {192, 233}, {254, 255}, {255, 255}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(scale.entries[pair[0]], pair[1]) << "entry " << pair[0];
    }
    for (int i = 1; i < kLevelCount; ++i) {
        EXPECT_GE(scale.entries[i], scale.entries[i - 1]) << "entry " << i;
    }
}

TEST(LevelScale, CurveOfOtherBases) {
    // A base below 2 is taken as 2; every base keeps 0 at 0 and lifts the top to 255.
    for (int32_t base : {-4, 0, 1, 2}) {
        int32_t table[kLevelCount];
        std::iota(table, table + kLevelCount, 0);
        BuildScaleCurve(table, base);
        EXPECT_EQ(table[0], 0) << base;
        EXPECT_EQ(table[255], 255) << base;
        // 256 log2(x / k + 1) with k just above 255: a gentle curve, 128 becomes 150.
        EXPECT_EQ(table[128], 150) << base;
    }
}

TEST(SampleGroups, GroupsForCommonColumnCounts) {
    struct Case {
        int32_t columns;
        std::vector<int> sizes;
    };
    std::vector<int> forty;
    for (int repeat = 0; repeat < 8; ++repeat) {
        forty.insert(forty.end(), {14, 14, 15, 14, 15});
    }
    const Case cases[] = {
        {40, forty},
        {10, {57, 58, 57, 58, 58, 57, 58, 57, 58, 58}},
        {8, std::vector<int>(8, 72)},
        {3, {192, 192, 192}},
        {2, {288, 288}},
        {1, {576}},
    };
    for (const Case& c : cases) {
        const SampleGroups groups = BuildSampleGroups(c.columns);
        EXPECT_EQ(std::vector<int>(groups.sizes, groups.sizes + c.columns), c.sizes) << c.columns;
    }
}

TEST(SampleGroups, EveryColumnCountCoversTheSamplesOnce) {
    for (int32_t columns = 1; columns <= kBins; ++columns) {
        const SampleGroups groups = BuildSampleGroups(columns);
        ASSERT_EQ(groups.columns, columns);
        const int total = std::accumulate(groups.sizes, groups.sizes + columns, 0);
        EXPECT_EQ(total, kBins) << columns << " columns";
    }
    EXPECT_EQ(BuildSampleGroups(0).columns, 0);
    EXPECT_EQ(BuildSampleGroups(1000).columns, kBins);
}

// One band over the first `width` bins.
BandLayout OneBand(uint8_t width) {
    BandLayout layout;
    layout.bands = 1;
    layout.widths[0] = width;
    return layout;
}

TEST(UpdateBars, ABandTakesItsLoudestBinAndClearsThemAll) {
    uint8_t levels[kBins] = {62};  // 50 after a falloff of 12
    uint8_t capture[kBins] = {10, 90, 40, 77};
    UpdateBars(levels, OneBand(3), capture, 12);
    EXPECT_EQ(levels[0], 90);
    EXPECT_EQ(capture[0], 0);
    EXPECT_EQ(capture[1], 0);
    EXPECT_EQ(capture[2], 0);
    EXPECT_EQ(capture[3], 77) << "a bin past the band's total is never read or cleared";
}

TEST(UpdateBars, BarsFallByTheFalloffEachTick) {
    struct Case {
        uint8_t falloff;
        uint8_t start;
        int ticksToZero;  // -1: never
    };
    const Case cases[] = {
        {12, 200, 17},  // 200 - 16 x 12 = 8, then below 12 gives 0
        {0, 200, -1},   // never falls
        {44, 200, 5},   // 200 - 4 x 44 = 24, then 0
        {255, 254, 1},
    };
    for (const Case& c : cases) {
        uint8_t levels[kBins] = {c.start};
        uint8_t capture[kBins] = {};
        int ticks = 0;
        while (levels[0] != 0 && ticks < 100) {
            UpdateBars(levels, OneBand(1), capture, c.falloff);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticksToZero < 0 ? 100 : c.ticksToZero) << int(c.falloff);
        if (c.ticksToZero < 0) {
            EXPECT_EQ(levels[0], c.start);
        }
    }
}

TEST(PeakOf, TheLoudestSampleWinsWithItsSign) {
    struct Case {
        std::vector<int8_t> samples;
        int8_t peak;
    };
    const Case cases[] = {
        {{-5, 7, -7}, 7}, {{127, -128}, -128}, {{-128, 127}, -128}, {{0, 0, 0}, 0},
        {{}, 0},          {{-1}, -1},          {{3, -3}, 3},        {{-3, 3}, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeakOf(c.samples.data(), static_cast<int32_t>(c.samples.size())), c.peak);
    }
}

}  // namespace
}  // namespace dotmq::vis
