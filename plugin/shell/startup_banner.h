// The start-up banner: the product name and the credit line, centred, for about two seconds.
// Runs on the host's thread during Init and holds it up for the waits.
#pragma once

#include <cstdint>

namespace dotmq {

// How long the banner stands, as one sleep of the clock each screen: a test that looks at the
// panel during the banner waits for a sleep of this length.
constexpr uint32_t kBannerMs = 1975;      // one screen with name and credit line
constexpr uint32_t kHalfBannerMs = 1575;  // each of the two screens of a narrow panel

// Draws the banner on the current display for a grid of `columns` x `lines`: on two lines or
// more the name on line 0 and the credit line on line 1 for kBannerMs; on one line both side by
// side when they fit, else the name and then the credit line for kHalfBannerMs each. Clears the
// display before and after. Does nothing without a current display.
void ShowStartupBanner(int32_t columns, int32_t lines);

}  // namespace dotmq
