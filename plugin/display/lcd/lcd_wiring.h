// How the glass of an HD44780 panel of a given size is wired to its controllers: the one rule
// that the LCD display's choice of controller, the emulated panel and the tests all follow.
//
// One HD44780 holds 80 characters of display memory (two display lines of 40), so a panel of
// more cells has a second controller, each driving two of its lines. One-line panels of up to
// 16 columns are wired as two display lines of 8 side by side. Every other panel shows the
// display lines of one controller, lines 2 and 3 continuing lines 0 and 1 in memory.
#pragma once

#include <cstdint>

namespace dotmq {

enum class LcdWiring {
    SplitLine,       // one line of up to 16 columns, its halves on the two display lines
    OneController,   // up to 80 cells on one controller
    TwoControllers,  // more than 80 cells: lines 0 and 1 on the first, 2 and 3 on the second
};

// The wiring of a panel of `columns` x `lines`, for any values.
LcdWiring WiringFor(int32_t columns, int32_t lines);

}  // namespace dotmq
