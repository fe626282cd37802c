// The start-up banner: the product name and the credit line, centred, for about two seconds.
// Runs on the host's thread during Init and holds it up for the waits.
#pragma once

#include <cstdint>

namespace dotmq {

// Draws the banner on the current display for a grid of `columns` x `lines`: on two lines or
// more the name on line 0 and the credit line on line 1 for 1975 ms; on one line both side by
// side when they fit, else the name and then the credit line for 1575 ms each. Clears the
// display before and after. Does nothing without a current display.
void ShowStartupBanner(int32_t columns, int32_t lines);

}  // namespace dotmq
