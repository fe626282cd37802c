/*
 * Holds the process-wide display pointer behind a getter and a setter, without locking.
 */
#include "plugin/display/current_display.h"

namespace dotmq {

namespace {
CharDisplay* current = nullptr;
}

CharDisplay* CurrentDisplay() {
    return current;
}

void SetCurrentDisplay(CharDisplay* display) {
    current = display;
}

}  // namespace dotmq
