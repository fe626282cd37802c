#include "plugin/display/lcd/lcd_wiring.h"

namespace dotmq {

namespace {
constexpr int32_t kControllerCells = 80;   // characters of display memory in one HD44780
constexpr int32_t kDisplayLineCells = 40;  // of them on one display line
constexpr int32_t kControllerLines = 2;    // display lines of one HD44780
constexpr int32_t kSplitColumns = 16;      // the widest one-line panel wired as two halves
}  // namespace

LcdWiring WiringFor(int32_t columns, int32_t lines, OneLineWiring oneLine) {
    if (lines < 2 && columns <= kSplitColumns && oneLine == OneLineWiring::Halves) {
        return LcdWiring::SplitLine;
    }
    // In 64 bits: the product of two sizes as a file may give them must not overflow.
    if (static_cast<int64_t>(columns) * lines > kControllerCells) {
        return LcdWiring::TwoControllers;
    }
    // Lines 0 and 2 (and 1 and 3) share a display line of the controller.
    if (lines > kControllerLines && static_cast<int64_t>(columns) * 2 > kDisplayLineCells) {
        return LcdWiring::TwoControllers;
    }
    return LcdWiring::OneController;
}

}  // namespace dotmq
