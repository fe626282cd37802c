// The translation of PC character codes to the character ROM (set A00) of the HD44780, shared by
// every device with such a controller behind it: the parallel LCD panel and the serial modules.
#pragma once

#include <cstdint>

namespace dotmq {

// Changes the entries of `translation` whose ROM cell does not look like the character; every
// other entry, and the custom characters 0 to 7, stay as they are.
void ApplyRomTranslation(uint8_t (&translation)[256]);

}  // namespace dotmq
