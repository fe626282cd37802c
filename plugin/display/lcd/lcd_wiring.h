// How the glass of an HD44780 panel of a given size is wired to its controllers: the one rule
// that the LCD display's choice of controller, the emulated panel and the tests all follow.
//
// One HD44780 holds two display lines of 40 characters each, at DDRAM 0x00 and 0x40. A panel of
// one or two lines shows those lines; a panel of three or four lines on one controller shows
// lines 2 and 3 as the continuations of lines 0 and 1 (at 0x00 + width and 0x40 + width), so a
// line and the one two below it share a display line and must fit its 40 characters together.
// A panel that does not fit (more than 80 cells, or three lines wider than 20) has a second
// controller for lines 2 and 3. One-line panels of up to 16 columns are wired either way the
// modules come: as two display lines of 8 side by side (the usual 16 x 1), or as 16 cells in a
// row of the first display line.
#pragma once

#include <cstdint>

namespace dotmq {

enum class LcdWiring {
    SplitLine,       // one line of up to 16 columns, its halves on the two display lines
    OneController,   // both display lines of one controller, lines 2 and 3 after 0 and 1
    TwoControllers,  // lines 0 and 1 on the first controller, 2 and 3 on the second
};

// How a one-line panel of up to 16 columns is wired: [LCD] "OneLine".
enum class OneLineWiring {
    Halves,  // "Halves": columns 0-7 at 0x00, columns 8-15 at 0x40
    Row,     // "Row": every column at 0x00 + column
};
constexpr const char* kOneLineWiringNames[] = {"Halves", "Row", nullptr};

// The wiring of a panel of `columns` x `lines`, for any values.
LcdWiring WiringFor(int32_t columns, int32_t lines, OneLineWiring oneLine);

}  // namespace dotmq
