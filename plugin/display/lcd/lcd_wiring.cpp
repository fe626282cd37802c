#include "plugin/display/lcd/lcd_wiring.h"

namespace dotmq {

namespace {
constexpr int32_t kControllerCells = 80;  // characters of display memory in one HD44780
constexpr int32_t kSplitColumns = 16;     // the widest one-line panel wired as two halves
}  // namespace

LcdWiring WiringFor(int32_t columns, int32_t lines) {
    if (lines < 2 && columns <= kSplitColumns) {
        return LcdWiring::SplitLine;
    }
    // In 64 bits: the product of two sizes as a file may give them must not overflow.
    if (static_cast<int64_t>(columns) * lines > kControllerCells) {
        return LcdWiring::TwoControllers;
    }
    return LcdWiring::OneController;
}

}  // namespace dotmq
